// The record file's codec: the 80-bit extended real in both directions, the
// record layout, and a reader that survives any bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "scene/state_record.h"
#include "state_record_bytes.h"
#include "scene/state_record_json.h"

namespace kw::test {
namespace {

// Fills a TExtended from a list of byte values in order and leaves any bytes not listed at zero.
// Each int is cut down to uint8_t.
TExtended Bytes(std::initializer_list<int> b) {
  TExtended out{};
  size_t i = 0;
  for (int v : b) out[i++] = uint8_t(v);
  return out;
}

// A double together with the ten bytes expected for it in the 80-bit extended format. The first
// eight bytes hold the mantissa with its explicit integer bit, least significant byte first. The
// last two hold the sign bit and the 15-bit biased exponent.
struct TExtendedCase {
  const char* what;
  double value;
  TExtended bytes;
};

// Every value here is one that an extended real holds exactly, so conversion must be lossless in
// both directions. The cases cover both zeros, the largest and least subnormal doubles, and
// infinity.
const TExtendedCase kExact[] = {
    {"zero", 0.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    {"negative zero", -0.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80})},
    {"one", 1.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
    {"one and a half", 1.5, Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
    {"minus two", -2.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0})},
    {"a tenth", 0.1, Bytes({0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})},
    {"largest double", std::numeric_limits<double>::max(),
     Bytes({0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43})},
    {"least subnormal double", std::numeric_limits<double>::denorm_min(),
     Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B})},
    {"infinity", std::numeric_limits<double>::infinity(), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})},
};

// Compares the bit patterns of the double read back with memcmp rather than ==. This is so that
// negative zero is not accepted where positive zero was written, since -0.0 == 0.0 holds.
TEST(StateRecordExtended, DoublesTravelExactlyBothWays) {
  for (const TExtendedCase& c : kExact) {
    EXPECT_EQ(ExtendedFromDouble(c.value), c.bytes) << c.what;
    const double back = DoubleFromExtended(c.bytes);
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.what;
    EXPECT_TRUE(ExtendedIsDouble(c.bytes)) << c.what;
  }
  // NaN is checked apart from the table because NaN never compares equal and its payload bytes are
  // not pinned down.
  EXPECT_TRUE(std::isnan(DoubleFromExtended(ExtendedFromDouble(std::nan("")))));
}

// Extended reals that no double holds: the nearest double, ties to even.
TEST(StateRecordExtended, OtherExtendedRealsRoundToTheNearestDouble) {
  // ulp is the gap between 1 and the next double up. The cases place extended mantissa bits below
  // it to force rounding.
  const double one = 1.0, ulp = std::ldexp(1.0, -52);
  struct TCase {
    const char* what;
    TExtended bytes;
    double expected;
  } cases[] = {
      // 1 + 2^-53 exactly between 1 and 1 + ulp: to the even one, 1.
      {"tie to even, down", Bytes({0x00, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), one},
      // 1 + ulp + 2^-53: between 1 + ulp and 1 + 2 ulp, to the even 1 + 2 ulp.
      {"tie to even, up", Bytes({0x00, 0x0C, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), one + 2 * ulp},
      {"above the tie", Bytes({0x01, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), one + ulp},
      {"rounds up into the next power", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}), 2.0},
      {"beyond the double range", Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x44}),
       std::numeric_limits<double>::infinity()},
      {"below the double range", Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x30}), 0.0},
      {"half the least subnormal: tie to zero", Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B}), 0.0},
      {"three quarters of the least subnormal", Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCC, 0x3B}),
       std::numeric_limits<double>::denorm_min()},
      {"denormal extended", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0.0},
      {"unnormal: no integer bit", Bytes({0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}), 0.5},
  };
  // None of these round-trips exactly, so ExtendedIsDouble must reject every one, even when the
  // rounded double is finite.
  for (const auto& c : cases) {
    EXPECT_EQ(DoubleFromExtended(c.bytes), c.expected) << c.what;
    EXPECT_FALSE(ExtendedIsDouble(c.bytes)) << c.what;
  }
}


