/*
 * Runs the kwpack tool as a child shell command and checks its create, list and extract commands
 * against a small source tree made in a temporary folder. Each test starts from the same tree,
 * built in SetUp, and reads packs back through TKwStore or through kwpack's own listing. A pack
 * built byte by byte tests extraction of hostile names and listing warnings. The tests also cover
 * exit codes: 0 for success and help, 1 for failures, 2 for usage errors.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "media/resource_pack.h"
#include "support/pack_writer.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int status = -1;
  std::string out;
};

// The argument is wrapped in single quotes for the shell. Each quote inside it becomes '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs kwpack with the arguments; stdout is captured, stderr goes to the log.
TRun Kwpack(const std::vector<std::string>& args, bool withErrors = false) {
  const fs::path tool = fs::path(KW_BINARY_DIR) / "tools" / "kwpack" / "kwpack";
  EXPECT_TRUE(fs::exists(tool)) << "build the kwpack target first: " << tool;
  std::string command = Quoted(tool.string());
  for (const auto& a : args) command += " " + Quoted(a);
  // withErrors merges stderr into the captured text, for tests that read warnings.
  if (withErrors) command += " 2>&1";
  TRun run;
  FILE* pipe = popen(command.c_str(), "r");
  // If popen fails, the status stays -1.
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Path(const fs::path& p) { return p.string(); }

class KwpackTest : public ::testing::Test {
 protected:
  // The source tree has nested folders, bytes with a NUL among them, an empty file, a file whose
  // name is Cyrillic in UTF-8, and a name that sorts late among the ASCII names.
  void SetUp() override {
    folder.Write("src/images/Hero.bmp", "hero pixels");
    folder.Write("src/images/sub/deep.an", std::string("\0\1\2\3", 4));
    folder.Write("src/sounds/click.mp3", "click");
    folder.Write("src/empty.txt", "");
    folder.Write("src/\xD0\x97\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBA.png", "castle");  // "Замок.png"
    folder.Write("src/ZZ.txt", "last");
  }
  test::TTempFolder folder;
};

TEST_F(KwpackTest, CreateStoresSortedUpperCasedNamesWithTheirBytes) {
  const fs::path pack = folder / "game.kst";
  ASSERT_EQ(Kwpack({"create", Path(pack), Path(folder / "src")}).status, 0);

  TKwStore store;
  store.OpenPath(pack);
  ASSERT_TRUE(store.ReadDirectory());
  std::vector<std::string> names;
  for (const auto& e : store.Entries()) names.push_back(e.Name);
  // Sorted by bytes; the Cyrillic letters keep their case (only ASCII is upper-cased).
  const std::vector<std::string> expected = {"EMPTY.TXT",       "IMAGES\\HERO.BMP", "IMAGES\\SUB\\DEEP.AN",
                                             "SOUNDS\\CLICK.MP3", "ZZ.TXT",          "\xC7\xE0\xEC\xEE\xEA.PNG"};
  // The Cyrillic name is stored as the Windows-1251 bytes C7 E0 EC EE EA. Those are above 0x7F, so
  // it sorts after every ASCII name. Separators are backslashes.
  EXPECT_EQ(names, expected);

  // Lookups use mixed case, including a lower-case extension on the Cyrillic name. The checks show
  // ReadEntry matches ASCII letters regardless of case.
  const std::pair<const char*, std::string> contents[] = {
      {"images\\hero.bmp", "hero pixels"},
      {"IMAGES\\SUB\\DEEP.AN", std::string("\0\1\2\3", 4)},
      {"sounds\\Click.mp3", "click"},
      {"empty.txt", ""},
      {"\xC7\xE0\xEC\xEE\xEA.png", "castle"}};
  for (const auto& [name, bytes] : contents) {
    std::vector<uint8_t> got;
    ASSERT_TRUE(store.ReadEntry(name, got)) << name;
    EXPECT_EQ(std::string(got.begin(), got.end()), bytes) << name;
  }
  // Data first, then the directory: the first entry starts the file.
  EXPECT_EQ(store.Entries()[0].Offset, 0u);

  const TRun list = Kwpack({"list", Path(pack)});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("IMAGES\\SUB\\DEEP.AN"), std::string::npos) << list.out;
  // The listing prints names converted back to UTF-8, with the upper-cased extension.
  EXPECT_NE(list.out.find("\xD0\x97\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBA.PNG"), std::string::npos) << list.out;
}

TEST_F(KwpackTest, ExtractThenCreateGivesTheSamePack) {
  const fs::path first = folder / "first.kst";
  ASSERT_EQ(Kwpack({"create", Path(first), Path(folder / "src")}).status, 0);
  ASSERT_EQ(Kwpack({"extract", Path(first), "-C", Path(folder / "out")}).status, 0);
  EXPECT_EQ(test::TTempFolder::Read(folder / "out" / "IMAGES" / "SUB" / "DEEP.AN"), std::string("\0\1\2\3", 4));
  EXPECT_TRUE(fs::exists(folder / "out" / "\xD0\x97\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBA.PNG"));
  const fs::path second = folder / "second.kst";
  ASSERT_EQ(Kwpack({"create", Path(second), Path(folder / "out")}).status, 0);

  const TRun a = Kwpack({"list", Path(first)});
  const TRun b = Kwpack({"list", Path(second)});
  EXPECT_EQ(a.out, b.out);
  // Extracted files keep their stored upper-case names. Packing them again gives a pack identical
  // byte for byte.
  EXPECT_EQ(test::TTempFolder::Read(first), test::TTempFolder::Read(second));
}

TEST_F(KwpackTest, ExtractNamedEntriesOnly) {
  const fs::path pack = folder / "game.kst";
  ASSERT_EQ(Kwpack({"create", Path(pack), Path(folder / "src")}).status, 0);
  // The entry name is given in lower case and still matches; it is written under its stored
  // upper-case path.
  ASSERT_EQ(Kwpack({"extract", Path(pack), "sounds\\click.mp3", "-C", Path(folder / "one")}).status, 0);
  EXPECT_EQ(test::TTempFolder::Read(folder / "one" / "SOUNDS" / "CLICK.MP3"), "click");
  EXPECT_FALSE(fs::exists(folder / "one" / "ZZ.TXT"));
  // A missing entry is an error, the others are still written.
  EXPECT_EQ(Kwpack({"extract", Path(pack), "NOPE", "zz.txt", "-C", Path(folder / "two")}).status, 1);
  EXPECT_EQ(test::TTempFolder::Read(folder / "two" / "ZZ.TXT"), "last");
}

TEST_F(KwpackTest, NoEntryIsWrittenOutsideTheFolder) {
  fs::create_directories(folder / "outside");
  fs::create_directories(folder / "target");
  fs::create_symlink(folder / "outside", folder / "target" / "LINK");
  // These names try every way out of the target folder: parent steps, absolute paths with either
  // separator, drive letters with and without a separator, an empty component, a path through an
  // existing symlink, the symlink itself, a dot step and a trailing separator.
  const std::string evilNames[] = {"..\\ESCAPE.TXT", "A\\..\\..\\ESCAPE.TXT", "\\ABS.TXT", "/ABS.TXT",
                                   "C:\\DRIVE.TXT",  "C:DRIVE.TXT",          "A\\\\B.TXT", "LINK\\IN.TXT",
                                   "LINK",           ".\\DOT.TXT",           "A\\"};
  test::TPackEntries entries;
  for (const auto& name : evilNames) entries.push_back({name, "evil"});
  entries.push_back({"SAFE\\OK.TXT", "fine"});
  folder.Write("evil.kst", test::BuildPack(entries));

  const TRun run = Kwpack({"extract", Path(folder / "evil.kst"), "-C", Path(folder / "target")});
  // Refusals make the exit status 1, but the one safe entry is still extracted.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(test::TTempFolder::Read(folder / "target" / "SAFE" / "OK.TXT"), "fine");
  EXPECT_TRUE(fs::is_empty(folder / "outside"));
  EXPECT_TRUE(fs::is_symlink(folder / "target" / "LINK"));
  // No refused entry's bytes landed anywhere in the whole temporary tree.
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
    if (entry.is_regular_file() && entry.path().filename() != "evil.kst") {
      EXPECT_NE(test::TTempFolder::Read(entry.path()), "evil") << entry.path();
    }
  }
}

TEST_F(KwpackTest, UsageAndFailuresHaveTheirExitCodes) {
  // Usage errors exit with 2, help with 0, and failures to read or write with 1.
  EXPECT_EQ(Kwpack({}).status, 2);
  EXPECT_EQ(Kwpack({"list"}).status, 2);
  EXPECT_EQ(Kwpack({"frobnicate", "x"}).status, 2);
  EXPECT_EQ(Kwpack({"create", "x.kst"}).status, 2);
  EXPECT_EQ(Kwpack({"extract", "x.kst", "-C"}).status, 2);
  EXPECT_EQ(Kwpack({"--help"}).status, 0);
  EXPECT_EQ(Kwpack({"list", Path(folder / "absent.kst")}).status, 1);
  folder.Write("broken.kst", "xyz");
  EXPECT_EQ(Kwpack({"list", Path(folder / "broken.kst")}).status, 1);
  EXPECT_EQ(Kwpack({"extract", Path(folder / "broken.kst"), "-C", Path(folder / "o")}).status, 1);
  EXPECT_EQ(Kwpack({"create", Path(folder / "p.kst"), Path(folder / "no-such-folder")}).status, 1);
  // A failed create leaves no partial pack.
  EXPECT_FALSE(fs::exists(folder / "p.kst"));
  // Two files that become one entry name.
  folder.Write("clash/a.txt", "1");
  // On a case-sensitive file system these are two files, but both upper-case to A.TXT, so create
  // refuses.
  folder.Write("clash/A.TXT", "2");
  EXPECT_EQ(Kwpack({"create", Path(folder / "clash.kst"), Path(folder / "clash")}).status, 1);
  EXPECT_FALSE(fs::exists(folder / "clash.kst"));
}

TEST_F(KwpackTest, ListWarnsOfEntriesThePlayerCannotUse) {
  test::TPackBytes pack;
  pack.Raw("data");
  const uint32_t dir = pack.Size();
  // The pack holds four data bytes, then the directory (a count of 3 and three records), then the
  // directory's start offset as its last word. CUT.TXT's numbers (2, 400) reach past the four data
  // bytes.
  pack.I32(3).Record("GOOD.TXT", 0, 4).Record("lower.txt", 0, 4).Record("CUT.TXT", 2, 400);
  pack.U32(dir);
  folder.Write("odd.kst", pack.Bytes());
  const TRun run = Kwpack({"list", Path(folder / "odd.kst")}, true);
  // Warnings go to stderr, which is merged here, and leave the exit status at 0.
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("lower.txt has lower-case letters"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CUT.TXT runs past the end"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("GOOD.TXT has"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("GOOD.TXT runs"), std::string::npos) << run.out;
}

TEST_F(KwpackTest, CreateInsideTheSourceFolderLeavesThePackOut) {
  const fs::path pack = folder / "src" / "self.kst";
  ASSERT_EQ(Kwpack({"create", Path(pack), Path(folder / "src")}).status, 0);
  // The second create runs with the first pack already inside src. Six entries remain, so the pack
  // being written is kept out of itself.
  ASSERT_EQ(Kwpack({"create", Path(pack), Path(folder / "src")}).status, 0);
  TKwStore store;
  store.OpenPath(pack);
  ASSERT_TRUE(store.ReadDirectory());
  EXPECT_EQ(store.IndexOf("SELF.KST"), -1);
  EXPECT_EQ(store.Entries().size(), 6u);
}

}  // namespace
}  // namespace kw
