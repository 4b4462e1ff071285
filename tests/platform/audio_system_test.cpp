// The audio system on the null output and a virtual clock: playback state,
// positions and volumes as the engine relies on them, what the mixer
// actually produced (read back from a recording), and what its handles let
// through.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/audio/bass_version.h"
#include "platform/audio/system.h"
#include "support/audio_fixtures.h"
#include "support/audio_rig.h"

namespace kw {
namespace {

using test::ByteView;
using test::SharedBytes;
using test::TAudioRig;
using test::TToneSpec;

constexpr TPlaybackLimit kThreeOverriding{3, true};

TToneSpec Tone(double seconds, double frequency = 441, double amplitude = 0.5) {
  TToneSpec t;
  t.Seconds = seconds;
  t.Frequency = frequency;
  t.Amplitude = amplitude;
  return t;
}

// Frames from `ms` for `lengthMs` of a recording.
double ToneAt(const std::vector<float>& mix, double ms, double lengthMs, double frequency = 441) {
  return test::ToneAmplitude(mix, 2, 0, 44100, frequency, size_t(ms * 44.1), size_t(lengthMs * 44.1));
}
double RmsAt(const std::vector<float>& mix, double ms, double lengthMs, int channel = 0) {
  return test::RmsLevel(mix, 2, channel, size_t(ms * 44.1), size_t(lengthMs * 44.1));
}

TEST(AudioSystem, VersionAndEmptyHandles) {
  EXPECT_EQ(BASS_GetVersion(), 0x00020002u);
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_TRUE(audio.SampleFromBytes(ByteView(test::SineWav(Tone(0.1))), kThreeOverriding));
  // Empty handles name nothing, and every call on them fails quietly.
  EXPECT_FALSE(audio.Play(TChannelHandle(), TPlayFrom::WhereStopped));
  EXPECT_FALSE(audio.Stop(TChannelHandle()));
  EXPECT_FALSE(audio.IsPlaying(TChannelHandle()));
  EXPECT_FALSE(audio.Attributes(TChannelHandle()));
  EXPECT_FALSE(audio.SetVolume(TChannelHandle(), 50));
  EXPECT_FALSE(audio.SetPan(TChannelHandle(), 50));
  EXPECT_FALSE(audio.SampleChannel(TSampleHandle()));
}

// Handles are their own types: no integer makes one, and a sample is not a
// channel. A handle that names nothing in this system (here, one from a
// system that loaded more) is refused.
TEST(AudioSystem, HandlesAreTypedAndCheckedAgainstTheSystem) {
  static_assert(!std::is_constructible_v<TSampleHandle, uint32_t>);
  static_assert(!std::is_constructible_v<TChannelHandle, uint32_t, uint32_t>);
  static_assert(!std::is_convertible_v<TSampleHandle, TChannelHandle>);
  static_assert(!std::is_convertible_v<TChannelHandle, TSampleHandle>);
  static_assert(!std::is_convertible_v<TChannelHandle, bool>);  // explicit only
  const std::string wav = test::SineWav(Tone(0.5));
  TAudioRig big;
  TSampleHandle bigSample;
  TChannelHandle bigChannel;
  for (int i = 0; i < 4; ++i) bigSample = big.System().SampleFromBytes(ByteView(wav), kThreeOverriding);
  bigChannel = big.System().StreamFromBytes(SharedBytes(wav), TStreamEnd::Loop);
  ASSERT_TRUE(bigSample);
  ASSERT_TRUE(bigChannel);

  TAudioRig small;
  TAudioSystem& audio = small.System();
  ASSERT_TRUE(audio.SampleFromBytes(ByteView(wav), kThreeOverriding));
  EXPECT_FALSE(audio.SampleChannel(bigSample));
  EXPECT_FALSE(audio.Play(bigChannel, TPlayFrom::Start));
  EXPECT_FALSE(audio.IsPlaying(bigChannel));
  EXPECT_FALSE(audio.Attributes(bigChannel));
}

TEST(AudioSystem, SamplePlaysForItsLengthThenStops) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  TSampleHandle sample = audio.SampleFromBytes(ByteView(test::SineWav(Tone(0.5))), kThreeOverriding);
  ASSERT_TRUE(sample);
  TChannelHandle channel = audio.SampleChannel(sample);
  ASSERT_TRUE(channel);
  EXPECT_FALSE(audio.IsPlaying(channel));  // got, not yet started
  ASSERT_TRUE(audio.Play(channel, TPlayFrom::WhereStopped));
  rig.AdvanceMs(490);
  EXPECT_TRUE(audio.IsPlaying(channel));
  rig.AdvanceMs(20);
  EXPECT_FALSE(audio.IsPlaying(channel));
}

// Three playbacks of a sample at once; a fourth takes the channel that has
// played longest, and the handle to that playback no longer reaches it.
TEST(AudioSystem, FourthPlaybackOverridesTheLongestPlaying) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  TSampleHandle sample = audio.SampleFromBytes(ByteView(test::SineWav(Tone(2))), kThreeOverriding);
  TChannelHandle first = audio.SampleChannel(sample);
  audio.Play(first, TPlayFrom::WhereStopped);
  rig.AdvanceMs(100);
  TChannelHandle second = audio.SampleChannel(sample);
  audio.Play(second, TPlayFrom::WhereStopped);
  rig.AdvanceMs(100);
  TChannelHandle third = audio.SampleChannel(sample);
  audio.Play(third, TPlayFrom::WhereStopped);
  rig.AdvanceMs(100);
  EXPECT_FALSE(audio.SampleChannel(sample, TChannelPick::FreeOnly));  // only a free one: none
  TChannelHandle fourth = audio.SampleChannel(sample);
  ASSERT_TRUE(fourth);
  EXPECT_NE(fourth, first);
  EXPECT_TRUE(audio.Play(fourth, TPlayFrom::WhereStopped));
  EXPECT_FALSE(audio.IsPlaying(first));
  EXPECT_FALSE(audio.SetVolume(first, 10));  // gone for good
  EXPECT_TRUE(audio.IsPlaying(second));
  EXPECT_TRUE(audio.IsPlaying(third));
  EXPECT_TRUE(audio.IsPlaying(fourth));
  // The next override takes the second: it has now played longest.
  TChannelHandle fifth = audio.SampleChannel(sample);
  audio.Play(fifth, TPlayFrom::WhereStopped);
  EXPECT_FALSE(audio.IsPlaying(second));
  EXPECT_TRUE(audio.IsPlaying(third));
  // The fourth plays to its own end, 2 s after it started.
  rig.AdvanceMs(1990);
  EXPECT_TRUE(audio.IsPlaying(fourth));
  rig.AdvanceMs(20);
  EXPECT_FALSE(audio.IsPlaying(fourth));

