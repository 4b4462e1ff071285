// The game-specific helpers: native rows written for particular games
// (puzzle rules, progress counters, spark effects). Each family lives in a
// file of its own (helpers_*.cpp); the rows are listed, in the order the
// games register them, in game_helpers.cpp (GameHelperBuiltins in
// engine_library.h).
//
// The helpers reach the scene the way the games' own scripts do: by named
// values and dotted paths read and written from an element (".COLS" is the
// parent's value COLS, "KWDB.LOGINTERFACE.WIN" a value of the root's child),
// so that the scripts find what the helpers leave. A path that does not
// resolve, or a value that is no number where one is needed, is skipped
// quietly. The rules are in docs/helpers.md.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scene/element.h"
#include "scriptlib/builtin_table.h"

namespace kw {

class TKwImage;
class TTexture;

// --- Scene access from an element, as a script running on it would.

// The value at `path` read from `from`; none when the path does not resolve
// (reads are strict: an unknown last name is a failure, not the byte 0).
// A first segment that is no value of the element may name a variable of
// `vars` holding an element reference, as in the calling script (GI.CNT
// where the script set GI := KWDB.GI).
std::optional<TValue> ValueAt(TKwElement& from, std::string_view path, const TVarList* vars = nullptr);
// The value as a number or an integer; none when missing or not numeric.
std::optional<double> NumberAt(TKwElement& from, std::string_view path, const TVarList* vars = nullptr);
std::optional<int32_t> IntegerAt(TKwElement& from, std::string_view path, const TVarList* vars = nullptr);
// The live element the value names; none for anything else.
TKwElement* ElementAt(TKwElement& from, std::string_view path, const TVarList* vars = nullptr);
// Writes the value at `path` as an assignment in a script would, without
// ever creating a variable; false when nothing took it.
bool SetAt(TKwElement& from, std::string_view path, const TValue& value, const TVarList* vars = nullptr);
bool SetIntegerAt(TKwElement& from, std::string_view path, int32_t value, const TVarList* vars = nullptr);
// A named value of an element as a number; `fallback` when it has none.
double NumberOf(TKwElement& element, std::string_view name, double fallback = 0);
// True when the element's value VIS is not 0.
bool Visible(TKwElement& element);

// Looks the logical sound name up in the game's sound file and plays it;
// nothing without a game, a sound file entry or the player's sound.
void PlayLogicalSound(const TKwElement& element, std::string_view logicalName);

// The first argument when it is a reference to an element of that class;
// none otherwise (the helper then does nothing and succeeds).
TKwElement* ImageArg(const TBuiltinCall& call);
TKwElement* ClassArg(const TBuiltinCall& call, TKwClass cls);
TKwElement* AnyElementArg(const TBuiltinCall& call);
// Argument i as an integer; none when missing or not numeric.
std::optional<int32_t> IntegerArg(const TBuiltinCall& call, int i);
// The image children of an element, in order.
std::vector<TKwElement*> ImageChildren(const TKwElement& element);
// A variable of the element's own table, made when it has none (what the
// progress helpers leave for the level's scripts).
void StoreVariable(TKwElement& element, const std::string& name, const TValue& value);
// An element's centre in the frame: ABSX + SZX / 2, ABSY + SZY / 2.
double CentreX(TKwElement& element);
double CentreY(TKwElement& element);

// --- Graphs of the untangling puzzles (helpers_zarel_graph.cpp).

struct TGraphPoint {
  int32_t X = 0, Y = 0;
};
struct TGraphEdge {
  int A = 0, B = 0;
};
// Whether the segments p1-p2 and q1-q2 cross. Segments that share an end
// point (the same node, or two nodes on the same spot) never cross; touching
// in the middle and overlapping collinear segments do.
bool SegmentsCross(TGraphPoint p1, TGraphPoint p2, TGraphPoint q1, TGraphPoint q2);
// For each edge: it crosses at least one other edge.
std::vector<bool> CrossedEdges(std::span<const TGraphPoint> nodes, std::span<const TGraphEdge> edges);
// The two puzzles' graphs over ten nodes.
std::span<const TGraphEdge> Level6Graph();
std::span<const TGraphEdge> Level4Graph();

// --- The rows, by family.

// Sparks (helpers_sparks.cpp).
bool StarsToUp(TBuiltinCall& c);
bool StarsTopToUp(TBuiltinCall& c);
bool StarsAll(TBuiltinCall& c);
bool StarsAll2(TBuiltinCall& c);
bool StarsAll3(TBuiltinCall& c);
// Untangling (helpers_zarel_graph.cpp).
bool ZarelLev6LogRend(TBuiltinCall& c);
bool ZarelLev6LogUpd(TBuiltinCall& c);
bool ZarelLev4InLogRend(TBuiltinCall& c);
bool ZarelLev4InLogUpd(TBuiltinCall& c);
// Held drags (helpers_zarel_drag.cpp).
bool ZarelLev6_3(TBuiltinCall& c);
bool ZarelLev4In_3(TBuiltinCall& c);
// Falling pieces (helpers_pieces.cpp).
bool ZarelLev6_1(TBuiltinCall& c);
bool FennaShar_1(TBuiltinCall& c);
// Level rules (helpers_zarel_levels.cpp).
bool ZarelLev6_2(TBuiltinCall& c);
bool ZarelLev7Log(TBuiltinCall& c);
bool ZarelLev15Log(TBuiltinCall& c);
bool ZarelLev6InLog(TBuiltinCall& c);
bool ZarelLev6InLogO(TBuiltinCall& c);
// Pieces onto a prototype (helpers_prototype.cpp).
bool ZarelLev12Log(TBuiltinCall& c);
bool Fenna2Lev12Log(TBuiltinCall& c);
// Progress (helpers_zarel_progress.cpp).
bool ZarelGIProg(TBuiltinCall& c);
bool ZarelLevProg(TBuiltinCall& c);
bool ZarelMapProg(TBuiltinCall& c);
// The other game's rules (helpers_fenna.cpp).
bool FennaGIListUpdate(TBuiltinCall& c);
bool FennaLevel2LogPr(TBuiltinCall& c);
bool Fenna2Lev20Log(TBuiltinCall& c);
bool Fenna2Lev23Log(TBuiltinCall& c);
bool F2L4P(TBuiltinCall& c);

}  // namespace kw
