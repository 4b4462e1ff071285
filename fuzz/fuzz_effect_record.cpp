// Effect records: any bytes give a record that reads back the same once
// written, and a particle system of that record, stepped by times short and
// long and drawn, stays within its capacity with every colour channel
// between 0 and 255.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "particles/effect_record.h"
#include "particles/particle_system.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const kw::TEffectRecord record = kw::DecodeEffectRecord(bytes);
  const std::string written = kw::EncodeEffectRecord(record);
  if (written.size() != kw::kEffectRecordSize) std::abort();
  if (!(kw::DecodeEffectRecord({reinterpret_cast<const uint8_t*>(written.data()), written.size()}) == record))
    std::abort();

  static kw::TTexture texture = [] {
    kw::TTexture t;
    t.LoadFromBitmap(kw::TBitmap32(8, 4, 0xFFFFFFFF), 4, 4, 2, 6, 6, 2, false);
    return t;
  }();
  static kw::TBitmap32 target(64, 48, 0);
  static kw::TCanvas canvas(target);

  constexpr size_t kCapacity = 64;
  kw::TXParticleSystem system(kCapacity, size);
  system.LoadFromStream(bytes);
  system.SetTexture(&texture);
  system.Start();
  const float steps[] = {1.0f / 30, 0.5f, 1.0f / 30, -0.25f, 3, 1e9f, 1.0f / 30};
  float x = 10;
  for (float dt : steps) {
    system.Place({x, 20});
    x += 7;
    system.Step(dt);
    if (system.Count() > kCapacity) std::abort();
    for (const kw::TParticle& p : system.Particles())
      for (float c : p.Colour)
        if (!(c >= 0 && c <= 255)) std::abort();
    system.Draw(canvas, 5, -3, 0xFFFFFFFF);
  }
  system.Stop(true);
  if (system.Count() != 0) std::abort();
  return 0;
}
