#include "engine/codecs/Binary.h"

#include <bit>

namespace engine {

void BinaryWriter::f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
void BinaryWriter::f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }

void BinaryWriter::varint(std::uint32_t v) {
  while (v >= 0x80) {
    u8(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  u8(static_cast<std::uint8_t>(v));
}

void BinaryWriter::string(std::string_view utf8) {
  varint(static_cast<std::uint32_t>(utf8.size()));
  bytes(asBytes(utf8));
}

float BinaryReader::f32() { return std::bit_cast<float>(u32()); }
double BinaryReader::f64() { return std::bit_cast<double>(u64()); }

Bytes BinaryReader::bytes(std::size_t n) {
  if (!take(n)) return {};
  Bytes out(data_.begin() + static_cast<std::ptrdiff_t>(pos_), data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += n;
  return out;
}

std::uint32_t BinaryReader::varint() {
  std::uint32_t v = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    std::uint8_t b = u8();
    if (!ok_) return 0;
    if (shift == 28 && b > 0x0F) break;  // more than 32 bits
    v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return v;
  }
  fail();
  return 0;
}

std::string BinaryReader::string() {
  std::uint32_t n = varint();
  if (!take(n)) return {};
  std::string out(reinterpret_cast<const char*>(data_.data()) + pos_, n);
  pos_ += n;
  return out;
}

}  // namespace engine
