// Pieces onto a prototype: the level shows, as the sibling PROT of the
// pieces, the outline of the piece to place next (the frame PROT shows).
// The helper is called when the player drops a piece (the image): when the
// piece shows PROT's frame and its centre lies within 20 pixels of PROT's
// centre on both axes, it is placed: the piece is hidden and PROT goes on
// to its next frame. Once no visible piece is left beside PROT and the
// sibling END (the finished picture, hidden while the level is played),
// END is shown.
#include <cmath>

#include "scene/game_helpers.h"
#include "script/pascalc.h"

namespace kw {

namespace {

constexpr double kSnap = 20;

// The outcome of one drop.
struct TDrop {
  bool Placed = false;
  bool Finished = false;
};

TDrop DropOnPrototype(TKwElement& piece) {
  TKwElement* prototype = ElementAt(piece, ".PROT");
  if (!prototype || prototype == &piece || !piece.Parent()) return {};
  const int32_t frame = int32_t(NumberOf(*prototype, "ANIM"));
  if (int32_t(NumberOf(piece, "ANIM")) != frame || std::abs(CentreX(piece) - CentreX(*prototype)) > kSnap ||
      std::abs(CentreY(piece) - CentreY(*prototype)) > kSnap)
    return {};
  SetIntegerAt(piece, "VIS", 0);
  SetIntegerAt(*prototype, "ANIM", frame + 1);
  TKwElement* finished = ElementAt(piece, ".END");
  TDrop drop{true, true};
  for (const auto& other : piece.Parent()->Children())
    if (other.get() != prototype && other.get() != finished && IsClass(other.get(), TKwClass::Image) &&
        Visible(*other))
      drop.Finished = false;
  if (drop.Finished && finished) SetIntegerAt(*finished, "VIS", 1);
  return drop;
}

}  // namespace

// ZarelLev12Log(image): the rule above; when the last piece is placed the
// level is won too (KWDB.LOGINTERFACE.WIN becomes 1).
bool ZarelLev12Log(TBuiltinCall& c) {
  TKwElement* piece = ImageArg(c);
  if (!piece) return true;
  if (DropOnPrototype(*piece).Finished) SetIntegerAt(*piece, "KWDB.LOGINTERFACE.WIN", 1);
  return true;
}

// Fenna2Lev12Log(image): the rule above in the other game, which counts
// the pieces placed: the level's CNN rises by one for each and the game
// interface's counter (GI.CNT.TEXT, GI being a value of the piece or a
// variable of the calling script) shows it. While the level's LLL is
// not 0 (an animation of the level runs) drops are not judged.
bool Fenna2Lev12Log(TBuiltinCall& c) {
  TKwElement* piece = ImageArg(c);
  if (!piece || NumberAt(*piece, ".LLL").value_or(0) != 0) return true;
  if (!DropOnPrototype(*piece).Placed) return true;
  const int32_t count = IntegerAt(*piece, ".CNN").value_or(0) + 1;
  SetIntegerAt(*piece, ".CNN", count);
  SetAt(*piece, "GI.CNT.TEXT", TValue::String(std::to_string(count)), &c.Calc().Vars);
  return true;
}

}  // namespace kw
