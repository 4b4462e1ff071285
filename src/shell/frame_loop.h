// Values of the frame loop that the player's drawing uses and tests check.
#pragma once

#include <cstdint>

namespace kw {

// The logo's opacity at a tick of its 100-tick period: fading in over 17
// ticks (tick × 15), held at 255, fading out over 17 ticks from tick 83
// ((100 − tick) × 15).
uint32_t LogoOpacity(int32_t tick);

}  // namespace kw
