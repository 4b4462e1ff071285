// The game file (".kwf"): one element record, the root's, holding the whole
// tree. All numbers are little-endian.
//
//   record   = string className, int32 count, count values, child*
//   child    = string (its bytes are one complete record)
//   string   = int32 byteCount, then the bytes
//   values   = the class's properties 0 .. count-1, each by its type code
//              (i, u, i8, i16, b, e: int32; d, dx: double; s: string)
//
// Records are read with TByteReader (platform/base/byte_reader.h), so the
// reader never reads past the end of a record; an error in one record ends
// that element's reading and keeps what was read (docs/game-file.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kw {

// Deepest nesting of element records the reader follows; deeper child
// records are skipped whole. Real games nest a handful of levels.
constexpr int kMaxRecordNesting = 256;

// The class name of a child record as its parent finds it without decoding
// it: byte 0 is the name's length L, and the name is the L bytes from byte 4
// (cut at the end of the record).
std::string_view ChildClassName(std::string_view record);

// True when the bytes begin as every game file does: with the root's
// record, whose class name (a counted string) is "TKwDB". Anything else (a
// pack, a fonts archive, a picture) is not a game, whatever its name.
bool BeginsWithRootRecord(std::string_view bytes);
// The same for the start of a file on disk; false when it cannot be read.
bool FileBeginsWithRootRecord(const std::filesystem::path& file);

// Little-endian writers for the same encodings.
void AppendInt32(std::string& out, int32_t value);
void AppendDouble(std::string& out, double value);
void AppendString(std::string& out, std::string_view bytes);

}  // namespace kw
