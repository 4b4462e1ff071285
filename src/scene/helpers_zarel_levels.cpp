// Puzzle rules of single levels of the adventure: a board of lamps, the
// towers of Hanoi, turning tiles, a code lock and its row of tokens.
#include <algorithm>
#include <cmath>

#include "platform/base/codepage.h"
#include "scene/game_helpers.h"

namespace kw {

namespace {

constexpr const char* kLevelWon = "KWDB.LOGINTERFACE.WIN";

int32_t Frame(TKwElement& e) { return int32_t(NumberOf(e, "ANIM")); }

// The disks' size: their Tag as a whole number above 0; 0 for anything
// else (the pegs, decorations).
int32_t DiskSize(TKwElement& e) {
  const std::optional<TValue> tag = ValueAt(e, "TAG");
  int32_t size = 0;
  return tag && tag->IsString() && !tag->s.empty() && tag->ToInteger(size) && size > 0 ? size : 0;
}

bool IsPeg(TKwElement& e) {
  const std::optional<TValue> tag = ValueAt(e, "TAG");
  return tag && AsciiEqualNoCase(tag->ToString(), "PEG");
}

// The towers of Hanoi as the board of level 7 lays them out.
struct THanoi {
  std::vector<TKwElement*> Pegs;
  // The disks standing on each peg, the lowest first.
  std::vector<std::vector<TKwElement*>> Stacks;
  TKwElement* Lifted = nullptr;

