// The one call of the games' original audio library that the player's own
// start-up rule still names: the player asks the library's version and
// refuses to run unless it is exactly 2.2 (0x00020002). The audio system
// (platform/audio/system.h) plays as that version did, so it answers 2.2.
#pragma once

#include <cstdint>

namespace kw {

inline uint32_t BASS_GetVersion() { return 0x00020002; }

}  // namespace kw
