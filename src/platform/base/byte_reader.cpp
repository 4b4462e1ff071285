/*
 * TByteReader hands out delimited text and moves its position; once failed_ is set, Until returns
 * empty.
 */
#include "platform/base/byte_reader.h"

namespace kw {

std::string_view TByteReader::Until(char delimiter) {
  if (failed_) return {};
  const std::string_view rest(reinterpret_cast<const char*>(data_) + pos_, limit_ - pos_);
  const size_t end = rest.find(delimiter);
  // With no delimiter, the rest up to limit_ comes back and the reader stops there.
  if (end == std::string_view::npos) {
    pos_ = limit_;
    return rest;
  }
  pos_ += end + 1;
  return rest.substr(0, end);
}

bool TByteReader::Seek(size_t position) {
  if (failed_ || position > size_) {
    Fail();
    return false;
  }
  pos_ = position;
  return true;
}

}  // namespace kw
