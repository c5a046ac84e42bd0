/*
 * Implements the kit's small interface widgets, which share little beyond their style: they hold
 * references set from outside, check them before use, log what is missing and report the user's
 * choice through events. The draggable is the largest: onBeginDrag records where the icon came
 * from and lifts it to the top canvas, onDrag follows the pointer, and onEndDrag puts it back and
 * compares the count of level objects to see whether anything was placed. The tab box and the
 * texture picker both show a choice by switching child 0 and child 1 of an item. Setters that run
 * from code mostly change the display without raising the event.
 */
#include "editor/kit/vornUI_Widgets.h"

#include "editor/game/GridManager.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/LE_Object.h"
#include "editor/kit/LE_ObjectMap.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

// ---- popups ----

vornUI_PopupManager& vornUI_PopupManager::Instance() {
  // Made on first use. The next line relies on awake having set s_instance by the time
  // addComponent returns.
  if (!s_instance) engine::GameObject::create("vornUI_PopupManager").addComponent<vornUI_PopupManager>();
  return *s_instance;
}

void vornUI_PopupManager::awake() { s_instance = this; }

void vornUI_PopupManager::onDestroy() {
  // Cleared just by the manager it points to, so the end of an older one does not drop its
  // successor.
  if (s_instance.raw() == this) s_instance.reset();
}

// Each name is tried once: the object, or null when there is no such template, is kept under the
// name. The result is null in every case, so callers must not count on getting a popup.
engine::GameObject* vornUI_PopupManager::ShowPopup(const std::string& name) {
  if (!m_popups.count(name)) {
    const std::string path = "popup_" + name + "_root";
    engine::GameObject* popup = engine::Templates::has(path) ? engine::Templates::instantiate(path, &transform()) : nullptr;
    if (popup) popup->setActive(false);
    m_popups[name] = popup;
  }
  // Every message reaches the player through the game's own panels: the kit's popups never show.
  return nullptr;
}

// ---- the drag widget ----

namespace {
// Objects already marked for destruction can still be found by the search, so they are left out.
// onBeginDrag and onEndDrag compare two of these counts.
int levelObjectCount() {
  int n = 0;
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
    if (!o->gameObject().destroyPending()) ++n;
  return n;
}

// Gathers the prefabs of a map and then of its sub-maps, depth first. `seen` ends the recursion
// when maps refer to each other in a circle, and keeps a map reached by two ways from being added
// twice.
void collectPrefabs(LE_ObjectMap& map, std::vector<engine::Ptr<LE_Object>>& out, std::vector<LE_ObjectMap*>& seen) {
  for (LE_ObjectMap* m : seen)
    if (m == &map) return;
  seen.push_back(&map);
  for (const auto& p : map.m_objectPrefabs())
    if (p) out.push_back(p);
  for (LE_ObjectMap* sub : map.SubObjectMaps()) collectPrefabs(*sub, out, seen);
}
}  // namespace

namespace {
// The root-most canvas above (or on) the object: the top of what the icon is drawn in.
engine::Transform* topCanvasOf(engine::Transform& t) {
  // The walk does not stop at the first canvas, so the last one stored is the outermost; null when
  // there is none.
  engine::Transform* top = nullptr;
  for (engine::Transform* p = &t; p; p = p->parent())
    if (p->gameObject().getComponent<engine::Canvas>()) top = p;
  return top;
}

// Falls back to 1 without a canvas or with a scale of zero or less, because callers divide by the
// result.
float scaleOf(const engine::Transform* canvas) {
  const engine::Canvas* c = canvas ? canvas->gameObject().getComponent<engine::Canvas>() : nullptr;
  return c && c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
}

// The object's rectangle in canvas units (k screen pixels each); false when it is not laid out in a canvas.
bool canvasRectOf(const engine::GameObject& o, float k, engine::Rect& out) {
  if (!o.getComponent<engine::RectTransform>() || !o.getComponentInParent<engine::Canvas>()) return false;
  const engine::Rect r = engine::ui::screenRect(o);
  // At k = 1.5 a rectangle 300 pixels wide becomes 200 units wide.
  out = {r.x / k, r.y / k, r.width / k, r.height / k};
  return true;
}

// Makes `t` a child of `parent`, laid out so that it keeps its rectangle on screen; false (nothing
// changed) when either is not laid out in a canvas.
bool reparentKeepingRect(engine::Transform& t, engine::Transform& parent, float k) {
  auto* rt = t.gameObject().getComponent<engine::RectTransform>();
  engine::Rect mine, room;
  // Both rectangles are measured before the parent changes, since `mine` has to be the place on
  // screen that is to be kept.
  if (!rt || !canvasRectOf(t.gameObject(), k, mine) || !canvasRectOf(parent.gameObject(), k, room)) return false;
  t.setParent(&parent, false);
  // aMin and aMax are the corners that the anchors mark out inside the new parent, in canvas
  // units.
  const engine::Vector2 aMin{room.x + room.width * rt->anchorMin.x, room.y + room.height * rt->anchorMin.y};
  const engine::Vector2 aMax{room.x + room.width * rt->anchorMax.x, room.y + room.height * rt->anchorMax.y};
  const engine::Vector3 s = t.localScale();
  // sizeDelta is the size beyond the span of the anchors: a rectangle 100 wide at scale 1,
  // stretched across a parent 800 wide, needs 100 - 800 = -700. A zero scale would divide by zero,
  // so the old size stays.
  if (s.x != 0 && s.y != 0)
    rt->sizeDelta = {mine.width / s.x - (aMax.x - aMin.x), mine.height / s.y - (aMax.y - aMin.y)};
  const engine::Vector2 ref{aMin.x + (aMax.x - aMin.x) * rt->pivot.x, aMin.y + (aMax.y - aMin.y) * rt->pivot.y};
  // The position runs from the anchors' reference point to the pivot. With ref.x = 400 and a
  // rectangle from 100 to 200 with its pivot in the middle, x is 150 - 400 = -250.
  rt->anchoredPosition = engine::Vector2{mine.x + rt->pivot.x * mine.width, mine.y + rt->pivot.y * mine.height} - ref;
  return true;
}
}  // namespace

