// What the root does when the display mode changed: the rendering device
// was remade, so every texture it held is acquired anew.
#include "media/picture_table.h"
#include "scene/game_root.h"

namespace kw {

void TKwDB::ReacquireTextures() {
  TKwImages& images = KwImages();
  images.ReloadAllImages();
  ClearLoaded();
  if (!FileFonts.empty()) ReloadFonts();
  if (Device) particlesEntry_ = &images.RequestImage("particles.bmp", true);
  HandOutParticleTexture();
  images.LoadNow = true;
}

}  // namespace kw
