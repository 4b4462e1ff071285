// Handles to what an audio system holds: a loaded sample, and a channel
// (one playback of a sample, or a stream). They are small values to copy
// and compare. An empty handle (the default) names nothing, and every call
// on it fails quietly. Only an audio system makes handles, and a handle
// belongs to the system that gave it.
//
// A channel handle carries the channel's generation. A sample's channel
// that is handed to a new playback (the old one overridden) moves on a
// generation, so the handle to the old playback no longer reaches the new
// one: calls on it fail and it never counts as playing again.
#pragma once

#include <cstdint>

namespace kw {

class TAudioSystem;

class TSampleHandle {
 public:
  TSampleHandle() = default;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const TSampleHandle&) const = default;

 private:
  friend class TAudioSystem;
  explicit TSampleHandle(uint32_t id) : id_(id) {}
  uint32_t id_ = 0;  // the sample's index + 1; 0: none
};

class TChannelHandle {
 public:
  TChannelHandle() = default;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const TChannelHandle&) const = default;

 private:
  friend class TAudioSystem;
  TChannelHandle(uint32_t id, uint32_t generation) : id_(id), generation_(generation) {}
  uint32_t id_ = 0;  // the channel's index + 1; 0: none
  uint32_t generation_ = 0;
};

}  // namespace kw
