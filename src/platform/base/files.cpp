/*
 * Maps Windows-style game paths and user paths to files on disk, and does whole-file reads and
 * crash-safe writes. A path is split into components, refused if it could leave its base folder,
 * and walked one component at a time. Each step looks the name up in a process-wide cache of
 * folder listings, which are sorted without regard to case and guarded by one mutex. The program's
 * own writes and removals drop the affected folder's cached listing, so a later lookup sees the
 * change. Writes go to a fresh temporary file, which is flushed and renamed over the target, and
 * then the folder is flushed.
 */
#include "platform/base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <unordered_map>

#include "platform/base/codepage.h"
#include "platform/base/log.h"

namespace kw {

namespace {

using TNames = std::vector<std::string>;

// Compares ASCII-uppercased bytes first, then length (a prefix comes first), then raw bytes, so
// "ab" and "AB" still have a fixed order, with "AB" first.
bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    uint8_t ca = uint8_t(AsciiUpper(a[i])), cb = uint8_t(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // same but for case: a fixed order all the same
}

// Directory listings, sorted without regard to case, cached per folder. The
// program's own writes drop the folder's entry; changes made by others while
// the game runs are not seen, as games only read files that ship with them.
class TListingCache {
 public:
  std::shared_ptr<const TNames> Get(const fs::path& folder) {
    // The key is the lexically normalised path, so "a/./b" and "a/b" share one entry.
    std::string key = folder.lexically_normal().string();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = map_.find(key);
      if (it != map_.end()) return it->second;
    }
    // The folder is read outside the lock. Two threads that miss at the same moment both read it,
    // and the later store wins; the names are the same either way.
    auto names = std::make_shared<TNames>();
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // An unreadable folder answers null and is not cached, so a later call tries again.
    if (ec) return nullptr;
    for (; it != end; it.increment(ec)) {
      // An error partway through keeps the names read so far.
      if (ec) break;
      names->push_back(it->path().filename().string());
    }
    std::sort(names->begin(), names->end(), LessNoCase);
    std::lock_guard<std::mutex> lock(mutex_);
    map_[key] = names;
    // Callers hold a shared pointer, so a listing that Forget drops stays valid for whoever still
    // uses it.
    return names;
  }
  void Forget(const fs::path& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    map_.erase(folder.lexically_normal().string());
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    map_.clear();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const TNames>> map_;
};

TListingCache& Listings() {
  static TListingCache cache;
  return cache;
}

// Splits a Windows path at "\" and "/", dropping empty and "." parts.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&] {
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  };
  // Example: "Data\.\Maps//a.kwf" gives Data, Maps and a.kwf; ".." is kept so that IsRefused can
  // see it.
  for (char c : path) {
    if (c == '\\' || c == '/') flush();
    else part += c;
  }
  flush();
  return parts;
}

// The entry of `folder` that a game path component names: the exact bytes
// first, then without regard to case as raw Windows-1251 bytes, then an
// entry stored in UTF-8 whose Windows-1251 form matches.
std::optional<std::string> MatchComponent(const fs::path& folder, const std::string& wanted) {
  auto names = Listings().Get(folder);
  if (!names) return std::nullopt;
  // Exact bytes win first, so a folder holding both "a.kwf" and "A.KWF" gives each its own file.
  for (const auto& n : *names)
    if (n == wanted) return n;
  std::string upper = UpperCase1251(wanted);
  for (const auto& n : *names)
    if (n.size() == wanted.size() && UpperCase1251(n) == upper) return n;
  for (const auto& n : *names) {
    bool ascii = std::all_of(n.begin(), n.end(), [](char c) { return uint8_t(c) < 0x80; });
    // Pure ASCII names were already tried as raw bytes, and names that are not valid UTF-8 cannot
    // be converted from it.
    if (ascii || !IsValidUtf8(n)) continue;
    bool lossless = false;
    std::string asCp = Cp1251FromUtf8(n, &lossless);
    // Requiring `lossless` stops a name whose characters turned into '?' from matching a wanted
    // '?' byte.
    if (lossless && UpperCase1251(asCp) == upper) return n;
  }
  // A wanted name given in UTF-8 (typed by a user) against UTF-8 on disk.
  if (IsValidUtf8(wanted)) {
    bool lossless = false;
    std::string wantedCp = UpperCase1251(Cp1251FromUtf8(wanted, &lossless));
    if (lossless)
      for (const auto& n : *names) {
        bool ok = false;
        std::string asCp = IsValidUtf8(n) ? Cp1251FromUtf8(n, &ok) : n;
        // A disk name counts when it converts without loss, or when it is not UTF-8 and is taken
        // as raw Windows-1251 bytes.
        if ((ok || !IsValidUtf8(n)) && UpperCase1251(asCp) == wantedCp) return n;
      }
  }
  return std::nullopt;
}