void vornUI_Draggable::awake() {
  if (!_thisImage) _thisImage = getComponent<engine::Image>();
}

// The order matters: the old parent, place, rotation and size are saved first, then the icon is
// changed and moved, and the pointer offset is taken last, from its final layout.
void vornUI_Draggable::onBeginDrag(engine::PointerEventData& e) {
  // Kept for onEndDrag, which takes an unchanged count to mean that nothing was placed.
  _objectsAmount = levelObjectCount();
  // Collected at the first drag and kept for later ones; an empty list is tried again next time.
  if (_allPrefabs.empty())
    if (LE_LevelEditorMain* main = LE_LevelEditorMain::Instance.get())
      if (LE_ObjectMap* root = LE_ObjectMap::Resolve(main->ROOT_OBJECT_MAP)) {
        std::vector<LE_ObjectMap*> seen;
        collectPrefabs(*root, _allPrefabs, seen);
      }
  if (GridManager* grid = GridManager::Instance.get()) {
    grid->StartDrag = true;
    LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
    if (!gui || !gui->SelectedObject()) grid->UpdateGridYPosByCamera();
    const engine::Image* image = _thisImage.get();
    const auto& sprite = image ? image->sprite() : nullptr;
    const std::string shown = sprite && sprite->texture() ? sprite->texture()->name() : std::string();
    // The icon's texture name is the link to the prefab: the two names must be equal. A prefab
    // with DontShowGrid then takes back StartDrag and turns the grid off. An icon without a
    // texture name matches nothing.
    for (const auto& p : _allPrefabs)
      if (LE_Object* prefab = p.get(); prefab && !shown.empty() && prefab->gameObject().name() == shown && prefab->DontShowGrid) {
        grid->StartDrag = false;
        grid->SelectedNothing();
        grid->DisableGrid(false);
      }
  }
  engine::Transform& t = transform();
  // Lets onEndDrag tell an icon that had no parent from one whose parent was destroyed during the
  // drag, as m_parent gives null for both.
  m_hadParent = t.parent() != nullptr;
  m_parent = t.parent() ? &t.parent()->gameObject() : nullptr;
  m_siblingIndex = t.siblingIndex();
  m_position = t.localPosition();
  m_rotation = t.localRotation();
  auto* rect = getComponent<engine::RectTransform>();
  if (rect) {
    m_anchoredPosition = rect->anchoredPosition;
    m_sizeDelta = rect->sizeDelta;
  }
  // Comes after m_rotation is saved, so a snap back can restore the tilt.
  if (IsResetRotationWhenDragged) t.setLocalRotation(engine::Quaternion::identity());
  engine::Transform* canvas = topCanvasOf(t);
  m_canvasScale = scaleOf(canvas);
  if (IsTopInHierarchyWhenDragged) {
    // Drawn over the whole interface while it moves: the last child of the top canvas, where it was on screen.
    if (canvas && canvas != &t && t.parent() != canvas) reparentKeepingRect(t, *canvas, m_canvasScale);
    t.setAsLastSibling();
  }
  // Taken after the move to the top canvas, which rewrites anchoredPosition. At scale 2, an icon
  // at x = 100 grabbed at pixel 300 gets the offset 100 - 150 = -50; with the pointer at 320,
  // onDrag puts it at 160 - 50 = 110.
  if (rect) m_pointerOffset = rect->anchoredPosition - e.position / m_canvasScale;
  // With the group out of the way, pointer raycasts reach what lies beneath the dragged icon.
  if (engine::CanvasGroup* group = DisableBlocksRaycastsOnDrag.get()) group->blocksRaycasts = false;
  IsDragged = true;
  m_onBeginDrag(e);
}

