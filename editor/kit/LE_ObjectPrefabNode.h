#pragma once
// One object button of the palette. So far its init record and label, set by the palette builder's
// "vornUI_TreeBrowser_InitNode"; the icon, the spaced label, selection and scrolling come with the
// editor's palette entries.
#include <cstdint>

#include "editor/kit/LE_Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class LE_ObjectPrefabNode : public engine::Component {
 public:
  struct SendMessageInitData {
    engine::Ptr<LE_Object> m_object;  // the template's LE_Object
    std::int32_t m_indentLevel = 0;
  };

  engine::Ptr<engine::Text> m_text;  // the label
  SendMessageInitData m_data;

  LE_ObjectPrefabNode();
  // The label: the template's ObjectName.
  std::string GetObjectName() const;
};

// A category title of the object browser; the default-object chooser folds it out by its toggle.
class LE_ObjectCategoryNode : public engine::Component {
 public:
  engine::Ptr<engine::Text> m_text;
  LE_ObjectCategoryNode();
};
