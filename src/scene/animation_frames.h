// The frame table of a keyframe animation: one row per frame, one record
// per actor drawn in that frame, built from the keys by interpolating each
// actor's place, scale, turn and opacity between consecutive keys. The rules
// are in docs/animations.md.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kw {

class TKwAnim;
struct TKwIm;

// One actor in one frame.
struct TAnimFrame {
  TKwIm* Image = nullptr;   // picture entry (lives for the whole run)
  int32_t Pattern = 0;      // pattern of the picture
  uint32_t Colour = 0xFFFFFFFF;
  uint32_t Effect = 0x504;
  double X = 0, Y = 0;      // centre, relative to the animation's GetAbsX, GetAbsY
  double Scale = 1;
  double Angle = 0;         // degrees; the animation's Angle is added when drawn
  double ScaleX = 1, ScaleY = 1;
};

// Rows of records, stored flat: row r holds records rowStart_[r] to
// rowStart_[r + 1] - 1.
class TAnimFrames {
 public:
  // Bounds of one table, so that an animation of many keys with large
  // counts can neither exhaust memory nor take long to build: keys whose
  // frames would take the table past either bound are left out, with all
  // keys after them. 2^20 frames are almost ten hours at 30 frames a
  // second; 2^20 records take 72 MiB.
  static constexpr int64_t kMaxFrames = int64_t(1) << 20;
  static constexpr int64_t kMaxRecords = int64_t(1) << 20;

  // N, the number of rows.
  int32_t RowCount() const { return int32_t(rowStart_.size()) - 1; }
  // The records of row `row`; none outside 0 to N - 1.
  std::span<const TAnimFrame> Row(int64_t row) const;
  size_t RecordCount() const { return records_.size(); }

  void Clear();
  // Appends `rows` rows of `perRow` records each, default records that the
  // caller fills; answers the first of them.
  TAnimFrame* AddRows(int32_t rows, int32_t perRow);
  // Every record, in row order (the direction pass runs over all).
  std::span<TAnimFrame> AllRecords() { return records_; }

 private:
  std::vector<TAnimFrame> records_;
  std::vector<uint32_t> rowStart_ = {0};
};

// Builds the table of `anim` from its keys and their image children as they
// stand now (the animation's Interpol, Angle, Rep and position, each key's
// Count and Morph, each actor's place, picture, pattern and colour).
// Actors whose picture has no texture are left out.
void BuildFrameTable(const TKwAnim& anim, TAnimFrames& table);

}  // namespace kw
