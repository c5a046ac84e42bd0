#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using TweenList = std::vector<std::shared_ptr<TweenCore>>;

// The frame loop's driver; the tweens made while its engine is current live here.
class TweenModule : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Tweens; }
  ~TweenModule() override {
    TweenList gone;
    gone.swap(list);
    for (auto& t : gone) t->end(false);
  }
  void onBeforeRoutines() override {
    TimeState& t = Engine::current().time();
    Tweens::update(t.deltaTime, t.unscaledDeltaTime);
  }
  TweenList list;
};

TweenList& registry() {
  if (Engine* e = Engine::tryCurrent()) return e->module<TweenModule>().list;
  static TweenList loose;  // no engine: driven by hand
  return loose;
}

template <class T>
class ValueTween : public TweenCore {
 public:
  using Mix = T (*)(T, T, float);
  ValueTween(std::function<T()> get, std::function<void(T)> set, T end, Mix mix)
      : get_(std::move(get)), set_(std::move(set)), end_(end), mix_(mix) {}

 protected:
  void begin() override { start_ = get_ ? get_() : T{}; }
  void render(float loopTime) override {
    float f = duration > 0 ? loopTime / duration : 1.0f;
    if (set_) set_(mix_(start_, end_, evaluateEase(ease, f)));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{};
  T end_;
  Mix mix_;
};

class AlphaTween : public TweenCore {
 public:
  AlphaTween(std::function<Color()> get, std::function<void(Color)> set, float end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

 protected:
  void begin() override { start_ = get_ ? get_().a : 0.0f; }
  void render(float loopTime) override {
    if (!get_ || !set_) return;
    float f = duration > 0 ? loopTime / duration : 1.0f;
    Color c = get_();
    c.a = math::lerpUnclamped(start_, end_, evaluateEase(ease, f));
    set_(c);
  }

 private:
  std::function<Color()> get_;
  std::function<void(Color)> set_;
  float start_ = 0, end_;
};

// Swings out and back along one direction each, alternating sides; linear in time whatever the ease.
class ShakeTween : public TweenCore {
 public:
  ShakeTween(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> swings, bool fadeOut)
      : get_(std::move(get)), set_(std::move(set)), swings_(std::move(swings)), fadeOut_(fadeOut) {}

 protected:
  void begin() override { start_ = get_ ? get_() : Vector3{}; }
  void render(float loopTime) override {
    if (!set_ || swings_.empty()) return;
    const float f = duration > 0 ? std::clamp(loopTime / duration, 0.0f, 1.0f) : 1.0f;
    const float n = static_cast<float>(swings_.size());
    const std::size_t k = std::min(swings_.size() - 1, static_cast<std::size_t>(f * n));
    const float within = f * n - static_cast<float>(k);
    const float amplitude = (fadeOut_ ? 1 - f : 1.0f) * std::sin(math::kPi * within);
    set_(f >= 1 ? start_ : start_ + swings_[k] * amplitude);
  }

 private:
  std::function<Vector3()> get_;
  std::function<void(Vector3)> set_;
  Vector3 start_{};
  std::vector<Vector3> swings_;
  bool fadeOut_;
};

float mixFloat(float a, float b, float t) { return math::lerpUnclamped(a, b, t); }
Vector2 mixVector2(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 mixVector3(Vector3 a, Vector3 b, float t) { return Vector3::lerpUnclamped(a, b, t); }
Color mixColor(Color a, Color b, float t) { return Color::lerpUnclamped(a, b, t); }
Quaternion mixRotation(Quaternion a, Quaternion b, float t) { return Quaternion::slerpUnclamped(a, b, t); }

template <class C>
std::shared_ptr<C> enroll(std::shared_ptr<C> core, float duration) {
  core->duration = std::max(0.0f, duration);
  registry().push_back(core);
  return core;
}

}  // namespace

class SequenceCore : public TweenCore {
 public:
  struct Item {
    float at = 0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool done = false;
  };
  std::vector<Item> items;
  float cursor = 0;     // end of everything appended so far
  float lastStart = 0;  // start of the item appended last
  int lastLoop = 0;