  explicit THanoi(TKwElement& board) {
    std::vector<TKwElement*> disks;
    for (TKwElement* e : ImageChildren(board)) {
      if (IsPeg(*e)) Pegs.push_back(e);
      else if (DiskSize(*e) > 0) disks.push_back(e);
    }
    Stacks.resize(Pegs.size());
    if (Pegs.empty()) return;
    for (TKwElement* disk : disks) {
      const size_t peg = NearestPeg(*disk);
      // A disk held above its peg's top is the one in the player's hand.
      if (!Lifted && disk->GetAbsY() + disk->GetSizeY() <= Pegs[peg]->GetAbsY()) Lifted = disk;
      else Stacks[peg].push_back(disk);
    }
    for (auto& stack : Stacks)
      std::stable_sort(stack.begin(), stack.end(),
                       [](TKwElement* a, TKwElement* b) { return a->GetAbsY() > b->GetAbsY(); });
  }
  size_t NearestPeg(TKwElement& disk) const {
    size_t best = 0;
    for (size_t i = 1; i < Pegs.size(); ++i)
      if (std::abs(CentreX(*Pegs[i]) - CentreX(disk)) < std::abs(CentreX(*Pegs[best]) - CentreX(disk))) best = i;
    return best;
  }
  // Puts the disk centred on peg p with its bottom at `bottom`.
  void Place(TKwElement& disk, size_t p, int32_t bottom) const {
    SetIntegerAt(disk, "ABSX", int32_t(std::lround(CentreX(*Pegs[p]) - disk.GetSizeX() / 2.0)));
    SetIntegerAt(disk, "ABSY", bottom - disk.GetSizeY());
  }
  int32_t StackTop(size_t p) const {
    return Stacks[p].empty() ? Pegs[p]->GetAbsY() + Pegs[p]->GetSizeY() : Stacks[p].back()->GetAbsY();
  }
};

}  // namespace

// ZarelLev6_2(image): a board of lamps. The image is the lamp the player
// clicked; it and every sibling lamp next to it in the grid (one lamp's
// width beside it in its row, or one lamp's height above or below in its
// column, each within half a lamp) switch between frame 0 (off) and frame 1
// (on). The siblings are the board's other lamps (its image children).
// When every lamp of the board is on, the parent's WIN becomes 1.
bool ZarelLev6_2(TBuiltinCall& c) {
  TKwElement* lamp = ImageArg(c);
  if (!lamp || !lamp->Parent()) return true;
  const double x = CentreX(*lamp), y = CentreY(*lamp);
  const double w = lamp->GetSizeX(), h = lamp->GetSizeY();
  const std::vector<TKwElement*> lamps = ImageChildren(*lamp->Parent());
  for (TKwElement* other : lamps) {
    const double dx = std::abs(CentreX(*other) - x), dy = std::abs(CentreY(*other) - y);
    const bool self = other == lamp;
    const bool beside = std::abs(dx - w) <= w / 2 && dy <= h / 2;
    const bool aboveOrBelow = std::abs(dy - h) <= h / 2 && dx <= w / 2;
    if (self || beside || aboveOrBelow) SetIntegerAt(*other, "ANIM", Frame(*other) != 0 ? 0 : 1);
  }
  const bool allOn = std::all_of(lamps.begin(), lamps.end(), [](TKwElement* e) { return Frame(*e) != 0; });
  if (allOn) SetIntegerAt(*lamp->Parent(), "WIN", 1);
  return true;
}

// ZarelLev7Log(image): the towers of Hanoi, played by clicking pegs. The
// image is the peg clicked; its parent is the board, whose image children
// are the pegs (Tag "PEG", in order) and the disks (Tag: the disk's size, a
// whole number). A disk belongs to the peg nearest its centre and the disks
// of a peg stand in the order of their heights. A click with no disk in
// hand lifts the top disk of the peg above the peg's top; a click with a
// disk in hand sets it on that peg when the peg is empty or its top disk
// is larger (a larger disk is never put on a smaller one: the hand keeps
// it). When every disk stands on the last peg the level is won:
// KWDB.LOGINTERFACE.WIN becomes 1, the puzzle's window
// KWDB.LEVEL7.HANOYLOG closes (VIS 0) and the sound "Lev7.LogStop" plays.
bool ZarelLev7Log(TBuiltinCall& c) {
  TKwElement* peg = ImageArg(c);
  if (!peg || !peg->Parent()) return true;
  THanoi game(*peg->Parent());
  const auto at = std::find(game.Pegs.begin(), game.Pegs.end(), peg);
  if (at == game.Pegs.end()) return true;
  const size_t p = size_t(at - game.Pegs.begin());
  if (!game.Lifted) {
    if (game.Stacks[p].empty()) return true;
    TKwElement& top = *game.Stacks[p].back();
    game.Place(top, p, peg->GetAbsY() - 10);
    return true;
  }
  if (!game.Stacks[p].empty() && DiskSize(*game.Stacks[p].back()) < DiskSize(*game.Lifted)) return true;
  game.Place(*game.Lifted, p, game.StackTop(p));
  size_t elsewhere = 0;
  for (size_t i = 0; i + 1 < game.Stacks.size(); ++i) elsewhere += game.Stacks[i].size();
  if (p + 1 != game.Pegs.size()) elsewhere += 1;  // the disk just set down
  if (elsewhere > 0) return true;
  SetIntegerAt(*peg, kLevelWon, 1);
  SetIntegerAt(*peg, "KWDB.LEVEL7.HANOYLOG.VIS", 0);
  PlayLogicalSound(*peg, "Lev7.LogStop");
  return true;
}

// ZarelLev15Log(image): turning tiles. The image is the tile clicked; it
// turns a quarter clockwise (Angle + 90, kept within 0 to 359). When every
// tile of its parent (the image children) stands upright (Angle 0), the
// level is won: KWDB.LOGINTERFACE.WIN becomes 1.
bool ZarelLev15Log(TBuiltinCall& c) {
  TKwElement* tile = ImageArg(c);
  if (!tile || !tile->Parent()) return true;
  const int64_t angle = std::llround(NumberOf(*tile, "ANGLE"));
  SetAt(*tile, "ANGLE", TValue::Float(double(((angle + 90) % 360 + 360) % 360)));
  const std::vector<TKwElement*> tiles = ImageChildren(*tile->Parent());
  const bool upright = std::all_of(tiles.begin(), tiles.end(),
                                   [](TKwElement* e) { return std::llround(NumberOf(*e, "ANGLE")) % 360 == 0; });
  if (upright) SetIntegerAt(*tile, kLevelWon, 1);
  return true;
}

// ZarelLev6InLog(image): a code lock. The image holds a row of tokens (its
// children, laid out by ZarelLev6InLogO) and the code to enter as its value
// CODE, one digit a token: the frame each token must show. Once as many
// tokens are visible as the code has digits the row is judged: when each
// visible token, in order, shows its digit, the lock opens
// (KWDB.LOGINTERFACE.WIN becomes 1); otherwise the row empties (every token
// hidden and transparent again) and the player starts over.
bool ZarelLev6InLog(TBuiltinCall& c) {
  TKwElement* lock = ImageArg(c);
  if (!lock) return true;
  const std::optional<TValue> code = ValueAt(*lock, "CODE");
  if (!code) return true;
  const std::string digits = code->ToString();
  if (digits.empty()) return true;
  std::vector<TKwElement*> shown;
  for (const auto& token : lock->Children())
    if (Visible(*token)) shown.push_back(token.get());
  if (shown.size() < digits.size()) return true;
  bool right = true;
  for (size_t i = 0; i < digits.size(); ++i)
    if (Frame(*shown[i]) != digits[i] - '0') right = false;
  if (right) {
    SetIntegerAt(*lock, kLevelWon, 1);
    return true;
  }
  for (TKwElement* token : shown) {
    SetIntegerAt(*token, "VIS", 0);
    SetIntegerAt(*token, "HXTRANS", 0);
  }
  return true;
}

// ZarelLev6InLogO(image): a token arriving in the row. While it is not
// fully opaque it fades in by 25 a call, and the element named by its value
// S (a shadow, if it has one) takes a quarter of its opacity. Every call it
// slides 17 pixels left, never past its place: 10, or for the second token
// on, 85 pixels right of the token before it in the parent's list.
bool ZarelLev6InLogO(TBuiltinCall& c) {
  TKwElement* token = ImageArg(c);
  if (!token) return true;
  const int32_t trans = int32_t(NumberOf(*token, "HXTRANS", 255));
  if (trans != 255) {
    const int32_t raised = std::min(255, trans + 25);
    SetIntegerAt(*token, "HXTRANS", raised);
    if (TKwElement* shadow = ElementAt(*token, "S")) SetIntegerAt(*shadow, "HXTRANS", std::min(63, raised >> 2));
  }
  double limit = 10;
  const int32_t place = IntegerAt(*token, "PARPOS").value_or(0);
  if (place > 1 && token->Parent() && size_t(place - 2) < token->Parent()->ChildCount())
    limit = token->Parent()->Child(size_t(place - 2))->X() + 85;
  const double x = NumberOf(*token, "RX");
  SetAt(*token, "RX", TValue::Float(std::max(limit, x - 17)));
  return true;
}

}  // namespace kw
