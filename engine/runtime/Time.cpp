#include "engine/runtime/Time.h"

#include "engine/runtime/Engine.h"

namespace engine {

namespace {
TimeState& t() { return Engine::current().time(); }
}  // namespace

float Time::deltaTime() { return t().inFixedStep ? kFixedDeltaTime : t().deltaTime; }
float Time::unscaledDeltaTime() { return t().inFixedStep ? kFixedDeltaTime : t().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(t().inFixedStep ? t().fixedTime : t().time); }
double Time::timeAsDouble() { return t().inFixedStep ? t().fixedTime : t().time; }
float Time::unscaledTime() { return static_cast<float>(t().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(t().realtime); }
float Time::fixedTime() { return static_cast<float>(t().fixedTime); }
float Time::timeScale() { return t().timeScale; }
void Time::setTimeScale(float scale) { t().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::maximumDeltaTime() { return t().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float seconds) { t().maximumDeltaTime = seconds; }
int Time::frameCount() { return t().frameCount; }
bool Time::inFixedTimeStep() { return t().inFixedStep; }

}  // namespace engine