  // Its tweens end with it, silently.
  void onEnded() override {
    for (auto& it : items)
      if (it.tween) it.tween->end(false);
  }

  void add(float at, std::shared_ptr<TweenCore> t, std::function<void()> cb) {
    float len = 0;
    if (t) {
      t->nested = true;  // the sequence drives it from now on
      if (t->loops < 0) t->loops = 1;
      len = t->delay + t->totalDuration();
    }
    items.push_back(Item{at, std::move(t), std::move(cb), false});
    lastStart = at;
    cursor = std::max(cursor, at + len);
    duration = std::max(duration, at + len);
  }

 protected:
  void render(float loopTime) override {
    if (loopIndex != lastLoop) {
      lastLoop = loopIndex;
      for (auto& it : items) {
        it.done = false;
        if (it.tween && it.tween->completed) it.tween->completed = it.tween->ended = false;
      }
    }
    for (auto& it : items) {
      if (loopTime < it.at || (it.done && it.callback)) continue;
      if (it.callback) {
        it.done = true;
        it.callback();
        continue;
      }
      TweenCore& t = *it.tween;
      if (t.ownerGone() || t.ended) continue;
      float local = loopTime - it.at - t.delay;
      if (local < 0) continue;
      float total = t.totalDuration();
      t.ensureStarted();
      t.seek(std::min(local, total));
      if (t.onUpdate) t.onUpdate();
      if (local >= total && !it.done) {
        it.done = true;
        t.completed = true;
        t.ended = true;
        if (t.onComplete) t.onComplete();
        if (t.onKill) t.onKill();
      }
    }
  }
};

// ---- TweenCore ----

float TweenCore::totalDuration() const {
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return duration * static_cast<float>(std::max(loops, 1));
}

void TweenCore::ensureStarted() {
  if (started) return;
  started = true;
  begin();
  if (onStart) onStart();
}

void TweenCore::seek(float e) {
  if (duration <= 0) {
    render(0);
    return;
  }
  int n = std::max(loops, 1);
  float idx = std::floor(e / duration);
  float lt = e - idx * duration;
  if (loops >= 0 && idx >= static_cast<float>(n)) {
    idx = static_cast<float>(n - 1);
    lt = duration;
  }
  int loop = static_cast<int>(std::min(idx, 1e9f));
  loopIndex = loop;
  if (loopType == LoopType::Yoyo && (loop % 2) == 1) lt = duration - lt;
  render(lt);
}

bool TweenCore::step(float dt) {
  if (ended) return false;
  if (ownerGone()) {
    end(false);  // the owner is gone: nothing of it may be touched
    return false;
  }
  if (paused) return true;
  if (!delayPrimed) {
    delayPrimed = true;
    delayLeft = delay;
  }
  if (delayLeft > 0) {
    delayLeft -= dt;
    if (delayLeft > 0) return true;
    dt = -delayLeft;
    delayLeft = 0;
  }
  ensureStarted();
  elapsed += dt;
  float total = totalDuration();
  if (elapsed >= total) {
    elapsed = total;
    seek(total);
    if (onUpdate) onUpdate();
    finish(true);
    return false;
  }
  seek(elapsed);
  if (onUpdate) onUpdate();
  return !ended;
}

void TweenCore::finish(bool runComplete) {
  if (ended) return;
  completed = true;
  if (runComplete && onComplete) onComplete();
  end(true);
}

void TweenCore::end(bool runKill) {
  if (ended) return;
  ended = true;
  onEnded();
  if (runKill && onKill) onKill();
}

// ---- Tween handle ----

Tween& Tween::setEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}
Tween& Tween::setDelay(float seconds) {
  if (core_ && !core_->started) core_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::setLoops(int loops, LoopType type) {
  if (core_) {
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::setUnscaled(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return *this;
}
Tween& Tween::setOwner(const Object& owner) {
  if (core_) {
    core_->hasOwner = true;
    core_->owner = Ptr<const Object>(&owner);
  }
  return *this;
}
Tween& Tween::onStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::onKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return *this;
}

void Tween::kill(bool complete) {
  if (!core_ || core_->ended) return;
  if (complete && !core_->ownerGone()) {
    core_->ensureStarted();
    float total = core_->loops < 0 ? core_->duration : core_->totalDuration();
    core_->elapsed = total;
    core_->seek(total);
    core_->finish(true);
  } else {
    core_->end(true);
  }
}
void Tween::pause() {
  if (core_) core_->paused = true;
}
void Tween::play() {
  if (core_) core_->paused = false;
}
bool Tween::isActive() const { return core_ && !core_->ended && !core_->ownerGone(); }
bool Tween::isPlaying() const {
  return isActive() && !core_->paused;
}
bool Tween::isComplete() const { return core_ && core_->completed; }
float Tween::duration() const { return core_ ? core_->duration : 0.0f; }
float Tween::elapsed() const { return core_ ? core_->elapsed : 0.0f; }

// ---- Sequence ----

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}
SequenceCore* Sequence::seq() const { return static_cast<SequenceCore*>(core().get()); }

Sequence& Sequence::append(const Tween& tween) {
  if (seq() && tween.core()) seq()->add(seq()->cursor, tween.core(), nullptr);
  return *this;
}
Sequence& Sequence::appendInterval(float seconds) {
  if (seq()) {
    seq()->cursor += std::max(0.0f, seconds);
    seq()->duration = std::max(seq()->duration, seq()->cursor);
  }
  return *this;
}
Sequence& Sequence::appendCallback(std::function<void()> fn) {
  if (seq() && fn) seq()->add(seq()->cursor, nullptr, std::move(fn));
  return *this;
}
Sequence& Sequence::join(const Tween& tween) {
  if (seq() && tween.core()) seq()->add(seq()->lastStart, tween.core(), nullptr);
  return *this;
}
Sequence& Sequence::insert(float at, const Tween& tween) {
  if (seq() && tween.core()) seq()->add(std::max(0.0f, at), tween.core(), nullptr);
  return *this;
}

// ---- Tweens ----

Tween Tweens::floatTo(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return Tween(enroll(std::make_shared<ValueTween<float>>(std::move(get), std::move(set), end, &mixFloat), duration));
}
Tween Tweens::vector2To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
  return Tween(
      enroll(std::make_shared<ValueTween<Vector2>>(std::move(get), std::move(set), end, &mixVector2), duration));
}
Tween Tweens::vector3To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
  return Tween(
      enroll(std::make_shared<ValueTween<Vector3>>(std::move(get), std::move(set), end, &mixVector3), duration));
}
Tween Tweens::colorTo(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return Tween(enroll(std::make_shared<ValueTween<Color>>(std::move(get), std::move(set), end, &mixColor), duration));
}
Tween Tweens::alphaTo(std::function<Color()> get, std::function<void(Color)> set, float end, float duration) {
  return Tween(enroll(std::make_shared<AlphaTween>(std::move(get), std::move(set), end), duration));
}
Tween Tweens::rotationTo(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end,
                         float duration) {
  return Tween(
      enroll(std::make_shared<ValueTween<Quaternion>>(std::move(get), std::move(set), end, &mixRotation), duration));
}
Sequence Tweens::sequence() {
  auto core = std::make_shared<SequenceCore>();
  core->ease = Ease::Linear;  // a sequence's own time runs straight; its tweens ease themselves
  registry().push_back(core);
  return Sequence(core);
}

