#pragma once
// Textures: RGBA8 pixels, decoded from and encoded to PNG and JPEG bytes (libpng, libjpeg), with
// downscaling. Bytes come from files, downloads and other players, so decoding caps the size and
// reports failure instead of throwing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture : public Object {
 public:
  using Object::Object;
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  // Grows at every write of the pixels or the size, so a GPU copy is remade only then.
  std::uint64_t version() const { return version_; }

 protected:
  int width_ = 0, height_ = 0;
  std::uint64_t version_ = 0;
};

class Texture2D : public Texture {
 public:
  // Sides beyond this are refused when decoding (and clamped when creating).
  static constexpr int kMaxSide = 4096;  // 64 MiB of pixels at most

  Texture2D() : Texture2D(2, 2) {}
  Texture2D(int width, int height, std::string name = "Texture2D");
  static std::shared_ptr<Texture2D> create(int width, int height, std::string name = "Texture2D") {
    return std::make_shared<Texture2D>(width, height, std::move(name));
  }

  // Rows from the bottom, as the GPU sees them: pixel (0, 0) is the lower left.
  Color32 getPixel32(int x, int y) const;  // clamped to the edges
  Color getPixel(int x, int y) const { return getPixel32(x, y).toColor(); }
  void setPixel(int x, int y, Color c);     // outside the texture does nothing
  void setPixel32(int x, int y, Color32 c);
  const std::vector<Color32>& pixels32() const { return pixels_; }
  // A block of the wrong size is refused with false.
  bool setPixels32(const std::vector<Color32>& pixels);
  void fill(Color c);
  // Resizes, clearing to transparent black.
  void reinitialize(int width, int height);

  // Decodes PNG or JPEG bytes (told apart by their signature) into this texture, resized to fit.
  // False, with a log line, for anything else, a damaged file or one larger than kMaxSide; the texture
  // is then unchanged.
  bool loadImage(const std::vector<std::uint8_t>& bytes);
  static std::shared_ptr<Texture2D> fromImage(const std::vector<std::uint8_t>& bytes, std::string name = "Texture2D");
  std::vector<std::uint8_t> encodeToPNG() const;
  // Quality 1..100.
  std::vector<std::uint8_t> encodeToJPG(int quality = 75) const;

  // A box-filtered copy whose longer side is at most maxSide (the same size when it already fits).
  std::shared_ptr<Texture2D> downscaled(int maxSide) const;
  // A box-filtered copy of exactly that size (each side at least 1).
  std::shared_ptr<Texture2D> resized(int width, int height) const;

 private:
  std::vector<Color32> pixels_;
};

// A rectangle of a texture drawn by UI images and sprite renderers.
class Sprite : public Object {
 public:
  // rect in texture pixels; pivot relative to the rect (0..1).
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
  // The whole texture.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture);
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
