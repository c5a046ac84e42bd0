#pragma once
// Designer curves (keyframes joined by cubic Hermite segments) and colour gradients.
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key (value per time unit)
  float outTangent = 0;  // slope leaving the key
  Keyframe() = default;
  Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
  bool operator==(const Keyframe&) const = default;
};

// A curve holds its keys sorted by time. Outside the first and last key it holds their values.
// An infinite tangent on either side of a segment makes it a step that keeps the left key's value.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  static Curve constant(float timeStart, float timeEnd, float value);
  static Curve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends: slow in, slow out.
  static Curve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float evaluate(float time) const;

  // Inserts in time order; returns the index, or -1 when a key already stands at that time.
  int addKey(const Keyframe& key);
  int addKey(float time, float value) { return addKey(Keyframe(time, value)); }
  void removeKey(int index);  // an index outside the keys does nothing
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool operator==(const Curve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

struct GradientColorKey {
  Color color;  // alpha ignored
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode { Blend, Fixed };

// Colour and alpha keys evaluated separately; with no keys the gradient is opaque white.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
           GradientMode mode = GradientMode::Blend);
  void setKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  void setMode(GradientMode mode) { mode_ = mode; }
  GradientMode mode() const { return mode_; }
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }

  Color evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colors_;
  std::vector<GradientAlphaKey> alphas_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
