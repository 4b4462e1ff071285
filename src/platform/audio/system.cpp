/*
 * TAudioSystem owns the mixer and either the opened device or a null output that Update pumps, and
 * almost every public call runs Update first. A channel handle carries the mixer's channel index
 * plus one and that channel's generation. ChannelOf rejects a handle whose channel the mixer does
 * not know or whose generation no longer matches. A sample handle likewise carries the mixer's
 * sample id plus one.
 */
#include "platform/audio/system.h"

#include <algorithm>

#include "platform/audio/bytes.h"
#include "platform/audio/decoder.h"
#include "platform/audio/mixer.h"
#include "platform/audio/null_output.h"
#include "platform/audio/pipeline.h"
#include "platform/audio/recorder.h"
#include "platform/audio/sample.h"
#include "platform/base/log.h"

namespace kw {

namespace {

// Channels are never freed while the system lives; past this many a load is
// refused rather than growing without bound.
constexpr int kMaxChannels = 0xFFFFF;
// Playbacks a sample may have at once.
constexpr int kMaxPlaybacks = 64;

}  // namespace

// The mixer is the device's render source. The feed thread starts only when the device opened; a
// device that fails to open is dropped when the constructor returns.
TAudioSystem::TAudioSystem(TClock& clock, std::unique_ptr<TAudioDevice> device)
    : mixer_(std::make_unique<TMixer>()) {
  if (device) {
    if (device->Open(*mixer_)) {
      KwLog("audio: playing through %s", device->Name());
      device_ = std::move(device);
      mixer_->StartFeedThread();
    } else {
      KwLog("audio: %s did not open; running silent", device->Name());
    }
  }
  // Covers both cases: no device was given, or the given one failed to open.
  if (!device_) nullOutput_ = std::make_unique<TNullAudioOutput>(clock, *mixer_);
}

// Update first plays out the null output up to the clock. The device stops pulling before the feed
// thread stops, and the recorder is detached from the mixer before it is finished.
TAudioSystem::~TAudioSystem() {
  Update();
  if (device_) device_->Close();
  mixer_->StopFeedThread();
  if (recorder_) {
    mixer_->SetRecorder(nullptr);
    recorder_->Close();
  }
}

void TAudioSystem::Update() {
  if (nullOutput_) nullOutput_->Pump(recorder_.get());
}

TChannelHandle TAudioSystem::HandleOf(int channel) const {
  return TChannelHandle(uint32_t(channel) + 1, mixer_->ChannelGeneration(channel));
}

int TAudioSystem::ChannelOf(TChannelHandle handle) const {
  const int channel = int(handle.id_) - 1;
  if (!mixer_->ChannelExists(channel)) return -1;
  if (mixer_->ChannelGeneration(channel) != handle.generation_) return -1;
  return channel;
}

TSampleHandle TAudioSystem::AddSample(std::unique_ptr<TAudioBytes> bytes, TPlaybackLimit limit) {
  Update();
  // The limit is checked before decoding, so a refused sample costs no decode; a Max of 100
  // becomes 64 playbacks.
  if (limit.Max <= 0) return {};
  const int playbacks = std::min(limit.Max, kMaxPlaybacks);
  auto data = DecodeSample(std::move(bytes));
  if (!data) return {};
  // A sample's channels count against the budget. With 1000 channels loaded and 64 playbacks, 1064
  // must stay below kMaxChannels; the decode has already happened when this refuses.
  if (mixer_->ChannelCount() + playbacks >= kMaxChannels) {
    KwLog("audio: more than %d channels loaded; a sample is refused", kMaxChannels);
    return {};
  }
  const int id = mixer_->AddSample(std::move(data), playbacks, limit.OverrideLongest);
  return TSampleHandle(uint32_t(id) + 1);
}

TSampleHandle TAudioSystem::SampleFromFile(const std::filesystem::path& path, TPlaybackLimit limit) {
  return AddSample(OpenFileAudioBytes(path.string()), limit);
}

TSampleHandle TAudioSystem::SampleFromBytes(std::span<const uint8_t> bytes, TPlaybackLimit limit) {
  if (bytes.empty()) return {};
  return AddSample(MakeMemoryAudioBytes(bytes.data(), bytes.size()), limit);
}

TChannelHandle TAudioSystem::SampleChannel(TSampleHandle sample, TChannelPick pick) {
  Update();
  const int id = int(sample.id_) - 1;
  // A handle id of 0 gives -1 and is refused.
  if (id < 0 || id >= mixer_->SampleCount()) return {};
  const int channel = mixer_->GetSampleChannel(id, pick == TChannelPick::FreeOnly);
  return channel < 0 ? TChannelHandle() : HandleOf(channel);
}

TChannelHandle TAudioSystem::AddStream(std::unique_ptr<TAudioBytes> bytes, TStreamEnd end) {
  Update();
  auto decoder = OpenAudioDecoder(std::move(bytes));
  if (!decoder) return {};
  auto pipeline = std::make_unique<TAudioPipeline>(std::move(decoder), end == TStreamEnd::Loop);
  // A stream that yields no first frame is refused now rather than at play.
  float probe[256 * 2];
  // The probe consumes up to 256 frames, so the stream is kept only if the rewind succeeds and it
  // can later start at its first frame.
  if (pipeline->Read(probe, 256) == 0 || !pipeline->Rewind()) {
    KwLog("audio: stream yields no sound");
    return {};
  }
  if (mixer_->ChannelCount() >= kMaxChannels) {
    KwLog("audio: more than %d channels loaded; a stream is refused", kMaxChannels);
    return {};
  }
  return HandleOf(mixer_->AddStream(std::move(pipeline)));
}

TChannelHandle TAudioSystem::StreamFromFile(const std::filesystem::path& path, TStreamEnd end) {
  return AddStream(OpenFileAudioBytes(path.string()), end);
}

TChannelHandle TAudioSystem::StreamFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, TStreamEnd end) {
  if (!bytes || bytes->empty()) return {};
  return AddStream(MakeSharedAudioBytes(std::move(bytes)), end);
}

