// The effect element: a particle system loaded from an effect file, drawn at
// the element's place.
#pragma once

#include <memory>
#include <string>

#include "scene/element.h"

namespace kw {

class TXParticleSystem;

class TKwEffect : public TKwElement {
 public:
  explicit TKwEffect(TKwElement* parent);
  ~TKwEffect() override;
  TKwClass ClassId() const override { return TKwClass::Effect; }

  // The emitter follows the element's place: moved along with emission
  // (Place), or, for SetPos while Active, restarted there (RestartAt).
  void SetX(int32_t value) override;
  void SetY(int32_t value) override;
  void SetPos(int32_t x, int32_t y) override;
  // One tick of the particles, then the base process. An Active effect
  // whose emission ended and whose particles are all gone becomes inactive.
  void Process() override;
  // In the layer Order: the particles, at the offset rounded to whole
  // pixels, in hxColor made opaque. The children are not drawn.
  void Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) override;
  // Hands the particle system the shared texture again, then the base.
  void LoadResources() override;

  // A new particle system of the effect file `name` (a file of the game
  // folder, else a resource pack entry), placed at (X, Y) and started when
  // Active. Without the root's particle manager only the name is kept.
  void SetEffectFN(std::string name);
  // Starts (true) or stops (false, the live particles finish) emission.
  void SetActive(TBool8 value);

  // The engine's start: Active, then exStart runs.
  void Start();
  // The engine's stop: Active becomes false.
  void Stop() { SetActive(0); }
  // Cuts the particle system off at once, then stops.
  void Break();
  // Advances the particles by `ticks` process ticks at the effect's speed:
  // ticks / the timer's Speed × DAnim seconds.
  void Advance(double ticks);

  // None until EffectFN is written with a particle manager present.
  TXParticleSystem* System() const { return system_.get(); }

  std::string EffectFN;
  double DAnim = 0;     // speed factor
  TBool8 Active = 0;
  uint32_t hxColor = 0xFFFFFF;
  TEventScript exStart;

 private:
  void PlaceEmitter();

  std::unique_ptr<TXParticleSystem> system_;
};

}  // namespace kw
