// Held drags: while the player holds the mouse button on a piece, the piece
// follows the pointer as far as it may. Each call tries the whole way to
// the pointer first, then a half, a third, ... down to a hundredth of it,
// and takes the first candidate the level's rule allows; when none is
// allowed the piece stays where it is.
#include <algorithm>
#include <functional>

#include "scene/game_helpers.h"
#include "scene/shell_state.h"

namespace kw {

namespace {

constexpr int kSteps = 100;

struct TCandidate {
  double X = 0, Y = 0;
};

// The search of a held drag: nothing unless the piece's MOUSEINDOWN is set
// (the button is held on it) and it has a parent. The candidates are the
// piece's position plus (pointer - parent's absolute position - position)
// / i for i = 1 to 100, in the parent's frame; the first that `allowed`
// accepts becomes rX, rY.
void HeldDrag(TKwElement& piece, const std::function<bool(TCandidate)>& allowed) {
  TKwElement* parent = piece.Parent();
  if (!parent || NumberOf(piece, "MOUSEINDOWN") == 0) return;
  const double x = NumberOf(piece, "RX"), y = NumberOf(piece, "RY");
  const double towardX = Shell().MsX - parent->GetAbsX() - x;
  const double towardY = Shell().MsY - parent->GetAbsY() - y;
  for (int i = 1; i <= kSteps; ++i) {
    const TCandidate candidate{x + towardX / i, y + towardY / i};
    if (!allowed(candidate)) continue;
    SetAt(piece, "RX", TValue::Float(candidate.X));
    SetAt(piece, "RY", TValue::Float(candidate.Y));
    return;
  }
}

// The siblings a piece may not run into: those with another Id (pieces of
// one kind may overlap one another).
template <class TVisit>
void ForOtherSiblings(TKwElement& piece, TVisit&& visit) {
  for (const auto& sibling : piece.Parent()->Children())
    if (sibling.get() != &piece && sibling->Id != piece.Id) visit(*sibling);
}

}  // namespace

// ZarelLev6_3(image): the nodes of a round board. A candidate is allowed
// when it keeps at least 50 pixels (squared distance 2500) from every
// sibling with another Id, and its squared distance to the board's middle
// (half its width, half its height) stays below (half the width - 50)
// squared.
bool ZarelLev6_3(TBuiltinCall& c) {
  TKwElement* piece = ImageArg(c);
  if (!piece) return true;
  HeldDrag(*piece, [piece](TCandidate p) {
    bool clear = true;
    ForOtherSiblings(*piece, [&](TKwElement& other) {
      const double dx = p.X - NumberOf(other, "RX"), dy = p.Y - NumberOf(other, "RY");
      if (dx * dx + dy * dy < 2500) clear = false;
    });
    const double half = piece->Parent()->GetSizeX() / 2.0;
    const double dx = p.X - half, dy = p.Y - piece->Parent()->GetSizeY() / 2.0;
    return clear && dx * dx + dy * dy < (half - 50) * (half - 50);
  });
  return true;
}

// ZarelLev4In_3(image): blocks sliding in a tray. A candidate is allowed
// when the piece's box (its size, placed as its anchor places it) lies
// wholly inside the parent's box, and the box swept from where it stands
// to the candidate (the smallest box holding both) overlaps the box of no
// sibling with another Id. So a block slides up to its neighbours and the
// tray's rim and stops there, and never jumps over another block however
// far the pointer went in one tick.
bool ZarelLev4In_3(TBuiltinCall& c) {
  TKwElement* piece = ImageArg(c);
  if (!piece || !piece->Parent()) return true;
  TKwElement& tray = *piece->Parent();
  // Where the anchor puts the box's corner relative to rX, rY.
  const double x = NumberOf(*piece, "RX"), y = NumberOf(*piece, "RY");
  const double shiftX = piece->GetAbsX() - tray.GetAbsX() - x;
  const double shiftY = piece->GetAbsY() - tray.GetAbsY() - y;
  const double w = piece->GetSizeX(), h = piece->GetSizeY();
  HeldDrag(*piece, [&](TCandidate p) {
    const double left = p.X + shiftX, top = p.Y + shiftY;
    if (left < 0 || top < 0 || left + w > tray.GetSizeX() || top + h > tray.GetSizeY()) return false;
    const double sweptLeft = std::min(left, x + shiftX), sweptTop = std::min(top, y + shiftY);
    const double sweptRight = std::max(left, x + shiftX) + w, sweptBottom = std::max(top, y + shiftY) + h;
    bool clear = true;
    ForOtherSiblings(*piece, [&](TKwElement& other) {
      const double ol = other.GetAbsX() - tray.GetAbsX(), ot = other.GetAbsY() - tray.GetAbsY();
      if (sweptLeft < ol + other.GetSizeX() && ol < sweptRight && sweptTop < ot + other.GetSizeY() &&
          ot < sweptBottom)
        clear = false;
    });
    return clear;
  });
  return true;
}

}  // namespace kw
