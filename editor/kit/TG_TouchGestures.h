#pragma once
// The finger-gesture detector: each frame every enabled recogniser says whether its gesture is under way,
// and each one that is raises OnGestureDetected. Touches are read through CommonNewInput; press times run
// on the frame clock (unscaled seconds).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

enum class TG_ETouchGestureType { TAP = 0, ZOOM = 1, PRESS_1_FINGER = 2, PRESS_2_FINGER = 3, PRESS_3_FINGER = 4, PRESS_4_FINGER = 5 };

struct TG_TouchGestureEventArgs {
  TG_ETouchGestureType Type = TG_ETouchGestureType::TAP;
  engine::Vector2 InitialPosition;  // screen pixels
  engine::Vector2 Position;
  engine::Vector2 Delta;
};

// What the recognisers read of the device: the touches in progress and the screen size.
struct TG_TouchState {
  std::vector<engine::Vector2> touches;  // positions of the touches in progress, in slot order
  engine::Vector2 screen{1, 1};          // pixels
  double time = 0;                       // seconds of the frame clock
  engine::Vector2 Centre() const;
  static TG_TouchState Read();  // the current touchscreen through CommonNewInput
};

class TG_TouchGestureBase {
 public:
  explicit TG_TouchGestureBase(TG_ETouchGestureType type) : m_type(type) {}
  virtual ~TG_TouchGestureBase() = default;
  TG_ETouchGestureType Type() const { return m_type; }
  virtual std::optional<TG_TouchGestureEventArgs> Update(const TG_TouchState& state) = 0;

 protected:
  TG_ETouchGestureType m_type;
};

class TG_TouchGesturePress : public TG_TouchGestureBase {
 public:
  TG_TouchGesturePress(TG_ETouchGestureType type, int fingerCount, float minTouchTimeBeforeDetection);
  std::optional<TG_TouchGestureEventArgs> Update(const TG_TouchState& state) override;

  int m_fingerCount;
  float m_minTouchTimeBeforeDetection;  // seconds
  bool m_isTapDown = false;
  double m_tapStartTime = 0;
  engine::Vector2 m_initialCenterPosition;
  engine::Vector2 m_lastCenterPosition;
  bool m_isWaitingForNoTap = false;
};

class TG_TouchGestureTap : public TG_TouchGestureBase {
 public:
  static constexpr float MAX_TOUCH_TIME_FOR_TAP = 1.0f;    // seconds
  static constexpr float MAX_DISTANCE_FOR_TAP = 0.1f;      // pixels
  TG_TouchGestureTap() : TG_TouchGestureBase(TG_ETouchGestureType::TAP) {}
  std::optional<TG_TouchGestureEventArgs> Update(const TG_TouchState& state) override;

  int m_framesNoTouch = 0;
  bool m_isTapDown = false;
  double m_tapStartTime = 0;
  engine::Vector2 m_tapPos;
};

class TG_TouchGestureZoom : public TG_TouchGestureBase {
 public:
  static constexpr float MIN_RELATIVE_ZOOM_THRESHOLD = 0.1f;  // of the shorter screen side
  TG_TouchGestureZoom() : TG_TouchGestureBase(TG_ETouchGestureType::ZOOM) {}
  std::optional<TG_TouchGestureEventArgs> Update(const TG_TouchState& state) override;

  float m_lastZoomDist = -1;
  bool m_isZooming = false;
};

class TG_TouchGestures : public engine::Component {
 public:
  static TG_TouchGestures& Instance();  // made (kept across scene loads) on first use
  static bool IsInstanceSet() { return static_cast<bool>(s_instance); }

  void EnableGesture(TG_ETouchGestureType type);
  // Advances the recognisers with this state (the frame's touches in update()).
  void Step(const TG_TouchState& state);
  const std::vector<std::unique_ptr<TG_TouchGestureBase>>& Gestures() const { return m_touchGestures; }

  engine::Event<TG_TouchGestureBase&, TG_TouchGestureEventArgs&> OnGestureDetected;

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  std::vector<std::unique_ptr<TG_TouchGestureBase>> m_touchGestures;
  static inline engine::Ptr<TG_TouchGestures> s_instance;
};
