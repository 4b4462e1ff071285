// The loading screen: near black with a violet glow and wisps of nebula in
// the middle, faint orbits around it with a small moon on each, sparse dim
// stars and a fine grain, the corners falling to black.
#include <cmath>

#include "noise.h"
#include "raster.h"
#include "scenes.h"
#include "scenery.h"

namespace art {

kw::TBitmap32 DrawLoadingBack() {
  const TPoint centre{512, 384};
  TPicture picture(1024, 768, Hex(0x05060D));
  picture.FillAll(Radial(centre, 560, {{0, Hex(0x2B2366, 0.75f)}, {0.45f, Hex(0x161440, 0.5f)}, {1, Hex(0x05060D, 0)}}));
  picture.FillAll(Radial({512, 420}, 300, {{0, Hex(0x1C5A72, 0.22f)}, {1, Hex(0x1C5A72, 0)}}), TBlend::Add);
  // Wisps of nebula in the glow.
  picture.FillAll([centre](float x, float y) {
    float fade = 1 - SmoothStep(80, 420, std::hypot(x - centre.X, (y - centre.Y) * 1.4f));
    float cloud = SmoothStep(0.42f, 0.9f, Fractal(x / 130, y / 130, 9, 5));
    return WithAlpha(Mix(Hex(0x6A58E0), Hex(0x3CA0C8), Noise(x / 260, y / 260, 10)), 0.22f * fade * cloud);
  }, TBlend::Add);
  TRandom random(5);
  StarField(picture, random, 150, {0, 0, 1024, 768}, [centre](float x, float y) {
    return 0.55f * SmoothStep(180, 420, std::hypot(x - centre.X, y - centre.Y));
  });
  // Orbits: thin ellipses tilted into depth, each with its moon.
  struct TOrbit { float Radius, Angle; };
  for (TOrbit orbit : {TOrbit{250, 0.7f}, TOrbit{340, 2.6f}, TOrbit{430, 4.3f}}) {
    TShape ring = Outline(Ellipse(centre, orbit.Radius, orbit.Radius * 0.36f), 1.2f);
    picture.Fill(ring, [=](float x, float) {
      return Hex(0xB8A8FF, 0.05f + 0.1f * (1 - std::abs(x - centre.X) / orbit.Radius));
    });
    TPoint moon{centre.X + orbit.Radius * std::cos(orbit.Angle), centre.Y + orbit.Radius * 0.36f * std::sin(orbit.Angle)};
    picture.Glow(Disc(moon, 2), Hex(0xCFC4FF, 0.35f), 14);
    picture.Fill(Disc(moon, 2.6f), Solid(Hex(0xEDE8FF)));
  }
  // A fine ornament above and below the middle: a line fading out at both
  // ends, a diamond in the middle.
  for (float y : {centre.Y - 150, centre.Y + 170}) {
    picture.Fill(Stroke({322, y}, {702, y}, 1), Linear({322, 0}, {702, 0},
                 {{0, Hex(0xE9C978, 0)}, {0.5f, Hex(0xE9C978, 0.55f)}, {1, Hex(0xE9C978, 0)}}));
    picture.Fill(Polygon({{512, y - 6}, {518, y}, {512, y + 6}, {506, y}}), Solid(Hex(0xF4DC9A, 0.9f)));
  }
  picture.FillAll([](float x, float y) { return Hex(0xFFFFFF, 0.025f * Noise(x * 0.9f, y * 0.9f, 77)); }, TBlend::Add);
  Vignette(picture, 0.6f);
  return picture.ToBitmap(true);
}

}  // namespace art