  // Without override the fourth playback is refused.
  TSampleHandle strict = audio.SampleFromBytes(ByteView(test::SineWav(Tone(1))), {3, false});
  for (int i = 0; i < 3; ++i) audio.Play(audio.SampleChannel(strict), TPlayFrom::WhereStopped);
  EXPECT_FALSE(audio.SampleChannel(strict));
}

// A sample loaded from memory keeps its own copy: the caller's bytes can go.
TEST(AudioSystem, SampleFromMemoryKeepsItsOwnCopy) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  rig.Record();
  TSampleHandle sample;
  {
    std::string bytes = test::SineWav(Tone(0.3));
    sample = audio.SampleFromBytes(ByteView(bytes), kThreeOverriding);
    bytes.assign(bytes.size(), '\0');
  }
  audio.Play(audio.SampleChannel(sample), TPlayFrom::WhereStopped);
  rig.AdvanceMs(300);
  auto mix = rig.FinishRecording();
  EXPECT_NEAR(ToneAt(mix, 50, 200), 0.5, 0.01);
}

// A stream from bytes shares them: the caller may drop its own reference at
// once, the stream plays from them for as long as it lives, and they go
// with the audio system.
TEST(AudioSystem, StreamFromBytesKeepsThemForItsLife) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  rig.Record();
  auto bytes = SharedBytes(test::SineWav(Tone(0.25)));
  std::weak_ptr<const std::vector<uint8_t>> watch = bytes;
  TChannelHandle stream = audio.StreamFromBytes(std::move(bytes), TStreamEnd::Loop);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(audio.Play(stream, TPlayFrom::Start));
  rig.AdvanceMs(1000);
  EXPECT_TRUE(audio.IsPlaying(stream));
  EXPECT_FALSE(watch.expired());
  auto mix = rig.FinishRecording();
  EXPECT_TRUE(watch.expired());
  for (double ms : {20.0, 270.0, 520.0, 770.0}) EXPECT_NEAR(ToneAt(mix, ms, 200), 0.5, 0.01) << ms;
  // No bytes, or none at all, give no stream.
  TAudioRig other;
  EXPECT_FALSE(other.System().StreamFromBytes(nullptr, TStreamEnd::Loop));
  EXPECT_FALSE(other.System().StreamFromBytes(SharedBytes(""), TStreamEnd::Loop));
}

