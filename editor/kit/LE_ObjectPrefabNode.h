#pragma once
// The palette's entries: an object button (icon and spaced label, selection look), a category title, a
// text-only entry (the variation list of the selected object), and the chosen-object panel with its
// draggable icon.
#include <cstdint>
#include <string>

#include "editor/kit/LE_Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {
class ScrollRect;
class GameObject;
class RectTransform;
}  // namespace engine

class LE_ObjectPrefabNode : public engine::Component {
 public:
  struct SendMessageInitData {
    engine::Ptr<LE_Object> m_object;  // the template's LE_Object
    std::int32_t m_indentLevel = 0;
  };

  engine::Color showColor = engine::Color::white();
  engine::Color hideColor{0.7f, 0.7f, 0.7f, 1};
  engine::Ptr<engine::Text> m_text;  // the label
  engine::Ptr<engine::Image> m_image;  // the icon
  engine::Ptr<engine::GameObject> m_selectionImage;
  bool IsStartSelected = false;
  engine::Ptr<engine::ScrollRect> m_parentScroller;
  SendMessageInitData m_data;

  LE_ObjectPrefabNode();
  // The label: the template's ObjectName, spaced.
  std::string GetObjectName() const;
  engine::Image* Image() const { return m_image.get(); }
  void ShowSelection();
  void HideSelection();
  // Chooses this entry in the chosen-object panel of the scene.
  void OnSelected();
  // Wheel scrolling goes to the enclosing scroll view.
  void OnScroll(float delta);
  void start() override;
};

// The text before the first "_" (the whole text without one), spaced.
std::string GetCleanCategoryName(const std::string& name);

// A category title of the object browser; the default-object chooser folds it out by its toggle.
class LE_ObjectCategoryNode : public engine::Component {
 public:
  struct SendMessageInitData {
    std::string m_categoryName;
    std::int32_t m_indentLevel = 0;
  };
  engine::Ptr<engine::Text> m_text;
  LE_ObjectCategoryNode();
};

class LE_TextPrefabNode : public engine::Component {
 public:
  struct SendMessageInitData {
    std::int32_t m_id = 0;
    std::string m_text;
    bool m_isSelected = false;
  };
  engine::Ptr<engine::Text> m_text;
  engine::Ptr<engine::GameObject> m_selectionImage;
  SendMessageInitData m_data;
  LE_TextPrefabNode();
};

// The chosen-object panel: the draggable icon with the chosen entry's icon and name.
class LE_ObjectDragDrop : public engine::Component {
 public:
  engine::Ptr<engine::RectTransform> SELECTED_OBJECT_TRANSFORM;
  engine::Ptr<engine::Image> SELECTED_OBJECT_IMAGE;
  engine::Ptr<engine::Text> _objectName;
  engine::Ptr<engine::GameObject> Selected;
  engine::Ptr<engine::GameObject> NonSelected;
  engine::Ptr<LE_ObjectPrefabNode> m_selected;

  void OnObjectSelected(LE_ObjectPrefabNode& entry);
};
