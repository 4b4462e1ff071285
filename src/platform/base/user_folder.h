// Where the player keeps per-user data.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kw {

// $XDG_DATA_HOME (or ~/.local/share) + "/Nimbrel/" + the game's id + "/",
// created with its parents. The id is Windows-1251 text; it becomes one
// folder name in UTF-8, with separators and NUL bytes replaced by "_" and
// an id of "", "." or ".." replaced by "_", so the folder never lies outside
// "Nimbrel". Empty (meaning the current folder, the game's) when no home
// folder can be found or the folder cannot be created.
std::filesystem::path UserDataFolder(std::string_view gameId);
// A game's Id (Windows-1251 or UTF-8) as one file or folder name in UTF-8,
// as the user folder is named.
std::string SafeFileName(std::string_view gameId);
// The same folder's name, made nowhere (for reports that must change nothing).
std::filesystem::path UserDataFolderPath(std::string_view gameId);

// Where screenshots go: XDG_PICTURES_DIR as $XDG_CONFIG_HOME/user-dirs.dirs
// (or ~/.config/user-dirs.dirs) gives it, else ~/Pictures when it exists;
// empty when neither names a folder.
std::filesystem::path PicturesFolder();

// Where "DeVoduz.ini", the game-maker tool's settings, is looked for:
// $XDG_CONFIG_HOME (or ~/.config) + "/DeVoduz.ini". Empty without a home.
std::filesystem::path DeVoduzIniPath();

}  // namespace kw
