#include "platform/base/user_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/log.h"

namespace kw {

namespace {

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

// An XDG base folder: the variable when it holds an absolute path,
// otherwise the home folder plus the default.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
  const char* v = std::getenv(variable);
  if (v && v[0] == '/') return v;
  std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / fallbackBelowHome;
}

}  // namespace

std::string SafeFileName(std::string_view gameId) {
  std::string name = IsValidUtf8(gameId) ? std::string(gameId) : Utf8FromCp1251(gameId);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") name.assign(1, '_');
  return name;
}

std::filesystem::path UserDataFolderPath(std::string_view gameId) {
  std::filesystem::path base = XdgFolder("XDG_DATA_HOME", ".local/share");
  if (base.empty()) return {};
  return base / "Nimbrel" / SafeFileName(gameId) / "";
}

std::filesystem::path UserDataFolder(std::string_view gameId) {
  std::filesystem::path folder = UserDataFolderPath(gameId);
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    KwLog("%s: cannot create the user folder (%s)", folder.string().c_str(), ec.message().c_str());
    return {};
  }
  return folder;
}

namespace {

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text: a line
// XDG_PICTURES_DIR="$HOME/Pictures" or ="/absolute/path" (the only two
// forms the file allows); the last such line counts.
std::filesystem::path PicturesDirOf(const std::string& text, const std::filesystem::path& home) {
  std::filesystem::path found;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    const size_t close = line.rfind('"');
    if (close == std::string_view::npos) continue;
    std::string value(line.substr(0, close));
    for (size_t i = 0; (i = value.find('\\', i)) != std::string::npos; ++i) value.erase(i, 1);
    if (value.rfind("$HOME", 0) == 0 && !home.empty()) {
      value = home.string() + value.substr(5);
    }
    if (!value.empty() && value[0] == '/') found = value;
  }
  return found;
}

}  // namespace

std::filesystem::path PicturesFolder() {
  const std::filesystem::path home = HomeFolder();
  std::error_code ec;
  const std::filesystem::path config = XdgFolder("XDG_CONFIG_HOME", ".config");
  if (!config.empty()) {
    std::ifstream in(config / "user-dirs.dirs", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::path pictures = PicturesDirOf(text, home);
    // The file may name the home folder itself for folders the user does
    // without; that is still a place to write to.
    if (!pictures.empty()) return pictures;
  }
  if (!home.empty() && std::filesystem::is_directory(home / "Pictures", ec)) return home / "Pictures";
  return {};
}

std::filesystem::path DeVoduzIniPath() {
  std::filesystem::path base = XdgFolder("XDG_CONFIG_HOME", ".config");
  return base.empty() ? base : base / "DeVoduz.ini";
}

}  // namespace kw
