/*
 * Tests TByteReader, a cursor over a byte span that reads little-endian integers and doubles, runs
 * of bytes, counted strings and delimited runs. One table drives each kind of read on a fresh
 * reader whose bytes either just fit or fall one byte short. For each case it checks the reported
 * success together with Ok, Failed, Position, Remaining and Size. Other tests establish several
 * rules. A failed read consumes nothing, and the failure then sticks so later reads give zero or
 * empty. Seek moves either way, Holds multiplies counts without wrapping, and a null pointer or
 * default construction gives an empty reader.
 */
#include "platform/base/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace kw {
namespace {

// Largest size_t, far beyond any buffer: runs, skips and seeks of this size must fail and leave
// the position at 0.
constexpr size_t kHuge = std::numeric_limits<size_t>::max();

TEST(ByteReaderTest, FieldsAreLittleEndian) {
  // In order these are a u8 01, a u16 0x0302, a u32 0x07060504, an i32 FE FF FF FF = -2, the
  // double 1.5 (six zero bytes then F8 3F) and a u64 whose low byte 88 comes first; 1+2+4+4+8+8 =
  // 27 bytes, so AtEnd holds after the last read.
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFF, 0xFF,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, 0x88, 0x77, 0x66,
                                      0x55, 0x44, 0x33, 0x22, 0x11};
  TByteReader in(bytes);
  EXPECT_EQ(in.U8(), 0x01);
  EXPECT_EQ(in.U16(), 0x0302);
  EXPECT_EQ(in.U32(), 0x07060504u);
  EXPECT_EQ(in.I32(), -2);
  EXPECT_EQ(in.F64(), 1.5);
  EXPECT_EQ(in.U64(), 0x1122334455667788u);
  EXPECT_TRUE(in.Ok());
  EXPECT_TRUE(in.AtEnd());

  // FF FF is -1; 00 80 puts 0x80 in the high byte, giving 0x8000, which is INT16_MIN.
  const std::vector<uint8_t> negative = {0xFF, 0xFF, 0x00, 0x80};
  TByteReader signedFields(negative);
  EXPECT_EQ(signedFields.I16(), -1);
  EXPECT_EQ(signedFields.I16(), INT16_MIN);
}

// One read on a fresh reader over `size` bytes (all 0x41, except that a
// counted string's count is written in front where the case says so).
struct TReadCase {
  // Label given to SCOPED_TRACE so a failing case names itself.
  const char* what;
  std::vector<uint8_t> bytes;
  std::function<bool(TByteReader&)> read;  // the read's own answer of success, where it has one
  // Expected success, which is also the expected Ok() and the negation of Failed() after the read.
  bool ok;
  size_t position;  // after the read
};

std::vector<uint8_t> Filled(size_t size) { return std::vector<uint8_t>(size, 0x41); }
// Writes count as four little-endian bytes, so -1 becomes FF FF FF FF and Counted(3, 3) gives 03
// 00 00 00 41 41 41.
std::vector<uint8_t> Counted(int32_t count, size_t bytesAfter) {
  std::vector<uint8_t> out = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
  out.resize(4 + bytesAfter, 0x41);
  return out;
}

std::vector<TReadCase> ReadCases() {
  // Each read is compared with the 0x41 filler, so a failed read, which returns zero, yields
  // false.
  const auto u8 = [](TByteReader& in) { return in.U8() == 0x41; };
  const auto u16 = [](TByteReader& in) { return in.U16() == 0x4141; };
  const auto u32 = [](TByteReader& in) { return in.U32() == 0x41414141u; };
  const auto u64 = [](TByteReader& in) { return in.U64() == 0x4141414141414141u; };
  const auto bytes = [](size_t n) {
    return [n](TByteReader& in) { return in.Bytes(n).size() == n; };
  };
  // Success here means a non-empty string, which is why every succeeding counted case has a
  // positive count.
  const auto counted = [](TByteReader& in) { return !in.CountedChars().empty(); };
  const auto skip = [](size_t n) { return [n](TByteReader& in) { return in.Skip(n); }; };
  const auto seek = [](size_t to) { return [to](TByteReader& in) { return in.Seek(to); }; };
  // Every failing case expects position 0 because a read that does not fit consumes nothing; the
  // exact counted string ends at 7, its 4 count bytes plus 3 characters.
  return {
      {"u8 at the exact end", Filled(1), u8, true, 1},
      {"u8 of nothing", Filled(0), u8, false, 0},
      {"u16 at the exact end", Filled(2), u16, true, 2},
      {"u16 one byte short", Filled(1), u16, false, 0},
      {"u32 at the exact end", Filled(4), u32, true, 4},
      {"u32 one byte short", Filled(3), u32, false, 0},
      {"u64 at the exact end", Filled(8), u64, true, 8},
      {"u64 one byte short", Filled(7), u64, false, 0},
      {"run to the exact end", Filled(5), bytes(5), true, 5},
      {"run one byte short", Filled(5), bytes(6), false, 0},
      {"run of a huge count", Filled(5), bytes(kHuge), false, 0},
      {"run of nothing", Filled(0), bytes(0), true, 0},
      {"counted string to the exact end", Counted(3, 3), counted, true, 7},
      {"counted string one byte short", Counted(3, 2), counted, false, 0},
      {"counted string of a negative count", Counted(-1, 8), counted, false, 0},
      {"counted string of the largest count", Counted(INT32_MAX, 8), counted, false, 0},
      {"counted string cut in its count", Filled(3), counted, false, 0},
      {"skip to the exact end", Filled(4), skip(4), true, 4},
      {"skip one byte past the end", Filled(4), skip(5), false, 0},
      {"skip a huge count", Filled(4), skip(kHuge), false, 0},
      {"seek to the end", Filled(4), seek(4), true, 4},
      {"seek one byte past the end", Filled(4), seek(5), false, 0},
      {"seek a huge way", Filled(4), seek(kHuge), false, 0},
  };
}

