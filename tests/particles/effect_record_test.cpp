// The effect record as files hold it: the layout, short and long files,
// and reals that are not numbers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "particles/effect_record.h"
#include "particles/particle_system.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

// Views the string's characters as unsigned bytes in place, so the span is valid only while that
// string lives.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Writes the value little-endian: byte i takes bits 8i to 8i+7, so 0x104 at offset 12 puts 0x04 at
// 12 and 0x01 at 13. The caller must keep offset + 4 within the string.
void PutU32(std::string& s, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) s[offset + size_t(i)] = char(uint8_t(value >> (8 * i)));
}
// Stores the float's raw bit pattern, so reals land little-endian just as integers do.
void PutReal(std::string& s, size_t offset, float value) { PutU32(s, offset, std::bit_cast<uint32_t>(value)); }

// Each field gets a distinct value at its offset. The reserved word at 8 and the padding byte at
// 41 get nonzero junk, so a decoder that read them would be caught.
TEST(EffectRecord, FieldsLieAtTheirOffsets) {
  std::string bytes(kEffectRecordSize, '\0');
  PutU32(bytes, 0, 2);
  PutU32(bytes, 4, uint32_t(-1));
  PutU32(bytes, 8, 0xDEADBEEF);  // reserved: not read
  PutU32(bytes, 12, 0x104);
  PutU32(bytes, 16, 250);
  PutReal(bytes, 20, 1.5f);
  PutReal(bytes, 28, 0.25f);
  bytes[40] = 1;
  bytes[41] = 7;  // padding: not read
  PutReal(bytes, 48, 90);
  PutReal(bytes, 72, -3);
  PutReal(bytes, 80, 2);
  PutReal(bytes, 104, 0.5f);
  PutU32(bytes, 116, 0x00FF8040);
  PutReal(bytes, 124, 0.75f);
  PutReal(bytes, 128, 0.4f);
  bytes[132] = 1;
  const TEffectRecord r = DecodeEffectRecord(Bytes(bytes));
  EXPECT_EQ(r.BirthPattern, 2);
  EXPECT_EQ(r.DeathPattern, -1);
  EXPECT_EQ(r.Effect, 0x104u);
  EXPECT_EQ(r.Rate, 250);
  EXPECT_EQ(r.Duration, 1.5f);
  EXPECT_EQ(r.Life.B, 0.25f);
  EXPECT_EQ(r.Relative, 1);
  EXPECT_EQ(r.Speed.B, 90);
  EXPECT_EQ(r.Tangential.B, -3);
  EXPECT_EQ(r.Size.Middle, 2);
  EXPECT_EQ(r.Spin.Variation, 0.5f);
  EXPECT_EQ(r.ColourDeath, 0x00FF8040u);
  EXPECT_EQ(r.AlphaVariation, 0.75f);
  EXPECT_EQ(r.MiddleTime, 0.4f);
  EXPECT_EQ(r.NewestFirst, 1);

  // Written back, the record gives the same bytes less the reserved and
  // padding ones.
  std::string expected = bytes;
  // Encoding writes zeros in the reserved and padding bytes, so the expected bytes are cleared
  // there before the comparison.
  PutU32(expected, 8, 0);
  expected[41] = 0;
  EXPECT_EQ(EncodeEffectRecord(r), expected);
}

