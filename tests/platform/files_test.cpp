/*
 * Tests how game-relative paths are mapped onto real files. Names match regardless of case, with
 * either separator, and with the code-page names the tests give. The mapping always returns the
 * spelling stored on disk and refuses anything that climbs out of the base folder or names a root
 * or drive. The resolver caches folder listings, and WriteFileAtomically and RemoveFile must drop
 * that cache. The file also covers write paths, user paths with a drive letter, wildcard listing,
 * name splitting and the size limit of ReadWholeFile.
 */
#include "platform/base/files.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace kw {
namespace {

using test::TTempFolder;

TEST(GamePathResolver, FindsFilesWhateverTheirCaseAndSeparators) {
  TTempFolder dir;
  dir.Write("Images/Hero.bmp", "x");
  dir.Write("sounds/click.mp3", "x");
  dir.Write("\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0/map.png", "x");  // "Карта" stored as UTF-8
  dir.Write("\xEB\xE5\xF1/tree.png", "x");                             // "лес" stored as raw bytes

  // A null expected path means resolution must fail.
  struct Case { const char* path; const char* expected; };
  const Case cases[] = {
      {"Images\\Hero.bmp", "Images/Hero.bmp"},
      {"images\\hero.BMP", "Images/Hero.bmp"},
      {"IMAGES/HERO.BMP", "Images/Hero.bmp"},
      {"sounds\\\\Click.MP3", "sounds/click.mp3"},
      {".\\sounds\\click.mp3", "sounds/click.mp3"},
      {"\xCA\xC0\xD0\xD2\xC0\\MAP.PNG", "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0/map.png"},  // КАРТА in 1251
      {"\xEA\xE0\xF0\xF2\xE0\\map.png", "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0/map.png"},  // карта
      {"\xCB\xC5\xD1\\Tree.png", "\xEB\xE5\xF1/tree.png"},                                      // ЛЕС
      {"Images", "Images"},
      {"images\\missing.bmp", nullptr},
      {"nofolder\\hero.bmp", nullptr},
      {"Images\\Hero.bmp\\x", nullptr},
      {"..\\Images\\Hero.bmp", nullptr},
      {"Images\\..\\Images\\Hero.bmp", nullptr},
      {"\\Images\\Hero.bmp", nullptr},
      {"C:\\Images\\Hero.bmp", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    // Every path resolves under the temporary folder, not under the current one.
    auto got = ResolveGamePath(c.path, dir.Path());
    if (!c.expected) {
      EXPECT_FALSE(got.has_value()) << c.path << " gave " << (got ? got->string() : "");
    } else {
      ASSERT_TRUE(got.has_value()) << c.path;
      // The expected path keeps the on-disk case, so a resolver that echoed the input spelling
      // would fail here.
      EXPECT_EQ(*got, dir / c.expected) << c.path;
    }
  }
}

TEST(GamePathResolver, ResolvesAgainstTheCurrentFolderByDefault) {
  TTempFolder dir;
  dir.Write("game.kwf", "x");
  // With the current folder moved to dir, the one-argument form must find the file there.
  test::TCurrentFolder cd(dir.Path());
  auto got = ResolveGamePath("GAME.KWF");
  ASSERT_TRUE(got);
  // equivalent compares the files themselves, so the check holds however the returned path is
  // spelled.
  EXPECT_TRUE(std::filesystem::equivalent(*got, dir / "game.kwf"));
}

TEST(GamePathResolver, OwnWritesDropTheCachedListing) {
  TTempFolder dir;
  dir.Write("a.txt", "x");
  // This miss leaves a listing of the folder without b.txt. If the write below did not drop it,
  // the B.TXT lookup would still fail.
  ASSERT_FALSE(ResolveGamePath("b.txt", dir.Path()));  // listing now cached
  ASSERT_TRUE(WriteFileAtomically(dir / "b.txt", "hello"));
  auto got = ResolveGamePath("B.TXT", dir.Path());
  ASSERT_TRUE(got);
  EXPECT_EQ(TTempFolder::Read(*got), "hello");
  // Removal must drop the cached listing too, or the lookup below would still see b.txt.
  ASSERT_TRUE(RemoveFile(*got));
  EXPECT_FALSE(ResolveGamePath("b.txt", dir.Path()));
}

TEST(GamePathResolver, WritePathsKeepExistingFoldersAndRefuseEscapes) {
  TTempFolder dir;
  dir.Write("Saves/old.sav", "x");
  // The folder "saves" resolves to the existing "Saves", and the file, which does not exist yet,
  // gets a UTF-8 name.
  auto p = ResolveGamePathForWrite("saves\\\xED\xEE\xE2\xFB\xE9.sav", dir.Path());  // "новый"
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, dir / "Saves/\xD0\xBD\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9.sav");
  // Write paths refuse parent steps and absolute paths, just as read paths do.
  EXPECT_FALSE(ResolveGamePathForWrite("..\\evil.txt", dir.Path()));
  EXPECT_FALSE(ResolveGamePathForWrite("/etc/passwd", dir.Path()));
}

TEST(GamePathResolver, UserPathsDropAMissingDriveLetter) {
  TTempFolder dir;
  dir.Write("games/demo/demo.kwf", "x");
  // The path starts with a drive letter, then the real absolute folder, then backslashed parts in
  // the wrong case. Only after the letter is dropped can it match.
  std::string windows = "D:" + dir.Path().string() + "\\GAMES\\Demo\\demo.KWF";
  auto got = ResolveUserPath(windows);
  ASSERT_TRUE(got) << windows;
  EXPECT_EQ(*got, dir / "games/demo/demo.kwf");
  // A path that is already correct comes back as it stands.
  EXPECT_EQ(ResolveUserPath((dir / "games").string()), dir / "games");
  EXPECT_FALSE(ResolveUserPath("Q:\\no\\such\\file.kwf"));
}

TEST(FindFiles, WildcardsInCaseInsensitiveNameOrder) {
  TTempFolder dir;
  for (const char* n : {"b.kwf", "A.KWF", "c.txt", "a2.kwf", "game.kwf.bak", "Z.Kwf"}) dir.Write(n, "x");
  // The order is by name without case, so "a2.kwf" falls between "A.KWF" and "b.kwf".
  // "game.kwf.bak" is left out because the pattern must match the whole name.
  EXPECT_EQ(FindFiles(dir.Path(), "*.kwf"), (std::vector<std::string>{"A.KWF", "a2.kwf", "b.kwf", "Z.Kwf"}));
  // '?' matches exactly one character, so "a2.kwf" drops out.
  EXPECT_EQ(FindFiles(dir.Path(), "?.kwf"), (std::vector<std::string>{"A.KWF", "b.kwf", "Z.Kwf"}));
  EXPECT_EQ(FindFiles(dir.Path(), "*"), (std::vector<std::string>{"A.KWF", "a2.kwf", "b.kwf", "c.txt", "game.kwf.bak", "Z.Kwf"}));
  // A missing folder gives an empty list rather than an error.
  EXPECT_TRUE(FindFiles(dir / "missing", "*").empty());
}

TEST(Files, NamePartsAsWindowsSplitsThem) {
  // The folder part keeps its trailing separator, and a bare name has an empty folder part.
  EXPECT_EQ(ExtractFilePath("D:\\games\\demo\\demo.kwf"), "D:\\games\\demo\\");
  EXPECT_EQ(ExtractFileName("D:\\games\\demo\\demo.kwf"), "demo.kwf");
  EXPECT_EQ(ExtractFilePath("demo.kwf"), "");
  EXPECT_EQ(ExtractFileName("a/b"), "b");
  EXPECT_FALSE(ExecutablePath().empty());
}

TEST(Files, ReadWholeFileRefusesFoldersAndOversizedFiles) {
  TTempFolder dir;
  auto f = dir.Write("data.bin", std::string("\0\1\2", 3));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(f, bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 2}));
  // A limit of 2 bytes against a 3-byte file fails, and the output is left empty rather than
  // holding a partial read.
  EXPECT_FALSE(ReadWholeFile(f, bytes, 2));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadWholeFile(dir.Path(), bytes));
  EXPECT_FALSE(ReadWholeFile(dir / "none", bytes));
}

}  // namespace
}  // namespace kw
