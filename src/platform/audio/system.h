// The audio system: the engine's one way to make sound. It holds samples
// (decoded whole at load, each with a few playback channels) and streams
// (decoded as they play, from a file or from bytes it keeps), mixes them at
// 44100 Hz stereo and hands the mix to an output: the device it was made
// with, or, when there is none or it does not open, the null output, which
// consumes audio at the pace of the given clock (a virtual clock in
// headless runs, so that such a run repeats sample for sample).
//
// The player owns the one instance for the run; everything it loaded lives
// until it goes. Its methods belong to the game thread. Mixing runs on the
// device's thread or, on the null output, on the game thread inside these
// calls: every call first brings the null output up to the clock, so state
// read or changed now sees everything played until now.
//
// Volumes run from 0 to 100 (linear gain), pan from -100 (left) to 100
// (right); values outside are clamped. A change takes effect at once,
// gliding over 3 ms so that it does not click.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/handles.h"
#include "platform/audio/output_device.h"
#include "platform/base/clock.h"

namespace kw {

class TAudioBytes;
class TAudioRecorder;
class TMixer;
class TNullAudioOutput;

// How many playbacks of a sample sound at once, and what a further one does.
struct TPlaybackLimit {
  int Max = 3;                   // 1 to 64; 0 or less refuses the sample
  bool OverrideLongest = false;  // a further playback takes the channel that
                                 // started longest ago; else it is refused
};

// What a stream does at its end: stop, or start over without a gap.
enum class TStreamEnd { Stop, Loop };

// Where Play starts: the beginning, or where the channel stopped (the
// beginning once it has played to its end).
enum class TPlayFrom { Start, WhereStopped };

// Which channel of a sample a new playback may take.
enum class TChannelPick { FreeOrOverride, FreeOnly };

struct TChannelAttributes {
  int Frequency = 0;  // the file's own rate (playback is always at that speed)
  int Volume = 0;
  int Pan = 0;
};

class TAudioSystem {
 public:
  // Opens `device` when one is given and it opens; otherwise mixes into the
  // null output paced by `clock`, which must outlive this object.
  explicit TAudioSystem(TClock& clock, std::unique_ptr<TAudioDevice> device = nullptr);
  // Plays out the null output up to the clock, closes the device and
  // finishes a recording.
  ~TAudioSystem();
  TAudioSystem(const TAudioSystem&) = delete;
  TAudioSystem& operator=(const TAudioSystem&) = delete;

  // True when a real device plays the audio (false: the null output).
  bool HasDevice() const { return device_ != nullptr; }

  // A sample from a file, or from bytes that are decoded at once (the caller
  // may release them on return). Empty when the data does not decode.
  TSampleHandle SampleFromFile(const std::filesystem::path& path, TPlaybackLimit limit);
  TSampleHandle SampleFromBytes(std::span<const uint8_t> bytes, TPlaybackLimit limit);
  // A channel of the sample, ready to play at volume 100, centre, from the
  // start: a free one, else (when the limit allows and `pick` does) the one
  // that started longest ago, which stops; else empty.
  TChannelHandle SampleChannel(TSampleHandle sample, TChannelPick pick = TChannelPick::FreeOrOverride);

  // A stream from a file, or from bytes it reads while it plays: it shares
  // ownership of them and keeps them as long as it lives. Empty when the
  // data does not decode. A stopped stream stays valid and plays again.
  TChannelHandle StreamFromFile(const std::filesystem::path& path, TStreamEnd end);
  TChannelHandle StreamFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, TStreamEnd end);

  // Starts a channel; false for an empty or stale handle, or when too many
  // channels sound already.
  bool Play(TChannelHandle channel, TPlayFrom from);
  // Stops a channel where it is.
  bool Stop(TChannelHandle channel);
  // True while the channel plays, also while all output is paused.
  bool IsPlaying(TChannelHandle channel);
  // None for an empty or stale handle.
  std::optional<TChannelAttributes> Attributes(TChannelHandle channel);
  // Only the volume changes (pan and frequency stay).
  bool SetVolume(TChannelHandle channel, int volume);
  // Only the pan changes.
  bool SetPan(TChannelHandle channel, int pan);

  // Holds every channel where it is and silences the output; Resume goes
  // on from there.
  void Pause();
  void Resume();

  // Writes everything mixed from now on to a 16-bit stereo 44100 Hz WAV
  // file until this object goes (paused time is left out); false when the
  // file cannot be created.
  bool RecordTo(const std::filesystem::path& path);

  // Brings the null output up to its clock; called once a frame. Does
  // nothing with a device (it pulls audio itself).
  void Update();

 private:
  TSampleHandle AddSample(std::unique_ptr<TAudioBytes> bytes, TPlaybackLimit limit);
  TChannelHandle AddStream(std::unique_ptr<TAudioBytes> bytes, TStreamEnd end);
  TChannelHandle HandleOf(int channel) const;
  // The mixer's channel a handle names, or -1.
  int ChannelOf(TChannelHandle handle) const;

  std::unique_ptr<TMixer> mixer_;
  std::unique_ptr<TAudioDevice> device_;  // the open device, or none
  std::unique_ptr<TNullAudioOutput> nullOutput_;
  std::unique_ptr<TAudioRecorder> recorder_;
};

}  // namespace kw
