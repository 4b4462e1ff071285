// The star pool: 5001 sprite slots that scripts scatter over the screen.
// Each active star moves by its steps every process tick and is drawn from
// the particle picture after the layer it belongs to.
#include <algorithm>
#include <numbers>

#include "media/picture_table.h"
#include "platform/canvas/render_device.h"
#include "scene/game_root.h"
#include "scriptlib/script_clock.h"
#include "scriptlib/text_rules.h"

namespace kw {

namespace {

// Stars are always drawn with this effect word, whatever they store.
constexpr uint32_t kStarEffect = 260;
// Random colours run from 0 to 0xFFFFFE.
constexpr int32_t kRandomColours = 0xFFFFFF;

}  // namespace

bool TKwDB::AddStar(int32_t pattern, std::string_view colourText, double angle, double x, double y, double scale,
                    double angleStep, double scaleStep, double xStep, double yStep, int32_t layer,
                    int32_t drawFx) {
  for (size_t i = 0; i < stars_.size(); ++i) {
    TStar& star = stars_[i];
    if (star.Active) continue;
    star.Active = true;
    starsInUse_ = std::max(starsInUse_, i + 1);
    star.Pattern = pattern;
    if (colourText.empty()) {
      // The scripts' random source, so a run with a fixed seed repeats.
      star.Colour = uint32_t(RandomBelow(kRandomColours));
    } else if (int32_t colour = 0; ParseInteger(colourText, colour)) {
      star.Colour = uint32_t(colour);
    }
    star.Angle = angle;
    star.X = x;
    star.Y = y;
    star.Scale = scale;
    star.AngleStep = angleStep;
    star.ScaleStep = scaleStep;
    star.XStep = xStep;
    star.YStep = yStep;
    star.Layer = layer;
    star.DrawFx = drawFx;
    return true;
  }
  return false;
}

void TKwDB::UpdateStars() {
  size_t inUse = 0;
  for (size_t i = 0; i < starsInUse_; ++i) {
    TStar& star = stars_[i];
    if (!star.Active) continue;
    star.Angle += star.AngleStep;
    star.X += star.XStep;
    star.Y += star.YStep;
    star.Scale += star.ScaleStep;
    if (!(star.Scale > 0)) star.Active = false;
    else inUse = i + 1;
  }
  starsInUse_ = inUse;
}

void TKwDB::RenderStars(int32_t layer) {
  if (!Device) return;
  const TTexture* picture = ParticlePicture();
  if (!picture) return;
  TCanvas& canvas = Device->Canvas();
  for (size_t i = 0; i < starsInUse_; ++i) {
    const TStar& star = stars_[i];
    if (!star.Active || star.Layer != layer) continue;
    // Opaque in the star's tint: the low 24 bits are the colour.
    const uint32_t colour = (star.Colour & 0x00FFFFFFu) | 0xFF000000u;
    canvas.DrawRotated(picture, star.Pattern, star.X, star.Y, star.Angle * std::numbers::pi / 180.0, star.Scale,
                       colour, kStarEffect);
  }
}

void TKwDB::ClearStars() {
  for (TStar& star : stars_) star.Active = false;
  starsInUse_ = 0;
}

const TTexture* TKwDB::ParticlePicture() const {
  return particlesEntry_ ? KwImages().TextureOf(*particlesEntry_) : nullptr;
}

}  // namespace kw
