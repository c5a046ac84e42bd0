/*
 * Keeps server time as an offset from the device clock, so it runs on between replies without
 * asking again. The static readers look up the loading screen's clock at each call; with none, the
 * offset is 0 and device time stands for server time.
 */
#include "core/server/UnixTimeGlobal.h"

#include "core/data/DataUtils.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/runtime/WallClock.h"

// With the device at 1000 and the server at 1030 the offset is 30, so device time 1010 reads as
// 1040.
void UnixTimeGlobal::UpdateDeltaUnix(std::int64_t serverUnixTime) { _deltaUnix = serverUnixTime - GetLocalTimeUnix(); }

std::int64_t UnixTimeGlobal::GetDeltaUnix(std::int64_t serverUnixTime) {
  UpdateDeltaUnix(serverUnixTime);
  return _deltaUnix;
}

std::int64_t UnixTimeGlobal::GetLocalTimeUnix() { return engine::WallClock::unixSeconds(); }

std::int64_t UnixTimeGlobal::GetRealLocalTimeUnix() const { return GetLocalTimeUnix() + _deltaUnix; }

UnixTimeGlobal::DateTime UnixTimeGlobal::GetRealLocalTimeDateTime() const {
  return UnixTimeStampToUTC(static_cast<double>(GetRealLocalTimeUnix()));
}

std::int64_t UnixTimeGlobal::GetUnixTimeFromDateTime(DateTime dateTime) {
  return std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch()).count();
}

UnixTimeGlobal::DateTime UnixTimeGlobal::UnixTimeStampToUTC(double seconds) {
  return DataUtils::UnixTimeStampToUTC(seconds);
}

// A missing key keeps the earlier value, and so does a failed parse, since the throw comes before
// the assignment. Numbers and numeric text both pass.
void UnixTimeGlobal::SetRegisterTime(const engine::Json& r) {
  if (!r.is_object() || !r.contains("registerTime")) return;
  int value = 0;
  if (!engine::text::tryParse(engine::jsonAsText(r["registerTime"]), value))
    throw engine::GameError("registerTime is no integer: " + engine::jsonAsText(r["registerTime"]));
  _registerTime = value;
}

const UnixTimeGlobal* UnixTimeGlobal::Current() {
  LoadingScreen* screen = LoadingScreen::Instance.get();
  return screen && screen->UTG ? &*screen->UTG : nullptr;
}

std::int64_t UnixTimeGlobal::CurrentDeltaUnix() {
  const UnixTimeGlobal* clock = Current();
  return clock ? clock->DeltaUnix() : 0;
}

std::int64_t UnixTimeGlobal::ServerNowUnix() { return GetLocalTimeUnix() + CurrentDeltaUnix(); }

std::int32_t UnixTimeGlobal::CurrentRegisterTime() {
  const UnixTimeGlobal* clock = Current();
  return clock ? clock->GetRegisterTime() : 0;
}
