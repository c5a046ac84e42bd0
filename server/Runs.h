#pragma once
// What the server checks of an uploaded run before it keeps it: the record texts, the checkpoint string,
// the car text and the ghost's wire form, read from the sizes of the ghost format. Pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codecs/GhostWire.h"

namespace server {

// The ghost format, as the game's recorder writes it: a 5-byte header (version, frames per second, three
// zero bytes) and 10-byte frames, in a buffer of at most 30,005 bytes (600 s at 5 frames per second).
struct GhostFormat {
  static constexpr std::size_t kHeaderBytes = engine::GhostWire::kHeaderBytes;
  static constexpr std::size_t kFrameBytes = engine::GhostWire::kFrameBytes;
  static constexpr std::size_t kMaxBytes = engine::GhostWire::kMaxBytes;
  static constexpr std::size_t kMaxText = engine::GhostWire::kMaxText;  // Base64 of kMaxBytes
  static constexpr std::size_t kMaxFrames = (kMaxBytes - kHeaderBytes) / kFrameBytes;
  // The recording goes on after the finish line until the finish screen saves it (2 s on).
  static constexpr double kRollOutSeconds = 10;
};

// A race time: the hundredths without a point ("6543"), more than 0. Nothing otherwise.
std::optional<std::int64_t> raceHundredths(std::string_view len);
// A drift score: an invariant number text, finite and more than 0.
std::optional<double> driftScore(std::string_view score);
// "CarID.SignID.WheelID.MatID.ColorID.NeonID", six integers of 32 bits.
bool isCarText(std::string_view car);
// The checkpoint string: empty, or pieces joined by ";", each the whole key digits followed by four time
// digits, or key ":" time digits for splits of 100 s and more.
bool isCheckpointString(std::string_view cpLen);
// The wire form of a ghost: Base64 of the GZip of the ghost's Base64 text, then "_" and the nitro list
// ("start,end" pairs joined by ";") when there is one. The ghost must decode within the format's cap,
// hold a header and whole frames, and have as many frames as a run of `hundredths` records.
bool isWireGhost(std::string_view data, std::int64_t hundredths, std::string* why = nullptr);

}  // namespace server