TEST(ByteReaderTest, EveryReadIsCheckedAgainstWhatRemains) {
  for (const TReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.what);
    TByteReader in(c.bytes);
    EXPECT_EQ(c.read(in), c.ok);
    EXPECT_EQ(in.Ok(), c.ok);
    EXPECT_EQ(in.Failed(), !c.ok);
    EXPECT_EQ(in.Position(), c.position);
    // Once failed, Remaining is expected to be 0 even though Position stays where the failure left
    // it.
    EXPECT_EQ(in.Remaining(), c.ok ? c.bytes.size() - c.position : 0u);
    EXPECT_EQ(in.Size(), c.bytes.size());
  }
}

TEST(ByteReaderTest, FailureIsStickyAndReadsAsZero) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
  TByteReader in(bytes);
  EXPECT_EQ(in.U32(), 0x04030201u);
  EXPECT_EQ(in.U32(), 0u);  // two bytes left: fails, consumes nothing
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Position(), 4u);
  // What would have fitted before the failure no longer does.
  EXPECT_EQ(in.U8(), 0);
  EXPECT_EQ(in.U16(), 0);
  EXPECT_TRUE(in.Bytes(0).empty());
  // Even zero-length skips and seeks report false after a failure.
  EXPECT_FALSE(in.Skip(0));
  EXPECT_FALSE(in.Seek(0));
  EXPECT_TRUE(in.Until('\n').empty());
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Holds(1));
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Position(), 4u);

  // A value the format forbids fails the group the same way.
  TByteReader checked(bytes);
  checked.U16();
  // Fail marks the reader failed from outside; afterwards reads return 0 and the position stays at
  // 2, as after a short read.
  checked.Fail();
  EXPECT_EQ(checked.U8(), 0);
  EXPECT_EQ(checked.Position(), 2u);
}

TEST(ByteReaderTest, SeekMovesBothWaysWithinTheBytes) {
  const std::vector<uint8_t> bytes = {10, 20, 30, 40};
  TByteReader in(bytes);
  ASSERT_TRUE(in.Seek(3));
  EXPECT_EQ(in.U8(), 40);
  ASSERT_TRUE(in.Seek(1));
  EXPECT_EQ(in.U16(), 30 << 8 | 20);
  EXPECT_TRUE(in.Ok());
}

TEST(ByteReaderTest, HoldsGuardsCountsOfAnySize) {
  const std::vector<uint8_t> bytes(12);
  TByteReader in(bytes);
  struct TCase {
    uint64_t count, each;
    bool holds;
  } cases[] = {
      {3, 4, true},
      {4, 4, false},
      {12, 1, true},
      {13, 1, false},
      {0, 13, true},
      {UINT64_MAX, 13, false},
      {UINT64_MAX / 2 + 1, 2, false},  // the product would wrap to 0
      {UINT64_MAX, 0, true},
  };
  // Holds(count, each) asks whether count times each bytes remain; the wrapping cases must be
  // false, and a zero factor holds for any other.
  for (const TCase& c : cases) EXPECT_EQ(in.Holds(c.count, c.each), c.holds) << c.count << " x " << c.each;
  EXPECT_TRUE(in.Ok());
}

TEST(ByteReaderTest, UntilHandsOutDelimitedRuns) {
  // The empty line between "bc" and "d" comes out as an empty run; the delimiter is consumed but
  // not returned, and the last run ends at the end of the bytes without one.
  TByteReader in(std::string_view("a\nbc\n\nd"));
  EXPECT_EQ(in.Until('\n'), "a");
  EXPECT_EQ(in.Until('\n'), "bc");
  EXPECT_EQ(in.Until('\n'), "");
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(in.Until('\n'), "d");
  EXPECT_TRUE(in.AtEnd());
  // At the end Until returns empty without failing the reader.
  EXPECT_EQ(in.Until('\n'), "");
  EXPECT_TRUE(in.Ok());
}

TEST(ByteReaderTest, NoBytesReadsNothing) {
  // A null pointer with a nonzero size counts as no bytes: Size is 0 and the first read fails.
  TByteReader none(nullptr, 16);
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_EQ(none.U8(), 0);
  EXPECT_TRUE(none.Failed());
  TByteReader empty;
  EXPECT_TRUE(empty.AtEnd());
  // Asking for zero characters from an empty reader is not a failure, so Ok stays true.
  EXPECT_TRUE(empty.Chars(0).empty());
  EXPECT_TRUE(empty.Ok());
}

}  // namespace
}  // namespace kw
