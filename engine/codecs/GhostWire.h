#pragma once
// The ghost recording as the game and its server exchange it. Ghost bytes: a 5-byte header (version,
// record rate in frames per second, three zero bytes), then 10-byte frames. Ghost text: Base64 of those
// bytes, then "_" and the nitro list ("12,30;55,70": start and end frame of each use) when the run used
// nitro. Wire form: Base64 of the GZip of the Base64 part, then the same "_" and nitro list.
// Everything read here is outside data: sizes are capped at what a full recording can be, every bad form
// gives nothing and one warning line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/codecs/Bytes.h"

namespace engine {

class GhostWire {
 public:
  static constexpr std::size_t kHeaderBytes = 5;
  static constexpr std::size_t kFrameBytes = 10;
  // A 600 s buffer at 5 frames per second: the largest ghost the game makes.
  static constexpr std::size_t kMaxBytes = 30005;
  // Base64 of kMaxBytes: the most the GZip part of a wire form may unpack to.
  static constexpr std::size_t kMaxText = 40008;
  // A nitro frame number past the largest buffer cannot come from a recording.
  static constexpr int kMaxFrame = static_cast<int>(kMaxBytes / kFrameBytes);

  using NitroUses = std::vector<std::pair<int, int>>;

  // What a wire form holds, for checks that need no game code (the server's upload check).
  struct Summary {
    int version = 0;
    int rate = 0;    // frames per second, byte 1
    int frames = 0;  // whole frames after the header
    NitroUses nitro;
  };

  // The wire form of a ghost text (its nitro part carried as it is).
  static std::string zip(std::string_view ghostText);
  // The ghost text of a wire form: "_" splits it (empty pieces kept), the first piece unpacks to the
  // Base64 of at most kMaxBytes, the second is a nitro list. Nothing for any other form.
  static std::optional<std::string> unzip(std::string_view wire);
  // The ghost bytes of a ghost text's Base64 part: at most kMaxBytes. Nothing for any other form.
  static std::optional<Bytes> ghostBytes(std::string_view base64Part);
  // "a,b;c,d": decimal frame numbers from 0 to kMaxFrame; the empty text is no use. Empty pieces between
  // ";" are skipped, as the player skips them. Nothing for any other form.
  static std::optional<NitroUses> parseNitroList(std::string_view list);
  static std::string nitroListText(const NitroUses& uses);

  // A wire form read whole: header present, frames counted, nitro list read.
  static std::optional<Summary> inspect(std::string_view wire);
  // Whether a recording of `frames` at `rate` can belong to a race of `seconds` on the run clock: the
  // recorder writes frame k once (k + 1) / rate seconds have passed and keeps writing until the save, so
  // a finished race holds at least floor(seconds × rate) - 2 frames (one for the step the clock and the
  // recorder may differ by, one for the record rounded to hundredths; a rewind only adds frames).
  static bool framesFitTime(const Summary& ghost, double seconds);
};

}  // namespace engine
