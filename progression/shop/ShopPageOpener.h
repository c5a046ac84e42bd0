#pragma once
// A button that opens one page of the shop: a page set in the scene, or the page of an order number.
#include <string>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}

class ShopPageOpener : public engine::Component {
 public:
  int _pageIndex = -1;  // -1: no page set in the scene

  // The page of an order number: 1 -> 0, 2..4 -> 1, 5..10 -> 2, 11..16 -> 3, 17..22 -> 5, 23..28 -> 6,
  // 30..32 -> 7; any other number, and a text that is no number, -> 0.
  static int PageOfOrder(const std::string& orderID);

  // Binds the button to the page of the order number.
  void Init(const std::string& orderID);
  // The shop section, then that page.
  void Open(int pageIndex);

  void awake() override;

 private:
  void Bind(int pageIndex);
  int _subscription = 0;
};