void vornUI_Draggable::onDrag(engine::PointerEventData& e) {
  // Worked out from the pointer's absolute position and the stored offset, so no error adds up
  // over a long drag.
  if (auto* rect = getComponent<engine::RectTransform>())
    rect->anchoredPosition = e.position / m_canvasScale + m_pointerOffset;
  m_onDrag(e);
}

void vornUI_Draggable::onEndDrag(engine::PointerEventData& e) {
  engine::Transform& t = transform();
  engine::GameObject* parent = m_parent.get();
  engine::Transform* home = parent ? &parent->transform() : nullptr;
  // Back under its old parent (gone with it when that was destroyed meanwhile).
  if ((home || !m_hadParent) && t.parent() != home) {
    // A snap back needs no kept rectangle, as the saved values are written just below. Otherwise
    // the icon stays where it was dropped on screen, with a plain change of parent as the fallback
    // when that cannot be worked out.
    if (IsSnapBackOnEndDrag || !home || !reparentKeepingRect(t, *home, m_canvasScale)) t.setParent(home, false);
  }
  if (IsSnapBackOnEndDrag) {
    t.setLocalPosition(m_position);
    t.setLocalRotation(m_rotation);
    // Position and size both need restoring, because the move to the top canvas recalculated them
    // for other anchors' surroundings.
    if (auto* rect = getComponent<engine::RectTransform>()) {
      rect->anchoredPosition = m_anchoredPosition;
      rect->sizeDelta = m_sizeDelta;
    }
  }
  // An index counts within one parent's children, so it is set after the icon is back under its
  // old parent.
  t.setSiblingIndex(m_siblingIndex);
  if (engine::CanvasGroup* group = DisableBlocksRaycastsOnDrag.get()) group->blocksRaycasts = true;
  IsDragged = false;
  // Raised before the count below, so an object that a handler places here is included in it.
  m_onEndDrag(e);
  // Nothing placed: the grid goes; a placement leaves it to the placement code.
  if (levelObjectCount() == _objectsAmount)
    if (GridManager* grid = GridManager::Instance.get()) grid->DisableGrid(false);
}

// ---- tab box ----

void vornUI_TabBox::start() {
  if (m_isSelectOnStart) SelectTab(m_selectedIndex);
  if (LE_GUIInterface* ui = LE_GUIInterface::Instance.get()) ui->OnEditModeBtn(0);
}

// An index out of range or an empty slot is logged and leaves the current tab as it was. Choosing
// the current tab again runs through everything once more, animations and messages included.
void vornUI_TabBox::SelectTab(int index) {
  const int count = static_cast<int>(m_tabs.size());
  if (index < 0 || index >= count) {
    engine::Log::error("vornUI_TabBox: SelectTab tab index '" + std::to_string(index) + "' is out of bounds [0," +
                       std::to_string(count) + "]!");
    return;
  }
  if (!m_tabs[static_cast<std::size_t>(index)]) {
    engine::Log::error("vornUI_TabBox: SelectTab tab index '" + std::to_string(index) +
                       "' is null! Check the tabs array in the inspector!");
    return;
  }
  m_selectedIndex = index;
  const bool tabAnim = m_animationMode == EAnimationMode::TAB || m_animationMode == EAnimationMode::BOTH;
  const bool buttonAnim = m_animationMode == EAnimationMode::BUTTON || m_animationMode == EAnimationMode::BOTH;
  for (int i = 0; i < count; ++i) {
    const bool on = i == index;
    // Other empty slots are skipped, so a gap in the list does not stop the rest from being
    // switched.
    if (engine::RectTransform* tab = m_tabs[static_cast<std::size_t>(i)].get()) {
      tab->gameObject().setActive(on);
      if (on && m_isMoveToFrontOnSelect) tab->transform().setAsLastSibling();
      if (tabAnim)
        if (auto* anim = tab->getComponent<engine::Animator>()) anim->play(on ? m_tabFadeInAnimation : m_tabFadeOutAnimation);
      if (m_isSendMessage) tab->gameObject().sendMessage(on ? kActivateMessage : kDeactivateMessage);
    }
    // There may be fewer buttons than tabs; a tab without one can still be selected from code.
    if (static_cast<std::size_t>(i) < m_tabButtons.size())
      if (engine::RectTransform* button = m_tabButtons[static_cast<std::size_t>(i)].get()) {
        // Child 0 the chosen look, child 1 the other; a chosen tab's button takes no press.
        const auto& looks = button->transform().children();
        if (looks.size() > 0) looks[0]->gameObject().setActive(on);
        if (looks.size() > 1) looks[1]->gameObject().setActive(!on);
        if (auto* b = button->getComponent<engine::Selectable>()) b->setInteractable(!on);
        if (buttonAnim)
          if (auto* anim = button->getComponent<engine::Animator>())
            anim->play(on ? m_buttonFadeInAnimation : m_buttonFadeOutAnimation);
      }
  }
}

