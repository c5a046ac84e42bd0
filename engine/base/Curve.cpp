#include "engine/base/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::constant(float timeStart, float timeEnd, float value) {
  return Curve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

Curve Curve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return Curve({Keyframe(timeStart, valueStart)});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return Curve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

Curve Curve::easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return Curve({Keyframe(timeStart, valueStart)});
  return Curve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

float Curve::evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(time)) return keys_.front().value;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after time; the segment is [hi - 1, hi].
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k0 = *(it - 1);
  const Keyframe& k1 = *it;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  float dt = k1.time - k0.time;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int Curve::addKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

void Curve::removeKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, GradientMode mode)
    : mode_(mode) {
  setKeys(std::move(colors), std::move(alphas));
}

void Gradient::setKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
  std::stable_sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

namespace {
// Index of the segment's right key and the blend factor toward it; a single side means a clamp.
template <class K, class V, class Get, class Mix>
V sampleKeys(const std::vector<K>& keys, float t, GradientMode mode, V fallback, Get get, Mix mix) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  std::size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const K& a = keys[i - 1];
  const K& b = keys[i];
  if (mode == GradientMode::Fixed) return get(b);
  float span = b.time - a.time;
  float f = span > 0 ? (t - a.time) / span : 1.0f;
  return mix(get(a), get(b), f);
}
}  // namespace

Color Gradient::evaluate(float time) const {
  Color rgb = sampleKeys(colors_, time, mode_, Color::white(), [](const GradientColorKey& k) { return k.color; },
                         [](Color a, Color b, float f) { return Color::lerp(a, b, f); });
  float alpha = sampleKeys(alphas_, time, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
                           [](float a, float b, float f) { return math::lerp(a, b, f); });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
