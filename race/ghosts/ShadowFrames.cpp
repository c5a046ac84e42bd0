/*
 * Packs a car's motion into frames of ten bytes and reads ghost texts back into motion records.
 * Positions are stored in steps of 0.1 and angles in one byte, so reading gives back nearby
 * values, not the exact ones. ReadGhostText is the way in for a whole ghost: it splits off the
 * nitro list, decodes the bytes and passes them to ReadAll, which calls Read for the frames.
 */
#include "race/ghosts/ShadowFrames.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/GhostWire.h"

namespace ShadowFrames {

namespace {
// The low bits of a rounded value; NaN and infinities give 0.
std::uint32_t lowBits(double rounded, double modulus) {
  if (!std::isfinite(rounded)) return 0;
  double r = std::fmod(rounded, modulus);
  // fmod keeps the sign, so -1 becomes 65535 for 16 bits. Reducing first also matters because
  // converting a double that does not fit the integer type is undefined.
  if (r < 0) r += modulus;
  return static_cast<std::uint32_t>(r);
}

void put16(std::uint8_t* out, std::uint16_t v) {
  out[0] = static_cast<std::uint8_t>(v & 0xFF);
  out[1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint16_t get16(const std::uint8_t* in) { return static_cast<std::uint16_t>(in[0] | (in[1] << 8)); }
}  // namespace

std::uint16_t Position(float v) {
  // 0 is stored as 32768. The range is -3276.8 to 3276.7; 3276.8 gives 65536 and wraps to 0.
  float product = (v + 3276.8f) * 10.0f;  // both in 32-bit floats, as stored ghosts were made
  return static_cast<std::uint16_t>(lowBits(engine::math::roundHalfEven(static_cast<double>(product)), 65536.0));
}

float PositionFromStored(std::uint16_t stored) { return static_cast<float>(stored) / 10.0f - 3276.8f; }

std::uint8_t Angle(float degrees) {
  // Negative angles become 0 instead of turning round, so callers must pass 0 to 360.
  float clamped = std::isnan(degrees) ? 0.0f : std::min(std::max(degrees, 0.0f), 360.0f);
  // 90 degrees gives 63.9, stored as 64 and read back as about 90.14. 360 gives 255.6, which
  // rounds to 256 and wraps to 0, the same direction.
  float product = clamped * 0.71f;
  return static_cast<std::uint8_t>(lowBits(engine::math::roundHalfEven(static_cast<double>(product)), 256.0));
}

float AngleFromStored(std::uint8_t stored) { return static_cast<float>(stored) / 0.71f; }

void Write(std::uint8_t* out, engine::Vector3 position, engine::Vector3 eulerDegrees, bool grounded) {
  put16(out, Position(position.x));
  put16(out + 2, Position(position.y));
  put16(out + 4, Position(position.z));
  // The z angle comes before the grounded flag, x and y after it; Read must use the same offsets.
  out[6] = Angle(eulerDegrees.z);
  out[7] = grounded ? 1 : 0;
  out[8] = Angle(eulerDegrees.x);
  out[9] = Angle(eulerDegrees.y);
}

RecordedMotionData Read(const std::uint8_t* frame) {
  RecordedMotionData d;
  d.pos = {PositionFromStored(get16(frame)), PositionFromStored(get16(frame + 2)), PositionFromStored(get16(frame + 4))};
  d.rot = engine::Quaternion::euler(AngleFromStored(frame[8]), AngleFromStored(frame[9]), AngleFromStored(frame[6]));
  d.grounded = frame[7] == 1;
  return d;
}

std::vector<RecordedMotionData> ReadAll(engine::ByteView bytes) {
  const std::size_t n = bytes.size() / engine::GhostWire::kFrameBytes;
  std::vector<RecordedMotionData> records;
  if (n < 2) return records;
  records.resize(n);
  // The loop stops one short, so the last record keeps its default values.
  for (std::size_t k = 0; k + 1 < n; ++k)
    records[k] = Read(bytes.data() + engine::GhostWire::kHeaderBytes + k * engine::GhostWire::kFrameBytes);
  return records;
}

std::optional<GhostText> ReadGhostText(std::string_view ghostText) {
  auto pieces = engine::text::split(ghostText, '_', true);
  if (pieces.empty() || pieces.size() > 2) {
    engine::Log::warning("Ghost text with " + std::to_string(pieces.size()) + " parts is not played");
    return std::nullopt;
  }
  auto bytes = engine::GhostWire::ghostBytes(pieces[0]);  // logs what is wrong
  if (!bytes) return std::nullopt;
  GhostText ghost;
  if (pieces.size() == 2) {
    auto uses = engine::GhostWire::parseNitroList(pieces[1]);
    if (!uses) return std::nullopt;
    ghost.nitroUses = std::move(*uses);
    // Tells a ghost that came with a nitro list from one that had none.
    ghost.hasNitro = true;
  }
  if (!bytes->empty()) ghost.version = (*bytes)[0];
  if (bytes->size() > 1) ghost.rate = (*bytes)[1];
  ghost.frames = ReadAll(*bytes);
  return ghost;
}

}  // namespace ShadowFrames
