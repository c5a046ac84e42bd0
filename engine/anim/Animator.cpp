#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

void AnimatorController::addState(std::string name, std::shared_ptr<AnimationClip> clip) {
  if (defaultState_.empty()) defaultState_ = name;
  states_.push_back(State{std::move(name), std::move(clip)});
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (auto& s : states_)
    if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
  return out;
}

std::shared_ptr<AnimationClip> AnimatorController::clipOf(std::string_view state) const {
  for (auto& s : states_)
    if (s.name == state) return s.clip;
  return nullptr;
}

bool AnimatorController::hasState(std::string_view state) const {
  return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == state; });
}

void Animator::setController(std::shared_ptr<AnimatorController> c) {
  controller_ = std::move(c);
  triggers_.clear();
  bools_.clear();
  if (controller_) {
    for (auto& t : controller_->triggers()) triggers_[t] = false;
    for (auto& [k, v] : controller_->bools()) bools_[k] = v;
  }
  stop();
}

std::string Animator::gameObjectName() const { return gameObject().name(); }

void Animator::setTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end()) {
    Log::warning("Animator " + gameObjectName() + ": no trigger \"" + std::string(name) + "\"");
    return;
  }
  it->second = true;
  fired_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) it->second = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

void Animator::setBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    Log::warning("Animator " + gameObjectName() + ": no bool \"" + std::string(name) + "\"");
    return;
  }
  it->second = value;
}

bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::stop() {
  for (auto& [k, v] : triggers_) v = false;
  state_ = controller_ ? controller_->defaultState() : std::string();
  time_ = 0;
}

void Animator::play(std::string_view state, float normalizedTime) {
  if (!controller_ || !controller_->hasState(state)) {
    Log::warning("Animator " + gameObjectName() + ": no state \"" + std::string(state) + "\"");
    return;
  }
  state_ = std::string(state);
  auto clip = controller_->clipOf(state_);
  time_ = clip ? std::max(0.0f, normalizedTime) * clip->length() : 0.0f;
}

float Animator::normalizedTime() const {
  auto clip = controller_ ? controller_->clipOf(state_) : nullptr;
  return clip && clip->length() > 0 ? time_ / clip->length() : 0.0f;
}

float Animator::firstClipLength() const {
  if (!controller_) return 0.0f;
  auto clips = controller_->animationClips();
  return clips.empty() ? 0.0f : clips.front()->length();
}

void Animator::onEnable() {
  // Enabling starts over from the default state, keeping the parameters.
  state_ = controller_ ? controller_->defaultState() : std::string();
  time_ = 0;
}

void Animator::update() {
  step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    switch (c.kind) {
      case AnimatorCondition::Kind::Trigger:
        if (!isTriggerSet(c.parameter)) return false;
        break;
      case AnimatorCondition::Kind::BoolTrue:
        if (!getBool(c.parameter)) return false;
        break;
      case AnimatorCondition::Kind::BoolFalse:
        if (getBool(c.parameter)) return false;
        break;
    }
  }
  if (t.exitTime >= 0) {
    if (!t.from.empty() && t.from != state_) return false;
    auto clip = controller_->clipOf(state_);
    const float len = clip ? clip->length() : 0.0f;
    const float frac = len > 0 ? time_ / len : 1.0f;
    if (frac < t.exitTime) return false;
  }
  return true;
}

void Animator::step(float dt) {
  if (!controller_ || state_.empty()) return;
  time_ += std::max(0.0f, dt * speed);
  if (auto clip = controller_->clipOf(state_); clip && clip->isLooping() && clip->length() > 0 && time_ > clip->length() * 1000)
    time_ = std::fmod(time_, clip->length());  // keeps the float precise on long loops
  // At most one transition per step, the first that holds, in the controller's order.
  for (auto& t : controller_->transitions()) {
    if (!t.from.empty() && t.from != state_) continue;
    if (t.from.empty() && t.to == state_) continue;  // an any-state transition does not re-enter its target
    if (!conditionsHold(t)) continue;
    for (auto& c : t.conditions)
      if (c.kind == AnimatorCondition::Kind::Trigger) resetTrigger(c.parameter);
    state_ = t.to;
    time_ = 0;
    break;
  }
}

}  // namespace engine
