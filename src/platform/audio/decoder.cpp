/*
 * Chooses a decoder for a byte input by its first bytes. It reads up to 12, seeks back to the
 * start, and hands the input to the WAV or Ogg reader whose signature matches, with MP3 as the
 * fallback.
 */
#include "platform/audio/decoder.h"

#include <cstring>

#include "platform/base/log.h"

namespace kw {

std::unique_ptr<TAudioDecoder> OpenAudioDecoder(std::unique_ptr<TAudioBytes> bytes) {
  if (!bytes) return nullptr;
  if (bytes->Size() == 0) {
    KwLog("audio: %s: empty", bytes->Label().c_str());
    return nullptr;
  }
  uint8_t head[12] = {};
  size_t got = bytes->Read(head, sizeof head);
  // Each reader starts from byte 0; an input that cannot seek back gets no decoder.
  if (!bytes->Seek(0, SEEK_SET)) return nullptr;
  std::unique_ptr<TAudioDecoder> decoder;
  // Copied before `bytes` moves into a reader, so the failure log can still name it.
  std::string label = bytes->Label();
  if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    decoder = OpenWavDecoder(std::move(bytes));
  else if (got >= 4 && std::memcmp(head, "OggS", 4) == 0)
    decoder = OpenOggDecoder(std::move(bytes));
  else
    decoder = OpenMp3Decoder(std::move(bytes));
  if (!decoder) KwLog("audio: %s: not a sound file we can decode", label.c_str());
  return decoder;
}

}  // namespace kw
