#pragma once
// Tweens: a value moved from where it is to a target over a duration, on scaled time (stops while
// the time scale is 0) or on unscaled time. A tween bound to an owner object ends silently (no
// callbacks) once the owner is destroyed. Tweens start on their first update after creation; the
// frame loop drives them all through Tweens::update.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class TweenCore;
class SequenceCore;
class Transform;

// Handle of a tween; copies refer to the same tween. A default handle refers to none and every call
// on it does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween& setEase(Ease ease);
  Tween& setDelay(float seconds);
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);  // -1: without end
  Tween& setUnscaled(bool unscaled = true);                        // runs while the time scale is 0
  Tween& setOwner(const Object& owner);
  Tween& onStart(std::function<void()> fn);
  Tween& onUpdate(std::function<void()> fn);
  Tween& onComplete(std::function<void()> fn);
  // Runs whenever the tween ends, by completing or by a kill (not when its owner died).
  Tween& onKill(std::function<void()> fn);

  // Ends the tween where it stands, or first jumps to its end (with the completion callback).
  void kill(bool complete = false);
  void pause();
  void play();
  // Finishes at once: the end value, then the completion callback.
  void complete() { kill(true); }

  bool isActive() const;    // not yet ended
  bool isPlaying() const;   // active and not paused (also while its delay runs)
  bool isComplete() const;
  float duration() const;   // of one loop, seconds
  float elapsed() const;    // seconds played since the delay ended, loops included

  bool valid() const { return core_ != nullptr; }
  const std::shared_ptr<TweenCore>& core() const { return core_; }

 private:
  std::shared_ptr<TweenCore> core_;
};

// A timeline of tweens, pauses and callbacks, itself a tween.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core);
  // After everything so far.
  Sequence& append(const Tween& tween);
  Sequence& appendInterval(float seconds);
  Sequence& appendCallback(std::function<void()> fn);
  // Starting together with the item appended last.
  Sequence& join(const Tween& tween);
  // At a time from the sequence's start.
  Sequence& insert(float at, const Tween& tween);

 private:
  SequenceCore* seq() const;
};

class Tweens {
 public:
  static Tween floatTo(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  static Tween vector2To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
  static Tween vector3To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
  static Tween colorTo(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  // Alpha only; the colour's other channels are read fresh each step.
  static Tween alphaTo(std::function<Color()> get, std::function<void(Color)> set, float end, float duration);
  // Shortest-path spherical interpolation.
  static Tween rotationTo(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end,
                          float duration);
  static Sequence sequence();

  // Transform tweens, owned by the transform's object.
  static Tween moveTo(Transform& t, Vector3 end, float duration);        // world position
  static Tween localMoveTo(Transform& t, Vector3 end, float duration);
  static Tween localMoveYTo(Transform& t, float end, float duration);
  static Tween scaleTo(Transform& t, Vector3 end, float duration);       // local scale
  static Tween scaleYTo(Transform& t, float end, float duration);
  static Tween rotateTo(Transform& t, Quaternion end, float duration);   // world rotation
  static Tween localRotateTo(Transform& t, Quaternion end, float duration);
  // The local scale shaken about where it stands, back there at the end: `vibrato` swings per second (at
  // least one in all), each up to `strength` on every axis, its direction turned by a random angle of up
  // to `randomness` degrees (0: the axes swing together), growing weaker to the end when `fadeOut`.
  static Tween shakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

  // Every tween with that owner ends (completed first when asked).
  static int killAll(const Object& owner, bool complete = false);
  static void killAll();
  static int activeCount();

  // One frame: scaled and unscaled seconds. Tweens made during the update begin in the next one.
  // With an engine current, its frame loop calls this after the frame callbacks; the tweens then
  // belong to that engine and end with it.
  static void update(float scaledDelta, float unscaledDelta);
};

// ---- internals shared with the sequence ----
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  float duration = 0;  // one loop, seconds
  float delay = 0;
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool hasOwner = false;
  Ptr<const Object> owner;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  bool started = false, completed = false, ended = false, paused = false, nested = false;
  float delayLeft = 0;
  bool delayPrimed = false;
  float elapsed = 0;
  int loopIndex = 0;  // the loop being rendered

  bool ownerGone() const { return hasOwner && !owner.get(); }
  float totalDuration() const;  // infinite for endless loops
  // Advances by dt; false once the tween has ended.
  bool step(float dt);
  // Puts the tween at `e` seconds of its play (loops included); used by sequences.
  void seek(float e);
  void finish(bool runComplete);
  void end(bool runKill);

 protected:
  friend class SequenceCore;
  virtual void begin() {}
  virtual void onEnded() {}
  // Time within one loop, in [0, duration].
  virtual void render(float loopTime) = 0;

 public:
  void ensureStarted();
};

}  // namespace engine
