// The one table from SDL's keys to the Windows virtual-key codes that game
// scripts compare with (Enter 13, Esc 27, Space 32, arrows 37-40, digits
// 48-57, letters 65-90, F1 112, ...).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace kw {

// The virtual-key code of the key at this place on the keyboard (a US
// layout's names, so that shortcuts work in every layout); 0 for a key
// that has none.
int32_t VirtualKeyFromScancode(SDL_Scancode scancode);

// Our modifier bits (kmShift, kmCtrl, kmAlt) from SDL's.
uint32_t ModifiersFromSdl(uint16_t mod);

}  // namespace kw
