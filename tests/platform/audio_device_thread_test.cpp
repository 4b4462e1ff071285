// The audio system with a device that pulls audio on a thread of its own, as the
// SDL device does: the feed thread decodes ahead, the game thread changes
// state meanwhile, and nothing is lost, stuck or torn.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/system.h"
#include "support/audio_fixtures.h"
#include "support/audio_rig.h"

namespace kw {
namespace {

// Pulls 512-frame blocks in real time on its own thread and keeps the
// loudest value it saw.
class TThreadedDevice final : public TAudioDevice {
 public:
  // The peak and frame counters belong to the test and must outlive the device.
  explicit TThreadedDevice(std::atomic<float>& peak, std::atomic<int64_t>& frames) : peak_(peak), frames_(frames) {}
  // Closing here joins the render thread before the members it reads are destroyed.
  ~TThreadedDevice() override { Close(); }
  bool Open(TAudioRenderSource& source) override {
    running_ = true;
    // The thread renders from the source until Close clears running_. The source must stay valid
    // until then.
    thread_ = std::thread([this, &source] {
      std::vector<float> block(512 * 2);
      auto next = std::chrono::steady_clock::now();
      while (running_) {
        source.Render(block.data(), 512);
        for (float v : block)
          if (std::abs(v) > peak_) peak_ = std::abs(v);
        frames_ += 512;
        // 512 frames at 44100 Hz take about 11.61 ms. Advancing a fixed deadline rather than
        // sleeping a fixed time keeps the pace from drifting when rendering takes a while.
        next += std::chrono::microseconds(11610);
        std::this_thread::sleep_until(next);
      }
    });
    return true;
  }
  void Close() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  const char* Name() const override { return "a test device"; }

 private:
  std::atomic<float>& peak_;
  std::atomic<int64_t>& frames_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

// Open fails, so the system is expected to run without a device and to time playback by its clock.
class TFailingDevice final : public TAudioDevice {
 public:
  bool Open(TAudioRenderSource&) override { return false; }
  void Close() override {}
  const char* Name() const override { return "a broken device"; }
};

TEST(AudioDevice, PlaysWhileTheGameThreadChangesState) {
  std::atomic<float> peak{0};
  std::atomic<int64_t> frames{0};
  TRealClock clock;
  auto audio = std::make_unique<TAudioSystem>(clock, std::make_unique<TThreadedDevice>(peak, frames));
  EXPECT_TRUE(audio->HasDevice());
  test::TToneSpec tone;
  tone.Seconds = 0.3;
  tone.Amplitude = 0.2;
  const std::string wav = test::SineWav(tone);
  TChannelHandle stream = audio->StreamFromBytes(test::SharedBytes(wav), TStreamEnd::Loop);
  // The sample is made from the same WAV bytes as the stream.
  TSampleHandle sample = audio->SampleFromBytes(test::ByteView(wav), {3, true});
  ASSERT_TRUE(stream);
  ASSERT_TRUE(sample);
  audio->Play(stream, TPlayFrom::Start);
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  int round = 0;
  while (std::chrono::steady_clock::now() < end) {
    // A channel is taken each round and then has its volume, pan and playback changed while the
    // device thread renders.
    TChannelHandle channel = audio->SampleChannel(sample);
    audio->SetVolume(channel, round % 100);
    audio->SetPan(channel, (round % 201) - 100);
    audio->Play(channel, TPlayFrom::WhereStopped);
    audio->SetVolume(stream, 100 - round % 100);
    if (round % 7 == 0) audio->Play(stream, TPlayFrom::Start);
    if (round % 11 == 0) audio->Stop(stream);
    if (round % 13 == 0) audio->Play(stream, TPlayFrom::WhereStopped);
    // Pause and resume fall on consecutive rounds (remainder 0, then 1, modulo 17), so the system
    // is never left paused for long.
    if (round % 17 == 0) audio->Pause();
    if (round % 17 == 1) audio->Resume();
    ++round;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Resuming and restarting leave the looping stream playing, whatever the last round did.
  audio->Resume();
  audio->Play(stream, TPlayFrom::Start);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(audio->IsPlaying(stream));
  // The counters are read only after the system is destroyed.
  audio.reset();
  // More than a quarter second of frames at 44100 Hz shows the device kept pulling audio through
  // the roughly 700 ms run.
  EXPECT_GT(frames.load(), 44100 / 4);
  // The tone's amplitude is 0.2, so a peak above 0.1 needs real sound and not silence.
  EXPECT_GT(peak.load(), 0.1f);  // sound reached the device
  EXPECT_LE(peak.load(), 1.0f);
}

TEST(AudioDevice, AFailingDeviceLeavesTheNullOutput) {
  TVirtualClock clock;
  TAudioSystem audio(clock, std::make_unique<TFailingDevice>());
  EXPECT_FALSE(audio.HasDevice());
  test::TToneSpec tone;
  tone.Seconds = 0.5;
  TSampleHandle sample = audio.SampleFromBytes(test::ByteView(test::SineWav(tone)), {3, false});
  TChannelHandle channel = audio.SampleChannel(sample);
  audio.Play(channel, TPlayFrom::WhereStopped);
  // At 0.4 s the 0.5 s tone is still playing; at 0.6 s it has ended.
  clock.AdvanceNs(400'000'000);
  EXPECT_TRUE(audio.IsPlaying(channel));
  clock.AdvanceNs(200'000'000);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

}  // namespace
}  // namespace kw