bool HasDrive(std::string_view path) {
  // Only a letter followed by ':' counts as a drive, as in "c:file".
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool IsRefused(std::string_view gamePath, const std::vector<std::string>& parts) {
  // Refused: an empty path, a leading separator, a drive, any ".." component, or a NUL byte.
  if (gamePath.empty()) return true;
  if (gamePath[0] == '\\' || gamePath[0] == '/' || HasDrive(gamePath)) return true;
  for (const auto& p : parts)
    if (p == ".." || p.find('\0') != std::string::npos) return true;
  return false;
}

std::string DiskName(const std::string& component) {
  // Valid UTF-8 (ASCII included) is kept as it is; anything else is taken as Windows-1251 and
  // converted.
  return IsValidUtf8(component) ? component : Utf8FromCp1251(component);
}

// Walks `parts` down from `start`; with `forWrite`, components that do not
// exist are kept as given.
std::optional<fs::path> Walk(fs::path current, const std::vector<std::string>& parts, bool forWrite,
                             bool allowParent) {
  bool missing = false;
  for (const auto& part : parts) {
    if (part == "..") {
      if (!allowParent) return std::nullopt;
      // Reached only through ResolveUserPath; the parent is taken from the path's text, not looked
      // up on the disk.
      current = current.parent_path();
      continue;
    }
    if (!missing) {
      if (auto hit = MatchComponent(current, part)) {
        current /= *hit;
        continue;
      }
      if (!forWrite) return std::nullopt;
      // Once one component is missing, its folder does not exist, so the remaining components are
      // appended without any lookup.
      missing = true;
    }
    current /= DiskName(part);
  }
  return current;
}

}  // namespace

std::optional<fs::path> ResolveGamePath(std::string_view gamePath, const fs::path& folder) {
  auto parts = SplitComponents(gamePath);
  // An empty component list, as from "." or "./", is refused even when the text itself passes
  // IsRefused.
  if (IsRefused(gamePath, parts) || parts.empty()) return std::nullopt;
  fs::path base = folder.empty() ? CurrentFolder() : folder;
  return Walk(base, parts, false, false);
}

std::optional<fs::path> ResolveGamePathForWrite(std::string_view gamePath, const fs::path& folder) {
  auto parts = SplitComponents(gamePath);
  if (IsRefused(gamePath, parts) || parts.empty()) return std::nullopt;
  fs::path base = folder.empty() ? CurrentFolder() : folder;
  return Walk(base, parts, true, false);
}

std::optional<fs::path> ResolveUserPath(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::string text = IsValidUtf8(path) ? std::string(path) : Utf8FromCp1251(path);
  std::error_code ec;
  if (fs::exists(fs::path(text), ec)) return fs::path(text);
  std::string_view rest = text;
  // Example: "D:\games\demo.kwf" leaves "\games\demo.kwf", which is absolute, so games and
  // demo.kwf are matched from "/". Unlike game paths, ".." is allowed here.
  if (HasDrive(rest)) rest.remove_prefix(2);
  bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  auto parts = SplitComponents(rest);
  if (parts.empty()) return std::nullopt;
  return Walk(absolute ? fs::path("/") : CurrentFolder(), parts, false, true);
}

void ForgetFolderListing(const fs::path& folder) { Listings().Forget(folder); }
void ForgetAllFolderListings() { Listings().Clear(); }

namespace {
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Iterative matcher with one backtrack point for the last "*".
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // On a mismatch after a '*', the star takes one more name byte and matching restarts just
      // after it. For example, "*.kwf" against "a.b.kwf" fails at 'b' after the first '.', then
      // succeeds from the second '.'.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
}  // namespace

std::vector<std::string> FindFiles(const fs::path& folder, std::string_view pattern) {
  std::vector<std::string> out;
  // The listing is already sorted, so the result keeps that order.
  auto names = Listings().Get(folder.empty() ? CurrentFolder() : folder);
  if (!names) return out;
  for (const auto& n : *names)
    if (n != "." && n != ".." && WildcardMatch(pattern, n)) out.push_back(n);
  return out;
}

