#pragma once
// The scene component that answers the editor's UI operations: the maps from palette nodes to their
// templates and resource paths (the palette builder fills them), the drag state of the chosen object's
// icon, whether the cursor is over the interface, the drag message and state shown under the cursor, the
// selected object's buttons, colour picker and variation list, and the level icon. m_isObjectDragged and
// m_isCursorOverUI let a caller without the widgets (a test's hands) say the same.
#include <memory>
#include <string>
#include <unordered_map>

#include "editor/kit/LE_Object.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
class Texture2D;
class Toggle;
}  // namespace engine
class vornUI_ColorPicker;
class vornUI_Draggable;

class LE_GUIInterface_uGUIimpl : public engine::Component {
 public:
  static constexpr const char* kVariationEntryTemplate = "editor/ui/VariationEntry";

  std::unordered_map<vornUI_TreeBrowser::NodePtr, engine::Ptr<LE_Object>> m_nodeToObject;
  std::unordered_map<vornUI_TreeBrowser::NodePtr, std::string> m_nodeToResourcePath;

  bool m_isObjectDragged = false;
  bool m_isCursorOverUI = false;
  std::string m_draggableObjectMessage;

  engine::Ptr<vornUI_Draggable> OBJECT_PREVIEW_DRAGGABLE;
  engine::Ptr<engine::Image> OBJECT_PREVIEW_IMAGE;
  engine::Ptr<engine::Text> OBJECT_PREVIEW_MESSAGE;
  engine::Ptr<engine::Button> OBJECT_FOCUS_SELECTED_BTN;
  engine::Ptr<engine::Button> OBJECT_DUPLICATE_SELECTED_BTN;
  engine::Ptr<engine::Button> OBJECT_FIND_PREFAB_BTN;
  engine::Ptr<engine::Button> OBJECT_DELETE_SELECTED_BTN;
  engine::Ptr<engine::Toggle> OBJECT_SLEEP_TOGGLE;
  engine::Ptr<engine::GameObject> OBJECT_SLEEP_MENU;
  engine::Ptr<vornUI_ColorPicker> OBJECT_COLOR_PICKER;
  engine::Ptr<engine::GameObject> OBJECT_COLOR_MENU;
  engine::Ptr<vornUI_TreeBrowser> OBJECT_VARIATION_BROWSER;
  engine::Ptr<engine::GameObject> OBJECT_VARIATION_MENU;
  engine::Ptr<engine::RawImage> LEVEL_ICON;
  float m_levelIconAspectRatio = 1;  // width over height of the shown icon (the aspect fitter's)
  std::shared_ptr<engine::Texture2D> m_levelIconMissingTexture;
  float m_levelIconMissingTextureAspectRatio = 1;

  bool IsObjectDragged() const;
  // Over an element of the interface: said so, or the cursor's screen point hits one.
  bool IsCursorOverUI() const;

  // Answers the LE_GUIInterface of the scene.
  void start() override;
};