TEST(AudioSystem, StreamsLoopFromFileAndMemoryUntilStopped) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  const std::string wav = test::SineWav(Tone(0.25));
  std::string path = rig.WriteFile("loop.wav", wav);
  TChannelHandle fromFile = audio.StreamFromFile(path, TStreamEnd::Loop);
  TChannelHandle fromMemory = audio.StreamFromBytes(SharedBytes(wav), TStreamEnd::Loop);
  TChannelHandle once = audio.StreamFromBytes(SharedBytes(wav), TStreamEnd::Stop);
  ASSERT_TRUE(fromFile);
  ASSERT_TRUE(fromMemory);
  ASSERT_TRUE(once);
  for (TChannelHandle s : {fromFile, fromMemory, once}) EXPECT_TRUE(audio.Play(s, TPlayFrom::Start));
  rig.AdvanceMs(2000);
  EXPECT_TRUE(audio.IsPlaying(fromFile));
  EXPECT_TRUE(audio.IsPlaying(fromMemory));
  EXPECT_FALSE(audio.IsPlaying(once));  // played once, ended
  EXPECT_TRUE(audio.Stop(fromFile));
  EXPECT_FALSE(audio.IsPlaying(fromFile));
  // Stopped streams stay valid and start again.
  rig.AdvanceMs(500);
  EXPECT_TRUE(audio.Play(fromFile, TPlayFrom::Start));
  EXPECT_TRUE(audio.Play(once, TPlayFrom::Start));
  rig.AdvanceMs(100);
  EXPECT_TRUE(audio.IsPlaying(fromFile));
  EXPECT_TRUE(audio.IsPlaying(once));
}

