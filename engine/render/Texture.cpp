#include "engine/render/Texture.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

int clampSide(int v) { return math::clamp(v, 1, Texture2D::kMaxSide); }

bool isPng(const std::vector<std::uint8_t>& b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool isJpeg(const std::vector<std::uint8_t>& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Decoded rows, top row first.
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint8_t> row;
};

bool decodePng(const std::vector<std::uint8_t>& bytes, Decoded& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    Log::warning(std::string("Texture: unreadable PNG: ") + image.message);
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > Texture2D::kMaxSide ||
      image.height > Texture2D::kMaxSide) {
    Log::warning("Texture: PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " refused (too large or empty)");
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    Log::warning(std::string("Texture: damaged PNG: ") + image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}

// Only plain locals live in this frame, so the error path's jump skips no destructor; every buffer
// belongs to the caller's Decoded.
bool decodeJpeg(const std::vector<std::uint8_t>& bytes, Decoded* out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  err.message[0] = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.emit_message = jpegQuiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    Log::warning(std::string("Texture: damaged JPEG: ") + err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > Texture2D::kMaxSide ||
      cinfo.image_height > Texture2D::kMaxSide) {
    jpeg_destroy_decompress(&cinfo);
    Log::warning("Texture: JPEG too large or empty, refused");
    return false;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out->width = static_cast<int>(cinfo.output_width);
  out->height = static_cast<int>(cinfo.output_height);
  out->rgba.assign(static_cast<std::size_t>(out->width) * out->height * 4, 255);
  out->row.assign(static_cast<std::size_t>(out->width) * 3, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    const std::size_t y = cinfo.output_scanline;
    JSAMPROW rows[1] = {out->row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    std::uint8_t* dst = out->rgba.data() + y * static_cast<std::size_t>(out->width) * 4;
    for (int x = 0; x < out->width; ++x) {
      dst[x * 4 + 0] = out->row[x * 3 + 0];
      dst[x * 4 + 1] = out->row[x * 3 + 1];
      dst[x * 4 + 2] = out->row[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

struct Encoded {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<std::uint8_t> row;
};

// As above: plain locals only; the output buffer and row live in the caller's Encoded.
bool encodeJpeg(const std::vector<Color32>& pixels, int width, int height, int quality, Encoded* out) {
  jpeg_compress_struct cinfo;
  JpegError err;
  err.message[0] = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    Log::error(std::string("Texture: JPEG encoding failed: ") + err.message);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out->buffer, &out->size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  out->row.assign(static_cast<std::size_t>(width) * 3, 0);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::size_t y = static_cast<std::size_t>(height - 1) - cinfo.next_scanline;
    for (int x = 0; x < width; ++x) {
      const Color32 c = pixels[y * width + x];
      out->row[x * 3] = c.r; out->row[x * 3 + 1] = c.g; out->row[x * 3 + 2] = c.b;
    }
    JSAMPROW rows[1] = {out->row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name) : Texture(std::move(name)) {
  reinitialize(width, height);
}

void Texture2D::reinitialize(int width, int height) {
  width_ = clampSide(width);
  height_ = clampSide(height);
  pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32{0, 0, 0, 0});
  ++version_;
}

Color32 Texture2D::getPixel32(int x, int y) const {
  x = math::clamp(x, 0, width_ - 1);
  y = math::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture2D::setPixel(int x, int y, Color c) { setPixel32(x, y, Color32::from(c)); }

void Texture2D::setPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
  ++version_;
}

bool Texture2D::setPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = pixels;
  ++version_;
  return true;
}

void Texture2D::fill(Color c) {
  pixels_.assign(pixels_.size(), Color32::from(c));
  ++version_;
}

bool Texture2D::loadImage(const std::vector<std::uint8_t>& bytes) {
  Decoded d;
  bool ok;
  if (isPng(bytes)) {
    ok = decodePng(bytes, d);
  } else if (isJpeg(bytes)) {
    ok = decodeJpeg(bytes, &d);
  } else {
    Log::warning("Texture: bytes are neither PNG nor JPEG (" + std::to_string(bytes.size()) + " bytes)");
    ok = false;
  }
  if (!ok) return false;
  width_ = d.width;
  height_ = d.height;
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* src = d.rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * width_ * 4;
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<std::size_t>(y) * width_ + x] = {src[x * 4], src[x * 4 + 1], src[x * 4 + 2], src[x * 4 + 3]};
  }
  ++version_;
  return true;
}

std::shared_ptr<Texture2D> Texture2D::fromImage(const std::vector<std::uint8_t>& bytes, std::string name) {
  auto t = std::make_shared<Texture2D>(2, 2, std::move(name));
  if (!t->loadImage(bytes)) return nullptr;
  return t;
}

std::vector<std::uint8_t> Texture2D::encodeToPNG() const {
  std::vector<std::uint8_t> rgba(pixels_.size() * 4);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Color32 c = pixels_[static_cast<std::size_t>(height_ - 1 - y) * width_ + x];
      std::uint8_t* d = rgba.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
      d[0] = c.r; d[1] = c.g; d[2] = c.b; d[3] = c.a;
    }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    Log::error(std::string("Texture: PNG encoding failed: ") + image.message);
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    Log::error(std::string("Texture: PNG encoding failed: ") + image.message);
    return {};
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> Texture2D::encodeToJPG(int quality) const {
  Encoded e;
  const bool ok = encodeJpeg(pixels_, width_, height_, math::clamp(quality, 1, 100), &e);
  std::vector<std::uint8_t> out;
  if (ok) out.assign(e.buffer, e.buffer + e.size);
  std::free(e.buffer);
  return out;
}

std::shared_ptr<Texture2D> Texture2D::resized(int width, int height) const {
  auto t = std::make_shared<Texture2D>(width, height, name());
  const int w = t->width_, h = t->height_;
  for (int y = 0; y < h; ++y) {
    const int y0 = y * height_ / h, y1 = std::max(y0 + 1, (y + 1) * height_ / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * width_ / w, x1 = std::max(x0 + 1, (x + 1) * width_ / w);
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const Color32 c = getPixel32(sx, sy);
          sum[0] += c.r; sum[1] += c.g; sum[2] += c.b; sum[3] += c.a;
          ++n;
        }
      t->pixels_[static_cast<std::size_t>(y) * w + x] = {
          static_cast<std::uint8_t>((sum[0] + n / 2) / n), static_cast<std::uint8_t>((sum[1] + n / 2) / n),
          static_cast<std::uint8_t>((sum[2] + n / 2) / n), static_cast<std::uint8_t>((sum[3] + n / 2) / n)};
    }
  }
  t->filterMode = filterMode;
  t->wrapMode = wrapMode;
  ++t->version_;
  return t;
}

std::shared_ptr<Texture2D> Texture2D::downscaled(int maxSide) const {
  maxSide = std::max(1, maxSide);
  const int longer = std::max(width_, height_);
  if (longer <= maxSide) return resized(width_, height_);
  const double f = static_cast<double>(maxSide) / longer;
  return resized(std::max(1, static_cast<int>(width_ * f + 0.5)), std::max(1, static_cast<int>(height_ * f + 0.5)));
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  if (texture) s->setName(texture->name());
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return s;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture) {
  Rect r{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
         texture ? static_cast<float>(texture->height()) : 0.0f};
  return create(std::move(texture), r);
}

}  // namespace engine
