#pragma once
// What a UI object shows: texts, images and raw images. Data only; nothing is drawn headless.
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;  // takes pointer hits
};

class Text : public Graphic {
 public:
  Text() = default;
  explicit Text(std::string t) : text(std::move(t)) {}
  std::string text;
  int fontSize = 14;
  bool bold = false;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  ImageType type = ImageType::Simple;
  float fillAmount() const { return fill_; }
  void setFillAmount(float f) { fill_ = math::clamp01(f); }
  bool preserveAspect = false;

 private:
  std::shared_ptr<Sprite> sprite_;
  float fill_ = 1;
};

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
  Rect uvRect{0, 0, 1, 1};

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
