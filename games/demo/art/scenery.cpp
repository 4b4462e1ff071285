/*
 * Draws the shared background pieces onto a TPicture by composing shapes and paints. Stars and
 * twinkles are added light, while silhouettes and crowns are built from overlapping shapes. The
 * vignette is a dark wash over the whole picture. Random choices come from the caller's TRandom,
 * so the same seed and the same order of calls reproduce the same picture.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art {

void StarField(TPicture& picture, TRandom& random, int count, TBox area,
               const std::function<float(float, float)>& strengthAt) {
  for (int i = 0; i < count; ++i) {
    TPoint at{random.Range(area.X0, area.X1), random.Range(area.Y0, area.Y1)};
    // The power of 2.2 pushes most values towards zero, so most stars are faint. For example,
    // Next() = 0.8 gives about 0.61, and at full strengthAt that star also gets a glow.
    float brightness = std::pow(random.Next(), 2.2f) * strengthAt(at.X, at.Y);
    float warmth = random.Next();
    TColour colour = Mix(Hex(0xBFD2FF), Hex(0xFFF0D0), warmth);
    if (brightness > 0.55f) picture.Glow(Disc(at, 0.5f), WithAlpha(colour, brightness * 0.35f), 5);
    picture.Fill(Disc(at, 0.45f + brightness * 0.7f), Solid(WithAlpha(colour, 0.25f + 0.75f * brightness)), TBlend::Add);
  }
}

void Twinkle(TPicture& picture, TPoint at, float size, TColour colour) {
  picture.Glow(Disc(at, size * 0.12f), WithAlpha(colour, 0.7f), size * 0.6f);
  for (auto [dx, dy] : {std::pair{1.0f, 0.0f}, std::pair{0.0f, 1.0f}}) {
    picture.Fill(Stroke({at.X - dx * size, at.Y - dy * size}, {at.X + dx * size, at.Y + dy * size}, 1.1f),
                 Radial(at, size, {{0, WithAlpha(colour, 0.9f)}, {1, WithAlpha(colour, 0)}}), TBlend::Add);
  }
  picture.Fill(Disc(at, size * 0.1f + 0.6f), Solid(Hex(0xFFFFFF)), TBlend::Add);
}

// The rim colour fills the whole shape. The body then covers the points p for which both p and p +
// (dx, dy) lie inside, so only a strip on the edges facing the light keeps the rim.
void RimSilhouette(TPicture& picture, const TShape& shape, const TPaint& body, TColour rim, float dx, float dy) {
  picture.Fill(shape, Solid(rim));
  picture.Fill(Intersection(shape, Moved(shape, -dx, -dy)), body);
}

TShape Crown(TRandom& random, TPoint centre, float radiusX, float radiusY, int count) {
  float size = std::min(radiusX, radiusY);
  TShape crown = Disc(centre, size * 0.6f);
  for (int i = 0; i < count; ++i) {
    // The square root spreads disc centres over the ellipse's area instead of bunching them in the
    // middle. Scaling by the radius minus r keeps each disc inside the ellipse.
    float angle = random.Range(0, 6.2832f), reach = std::sqrt(random.Next());
    float r = random.Range(0.35f, 0.55f) * size;
    TPoint at{centre.X + std::cos(angle) * reach * (radiusX - r), centre.Y + std::sin(angle) * reach * (radiusY - r)};
    crown = Union(crown, Disc(at, r));
  }
  // The ragged edge grows with the crown, but its bumps are never smaller than 1.5 pixels or
  // spaced closer than 3. The seed comes from the centre, so crowns drawn at the same centre get
  // the same ragged edge.
  return Roughened(crown, std::max(1.5f, size * 0.06f), std::max(3.0f, size * 0.09f), uint32_t(centre.X * 7 + centre.Y));
}

void Vignette(TPicture& picture, float strength) {
  float cx = float(picture.Width()) / 2, cy = float(picture.Height()) / 2;
  picture.FillAll([=](float x, float y) {
    // t is 0 at the centre and 1 in the corners. The middle of a side gives t ≈ 0.71, where
    // SmoothStep gives about 0.45 times the strength.
    float t = std::hypot((x - cx) / cx, (y - cy) / cy) / std::sqrt(2.0f);
    return Hex(0x000000, strength * SmoothStep(0.45f, 1.0f, t));
  });
}

}  // namespace art
