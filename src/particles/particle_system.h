// A particle system: emits, moves and draws sprites as an effect record
// describes them. Each particle is born at the emitter with random life,
// speed, direction, accelerations, size, spin and colour, changes size,
// spin and colour linearly toward the record's middle values and then
// toward its death values, runs through a range of patterns and dies when
// its life is over. The particles live in one array allocated at creation;
// births and deaths never allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "particles/effect_record.h"
#include "platform/base/pcg32.h"

namespace kw {

class TCanvas;
class TTexture;

struct TParticlePoint {
  float X = 0, Y = 0;
};

// One particle. Colours are four channels of 0 to 255 (red, green, blue,
// alpha) and their change per second.
struct TParticle {
  float Pattern = 0, PatternSpeed = 0;
  float X = 0, Y = 0;
  float SpawnX = 0, SpawnY = 0;  // the emitter minus the particle at birth
  float VX = 0, VY = 0;
  float Gravity = 0, Radial = 0, Tangential = 0;
  float Spin = 0, SpinSpeed = 0;
  float Size = 0, SizeSpeed = 0;
  float Colour[4] = {}, ColourSpeed[4] = {};
  float Age = 0, Middle = 0, Life = 0;
};

class TXParticleSystem {
 public:
  // Particles for effect elements.
  static constexpr size_t kElementCapacity = 5000;

  // An empty record, no particles, not emitting, the emitter at (0, 0). The
  // seed starts the system's own random generator, so that a run with the
  // same seeds repeats.
  explicit TXParticleSystem(size_t capacity, uint64_t seed = 0);

  // The record from the start of `bytes` (at most 136 bytes; missing ones
  // read as 0). False, with the record unchanged, when `bytes` is empty.
  bool LoadFromStream(std::span<const uint8_t> bytes);
  // The same from the first bytes of a file; nothing (false) when the file
  // does not exist or cannot be read.
  bool LoadFromFile(const std::filesystem::path& file);
  const TEffectRecord& Record() const { return record_; }
  void SetRecord(const TEffectRecord& record) { record_ = record; }

  // Emission starts (the emission clock at 0) when the duration is above 0;
  // otherwise the system stays silent.
  void Start();
  // Emission ends; with `kill` every particle vanishes at once.
  void Stop(bool kill);
  // The emitter moves to `p`. While emitting, the previous position stays
  // where the emitter was, so the next step spreads its births along the
  // way; otherwise it moves too.
  void Place(TParticlePoint p);
  // Stop without kill, Place, Start: new particles start at `p`.
  void RestartAt(TParticlePoint p);

  // Advances the system by `dt` seconds. A time that is not finite
  // advances nothing.
  void Step(float dt);
  // Draws the live particles with the texture at (ox, oy) + their
  // positions, each colour combined with `colour` by bitwise AND. Nothing
  // without a texture.
  void Draw(TCanvas& canvas, int32_t ox, int32_t oy, uint32_t colour) const;

  void SetTexture(const TTexture* texture) { texture_ = texture; }
  const TTexture* Texture() const { return texture_; }

  bool Emitting() const { return emissionTime_ >= 0; }
  // Seconds since emission started; -1 when not emitting.
  float EmissionTime() const { return emissionTime_; }
  size_t Count() const { return count_; }
  size_t Capacity() const { return particles_.size(); }
  // The live particles, oldest first.
  std::span<const TParticle> Particles() const { return {particles_.data(), count_}; }
  TParticlePoint Position() const { return position_; }
  TParticlePoint PreviousPosition() const { return previous_; }

 private:
  // A random value uniform over [smaller, larger) of a and b.
  float Random(float a, float b);
  void Birth();
  // Size, spin and colour speeds toward the death values over `rest`
  // seconds, from the particle's values now.
  void TowardDeath(TParticle& p, float rest) const;

  TEffectRecord record_;
  std::vector<TParticle> particles_;  // capacity entries; the first count_ live
  size_t count_ = 0;
  TParticlePoint position_, previous_;
  float rotation_ = 0;       // radians added to the emission direction
  float emissionTime_ = -1;  // -1: not emitting
  float remainder_ = 0;      // the part of a particle not yet born
  // Offsets from the emitter that particles are born at, chosen at random.
  std::vector<TParticlePoint> emitters_{TParticlePoint{}};
  const TTexture* texture_ = nullptr;
  TPcg32 random_;
};

}  // namespace kw
