// The engine rows that reach files: GetIni and SetIni on the player's
// settings file (and only there), DelFile inside the user folder (and
// nowhere else, whatever the name or the links say), GetText from the
// language file.
#include <fstream>

#include "platform/base/escaped_text.h"
#include "root_fixture.h"
#include "script/pascalc.h"

namespace kw::test {
namespace {

class EngineFilesTest : public TRootTest {
 protected:
  // The user folder sits under the temporary home. It holds the settings file and is the only
  // place DELFILE may delete from.
  fs::path UserFolder() const { return home.Path() / "Nimbrel" / "Test game"; }
  fs::path SettingsFile() const { return UserFolder() / "game.ini"; }
  // Runs `text` on the root: the error message (empty for none); `result`
  // receives R.
  std::string RunOnRoot(const std::string& text, std::string* result = nullptr) {
    TVarList left;
    const std::string error = TRootTest::RunOnRoot(text, &left);
    // R is read from the script's variables only when the caller asks for it.
    if (result) *result = Var(left, "R").ToString();
    return error;
  }
  // Splices the arguments between single quotes, so none of them may contain a quote. A script
  // error fails the EXPECT, and R's text is returned either way.
  std::string GetIni(const std::string& section, const std::string& key, const std::string& fallback = "none") {
    std::string r;
    EXPECT_EQ(RunOnRoot("R := GETINI('" + section + "', '" + key + "', '" + fallback + "');", &r), "");
    return r;
  }
};

// Section and key names match regardless of case. A missing key or section gives the fallback.
// SETINI returns 0, replaces Muz in place, appends the new section at the end with CRLF line ends,
// and stores CHAR(200) as the single byte 0xC8.
TEST_F(EngineFilesTest, SettingsAreReadAndWrittenAtOnce) {
  home.Write("Nimbrel/Test game/game.ini", "[Def]\r\nMuz=40\r\n");
  LoadRoot(R"("IniFile": "game.ini")");
  EXPECT_EQ(GetIni("Def", "Muz"), "40");
  EXPECT_EQ(GetIni("DEF", "muz"), "40") << "names without regard to case";
  EXPECT_EQ(GetIni("Def", "Snd", "100"), "100");
  EXPECT_EQ(GetIni("Other", "Key", "x"), "x");
  std::string r;
  EXPECT_EQ(RunOnRoot("R := SETINI('Def', 'Muz', 70); SETINI('Demo', 'Name', 'Ann ' + CHAR(200));", &r), "");
  EXPECT_EQ(r, "0");
  EXPECT_EQ(TTempFolder::Read(SettingsFile()), "[Def]\r\nMuz=70\r\n[Demo]\r\nName=Ann \xC8\r\n");
  EXPECT_EQ(GetIni("Demo", "Name"), "Ann \xC8");
}

TEST_F(EngineFilesTest, NamesAndValuesThatWouldBreakTheFileAreRefused) {
  home.Write("Nimbrel/Test game/game.ini", "[Def]\r\nMuz=40\r\n");
  LoadRoot(R"("IniFile": "game.ini")");
  // Each call carries a line break, an '=', a ']' or an empty name, any of which could add lines
  // or sections to the file. Every call must fail with the SETINI prefix.
  for (const char* call : {"SETINI('Def', 'Muz', '1' + CHAR(13) + CHAR(10) + 'Snd=0');",
                           "SETINI('Def', 'Muz' + CHAR(10) + '[X]', '1');", "SETINI('Def', 'Snd=0', '1');",
                           "SETINI('Def]', 'Muz', '1');", "SETINI('', 'Muz', '1');", "SETINI('Def', '', '1');"}) {
    const std::string error = RunOnRoot(call);
    EXPECT_EQ(error.rfind("Invalid parameters, function SETINI : ", 0), 0u) << call << ": " << error;
  }
  // After the refused calls the file is still byte for byte what was written.
  EXPECT_EQ(TTempFolder::Read(SettingsFile()), "[Def]\r\nMuz=40\r\n");
}

// Without IniFile, GETINI returns its default, SETINI fails with its own message, and the user
// folder is never created.
TEST_F(EngineFilesTest, WithoutASettingsFileReadsGiveTheDefaultAndWritesFail) {
  LoadRoot("");
  EXPECT_EQ(GetIni("Def", "Muz", "50"), "50");
  EXPECT_EQ(RunOnRoot("SETINI('Def', 'Muz', '1');"),
            "Invalid parameters, function SETINI : the game has no settings file");
  EXPECT_FALSE(fs::exists(UserFolder()));
}

// In a Unicode game values are stored as "#$#$" and the hexadecimal UTF-8
// bytes; reading decodes them back into escapes. Other values are read as
// Unicode text; the default is not used.
TEST_F(EngineFilesTest, UnicodeGamesStoreValuesAsHexadecimalUtf8) {
  // The lines hold raw UTF-8 text (Plain), a hex run broken by 'G' (Cut), an odd number of digits
  // (Odd) and lowercase hex (Lower).
  home.Write("Nimbrel/Test game/game.ini",
             "[T]\r\nPlain=\xD0\x96uk\r\nCut=#$#$414G42\r\nOdd=#$#$41424\r\nLower=#$#$d096\r\n");
  LoadRoot(R"("IniFile": "game.ini")");
  root->UnicodeMode = true;
  std::string zhe;  // U+0416 as a script holds it
  AppendEscape(zhe, 0x416);
  EXPECT_EQ(RunOnRoot("SETINI('T', 'Name', 'A' + CHAR(1) + CHAR(22) + CHAR(4) + CHAR(200));"), "");
  EXPECT_NE(TTempFolder::Read(SettingsFile()).find("Name=#$#$41D096D098\r\n"), std::string::npos)
      << "A, U+0416, and the Windows-1251 letter 200 (U+0418)";
  std::string u0418;
  AppendEscape(u0418, 0x418);
  const struct {
    const char* key;
    std::string value;
  } cases[] = {
      {"Name", "A" + zhe + u0418},
      {"Plain", zhe + "uk"},
      {"Cut", "A"},  // stops at the first pair that is not hexadecimal
      {"Odd", "AB"},  // a lone last digit is left
      {"Lower", zhe},
      {"Missing", ""},  // the default is not used
  };
  // Each read passes "default", yet Missing still gives an empty string in Unicode mode.
  for (const auto& c : cases) EXPECT_EQ(GetIni("T", c.key, "default"), c.value) << c.key;
}

TEST_F(EngineFilesTest, DelFileDeletesPlainFilesInsideTheUserFolderOnly) {
  LoadRoot("");
  const fs::path save = home.Write("Nimbrel/Test game/save.rs", "x");
  const fs::path slot = home.Write("Nimbrel/Test game/Saves/slot1.rs", "x");
  const fs::path beside = home.Write("Nimbrel/beside.txt", "keep");
  const fs::path gameFile = game.Write("data.txt", "keep");
  const fs::path outside = home.Write("outside/victim.txt", "keep");
  // One link points at the outside file and one at the outside folder, so each path in the table
  // that goes through them must be refused.
  fs::create_symlink(outside, UserFolder() / "link.txt");
  fs::create_symlink(outside.parent_path(), UserFolder() / "out");
  fs::create_directories(UserFolder() / "Folder");
  ForgetAllFolderListings();

  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"save.rs", true},
      {"SAVES\\Slot1.RS", true},
      {"missing.rs", true},
      {"Saves\\missing.rs", true},
      {"..\\beside.txt", false},
      {"../beside.txt", false},
      {"Saves\\..\\..\\beside.txt", false},
      {gameFile.string(), false},
      {outside.string(), false},
      {"link.txt", false},
      {"out\\victim.txt", false},
      {"Folder", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::string r;
    const std::string error = RunOnRoot("R := DELFILE('" + c.name + "');", &r);
    if (c.ok) {
      EXPECT_EQ(error, "") << c.name;
      EXPECT_EQ(r, "0") << c.name;
    } else {
      EXPECT_EQ(error.rfind("Invalid parameters, function DELFILE : ", 0), 0u) << c.name << ": " << error;
    }
  }
  EXPECT_FALSE(fs::exists(save));
  EXPECT_FALSE(fs::exists(slot));
  // The files outside the user folder keep their contents.
  for (const fs::path& kept : {beside, gameFile, outside}) EXPECT_EQ(TTempFolder::Read(kept), "keep") << kept;
  // The link itself survives as well as its target, and so does the empty directory.
  EXPECT_TRUE(fs::is_symlink(UserFolder() / "link.txt"));
  EXPECT_TRUE(fs::is_directory(UserFolder() / "Folder"));
}

TEST_F(EngineFilesTest, GetTextReadsTheLanguageInUse) {
  WriteGameFile("eng.lng", "[Default]\r\nTitle=Demo\r\n[Menu]\r\nPlay=Jouer\r\n");
  LoadRoot(R"("Lang": "eng.lng")");
  // A key without a dot is read from [Default]. "Section.Key" picks a section, with spaces around
  // the parts trimmed. An empty or missing key gives an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"Title", "Demo"}, {" Menu . Play ", "Jouer"}, {"Menu.", ""}, {"Menu.Gone", ""}};
  for (auto [key, text] : cases) {
    std::string r;
    EXPECT_EQ(RunOnRoot(std::string("R := GETTEXT('") + key + "');", &r), "");
    EXPECT_EQ(r, text) << key;
  }
}

}  // namespace
}  // namespace kw::test
