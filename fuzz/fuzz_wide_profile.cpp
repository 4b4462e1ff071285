// The wide profile functions (the Unicode texts) on arbitrary file bytes:
// read in whichever text form they take (UTF-16 either byte order, UTF-8
// with or without its mark, Windows-1251), then a write that the next read
// must see. A target of its own because every write syncs the file, which
// would slow the in-memory INI target down a hundredfold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/ini.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& file = kw::fuzz::WriteScratchFile("fuzz_wide_profile", data, size);
  // A section and key taken from the input's first bytes, so that the
  // fuzzer can steer the read to what the file holds.
  const std::u16string section = kw::Utf16FromUtf8(bytes.substr(0, 8)), key = kw::Utf16FromUtf8(bytes.substr(0, 4));
  if (kw::ReadWideProfileString(file, section, key, u"", 16).size() > 16) std::abort();
  if (kw::WriteWideProfileString(file, u"Def", u"Snd", u"100") &&
      kw::ReadWideProfileString(file, u"Def", u"Snd", u"") != u"100")
    std::abort();
  return 0;
}
