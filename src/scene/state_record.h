// The record file of saved progress, as bytes: a sequence of records and
// nothing else, every integer little-endian.
//
//   key          int32   Key of the element the value belongs to
//   name length  int32   N (no name bytes when N <= 0)
//   name         N bytes upper-case property name or script variable name
//   type         1 byte  'I', 'E', 'W', 'O' or 'S'
//   value        'I' int32; 'E' 80-bit x87 extended real (10 bytes);
//                'W' uint16; 'O' int32, the Key of the element referred to
//                (0 for none); 'S' int32 length L, then L bytes (none when
//                L <= 0)
//
// Games saved by other players of the same engine load here and ours load
// there, so the layout is kept to the byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

// The 10 bytes of an x87 extended real: 64-bit significand with its
// explicit integer bit, then 15-bit exponent and the sign bit.
using TExtended = std::array<uint8_t, 10>;

// Every double has an exact extended form.
TExtended ExtendedFromDouble(double value);
// The nearest double (ties to even); infinities and NaNs carry over, values
// beyond the double range become infinities, those below it zero.
double DoubleFromExtended(const TExtended& bytes);
// True when the double read from the bytes gives back the same bytes.
bool ExtendedIsDouble(const TExtended& bytes);

enum TRecordType : char {
  rtInteger = 'I',
  rtExtended = 'E',
  rtWord = 'W',
  rtElement = 'O',
  rtString = 'S',
};

struct TStateRecord {
  int32_t Key = 0;
  std::string Name;
  char Type = rtInteger;
  // 'I': the integer; 'W': 0 to 65535; 'O': the Key referred to.
  int32_t Integer = 0;
  // 'E': the bytes as stored; Real is their nearest double.
  TExtended Extended{};
  double Real = 0;
  // 'S'.
  std::string Text;
};

// Names never saved and, from a file, never applied: identity (ID, KEY),
// the record file's own name (FILERS), authoring values (CURKEY, INTERPOL,
// INTERPOLSC), MSKEEP, NOTSAVE itself, and event scripts (any name
// beginning with "EX"). `upperName` is in upper case.
bool IsUnsavedName(std::string_view upperName);

// Appends one record in the file's layout.
void AppendStateRecord(std::string& out, const TStateRecord& record);

// Reads records one after the other from a byte string; nothing is
// allocated beyond the bytes themselves, whatever the lengths say.
class TStateRecordReader {
 public:
  enum TStep {
    Record,       // a whole record of a known type
    UnknownType,  // key, name and type read; the type is none of the five
                  // and the reading goes on right after the type byte
    End,          // no bytes left: the file ended between records
    Truncated,    // the bytes end inside a record; nothing more is read
  };

  explicit TStateRecordReader(std::string_view bytes) : bytes_(bytes) {}
  TStep Next(TStateRecord& record);
  // Where the next record starts (after Truncated: where the broken one did).
  size_t Position() const { return at_; }

 private:
  bool ReadInt32(int32_t& out);
  bool ReadBytes(int32_t count, std::string& out);

  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace kw
