// Menu section 4, the garage: the car grid with its two filters, the stats widget and bars, Apply, Buy
// and Upgrade, the upgrade page, the customization panel; the stand the car model stands on and the
// camera rig with its four stations; the preview other screens open.
#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/profile/Currency.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "garage/BuyButton.h"
#include "garage/CarCategorySwitcher.h"
#include "garage/CarIconsListSwitcher.h"
#include "garage/CarPreview.h"
#include "garage/CarStatsWidget.h"
#include "garage/CarsGarageLoader.h"
#include "garage/GarageCustomization.h"
#include "garage/ImproveCarButton.h"
#include "garage/ImprovementBar.h"
#include "garage/RotatePreview.h"
#include "garage/UpgradeSystem.h"
#include "progression/fuel/DailyTrackPopup.h"

using engine::GameObject;
using Scenes::widgets::child;
using Scenes::widgets::image;
using Scenes::widgets::label;

namespace Scenes {

namespace {

// Puts the Image and the Button on one object, which callers reach again through gameObject() to
// hang labels or badges on it.
engine::Button& button(GameObject& parent, const char* name) {
  auto& go = child(parent, name);
  go.addComponent<engine::Image>();
  return go.addComponent<engine::Button>();
}
// A Buy button with its price: one badge per currency (Gold, Bucks, Nuts), each an icon and a text.
engine::Button& buyButton(GameObject& parent, const char* name) {
  auto& buy = button(parent, name);
  auto& price = buy.gameObject().addComponent<BuyButton>();
  // Each pass adds one icon and one text, so _icons[i] and _text[i] belong to the same badge:
  // index 1 is Bucks in both. A new currency goes into this list, not into one of the vectors
  // alone.
  for (const char* currency : {"Gold", "Bucks", "Nuts"}) {
    auto& badge = child(buy.gameObject(), currency);
    price._icons.push_back(&badge.addComponent<engine::Image>());
    price._text.push_back(&label(badge, "Price"));
  }
  return buy;
}
// A button with a selected look (child 0) and an unselected one (child 1), each with a caption.
GameObject& toggleButton(GameObject& parent, const char* name, const std::string& caption) {
  auto& go = button(parent, name).gameObject();
  // The order of this list fixes the child indices: Selected is created first and becomes child 0.
  // The button's own Image and Button are components, not children, so they don't shift the count.
  for (const char* look : {"Selected", "Unselected"}) {
    auto& l = child(go, look);
    l.addComponent<engine::Image>();
    child(l, "Text").addComponent<engine::Text>().text = caption;
  }
  return go;
}

// Builds a new widget object under the given parent and links its labels. The garage page, the
// upgrade page and the preview each call it, so a label added here appears in all three.
CarStatsWidget& statsWidget(GameObject& parent) {
  auto& go = child(parent, "Widget");
  auto& widget = go.addComponent<CarStatsWidget>();
  widget._nameText = &label(go, "Name");
  widget._ratingText = &label(go, "Rating");
  widget._classText = &label(go, "Class");
  widget._typeText = &label(go, "Type");
  widget._rarityText = &label(go, "Rarity");
  widget._showHashtagWithCategory = true;
  widget._carClassColors = {&image(go, "ClassColor")};
  widget._carRarirtyColors = {&image(go, "RarityColor")};
  return widget;
}

constexpr ImproveType kStats[] = {ImproveType::Speed, ImproveType::Control, ImproveType::Acceleration};
// The last branch catches whatever is not Speed or Control, so a type added to kStats needs its
// own case here, or its row would also be named "Acceleration".
const char* statName(ImproveType t) {
  return t == ImproveType::Speed ? "Speed" : t == ImproveType::Control ? "Control" : "Acceleration";
}

// The page bar's "Upgrade" animation: a short flash from any state, back to idle.
std::shared_ptr<engine::AnimatorController> upgradeFlash() {
  auto c = engine::AnimatorController::create("ImprovementBar");
  c->addState("Idle", engine::AnimationClip::create("Idle", 1, true));
  c->addState("Upgrade", engine::AnimationClip::create("Upgrade", 0.5f));
  c->addTrigger("Upgrade");
  c->addTransition({"", "Upgrade", {{engine::AnimatorCondition::Kind::Trigger, "Upgrade"}}});
  // No condition guards the way back, so the flash returns to Idle by itself; without this
  // transition the bar would stay in the Upgrade state after its first trigger.
  c->addTransition({"Upgrade", "Idle", {}, 1.0f});
  c->setDefaultState("Idle");
  return c;
}

// Creates the page's widgets and hands them to the system and to the bar and button components; no
// click handler is attached here. Bars and improve buttons are pushed in the same pass over
// kStats, so entry i of _improveBars and entry i of _improveBtns concern the same ImproveType.
void buildUpgradePage(GameObject& page, UpgradeSystem& upgrades) {
  upgrades._upgradePage = &page;
  upgrades._widget = &statsWidget(page);
  upgrades._maxRatingLabel = &label(page, "MaxRating");
  upgrades._backButton = &button(page, "Back");
  for (ImproveType type : kStats) {
    auto& row = child(page, statName(type));
    auto& barGo = child(row, "Bar");
    auto& bar = barGo.addComponent<ImprovementBar>();
    bar._improveType = type;
    bar._fill = &image(barGo, "Fill");
    bar._ratingTxt = &label(barGo, "Rating");
    auto& gain = child(barGo, "Prirost");
    bar._prirostGO = &gain;
    bar._prirostText = &gain.addComponent<engine::Text>();
    gain.setActive(false);
    barGo.addComponent<engine::Animator>().setController(upgradeFlash());
    upgrades._improveBars.push_back(&bar);

    auto& improveGo = child(row, "Improve");
    auto& improve = improveGo.addComponent<ImproveCarButton>();
    improve._improveType = type;
    improve._btn = &button(improveGo, "Button");
    improve._bucksPrice = &label(improve._btn->gameObject(), "Bucks");
    improve._nutsPrice = &label(improve._btn->gameObject(), "Nuts");
    improve._stepsText = &label(improveGo, "Steps");
    improve._prirostText = &label(improveGo, "Gain");
    auto& max = child(improveGo, "MaxLabel");
    max.addComponent<engine::Text>().text = "MAX";
    improve._maxLabel = &max;
    auto& sound = improveGo.addComponent<engine::AudioSource>();
    // The source is handed to the improve component to play; left to start on waking, it would
    // sound without an upgrade.
    sound.playOnAwake = false;
    improve._upgradeSoundSource = &sound;
    upgrades._improveBtns.push_back(&improve);
  }
  page.setActive(false);
}

// The stand with a placeholder model, the camera rig and its four stations (world poses).
void buildStand(GameObject& garageGo, CarsGarageLoader& garage, RotatePreview& rig) {
  auto& stand = child(garageGo, "PreviewParent");
  stand.transform().setPosition({0, 0, 0});
  auto& placeholder = child(stand, "Placeholder");
  placeholder.transform().setLocalEulerAngles({0, 140, 0});
  garage._carPreviewParent = &stand;

  auto& point = child(garageGo, "CamPoint");
  // The rig is a chain: the point carries the yaw object, that carries the pitch object, and that
  // carries the camera, set back by 6 units. Turning the two middle objects therefore swings the
  // camera around the point at a constant distance: with yaw 180 and no pitch it sits at z +6 from
  // the point instead of -6.
  auto& yaw = child(point, "CamY");
  auto& pitch = child(yaw, "CamX");
  auto& camera = child(pitch, "Camera");
  camera.transform().setLocalPosition({0, 0, -6});
  rig._camPoint = &point;
  rig._camYObject = &yaw;
  rig._camXObject = &pitch;
  struct Station {
    const char* name;
    engine::Vector3 position, angles;
    // A pointer to member names the RotatePreview field that receives the station, so the loop
    // below needs no branch: for the GaragePos row it writes rig._garagePos.
    engine::Ptr<GameObject> RotatePreview::*slot;
  } stations[] = {
      {"MenuPos", {2.5f, 1.2f, 0}, {0, 200, -8}, &RotatePreview::_menuPos},
      {"GaragePos", {0, 1.0f, 0}, {0, 160, -12}, &RotatePreview::_garagePos},
      {"CustomizationPos", {0, 0.8f, 0}, {0, 120, -15}, &RotatePreview::_customizationPos},
      {"UpgradePos", {-1.5f, 1.0f, 0}, {0, 220, -10}, &RotatePreview::_upgradePos},
  };
  auto& holder = child(garageGo, "Stations");
  for (const auto& s : stations) {
    auto& go = child(holder, s.name);
    go.transform().setPosition(s.position);
    go.transform().setEulerAngles(s.angles);
    rig.*(s.slot) = &go;
  }
  rig._minAngle = -30;
  rig._maxAngle = 10;
  rig._startAngle = 10;
}

// The customization panel: five tabs, one scrolled list for every kind's icons, Apply and Buy over
// their backdrop, and the note shown beside Buy on the wheels and sign tabs. Hidden until opened.
GarageCustomization& buildCustomizationPanel(GameObject& section) {
  auto& panel = child(section, "Customization");
  auto& custom = panel.addComponent<GarageCustomization>();
  // The click handlers below keep this Ptr rather than a plain reference and test it at the press,
  // so a press that finds no panel component does nothing.
  engine::Ptr<GarageCustomization> target(&custom);
  auto& tabs = child(panel, "Tabs");
  const char* captions[] = {"COLOR", "PAINT", "NEON", "WHEELS", "SIGN"};
  // The tab number is the index into captions, the index in _toggles and the argument of
  // SwitchToggle, so WHEELS is 3 in all three. Reordering the captions changes what SwitchToggle
  // receives, and the bound 5 must follow their count.
  for (int t = 0; t < 5; ++t) {
    auto& go = toggleButton(tabs, captions[t], captions[t]);
    go.getComponent<engine::Button>()->onClick().subscribe(custom, [target, t] {
      if (auto* c = target.get()) c->SwitchToggle(t);
    });
    custom._toggles.push_back(&go);
  }
  auto& list = child(panel, "PartsList");
  list.addComponent<engine::RectTransform>();
  list.addComponent<engine::Image>();
  auto& scroll = list.addComponent<engine::ScrollRect>();
  auto& icons = child(list, "Icons");
  // The object the icons go under is also the scroll's content, so whatever is added to it scrolls
  // with the list.
  scroll.setContent(&icons.addComponent<engine::RectTransform>());
  custom._iconsGOParent = &icons;
  auto& backdrop = child(panel, "SelectionButtonsBackground");
  backdrop.addComponent<engine::Image>();
  custom.SelectionButtonsBackground = &backdrop;
  custom._applyButton = &button(panel, "ApplyButton");
  auto& buy = buyButton(panel, "BuyButton");
  custom._buyButton = &buy;
  auto& note = child(panel, "PublicTuneBuyNote");
  note.addComponent<engine::Text>().text = "Applies to this car";
  custom._publicTuneBuyNote = &note;
  // These four are switched off one by one as well as through the panel, so activating the panel
  // doesn't bring them up by itself.
  for (GameObject* go : {&backdrop, &custom._applyButton->gameObject(), &buy.gameObject(), &note}) go->setActive(false);
  auto& close = button(panel, "CloseButton");
  close.onClick().subscribe(custom, [target] {
    if (auto* c = target.get()) c->ClosePanel();
  });
  panel.setActive(false);
  return custom;
}

}  // namespace

// Creates the garage component first, fills its links as the widgets come into being, and returns
// it. The garage object is made on its own while the pages go under parts.section, so hiding the
// section doesn't switch off the stand or the camera rig.
CarsGarageLoader& BuildGarageSection(GarageSectionParts parts) {
  GameObject& section = parts.section;
  auto& garageGo = GameObject::create(kGarage);
  auto& garage = garageGo.addComponent<CarsGarageLoader>();

  // The drag that turns the view: the canvas's backmost widget, so every control sits above it.
  auto& drag = GameObject::createChild(parts.canvas, "PreviewDrag");
  // The image draws nothing, but the pointer needs a graphic to land on for the drag to reach
  // RotatePreview.
  drag.addComponent<engine::Image>().color = engine::Color::clear();
  drag.transform().setAsFirstSibling();
  auto& rig = drag.addComponent<RotatePreview>();
  buildStand(garageGo, garage, rig);

  auto& page = child(section, "GaragePage");
  auto& letters = child(page, "Letters").addComponent<CarIconsListSwitcher>();
  const char* letterNames[] = {"all", "X", "S", "A", "B", "C"};
  for (const char* name : letterNames) {
    // Key and caption differ for the first entry alone: ChangeToggle receives "all" while the
    // button reads "ALL".
    auto& go = toggleButton(letters.gameObject(), name, name == std::string("all") ? "ALL" : name);
    letters._toggles.push_back(&go);
    auto* b = go.getComponent<engine::Button>();
    letters._buttons.push_back(b);
    const std::string letter = name;
    engine::Ptr<CarIconsListSwitcher> target(&letters);
    b->onClick().subscribe(letters, [target, letter] {
      if (auto* l = target.get()) l->ChangeToggle(letter);
    });
  }
  auto& classes = child(page, "Classes").addComponent<CarCategorySwitcher>();
  // Runs from value 0 up to Rally, so it relies on CarClass being numbered without gaps and ending
  // with Rally; a class placed after it would get no toggle.
  for (int c = 0; c <= static_cast<int>(CarClass::Rally); ++c) {
    const auto ctg = static_cast<CarClass>(c);
    auto& go = toggleButton(classes.gameObject(), ToString(ctg), "ALL");
    // Unlike the letters, these buttons get no handler here; the toggle component carries the
    // category together with its button.
    auto& toggle = go.addComponent<CarCategoryToggle>();
    toggle.Category = ctg;
    toggle.btn = go.getComponent<engine::Button>();
  }
  garage._iconsSwitcher = &letters;
  garage._iconsCtgSwitcher = &classes;

  auto& list = child(page, "CarList");
  list.addComponent<engine::RectTransform>();
  list.addComponent<engine::Image>();
  auto& scroll = list.addComponent<engine::ScrollRect>();
  auto& grid = child(list, "Grid");
  scroll.setContent(&grid.addComponent<engine::RectTransform>());
  garage._gridParent = &grid;

  garage._widget = &statsWidget(page);
  auto& bars = child(page, "Bars");
  for (ImproveType type : kStats) {
    auto& go = child(bars, statName(type));
    auto& bar = go.addComponent<VisualImprovementBar>();
    bar._improveType = type;
    bar._fill = &image(go, "Fill");
    bar._ratingTxt = &label(go, "Rating");
    garage._imprBars.push_back(&bar);
  }

  auto& apply = button(page, "ApplyButton");
  engine::Ptr<CarsGarageLoader> target(&garage);
  apply.onClick().subscribe(garage, [target] {
    if (auto* g = target.get()) g->ApplyCar();
  });
  garage._applyButton = &apply;
  auto& buy = buyButton(page, "BuyButton");
  garage._buyButton = &buy;
  auto& upgrade = button(page, "UpgradeButton");
  garage._upgradeButton = &upgrade;

  // The upgrade page's system is set up at menu start, so it sits with the menu's systems.
  auto& upgrades = GameObject::createChild(parts.systems, "UpgradeSystem").addComponent<UpgradeSystem>();
  upgrades._garagePage = &page;
  // The garage holds this same button as _upgradeButton, so a replacement has to be set in both
  // places.
  upgrades._openUpgradePageButton = &upgrade;
  buildUpgradePage(child(section, "UpgradePage"), upgrades);

  // The panel has to exist before the Customize button below, whose handler captures a Ptr taken
  // from this link.
  garage._customization = &buildCustomizationPanel(section);
  auto& customize = button(page, "CustomizeButton");
  engine::Ptr<GarageCustomization> custom(garage._customization.get());
  engine::Ptr<RotatePreview> rigPtr(&rig);
  customize.onClick().subscribe(garage, [custom, rigPtr] {
    // Without a panel the handler stops before the camera moves, so the view can't end up at the
    // customization station with nothing open. The rig is optional: if it is gone, the panel still
    // opens.
    auto* c = custom.get();
    if (!c) return;
    c->SendButtonPressed();
    c->OpenPanel();
    if (auto* r = rigPtr.get()) r->ToCustomizationPreview();
  });

  garage._fastRacePopup = parts.fastRacePopup;
  garage._fastDriftPopup = parts.fastDriftPopup;

  // The preview other screens open: the car and its stats, a way back; no Apply, Buy or Upgrade.
  auto& previewGo = GameObject::createChild(parts.canvas, "CarPreview");
  auto& preview = previewGo.addComponent<CarPreview>();
  auto& view = child(previewGo, "CarView");
  preview._carView = &view;
  preview._widget = &statsWidget(view);
  auto& back = button(view, "Back");
  engine::Ptr<CarPreview> previewPtr(&preview);
  back.onClick().subscribe(preview, [previewPtr] {
    if (auto* p = previewPtr.get()) p->Back();
  });
  // Just the view is hidden; the CarPreview component sits on the parent object, which this line
  // leaves active.
  view.setActive(false);
  preview._toggles = parts.sectionBar;
  preview._playContainers = parts.playContainers;
  return garage;
}

}  // namespace Scenes
