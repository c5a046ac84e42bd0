#pragma once
// The 10-byte ghost frame: X, Y, Z quantised to 0.1 unit (unsigned 16-bit little-endian), the z angle,
// the ground flag, the x and y angles (bytes of degrees × 0.71). Header and sizes: engine::GhostWire.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/codecs/Bytes.h"

// One decoded frame.
struct RecordedMotionData {
  float time = 0;  // not used
  engine::Vector3 pos;
  engine::Quaternion rot;
  bool grounded = false;
};

namespace ShadowFrames {

// (v + 3276.8) × 10 in 32-bit floats, to the nearest integer (ties to even), low 16 bits: values from
// -3276.8 to 3276.7 are held to 0.1, others wrap.
std::uint16_t Position(float v);
float PositionFromStored(std::uint16_t stored);
// min(max(a, 0), 360) × 0.71 in 32-bit floats, to the nearest integer (ties to even), low 8 bits.
std::uint8_t Angle(float degrees);
float AngleFromStored(std::uint8_t stored);  // degrees

// Writes one frame at `out` (10 bytes) from a position and Euler angles in degrees.
void Write(std::uint8_t* out, engine::Vector3 position, engine::Vector3 eulerDegrees, bool grounded);
RecordedMotionData Read(const std::uint8_t* frame);

// A whole ghost buffer (header included): floor(length / 10) records, the last one left all zero (never
// shown); fewer than two records read as none.
std::vector<RecordedMotionData> ReadAll(engine::ByteView bytes);

// A ghost text as the player reads it: "_" splits it (empty pieces dropped), the first piece is the
// Base64 of the ghost bytes, the second the nitro list. Nothing (and a warning) for any other form.
struct GhostText {
  std::vector<RecordedMotionData> frames;
  int version = 0;  // byte 0; 0 without a header
  int rate = 0;     // byte 1, frames per second
  std::vector<std::pair<int, int>> nitroUses;
  bool hasNitro = false;
};
std::optional<GhostText> ReadGhostText(std::string_view ghostText);

}  // namespace ShadowFrames