// A looped stream in the mix is one unbroken tone across its loop points;
// a restart begins at the start, a play without restart goes on from where
// the stream stopped.
TEST(AudioSystem, RecordedStreamLoopsSeamlesslyAndRestartsAtItsStart) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  rig.Record();
  // Half a second of silence, then half a second of tone: where it plays
  // from shows in the mix.
  std::string wav = test::SineWav(Tone(1));
  for (size_t i = 44; i < 44 + 22050 * 4; ++i) wav[i] = 0;
  TChannelHandle stream = audio.StreamFromBytes(SharedBytes(wav), TStreamEnd::Loop);
  audio.Play(stream, TPlayFrom::Start);
  rig.AdvanceMs(2500);   // 0-2500: silence/tone twice, then silence
  audio.Stop(stream);
  rig.AdvanceMs(200);    // 2500-2700: stopped
  audio.Play(stream, TPlayFrom::WhereStopped);
  rig.AdvanceMs(300);    // 2700-3000: goes on from 0.5 s into the file: the tone
  audio.Play(stream, TPlayFrom::Start);
  rig.AdvanceMs(300);    // 3000-3300: from the start: silence
  auto mix = rig.FinishRecording();
  ASSERT_EQ(mix.size(), size_t(44100 * 3.3) * 2);
  for (double ms : {0.0, 1000.0, 2000.0}) EXPECT_LT(RmsAt(mix, ms + 20, 460), 0.001) << ms;
  for (double ms : {500.0, 1500.0}) EXPECT_NEAR(ToneAt(mix, ms + 5, 490), 0.5, 0.01) << ms;
  // Every sample of the tone halves follows the sine, the second pass
  // (after the loop point at 1000 ms) included.
  double worst = 0;
  for (size_t i = 22050; i < 44100 * 2; ++i) {
    if (i % 44100 < 22050) continue;
    worst = std::max(worst, std::abs(mix[2 * i] - test::ToneValue(Tone(1), int64_t(i % 44100))));
  }
  EXPECT_LT(worst, 3.0 / 32768);
  EXPECT_LT(RmsAt(mix, 2510, 180), 0.001);   // stopped
  EXPECT_NEAR(ToneAt(mix, 2705, 290), 0.5, 0.01);  // resumed where it stopped
  EXPECT_LT(RmsAt(mix, 3010, 280), 0.001);   // restarted: the silent half again
}

// Pausing holds every channel where it is; resuming goes on from there,
// with the state unchanged meanwhile.
TEST(AudioSystem, PauseAndResumeHoldAndResumeEveryChannel) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  TSampleHandle sample = audio.SampleFromBytes(ByteView(test::SineWav(Tone(1))), kThreeOverriding);
  TChannelHandle channel = audio.SampleChannel(sample);
  audio.Play(channel, TPlayFrom::WhereStopped);
  TChannelHandle stream = audio.StreamFromBytes(SharedBytes(test::SineWav(Tone(1))), TStreamEnd::Stop);
  audio.Play(stream, TPlayFrom::Start);
  rig.AdvanceMs(500);
  audio.Pause();
  rig.AdvanceMs(5000);
  EXPECT_TRUE(audio.IsPlaying(channel));
  EXPECT_TRUE(audio.IsPlaying(stream));
  audio.Resume();
  rig.AdvanceMs(490);
  EXPECT_TRUE(audio.IsPlaying(channel));
  EXPECT_TRUE(audio.IsPlaying(stream));
  rig.AdvanceMs(20);
  EXPECT_FALSE(audio.IsPlaying(channel));
  EXPECT_FALSE(audio.IsPlaying(stream));
}

// Attribute reads give the file's own rate, the volume and the pan; a
// volume or pan change is heard at once and changes nothing else.
TEST(AudioSystem, VolumeAndPanChangeAtOnce) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  rig.Record();
  TToneSpec lowRate = Tone(2);
  lowRate.Rate = 22050;
  TSampleHandle sample = audio.SampleFromBytes(ByteView(test::SineWav(lowRate)), kThreeOverriding);
  TChannelHandle channel = audio.SampleChannel(sample);
  auto attributes = audio.Attributes(channel);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->Frequency, 22050);  // the file's own rate
  EXPECT_EQ(attributes->Volume, 100);
  EXPECT_EQ(attributes->Pan, 0);
  audio.Play(channel, TPlayFrom::WhereStopped);
  rig.AdvanceMs(200);
  ASSERT_TRUE(audio.SetVolume(channel, 50));
  rig.AdvanceMs(200);
  ASSERT_TRUE(audio.SetPan(channel, -100));  // hard left
  rig.AdvanceMs(200);
  attributes = audio.Attributes(channel);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->Volume, 50);  // the pan change kept the volume
  EXPECT_TRUE(audio.SetVolume(channel, 250));  // clamped
  EXPECT_TRUE(audio.SetPan(channel, -300));
  attributes = audio.Attributes(channel);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->Frequency, 22050);
  EXPECT_EQ(attributes->Volume, 100);
  EXPECT_EQ(attributes->Pan, -100);
  auto mix = rig.FinishRecording();
  EXPECT_NEAR(ToneAt(mix, 20, 170), 0.5, 0.01);
  EXPECT_NEAR(ToneAt(mix, 205, 190), 0.25, 0.01);  // within 5 ms of the change
  EXPECT_NEAR(RmsAt(mix, 405, 190, 0), 0.25 / std::sqrt(2.0), 0.01);
  EXPECT_LT(RmsAt(mix, 405, 190, 1), 0.001);
}

