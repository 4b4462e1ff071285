// The meadow's garden gnome, three poses side by side (96 × 128 each, his
// feet at the bottom centre): walking with his lantern, and two poses of a
// wave, the free arm up and then swung out.
#include "raster.h"
#include "scenes.h"

namespace art {

namespace {

constexpr int kCellW = 96, kCellH = 128;

// The gnome in a cell; `hand` is where his waving hand is (the lantern arm
// always hangs down).
void Gnome(TPicture& cell, TPoint hand) {
  const TColour cloak = Hex(0x3257A8), cloakDark = Hex(0x1C3470), skin = Hex(0xF2C39B);
  const TColour red = Hex(0xC8372D), redDark = Hex(0x7E1A16), beard = Hex(0xEEF0F4);

  TPicture body(kCellW, kCellH);
  // Boots, cloak and belt.
  for (float side : {-1.0f, 1.0f}) {
    body.Fill(Ellipse({48 + side * 10, 119}, 9, 5.5f), Linear({0, 112}, {0, 124}, {{0, Hex(0x6A4426)}, {1, Hex(0x3A2414)}}));
  }
  const TShape cloakShape = Grown(Polygon({{37, 60}, {59, 60}, {71, 114}, {25, 114}}), 3);
  body.Fill(cloakShape, Linear({0, 58}, {0, 118}, {{0, cloak}, {1, cloakDark}}));
  body.Fill(Intersection(cloakShape, Stroke({48, 62}, {48, 118}, 1.2f)), Solid(WithAlpha(cloakDark, 0.8f)));
  body.Fill(RoundRect({27, 87, 69, 94}, 2), Solid(Hex(0x5A3A1E)));
  body.Fill(RoundRect({44, 86, 52, 95}, 1.5f), Solid(Hex(0xE8C050)));
  // The lantern arm, down at his right side (the viewer's left), and the
  // lantern glowing warm in the dark.
  body.Fill(Stroke({37, 66}, {28, 93}, 9), Solid(cloakDark));
  body.Fill(Disc({27, 96}, 4.5f), Solid(skin));
  body.Fill(Stroke({27, 98}, {27, 102}, 1.2f), Solid(Hex(0x403020)));
  body.Glow(RoundRect({21, 103, 33, 115}, 2), Hex(0xFFC060, 0.55f), 12, TBlend::Over);
  body.Fill(RoundRect({21, 103, 33, 115}, 2), Radial({27, 109}, 7, {{0, Hex(0xFFF4C0)}, {1, Hex(0xF0A030)}}));
  body.Fill(Outline(RoundRect({21, 103, 33, 115}, 2), 1.2f), Solid(Hex(0x4A3018)));
  // The waving arm, from his left shoulder to the hand.
  body.Fill(Stroke({59, 65}, hand, 9), Solid(cloak));
  body.Fill(Disc(hand, 5), Solid(skin));
  body.Fill(Stroke({hand.X - 1, hand.Y - 4}, {hand.X - 2, hand.Y - 8}, 2.4f), Solid(skin));
  // Beard, face, nose and eyes.
  body.Fill(Union(Ellipse({48, 64}, 15, 13), Polygon({{34, 64}, {62, 64}, {48, 90}})),
            Linear({0, 56}, {0, 90}, {{0, beard}, {1, Hex(0xC8CCD6)}}));
  body.Fill(Disc({48, 52}, 11), Solid(skin));
  body.Fill(Disc({41, 56}, 3), Solid(Hex(0xF09A90, 0.6f)));
  body.Fill(Disc({55, 56}, 3), Solid(Hex(0xF09A90, 0.6f)));
  body.Fill(Ellipse({48, 57}, 4.5f, 4), Solid(Hex(0xE08870)));
  for (float x : {43.5f, 52.5f}) {
    body.Fill(Disc({x, 51}, 1.8f), Solid(Hex(0x20140C)));
    body.Fill(Disc({x + 0.6f, 50.4f}, 0.6f), Solid(Hex(0xFFFFFF)));
  }
  body.Fill(Stroke({44, 61}, {52, 61}, 1.3f), Solid(Hex(0xA05040, 0.8f)));
  // The tall red hat, its tip bent over, and its brim.
  const TShape hat = Union(Polygon({{30, 47}, {66, 47}, {58, 22}, {46, 8}, {34, 6}, {40, 16}}), Disc({34, 7}, 3));
  body.Fill(hat, Linear({30, 10}, {66, 46}, {{0, red}, {1, redDark}}));
  body.Fill(RoundRect({28, 42, 68, 50}, 4), Solid(redDark));

  cell.Draw(ShadowOf(body, Hex(0x000000, 0.5f), 3), 0, 2);
  cell.Draw(body, 0, 0);
}

}  // namespace

kw::TBitmap32 DrawGnome() {
  TPicture sheet(kCellW * 3, kCellH);
  const TPoint hands[] = {{68, 92}, {72, 30}, {86, 44}};
  for (int i = 0; i < 3; ++i) {
    TPicture cell(kCellW, kCellH);
    Gnome(cell, hands[i]);
    sheet.Paste(cell, kCellW * i, 0);
  }
  return sheet.ToBitmap();
}

}  // namespace art