namespace {
Tween owned(Tween t, Transform& tr) {
  t.setOwner(tr.gameObject());
  return t;
}
}  // namespace

Tween Tweens::moveTo(Transform& t, Vector3 end, float duration) {
  return owned(vector3To([&t] { return t.position(); }, [&t](Vector3 v) { t.setPosition(v); }, end, duration), t);
}
Tween Tweens::localMoveTo(Transform& t, Vector3 end, float duration) {
  return owned(
      vector3To([&t] { return t.localPosition(); }, [&t](Vector3 v) { t.setLocalPosition(v); }, end, duration), t);
}
Tween Tweens::localMoveYTo(Transform& t, float end, float duration) {
  return owned(floatTo([&t] { return t.localPosition().y; },
                       [&t](float y) {
                         Vector3 p = t.localPosition();
                         p.y = y;
                         t.setLocalPosition(p);
                       },
                       end, duration),
               t);
}
Tween Tweens::scaleTo(Transform& t, Vector3 end, float duration) {
  return owned(vector3To([&t] { return t.localScale(); }, [&t](Vector3 v) { t.setLocalScale(v); }, end, duration),
               t);
}
Tween Tweens::scaleYTo(Transform& t, float end, float duration) {
  return owned(floatTo([&t] { return t.localScale().y; },
                       [&t](float y) {
                         Vector3 s = t.localScale();
                         s.y = y;
                         t.setLocalScale(s);
                       },
                       end, duration),
               t);
}
Tween Tweens::rotateTo(Transform& t, Quaternion end, float duration) {
  return owned(rotationTo([&t] { return t.rotation(); }, [&t](Quaternion q) { t.setRotation(q); }, end, duration),
               t);
}
Tween Tweens::localRotateTo(Transform& t, Quaternion end, float duration) {
  return owned(
      rotationTo([&t] { return t.localRotation(); }, [&t](Quaternion q) { t.setLocalRotation(q); }, end, duration),
      t);
}