// ---- lesser widgets ----

void vornUI_Dropdown::start() {
  // Missing parts are reported but do not end the set-up: whatever is there still works, as each
  // use below checks its own part.
  if (!m_button) engine::Log::error("vornUI_Dropdown: m_button must be set in the inspector!");
  if (!m_entriesRoot || !m_entriesBG) engine::Log::error("vornUI_Dropdown: m_entriesRoot and m_entriesBG must be set in the inspector!");
  if (!m_text) engine::Log::error("vornUI_Dropdown: m_text must be set in the inspector!");
  if (engine::Button* b = m_button.get())
    b->onClick().subscribe(*this, [this] {
      if (engine::GameObject* root = m_entriesRoot.get()) root->setActive(!root->activeSelf());
    });
  // Shows the starting entry without raising OnSelected; an index outside the list leaves the text
  // alone.
  if (engine::Text* t = m_text.get(); t && m_selectedIndex >= 0 && m_selectedIndex < static_cast<int>(m_entries.size()))
    t->text = m_entries[static_cast<std::size_t>(m_selectedIndex)];
}

// An index outside the list is ignored without a message. The text is set and the list closed
// before the event, so handlers find the dropdown finished.
void vornUI_Dropdown::Select(int index) {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
  m_selectedIndex = index;
  if (engine::Text* t = m_text.get()) t->text = m_entries[static_cast<std::size_t>(index)];
  if (engine::GameObject* root = m_entriesRoot.get()) root->setActive(false);
  OnSelected(index);
}

void vornUI_PageBox::SetPageCount(int count) {
  if (!m_pageButton) {
    engine::Log::error("vornUI_PageBox: SetPageCount: m_pageButton must be set in the inspector!");
    return;
  }
  m_pageCount = std::max(0, count);
  // Keeps the selected page within the new count: page 7 of a box cut to 3 pages becomes 2, and
  // with no pages it becomes 0. OnPageSelected is not raised for this.
  if (m_selectedPage >= m_pageCount) m_selectedPage = std::max(0, m_pageCount - 1);
}

void vornUI_PageBox::SelectPage(int page) {
  // With a page count of 0 this turns down every page.
  if (page < 0 || page >= m_pageCount) return;
  m_selectedPage = page;
  OnPageSelected(page);
}

void vornUI_ColorPicker::start() {
  // All three sliders are needed, since the loop below uses them unchecked. If one is missing,
  // nothing is subscribed.
  if (!m_r || !m_g || !m_b) {
    engine::Log::error("vornUI_ColorPicker: all three sliders (RGB) must be set in inspector!");
    return;
  }
  for (engine::Slider* s : {m_r.get(), m_g.get(), m_b.get()})
    s->onValueChanged().subscribe(*this, [this](float) { fromSliders(); });
  SetPickedColor(m_color);
}

void vornUI_ColorPicker::SetPickedColor(engine::Color c) {
  m_color = c;
  // Set without notifying: otherwise writing red would run fromSliders while green and blue still
  // stood at their old values, and mix those into m_color.
  if (engine::Slider* s = m_r.get()) s->setValueWithoutNotify(c.r);
  if (engine::Slider* s = m_g.get()) s->setValueWithoutNotify(c.g);
  if (engine::Slider* s = m_b.get()) s->setValueWithoutNotify(c.b);
  if (engine::Image* p = m_preview.get()) p->color = c;
}

void vornUI_ColorPicker::fromSliders() {
  // A channel without a slider keeps its value, and alpha, which has no slider, stays as
  // SetPickedColor last left it.
  m_color = {m_r ? m_r->value() : m_color.r, m_g ? m_g->value() : m_color.g, m_b ? m_b->value() : m_color.b, m_color.a};
  if (engine::Image* p = m_preview.get()) p->color = m_color;
  OnColorChanged(m_color);
}