bool ReadWholeFile(const fs::path& file, std::string& out, uint64_t maxBytes) {
  out.clear();
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  uint64_t size = fs::file_size(file, ec);
  // The size is checked before `out` is resized, so an oversized file never gets memory.
  if (ec || size > maxBytes) {
    KwLog("%s: not read (%s)", file.string().c_str(), ec ? "size unknown" : "too large");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.resize(size);
  in.read(out.data(), std::streamsize(size));
  if (uint64_t(in.gcount()) != size) {
    // A file that shrank after its size was taken gives the shorter content and still counts as
    // success.
    out.resize(size_t(in.gcount()));
  }
  return true;
}

bool ReadWholeFile(const fs::path& file, std::vector<uint8_t>& out, uint64_t maxBytes) {
  std::string bytes;
  bool ok = ReadWholeFile(file, bytes, maxBytes);
  out.assign(bytes.begin(), bytes.end());
  return ok;
}

namespace {

// Writes all the bytes, going on after interrupted or partial writes.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // Interrupted writes are retried. A write of zero bytes is turned into EIO so that the
    // caller's message has a cause.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// Flushes a folder's entries (a rename into it) to the disk.
bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot flush folders
  ::close(fd);
  return ok;
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::random_device rd;
  fs::path temp;
  int fd = -1;
  // A fresh name of our own: O_EXCL never writes through an existing file
  // or a link planted under the temporary name.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    // Up to eight random names are tried, and only EEXIST leads to another try.
    temp = folder / (file.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  // The message is built from errno, so every path that reaches this must leave errno as the cause
  // of the failing step.
  auto fail = [&](const char* step) {
    const std::string reason = std::string(step) + ": " + std::strerror(errno);
    KwLog("%s: %s", file.string().c_str(), reason.c_str());
    if (error) *error = reason;
    return false;
  };
  if (fd < 0) return fail("cannot create a temporary file");
  bool ok = WriteAll(fd, bytes);
  const char* step = "cannot write";
  // Flushing before the rename puts the new bytes on disk before the name points at them. A
  // failing close also counts as a failure.
  if (ok && ::fsync(fd) != 0) ok = false, step = "cannot flush";
  if (::close(fd) != 0 && ok) ok = false, step = "cannot close";
  if (ok && std::rename(temp.c_str(), file.c_str()) != 0) ok = false, step = "cannot rename";
  if (!ok) {
    // unlink and the listing drop may change errno, so the cause is saved first and restored
    // afterwards.
    const int cause = errno;
    ::unlink(temp.c_str());
    ForgetFolderListing(folder);
    errno = cause;
    return fail(step);
  }
  ForgetFolderListing(folder);
  // When this fails, the new file is already in place even though false is returned.
  if (!SyncFolder(folder)) return fail("cannot flush the folder");
  return true;
}

bool LiesInsideFolder(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder.empty() ? CurrentFolder() : folder, ec);
  if (ec) return false;
  // The file itself may be a link, even one to nothing yet (which creating
  // the file would follow): links are followed by hand first.
  fs::path target = file;
  // Relative link targets are taken from the link's own folder. weakly_canonical then resolves any
  // links in the part of the path that exists.
  for (int hops = 0;; ++hops) {
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec || !fs::is_symlink(status)) break;
    if (hops == 40) return false;
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) return false;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  target = fs::weakly_canonical(target, ec);
  if (ec) return false;
  auto b = base.begin();
  auto t = target.begin();
  // The paths are compared component by component: base /g/data and target /g/data2/x differ at
  // "data" against "data2", which a string-prefix test would accept.
  for (; b != base.end(); ++b, ++t) {
    if (b->empty()) break;  // the trailing separator of a folder path
    if (t == target.end() || *b != *t) return false;
  }
  return true;
}

bool RemoveFile(const fs::path& file) {
  std::error_code ec;
  // Only regular files are removed, but the listing is dropped even when nothing was removed.
  bool ok = fs::is_regular_file(file, ec) && fs::remove(file, ec);
  ForgetFolderListing(file.parent_path().empty() ? fs::path(".") : file.parent_path());
  return ok;
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path ExecutableFolder() { return ExecutablePath().parent_path(); }

fs::path CurrentFolder() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? fs::path(".") : p;
}

bool SetCurrentFolder(const fs::path& folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
  return !ec;
}

std::string ExtractFilePath(std::string_view path) {
  // ':' also cuts, so "C:a.txt" gives "C:" and "a.txt", while "Maps\a.kwf" gives "Maps\" and
  // "a.kwf".
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string ExtractFileName(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace kw
