// DelFile: a script deletes a file of its own from the user folder (a
// saved game, a file it wrote). Nothing outside that folder can be reached:
// the name may not climb out ("..") or be absolute, and the file found must
// be a plain file whose real place, links followed, is inside the folder.
#include <system_error>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "scene/engine_library.h"
#include "scene/game_root.h"

namespace kw {

namespace {

// Whether `path`, with every link resolved, lies inside `folder`.
bool Inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(folder.empty() ? fs::current_path(ec) : fs::absolute(folder, ec), ec);
  if (ec) return false;
  auto r = real.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++r) {
    if (b->empty()) continue;  // a trailing separator of the folder
    if (r == real.end() || *r != *b) return false;
  }
  return r != real.end();
}

// DelFile(name): the result is 0; a file that is not there is no error.
// A name that leaves the user folder, or names something other than a
// plain file (a folder, a link), and a file that cannot be removed fail
// the call. Without a game nothing is deleted.
bool DelFile(TBuiltinCall& c) {
  const std::string name = c.String(0);
  c.Return(TValue::Integer(0));
  TKwDB* root = ScriptRoot();
  if (!root) return true;
  const fs::path& folder = root->UserFolder();
  const std::optional<fs::path> file = ResolveGamePathForWrite(name, folder);
  if (!file) FailCall("\"" + name + "\" does not name a file inside the user folder");
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(*file, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() != fs::file_type::regular || !Inside(*file, folder))
    FailCall("\"" + name + "\" is not a plain file inside the user folder");
  if (!RemoveFile(*file)) FailCall("cannot delete " + file->string());
  KwLog("DelFile: %s deleted", file->string().c_str());
  return true;
}

const TBuiltin kRows[] = {
    {"DelFile", Args(1), DelFile},
};

}  // namespace

std::span<const TBuiltin> FileBuiltins() { return kRows; }

}  // namespace kw
