#pragma once
// Little-endian binary writer and reader. The reader checks every length against the bytes left and
// keeps a sticky error flag: after the first short or bad read every read gives zero or empty, so a
// short or hostile input ends the parse cleanly and the caller checks ok() once at the end.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/codecs/Bytes.h"

namespace engine {

class BinaryWriter {
 public:
  void u8(std::uint8_t v) { out_.push_back(v); }
  void i8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
  void u16(std::uint16_t v) { put(v, 2); }
  void i16(std::int16_t v) { put(static_cast<std::uint16_t>(v), 2); }
  void u32(std::uint32_t v) { put(v, 4); }
  void i32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
  void u64(std::uint64_t v) { put(v, 8); }
  void i64(std::int64_t v) { put(static_cast<std::uint64_t>(v), 8); }
  void f32(float v);
  void f64(double v);
  void bytes(ByteView b) { out_.insert(out_.end(), b.begin(), b.end()); }
  // Length in bytes as a 7-bit varint (low groups first, top bit = more follows), then the UTF-8 bytes.
  void string(std::string_view utf8);
  void varint(std::uint32_t v);

  const Bytes& data() const { return out_; }
  Bytes take() { return std::move(out_); }
  std::size_t size() const { return out_.size(); }

 private:
  void put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  Bytes out_;
};

class BinaryReader {
 public:
  explicit BinaryReader(ByteView data) : data_(data) {}
  BinaryReader(Bytes&&) = delete;  // the reader only views its input: keep the bytes alive

  std::uint8_t u8() { return static_cast<std::uint8_t>(get(1)); }
  std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::uint64_t u64() { return get(8); }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  float f32();
  double f64();
  // `n` bytes, or empty (and the error flag) when fewer are left.
  Bytes bytes(std::size_t n);
  // A string written by BinaryWriter::string; its length must fit in what is left.
  std::string string();
  // At most five groups; a longer or unfinished one is an error.
  std::uint32_t varint();

  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == data_.size(); }
  std::size_t remaining() const { return data_.size() - pos_; }
  std::size_t position() const { return pos_; }
  // Marks the input bad (for checks of values the reader cannot know, such as a version).
  void fail() { ok_ = false; pos_ = data_.size(); }

 private:
  bool take(std::size_t n) {
    if (!ok_ || n > remaining()) {
      fail();
      return false;
    }
    return true;
  }
  std::uint64_t get(int n) {
    if (!take(static_cast<std::size_t>(n))) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += static_cast<std::size_t>(n);
    return v;
  }
  ByteView data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace engine
