// The rows of the game-specific helpers, in the order the games register
// them (after the general list). Every helper takes any number of
// arguments and always succeeds: one whose first argument is not an
// element of the class it expects does nothing.
#include "scene/engine_library.h"
#include "scene/game_helpers.h"

namespace kw {

namespace {

constexpr TArgRule kAnyArgs = ArgsAtLeast(0);

const TBuiltin kRows[] = {
    {"ZarelLev6_1", kAnyArgs, ZarelLev6_1},
    {"ZarelLev6_2", kAnyArgs, ZarelLev6_2},
    {"ZarelLev6_3", kAnyArgs, ZarelLev6_3},
    {"ZarelLev6Log_Rend", kAnyArgs, ZarelLev6LogRend},
    {"ZarelLev6Log_Upd", kAnyArgs, ZarelLev6LogUpd},
    {"ZarelLev4In_3", kAnyArgs, ZarelLev4In_3},
    {"ZarelLev4InLog_Rend", kAnyArgs, ZarelLev4InLogRend},
    {"ZarelLev4InLog_Upd", kAnyArgs, ZarelLev4InLogUpd},
    {"ZarelLev7Log", kAnyArgs, ZarelLev7Log},
    {"ZarelLev15Log", kAnyArgs, ZarelLev15Log},
    {"ZarelLev12Log", kAnyArgs, ZarelLev12Log},
    {"ZarelGIProg", kAnyArgs, ZarelGIProg},
    {"ZarelLevProg", kAnyArgs, ZarelLevProg},
    {"ZarelMapProg", kAnyArgs, ZarelMapProg},
    {"ZarelLev6InLog", kAnyArgs, ZarelLev6InLog},
    {"ZarelLev6InLogO", kAnyArgs, ZarelLev6InLogO},
    {"StarsToUp", kAnyArgs, StarsToUp},
    {"StarsTopToUp", kAnyArgs, StarsTopToUp},
    {"StarsAll", kAnyArgs, StarsAll},
    {"StarsAll2", kAnyArgs, StarsAll2},
    {"StarsAll3", kAnyArgs, StarsAll3},
    {"FennaShar_1", kAnyArgs, FennaShar_1},
    {"FennaGIListUpdate", kAnyArgs, FennaGIListUpdate},
    {"FennaLevel2LogPr", kAnyArgs, FennaLevel2LogPr},
    {"Fenna2Lev12Log", kAnyArgs, Fenna2Lev12Log},
    {"Fenna2Lev20Log", kAnyArgs, Fenna2Lev20Log},
    {"Fenna2Lev23Log", kAnyArgs, Fenna2Lev23Log},
    {"F2L4P", kAnyArgs, F2L4P},
};

}  // namespace

std::span<const TBuiltin> GameHelperBuiltins() { return kRows; }

}  // namespace kw
