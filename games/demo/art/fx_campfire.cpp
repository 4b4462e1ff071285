// The campfire of the meadow: a ring of stones around two crossed logs,
// drawn with their ember glow; the flames are the particle effect above.
#include "raster.h"
#include "scenes.h"

namespace art {

kw::TBitmap32 DrawCampfire() {
  TPicture picture(160, 64);
  // Embers: a warm glow on the ground in the middle.
  picture.Glow(Ellipse({80, 40}, 34, 9), Hex(0xFF7A1A, 0.55f), 14, TBlend::Over);
  // Two logs crossing, bark dark at the edges and light along the top.
  const TPaint bark = Linear({0, 20}, {0, 50}, {{0, Hex(0x8A5A34)}, {0.5f, Hex(0x5B3920)}, {1, Hex(0x2E1C10)}});
  picture.Fill(Stroke({34, 48}, {124, 26}, 13), bark);
  picture.Fill(Stroke({36, 26}, {126, 48}, 13), bark);
  for (TPoint end : {TPoint{124, 26}, TPoint{36, 26}}) {
    picture.Fill(Disc(end, 6.5f), Solid(Hex(0xC89A66)));  // cut ends
    picture.Fill(Outline(Disc(end, 3.5f), 1.0f), Solid(Hex(0x7A5232)));
  }
  picture.Glow(Ellipse({80, 38}, 16, 5), Hex(0xFFB040, 0.8f), 8, TBlend::Add);
  // The stones, grey with a lit top edge.
  for (int i = 0; i < 9; ++i) {
    const float x = 10 + float(i) * 17.5f, y = 52 + (i % 2 ? 3.0f : 0.0f);
    const TShape stone = Ellipse({x, y}, 9, 6.5f);
    picture.Fill(stone, Radial({x - 3, y - 3}, 11, {{0, Hex(0x9A9A92)}, {1, Hex(0x45433E)}}));
  }
  return picture.ToBitmap();
}

}  // namespace art