TEST(StateRecordLayout, EachTypeIsWrittenByteForByte) {
  const struct {
    TStateRecord record;
    std::string bytes;
  } cases[] = {
      {MakeRecord(0x01020304, "VIS", rtInteger, -1), std::string("\x04\x03\x02\x01\x03\x00\x00\x00VISI\xFF\xFF\xFF\xFF", 16)},
      {MakeRecord(7, "RX", rtExtended, 0, 1.5), std::string("\x07\0\0\0\x02\0\0\0RXE\0\0\0\0\0\0\0\xC0\xFF\x3F", 21)},
      {MakeRecord(-2, "W", rtWord, 0xBEEF), std::string("\xFE\xFF\xFF\xFF\x01\0\0\0WW\xEF\xBE", 12)},
      {MakeRecord(5, "T", rtElement, 300), std::string("\x05\0\0\0\x01\0\0\0TO\x2C\x01\0\0", 14)},
      {MakeRecord(5, "TAG", rtString, 0, 0, "hi"), Le32(5) + Le32(3) + "TAGS" + Le32(2) + "hi"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendStateRecord(out, c.record);
    EXPECT_EQ(out, c.bytes) << c.record.Name;
  }
}

// Every record kind, then reading it back.
std::string SampleFile() {
  // The trailing numbers are each record's start offset. The first record takes 4 + 4 + 1 + 1 + 4
  // = 14 bytes, and the E record after it takes 20 more, ending at 34. The cut test reuses these
  // offsets.
  return Le32(1) + Le32(1) + "A" + "I" + Le32(-7) +                                       // 0
         Le32(1) + Le32(1) + "B" + "E" + std::string("\0\0\0\0\0\0\0\xC0\xFF\x3F", 10) +  // 14
         Le32(2) + Le32(1) + "C" + "W" + std::string("\x34\x12", 2) +                     // 34
         Le32(2) + Le32(1) + "D" + "O" + Le32(9) +                                        // 46
         Le32(3) + Le32(1) + "E" + "S" + Le32(3) + "xyz";                                 // 60
}

// Once the data is used up, Next keeps returning End on every later call.
TEST(StateRecordReader, ReadsEveryType) {
  const std::string file = SampleFile();
  TStateRecordReader reader(file);
  TStateRecord r;
  ASSERT_EQ(reader.Next(r), TStateRecordReader::Record);
  EXPECT_EQ(r.Key, 1);
  EXPECT_EQ(r.Name, "A");
  EXPECT_EQ(r.Integer, -7);
  ASSERT_EQ(reader.Next(r), TStateRecordReader::Record);
  EXPECT_EQ(r.Type, 'E');
  EXPECT_EQ(r.Real, 1.5);
  ASSERT_EQ(reader.Next(r), TStateRecordReader::Record);
  EXPECT_EQ(r.Integer, 0x1234);
  ASSERT_EQ(reader.Next(r), TStateRecordReader::Record);
  EXPECT_EQ(r.Type, 'O');
  EXPECT_EQ(r.Integer, 9);
  ASSERT_EQ(reader.Next(r), TStateRecordReader::Record);
  EXPECT_EQ(r.Text, "xyz");
  EXPECT_EQ(reader.Next(r), TStateRecordReader::End);
  EXPECT_EQ(reader.Next(r), TStateRecordReader::End);
}

// Cut anywhere, the records before the cut are read and the rest is one
// truncated record; a cut between records is a clean end.
TEST(StateRecordReader, ACutAnywhereKeepsTheWholeRecordsBeforeIt) {
  const std::string file = SampleFile();
  // The record boundaries, with the file size last as the end of the final record.
  const size_t starts[] = {0, 14, 34, 46, 60, file.size()};
  // Tries every prefix length from empty to the whole file and counts the records Next yields
  // before it stops.
  for (size_t cut = 0; cut <= file.size(); ++cut) {
    TStateRecordReader reader(std::string_view(file).substr(0, cut));
    TStateRecord r;
    size_t whole = 0;
    TStateRecordReader::TStep step;
    while ((step = reader.Next(r)) == TStateRecordReader::Record) ++whole;
    // expected counts the boundaries after the first that lie at or before the cut. For a cut at
    // 40, both 14 and 34 qualify, so two whole records are read. Because 40 is not a boundary, the
    // third read must report Truncated.
    size_t expected = 0;
    while (expected + 1 < std::size(starts) && starts[expected + 1] <= cut) ++expected;
    EXPECT_EQ(whole, expected) << "cut at " << cut;
    // A cut exactly at a record start, or at the file's end, leaves no partial bytes and must
    // therefore end cleanly.
    const bool boundary = starts[expected] == cut;
    EXPECT_EQ(step, boundary ? TStateRecordReader::End : TStateRecordReader::Truncated) << "cut at " << cut;
    // Nothing is read after a truncated record.
    EXPECT_EQ(reader.Next(r), TStateRecordReader::End) << "cut at " << cut;
  }
}

// Each case lists the results of successive Next calls. A negative name length reads as an empty
// name, so the next byte is taken as the type. Lengths reaching past the data give Truncated.
TEST(StateRecordReader, HostileLengthsAndTypes) {
  struct TCase {
    const char* what;
    std::string bytes;
    std::vector<TStateRecordReader::TStep> steps;
  } cases[] = {
      {"negative name length: no name",
       Le32(1) + Le32(-5) + "I" + Le32(3),
       {TStateRecordReader::Record, TStateRecordReader::End}},
      {"huge name length", Le32(1) + Le32(INT32_MAX) + "abc", {TStateRecordReader::Truncated}},
      {"negative string length: empty text",
       Le32(1) + Le32(1) + "N" + "S" + Le32(-100) + Le32(1) + Le32(1) + "M" + "I" + Le32(2),
       {TStateRecordReader::Record, TStateRecordReader::Record, TStateRecordReader::End}},
      {"huge string length", Le32(1) + Le32(1) + "N" + "S" + Le32(INT32_MAX) + "ab", {TStateRecordReader::Truncated}},
      {"unknown type: reading goes on after the type byte",
       Le32(1) + Le32(1) + "N" + "Z" + Le32(1) + Le32(1) + "M" + "I" + Le32(2),
       {TStateRecordReader::UnknownType, TStateRecordReader::Record, TStateRecordReader::End}},
      {"a type byte missing", Le32(1) + Le32(1) + "N", {TStateRecordReader::Truncated}},
      {"empty", "", {TStateRecordReader::End}},
  };
  // Only as many Next calls are made as steps are listed, so nothing is asserted after the last
  // listed step.
  for (const auto& c : cases) {
    TStateRecordReader reader(c.bytes);
    TStateRecord r;
    for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(reader.Next(r), c.steps[i]) << c.what << " step " << i;
  }
  // Reads case 2 again to check that its negative string length leaves Text empty rather than
  // failing the record.
  TStateRecordReader reader(cases[2].bytes);
  TStateRecord r;
  reader.Next(r);
  EXPECT_EQ(r.Text, "");
}

// The names that look alike, such as KEYX, IDS, EEX and FILERSX, show that a name is matched
// whole, not by prefix or suffix.
TEST(StateRecordNames, UnsavedNames) {
  for (const char* name : {"NOTSAVE", "ID", "CURKEY", "FILERS", "INTERPOL", "INTERPOLSC", "MSKEEP", "KEY", "EXINIT", "EX"})
    EXPECT_TRUE(IsUnsavedName(name)) << name;
  for (const char* name : {"VIS", "TAG", "KEYX", "IDS", "RX", "EEX", "FILERSX"}) EXPECT_FALSE(IsUnsavedName(name)) << name;
}

// Text is converted to UTF-8. An extended real that no double holds keeps its ten bytes as hex
// beside the rounded value. An unknown type gives its character code and an unknown flag, and
// reading goes on after it.
TEST(StateRecordJson, OneObjectPerRecord) {
  const std::string file = Le32(3) + Le32(3) + "TAG" + "S" + Le32(2) + "\xE0\xE1" +    // Windows-1251 text
                           Le32(3) + Le32(2) + "RX" + "E" + std::string("\0\0\0\0\0\0\0\xC0\xFF\x3F", 10) +
                           Le32(3) + Le32(1) + "F" + "E" + std::string("\x00\x04\0\0\0\0\0\x80\xFF\x3F", 10) +
                           Le32(3) + Le32(1) + "P" + "O" + Le32(7) +
                           Le32(3) + Le32(1) + "Q" + "?" +
                           Le32(3) + Le32(1) + "W" + "W" + std::string("\x10", 1);
  // The W record lacks one of its two value bytes. It starts at 18 + 21 + 20 + 14 + 10 = 83, so
  // truncated_at is that record's start offset.
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"key": 3, "name": "TAG", "type": "S", "value": "\u0430\u0431"},
    {"key": 3, "name": "RX", "type": "E", "value": 1.5},
    {"key": 3, "name": "F", "type": "E", "value": 1.0, "extended": "0004000000000080ff3f"},
    {"key": 3, "name": "P", "type": "O", "value": 7},
    {"key": 3, "name": "Q", "type": 63, "unknown": true},
    {"truncated_at": 83}])");
  EXPECT_EQ(StateRecordsToJson(file), expected);
}

}  // namespace
}  // namespace kw::test
