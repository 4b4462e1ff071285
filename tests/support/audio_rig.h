// An audio system on the null output with a virtual clock, for tests: time
// moves only when the test says, and everything mixed can be recorded and
// read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/system.h"
#include "support/audio_fixtures.h"
#include "support/temp_folder.h"

namespace kw::test {

// The bytes of a sound file made by the fixtures, as the audio system takes
// them: a view for samples, shared bytes for streams.
inline std::span<const uint8_t> ByteView(const std::string& file) {
  return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}
inline std::shared_ptr<const std::vector<uint8_t>> SharedBytes(const std::string& file) {
  return std::make_shared<const std::vector<uint8_t>>(file.begin(), file.end());
}

class TAudioRig {
 public:
  TAudioRig() : system_(std::make_unique<TAudioSystem>(clock_)) {}
  TAudioRig(const TAudioRig&) = delete;
  TAudioRig& operator=(const TAudioRig&) = delete;

  TAudioSystem& System() { return *system_; }

  // Moves the clock on and lets the null output catch up.
  void AdvanceMs(double ms) {
    clock_.AdvanceNs(int64_t(ms * 1e6));
    system_->Update();
  }
  // Starts recording everything mixed from now on.
  void Record() {
    recording_ = folder_ / "mix.wav";
    ASSERT_TRUE(system_->RecordTo(recording_));
  }
  // Closes the audio system and hands back the recording as float frames.
  std::vector<float> FinishRecording() {
    system_.reset();
    TWavContents wav;
    std::vector<float> out;
    EXPECT_TRUE(ReadWav16(TTempFolder::Read(recording_), wav));
    EXPECT_EQ(wav.Rate, 44100);
    EXPECT_EQ(wav.Channels, 2);
    for (int16_t s : wav.Samples) out.push_back(s / 32768.0f);
    return out;
  }
  // A file in the rig's temporary folder.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    return folder_.Write(name, bytes).string();
  }
  TVirtualClock& Clock() { return clock_; }
  const TTempFolder& Folder() const { return folder_; }

 private:
  TVirtualClock clock_;
  TTempFolder folder_;
  std::filesystem::path recording_;
  std::unique_ptr<TAudioSystem> system_;  // last: goes before the clock
};

}  // namespace kw::test
