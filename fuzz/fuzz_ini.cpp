// INI text: parsing, lookups and writes on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  kw::TIniText ini(bytes);
  // Every key of every section the parser found is looked up again.
  for (const auto& section : ini.SectionNames())
    for (const auto& key : ini.KeyNames(section)) (void)ini.Find(section, key);
  ini.WriteString("Def", "Snd", "100");
  // Section, key and value all come from the input: its first 8 bytes, its first 4 bytes and the
  // whole input.
  ini.WriteString(bytes.substr(0, 8), bytes.substr(0, 4), bytes);
  kw::ProfileToInt(bytes, 0);
  return 0;
}
