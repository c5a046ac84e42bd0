#include "engine/base/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace engine;

TEST(EventTest, OwnedSubscriptionsEndWithTheirOwner) {
  Event<int> e;
  std::vector<int> got;
  auto owner = std::make_unique<Object>("listener");
  e.subscribe(*owner, [&](int v) { got.push_back(v); });
  int plain = e.subscribe([&](int v) { got.push_back(v * 10); });
  e.invoke(1);
  owner.reset();  // destroyed: its handler must not run (it would touch a dead object)
  e.invoke(2);
  EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
  EXPECT_EQ(e.count(), 1);
  e.unsubscribe(plain);
  e.invoke(3);
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(got.size(), 3u);
}

TEST(EventTest, ChangesDuringInvokeAreSafe) {
  Event<> e;
  std::vector<char> order;
  int second = 0;
  e.subscribe([&] {
    order.push_back('a');
    e.unsubscribe(second);  // removed before its turn: not called
    e.subscribe([&] { order.push_back('n'); });  // added: runs from the next call on
  });
  second = e.subscribe([&] { order.push_back('b'); });
  e.invoke();
  EXPECT_EQ(order, (std::vector<char>{'a'}));
  order.clear();
  e.invoke();
  EXPECT_EQ(order, (std::vector<char>{'a', 'n'}));
}

TEST(EventTest, ThrowingHandlerLeavesEventUsable) {
  Event<> e;
  int calls = 0;
  int bad = e.subscribe([] { throw std::runtime_error("boom"); });
  e.subscribe([&] { ++calls; });
  EXPECT_THROW(e.invoke(), std::runtime_error);
  e.unsubscribe(bad);
  e.invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.subscribe(nullptr), 0);  // an empty handler is not kept
  EXPECT_EQ(e.count(), 1);
}
