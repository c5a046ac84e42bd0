#pragma once
// The server clock: the offset of the server's unix seconds from the device's UTC clock, and the
// player's registration time. The login reply creates it (LoadingScreen::UTG); replies carrying "t"
// refresh the offset.
#include <chrono>
#include <cstdint>

#include "engine/codecs/Json.h"

class UnixTimeGlobal {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  void UpdateDeltaUnix(std::int64_t serverUnixTime);
  // The same as UpdateDeltaUnix; gives the new offset.
  std::int64_t GetDeltaUnix(std::int64_t serverUnixTime);
  std::int64_t DeltaUnix() const { return _deltaUnix; }

  // The device's UTC time in whole unix seconds.
  static std::int64_t GetLocalTimeUnix();
  // Device UTC seconds plus the offset.
  std::int64_t GetRealLocalTimeUnix() const;
  DateTime GetRealLocalTimeDateTime() const;
  static std::int64_t GetUnixTimeFromDateTime(DateTime dateTime);
  // 1970-01-01 plus that many seconds; GameError for a time the clock cannot hold.
  static DateTime UnixTimeStampToUTC(double seconds);

  // "registerTime" of the login's "r" object, when it has one (an integer).
  void SetRegisterTime(const engine::Json& r);
  std::int32_t GetRegisterTime() const { return _registerTime; }

  // The live server clock's readings for readers that must not fail before the first login reply:
  // offset 0 and registration time 0 while there is no clock.
  static const UnixTimeGlobal* Current();
  static std::int64_t CurrentDeltaUnix();
  static std::int64_t ServerNowUnix();
  static std::int32_t CurrentRegisterTime();

 private:
  std::int64_t _deltaUnix = 0;
  std::int32_t _registerTime = 0;
};
