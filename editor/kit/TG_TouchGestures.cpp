/*
 * Turns the touches of each frame into gesture events. Once per frame update() takes a snapshot of
 * the touchscreen and Step() hands it to the enabled recognisers in the order they were enabled;
 * what a recogniser returns goes out through OnGestureDetected. The recognisers remember times,
 * positions and distances from earlier snapshots, so they need them one by one and in time order.
 * A snapshot without touches matters too: it is what ends a tap and what lets a blocked press
 * start again.
 */
#include "editor/kit/TG_TouchGestures.h"

#include <algorithm>

#include "core/input/CommonNewInput.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Vector2;

// The average of the touch positions. With no touches the zero sum is returned as it is, which
// avoids dividing by zero.
Vector2 TG_TouchState::Centre() const {
  Vector2 sum;
  for (Vector2 t : touches) sum = sum + t;
  return touches.empty() ? sum : sum / static_cast<float>(touches.size());
}

TG_TouchState TG_TouchState::Read() {
  TG_TouchState s;
  s.screen = {static_cast<float>(engine::Camera::screenWidth()), static_cast<float>(engine::Camera::screenHeight())};
  s.time = engine::Time::unscaledTime();
  // Without an input object the state still carries screen and time but no touches, so the
  // recognisers see it as all fingers lifted.
  CommonNewInput* input = CommonNewInput::Instance.get();
  if (!input) return s;
  for (int slot = 0; slot < engine::Touchscreen::kTouchSlots; ++slot) {
    engine::TouchControl* t = input->GetTouch(slot);
    // Idle slots are skipped, so an index in touches is not a slot number: when a finger in a
    // lower slot lifts, the later ones move down.
    if (t && t->isInProgress()) s.touches.push_back(t->position());
  }
  return s;
}

TG_TouchGesturePress::TG_TouchGesturePress(TG_ETouchGestureType type, int fingerCount, float minTime)
    : TG_TouchGestureBase(type), m_fingerCount(fingerCount), m_minTouchTimeBeforeDetection(minTime) {}

// Moves between idle, down and waiting for no touch. The frame where the count first matches only
// records time and centre; reports come from later frames.
std::optional<TG_TouchGestureEventArgs> TG_TouchGesturePress::Update(const TG_TouchState& state) {
  const int count = static_cast<int>(state.touches.size());
  if (m_isTapDown) {
    if (count == m_fingerCount) {
      // Strictly more, so even a minimum of 0 needs a frame with a later time than the start.
      if (state.time - m_tapStartTime > m_minTouchTimeBeforeDetection) {
        m_isWaitingForNoTap = false;
        const Vector2 c = state.Centre();
        // The last centre is not updated during the minimum time, so the first event's Delta holds
        // all movement since the press began.
        TG_TouchGestureEventArgs e{m_type, m_initialCenterPosition, c, c - m_lastCenterPosition};
        m_lastCenterPosition = c;
        return e;
      }
    } else {
      m_isTapDown = false;
      m_isWaitingForNoTap = true;
    }
  } else if (count != m_fingerCount) {
    // Too many fingers block the press until all are up. Fewer do not, since fingers seldom land
    // in the same frame.
    if (count > m_fingerCount) m_isWaitingForNoTap = true;
  } else if (!m_isWaitingForNoTap) {
    m_isTapDown = true;
    m_tapStartTime = state.time;
    m_initialCenterPosition = m_lastCenterPosition = state.Centre();
  }
  if (m_isWaitingForNoTap && count == 0) m_isWaitingForNoTap = false;
  return std::nullopt;
}

// A tap is reported on release, and only if at least two frames without touch came before the
// finger landed.
std::optional<TG_TouchGestureEventArgs> TG_TouchGestureTap::Update(const TG_TouchState& state) {
  const int count = static_cast<int>(state.touches.size());
  if (m_isTapDown) {
    if (count == 0) {
      m_isTapDown = false;
      // The release frame counts as the first empty one, so one more is enough before the next
      // tap.
      ++m_framesNoTouch;
      return TG_TouchGestureEventArgs{m_type, m_tapPos, m_tapPos, {}};
    }
    if (count == 1 && state.time - m_tapStartTime <= MAX_TOUCH_TIME_FOR_TAP &&
        (state.touches[0] - m_tapPos).magnitude() <= MAX_DISTANCE_FOR_TAP)
      return std::nullopt;
    m_isTapDown = false;
    m_framesNoTouch = 0;
    return std::nullopt;
  }
  if (count == 1) {
    if (m_framesNoTouch >= 2) {
      m_isTapDown = true;
      m_tapStartTime = state.time;
      m_tapPos = state.touches[0];
    }
    // Also reset when the touch was refused, so a finger that landed too early cannot become a tap
    // while it stays down.
    m_framesNoTouch = 0;
  } else if (count == 0) {
    ++m_framesNoTouch;
  } else {
    m_framesNoTouch = 0;
  }
  return std::nullopt;
}

