#pragma once
// The editor UI kit's list widget (the palette and the track list). So far its node record, which the
// palette builder and the track list hand to the entries they make, and building the track list's
// entries; folding comes with the editor kit.
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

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

  // So far what the track list calls: its roots become entries made by `m_makeEntry` under
  // `m_content`, each handed its node's data; a leaf entry's click raises OnLeafClick with its node.
  engine::Ptr<engine::GameObject> m_content;
  std::function<engine::GameObject&(engine::GameObject& parent)> m_makeEntry;
  engine::Event<const Node&> OnLeafClick;
  void BuildTree(std::vector<NodePtr> roots) {
    engine::GameObject* parent = m_content ? m_content.get() : &gameObject();
    if (!m_makeEntry) return;
    for (NodePtr& node : roots) {
      engine::GameObject& entry = m_makeEntry(*parent);
      entry.sendMessage(kInitNodeMessage, {node->SendMessageData});
      if (!node->Children.empty()) continue;
      if (auto* button = entry.getComponent<engine::Button>())
        button->onClick().subscribe(*this, [this, node] { OnLeafClick(*node); });
    }
  }
};
