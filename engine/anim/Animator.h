#pragma once
// Animator models: a controller (states with their clips, transitions on triggers, bools and exit
// time, declared parameters) and the Animator component that runs it on an object. Headless nothing
// moves; the state, its time and the parameters are what the game reads. A trigger stays set until a
// transition uses it (or resetTrigger); transitions are instant.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationClip : public Object {
 public:
  AnimationClip(std::string name, float length, bool loop = false) : Object(std::move(name)), length_(length), loop_(loop) {}
  static std::shared_ptr<AnimationClip> create(std::string name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
  }
  float length() const { return length_; }  // seconds
  bool isLooping() const { return loop_; }

 private:
  float length_;
  bool loop_;
};

struct AnimatorCondition {
  enum class Kind { Trigger, BoolTrue, BoolFalse };
  Kind kind = Kind::Trigger;
  std::string parameter;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Fraction of the source clip played before it may go (0..1 per loop); negative: no exit time.
  float exitTime = -1.0f;
};

class AnimatorController : public Object {
 public:
  explicit AnimatorController(std::string name = "AnimatorController") : Object(std::move(name)) {}
  static std::shared_ptr<AnimatorController> create(std::string name = "AnimatorController") {
    return std::make_shared<AnimatorController>(std::move(name));
  }
  // The first state added is the default one.
  void addState(std::string name, std::shared_ptr<AnimationClip> clip);
  void addTransition(AnimatorTransition t) { transitions_.push_back(std::move(t)); }
  void addTrigger(std::string name) { triggers_.push_back(std::move(name)); }
  void addBool(std::string name, bool value = false) { bools_[std::move(name)] = value; }
  void setDefaultState(std::string name) { defaultState_ = std::move(name); }

  // Every clip of the states, in the order they were added (each once).
  std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
  const std::string& defaultState() const { return defaultState_; }
  std::shared_ptr<AnimationClip> clipOf(std::string_view state) const;
  bool hasState(std::string_view state) const;
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<std::string>& triggers() const { return triggers_; }
  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

 private:
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
  };
  std::vector<State> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<std::string> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::string defaultState_;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  // Puts the animator in the controller's default state with its parameters' defaults.
  void setController(std::shared_ptr<AnimatorController> c);
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;

  // Unknown parameter names are ignored with a warning, as designer data may lag the code.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // Every trigger fired, in order (what a test or the log wants to see).
  const std::vector<std::string>& firedTriggers() const { return fired_; }

  // Stops: back to the default state at its start, triggers cleared.
  void stop();
  // Jumps to a state at a normalised time.
  void play(std::string_view state, float normalizedTime = 0.0f);

  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }  // seconds in the current state
  float normalizedTime() const;
  // Length of the first clip of the controller (0 without a controller or clips).
  float firstClipLength() const;

  void update() override;
  void onEnable() override;
  // One step of dt seconds (the frame callback calls it with the frame time).
  void step(float dt);

 private:
  bool conditionsHold(const AnimatorTransition& t) const;
  std::string gameObjectName() const;
  std::shared_ptr<AnimatorController> controller_;
  std::string state_;
  float time_ = 0;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<std::string> fired_;
};

}  // namespace engine
