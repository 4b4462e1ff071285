// Resource-pack reading: the bytes become a pack file, whose directory and
// every entry are read. A malformed directory must raise EKwStoreError and
// nothing else, a damaged entry must read as false and nothing else; no read
// may reach outside what the store owns.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/fonts_archive.h"
#include "media/resource_pack.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& pack = kw::fuzz::WriteScratchFile("fuzz_kw_store", data, size);
  kw::TKwStore store;
  store.OpenPath(pack);
  try {
    store.ReadDirectory();
  } catch (const kw::EKwStoreError&) {
    if (!store.Entries().empty()) std::abort();  // a partial directory stayed in use
    return 0;
  }
  for (size_t i = 0; i < store.Entries().size(); ++i) {
    const kw::TRecordInfo record = store.Entries()[i];
    std::vector<uint8_t> bytes;
    const bool whole = record.Size == 0 || uint64_t(record.Offset) + uint64_t(record.Size) <= size;
    if (store.ReadEntryAt(i, bytes) != whole) std::abort();  // a good entry refused, or a damaged one read
    if (bytes.size() != (whole ? size_t(record.Size) : 0)) std::abort();
    if (store.IndexOf(record.Name) > int(i)) std::abort();  // the first of equal names wins
  }
  // The same bytes as a fonts archive: every record goes through the font reader.
  kw::ReadFontsArchiveFile(pack);
  return 0;
}
