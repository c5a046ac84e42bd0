#pragma once
// The scene component that answers the editor's UI operations. So far the maps from palette nodes to
// their templates and resource paths, which the palette builder fills; the answers come with the editor.
#include <string>
#include <unordered_map>

#include "editor/kit/LE_Object.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "engine/scene/Component.h"

class LE_GUIInterface_uGUIimpl : public engine::Component {
 public:
  std::unordered_map<vornUI_TreeBrowser::NodePtr, engine::Ptr<LE_Object>> m_nodeToObject;
  std::unordered_map<vornUI_TreeBrowser::NodePtr, std::string> m_nodeToResourcePath;
};
