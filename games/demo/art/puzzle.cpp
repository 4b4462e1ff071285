// The untangling puzzle's pictures: the round board the ten nodes are
// dragged on, and the node itself, a glass bead that is gold while free
// and red while one of its threads crosses another.
#include <cmath>

#include "raster.h"
#include "scenes.h"

namespace art {

namespace {

// One bead, 50 × 50: a soft shadow, a rim, a body lit from the top left and
// a small highlight.
TPicture Bead(uint32_t light, uint32_t deep, uint32_t rim) {
  TPicture picture(50, 50);
  picture.Glow(Disc({25, 27}, 18), Hex(0x000000, 0.45f), 5, TBlend::Over);
  picture.Fill(Disc({25, 25}, 20), Solid(Hex(rim)));
  picture.Fill(Disc({25, 25}, 17.5f), Radial({19, 18}, 26, {{0, Hex(light)}, {0.55f, Hex(deep)}, {1, Lit(Hex(deep), 0.5f)}}));
  picture.Fill(Ellipse({19, 16}, 6, 3.5f), Solid(Hex(0xFFFFFF, 0.7f)));
  return picture;
}

}  // namespace

// The board: a disc of deep blue glass 600 pixels across with a gold rim, a
// faint ring where the nodes may go (250 pixels from the middle) and a
// sprinkle of star points.
kw::TBitmap32 DrawPuzzleBoard() {
  TPicture picture(600, 600);
  TShape disc = Disc({300, 300}, 296);
  picture.Glow(disc, Hex(0x8F7BFF, 0.35f), 4, TBlend::Over);
  picture.Fill(disc, Linear({0, 0}, {0, 600}, {{0, Hex(0xFFE7A8)}, {0.5f, Hex(0xD9A441)}, {1, Hex(0x8A5A1C)}}));
  picture.Fill(Disc({300, 300}, 288),
               Radial({300, 240}, 330, {{0, Hex(0x2B2F7A)}, {0.7f, Hex(0x151845)}, {1, Hex(0x0A0B26)}}));
  picture.Fill(Outline(Disc({300, 300}, 250), 1.5f), Solid(Hex(0xB9A8FF, 0.25f)));
  for (int i = 0; i < 48; ++i) {
    const float a = float(i) * 2.39996f, r = 40 + float((i * 97) % 230);
    const TPoint p{300 + r * std::cos(a), 300 + r * std::sin(a)};
    picture.Glow(Disc(p, 0.8f), Hex(0xDCD6FF, 0.5f), 2.5f, TBlend::Add);
  }
  return picture.ToBitmap(true);
}

// The node: two frames one above the other, free (gold) and caught (red).
kw::TBitmap32 DrawPuzzleNode() {
  TPicture sheet(50, 100);
  sheet.Paste(Bead(0xFFF3C4, 0xE0A93A, 0x6B4A12), 0, 0);
  sheet.Paste(Bead(0xFFC2B8, 0xD8392E, 0x5E1010), 0, 50);
  return sheet.ToBitmap();
}

}  // namespace art
