// The demo's sounds, made as 16-bit mono WAV files: a short glassy click
// for the buttons and a calm eight-second theme for the menu that loops
// without a seam (every note dies out before the loop comes round).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "scenes.h"

namespace art {

namespace {

constexpr int kRate = 22050;

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A RIFF WAVE file of 16-bit mono samples; values outside -1..1 are clipped.
std::string WavFile(const std::vector<float>& samples) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::string out = "RIFF";
  PutLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // integer PCM
  PutLittleEndian(out, 1, 2);  // mono
  PutLittleEndian(out, kRate, 4);
  PutLittleEndian(out, kRate * 2, 4);
  PutLittleEndian(out, 2, 2);
  PutLittleEndian(out, 16, 2);
  out += "data";
  PutLittleEndian(out, dataBytes, 4);
  for (float s : samples) {
    const float clipped = s < -1 ? -1 : (s > 1 ? 1 : s);
    PutLittleEndian(out, uint32_t(uint16_t(int16_t(std::lround(clipped * 32767)))), 2);
  }
  return out;
}

// A bell-like note added into `mix` from `start` seconds: a sine and its
// octave, struck at once and dying away over `decay` seconds.
void AddNote(std::vector<float>& mix, double start, double frequency, double decay, float level) {
  const size_t first = size_t(start * kRate), length = size_t(decay * 4 * kRate);
  for (size_t i = 0; i < length && first + i < mix.size(); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t * 400);  // 2.5 ms, no click
    const double envelope = attack * std::exp(-t / decay);
    const double phase = 2 * std::numbers::pi * frequency * t;
    mix[first + i] += float(level * envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
  }
}

double NoteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

std::vector<float> Click() {
  std::vector<float> mix(size_t(0.08 * kRate));
  AddNote(mix, 0, 1760, 0.012, 0.5f);
  AddNote(mix, 0, 2637, 0.008, 0.25f);
  return mix;
}

// Four bars of two seconds (A minor, F, C, G), each an arpeggio of eighth
// notes over a low root; the last notes fade out before the loop point.
std::vector<float> MenuTheme() {
  std::vector<float> mix(size_t(8 * kRate));
  const int chords[4][4] = {{-12, -9, -5, 0}, {-16, -12, -9, -4}, {-9, -5, -2, 3}, {-14, -10, -7, -2}};
  for (int bar = 0; bar < 4; ++bar) {
    const double barStart = bar * 2.0;
    AddNote(mix, barStart, NoteFrequency(chords[bar][0] - 12), 0.4, 0.22f);
    const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int step = 0; step < 8; ++step) {
      const double decay = bar == 3 && step >= 6 ? 0.08 : 0.22;
      AddNote(mix, barStart + step * 0.25, NoteFrequency(chords[bar][order[step]]), decay, 0.12f);
    }
  }
  return mix;
}

}  // namespace

bool WriteDemoSounds(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder / "sounds", ec);
  return kw::WriteFileAtomically(folder / "sounds" / "click.wav", WavFile(Click())) &&
         kw::WriteFileAtomically(folder / "sounds" / "menu_theme.wav", WavFile(MenuTheme()));
}

}  // namespace art
