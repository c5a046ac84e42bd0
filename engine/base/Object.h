#pragma once
// The base of every engine-owned thing with an identity (scene objects, components, assets),
// and a weak pointer that turns null when the object is destroyed.
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  int instanceId() const { return id_; }
  // False once the object is destroyed (or marked for destruction at the end of the frame).
  bool alive() const { return life_ && !destroyed_; }

  std::weak_ptr<const void> lifeToken() const { return life_; }

 protected:
  // Ends every weak reference at once; called by owners when the object is really gone.
  void markDestroyed() { destroyed_ = true; }
  void endLife() { destroyed_ = true; life_.reset(); }

 private:
  std::string name_;
  int id_;
  bool destroyed_ = false;
  std::shared_ptr<const void> life_;
};

// Weak reference to an Object; get() is nullptr once the object is destroyed.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) : p_(p) {
    if (p) token_ = p->lifeToken();
  }
  Ptr(T& p) : Ptr(&p) {}
  template <class U>
  Ptr(const Ptr<U>& o) : p_(o.raw()), token_(o.token()) {}

  T* get() const { return (p_ && !token_.expired() && p_->alive()) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ptr& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { p_ = nullptr; token_.reset(); }

  T* raw() const { return p_; }
  const std::weak_ptr<const void>& token() const { return token_; }

 private:
  T* p_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace engine
