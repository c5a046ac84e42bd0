#pragma once
// The editor UI kit (vornUI) beside the tree browser: the popup manager (which shows nothing: the game's
// own panels carry every message), the drag widget of the chosen palette object, the tab box, and the
// lesser widgets the scene uses (drop-down, page box, colour picker, popup button rows, slider sync).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Texture;
}  // namespace engine
class LE_Object;

class vornUI_PopupManager : public engine::Component {
 public:
  // The scene's manager; made (on an object named after the class) when there is none.
  static vornUI_PopupManager& Instance();
  // Shows nothing and returns nothing, for every name; an unknown name is first looked up as the
  // template "popup_" + name + "_root" and registered.
  engine::GameObject* ShowPopup(const std::string& name);
  void HidePopup(const std::string&) {}
  bool IsRegistered(const std::string& name) const { return m_popups.count(name) != 0; }

  void awake() override;
  void onDestroy() override;

 private:
  std::map<std::string, engine::Ptr<engine::GameObject>> m_popups;
  static inline engine::Ptr<vornUI_PopupManager> s_instance;
};

class vornUI_Draggable : public engine::Component,
                         public engine::BeginDragHandler,
                         public engine::DragHandler,
                         public engine::EndDragHandler {
 public:
  bool IsResetRotationWhenDragged = true;
  bool IsSnapBackOnEndDrag = true;
  bool IsTopInHierarchyWhenDragged = true;
  engine::Ptr<engine::CanvasGroup> DisableBlocksRaycastsOnDrag;
  bool IsDragged = false;
  engine::Event<engine::PointerEventData&> m_onBeginDrag, m_onDrag, m_onEndDrag;

  // Game fields: the level objects at drag begin, every palette template, and the widget's own image
  // (whose texture is named after the template it shows).
  int _objectsAmount = 0;
  std::vector<engine::Ptr<LE_Object>> _allPrefabs;
  engine::Ptr<engine::Image> _thisImage;

  void onBeginDrag(engine::PointerEventData& e) override;
  void onDrag(engine::PointerEventData& e) override;
  void onEndDrag(engine::PointerEventData& e) override;
  void awake() override;

 private:
  engine::Ptr<engine::GameObject> m_parent;  // the parent's object
  bool m_hadParent = false;
  int m_siblingIndex = 0;
  engine::Vector3 m_position;
  engine::Quaternion m_rotation;
  engine::Vector2 m_pointerOffset;  // canvas units
  engine::Vector2 m_anchoredPosition, m_sizeDelta;
  float m_canvasScale = 1;  // screen pixels per canvas unit
};

class vornUI_TabBox : public engine::Component {
 public:
  enum class EAnimationMode { NONE = 0, TAB = 1, BUTTON = 2, BOTH = 3 };
  static constexpr const char* kActivateMessage = "vornUI_OnActivateTab";
  static constexpr const char* kDeactivateMessage = "vornUI_OnDeactivateTab";

  std::vector<engine::Ptr<engine::RectTransform>> m_tabButtons;
  std::vector<engine::Ptr<engine::RectTransform>> m_tabs;
  int m_selectedIndex = 0;
  bool m_isSelectOnStart = true;
  bool m_isPlayTabAnimationOnStart = false;
  bool m_isPlayButtonAnimationOnStart = false;
  EAnimationMode m_animationMode = EAnimationMode::NONE;
  std::string m_tabFadeInAnimation, m_tabFadeOutAnimation, m_buttonFadeInAnimation, m_buttonFadeOutAnimation;
  bool m_isSendMessage = true;
  bool m_isMoveToFrontOnSelect = false;

  void SelectTab(int index);
  void start() override;
};

class vornUI_Dropdown : public engine::Component {
 public:
  engine::Ptr<engine::Button> m_button;
  engine::Ptr<engine::GameObject> m_entriesRoot, m_entriesBG;
  engine::Ptr<engine::Text> m_text;
  std::vector<std::string> m_entries;
  int m_selectedIndex = 0;
  engine::Event<int> OnSelected;
  void Select(int index);
  void start() override;
};

class vornUI_PageBox : public engine::Component {
 public:
  engine::Ptr<engine::Button> m_pageButton, m_previousButton, m_nextButton;
  int m_pageCount = 0, m_selectedPage = 0;
  engine::Event<int> OnPageSelected;
  void SetPageCount(int count);
  void SelectPage(int page);
};

class vornUI_ColorPicker : public engine::Component {
 public:
  engine::Ptr<engine::Slider> m_r, m_g, m_b;
  engine::Ptr<engine::Image> m_preview;
  engine::Event<engine::Color> OnColorChanged;
  engine::Color PickedColor() const { return m_color; }
  // Sets the sliders and the preview, without raising the change event.
  void SetPickedColor(engine::Color c);
  void start() override;

 private:
  void fromSliders();
  engine::Color m_color = engine::Color::white();
};

class vornUI_PopupButtons : public engine::Component {
 public:
  std::map<std::string, engine::Ptr<engine::Button>> m_buttons;
  engine::Button* Button(const std::string& name) const;
};

// A row of textures to pick one from (terrain painting's): one entry per texture, made from the entry
// template under m_entriesRoot (its RawImage shows the texture, its Button picks it; child 0 is shown
// while it is the picked one, child 1 while not), laid out left to right.
class vornUI_TexturePicker : public engine::Component {
 public:
  std::string m_entryTemplate;
  engine::Ptr<engine::GameObject> m_entriesRoot;
  float m_spacing = 0;  // canvas units between entries
  int m_selectedIndex = -1;
  engine::Event<int> OnTexturePicked;

  // Replaces the entries; `selected` is shown as picked (no event).
  void SetTextures(const std::vector<std::shared_ptr<engine::Texture>>& textures, int selected = 0);
  // Picks an entry and raises OnTexturePicked; an index outside the entries is logged and ignored.
  void Select(int index);
  int Count() const { return static_cast<int>(m_entries.size()); }
  engine::GameObject* Entry(int index) const;

 private:
  void showSelection();
  std::vector<engine::Ptr<engine::GameObject>> m_entries;
};

// Plays a clip on its object's animator whenever the tab box activates the tab it sits on.
class vornUI_AnimationTrigger : public engine::Component {
 public:
  std::string m_animationName;
  vornUI_AnimationTrigger();
};

// Keeps several sliders at one value.
class vornUI_SliderSync : public engine::Component {
 public:
  std::vector<engine::Ptr<engine::Slider>> m_sliders;
  void start() override;

 private:
  bool m_syncing = false;
};
