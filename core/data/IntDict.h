#pragma once
// Dictionaries keyed by int: IntDict (int to int), IntHash (int to bool). Reading an absent key gives
// 0 or false and adds nothing. Items keep the order their keys were first set in.
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

template <class V>
class IntKeyedDict {
 public:
  IntKeyedDict() = default;
  explicit IntKeyedDict(int capacity) {
    if (capacity > 0) {
      items_.reserve(static_cast<std::size_t>(capacity));
      index_.reserve(static_cast<std::size_t>(capacity));
    }
  }

  V Get(int key) const {
    auto it = index_.find(key);
    return it == index_.end() ? V{} : items_[it->second].second;
  }
  void Set(int key, V value) {
    auto [it, added] = index_.emplace(key, items_.size());
    if (added) items_.emplace_back(key, value);
    else items_[it->second].second = value;
  }

  // dict[key] reads like Get and assigns like Set.
  class Slot {
   public:
    operator V() const { return dict_.Get(key_); }
    Slot& operator=(V value) {
      dict_.Set(key_, value);
      return *this;
    }

   private:
    friend class IntKeyedDict;
    Slot(IntKeyedDict& d, int k) : dict_(d), key_(k) {}
    IntKeyedDict& dict_;
    int key_;
  };
  Slot operator[](int key) { return Slot(*this, key); }
  V operator[](int key) const { return Get(key); }

  bool ContainsKey(int key) const { return index_.count(key) != 0; }
  std::size_t Count() const { return items_.size(); }

  // "(System.Int32)5=(System.Int32)7, ..." in key order; bools read True or False.
  std::string ToString() const {
    std::string out;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (i) out += ", ";
      out += "(System.Int32)" + std::to_string(items_[i].first) + "=";
      if constexpr (std::is_same_v<V, bool>) out += std::string("(System.Boolean)") + (items_[i].second ? "True" : "False");
      else out += "(System.Int32)" + std::to_string(items_[i].second);
    }
    return out;
  }

 private:
  std::vector<std::pair<int, V>> items_;
  std::unordered_map<int, std::size_t> index_;
};

class IntDict : public IntKeyedDict<int> {
 public:
  using IntKeyedDict<int>::IntKeyedDict;
};

class IntHash : public IntKeyedDict<bool> {
 public:
  using IntKeyedDict<bool>::IntKeyedDict;
};
