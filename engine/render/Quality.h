#pragma once
// Graphics quality: the quality levels with their render scale, the target frame rate, post-processing
// volumes with their effect switches, and the outline highlight with its named profiles.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {

struct QualityLevel {
  std::string name;
  float renderScale = 1.0f;  // fraction of the screen resolution drawn (0.1..2)
};

class QualitySettings {
 public:
  static constexpr float kMinRenderScale = 0.1f, kMaxRenderScale = 2.0f;

  // Five levels, "Very Low" to "Ultra", level 2 current, every render scale 1, until the game sets them.
  static void resetToDefaults();
  static void setLevels(std::vector<QualityLevel> levels, int current);
  static int count();
  static std::vector<std::string> names();
  static int level();
  // A level outside the list is ignored with a warning.
  static void setLevel(int level, bool applyExpensiveChanges = true);
  // The render scale of a level; of the current level without one. Outside the list: 1 / ignored.
  static float renderScale(int level);
  static float renderScale() { return renderScale(level()); }
  static void setRenderScale(int level, float scale);  // clamped to kMin..kMaxRenderScale

  static int targetFrameRate();  // -1: the platform's default
  static void setTargetFrameRate(int fps);
};

// A post-processing volume: its effects can be switched one by one; a global volume acts everywhere.
class PostProcessVolume : public Component {
 public:
  bool isGlobal = true;
  float weight = 1.0f;
  float priority = 0.0f;
  std::string profileName;
  // Unknown effects read as off.
  bool effectActive(std::string_view effect) const;
  void setEffectActive(std::string_view effect, bool on);
  // Every volume on an active object, enabled or not, in creation order.
  static std::vector<PostProcessVolume*> all();
  PostProcessVolume();
  ~PostProcessVolume() override;

 private:
  std::map<std::string, bool, std::less<>> effects_;
};

// The look of the outline drawn around highlighted objects.
struct HighlightProfile {
  std::string name;
  Color outlineColor{1, 0.6f, 0, 1};
  float outlineWidth = 1.0f;  // pixels
  float glow = 0.0f;
};

class HighlightProfiles {
 public:
  static void add(HighlightProfile profile);
  // The profile of that name; when none was added, a default one named so, with a warning.
  static std::shared_ptr<const HighlightProfile> load(std::string_view name);
  static void clear();
};

// Draws the outline of its object's renderers while highlighted.
class HighlightEffect : public Component {
 public:
  ~HighlightEffect() override;
  void onEnable() override;
  void onDisable() override;
  std::shared_ptr<const HighlightProfile> profile;
  bool highlighted = false;
  void setProfile(std::string_view name) { profile = HighlightProfiles::load(name); }
};

}  // namespace engine
