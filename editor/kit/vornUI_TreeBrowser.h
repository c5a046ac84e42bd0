#pragma once
// The editor UI kit's list widget (the palette and the track list): entries made from an inner-node or a
// leaf-node template, each handed its node's data ("vornUI_TreeBrowser_InitNode"). BuildTree lays a whole
// tree out itself (inner entries fold their children out and in); BuildTreeLevels appends entries for
// a layout of the scene to place.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

class vornUI_TreeBrowser : public engine::Component {
 public:
  // One entry: the data handed to the entry built for it ("vornUI_TreeBrowser_InitNode"), and its
  // children (none: a leaf). Nodes are shared, so a node names its entry wherever it is held.
  struct Node {
    std::any SendMessageData;
    std::vector<std::shared_ptr<Node>> Children;
    Node() = default;
    Node(std::any data, std::vector<std::shared_ptr<Node>> children)
        : SendMessageData(std::move(data)), Children(std::move(children)) {}
  };
  using NodePtr = std::shared_ptr<Node>;

  static constexpr const char* kInitNodeMessage = "vornUI_TreeBrowser_InitNode";

  // One built entry.
  struct Entry {
    NodePtr node;
    engine::Ptr<engine::GameObject> object;
    int indentLevel = 0;
    engine::Ptr<engine::RectTransform> rect;
    bool isFoldedOut = false;
    float lowerEdge = 0;  // canvas units below the browser's top
    int parent = -1;      // index of the inner entry it belongs to; -1 at the top
  };

  std::string m_innerNodePrefab;  // template paths
  std::string m_leafNodePrefab;
  float OffsetStart = 0, OffsetEnd = 0, Padding = 0, IndentSize = 0;
  float ForcedEntryHeight = 0;  // 0 keeps the template's
  bool UseExplicitNavigation = false;
  float NavScrollSpeed = 1, NavScrollSmooth = 0;
  engine::Ptr<engine::ScrollRect> ParentScroller;  // found at start
  std::string _startNode, _startCategoryName;      // scene values the browser does not read

  engine::Event<const NodePtr&> OnInnerNodeClick;
  engine::Event<const NodePtr&> OnLeafNodeClick;
  engine::Event<const NodePtr&> OnLeafNodePointerDown;
  engine::Event<const NodePtr&, engine::GameObject&> OnNodeInstantiate;

  // Entries may also be made by code instead of the two templates (the track list's): `m_makeEntry` makes
  // one under the given parent (`m_content`, else the browser); a leaf's click also raises OnLeafClick.
  engine::Ptr<engine::GameObject> m_content;
  std::function<engine::GameObject&(engine::GameObject& parent)> m_makeEntry;
  engine::Event<const Node&> OnLeafClick;

  void BuildTree(const std::vector<NodePtr>& nodes);
  void BuildTreeLevels(const std::vector<NodePtr>& nodes);
  void Clear();
  const std::vector<Entry>& Entries() const { return m_entries; }
  // Folds an inner entry's children out or in and lays the entries out again.
  void ToggleFold(std::size_t entryIndex);

  void start() override;

 private:
  engine::GameObject* makeEntry(const NodePtr& node, int indent, int parent, bool place);
  void buildLevel(const std::vector<NodePtr>& nodes, int indent, int parent);
  void layout();
  std::vector<Entry> m_entries;
};
