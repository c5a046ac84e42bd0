/*
 * Builds list entries from nodes, either from two templates or through m_makeEntry, and passes
 * clicks on them on as events that carry the node. BuildTree records a tree depth first in one
 * flat vector, where an entry knows its parent by index, and layout then stacks the visible
 * entries from the top down. ToggleFold flips an entry and runs layout again. BuildTreeLevels
 * makes entries for the given nodes without placing them, and Clear destroys the objects and
 * empties the vector.
 */
#include "editor/kit/vornUI_TreeBrowser.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace {
// Hands a press on a leaf entry to the browser.
class PointerDownForwarder : public engine::Component, public engine::PointerDownHandler {
 public:
  std::function<void()> onDown;
  void onPointerDown(engine::PointerEventData&) override {
    if (onDown) onDown();
  }
};
}  // namespace

void vornUI_TreeBrowser::start() {
  if (!ParentScroller) ParentScroller = gameObject().getComponentInParent<engine::ScrollRect>();
}

// `place` tells the two builders apart: with it, an inner entry folds when clicked and is reported
// when it has nothing to click; without it, a click just raises the event. Returns null, with
// nothing recorded, when no object could be made.
engine::GameObject* vornUI_TreeBrowser::makeEntry(const NodePtr& node, int indent, int parent, bool place) {
  const bool inner = !node->Children.empty();
  engine::GameObject& parentObject = m_content ? *m_content.get() : gameObject();
  engine::GameObject* go = nullptr;
  if (m_makeEntry) {
    go = &m_makeEntry(parentObject);
  } else {
    engine::ConstructionScope scope;
    go = engine::Templates::instantiate(inner ? m_innerNodePrefab : m_leafNodePrefab);
  }
  if (!go) return nullptr;
  auto* rect = go->getComponent<engine::RectTransform>();
  if (!rect) rect = &go->addComponent<engine::RectTransform>();
  if (ForcedEntryHeight != 0) rect->sizeDelta.y = ForcedEntryHeight;
  if (node->SendMessageData.has_value()) {
    if (!go->activeInHierarchy())
      engine::Log::error("vornUI_TreeBrowser: BuildTree: node has SendMessageData set, but instance is inactive! "
                         "SendMessage call will fail! Make your prefab active!");
    else
      go->sendMessage(kInitNodeMessage, {node->SendMessageData});
  }
  // The callbacks below hold this index and not a pointer to the entry, because the vector may
  // move its entries as it grows.
  const std::size_t index = m_entries.size();
  m_entries.push_back(Entry{node, go, indent, rect, false, 0, parent});
  if (inner) {
    engine::Button* button = go->getComponent<engine::Button>();
    engine::Toggle* toggle = go->getComponent<engine::Toggle>();
    if (place && !button && !toggle)
      engine::Log::error("vornUI_TreeBrowser: BuildTree: the inner node prefabs must have either a Button or a Toggle "
                         "script attached to the root. Otherwise they cannot fold out!");
    auto clicked = [this, index, place] {
      if (index >= m_entries.size()) return;
      // A copy of the shared pointer keeps the node alive for the handlers, even if one of them
      // calls Clear. The fold comes before the event, so handlers see the new state.
      NodePtr n = m_entries[index].node;
      if (place) ToggleFold(index);
      OnInnerNodeClick(n);
    };
    if (button) button->onClick().subscribe(*this, clicked);
    if (toggle) toggle->onValueChanged().subscribe(*this, [clicked](bool) { clicked(); });
  } else {
    if (engine::Button* button = go->getComponent<engine::Button>())
      button->onClick().subscribe(*this, [this, index] {
        if (index >= m_entries.size()) return;
        NodePtr n = m_entries[index].node;
        OnLeafNodeClick(n);
        OnLeafClick(*n);
      });
    // This callback is stored without a subscriber to tie it to, so it holds the browser through a
    // Ptr and checks it at the time of the press.
    go->addComponent<PointerDownForwarder>().onDown = [self = engine::Ptr<vornUI_TreeBrowser>(this), index] {
      if (vornUI_TreeBrowser* b = self.get(); b && index < b->m_entries.size())
        b->OnLeafNodePointerDown(NodePtr(b->m_entries[index].node));
    };
  }
  if (go->transform().parent() != &parentObject.transform()) go->transform().setParent(&parentObject.transform(), !place);
  OnNodeInstantiate(node, *go);
  return go;
}

