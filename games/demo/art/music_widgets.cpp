// The menu's music corner: the volume buttons ("-" and "+", violet glass
// discs with gold rims, normal and hover frames) and the golden music note
// that sprays stars when the volume changes.
#include "raster.h"
#include "scenes.h"

namespace art {

namespace {

constexpr TColour kGold = Hex(0xF2C866);
constexpr TColour kGoldDeep = Hex(0xA8741F);

// A round glass button of 44 × 44 per frame, normal above hover, with a
// minus sign, and a plus when `plus` is set.
kw::TBitmap32 VolumeButton(bool plus) {
  TPicture sheet(44, 88);
  for (int state = 0; state < 2; ++state) {
    TPicture picture(44, 44);
    const TShape ball = Disc({22, 21.5f}, 18);
    if (state == 1) picture.Glow(ball, Hex(0xFFE9A8, 0.6f), 4, TBlend::Over);
    picture.Fill(Moved(ball, 0, 1.5f), Solid(Hex(0x05030F, 0.55f)), TBlend::Over, 2.5f);
    picture.Fill(ball, Linear({0, 3}, {0, 40}, {{0, Hex(0xFFF1C2)}, {0.5f, Hex(0xE9BE63)}, {1, kGoldDeep}}));
    picture.Fill(Grown(ball, -2.2f), Radial({18, 15}, 22, {{0, Hex(state ? 0x9C7CF0 : 0x7A5CD6)},
                                                             {1, Hex(state ? 0x3C2490 : 0x2A1A6C)}}));
    picture.Fill(Intersection(Grown(ball, -3), Ellipse({22, 10}, 14, 9)), Solid(Hex(0xFFFFFF, state ? 0.3f : 0.22f)));
    TShape sign = Stroke({14, 22}, {30, 22}, 4);
    if (plus) sign = Union(sign, Stroke({22, 14}, {22, 30}, 4));
    picture.Fill(Moved(sign, 0, 1), Solid(Hex(0x120A30, 0.6f)));
    picture.Fill(sign, Solid(Hex(0xFFF8E6)));
    sheet.Paste(picture, 0, 44 * state);
  }
  return sheet.ToBitmap();
}

}  // namespace

kw::TBitmap32 DrawVolumeDown() { return VolumeButton(false); }
kw::TBitmap32 DrawVolumeUp() { return VolumeButton(true); }

// Two beamed eighth notes in gold with a warm glow, 64 × 72.
kw::TBitmap32 DrawNote() {
  TPicture picture(64, 72);
  const TShape heads = Union(Ellipse({17, 56}, 9, 7), Ellipse({47, 50}, 9, 7));
  const TShape stems = Union(Stroke({24.5f, 55}, {24.5f, 14}, 3.4f), Stroke({54.5f, 49}, {54.5f, 8}, 3.4f));
  const TShape beam = Polygon({{23, 10}, {56, 3}, {56, 12}, {23, 19}});
  const TShape note = Union(Union(heads, stems), beam);
  picture.Glow(note, Hex(0xFFD98A, 0.35f), 5, TBlend::Over);
  picture.Fill(Moved(note, 1, 1.5f), Solid(Hex(0x1A0E00, 0.5f)));
  picture.Fill(note, Linear({0, 2}, {0, 66}, {{0, Hex(0xFFF3C4)}, {0.45f, kGold}, {1, kGoldDeep}}));
  picture.Fill(Union(Ellipse({14, 53}, 3, 2), Ellipse({44, 47}, 3, 2)), Solid(Hex(0xFFFFFF, 0.7f)));
  return picture.ToBitmap();
}

}  // namespace art
