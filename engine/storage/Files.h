#pragma once
// Files of the game: the writable and read-only data folders, text resources by name, file requests
// with an error text, and atomic writes (a temporary file, then a rename, so a crash never leaves half
// a file behind).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codecs/Bytes.h"

namespace engine {

// Paths set at start-up; both default to folders of the source tree (var/data under the working
// folder for the writable one).
class DataFolders {
 public:
  static const std::string& writable();
  static void setWritable(std::string path);
  static const std::string& readOnly();
  static void setReadOnly(std::string path);
};

// The largest file any read here takes (bytes); bigger files are refused with an error.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// Text resources of the app: files under the resource folder (assets/ by default) read by name. A name
// may hold folders ("locale/en_US") and may leave out the extension (".txt", ".json" and ".bytes" are
// tried in turn). A name that climbs out of the folder ("..", an absolute path) is refused.
class TextResources {
 public:
  static const std::string& root();
  static void setRoot(std::string path);
  // Nothing when there is no such resource (or the name is unsafe).
  static std::optional<std::string> load(std::string_view name);
};

// A name is safe to place under a folder: not empty, relative, no "..", no backslash or NUL.
bool isSafeRelativePath(std::string_view name);

struct FileResult {
  bool ok = false;
  std::string error;  // empty when ok
  Bytes bytes;
  std::string text() const;  // UTF-8, a leading byte-order mark dropped
};

// Reads a file (a path, or a "file://" address) of at most kMaxFileBytes.
class FileRequest {
 public:
  static FileResult get(std::string_view pathOrUrl);
};

// The text without a leading UTF-8 byte-order mark.
std::string withoutBom(std::string text);

// Whole-file helpers. readFile: nothing (and a log line) when the file is missing or too big.
std::optional<Bytes> readFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);  // BOM dropped
// Writes to a temporary file beside `path`, syncs it, then renames it over `path`; folders are created.
// False (with an error line; the old file untouched) on failure.
bool writeFileAtomic(const std::string& path, ByteView bytes);
inline bool writeFileAtomic(const std::string& path, std::string_view text) { return writeFileAtomic(path, asBytes(text)); }

}  // namespace engine
