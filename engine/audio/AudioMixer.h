#pragma once
// The audio mixer: groups (Master and those under it) and exposed parameters that code gets, sets and
// tweens by name. A parameter bound to a group drives that group's level (decibels) or low-pass cut-off
// (hertz), which the mixing core applies when there is an audio device; headless the values are only
// kept. A name the mixer does not expose is refused with false.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class AudioMixer;

// What a bound parameter drives on its group.
enum class MixerTarget { Level, Cutoff };

class AudioMixerGroup : public Object {
 public:
  // A group keeps its parent alive, so a source holding a group never walks into a freed one.
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
      : Object(std::move(name)), parent_(std::move(parent)) {}
  AudioMixerGroup* parent() const { return parent_.get(); }
  // "Master/Effects" style path.
  std::string path() const;

  // Set through bound parameters: the level in dB (0 unbound) and the low-pass cut-off in Hz (0: none).
  float levelDb() const { return levelDb_; }
  float cutoffHz() const { return cutoffHz_; }

 private:
  friend class AudioMixer;
  std::shared_ptr<AudioMixerGroup> parent_;
  float levelDb_ = 0.0f;
  float cutoffHz_ = 0.0f;
};

class AudioMixer : public Object {
 public:
  explicit AudioMixer(std::string name = "AudioMixer");
  static std::shared_ptr<AudioMixer> create(std::string name = "AudioMixer") {
    return std::make_shared<AudioMixer>(std::move(name));
  }

  // Groups: "Master" exists from the start.
  std::shared_ptr<AudioMixerGroup> master() const { return groups_.front(); }
  std::shared_ptr<AudioMixerGroup> addGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
  // Groups whose path contains the text ("" gives every group).
  std::vector<std::shared_ptr<AudioMixerGroup>> findMatchingGroups(std::string_view subPath) const;

  void exposeParameter(std::string name, float defaultValue);
  bool isExposed(std::string_view name) const;
  // Binds an exposed parameter to a group of this mixer (one group per parameter; binding again moves
  // it, and the group it leaves goes back to 0 dB or no filter). False, with a warning, for a name not
  // exposed or a group of another mixer.
  bool bindParameter(std::string_view name, const std::shared_ptr<AudioMixerGroup>& group, MixerTarget target);
  // False for a name that is not exposed (value untouched).
  bool setFloat(std::string_view name, float value);
  bool getFloat(std::string_view name, float& value) const;
  // Back to the default value.
  bool clearFloat(std::string_view name);

  // Tweens an exposed parameter from its value to the target; on unscaled time when asked, so it runs
  // while the time scale is 0. The tween is owned by the mixer. A name not exposed gives an invalid
  // (do-nothing) tween with a warning.
  Tween tweenFloat(std::string_view name, float target, float duration, bool unscaled = true);

  // The group a source without an output group plays into (Master unless set).
  std::shared_ptr<AudioMixerGroup> defaultOutput() const { return defaultOutput_ ? defaultOutput_ : master(); }
  void setDefaultOutput(std::shared_ptr<AudioMixerGroup> group) { defaultOutput_ = std::move(group); }
  // The first group of that name, or nothing.
  std::shared_ptr<AudioMixerGroup> findGroup(std::string_view name) const;

  // The game's layout: "Music" and "Effects" under "Master", sources without a group in "Effects", and
  // the levels "Master", "Music", "Effects" (dB, 0 at first) and the cut-off "MasterCutoff" (Hz, 22000:
  // open) exposed. What is missing is added; values already set are kept. Headless that is all.
  void addGameLayout();
  // The layout's parameters bound to their groups, so what is heard follows them (the audio device).
  void bindGameLayout();

  // The mixer the game's scenes route their sources to (made on first use, with the game's layout).
  static const std::shared_ptr<AudioMixer>& main();
  static void setMain(std::shared_ptr<AudioMixer> mixer);

  // Decibels to a linear gain and back; -80 dB or less is silence.
  static float dbToLinear(float db);
  static float linearToDb(float linear);

 private:
  struct Parameter {
    float value;
    float defaultValue;
    AudioMixerGroup* group = nullptr;  // owned by groups_
    MixerTarget target = MixerTarget::Level;
  };
  static void apply(const Parameter& p);
  static void unapply(const Parameter& p);
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::shared_ptr<AudioMixerGroup> defaultOutput_;
  std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace engine
