// Columns of falling pieces (a match game's board): the image is a column,
// its image children are the pieces, stacked from the column's top in
// slots one piece high. The game marks a piece for removal by giving it the
// Tag "DEL"; the helper, called every tick, does the rest:
//   1. A marked piece fades out, its hxTrans falling by 50 a call. Once
//      invisible it is refilled: a random frame below the game's number of
//      colours (COLS), the mark cleared, and it is put just above the
//      column's topmost piece, still invisible.
//   2. An unmarked piece that is not fully opaque fades in by 25 a call.
//   3. The pieces are ranked by height, the lowest first, and each moves
//      10 pixels a call toward its slot: the lowest to the bottom slot, the
//      next above it, and so on; so the pieces above a removed one fall
//      into its place and the refilled piece drops in from the top.
// While anything fades or moves the column is "moving": MOVING of the
// image and of its parent are 1, else 0, so the game takes no clicks
// meanwhile.
#include <algorithm>

#include "platform/base/codepage.h"
#include "scene/game_helpers.h"
#include "scriptlib/script_clock.h"

namespace kw {

namespace {

constexpr int32_t kFadeOutStep = 50;
constexpr int32_t kFadeInStep = 25;
constexpr double kFallStep = 10;

bool Marked(TKwElement& piece) {
  std::optional<TValue> tag = ValueAt(piece, "TAG");
  return tag && AsciiEqualNoCase(tag->ToString(), "DEL");
}

// One call of the column's rule with `colours` frames to refill from;
// answers whether anything faded or moved.
bool StepColumn(TKwElement& column, int32_t colours) {
  std::vector<TKwElement*> pieces = ImageChildren(column);
  if (pieces.empty()) return false;
  const double slot = pieces.front()->GetSizeY();
  bool moving = false;
  for (TKwElement* piece : pieces) {
    const int32_t trans = int32_t(NumberOf(*piece, "HXTRANS", 255));
    if (Marked(*piece)) {
      moving = true;
      const int32_t faded = std::max(0, trans - kFadeOutStep);
      SetIntegerAt(*piece, "HXTRANS", faded);
      if (faded > 0) continue;
      double top = 0;
      for (TKwElement* other : pieces) top = std::min(top, NumberOf(*other, "RY"));
      SetIntegerAt(*piece, "ANIM", RandomBelow(std::max(colours, 1)));
      SetAt(*piece, "TAG", TValue::String(""));
      SetAt(*piece, "RY", TValue::Float(top - slot));
    } else if (trans < 255) {
      moving = true;
      SetIntegerAt(*piece, "HXTRANS", std::min(255, trans + kFadeInStep));
    }
  }
  if (slot <= 0) return moving;
  // The lowest piece first; pieces at one height keep their list order.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](TKwElement* a, TKwElement* b) { return NumberOf(*a, "RY") > NumberOf(*b, "RY"); });
  const size_t count = pieces.size();
  for (size_t k = 0; k < count; ++k) {
    const double target = double(count - 1 - k) * slot;
    const double y = NumberOf(*pieces[k], "RY");
    if (y == target) continue;
    moving = true;
    const double next = y < target ? std::min(target, y + kFallStep) : std::max(target, y - kFallStep);
    SetAt(*pieces[k], "RY", TValue::Float(next));
  }
  return moving;
}

void TellMoving(TKwElement& column, bool moving) {
  SetIntegerAt(column, "MOVING", moving ? 1 : 0);
  SetIntegerAt(column, ".MOVING", moving ? 1 : 0);
}

}  // namespace

// ZarelLev6_1(image): the column above, refilled from the parent's COLS
// colours. Each column has a drop button, the sibling "B" + the column's
// Tag; it is shown while the column rests and hidden while it moves.
bool ZarelLev6_1(TBuiltinCall& c) {
  TKwElement* column = ImageArg(c);
  if (!column) return true;
  const bool moving = StepColumn(*column, IntegerAt(*column, ".COLS").value_or(1));
  TellMoving(*column, moving);
  const std::optional<TValue> tag = ValueAt(*column, "TAG");
  if (tag) SetIntegerAt(*column, ".B" + tag->ToString() + ".VIS", moving ? 0 : 1);
  return true;
}

// FennaShar_1(image): the same column in the ball game, whose columns lie
// in a tray inside the board: the colours are the board's COLS (two
// levels up), and a column whose tray is hidden (its VIS is 0) stands
// still.
bool FennaShar_1(TBuiltinCall& c) {
  TKwElement* column = ImageArg(c);
  if (!column) return true;
  if (NumberAt(*column, ".VIS").value_or(0) == 0) return true;
  TellMoving(*column, StepColumn(*column, IntegerAt(*column, "..COLS").value_or(1)));
  return true;
}

}  // namespace kw
