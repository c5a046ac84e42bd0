// Run records come from outside: record files on the device, and the server's record, checkpoint and car
// texts. Any bytes must read or be refused cleanly; what reads must write back to a form that reads the
// same, and every checkpoint string the server accepts must read on the device.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Fields.h"
#include "race/ghosts/ShadowDataConverter.h"
#include "race/records/SaveLoadSystem.h"
#include "server/Runs.h"

namespace {
template <class F>
bool reads(F&& f) {
  try {
    f();
    return true;
  } catch (const engine::GameError&) {
    return false;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (auto run = SaveLoadSystem::ReadRunText(text, "fuzz")) {
    if (!SaveLoadSystem::ReadRunText(engine::jsonDump(engine::toJson(*run)), "fuzz again")) std::abort();
  }

  std::vector<Checkpoint> splits;
  const bool splitsRead = reads([&] { splits = ShadowDataConverter::GetCheckpointsFromString(text); });
  if (server::isCheckpointString(text) && !splitsRead) std::abort();
  if (splitsRead) {
    const std::string written = ShadowDataConverter::GetCheckpointsString(splits);
    std::vector<Checkpoint> again;
    if (!reads([&] { again = ShadowDataConverter::GetCheckpointsFromString(written); })) std::abort();
    if (again.size() != splits.size() || ShadowDataConverter::GetCheckpointsString(again) != written) std::abort();
  }

  for (TrackType tt : {TrackType::Race, TrackType::Drift}) {
    float record = 0;
    if (reads([&] { record = ShadowDataConverter::GetRecordFromServer(tt, text); })) {
      auto back = ShadowDataConverter::GetRecordForServer(tt, record);
      if (!back || !reads([&] { (void)ShadowDataConverter::GetRecordFromServer(tt, *back); })) std::abort();
    }
  }

  CarSkin skin;
  if (reads([&] { skin = ShadowDataConverter::GetCarSkinFromString(text); })) {
    if (ShadowDataConverter::GetCarSkinFromString(ShadowDataConverter::GetCarSkinInString(skin)) != skin) std::abort();
  }
  return 0;
}