Tween Tweens::shakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  const int count = std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
  std::vector<Vector3> swings;
  swings.reserve(static_cast<std::size_t>(count));
  Random& random = Random::global();
  for (int i = 0; i < count; ++i) {
    Vector3 along = Vector3::one() * (strength * (i % 2 == 0 ? 1.0f : -1.0f));
    if (randomness > 0) {
      const Vector3 axis{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
      const float angle = random.range(-randomness, randomness);
      if (axis.magnitude() > 1e-4f) along = Quaternion::angleAxis(angle, axis) * along;
    }
    swings.push_back(along);
  }
  auto core = std::make_shared<ShakeTween>([&t] { return t.localScale(); }, [&t](Vector3 v) { t.setLocalScale(v); },
                                           std::move(swings), fadeOut);
  core->ease = Ease::Linear;
  return owned(Tween(enroll(core, duration)), t);
}

int Tweens::killAll(const Object& owner, bool complete) {
  int n = 0;
  auto list = registry();  // kill callbacks may make or kill tweens
  for (auto& t : list) {
    if (t->hasOwner && t->owner.raw() == &owner && !t->ended && !t->nested) {
      Tween(t).kill(complete);
      ++n;
    }
  }
  return n;
}

void Tweens::killAll() {
  auto list = registry();
  for (auto& t : list) t->end(false);
  registry().clear();
}

int Tweens::activeCount() {
  int n = 0;
  for (auto& t : registry()) n += (!t->ended && !t->nested && !t->ownerGone()) ? 1 : 0;
  return n;
}

void Tweens::update(float scaledDelta, float unscaledDelta) {
  auto& list = registry();
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    std::shared_ptr<TweenCore> t = list[i];
    if (t->ended || t->nested) continue;
    try {
      t->step(t->unscaled ? unscaledDelta : scaledDelta);
    } catch (const std::exception& e) {
      Log::exception(std::string("Tween callback failed: ") + e.what());
      t->end(false);
    }
  }
  std::erase_if(list, [](const std::shared_ptr<TweenCore>& t) { return t->ended || t->nested; });
}

}  // namespace engine
