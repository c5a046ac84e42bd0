#pragma once
// Object templates as data: JSON files (assets/templates/) turned into objects by one builder. A file is
// read and checked whole when it is registered; a bad one logs each fault with its file, object path and
// field, and registers nothing, so instantiating its path builds nothing. The form is in README.md.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class TemplateBuilder {
 public:
  // Files above this size are refused.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;
  static constexpr int kMaxDepth = 32;
  static constexpr int kMaxObjects = 4096;

  // Checks one template's JSON text and registers it with Templates at `path`; false when it has faults
  // (the path keeps what it had). `file` names the text in log lines.
  static bool registerText(std::string path, std::string_view text, std::string file);
  static bool registerFile(std::string path, const std::string& file);
  // Every .json file below `folder`, at prefix + its path below the folder without ".json" ("cars/Pebble").
  // Gives how many were registered.
  static int registerFolder(const std::string& folder, std::string_view prefix = {});
};

}  // namespace engine
