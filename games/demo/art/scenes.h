// The demo game's pictures, each drawn whole into a 32-bit picture (frame
// sheets already laid out in their grid).
#pragma once

#include <filesystem>

#include "platform/picture/bitmap32.h"

namespace art {

kw::TBitmap32 DrawLogo();         // logos/logo1.jpg, the studio splash
kw::TBitmap32 DrawMenuBack();     // menu_back.jpg, the twilight observatory
kw::TBitmap32 DrawRoomBack();     // room_back.jpg, the night garden
kw::TBitmap32 DrawLoadingBack();  // loading_back.jpg
kw::TBitmap32 DrawButton();       // button.png, normal / hover / pressed
kw::TBitmap32 DrawBarFrame();     // bar_frame.png
kw::TBitmap32 DrawBarFill();      // bar_fill.png
kw::TBitmap32 DrawPanel();        // panel.png
kw::TBitmap32 DrawCursor();       // cursor.png
kw::TBitmap32 DrawCloseButton();  // close.png, normal / hover
kw::TBitmap32 DrawParticles();    // particles.bmp, four white shapes
kw::TBitmap32 DrawGems();         // gem.png, ruby / emerald / sapphire
kw::TBitmap32 DrawItems();        // items.png, potion / key / coin / mushroom
kw::TBitmap32 DrawHealthFill();   // health_fill.png
kw::TBitmap32 DrawPuzzleBoard();  // puz_board.png, the untangling board
kw::TBitmap32 DrawPuzzleNode();   // puz_node.png, free / caught
kw::TBitmap32 DrawCampfire();     // fx_campfire.png, logs and stones under the fire
kw::TBitmap32 DrawVolumeDown();   // vol_down.png, normal / hover
kw::TBitmap32 DrawVolumeUp();     // vol_up.png, normal / hover
kw::TBitmap32 DrawNote();         // note.png, the music note
// sounds/click.wav and sounds/menu_theme.wav; false when not written.
bool WriteDemoSounds(const std::filesystem::path& folder);
kw::TBitmap32 DrawGnome();        // anim_gnome.png, walking / waving / waving (anim_gnome.cpp)

}  // namespace art
