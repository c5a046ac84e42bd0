#pragma once
// The session watchdog: asks the server every minute, and when the app comes back after more than a
// minute, whether the session still holds; a dead session, or a deleted account, resets the app.
#include <chrono>
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class Session : public engine::Component {
 public:
  static constexpr const char* kFirstScene = "FirstScene";

  int _sessionCheckIntervalSec = 60;
  float _lastValidSession = 0;  // seconds since creation (tickCount) of the last accepted check

  static engine::Ptr<Session> Instance;

  // Sends request 600 once there is a player id.
  void CheckSession();
  // Sends request 102 once there is a player id; an accepted deletion wipes the stored settings and
  // resets the app.
  void DeleteAccount();
  // Destroys every persistent object but the platform component's and loads the first scene.
  void ResetSession();
  void DestroyDDOLObjects();
  // Seconds since the component was created (0 without a stopwatch).
  static float tickCount();

  // Applies a session-check reply; true when it was accepted.
  bool OnCheckReply(const std::string& reply);

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onApplicationFocus(bool focused) override;

 private:
  engine::Routine CheckLoop();
  // The stopwatch: the clock time at creation (the loop's clock, fixed-step in tests and headless runs).
  static std::optional<double> s_startedAt;
};
