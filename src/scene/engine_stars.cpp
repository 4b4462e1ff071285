// AddStar: one sprite of the star pool from a script.
#include "scene/engine_library.h"
#include "scene/game_root.h"

namespace kw {

namespace {

// AddStar(angle, x, y, scale, angle step, scale step, x step, y step
// [, pattern [, colour [, layer [, draw effect]]]]): pattern 0, a random
// colour, layer 1000 and effect 260 unless given. With all 5001 stars
// active the star is dropped and the call still succeeds.
bool AddStar(TBuiltinCall& c) {
  TKwDB* root = ScriptRoot();
  const double angle = c.Float(0), x = c.Float(1), y = c.Float(2), scale = c.Float(3);
  const double angleStep = c.Float(4), scaleStep = c.Float(5), xStep = c.Float(6), yStep = c.Float(7);
  const int32_t pattern = c.Count() > 8 ? c.Integer(8) : 0;
  const std::string colour = c.Count() > 9 ? c.String(9) : std::string();
  const int32_t layer = c.Count() > 10 ? c.Integer(10) : 1000;
  const int32_t drawFx = c.Count() > 11 ? c.Integer(11) : 260;
  if (root) root->AddStar(pattern, colour, angle, x, y, scale, angleStep, scaleStep, xStep, yStep, layer, drawFx);
  c.Return(TValue::Integer(0));
  return true;
}

const TBuiltin kRows[] = {
    {"AddStar", ArgsBetween(8, 12), AddStar},
};

}  // namespace

std::span<const TBuiltin> StarBuiltins() { return kRows; }

}  // namespace kw
