#pragma once
// Content bundles: zip archives of asset files (libzip), read from memory. Sizes are capped so a
// hostile archive cannot make the game unpack gigabytes.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codecs/Bytes.h"

namespace engine {

class Bundle {
 public:
  static constexpr std::size_t kMaxEntries = 4096;
  static constexpr std::size_t kMaxEntryBytes = 64u << 20;

  // Nothing (with the reason in `error`) when the bytes are not a readable zip archive.
  static std::shared_ptr<Bundle> open(Bytes bytes, std::string* error = nullptr);
  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // Paths of the files inside, in archive order (folders left out).
  const std::vector<std::string>& names() const { return names_; }
  // The file whose path is `name`, else the first whose file name without extension is `name`.
  std::optional<std::string> find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name).has_value(); }
  // The file's bytes; nothing when missing, over the cap or damaged.
  std::optional<Bytes> read(std::string_view name) const;
  std::size_t byteSize() const { return bytes_.size(); }

 private:
  Bundle() = default;
  struct Impl;
  Bytes bytes_;
  std::unique_ptr<Impl> impl_;
  std::vector<std::string> names_;
};

// Builds a zip archive in memory (tests, tools): (path, bytes) pairs, stored or deflated.
Bytes makeZip(const std::vector<std::pair<std::string, Bytes>>& files);

}  // namespace engine
