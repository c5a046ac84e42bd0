#pragma once
// The scene component that answers the editor's UI operations: the maps from palette nodes to their
// templates and resource paths (the palette builder fills them), whether a palette template is being
// dragged and whether the cursor is over the interface (set by the palette's drag callbacks, or by the
// headless player's hands), and the drag message shown under the cursor.
#include <string>
#include <unordered_map>

#include "editor/kit/LE_Object.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "engine/scene/Component.h"

class LE_GUIInterface_uGUIimpl : public engine::Component {
 public:
  std::unordered_map<vornUI_TreeBrowser::NodePtr, engine::Ptr<LE_Object>> m_nodeToObject;
  std::unordered_map<vornUI_TreeBrowser::NodePtr, std::string> m_nodeToResourcePath;

  bool m_isObjectDragged = false;
  bool m_isCursorOverUI = false;
  std::string m_draggableObjectMessage;

  // Answers the LE_GUIInterface of the scene.
  void start() override;
};
