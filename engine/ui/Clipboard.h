#pragma once
// The system clipboard and the share sheet as a phone offers them; headless, the share sheet records
// what was shared so that tests can read it.
#include <string>
#include <vector>

namespace engine {

class Clipboard {
 public:
  static const std::string& text();
  static void setText(std::string text);
};

struct SharedItem {
  std::string subject;
  std::string body;
  std::string mimeType = "text/plain";
};

class ShareSheet {
 public:
  static void share(SharedItem item);  // logs "Share sheet: " and the subject
  static const std::vector<SharedItem>& shared();
  static void clear();  // also empties the clipboard (for tests)
};

}  // namespace engine
