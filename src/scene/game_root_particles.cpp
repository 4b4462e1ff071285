// The root's particle manager: the effects' particle systems draw from the
// particle picture, whose texture the root hands the manager whenever it
// may have changed (the game loaded, a screen's pictures loaded, the
// textures rebuilt after a display-mode switch).
#include "media/picture_table.h"
#include "particles/particle_manager.h"
#include "scene/game_root.h"

namespace kw {

void TKwDB::HandOutParticleTexture() {
  if (particles_) particles_->SetTexture(ParticlePicture());
}

}  // namespace kw
