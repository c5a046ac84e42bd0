#include "engine/bundle/Bundle.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

struct Bundle::Impl {
  zip_t* archive = nullptr;
  std::vector<zip_uint64_t> index;  // archive index of names_[i]
  ~Impl() {
    if (archive) zip_discard(archive);
  }
};

Bundle::~Bundle() = default;

std::shared_ptr<Bundle> Bundle::open(Bytes bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<Bundle> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (bytes.empty()) return fail("empty bundle");
  std::shared_ptr<Bundle> b(new Bundle());
  b->bytes_ = std::move(bytes);
  b->impl_ = std::make_unique<Impl>();
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* src = zip_source_buffer_create(b->bytes_.data(), b->bytes_.size(), 0, &zerr);
  if (!src) {
    std::string why = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return fail(why);
  }
  b->impl_->archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!b->impl_->archive) {
    std::string why = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    zip_source_free(src);
    return fail("not a zip archive: " + why);
  }
  zip_error_fini(&zerr);
  zip_int64_t n = zip_get_num_entries(b->impl_->archive, 0);
  if (n < 0 || static_cast<std::size_t>(n) > kMaxEntries) return fail("too many files in the bundle");
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(b->impl_->archive, static_cast<zip_uint64_t>(i), 0);
    if (!name) continue;
    std::string s = name;
    if (s.empty() || s.back() == '/') continue;
    b->names_.push_back(std::move(s));
    b->impl_->index.push_back(static_cast<zip_uint64_t>(i));
  }
  return b;
}

std::optional<std::string> Bundle::find(std::string_view name) const {
  for (const auto& n : names_)
    if (n == name) return n;
  for (const auto& n : names_)
    if (std::filesystem::path(n).stem().string() == name) return n;
  return std::nullopt;
}

std::optional<Bytes> Bundle::read(std::string_view name) const {
  auto path = find(name);
  if (!path) return std::nullopt;
  std::size_t i = 0;
  while (names_[i] != *path) ++i;
  zip_uint64_t index = impl_->index[i];
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(impl_->archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntryBytes) {
    Log::warning("bundle: " + *path + " is too large or unreadable");
    return std::nullopt;
  }
  zip_file_t* f = zip_fopen_index(impl_->archive, index, 0);
  if (!f) return std::nullopt;
  Bytes out(static_cast<std::size_t>(st.size));
  zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
  // One byte more than the header promised means the header lied.
  std::uint8_t extra;
  zip_int64_t more = zip_fread(f, &extra, 1);
  zip_fclose(f);
  if (got != static_cast<zip_int64_t>(out.size()) || more != 0) {
    Log::warning("bundle: " + *path + " is damaged");
    return std::nullopt;
  }
  return out;
}

Bytes makeZip(const std::vector<std::pair<std::string, Bytes>>& files) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &zerr);
  zip_source_keep(out);
  for (const auto& [name, bytes] : files) {
    // libzip frees the copy when the archive is closed (an empty file needs none).
    void* copy = nullptr;
    if (!bytes.empty()) {
      copy = std::malloc(bytes.size());
      std::memcpy(copy, bytes.data(), bytes.size());
    }
    zip_source_t* s = zip_source_buffer(z, copy, bytes.size(), copy ? 1 : 0);
    if (s && zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) zip_source_free(s);
  }
  zip_close(z);
  Bytes result;
  zip_stat_t st;
  if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
    result.resize(static_cast<std::size_t>(st.size));
    zip_source_read(out, result.data(), result.size());
    zip_source_close(out);
  }
  zip_source_free(out);
  zip_error_fini(&zerr);
  return result;
}

}  // namespace engine
