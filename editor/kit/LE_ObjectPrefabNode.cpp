/*
 * Fills the palette's tree nodes from the init message each one receives: the first argument is
 * checked for its type, then the label is set from it. A wrong or absent argument is logged and
 * leaves the node as it was.
 */
#include "editor/kit/LE_ObjectPrefabNode.h"

#include <any>
#include <string>

#include "editor/kit/vornUI_TreeBrowser.h"
#include "engine/base/Log.h"

LE_ObjectPrefabNode::LE_ObjectPrefabNode() {
  handleMessage(vornUI_TreeBrowser::kInitNodeMessage, [this](const engine::MessageArgs& args) {
    // The pointer form of any_cast gives null unless the held type matches exactly, instead of
    // throwing.
    const auto* data = args.empty() ? nullptr : std::any_cast<SendMessageInitData>(&args.front());
    if (!data) {
      engine::Log::error("LE_ObjectPrefabNode: vornUI_TreeBrowser_InitNode: expected p_data to be a "
                         "LE_ObjectPrefabNode.SendMessageInitData!");
      return;
    }
    // Stored first, because GetObjectName reads m_data.
    m_data = *data;
    if (engine::Text* label = m_text.get()) label->text = GetObjectName();
  });
}

std::string LE_ObjectPrefabNode::GetObjectName() const {
  LE_Object* object = m_data.m_object.get();
  return object ? object->ObjectName : std::string();
}

LE_ObjectCategoryNode::LE_ObjectCategoryNode() {
  handleMessage(vornUI_TreeBrowser::kInitNodeMessage, [this](const engine::MessageArgs& args) {
    const auto* name = args.empty() ? nullptr : std::any_cast<std::string>(&args.front());
    if (!name) {
      engine::Log::error("LE_ObjectCategoryNode: vornUI_TreeBrowser_InitNode: expected p_data to be a string!");
      return;
    }
    if (engine::Text* label = m_text.get()) label->text = *name;
  });
}
