/*
 * Holds the process-wide state behind the quality settings, the post-processing volumes and the
 * highlight profiles. Each kind lives in a function-local static, made at first use, so it is
 * ready even for callers that run during static initialisation. Volumes list themselves from
 * constructor to destructor, while highlight effects join the render world only while enabled.
 */
#include "engine/render/Quality.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
struct QualityState {
  std::vector<QualityLevel> levels;
  int current = 2;
  int targetFrameRate = -1;
  QualityState() { reset(); }
  void reset() {
    levels = {{"Very Low", 1}, {"Low", 1}, {"Medium", 1}, {"High", 1}, {"Ultra", 1}};
    current = 2;
    targetFrameRate = -1;
  }
};
QualityState& quality() {
  static QualityState s;
  return s;
}
// Plain pointers in construction order, not owned; the volume's destructor takes its entry out.
std::vector<PostProcessVolume*>& volumes() {
  static std::vector<PostProcessVolume*> v;
  return v;
}
// The std::less<> comparator lets find() take a string_view without building a string.
std::map<std::string, std::shared_ptr<const HighlightProfile>, std::less<>>& profiles() {
  static std::map<std::string, std::shared_ptr<const HighlightProfile>, std::less<>> p;
  return p;
}
}  // namespace

void QualitySettings::resetToDefaults() { quality().reset(); }

void QualitySettings::setLevels(std::vector<QualityLevel> levels, int current) {
  if (levels.empty()) {
    Log::warning("QualitySettings: an empty level list is ignored");
    return;
  }
  for (auto& l : levels) l.renderScale = math::clamp(l.renderScale, kMinRenderScale, kMaxRenderScale);
  quality().levels = std::move(levels);
  // The new list must be in place first, because the current level is clamped to its size: three
  // levels with current 9 give level 2.
  quality().current = math::clamp(current, 0, static_cast<int>(quality().levels.size()) - 1);
}

int QualitySettings::count() { return static_cast<int>(quality().levels.size()); }

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (auto& l : quality().levels) out.push_back(l.name);
  return out;
}

int QualitySettings::level() { return quality().current; }

void QualitySettings::setLevel(int level, bool) {
  if (!checkedAt(quality().levels, level)) {
    Log::warning("QualitySettings: no quality level " + std::to_string(level));
    return;
  }
  quality().current = level;
}

float QualitySettings::renderScale(int level) {
  auto* l = checkedAt(quality().levels, level);
  return l ? l->renderScale : 1.0f;
}

void QualitySettings::setRenderScale(int level, float scale) {
  if (auto* l = checkedAt(quality().levels, level)) l->renderScale = math::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

int QualitySettings::targetFrameRate() { return quality().targetFrameRate; }
void QualitySettings::setTargetFrameRate(int fps) { quality().targetFrameRate = fps <= 0 ? -1 : fps; }

bool PostProcessVolume::effectActive(std::string_view effect) const {
  auto it = effects_.find(effect);
  return it != effects_.end() && it->second;
}

void PostProcessVolume::setEffectActive(std::string_view effect, bool on) {
  auto it = effects_.find(effect);
  if (it != effects_.end()) it->second = on;
  else effects_.emplace(std::string(effect), on);
}

// Leaves here as well as in onDisable(), so an effect destroyed by any route is taken out of the
// world.
HighlightEffect::~HighlightEffect() { RenderWorld::leaveIfAny(*this); }
void HighlightEffect::onEnable() { RenderWorld::current().join(*this); }
void HighlightEffect::onDisable() { RenderWorld::leaveIfAny(*this); }

PostProcessVolume::PostProcessVolume() { volumes().push_back(this); }
PostProcessVolume::~PostProcessVolume() { std::erase(volumes(), this); }

std::vector<PostProcessVolume*> PostProcessVolume::all() {
  std::vector<PostProcessVolume*> out;
  // Only the object's state counts, not the volume's enabled flag. The result is a new list, so
  // creating a volume while walking it does not disturb the loop.
  for (auto* v : volumes())
    if (v->alive() && v->gameObject().activeInHierarchy()) out.push_back(v);
  return out;
}

void HighlightProfiles::add(HighlightProfile profile) {
  // The name is copied before the profile is moved from, as the map key is still needed
  // afterwards. Adding a name again replaces the entry, while those holding the old profile keep
  // it.
  auto name = profile.name;
  profiles()[name] = std::make_shared<const HighlightProfile>(std::move(profile));
}

std::shared_ptr<const HighlightProfile> HighlightProfiles::load(std::string_view name) {
  auto it = profiles().find(name);
  if (it != profiles().end()) return it->second;
  Log::warning("Highlight profile \"" + std::string(name) + "\" not found; the default look is used");
  HighlightProfile p;
  p.name = std::string(name);
  auto made = std::make_shared<const HighlightProfile>(std::move(p));
  // Storing the default makes later loads of this name return the same profile without another
  // warning, until add() replaces it or clear() drops it.
  profiles()[std::string(name)] = made;
  return made;
}

void HighlightProfiles::clear() { profiles().clear(); }

}  // namespace engine
