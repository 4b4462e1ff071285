// The one reader of binary files from outside: a position over bytes it does
// not own, handing out explicit little-endian fields and byte runs, each
// checked against the bytes that remain before anything is read.
//
// A read that does not fit answers 0 (or an empty run), consumes nothing and
// marks the reader failed. The failure is sticky: every later read, skip and
// seek fails too, and Remaining() is 0, so a reader can take a whole group
// of fields and check Ok() once at the end, and a field past the end of a
// header simply reads as 0. Counts from the file are checked with Holds()
// before they size an allocation.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace kw {

class TByteReader {
 public:
  TByteReader() = default;
  TByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0), limit_(size_) {}
  explicit TByteReader(std::span<const uint8_t> bytes) : TByteReader(bytes.data(), bytes.size()) {}
  explicit TByteReader(std::string_view bytes)
      : TByteReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) {}

  size_t Size() const { return size_; }
  size_t Position() const { return pos_; }
  // Bytes left to read; 0 once the reader has failed.
  size_t Remaining() const { return limit_ - pos_; }
  bool AtEnd() const { return pos_ >= limit_; }
  bool Ok() const { return !failed_; }
  bool Failed() const { return failed_; }
  // Whether `count` items of `each` bytes fit in what remains (no overflow,
  // whatever the count).
  bool Holds(uint64_t count, uint64_t each = 1) const {
    return each == 0 || count <= Remaining() / each;
  }
  // Marks the reader failed: for a field that was read whole but holds a
  // value the format forbids, so that the group's one check catches it.
  void Fail() {
    failed_ = true;
    limit_ = pos_;
  }

  uint8_t U8() { return Fits(1) ? data_[pos_++] : Missing(); }
  uint16_t U16() { return Field<uint16_t>(); }
  int16_t I16() { return int16_t(U16()); }
  uint32_t U32() { return Field<uint32_t>(); }
  int32_t I32() { return int32_t(U32()); }
  uint64_t U64() { return Field<uint64_t>(); }
  double F64() { return std::bit_cast<double>(U64()); }

  // The next `count` bytes; empty (and failed) when fewer remain.
  std::span<const uint8_t> Bytes(size_t count) {
    if (failed_ || count > Remaining()) return Missing(), std::span<const uint8_t>();
    const uint8_t* at = data_ + pos_;
    pos_ += count;
    return {at, count};
  }
  std::string_view Chars(size_t count) {
    const std::span<const uint8_t> run = Bytes(count);
    return {reinterpret_cast<const char*>(run.data()), run.size()};
  }
  // A signed 32-bit byte count and that many bytes; failed, with nothing
  // consumed, when the count is negative or runs past the end.
  std::string_view CountedChars() {
    const size_t start = pos_;
    const int32_t count = I32();
    if (count < 0 || size_t(count) > Remaining()) {
      pos_ = start;
      Fail();
      return {};
    }
    return Chars(size_t(count));
  }
  // The bytes before the next `delimiter`, which is consumed but not
  // returned; the rest of the bytes when there is none. Empty at the end
  // (which is no failure: AtEnd tells the two apart).
  std::string_view Until(char delimiter);

  bool Skip(size_t count) {
    Bytes(count);
    return Ok();
  }
  // Moves to an absolute position, at most Size(); failed beyond it.
  bool Seek(size_t position);

 private:
  bool Fits(size_t count) const { return count <= limit_ - pos_; }
  uint8_t Missing() {
    Fail();
    return 0;
  }
  // A little-endian field of T's width, 0 when it does not fit. One load
  // on a little-endian machine.
  template <typename T>
  T Field() {
    if (!Fits(sizeof(T))) return Missing();
    T value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, data_ + pos_, sizeof(T));
    } else {
      for (size_t i = sizeof(T); i-- > 0;) value = T(value << 8 | data_[pos_ + i]);
    }
    pos_ += sizeof(T);
    return value;
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  // The end of what may still be read: Size(), or the position of the
  // first failure, so that one compare refuses every later read.
  size_t limit_ = 0;
  bool failed_ = false;
};

}  // namespace kw
