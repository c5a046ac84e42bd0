#include "engine/ui/Clipboard.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
std::string& clip() {
  static std::string s;
  return s;
}
std::vector<SharedItem>& sharedList() {
  static std::vector<SharedItem> v;
  return v;
}
}  // namespace

const std::string& Clipboard::text() { return clip(); }
void Clipboard::setText(std::string text) { clip() = std::move(text); }

void ShareSheet::share(SharedItem item) {
  Log::info("Share sheet: " + item.subject);
  sharedList().push_back(std::move(item));
}
const std::vector<SharedItem>& ShareSheet::shared() { return sharedList(); }
void ShareSheet::clear() {
  sharedList().clear();
  clip().clear();
}

}  // namespace engine
