#pragma once
// The phone's on-screen keyboard. Headless, an opened keyboard stays visible with its text until the
// code or a test closes it.
#include <memory>
#include <string>

namespace engine {

class TouchScreenKeyboard {
 public:
  enum class Status { Visible, Done, Canceled };

  static std::shared_ptr<TouchScreenKeyboard> open(std::string text);
  // The keyboard opened last (a test types into it), or null.
  static std::shared_ptr<TouchScreenKeyboard> current() { return current_().lock(); }

  std::string text;
  Status status() const { return status_; }
  bool visible() const { return status_ == Status::Visible; }
  void done() { status_ = Status::Done; }
  void cancel() { status_ = Status::Canceled; }

 private:
  static std::weak_ptr<TouchScreenKeyboard>& current_() {
    static std::weak_ptr<TouchScreenKeyboard> k;
    return k;
  }
  Status status_ = Status::Visible;
};

inline std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::open(std::string text) {
  auto k = std::make_shared<TouchScreenKeyboard>();
  k->text = std::move(text);
  current_() = k;
  return k;
}

}  // namespace engine
