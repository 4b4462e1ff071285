// Ogg Vorbis through libvorbisfile, reading through our byte input (file or
// memory). A chained file whose later links change rate or channel count
// ends at that link; holes in the data are skipped, as players do.
#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "platform/audio/decoder.h"
#include "platform/base/log.h"

namespace kw {

namespace {

// libvorbisfile asks for `count` items of `size` bytes and expects an item count back, so the byte
// count read is divided by `size`, dropping any trailing partial item; a zero size returns 0
// rather than dividing by zero.
size_t OggRead(void* ptr, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  return static_cast<TAudioBytes*>(source)->Read(ptr, size * count) / size;
}

// vorbisfile wants 0 on success and -1 on failure, not a bool.
int OggSeek(void* source, ogg_int64_t offset, int whence) {
  return static_cast<TAudioBytes*>(source)->Seek(int64_t(offset), whence) ? 0 : -1;
}

long OggTell(void* source) { return long(static_cast<TAudioBytes*>(source)->Tell()); }

class TOggDecoder final : public TAudioDecoder {
 public:
  explicit TOggDecoder(std::unique_ptr<TAudioBytes> bytes) : bytes_(std::move(bytes)) {}
  ~TOggDecoder() override {
    if (open_) ov_clear(&file_);
  }

  bool Open() {
    // The close callback is null, so ov_clear does not close the byte input; bytes_ keeps owning
    // it.
    ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
    if (ov_open_callbacks(bytes_.get(), &file_, nullptr, 0, callbacks) != 0) return false;
    // Set before the format checks, so a file rejected below is still cleared by the destructor.
    open_ = true;
    // Link -1 is the current (first) link; its rate and channel count become the decoder's fixed
    // format, which every later link must match in Read.
    vorbis_info* info = ov_info(&file_, -1);
    if (!info || info->channels < 1 || info->channels > kMaxDecoderChannels ||
        info->rate < kMinDecoderRate || info->rate > kMaxDecoderRate)
      return false;
    rate_ = int(info->rate);
    channels_ = info->channels;
    return true;
  }

  long Read(float* out, long frames) override {
    if (failed_) return -1;
    long total = 0;
    int holes = 0;
    while (total < frames && !done_) {
      float** pcm = nullptr;
      int link = 0;
      // Frames come back planar, one pointer per channel in pcm; each call asks for at most 4096
      // frames, and `link` tells which chained link they belong to.
      long n = ov_read_float(&file_, &pcm, int(std::min<long>(frames - total, 4096)), &link);
      // Up to 63 holes are skipped in one Read call; the 64th has a negative code and falls into
      // the error path below.
      if (n == OV_HOLE && ++holes < 64) continue;
      if (n < 0) {
        KwLog("audio: %s: Ogg Vorbis decoding error %ld", bytes_->Label().c_str(), n);
        // An error before any frame makes the decoder failed until Rewind; after some frames,
        // those frames are returned and the stream ends.
        if (total == 0) {
          failed_ = true;
          return -1;
        }
        done_ = true;
        break;
      }
      if (n == 0) {
        done_ = true;
        break;
      }
      vorbis_info* info = ov_info(&file_, link);
      if (!info || info->channels != channels_ || info->rate != rate_) {
        KwLog("audio: %s: Ogg link changes the format; stopping there", bytes_->Label().c_str());
        done_ = true;
        break;
      }
      // Interleaves the planar channels into out after the frames already written, clamping each
      // value to [-1, 1].
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels_; ++c)
          out[(total + i) * channels_ + c] = std::clamp(pcm[c][i], -1.0f, 1.0f);
      total += n;
    }
    return total;
  }

  bool Rewind() override {
    // Both flags are cleared so a stream that ended or failed can play again once the seek to the
    // start succeeds.
    failed_ = false;
    done_ = false;
    return ov_raw_seek(&file_, 0) == 0;
  }

 private:
  std::unique_ptr<TAudioBytes> bytes_;
  OggVorbis_File file_{};
  bool open_ = false;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<TAudioDecoder> OpenOggDecoder(std::unique_ptr<TAudioBytes> bytes) {
  // Seeks to the start first so vorbisfile sees the file from its first byte whatever the input's
  // earlier position.
  if (!bytes || !bytes->Seek(0, SEEK_SET)) return nullptr;
  auto decoder = std::make_unique<TOggDecoder>(std::move(bytes));
  if (!decoder->Open()) return nullptr;
  return decoder;
}

}  // namespace kw