// A parent is recorded before its children, which lets them refer to it by index. When an entry
// cannot be made, its whole subtree is left out.
void vornUI_TreeBrowser::buildLevel(const std::vector<NodePtr>& nodes, int indent, int parent) {
  for (const NodePtr& node : nodes) {
    if (!node) continue;
    if (!makeEntry(node, indent, parent, true)) continue;
    const int self = static_cast<int>(m_entries.size()) - 1;
    if (!node->Children.empty()) buildLevel(node->Children, indent + 1, self);
  }
}

// Adds to the entries already there; call Clear first for a fresh list. Inner entries start folded
// in, so at first the top level alone shows.
void vornUI_TreeBrowser::BuildTree(const std::vector<NodePtr>& nodes) {
  if (!m_makeEntry && (m_innerNodePrefab.empty() || m_leafNodePrefab.empty())) {
    engine::Log::error("vornUI_TreeBrowser: BuildTree: you must provide the InnerNodePrefab and LeafNodePrefab in the "
                       "inspector or via script!");
    return;
  }
  buildLevel(nodes, 0, -1);
  layout();
}

void vornUI_TreeBrowser::BuildTreeLevels(const std::vector<NodePtr>& nodes) {
  if (!m_makeEntry && (m_innerNodePrefab.empty() || m_leafNodePrefab.empty())) {
    engine::Log::error("vornUI_TreeBrowser: BuildTree: you must provide the InnerNodePrefab and LeafNodePrefab in the "
                       "inspector or via script!");
    return;
  }
  for (const NodePtr& node : nodes)
    if (node) makeEntry(node, 0, -1, false);
}

// Callbacks that still hold an old index find it past the end of the emptied vector and do
// nothing.
void vornUI_TreeBrowser::Clear() {
  for (Entry& e : m_entries)
    if (engine::GameObject* go = e.object.get()) engine::GameObject::destroy(go);
  m_entries.clear();
}

void vornUI_TreeBrowser::ToggleFold(std::size_t entryIndex) {
  if (entryIndex >= m_entries.size() || m_entries[entryIndex].node->Children.empty()) return;
  // Inner entries further down keep their own fold state, so opening this one again brings back
  // the same view.
  m_entries[entryIndex].isFoldedOut = !m_entries[entryIndex].isFoldedOut;
  layout();
}

// y runs downwards as negative numbers. With OffsetStart 10, heights of 30 and Padding 5, the
// first entry sits at -10 and the second at -45, and the first one's lowerEdge is 45, padding
// included.
void vornUI_TreeBrowser::layout() {
  float top = -OffsetStart;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    Entry& e = m_entries[i];
    bool shown = true;
    // One folded ancestor at any height hides the entry, so the walk goes right up to the top.
    for (int p = e.parent; p >= 0; p = m_entries[static_cast<std::size_t>(p)].parent)
      if (!m_entries[static_cast<std::size_t>(p)].isFoldedOut) shown = false;
    engine::GameObject* go = e.object.get();
    engine::RectTransform* rect = e.rect.get();
    if (!go || !rect) continue;
    go->setActive(shown);
    // A hidden entry takes no room and keeps the lowerEdge of its last showing.
    if (!shown) continue;
    rect->anchoredPosition = {static_cast<float>(e.indentLevel) * IndentSize, top};
    top -= rect->sizeDelta.y + Padding;
    e.lowerEdge = -top;
  }
  // The browser's own height follows the visible entries: with the two above, 80 plus OffsetEnd.
  if (auto* own = getComponent<engine::RectTransform>()) own->sizeDelta.y = -top + OffsetEnd;
}