engine::Button* vornUI_PopupButtons::Button(const std::string& name) const {
  // Uses find, so asking for an unknown name adds no empty entry to the map and gives null.
  auto it = m_buttons.find(name);
  return it == m_buttons.end() ? nullptr : it->second.get();
}

// The old entries go before the checks, so a call that fails leaves the picker empty. Entries are
// set in a row by their own widths: 64 wide with a spacing of 8 gives x = 0, 72, 144.
void vornUI_TexturePicker::SetTextures(const std::vector<std::shared_ptr<engine::Texture>>& textures, int selected) {
  for (auto& e : m_entries)
    if (engine::GameObject* go = e.get()) engine::GameObject::destroy(go);
  m_entries.clear();
  engine::GameObject* root = m_entriesRoot.get();
  if (!root) {
    engine::Log::error("vornUI_TexturePicker: SetTextures: m_entriesRoot must be set in the inspector!");
    return;
  }
  if (!engine::Templates::has(m_entryTemplate)) {
    engine::Log::error("vornUI_TexturePicker: SetTextures: the entry template '" + m_entryTemplate + "' does not exist!");
    return;
  }
  float x = 0;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    engine::GameObject* entry = engine::Templates::instantiate(m_entryTemplate, &root->transform());
    if (!entry) continue;
    if (auto* image = entry->getComponentInChildren<engine::RawImage>(true)) image->setTexture(textures[i]);
    auto* rect = entry->getComponent<engine::RectTransform>();
    if (!rect) rect = &entry->addComponent<engine::RectTransform>();
    rect->anchoredPosition = {x, rect->anchoredPosition.y};
    x += rect->sizeDelta.x + m_spacing;
    // Counted from the entries made so far, not from i, so it matches the position in m_entries
    // even after an entry that could not be made.
    const int index = static_cast<int>(m_entries.size());
    if (auto* b = entry->getComponent<engine::Button>()) b->onClick().subscribe(*this, [this, index] { Select(index); });
    m_entries.emplace_back(entry);
  }
  // A choice outside the entries falls back to the first, or to -1 when there are none. The picker
  // shows it without raising OnTexturePicked.
  m_selectedIndex = selected >= 0 && selected < Count() ? selected : (Count() > 0 ? 0 : -1);
  showSelection();
}

void vornUI_TexturePicker::Select(int index) {
  if (index < 0 || index >= Count()) {
    engine::Log::error("vornUI_TexturePicker: Select: texture index '" + std::to_string(index) + "' is out of bounds [0," +
                       std::to_string(Count()) + "]!");
    return;
  }
  m_selectedIndex = index;
  // The marks are updated before the event, so a handler sees the new choice on display.
  showSelection();
  OnTexturePicked(index);
}

engine::GameObject* vornUI_TexturePicker::Entry(int index) const {
  return index >= 0 && index < Count() ? m_entries[static_cast<std::size_t>(index)].get() : nullptr;
}

void vornUI_TexturePicker::showSelection() {
  for (int i = 0; i < Count(); ++i)
    if (engine::GameObject* entry = Entry(i)) {
      const bool on = i == m_selectedIndex;
      const auto& looks = entry->transform().children();
      // Child 0 is the chosen look and child 1 the other; an entry with fewer children just lacks
      // that mark.
      if (looks.size() > 0) looks[0]->gameObject().setActive(on);
      if (looks.size() > 1) looks[1]->gameObject().setActive(!on);
    }
}

// Registered in the constructor, so the object can answer the tab box's activation message from
// the start. The Animator is looked up when the message comes and may be added later.
vornUI_AnimationTrigger::vornUI_AnimationTrigger() {
  handleMessage(vornUI_TabBox::kActivateMessage, [this](const engine::MessageArgs&) {
    if (auto* anim = getComponent<engine::Animator>())
      anim->play(m_animationName);
    else
      engine::Log::error("vornUI_AnimationTrigger: vornUI_OnActivateTab: '" + gameObject().name() + "' has no Animator!");
  });
}

void vornUI_SliderSync::start() {
  for (const auto& p : m_sliders)
    if (engine::Slider* s = p.get())
      s->onValueChanged().subscribe(*this, [this](float v) {
        // Setting the other sliders can raise their own change events, which land here again; the
        // flag ends those calls at once, so one movement makes a single round.
        if (m_syncing) return;
        m_syncing = true;
        for (const auto& other : m_sliders)
          if (engine::Slider* o = other.get()) o->setValue(v);
        m_syncing = false;
      });
}
