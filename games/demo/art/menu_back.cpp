// The menu's background: a twilight sky from deep indigo to a rose
// horizon, a faint band of the galaxy, stars, a glowing crescent moon, wisps
// of underlit cloud, three ranges of hills fading into the haze, an
// observatory with its telescope out on the left hill, fir trees on the
// right one and glowing flowers in the grass. The middle (x 312..712,
// y 180..620), where the title and the buttons go, is kept calm: dimmer
// stars, low hills, no objects.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "raster.h"
#include "scenes.h"
#include "scenery.h"

namespace art {

namespace {

// A bump of `height` pixels centred at `x0`, `width` pixels to its sides.
float Bump(float x, float x0, float width, float height) {
  float t = (x - x0) / width;
  return height * std::exp(-t * t);
}

float FarRange(float x) {
  return 525 - 26 * std::sin(x * 0.006f + 1.2f) - 16 * std::sin(x * 0.017f + 0.4f) -
         14 * Fractal(x / 50, 0.5f, 11, 3) + Bump(x, 512, 230, 30);
}
float MidHills(float x) {
  return 600 - Bump(x, 80, 260, 110) - Bump(x, 930, 240, 90) - 10 * Fractal(x / 80, 2.5f, 12, 3);
}
float NearHills(float x) {
  return 705 - Bump(x, 130, 215, 235) - Bump(x, 1010, 300, 200) - 6 * Fractal(x / 40, 4.5f, 13, 3);
}

void Sky(TPicture& picture) {
  picture.FillAll(Linear({0, 0}, {0, 610}, {{0, Hex(0x060A22)}, {0.3f, Hex(0x121848)}, {0.58f, Hex(0x2E2566)},
                                             {0.78f, Hex(0x6B3F80)}, {0.9f, Hex(0xB05F86)}, {1, Hex(0xE89A82)}}));
  // The galaxy: clouds of faint light along a band across the upper left.
  picture.FillAll([](float x, float y) {
    float d = (0.442f * x + 0.897f * y - 296) / 80;  // distance to the band's middle line
    float cloud = SmoothStep(0.35f, 0.85f, Fractal(x / 150, y / 150, 3, 5));
    TColour tint = Mix(Hex(0x7F6BE0), Hex(0xE08AC0), Noise(x / 300, y / 300, 4));
    return WithAlpha(tint, 0.2f * std::exp(-d * d) * cloud);
  }, TBlend::Add);
  TRandom random(2024);
  StarField(picture, random, 380, {0, 0, 1024, 560}, [](float x, float y) {
    float calm = std::hypot((x - 512) / 240, (y - 400) / 260);
    return (1 - SmoothStep(220, 560, y)) * (0.5f + 0.5f * SmoothStep(0.8f, 1.1f, calm));
  });
  for (TPoint at : {TPoint{92, 74}, TPoint{276, 128}, TPoint{628, 58}, TPoint{742, 236}, TPoint{968, 318},
                    TPoint{430, 40}, TPoint{186, 300}}) {
    Twinkle(picture, at, 10 + float(int(at.X) % 7), Hex(0xF4F0FF));
  }
}

// A crescent lit from the lower right, its dark part faintly seen.
void Moon(TPicture& picture, TPoint c, float r) {
  picture.Glow(Disc(c, r), Hex(0xA99EF5, 0.3f), 280);
  picture.Glow(Disc(c, r), Hex(0xFFF0D0, 0.35f), 44);
  picture.Fill(Disc(c, r), Solid(Hex(0x34346A, 0.45f)));
  TShape lit = Difference(Disc(c, r), Disc({c.X - 19, c.Y - 15}, r - 2));
  picture.Fill(lit, [c, r](float x, float y) {
    TColour base = Mix(Hex(0xFFF9E6), Hex(0xF1D59C), Clamp01((x - c.X + y - c.Y) / (2 * r) + 0.5f));
    return Lit(base, 0.9f + 0.12f * Fractal(x / 9, y / 9, 21, 3));
  });
}

// Long flat wisps lit pink from below, at the horizon's sides.
void Clouds(TPicture& picture) {
  struct TWisp { float X, Y, Width; };
  for (TWisp w : {TWisp{150, 430, 150}, TWisp{250, 468, 110}, TWisp{860, 410, 170}, TWisp{760, 456, 90}}) {
    TShape wisp = Union(Ellipse({w.X, w.Y}, w.Width, 9), Union(Ellipse({w.X - w.Width * 0.3f, w.Y - 6}, w.Width * 0.5f, 9),
                                                              Ellipse({w.X + w.Width * 0.35f, w.Y + 4}, w.Width * 0.45f, 7)));
    picture.Fill(wisp, Linear({0, w.Y - 14}, {0, w.Y + 12}, {{0, Hex(0x5D4A92, 0.3f)}, {1, Hex(0xF2A2A6, 0.55f)}}),
                 TBlend::Over, 14);
  }
}

// The observatory on the left hilltop: a tapered tower with a gallery, a
// domed roof with its slit open and lit, the telescope pointing at the sky,
// an annex, and warm windows.
void Observatory(TPicture& picture, TPaint body, TColour rim) {
  TShape tower = Polygon({{98, 486}, {103, 374}, {157, 374}, {162, 486}});
  TShape drum = RoundRect({91, 364, 169, 378}, 3);
  TShape dome = Intersection(Disc({130, 366}, 37), RoundRect({80, 320, 180, 366.5f}, 0));
  TShape telescope = Polygon({{124, 345}, {133, 356}, {178, 318}, {170, 308}});
  TShape annex = Polygon({{157, 486}, {157, 424}, {186, 410}, {214, 424}, {214, 486}});
  TShape mast = Stroke({130, 331}, {130, 318}, 2);
  TShape building = Union(Union(Union(tower, drum), Union(dome, telescope)), Union(annex, mast));
  // The gallery round the top of the tower: a floor, a rail and its posts.
  building = Union(building, Union(RoundRect({84, 396, 176, 399}, 1), RoundRect({86, 384, 174, 386}, 1)));
  for (float x = 88; x <= 172; x += 7) building = Union(building, Stroke({x, 385}, {x, 397}, 1.4f));
  RimSilhouette(picture, building, body, rim, 1.6f, -1.2f);
  // The slit: light from inside spilling up the dome.
  TShape slit = Intersection(dome, Polygon({{121, 366}, {139, 366}, {150, 326}, {134, 326}}));
  picture.Glow(slit, Hex(0xFFB86A, 0.35f), 16);
  picture.Fill(slit, Linear({0, 330}, {0, 366}, {{0, Hex(0xFFD890)}, {1, Hex(0xE0803A)}}));
  picture.Fill(telescope, body);
  picture.Fill(Outline(telescope, 1), Solid(WithAlpha(rim, 0.6f)));
  for (TBox window : {TBox{124, 392, 136, 410}, TBox{124, 432, 136, 450}, TBox{178, 440, 190, 456},
                      TBox{194, 440, 206, 456}}) {
    TShape pane = RoundRect(window, 5);
    picture.Glow(pane, Hex(0xFFB860, 0.45f), 14);
    picture.Fill(pane, Linear({0, window.Y0}, {0, window.Y1}, {{0, Hex(0xFFE4A0)}, {1, Hex(0xF09A48)}}));
  }
}

// A fir: three stacked tiers on a short trunk, its foot at `base`.
TShape Fir(TPoint base, float height) {
  float w = height * 0.36f;
  TShape tree = RoundRect({base.X - 2, base.Y - height * 0.2f, base.X + 2, base.Y + 4}, 1);
  for (int tier = 0; tier < 3; ++tier) {
    float bottom = base.Y - height * (0.12f + 0.26f * float(tier));
    float top = bottom - height * 0.46f;
    float half = w * (1 - 0.25f * float(tier));
    tree = Union(tree, Polygon({{base.X - half, bottom}, {base.X, top}, {base.X + half, bottom}}));
  }
  return tree;
}

}  // namespace

kw::TBitmap32 DrawMenuBack() {
  TPicture picture(1024, 768);
  Sky(picture);
  Moon(picture, {842, 150}, 46);
  Clouds(picture);
  // The far range, blue in the haze, and the glow of the horizon over it.
  picture.Fill(Terrain(-20, 1044, 788, FarRange), Linear({0, 480}, {0, 640}, {{0, Hex(0x5B4488)}, {1, Hex(0x34285F)}}));
  picture.Fill(Ellipse({512, 560}, 620, 60), Solid(Hex(0xF0A0B0, 0.16f)), TBlend::Add, 70);
  picture.Fill(Terrain(-20, 1044, 788, MidHills), Linear({0, 480}, {0, 700}, {{0, Hex(0x2C2254)}, {1, Hex(0x1B1640)}}));
  const TColour rim = Hex(0x9484D6, 0.6f);
  const TPaint near = Linear({0, 460}, {0, 768}, {{0, Hex(0x151230)}, {1, Hex(0x0A0818)}});
  // Round trees behind the observatory, then the hill, its buildings, firs.
  TRandom random(99);
  for (float x : {40.0f, 234.0f}) {
    TPoint foot{x, NearHills(x) + 4};
    TShape tree = Union(RoundRect({foot.X - 3.5f, foot.Y - 24, foot.X + 3.5f, foot.Y}, 1),
                        Crown(random, {foot.X, foot.Y - 40}, 30, 26, 10));
    RimSilhouette(picture, tree, near, rim, 1.4f, -1);
  }
  RimSilhouette(picture, Terrain(-20, 1044, 788, NearHills), near, rim, 1.2f, -1.2f);
  Observatory(picture, near, rim);
  for (float x = 770; x < 1024; x += random.Range(22, 40)) {
    float height = random.Range(60, 115) * (0.6f + 0.4f * (x - 770) / 254);
    RimSilhouette(picture, Fir({x, NearHills(x) + 6}, height), near, rim, 1.3f, -1);
  }
  // Lamps along the path up to the observatory, glowing flowers in the
  // near grass, and a few fireflies at the sides.
  for (int i = 0; i < 7; ++i) {
    float t = float(i) / 6;
    TPoint lamp{330 - 150 * t + 30 * std::sin(t * 6), 640 - 150 * t};
    lamp.Y = std::max(lamp.Y, NearHills(lamp.X) + 12 - 8 * t);
    picture.Glow(Disc(lamp, 1), Hex(0xFFC070, 0.6f), 20 - 8 * t);
    picture.Fill(Disc(lamp, 2.4f - t), Solid(Hex(0xFFE8B0)), TBlend::Add);
  }
  for (int i = 0; i < 46; ++i) {
    float x = random.Range(0, 1024), ground = NearHills(x);
    float y = random.Range(ground + 12, std::min(768.0f, ground + 110));
    TColour colour = i % 3 == 0 ? Hex(0x8FF0D8) : i % 3 == 1 ? Hex(0xF5A0D0) : Hex(0xFFD88A);
    picture.Glow(Disc({x, y}, 0.6f), WithAlpha(colour, 0.4f), 6);
    picture.Fill(Disc({x, y}, 1.0f), Solid(WithAlpha(colour, 0.8f)), TBlend::Add);
  }
  for (TPoint fly : {TPoint{226, 420}, TPoint{262, 388}, TPoint{70, 400}, TPoint{888, 452}, TPoint{930, 420},
                     TPoint{760, 500}, TPoint{318, 540}}) {
    picture.Glow(Disc(fly, 0.8f), Hex(0xE6FF90, 0.6f), 11);
    picture.Fill(Disc(fly, 1.4f), Solid(Hex(0xF8FFD0)), TBlend::Add);
  }
  Vignette(picture, 0.5f);
  return picture.ToBitmap(true);
}

}  // namespace art
