#pragma once
// What a UI object shows: texts, images and raw images. Data only; nothing is drawn headless.
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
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
  // The sprite is an asset of the rendering layer; the image keeps a weak reference.
  Object* sprite() const { return sprite_.get(); }
  void setSprite(Object* s) { sprite_ = Ptr<Object>(s); }
  ImageType type = ImageType::Simple;
  float fillAmount() const { return fill_; }
  void setFillAmount(float f) { fill_ = math::clamp01(f); }
  bool preserveAspect = false;

 private:
  Ptr<Object> sprite_;
  float fill_ = 1;
};

class RawImage : public Graphic {
 public:
  Object* texture() const { return texture_.get(); }
  void setTexture(Object* t) { texture_ = Ptr<Object>(t); }
  Rect uvRect{0, 0, 1, 1};

 private:
  Ptr<Object> texture_;
};

}  // namespace engine
