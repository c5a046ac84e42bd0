/*
 * Keeps a tree of groups and a table of named parameters, and copies a bound parameter's value
 * into its group whenever that value changes. Setting, clearing, exposing again and tweening all
 * store the value first and then go through apply(). Groups are added but not removed, so Master
 * stays at the front of the list and the raw group pointers held by parameters stay valid as long
 * as the mixer. One mixer is shared process-wide through main() and setMain().
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

// Walks up to the root, so a group "Engine" under "Effects" gives "Master/Effects/Engine".
std::string AudioMixerGroup::path() const { return parent_ ? parent_->path() + "/" + name() : name(); }

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
  // Made in the constructor because master() and addGroup() take the front of the list without
  // checking that it is empty.
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::addGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent) {
  // Without a parent the group goes directly under Master. Names are not checked for duplicates;
  // findGroup() returns the one added first.
  auto g = std::make_shared<AudioMixerGroup>(std::move(name), parent ? parent : groups_.front());
  groups_.push_back(g);
  return g;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::findMatchingGroups(std::string_view subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  // The text is matched anywhere in the path, so "Effects" finds that group and also those below
  // it.
  for (auto& g : groups_)
    if (g->path().find(subPath) != std::string::npos) out.push_back(g);
  return out;
}

void AudioMixer::exposeParameter(std::string name, float defaultValue) {
  auto it = parameters_.find(name);
  if (it != parameters_.end()) {
    // Exposed again: a new default, still bound.
    it->second.value = it->second.defaultValue = defaultValue;
    apply(it->second);
    return;
  }
  parameters_.emplace(std::move(name), Parameter{defaultValue, defaultValue});
}

bool AudioMixer::isExposed(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

void AudioMixer::apply(const Parameter& p) {
  if (!p.group) return;
  if (p.target == MixerTarget::Level) p.group->levelDb_ = p.value;
  else p.group->cutoffHz_ = p.value;
}

// Puts the group back to its unbound state, 0 dB or no filter. The parameter's own value and
// binding stay as they are.
void AudioMixer::unapply(const Parameter& p) {
  if (!p.group) return;
  if (p.target == MixerTarget::Level) p.group->levelDb_ = 0.0f;
  else p.group->cutoffHz_ = 0.0f;
}

bool AudioMixer::bindParameter(std::string_view name, const std::shared_ptr<AudioMixerGroup>& group,
                               MixerTarget target) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Log::warning("AudioMixer " + this->name() + ": no exposed parameter \"" + std::string(name) + "\" to bind");
    return false;
  }
  // The group is looked up by identity in this mixer's own list, which is what allows the
  // parameter to keep a plain pointer to it.
  if (!group || std::find(groups_.begin(), groups_.end(), group) == groups_.end()) {
    Log::warning("AudioMixer " + this->name() + ": parameter \"" + std::string(name) +
                 "\" bound to a group it does not hold");
    return false;
  }
  // Must come before the group is overwritten, or the old group would be left at the parameter's
  // last value with nothing driving it.
  unapply(it->second);
  it->second.group = group.get();
  it->second.target = target;
  apply(it->second);
  return true;
}

bool AudioMixer::setFloat(std::string_view name, float value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = value;
  apply(it->second);
  return true;
}

bool AudioMixer::getFloat(std::string_view name, float& value) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  value = it->second.value;
  return true;
}

bool AudioMixer::clearFloat(std::string_view name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = it->second.defaultValue;
  apply(it->second);
  return true;
}

Tween AudioMixer::tweenFloat(std::string_view name, float target, float duration, bool unscaled) {
  if (!isExposed(name)) {
    Log::warning("AudioMixer " + this->name() + ": no exposed parameter \"" + std::string(name) + "\" to tween");
    return Tween();
  }
  // The mixer owns the tween, which ends untouched once the mixer is gone, so the raw pointer is safe.
  AudioMixer* self = this;
  // The tween outlives this call, so it needs its own copy of the name; the view may point at text
  // that is gone by then.
  std::string key(name);
  auto tween = Tweens::floatTo(
      [self, key] {
        float v = 0;
        self->getFloat(key, v);
        return v;
      },
      [self, key](float v) { self->setFloat(key, v); }, target, duration);
  tween.setOwner(*this).setUnscaled(unscaled);
  return tween;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::findGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g;
  return nullptr;
}

void AudioMixer::addGameLayout() {
  // Groups come first, since the default output below is one of them. That default is set on every
  // call, replacing an earlier choice.
  for (const char* name : {"Music", "Effects"})
    if (!findGroup(name)) addGroup(name);
  setDefaultOutput(findGroup("Effects"));
  for (const char* name : {"Master", "Music", "Effects"})
    if (!isExposed(name)) exposeParameter(name, 0.0f);
  if (!isExposed("MasterCutoff")) exposeParameter("MasterCutoff", 22000.0f);
}

void AudioMixer::bindGameLayout() {
  // Groups and parameters must exist before binding, which refuses unknown ones. Each binding
  // applies the value the parameter has now, so levels set earlier take effect at once.
  addGameLayout();
  bindParameter("Master", master(), MixerTarget::Level);
  bindParameter("Music", findGroup("Music"), MixerTarget::Level);
  bindParameter("Effects", findGroup("Effects"), MixerTarget::Level);
  bindParameter("MasterCutoff", master(), MixerTarget::Cutoff);
}

namespace {
std::shared_ptr<AudioMixer>& mainMixer() {
  static std::shared_ptr<AudioMixer> m;
  return m;
}
}  // namespace

const std::shared_ptr<AudioMixer>& AudioMixer::main() {
  // Also true after setMain(nullptr), so the next call makes a fresh mixer.
  if (!mainMixer()) {
    mainMixer() = AudioMixer::create("MainMixer");
    mainMixer()->addGameLayout();
  }
  return mainMixer();
}

void AudioMixer::setMain(std::shared_ptr<AudioMixer> mixer) { mainMixer() = std::move(mixer); }

float AudioMixer::dbToLinear(float db) {
  // Written as a negated comparison so that NaN gives silence too. Above the limit, -6 dB gives
  // 10^(-0.3), about 0.501.
  if (!(db > -80.0f)) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::linearToDb(float linear) {
  // 0.0001 is exactly the -80 dB floor, so zero, negative and NaN gains end there and never reach
  // the logarithm.
  if (!(linear > 0.0001f)) return -80.0f;
  return 20.0f * std::log10(linear);
}

}  // namespace engine