bool TAudioSystem::Play(TChannelHandle handle, TPlayFrom from) {
  Update();
  const int channel = ChannelOf(handle);
  return channel >= 0 && mixer_->Play(channel, from == TPlayFrom::Start);
}

bool TAudioSystem::Stop(TChannelHandle handle) {
  Update();
  const int channel = ChannelOf(handle);
  if (channel < 0) return false;
  mixer_->Stop(channel);
  return true;
}

bool TAudioSystem::IsPlaying(TChannelHandle handle) {
  Update();
  const int channel = ChannelOf(handle);
  return channel >= 0 && mixer_->IsPlaying(channel);
}

std::optional<TChannelAttributes> TAudioSystem::Attributes(TChannelHandle handle) {
  Update();
  const int channel = ChannelOf(handle);
  if (channel < 0) return std::nullopt;
  return TChannelAttributes{mixer_->Frequency(channel), mixer_->Volume(channel), mixer_->Pan(channel)};
}

bool TAudioSystem::SetVolume(TChannelHandle handle, int volume) {
  Update();
  const int channel = ChannelOf(handle);
  if (channel < 0) return false;
  // The current pan is read back and passed on, so only the volume changes.
  mixer_->SetVolumePan(channel, volume, mixer_->Pan(channel));
  return true;
}

bool TAudioSystem::SetPan(TChannelHandle handle, int pan) {
  Update();
  const int channel = ChannelOf(handle);
  if (channel < 0) return false;
  mixer_->SetVolumePan(channel, mixer_->Volume(channel), pan);
  return true;
}

void TAudioSystem::Pause() {
  Update();
  mixer_->SetPaused(true);
}

void TAudioSystem::Resume() {
  Update();
  mixer_->SetPaused(false);
}

bool TAudioSystem::RecordTo(const std::filesystem::path& path) {
  Update();
  auto recorder = std::make_unique<TAudioRecorder>();
  if (!recorder->Open(path.string())) return false;
  // The new recorder is attached before the old one is closed. A file that fails to open leaves
  // the current recording running.
  mixer_->SetRecorder(recorder.get());
  if (recorder_) recorder_->Close();
  recorder_ = std::move(recorder);
  return true;
}

}  // namespace kw
