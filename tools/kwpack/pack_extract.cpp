// kwpack extract: writes entries as files below a folder, never outside it.
#include <cstdio>
#include <fstream>
#include <set>

#include "kwpack.h"
#include "media/resource_pack.h"
#include "platform/base/codepage.h"

namespace kw::kwpack {

namespace {

// Makes every folder of `relative` below `root`, refusing to pass through a
// symbolic link or a file, so that a link planted in the target folder cannot
// carry an entry outside it.
bool MakeFolders(const fs::path& root, const fs::path& relative, std::string& problem) {
  // Each folder on the way is checked before the next part is added, so every prefix below root is
  // inspected in order.
  fs::path current = root;
  for (const fs::path& part : relative) {
    current /= part;
    std::error_code error;
    // symlink_status does not follow a link, so a link is reported as a link rather than as
    // whatever it points to. A missing path reads as not existing, so it is created below.
    const fs::file_status status = fs::symlink_status(current, error);
    if (fs::is_symlink(status)) {
      problem = current.string() + " is a symbolic link";
      return false;
    }
    if (fs::exists(status)) {
      if (!fs::is_directory(status)) {
        problem = current.string() + " is a file, not a folder";
        return false;
      }
      continue;
    }
    if (!fs::create_directory(current, error)) {
      problem = "cannot create " + current.string() + ": " + error.message();
      return false;
    }
  }
  return true;
}

// Stops at the first failing step, reports it on stderr and returns false. The steps are: map the
// name to a relative path, make its folders, refuse a non-plain target, read the entry, then write
// it.
bool WriteEntry(TKwStore& store, size_t index, const fs::path& root) {
  const std::string& name = store.Entries()[index].Name;
  const auto relative = EntryDiskPath(name);
  if (!relative) {
    std::fprintf(stderr, "kwpack: refused entry %s: it would be written outside the folder\n",
                 ShownName(name).c_str());
    return false;
  }
  // Only a warning: the entry is still written.
  if (name.find('\x98') != std::string::npos)
    std::fprintf(stderr, "kwpack: entry %s has a byte (0x98) no file name can hold; written with U+FFFD\n",
                 ShownName(name).c_str());
  std::string problem;
  if (!MakeFolders(root, relative->parent_path(), problem)) {
    std::fprintf(stderr, "kwpack: entry %s not written: %s\n", ShownName(name).c_str(), problem.c_str());
    return false;
  }
  const fs::path target = root / *relative;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(target, error);
  // A link or a folder at the file's own place is refused here, because opening it with ofstream
  // would follow the link and write wherever it points.
  if (fs::is_symlink(status) || (fs::exists(status) && !fs::is_regular_file(status))) {
    std::fprintf(stderr, "kwpack: entry %s not written: %s is no plain file\n", ShownName(name).c_str(),
                 target.string().c_str());
    return false;
  }

  std::vector<uint8_t> bytes;
  // The whole entry is read before the file is opened, so a failed read leaves any existing file
  // untouched.
  if (!store.ReadEntryAt(index, bytes)) {
    const TRecordInfo& record = store.Entries()[index];
    std::fprintf(stderr, "kwpack: entry %s (offset %u, size %d) cannot be read whole from %s\n",
                 ShownName(name).c_str(), record.Offset, record.Size, store.FileName().c_str());
    return false;
  }
  // trunc replaces the content of an existing plain file of the same name.
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  // Closing first flushes the data, so write errors show in the stream state checked here.
  if (!out) {
    std::fprintf(stderr, "kwpack: cannot write %s\n", target.string().c_str());
    return false;
  }
  return true;
}

// The pack's bytes for a name given on the command line (UTF-8 as a rule).
std::string WantedName(const std::string& arg) {
  // Text that is not UTF-8 is taken as the pack's own bytes. Text that converts with loss is kept
  // as given.
  if (!IsValidUtf8(arg)) return arg;
  bool lossless = true;
  std::string bytes = Cp1251FromUtf8(arg, &lossless);
  return lossless ? bytes : arg;
}

}  // namespace

// Entries are written below the canonical folder. A failed entry is reported and skipped, and the
// others are still tried. Any failure makes the result kExitError.
int ExtractPack(const fs::path& pack, const std::vector<std::string>& wanted, const fs::path& folder) {
  TKwStore store;
  store.OpenPath(pack);
  if (!store.HasStream()) {
    std::fprintf(stderr, "kwpack: cannot open %s\n", pack.string().c_str());
    return kExitError;
  }
  try {
    store.ReadDirectory();
  } catch (const EKwStoreError& error) {
    std::fprintf(stderr, "kwpack: %s\n", error.what());
    return kExitError;
  }
  std::error_code error;
  fs::create_directories(folder, error);
  // canonical resolves links in the folder itself, so the checks in MakeFolders apply only to
  // paths below it.
  const fs::path root = fs::canonical(folder, error);
  if (error || !fs::is_directory(root)) {
    std::fprintf(stderr, "kwpack: cannot use folder %s\n", folder.string().c_str());
    return kExitError;
  }

  bool ok = true;
  if (wanted.empty()) {
    // As lookups do, the first of equal names is the entry; later ones are shadowed.
    std::set<std::string> seen;
    // With names A, B, A, entries 0 and 1 are written and entry 2 is skipped.
    for (size_t i = 0; i < store.Entries().size(); ++i) {
      const std::string& name = store.Entries()[i].Name;
      if (!seen.insert(name).second) {
        std::fprintf(stderr, "kwpack: skipped entry %zu, a second %s\n", i, ShownName(name).c_str());
        continue;
      }
      // WriteEntry comes first so that an earlier failure in ok does not short-circuit the write.
      ok = WriteEntry(store, i, root) && ok;
    }
  } else {
    for (const std::string& arg : wanted) {
      // A name given twice writes the same entry twice.
      const int index = store.IndexOf(WantedName(arg));
      if (index < 0) {
        std::fprintf(stderr, "kwpack: no entry %s in %s\n", arg.c_str(), pack.string().c_str());
        ok = false;
        continue;
      }
      ok = WriteEntry(store, size_t(index), root) && ok;
    }
  }
  return ok ? kExitOk : kExitError;
}

}  // namespace kw::kwpack
