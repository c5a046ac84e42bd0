#pragma once
// Multicast events. A subscription made with an owner ends when the owner is destroyed: its handler
// is skipped from then on and dropped at the next clean-up. Subscribing or unsubscribing from inside
// a handler is safe: handlers added during a call run from the next call on, removed ones not again.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Returns an id for unsubscribe; ids are never 0.
  int subscribe(Handler handler) { return add(std::move(handler), nullptr); }
  int subscribe(const Object& owner, Handler handler) { return add(std::move(handler), &owner); }

  void unsubscribe(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.removed = true;
    compact();
  }
  void unsubscribeOwner(const Object& owner) {
    for (auto& e : entries_)
      if (e.owned && e.owner.raw() == &owner) e.removed = true;
    compact();
  }
  void clear() {
    for (auto& e : entries_) e.removed = true;
    compact();
  }

  void invoke(Args... args) {
    ++depth_;
    struct Guard {
      Event* self;
      ~Guard() {
        if (--self->depth_ == 0) self->compact();
      }
    } guard{this};
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!live(entries_[i])) continue;
      auto fn = entries_[i].fn;  // the list may grow while the handler runs
      (*fn)(args...);
    }
  }
  void operator()(Args... args) { invoke(std::forward<Args>(args)...); }

  // Subscriptions still live (owner alive, not removed).
  int count() const {
    int c = 0;
    for (auto& e : entries_) c += live(e) ? 1 : 0;
    return c;
  }
  bool empty() const { return count() == 0; }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Handler> fn;
    bool owned;
    Ptr<const Object> owner;
    bool removed;
  };

  int add(Handler handler, const Object* owner) {
    if (!handler) return 0;
    if (depth_ == 0) compact();
    int id = nextId_++;
    entries_.push_back(Entry{id, std::make_shared<Handler>(std::move(handler)), owner != nullptr,
                             Ptr<const Object>(owner), false});
    return id;
  }
  static bool live(const Entry& e) { return !e.removed && (!e.owned || e.owner.get() != nullptr); }
  void compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !live(e); });
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
