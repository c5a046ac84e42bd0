#include "engine/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
#ifdef GAME_SOURCE_DIR
constexpr const char* kSourceDir = GAME_SOURCE_DIR;
#else
constexpr const char* kSourceDir = ".";
#endif
struct Folders {
  std::string writable = "var/data";
  std::string readOnly = std::string(kSourceDir) + "/assets/streaming";
  std::string resources = std::string(kSourceDir) + "/assets";
};
Folders& folders() {
  static Folders f;
  return f;
}

// Reads at most maxBytes; the error text says why not.
std::optional<Bytes> readLimited(const std::string& path, std::size_t maxBytes, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "File not found: " + path;
    return std::nullopt;
  }
  auto size = fs::file_size(path, ec);
  if (ec || size > maxBytes) {
    error = ec ? "Cannot read file: " + path : "File too large: " + path;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  Bytes out(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
    error = "Cannot read file: " + path;
    return std::nullopt;
  }
  return out;
}
}  // namespace

const std::string& DataFolders::writable() { return folders().writable; }
void DataFolders::setWritable(std::string path) { folders().writable = std::move(path); }
const std::string& DataFolders::readOnly() { return folders().readOnly; }
void DataFolders::setReadOnly(std::string path) { folders().readOnly = std::move(path); }

std::string withoutBom(std::string text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

bool isSafeRelativePath(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return false;
    start = end + 1;
  }
  return true;
}

const std::string& TextResources::root() { return folders().resources; }
void TextResources::setRoot(std::string path) { folders().resources = std::move(path); }

std::optional<std::string> TextResources::load(std::string_view name) {
  if (!isSafeRelativePath(name)) {
    Log::warning("text resource: unsafe name refused: " + std::string(name));
    return std::nullopt;
  }
  for (const char* ext : {"", ".txt", ".json", ".bytes"}) {
    std::string path = root() + "/" + std::string(name) + ext;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    std::string error;
    auto bytes = readLimited(path, kMaxFileBytes, error);
    if (!bytes) {
      Log::warning("text resource: " + error);
      return std::nullopt;
    }
    return withoutBom(toText(*bytes));
  }
  return std::nullopt;
}

std::string FileResult::text() const { return withoutBom(toText(bytes)); }

FileResult FileRequest::get(std::string_view pathOrUrl) {
  std::string path(pathOrUrl);
  if (path.rfind("file://", 0) == 0) path.erase(0, 7);
  FileResult r;
  auto bytes = readLimited(path, kMaxFileBytes, r.error);
  if (bytes) {
    r.ok = true;
    r.bytes = std::move(*bytes);
  }
  return r;
}

std::optional<Bytes> readFile(const std::string& path, std::size_t maxBytes) {
  std::string error;
  auto bytes = readLimited(path, maxBytes, error);
  if (!bytes) Log::warning(error);
  return bytes;
}

std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes) {
  auto bytes = readFile(path, maxBytes);
  if (!bytes) return std::nullopt;
  return withoutBom(toText(*bytes));
}

bool writeFileAtomic(const std::string& path, ByteView bytes) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  auto fail = [&](const char* step) {
    Log::error(std::string("write ") + path + ": " + step + " failed: " + std::strerror(errno));
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (fd < 0) return fail("create");
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write");
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("sync");
  if (::close(fd) != 0) {
    fd = -1;
    return fail("close");
  }
  fd = -1;
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
  return true;
}

}  // namespace engine