std::optional<TG_TouchGestureEventArgs> TG_TouchGestureZoom::Update(const TG_TouchState& state) {
  if (state.touches.size() != 2) {
    m_lastZoomDist = -1;
    m_isZooming = false;
    return std::nullopt;
  }
  const float d = (state.touches[0] - state.touches[1]).magnitude();
  // A negative value means no distance is known yet; a measured one is never below zero.
  if (m_lastZoomDist < 0) {
    m_lastZoomDist = d;
    return std::nullopt;
  }
  const float side = std::min(state.screen.x, state.screen.y);
  const float r = side > 0 ? (d - m_lastZoomDist) / side : 0;
  if (!m_isZooming) {
    // Below the threshold the reference distance stays put, so slow spreading adds up: from 300 to
    // 420 on a 1080 side gives 120 / 1080 = 0.111 and arms.
    if (std::abs(r) > MIN_RELATIVE_ZOOM_THRESHOLD) {
      m_isZooming = true;
      m_lastZoomDist = d;
    }
    return std::nullopt;  // the first step only arms the pinch
  }
  // Once armed, every two-finger frame reports its own step, however small. The ratio is positive
  // when the fingers move apart and negative when they close.
  m_lastZoomDist = d;
  const Vector2 c = state.Centre();
  return TG_TouchGestureEventArgs{m_type, c, c, {r, r}};
}

TG_TouchGestures& TG_TouchGestures::Instance() {
  if (!s_instance) {
    engine::GameObject& go = engine::GameObject::create("TG_TouchGestures");
    engine::Engine::current().scenes().dontDestroyOnLoad(go);
    go.addComponent<TG_TouchGestures>();
  }
  // Relies on awake() having set s_instance by the time addComponent returns.
  return *s_instance;
}

void TG_TouchGestures::awake() { s_instance = this; }

void TG_TouchGestures::onDestroy() {
  // Clears the pointer only if it still names this object, so a newer instance stays registered.
  if (s_instance.raw() == this) s_instance.reset();
}

void TG_TouchGestures::EnableGesture(TG_ETouchGestureType type) {
  for (auto& g : m_touchGestures)
    if (g->Type() == type) return;
  switch (type) {
    case TG_ETouchGestureType::TAP: m_touchGestures.push_back(std::make_unique<TG_TouchGestureTap>()); break;
    case TG_ETouchGestureType::ZOOM: m_touchGestures.push_back(std::make_unique<TG_TouchGestureZoom>()); break;
    case TG_ETouchGestureType::PRESS_1_FINGER:
    case TG_ETouchGestureType::PRESS_2_FINGER:
    case TG_ETouchGestureType::PRESS_3_FINGER:
    case TG_ETouchGestureType::PRESS_4_FINGER: {
      // Counts from the enum order: PRESS_3_FINGER is 4, so 4 - 2 + 1 = 3 fingers. The four press
      // values must stay consecutive.
      const int fingers = static_cast<int>(type) - static_cast<int>(TG_ETouchGestureType::PRESS_1_FINGER) + 1;
      m_touchGestures.push_back(std::make_unique<TG_TouchGesturePress>(type, fingers, 0.0f));
      break;
    }
    default:
      engine::Log::error("TG_TouchGestures: EnableGesture: unknown gesture type '" +
                         std::to_string(static_cast<int>(type)) + "'!");
  }
}

void TG_TouchGestures::Step(const TG_TouchState& state) {
  if (OnGestureDetected.count() == 0) return;  // nobody listens: the recognisers stand still
  // Goes by index because a listener may call EnableGesture and make the vector grow; g refers to
  // the recogniser itself, which does not move.
  for (std::size_t i = 0; i < m_touchGestures.size(); ++i) {
    TG_TouchGestureBase& g = *m_touchGestures[i];
    if (auto e = g.Update(state)) OnGestureDetected(g, *e);
  }
}

void TG_TouchGestures::update() { Step(TG_TouchState::Read()); }