TEST(EffectRecord, AShortRunLeavesTheMissingFieldsZero) {
  TEffectRecord full;
  full.BirthPattern = 3;
  full.Rate = 40;
  full.Duration = 2;
  full.ColourBirth = 0xFFFFFFFF;
  full.NewestFirst = 1;
  const std::string bytes = EncodeEffectRecord(full);
  struct TCase {
    size_t size;
    int32_t rate;
    float duration;
    uint32_t colourBirth;
  };
  // Prefix lengths straddle field edges. With 16 bytes the Rate at 16 is absent and reads 0. With
  // 17 bytes its low byte alone gives 40, since 40 fits in one byte. With 110 bytes only the two
  // low bytes of the colour at 108 are present, which gives 0xFFFF.
  for (const TCase& c : {TCase{0, 0, 0, 0}, TCase{16, 0, 0, 0}, TCase{17, 40, 0, 0}, TCase{23, 40, 0, 0}, TCase{110, 40, 2, 0xFFFF},
                         TCase{135, 40, 2, 0xFFFFFFFF}}) {
    SCOPED_TRACE(c.size);
    const TEffectRecord r = DecodeEffectRecord(Bytes(bytes.substr(0, c.size)));
    EXPECT_EQ(r.BirthPattern, c.size >= 4 ? 3 : 0);
    EXPECT_EQ(r.Rate, c.rate);
    EXPECT_EQ(r.Duration, c.duration);
    EXPECT_EQ(r.ColourBirth, c.colourBirth);
    // NewestFirst is the byte at 132, so it appears only when more than 132 bytes are given.
    EXPECT_EQ(r.NewestFirst, c.size > 132 ? 1 : 0);
  }
}

TEST(EffectRecord, RealsWithoutASizeAreHeldToFiniteValues) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kMax = std::numeric_limits<float>::max();
  struct TCase {
    float stored, read;
  };
  // Either sign of NaN reads as 0, and infinities clamp to the largest finite float of the same
  // sign. Finite values pass through unchanged, including the subnormal -1e-40.
  for (const TCase& c : {TCase{std::nanf(""), 0}, TCase{-std::nanf(""), 0}, TCase{kInf, kMax}, TCase{-kInf, -kMax},
                         TCase{kMax, kMax}, TCase{-1e-40f, -1e-40f}}) {
    std::string bytes(kEffectRecordSize, '\0');
    // These offsets hold Duration, Life.A, Size.Variation and MiddleTime, in the order checked
    // below.
    for (size_t offset : {20, 24, 88, 128}) PutReal(bytes, offset, c.stored);
    const TEffectRecord r = DecodeEffectRecord(Bytes(bytes));
    for (float v : {r.Duration, r.Life.A, r.Size.Variation, r.MiddleTime}) EXPECT_EQ(v, c.read) << c.stored;
  }
}

TEST(EffectRecord, FilesLoadTheirFirstBytesOnly) {
  test::TTempFolder folder;
  TEffectRecord record;
  record.Rate = 0x12345;
  record.NewestFirst = 1;
  const std::filesystem::path whole = folder.Write("whole.psi", EncodeEffectRecord(record) + "trailing bytes");
  const std::filesystem::path shortFile = folder.Write("short.psi", EncodeEffectRecord(record).substr(0, 18));
  const std::filesystem::path empty = folder.Write("empty.psi", "");
  // A file of 4 GiB (sparse): only its first 136 bytes are read.
  const std::filesystem::path huge = folder.Write("huge.psi", EncodeEffectRecord(record));
  std::filesystem::resize_file(huge, uint64_t(4) << 30);

  TXParticleSystem system(10);
  EXPECT_TRUE(system.LoadFromFile(whole));
  EXPECT_EQ(system.Record(), record);
  EXPECT_TRUE(system.LoadFromFile(shortFile));
  // The 18-byte file holds offsets 16 and 17, the bytes 0x45 and 0x23 of 0x12345, so the Rate
  // reads 0x2345. Every later field stays zero.
  EXPECT_EQ(system.Record().Rate, 0x2345) << "two bytes of the rate were there";
  EXPECT_EQ(system.Record().NewestFirst, 0);
  EXPECT_TRUE(system.LoadFromFile(huge));
  EXPECT_EQ(system.Record(), record);
  // No file, or no byte: the record stays as it was.
  EXPECT_FALSE(system.LoadFromFile(folder / "missing.psi"));
  EXPECT_FALSE(system.LoadFromFile(empty));
  EXPECT_EQ(system.Record(), record);
}

}  // namespace
}  // namespace kw
