#include "editor/kit/LE_ObjectPrefabNode.h"

#include <any>
#include <string>

#include "editor/kit/UtilityStrings.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
// What a message's data was, for the log.
std::string describe(const engine::MessageArgs& args) {
  if (args.empty() || !args.front().has_value()) return "null";
  return args.front().type().name();
}
}  // namespace

LE_ObjectPrefabNode::LE_ObjectPrefabNode() {
  handleMessage(vornUI_TreeBrowser::kInitNodeMessage, [this](const engine::MessageArgs& args) {
    engine::Text* label = m_text.get();
    engine::Image* icon = m_image.get();
    if (!label || !icon) {
      engine::Log::error("LE_ObjectPrefabNode: vornUI_TreeBrowser_InitNode: m_text or m_image were not set via inspector!");
      return;
    }
    if (const auto* category = args.empty() ? nullptr : std::any_cast<LE_ObjectCategoryNode::SendMessageInitData>(&args.front())) {
      engine::Log::error("LE_ObjectPrefabNode: vornUI_TreeBrowser_InitNode: the category '" + category->m_categoryName +
                         "' is empty and will not be shown correctly!");
      icon->gameObject().setActive(false);
      label->text = GetCleanCategoryName(category->m_categoryName);
      return;
    }
    const auto* data = args.empty() ? nullptr : std::any_cast<SendMessageInitData>(&args.front());
    if (!data) {
      engine::Log::error("LE_ObjectPrefabNode: vornUI_TreeBrowser_InitNode: expected p_data to be a "
                         "LE_ObjectPrefabNode.SendMessageInitData! p_data: " + describe(args));
      return;
    }
    m_data = *data;
    LE_Object* object = m_data.m_object.get();
    if (object) {
      auto texture = engine::AssetTable::resolveAs<engine::Texture2D>(object->m_iconPath, "");
      if (texture)
        icon->setSprite(engine::Sprite::create(texture));
      else
        engine::Log::error("LE_ObjectPrefabNode: vornUI_TreeBrowser_InitNode: object '" + object->gameObject().name() +
                           "' has an invalid icon resource path! Path: '" + object->m_iconPath + "'");
    }
    label->text = GetObjectName();
    if (auto* rect = label->getComponent<engine::RectTransform>())
      rect->sizeDelta.x -= 10.0f * static_cast<float>(m_data.m_indentLevel);  // the right edge moves in
  });
}

void LE_ObjectPrefabNode::start() {
  if (!m_parentScroller) m_parentScroller = gameObject().getComponentInParent<engine::ScrollRect>();
  if (IsStartSelected)
    OnSelected();
  else
    HideSelection();
}

std::string LE_ObjectPrefabNode::GetObjectName() const {
  LE_Object* object = m_data.m_object.get();
  return object ? UtilityStrings::InsertSpacesIntoCamelCase(object->ObjectName) : std::string();
}

void LE_ObjectPrefabNode::ShowSelection() {
  if (engine::GameObject* s = m_selectionImage.get()) s->setActive(true);
  if (engine::Text* t = m_text.get()) t->color = showColor;
}

void LE_ObjectPrefabNode::HideSelection() {
  if (engine::GameObject* s = m_selectionImage.get()) s->setActive(false);
  if (engine::Text* t = m_text.get()) t->color = hideColor;
}

void LE_ObjectPrefabNode::OnSelected() {
  LE_ObjectDragDrop* panel = engine::findObjectOfType<LE_ObjectDragDrop>(true);
  if (!panel) {
    engine::Log::error("LE_ObjectPrefabNode: OnSelected: could not find LE_ObjectDragDrop in parents!");
    return;
  }
  panel->OnObjectSelected(*this);
}

void LE_ObjectPrefabNode::OnScroll(float delta) {
  engine::ScrollRect* scroll = m_parentScroller.get();
  if (!scroll) return;
  scroll->setVerticalNormalizedPosition(engine::math::clamp01(scroll->verticalNormalizedPosition() + delta));
}

std::string GetCleanCategoryName(const std::string& name) {
  const std::size_t cut = name.find('_');
  return UtilityStrings::InsertSpacesIntoCamelCase(cut == std::string::npos ? name : name.substr(0, cut));
}

LE_ObjectCategoryNode::LE_ObjectCategoryNode() {
  handleMessage(vornUI_TreeBrowser::kInitNodeMessage, [this](const engine::MessageArgs& args) {
    const std::string* name = nullptr;
    if (!args.empty()) {
      name = std::any_cast<std::string>(&args.front());
      if (const auto* data = std::any_cast<SendMessageInitData>(&args.front())) name = &data->m_categoryName;
    }
    if (!name) {
      engine::Log::error("LE_ObjectCategoryNode: vornUI_TreeBrowser_InitNode: expected p_data to be a string! p_data: " +
                         describe(args));
      return;
    }
    engine::Text* label = m_text.get();
    if (!label) {
      engine::Log::error("LE_ObjectCategoryNode: vornUI_TreeBrowser_InitNode: m_text was not set via inspector!");
      return;
    }
    label->text = GetCleanCategoryName(*name);
  });
}

LE_TextPrefabNode::LE_TextPrefabNode() {
  handleMessage(vornUI_TreeBrowser::kInitNodeMessage, [this](const engine::MessageArgs& args) {
    const auto* data = args.empty() ? nullptr : std::any_cast<SendMessageInitData>(&args.front());
    if (!data) {
      engine::Log::error("LE_TextPrefabNode: vornUI_TreeBrowser_InitNode: expected p_data to be a "
                         "LE_TextPrefabNode.SendMessageInitData! p_data: " + describe(args));
      return;
    }
    engine::Text* label = m_text.get();
    if (!label) {
      engine::Log::error("LE_TextPrefabNode: vornUI_TreeBrowser_InitNode: m_text was not set via inspector!");
      return;
    }
    m_data = *data;
    label->text = data->m_text;
    if (engine::GameObject* s = m_selectionImage.get()) s->setActive(data->m_isSelected);
  });
}

void LE_ObjectDragDrop::OnObjectSelected(LE_ObjectPrefabNode& entry) {
  if (LE_ObjectPrefabNode* previous = m_selected.get(); previous && previous != &entry) previous->HideSelection();
  m_selected = &entry;
  entry.ShowSelection();
  if (engine::RectTransform* icon = SELECTED_OBJECT_TRANSFORM.get()) icon->gameObject().setActive(true);
  if (engine::Image* image = SELECTED_OBJECT_IMAGE.get())
    if (engine::Image* source = entry.Image()) image->setSprite(source->sprite());
  if (engine::Text* name = _objectName.get()) name->text = entry.GetObjectName();
  if (engine::GameObject* s = Selected.get()) s->setActive(true);
  if (engine::GameObject* s = NonSelected.get()) s->setActive(false);
}
