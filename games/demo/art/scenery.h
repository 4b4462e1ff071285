// Pieces shared by the backgrounds: star fields, twinkles, silhouettes with
// a rim of moonlight, the vignette.
#pragma once

#include <functional>

#include "noise.h"
#include "raster.h"

namespace art {

// `count` stars scattered over `area`, most faint and a few bright;
// `strengthAt` (0..1) dims them by place (towards the horizon, behind the
// title). Bright ones get a small glow.
void StarField(TPicture& picture, TRandom& random, int count, TBox area,
               const std::function<float(float, float)>& strengthAt);

// A bright star with a glow and a thin cross of light.
void Twinkle(TPicture& picture, TPoint at, float size, TColour colour);

// A dark silhouette whose edges facing the light at (dx, dy) from it catch
// a thin rim of `rim` colour.
void RimSilhouette(TPicture& picture, const TShape& shape, const TPaint& body, TColour rim, float dx, float dy);

// A leafy crown: `count` overlapping discs inside the ellipse of radii
// `radiusX`, `radiusY` around `centre`, its edge made ragged.
TShape Crown(TRandom& random, TPoint centre, float radiusX, float radiusY, int count);

// Darkens the corners, leaving the middle as it is.
void Vignette(TPicture& picture, float strength);

}  // namespace art