// Many sounds at once add up, and the sum is clipped rather than wrapped.
TEST(AudioSystem, LoudMixClipsAtFullScale) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  rig.Record();
  const std::string wav = test::SineWav(Tone(0.5, 441, 0.9));
  for (int i = 0; i < 4; ++i) {
    TSampleHandle s = audio.SampleFromBytes(ByteView(wav), kThreeOverriding);
    audio.Play(audio.SampleChannel(s), TPlayFrom::WhereStopped);
  }
  rig.AdvanceMs(400);
  auto mix = rig.FinishRecording();
  for (size_t i = 0; i < 441; ++i) {
    double expected = std::clamp(4 * test::ToneValue(Tone(0.5, 441, 0.9), int64_t(i)), -1.0, 1.0);
    ASSERT_NEAR(mix[2 * i], expected, 0.002) << i;
  }
}

// The recording holds exactly the time that passed, at the mix format.
TEST(AudioSystem, RecordingHoldsTheMixedSignal) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  rig.AdvanceMs(100);  // before the recording: not in it
  rig.Record();
  TToneSpec tone = Tone(0.6, 1000, 0.4);
  TSampleHandle sample = audio.SampleFromBytes(ByteView(test::SineWav(tone)), kThreeOverriding);
  audio.Play(audio.SampleChannel(sample), TPlayFrom::WhereStopped);
  rig.AdvanceMs(1000);
  audio.Pause();
  rig.AdvanceMs(1000);  // paused time is left out
  audio.Resume();
  auto mix = rig.FinishRecording();
  ASSERT_EQ(mix.size(), size_t(44100) * 2);
  for (size_t i = 0; i < size_t(44100 * 0.6); i += 37) {
    ASSERT_NEAR(mix[2 * i], test::ToneValue(tone, int64_t(i)), 2.0 / 32768) << i;
    ASSERT_EQ(mix[2 * i], mix[2 * i + 1]);
  }
  EXPECT_LT(RmsAt(mix, 610, 380), 1e-6);
}

TEST(AudioSystem, BrokenFilesGiveNoHandle) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  std::string missing = (rig.Folder() / "missing.mp3").string();
  std::string empty = rig.WriteFile("empty.ogg", "");
  std::string junk = rig.WriteFile("junk.wav", "RIFF\x10\0\0\0WAVEfmt ");
  for (const std::string& path : {missing, empty, junk}) {
    EXPECT_FALSE(audio.SampleFromFile(path, kThreeOverriding)) << path;
    EXPECT_FALSE(audio.StreamFromFile(path, TStreamEnd::Loop)) << path;
  }
  EXPECT_FALSE(audio.SampleFromBytes({}, {3, false}));
  EXPECT_FALSE(audio.SampleFromBytes(ByteView(test::SineWav(Tone(0.1))), {0, false}));  // no playbacks
}

// A stream whose file goes bad while it plays ends, even when it loops.
TEST(AudioSystem, DecodingErrorMidStreamEndsIt) {
  TAudioRig rig;
  TAudioSystem& audio = rig.System();
  std::string path = rig.WriteFile("music.wav", test::SineWav(Tone(3)));
  TChannelHandle stream = audio.StreamFromFile(path, TStreamEnd::Loop);
  ASSERT_TRUE(stream);
  audio.Play(stream, TPlayFrom::Start);
  rig.AdvanceMs(100);
  std::filesystem::resize_file(path, 0);
  rig.AdvanceMs(1000);
  EXPECT_FALSE(audio.IsPlaying(stream));
}

}  // namespace
}  // namespace kw
