#pragma once
// The customization screen of the garage: one tab per kind (body colour, decal, neon, wheels, sign),
// each with its icon list; a click previews the item on the shown car's garage model and offers Apply
// or Buy. Applying stores the choice as the shown car's and, when the shown car is the applied car,
// writes it into the run's car record. Stored data changes only in Apply and Buy.
#include <memory>
#include <string>
#include <vector>

#include "core/profile/Currency.h"
#include "core/profile/InventoryTypes.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class BuyButton;
class CarIcon;
#include "engine/ui/Selectable.h"
#include "garage/CustomizationIcon.h"
class PartsContainer;
class PartsInstaller;
class PaintsContainer;
class ColorsContainer;
class LightsContainer;
class WheelsContainer;
class SignsContainer;
struct Car;
struct CarPaint;

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

class GarageCustomization : public engine::Component {
 public:
  static engine::Ptr<GarageCustomization> Instance;

  std::vector<engine::Ptr<engine::GameObject>> _toggles;  // child 0: current look, child 1: the other
  engine::Ptr<engine::GameObject> _iconsGOParent;         // the icons of all five lists; its parent scrolls
  engine::Ptr<engine::Button> _applyButton;
  engine::Ptr<engine::Button> _buyButton;                 // carries the BuyButton price
  engine::Ptr<engine::GameObject> _publicTuneBuyNote;     // beside Buy on the wheels and sign tabs
  engine::Ptr<engine::GameObject> SelectionButtonsBackground;
  int _currentPartsIndex = 0;                             // the current tab, a CustomizationType number

  engine::Ptr<CustomizationIcon> CurrentIcon;  // the icon last selected on any tab
  // Set by the garage after its first full load; from then on every car shown loads its look.
  bool CustomizationInitialized = false;

  GarageCustomization();
  ~GarageCustomization() override;
  void onDestroy() override;

  // Once per menu load: the part lists (the decal list rebuilt from the cars), the five installers and
  // every icon.
  void Init();
  void GetCarSaveKeys();
  void LoadSavedParts();
  void ApplyCustomizationAll();
  // The applied car's saved look into CarBus (the garage calls it right after applying the shown car).
  void SafeSaveCustomizationAll();
  void SaveCustomizationAll();

  // The panel's controls.
  void OpenPanel();
  void ClosePanel();
  void ClosePanelPreview();
  void SwitchToggle(int index);
  void ApplyCustomization();
  void BuyCustomization();
  void ResetPart();
  void SendButtonPressed();

  // The current tab's icons: free and owned first, each group by Order, the highlighted one first.
  void ShowParts();

  // For rewards: the icon whose label names the item of a tune id; nothing for an id outside its list.
  CustomizationIcon* GetCustomizationIcon(const std::string& tuneID) const;
  // Lifts the lock of a free or owned item (for a decal, on every car's icon of it).
  void UnlockIconIfFreeOrBought(const CustomizationIcon& icon);
  // Re-evaluates the locks of every wheels, sign and decal icon.
  void ResetLocks();
  // Copies the mover kind of one animated paint to another.
  static void CopyAnimPaint(CarPaint& target, const CarPaint& source);
  // ColorsContainer.Colors rebuilt: a copy of every car's paints, car after car.
  void GetPaintsFromCar();

  // Lists and installers in CustomizationType order.
  PaintsContainer* GetPaintContainer() const;
  ColorsContainer* GetColorsContainer() const;
  LightsContainer* GetNeonContainer() const;
  WheelsContainer* GetWheelsContainer() const;
  SignsContainer* GetSignsContainer() const;
  const PartsContainer* GetPartsContainer(CustomizationType kind) const;
  PartsInstaller* GetInstaller(CustomizationType kind) const;
  engine::Button* GetApplyButton() const { return _applyButton.get(); }
  BuyButton* GetBuyButtonLogic() const { return _buyButtonLogic; }

  // Every icon in creation order; the icons of one kind; a car's decal icons in the order of its Paints
  // (position p is the car's paint p).
  const std::vector<engine::Ptr<CustomizationIcon>>& Icons() const { return _icons; }
  std::vector<CustomizationIcon*> IconsOf(CustomizationType kind) const;
  std::vector<CustomizationIcon*> CarDecalIcons(const Car& car) const;
  // "{kind}_{index}" with the index its list gives the icon's asset name (-1 for a decal not listed).
  std::string TuneIdOf(const CustomizationIcon& icon) const;
  bool IsFreeOrBought(const CustomizationIcon& icon) const;

 private:
  void ShowBuyButton(::Currency currency, int price);
  void HideBuyButton();
  void ShowApply(bool on);
  void PurchaseAndApply();
  friend class PartsInstaller;

  BuyButton* _buyButtonLogic = nullptr;
  engine::Ptr<engine::RectTransform> _iconsContainer;
  engine::Ptr<engine::ScrollRect> _iconsScrollRect;
  std::vector<const PartsContainer*> _partsContainers;
  std::vector<std::unique_ptr<PartsInstaller>> _partsInstallers;
  std::vector<engine::Ptr<CustomizationIcon>> _icons;
  // By car index: that car's decal icons, in the order of its Paints.
  std::vector<std::vector<engine::Ptr<CustomizationIcon>>> _decalIconsByCar;
};
