#pragma once
// The editor UI kit's list widget (the palette and the track list). So far its node record, which the
// palette builder and the track list hand to the entries they make; building and folding come with the
// track list.
#include <any>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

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
};
