/*
 * Checks where per-user folders resolve, pointing XDG_DATA_HOME, XDG_CONFIG_HOME and HOME at fresh
 * temporary folders through TEnv for each test. UserDataFolder resolves the game's folder under
 * "Nimbrel" and creates it, while UserDataFolderPath only resolves it. PicturesFolder reads
 * user-dirs.dirs from the config folder, falls back to an existing ~/Pictures, and otherwise
 * answers an empty path.
 */
#include "platform/base/user_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_folder.h"

namespace kw {
namespace {

using TEnv = test::TEnvVar;

TEST(UserFolder, XdgDataHomeNimbrelAndTheGameId) {
  test::TTempFolder dir;
  TEnv data("XDG_DATA_HOME", dir.Path().c_str());
  auto folder = UserDataFolder("Castle");
  EXPECT_EQ(folder, dir.Path() / "Nimbrel" / "Castle" / "");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Windows-1251 ids become UTF-8; ids can never leave "Nimbrel".
  EXPECT_EQ(UserDataFolder("\xC7\xE0\xEC\xEE\xEA"), dir.Path() / "Nimbrel" / "\xD0\x97\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBA" / "");
  // Slashes become underscores, so "../../etc" stays one folder below "Nimbrel".
  EXPECT_EQ(UserDataFolder("../../etc"), dir.Path() / "Nimbrel" / ".._.._etc" / "");
  EXPECT_EQ(UserDataFolder(".."), dir.Path() / "Nimbrel" / "_" / "");
}

TEST(UserFolder, HomeDefaultsAndTheToolSettings) {
  test::TTempFolder dir;
  TEnv data("XDG_DATA_HOME", nullptr);
  // A relative XDG_CONFIG_HOME is expected to be ignored, so the ini path falls back to HOME's
  // .config.
  TEnv config("XDG_CONFIG_HOME", "relative/ignored");
  TEnv home("HOME", dir.Path().c_str());
  EXPECT_EQ(UserDataFolder("G"), dir.Path() / ".local/share/Nimbrel/G/");
  EXPECT_EQ(DeVoduzIniPath(), dir.Path() / ".config/DeVoduz.ini");
}

TEST(UserFolder, UserDataFolderPathMakesNothing) {
  test::TTempFolder dir;
  TEnv data("XDG_DATA_HOME", dir.Path().c_str());
  EXPECT_EQ(UserDataFolderPath("Castle"), dir.Path() / "Nimbrel" / "Castle" / "");
  // Resolving alone must leave the disk untouched, not even creating "Nimbrel".
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Nimbrel"));
}

// Where screenshots go: user-dirs.dirs's XDG_PICTURES_DIR, else ~/Pictures
// when it exists, else nowhere (the caller picks the game's user folder).
TEST(UserFolder, PicturesFolder) {
  struct TCase {
    const char* userDirs;  // the text of user-dirs.dirs; nullptr: no file
    bool picturesExists;   // ~/Pictures is there
    const char* expected;  // below the home folder ("" none, "/..." absolute)
  };
  // The cases cover a later assignment winning, a backslash-escaped space, a relative value
  // falling back to ~/Pictures, and a file without the key giving no folder.
  const TCase cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       true, "Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/shots\"\n", false, "/srv/shots"},
      {"  XDG_PICTURES_DIR=\"$HOME/My\\ Shots\"", false, "My Shots"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", false, "B"},
      {"XDG_PICTURES_DIR=\"relative\"\n", true, "Pictures"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", false, ""},
      {nullptr, true, "Pictures"},
      {nullptr, false, ""},
  };
  for (const TCase& c : cases) {
    test::TTempFolder home;
    TEnv homeVar("HOME", home.Path().c_str());
    // With XDG_CONFIG_HOME unset, user-dirs.dirs is read from HOME's .config.
    TEnv config("XDG_CONFIG_HOME", nullptr);
    if (c.userDirs) home.Write(".config/user-dirs.dirs", c.userDirs);
    if (c.picturesExists) std::filesystem::create_directories(home / "Pictures");
    const std::string expected = c.expected;
    // An empty expectation means no folder, a leading '/' an absolute path, and anything else a
    // path below home.
    const std::filesystem::path want =
        expected.empty() ? std::filesystem::path() : expected[0] == '/' ? std::filesystem::path(expected) : home / expected;
    EXPECT_EQ(PicturesFolder(), want) << (c.userDirs ? c.userDirs : "(no user-dirs.dirs)");
  }
}

TEST(UserFolder, PicturesFolderFollowsXdgConfigHome) {
  test::TTempFolder home, config;
  TEnv homeVar("HOME", home.Path().c_str());
  TEnv configVar("XDG_CONFIG_HOME", config.Path().c_str());
  // The file under XDG_CONFIG_HOME wins over HOME's .config, while $HOME still expands to the home
  // folder.
  home.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Wrong\"\n");
  config.Write("user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Right\"\n");
  EXPECT_EQ(PicturesFolder(), home / "Right");
}

}  // namespace
}  // namespace kw
