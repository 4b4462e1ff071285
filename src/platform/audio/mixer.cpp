/*
 * Mixes sample playbacks and streams into interleaved stereo float blocks. On the game thread,
 * each sample gets a fixed pool of channels, and each stream gets one channel and a ring.
 * Game-thread calls change channel state under mixLock_. Render, on the output thread, walks the
 * compact active_ array under the same lock, mixes each channel, drops the ones that finished,
 * clamps the sum and hands it to the recorder. Stream rings are filled by FeedStreams under each
 * stream's decodeLock, from the feed thread or from the caller, and Play primes the ring before a
 * stream first sounds. startOrder records the order of activation, which GetSampleChannel uses to
 * pick the playback to override.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/audio/recorder.h"
#include "platform/base/log.h"

namespace kw {

namespace {
// A volume or pan change glides over this many frames (about 3 ms): at once
// to the ear, without the click of a step.
constexpr int kRampFrames = 128;
// Frames a stream has decoded before its first block plays.
constexpr size_t kPrimeFrames = 8192;
}  // namespace

TMixer::TMixer() = default;

TMixer::~TMixer() { StopFeedThread(); }

int TMixer::AddSample(std::unique_ptr<TSampleData> data, int maxPlaybacks, bool overrideLongest) {
  TSample sample;
  sample.overrideLongest = overrideLongest;
  const int sampleId = int(samples_.size());
  // maxPlaybacks is clamped to 1-64 channels; the channel ids are indexes into channels_, and the
  // sample keeps its list of them.
  for (int i = 0; i < std::clamp(maxPlaybacks, 1, 64); ++i) {
    auto channel = std::make_unique<TChannel>();
    // The pointer stays valid after data is moved into sample.data, since the same heap object is
    // kept.
    channel->sample = data.get();
    channel->sampleId = sampleId;
    channel->frequency = data->SourceRate;
    sample.channels.push_back(int(channels_.size()));
    std::lock_guard lock(mixLock_);
    channels_.push_back(std::move(channel));
  }
  sample.data = std::move(data);
  samples_.push_back(std::move(sample));
  return sampleId;
}

int TMixer::GetSampleChannel(int sampleId, bool onlyNew) {
  if (sampleId < 0 || sampleId >= int(samples_.size())) return -1;
  const TSample& sample = samples_[size_t(sampleId)];
  std::lock_guard lock(mixLock_);
  TChannel* chosen = nullptr;
  int chosenId = -1;
  for (int id : sample.channels) {
    // A free channel wins, taken in the order of the sample's list.
    if (!channels_[size_t(id)]->playing) {
      chosen = channels_[size_t(id)].get();
      chosenId = id;
      break;
    }
  }
  if (!chosen) {
    if (onlyNew || !sample.overrideLongest) return -1;
    for (int id : sample.channels) {
      TChannel* c = channels_[size_t(id)].get();
      // The lowest startOrder was activated first, since Activate hands out increasing numbers.
      if (!chosen || c->startOrder < chosen->startOrder) {
        chosen = c;
        chosenId = id;
      }
    }
    // The overridden playback stops first, so it leaves active_ before the channel is reused.
    Deactivate(*chosen);
  }
  // The generation moves on for a free channel too, so any older handle to this channel stops
  // reaching it.
  chosen->generation++;
  chosen->pos = 0;
  chosen->volume = 100;
  chosen->pan = 0;
  chosen->frequency = chosen->sample->SourceRate;
  // No glide here: a new playback starts at its gains at once.
  TargetGains(*chosen, false);
  return chosenId;
}

int TMixer::AddStream(std::unique_ptr<TAudioPipeline> pipeline) {
  auto channel = std::make_unique<TChannel>();
  channel->frequency = pipeline->SourceRate();
  auto stream = std::make_unique<TStream>(std::move(pipeline));
  channel->stream = stream.get();
  {
    std::lock_guard lock(registryLock_);
    streams_.push_back(std::move(stream));
  }
  std::lock_guard lock(mixLock_);
  channels_.push_back(std::move(channel));
  // The new channel's id is its index in channels_.
  return int(channels_.size()) - 1;
}

bool TMixer::ChannelExists(int channel) const { return channel >= 0 && channel < int(channels_.size()); }

// The index is not range-checked here; ChannelExists is the range test.
uint32_t TMixer::ChannelGeneration(int channel) const { return channels_[size_t(channel)]->generation; }

bool TMixer::IsStream(int channel) const { return channels_[size_t(channel)]->stream != nullptr; }

bool TMixer::Play(int channelId, bool restart) {
  TChannel& channel = *channels_[size_t(channelId)];
  if (TStream* stream = channel.stream) {
    std::lock_guard decode(stream->decodeLock);
    // A stream that has handed out its last frame starts over; one stopped
    // before its end goes on from where it was.
    bool fromStart = restart || (stream->ended.load() && stream->ring.Available() == 0);
    if (fromStart) {
      {
        // The ring is reset under mixLock_ because the output thread consumes it in Render.
        std::lock_guard lock(mixLock_);
        stream->ring.Reset();
        stream->ended = false;
      }
      // A failed rewind marks the stream ended, so nothing is primed and it finishes once its ring
      // is empty.
      if (!stream->pipeline->Rewind()) stream->ended = true;
    }
    // Decode a little before the first block so that the start is not
    // lost to an empty ring.
    while (!stream->ended && stream->ring.Available() < kPrimeFrames) {
      size_t run = 0;
      // The request is capped at what priming still needs, and WriteRun may give a shorter
      // contiguous run, hence the loop.
      float* target = stream->ring.WriteRun(kPrimeFrames - stream->ring.Available(), run);
      if (run == 0) break;
      long n = stream->pipeline->Read(target, long(run));
      stream->ring.Commit(size_t(n));
      // A short read means the pipeline has handed out its last frame.
      if (n < long(run)) stream->ended = true;
    }
    std::lock_guard lock(mixLock_);
    if (!channel.playing) {
      // Unlike a sample, a stream refused here logs nothing.
      if (activeCount_ >= kMaxActive) return false;
      TargetGains(channel, false);
      Activate(channel);
    }
    // Set only after activation succeeds, so the feeder tops up only a stream that sounds.
    stream->feeding = true;
    return true;
  }
  std::lock_guard lock(mixLock_);
  // A sample played to its end starts over even without restart.
  if (restart || channel.pos >= channel.sample->FrameCount()) channel.pos = 0;
  if (!channel.playing) {
    if (activeCount_ >= kMaxActive) {
      KwLog("audio: more than %d sounds at once; one stays silent", kMaxActive);
      return false;
    }
    TargetGains(channel, false);
    Activate(channel);
  }
  return true;
}

void TMixer::Stop(int channelId) {
  TChannel& channel = *channels_[size_t(channelId)];
  std::lock_guard lock(mixLock_);
  Deactivate(channel);
}

bool TMixer::IsPlaying(int channelId) const {
  std::lock_guard lock(mixLock_);
  return channels_[size_t(channelId)]->playing;
}

int TMixer::Frequency(int channelId) const {
  std::lock_guard lock(mixLock_);
  return channels_[size_t(channelId)]->frequency;
}

int TMixer::Volume(int channelId) const {
  std::lock_guard lock(mixLock_);
  return channels_[size_t(channelId)]->volume;
}

int TMixer::Pan(int channelId) const {
  std::lock_guard lock(mixLock_);
  return channels_[size_t(channelId)]->pan;
}

void TMixer::SetVolumePan(int channelId, int volume, int pan) {
  TChannel& channel = *channels_[size_t(channelId)];
  std::lock_guard lock(mixLock_);
  channel.volume = std::clamp(volume, 0, 100);
  channel.pan = std::clamp(pan, -100, 100);
  // Only a playing channel glides; a stopped one takes the new gains at once.
  TargetGains(channel, channel.playing);
}

void TMixer::SetPaused(bool paused) { paused_ = paused; }

void TMixer::SetRecorder(TAudioRecorder* recorder) {
  // recorderLock_ is taken first, so detaching waits for any Drain in progress on the feed thread.
  std::lock_guard drain(recorderLock_);
  std::lock_guard lock(mixLock_);
  recorder_ = recorder;
}

void TMixer::TargetGains(TChannel& channel, bool glide) {
  const float gain = channel.volume / 100.0f;
  // Pan only lowers the far side: volume 50 and pan 40 give left 0.5 * 0.6 = 0.3 and right 0.5.
  channel.targetL = gain * (channel.pan > 0 ? (100 - channel.pan) / 100.0f : 1.0f);
  channel.targetR = gain * (channel.pan < 0 ? (100 + channel.pan) / 100.0f : 1.0f);
  if (!glide) {
    channel.gainL = channel.targetL;
    channel.gainR = channel.targetR;
    channel.rampLeft = 0;
    return;
  }
  channel.rampLeft = kRampFrames;
  // The steps spread the difference evenly over 128 frames, and MixRun applies one per frame.
  channel.stepL = (channel.targetL - channel.gainL) / kRampFrames;
  channel.stepR = (channel.targetR - channel.gainR) / kRampFrames;
}

void TMixer::Activate(TChannel& channel) {
  channel.playing = true;
  channel.startOrder = ++startCounter_;
  channel.activeIndex = activeCount_;
  active_[size_t(activeCount_++)] = &channel;
}

void TMixer::Deactivate(TChannel& channel) {
  // feeding is cleared even for a channel that is not playing, so a stopped stream is no longer
  // topped up.
  if (channel.stream) channel.stream->feeding = false;
  if (!channel.playing) return;
  channel.playing = false;
  int index = channel.activeIndex;
  // Swap-remove: the last active channel fills the hole and records its new index, keeping active_
  // dense.
  TChannel* last = active_[size_t(--activeCount_)];
  active_[size_t(index)] = last;
  last->activeIndex = index;
  channel.activeIndex = -1;
}

// ---- feeding ----

void TMixer::FeedStream(TStream& stream) {
  // Top up in large pieces: a ring still three quarters full waits.
  if (stream.ring.Space() < stream.ring.Capacity() / 4) return;
  // This lock is the same one Play takes, so feeding and priming or rewinding never touch one
  // pipeline at once.
  std::lock_guard decode(stream.decodeLock);
  while (stream.feeding.load(std::memory_order_relaxed) && !stream.ended.load(std::memory_order_relaxed)) {
    // Decode straight into the ring, one contiguous run at a time.
    size_t run = 0;
    // Asking for the full capacity gives the largest contiguous free run; the loop continues until
    // the ring is full, the stream ends or it stops feeding.
    float* target = stream.ring.WriteRun(stream.ring.Capacity(), run);
    if (run == 0) break;
    long n = stream.pipeline->Read(target, long(run));
    stream.ring.Commit(size_t(n));
    // The release store pairs with the acquire load in MixStream, so frames committed before it
    // are visible there.
    if (n < long(run)) stream.ended.store(true, std::memory_order_release);
  }
}

void TMixer::FeedStreams() {
  // Streams are only ever added, and live as long as the mixer, so the
  // pointers stay valid once read.
  size_t count;
  {
    // The count is taken once, and streams added during the pass wait for the next one; each
    // element is read under the lock because push_back may reallocate streams_.
    std::lock_guard lock(registryLock_);
    count = streams_.size();
  }
  for (size_t i = 0; i < count; ++i) {
    TStream* stream;
    {
      std::lock_guard lock(registryLock_);
      stream = streams_[i].get();
    }
    if (stream->feeding.load(std::memory_order_relaxed)) FeedStream(*stream);
  }
}

void TMixer::StartFeedThread() {
  // A running feed thread is left as it is.
  if (feedThread_.joinable()) return;
  feedStop_ = false;
  feedThread_ = std::thread([this] { FeedLoop(); });
}

void TMixer::StopFeedThread() {
  if (!feedThread_.joinable()) return;
  {
    // The flag is set under feedWake_, so FeedLoop cannot miss it between checking its predicate
    // and waiting.
    std::lock_guard lock(feedWake_);
    feedStop_ = true;
  }
  feedCv_.notify_all();
  feedThread_.join();
}

void TMixer::FeedLoop() {
  std::unique_lock lock(feedWake_);
  while (!feedStop_) {
    // feedWake_ is released while feeding and draining, so StopFeedThread is never held up by that
    // work.
    lock.unlock();
    FeedStreams();
    {
      std::lock_guard drain(recorderLock_);
      if (recorder_) recorder_->Drain();
    }
    lock.lock();
    // Wakes every 10 ms, or at once when stopped.
    feedCv_.wait_for(lock, std::chrono::milliseconds(10), [this] { return feedStop_; });
  }
}

// ---- mixing (output thread) ----

template <typename T>
void TMixer::MixRun(TChannel& channel, const T* in, float scale, float* out, int frames) {
  // Ramp frames are handled one at a time; at the ramp's end the gains snap to the targets, so
  // adding the steps leaves no rounding drift.
  int i = 0;
  for (; i < frames && channel.rampLeft > 0; ++i) {
    channel.gainL += channel.stepL;
    channel.gainR += channel.stepR;
    if (--channel.rampLeft == 0) {
      channel.gainL = channel.targetL;
      channel.gainR = channel.targetR;
    }
    out[2 * i] += float(in[2 * i]) * scale * channel.gainL;
    out[2 * i + 1] += float(in[2 * i + 1]) * scale * channel.gainR;
  }
  const float left = scale * channel.gainL, right = scale * channel.gainR;
  // After the ramp, a fully silent channel adds nothing, though its caller still advances its
  // position.
  if (left == 0 && right == 0) return;
  for (; i < frames; ++i) {
    out[2 * i] += float(in[2 * i]) * left;
    out[2 * i + 1] += float(in[2 * i + 1]) * right;
  }
}

bool TMixer::MixSample(TChannel& channel, float* out, int frames) {
  const TSampleData& data = *channel.sample;
  int n = int(std::min<int64_t>(frames, data.FrameCount() - channel.pos));
  // The sample frames are interleaved stereo, scaled by 1/32768 into the mix.
  if (n > 0) MixRun(channel, data.Frames.data() + channel.pos * 2, 1.0f / 32768.0f, out, n);
  channel.pos += n;
  // False once the last frame is mixed, and Render then deactivates the channel.
  return channel.pos < data.FrameCount();
}

bool TMixer::MixStream(TChannel& channel, float* out, int frames) {
  TStream& stream = *channel.stream;
  // Read `ended` before the ring: frames written before the flag was set
  // are then visible too.
  bool ended = stream.ended.load(std::memory_order_acquire);
  // Up to two runs come back because the ring may wrap.
  auto runs = stream.ring.Peek(size_t(frames));
  MixRun(channel, runs.First, 1.0f, out, int(runs.FirstFrames));
  MixRun(channel, runs.Second, 1.0f, out + runs.FirstFrames * 2, int(runs.SecondFrames));
  size_t got = runs.FirstFrames + runs.SecondFrames;
  stream.ring.Consume(got);
  // With too few frames, an ended stream has finished; otherwise an underrun is counted, the
  // missing frames stay silent and the channel keeps playing.
  if (got < size_t(frames)) {
    if (ended) return false;
    underruns_.fetch_add(1, std::memory_order_relaxed);
  }
  return true;
}

void TMixer::Render(float* out, int frames) {
  // The buffer is cleared first, so a paused block is silence.
  std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
  if (paused_.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(mixLock_);
  // The walk goes backwards because Deactivate moves the last active channel into slot i, and that
  // channel has already been mixed in this block.
  for (int i = activeCount_ - 1; i >= 0; --i) {
    TChannel& channel = *active_[size_t(i)];
    bool more = channel.stream ? MixStream(channel, out, frames) : MixSample(channel, out, frames);
    if (!more) Deactivate(channel);
  }
  // The clamp applies to the sum, since many channels can add up beyond full scale.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // The recorder gets the clamped block under mixLock_; paused blocks returned early are never
  // pushed.
  if (recorder_) recorder_->Push(out, frames);
}

}  // namespace kw
