// Creation, loading and the emitter's controls of a particle system.
#include "particles/particle_system.h"

#include <array>
#include <fstream>

namespace kw {

TXParticleSystem::TXParticleSystem(size_t capacity, uint64_t seed) : particles_(capacity) { random_.Seed(seed); }

bool TXParticleSystem::LoadFromStream(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return false;
  record_ = DecodeEffectRecord(bytes);
  return true;
}

bool TXParticleSystem::LoadFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // Only the record is read, however long the file.
  std::array<uint8_t, kEffectRecordSize> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return LoadFromStream(std::span(bytes.data(), size_t(in.gcount())));
}

void TXParticleSystem::Start() {
  if (emitters_.empty()) return;
  emissionTime_ = record_.Duration > 0 ? 0.0f : -1.0f;
}

void TXParticleSystem::Stop(bool kill) {
  emissionTime_ = -1;
  if (kill) count_ = 0;
}

void TXParticleSystem::Place(TParticlePoint p) {
  if (!Emitting()) previous_ = p;
  position_ = p;
}

void TXParticleSystem::RestartAt(TParticlePoint p) {
  Stop(false);
  Place(p);
  Start();
}

}  // namespace kw
