// Progress of the adventure's levels: what a level's screen holds to be
// found (ZarelLevProg), how much of it is found (ZarelGIProg, which also
// drives the progress display of the game interface) and the sum over all
// levels for the map (ZarelMapProg).
#include <algorithm>

#include "platform/base/codepage.h"
#include "scene/game_helpers.h"

namespace kw {

namespace {

constexpr int32_t kKristPoints = 3;
constexpr int32_t kFindPoints = 1;
constexpr int32_t kActPoints = 5;
constexpr int32_t kLogPoints = 10;

bool TagIs(const TKwElement& e, std::string_view tag) { return AsciiEqualNoCase(e.Tag, tag); }

// One thing of a level worth points. Acts and logic puzzles are numbered
// from 1, each kind on its own, in the order the screen holds them; their
// visibility is the element's, and for one found a level deeper, the
// element's and its parent's together.
struct TItem {
  enum TKind { Krist, Find, Act, Log } Kind;
  TKwElement* Element;
  int Number;    // Act and Log: 1, 2, ...
  bool Visible;  // Act and Log
};

// Walks a level's screen as its progress counts it: every image child with
// Id "Krist" is a crystal; otherwise one tagged FIND holds things to find
// (its children), one tagged ACT is an act and one tagged LOG a logic
// puzzle; in any other image the children tagged ACT and LOG count.
template <class TVisit>
void ForEachItem(TKwElement& screen, TVisit&& visit) {
  int acts = 0, logs = 0;
  for (TKwElement* e : ImageChildren(screen)) {
    if (AsciiEqualNoCase(e->Id, "Krist")) {
      visit(TItem{TItem::Krist, e, 0, false});
    } else if (TagIs(*e, "FIND")) {
      visit(TItem{TItem::Find, e, 0, false});
    } else if (TagIs(*e, "ACT")) {
      visit(TItem{TItem::Act, e, ++acts, e->Vis != 0});
    } else if (TagIs(*e, "LOG")) {
      visit(TItem{TItem::Log, e, ++logs, e->Vis != 0});
    } else {
      for (const auto& child : e->Children()) {
        const bool shown = child->Vis != 0 && e->Vis != 0;
        if (TagIs(*child, "ACT")) visit(TItem{TItem::Act, child.get(), ++acts, shown});
        else if (TagIs(*child, "LOG")) visit(TItem{TItem::Log, child.get(), ++logs, shown});
      }
    }
  }
}

std::string Indexed(const char* name, int n) { return std::string(name) + "[" + std::to_string(n) + "]"; }

}  // namespace

// ZarelLevProg(screen): the level's score. A crystal is worth 3, each
// thing to find 1, an act 5 and a logic puzzle 10; the total goes into the
// screen's variable ENDCN and ENDAN (the points found) starts at 0. The
// visibility of every act is kept in A[n] and of every logic puzzle in
// LG[n], so that what the player changes later can be told apart.
bool ZarelLevProg(TBuiltinCall& c) {
  TKwElement* screen = ClassArg(c, TKwClass::Screen);
  if (!screen) return true;
  int32_t total = 0;
  ForEachItem(*screen, [&](const TItem& item) {
    switch (item.Kind) {
      case TItem::Krist: total += kKristPoints; break;
      case TItem::Find: total += kFindPoints * int32_t(item.Element->ChildCount()); break;
      case TItem::Act:
        total += kActPoints;
        StoreVariable(*screen, Indexed("A", item.Number), TValue::Boolean(item.Visible));
        break;
      case TItem::Log:
        total += kLogPoints;
        StoreVariable(*screen, Indexed("LG", item.Number), TValue::Boolean(item.Visible));
        break;
    }
  });
  StoreVariable(*screen, "ENDCN", TValue::Integer(total));
  StoreVariable(*screen, "ENDAN", TValue::Integer(0));
  return true;
}

// ZarelGIProg(image): the game interface's progress for the level its
// value SCR names. The points found are counted over the things
// ZarelLevProg counted: a crystal when it is gone (hidden), a thing to find
// for each of its children that is hidden, and an act whose visibility no
// longer matches the A[n] kept at the start. They go into the level's
// ENDAN. When they grew since the last call, the progress animation PRAN
// starts over (POS 0, ACTIVE and VIS 1); the bar PRB is shown while points
// are missing (ENDAN below ENDCN) and the finish mark PRF once all are
// found.
bool ZarelGIProg(TBuiltinCall& c) {
  TKwElement* gi = ImageArg(c);
  if (!gi) return true;
  TKwElement* screen = ElementAt(*gi, ".SCR");
  const std::optional<int32_t> total = IntegerAt(*gi, ".SCR.ENDCN");
  if (!screen || !total) return true;
  int32_t found = 0;
  ForEachItem(*screen, [&](const TItem& item) {
    switch (item.Kind) {
      case TItem::Krist: found += item.Element->Vis ? 0 : kKristPoints; break;
      case TItem::Find:
        for (const auto& thing : item.Element->Children()) found += thing->Vis ? 0 : kFindPoints;
        break;
      case TItem::Act: {
        const int kept = screen->Vars.IndexOf(Indexed("A", item.Number));
        bool was = false;
        if (kept >= 0 && screen->Vars[kept].Value.ToBoolean(was) && was != item.Visible) found += kActPoints;
        break;
      }
      case TItem::Log: break;
    }
  });
  const int32_t before = IntegerAt(*gi, ".SCR.ENDAN").value_or(0);
  SetIntegerAt(*gi, ".SCR.ENDAN", found);
  if (found > before) {
    SetIntegerAt(*gi, ".PRAN.POS", 0);
    SetIntegerAt(*gi, ".PRAN.ACTIVE", 1);
    SetIntegerAt(*gi, ".PRAN.VIS", 1);
  }
  SetIntegerAt(*gi, ".PRB.VIS", found < *total ? 1 : 0);
  SetIntegerAt(*gi, ".PRF.VIS", *total > 0 && found >= *total ? 1 : 0);
  return true;
}

// ZarelMapProg(image): the map's progress bar. Over every child of the
// root whose Id begins with "Level" and does not contain "Log" (the level
// screens, not their puzzle windows), the points found (ENDAN) and the
// totals (ENDCN) are summed; the bar's SCALEX becomes found / total, from
// 0 to 1. Levels that have not counted their points yet add nothing;
// without any total the bar is left alone.
bool ZarelMapProg(TBuiltinCall& c) {
  TKwElement* bar = ImageArg(c);
  if (!bar) return true;
  const TKwElement* root = bar->Root();
  if (!root) return true;
  double found = 0, total = 0;
  for (const auto& level : root->Children()) {
    const std::string id = AsciiUpperCase(level->Id);
    if (id.rfind("LEVEL", 0) != 0 || id.find("LOG") != std::string::npos) continue;
    total += NumberAt(*level, "ENDCN").value_or(0);
    found += NumberAt(*level, "ENDAN").value_or(0);
  }
  if (total <= 0) return true;
  SetAt(*bar, "SCALEX", TValue::Float(std::clamp(found / total, 0.0, 1.0)));
  return true;
}

}  // namespace kw
