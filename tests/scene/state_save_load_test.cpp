// Saving and restoring progress: the record file's bytes for a small tree,
// the round trip through SaveState and LoadState, how records are applied,
// hostile files, and saves that fail half-way.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "drawn_scene_fixture.h"
#include "scene/image_list_element.h"
#include "scene/state_record.h"
#include "state_record_bytes.h"

namespace kw::test {
namespace {

// The file's layout, written out by hand.
std::string Head(int32_t key, const std::string& name, char type) {
  return Le32(key) + Le32(int32_t(name.size())) + name + type;
}
std::string RecI(int32_t key, const std::string& name, int32_t v) { return Head(key, name, 'I') + Le32(v); }
std::string RecO(int32_t key, const std::string& name, int32_t v) { return Head(key, name, 'O') + Le32(v); }
std::string RecS(int32_t key, const std::string& name, const std::string& v) {
  return Head(key, name, 'S') + Le32(int32_t(v.size())) + v;
}
std::string RecE(int32_t key, const std::string& name, const char (&tenBytes)[11]) {
  return Head(key, name, 'E') + std::string(tenBytes, 10);
}

// An image list answering ELEMENTS with a fixed list, as a list of two
// entries does.
class TListedImList : public TKwImList {
 public:
  using TKwImList::TKwImList;
  bool GetValue(const std::string& name, TValue& value) override {
    if (name == "ELEMENTS") return value = TValue::String("6;7;"), true;
    return TKwImList::GetValue(name, value);
  }
};

class StateSaveLoad : public TRootTest {
 protected:
  std::string SavedBytes() const {
    return TTempFolder::Read(home.Path() / "Nimbrel" / "Test game" / "save.rs");
  }
  std::string RootJson(const std::string& rootProps, const std::string& children) const {
    return R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Test game", "FileRS": "save.rs")" +
           (rootProps.empty() ? std::string() : ", " + rootProps) + R"(}, "children": [)" + children + "]}";
  }
  // Runs a script on the root; answers the interpreter's error message.
  std::string RunOnRoot(const std::string& text) {
    int code = 0;
    Run(*root, text, &code);
    return code ? InterpreterPool().Entry(1).ErrorMessage() : std::string();
  }
};

TEST_F(StateSaveLoad, TheRecordFileHoldsTheTreeByteForByte) {
  // The root and the screen save nothing of their own; the animation key's
  // subtree is never saved; the list saves its properties (less Key and Id),
  // its variables in their order and its ELEMENTS.
  Load(RootJson(R"("NotSave": true)",
                ElementJson("TKwScreen", 2, "S", R"("NotSave": true)",
                            ElementJson("TKwAnim", 4, "A", R"("NotSave": true)") + ", " +
                                ElementJson("TKwShape", 7, "Target", R"("NotSave": true)"))));
  TKwElement& screen = At("S");
  TKwElement* key = At("S.A").CreateChild("TKwAnKey");
  ASSERT_NE(key, nullptr);
  TKwElement* hidden = key->CreateChild("TKwImage");
  ASSERT_NE(hidden, nullptr);
  hidden->Key = 6;
  key->Key = 5;
  auto* list = new TListedImList(&screen);  // owned by the screen
  SetProp(*list, "Key", int64_t(3));
  SetProp(*list, "Id", std::string("List"));
  SetProp(*list, "X", int64_t(10));
  SetProp(*list, "Y", int64_t(-20));
  SetProp(*list, "Vis", int64_t(255));
  SetProp(*list, "RowCount", int64_t(2));
  SetProp(*list, "ColCount", int64_t(3));
  SetProp(*list, "Space", int64_t(4));
  SetProp(*list, "SizeX", int64_t(100));
  SetProp(*list, "SizeY", int64_t(60));
  SetProp(*list, "Scale", 0.25);
  SetProp(*list, "Order", int64_t(3));
  SetProp(*list, "Tag", std::string("list"));
  SetProp(*list, "exInit", std::string("N := 1;"));
  list->Vars.AddMissing({"COUNT", TValue::Integer(3)});
  list->Vars.AddMissing({"NAME", TValue::String("gem")});
  list->Vars.AddMissing({"SPEED", TValue::Float(1.5)});
  list->Vars.AddMissing({"DONE", TValue::Boolean(true)});
  list->Vars.AddMissing({"TARGET", TValue::Element(At("S.Target").Handle())});
  list->Vars.AddMissing({"NOBODY", TValue::Element(0)});
  list->Vars.AddMissing({"UNSET", TValue()});
  list->Vars.AddMissing({"HUGE", TValue::BigInt(int64_t(1) << 40)});

  ASSERT_EQ(RunOnRoot("SaveState;"), "");
  const std::string expected =
      RecI(3, "X", 10) + RecI(3, "Y", -20) + RecI(3, "VIS", 255) + RecI(3, "ROWCOUNT", 2) +
      RecI(3, "COLCOUNT", 3) + RecI(3, "SPACE", 4) + RecI(3, "SCROLLPOS", 0) + RecI(3, "SIZEX", 100) +
      RecI(3, "SIZEY", 60) + RecI(3, "ELWIDTH", 30) + RecI(3, "ELHEIGHT", 28) +
      RecE(3, "SCALE", "\0\0\0\0\0\0\0\x80\xFD\x3F") + RecI(3, "ORDER", 3) + RecS(3, "TAG", "list") +
      RecI(3, "COUNT", 3) + RecS(3, "NAME", "gem") + RecE(3, "SPEED", "\0\0\0\0\0\0\0\xC0\xFF\x3F") +
      RecI(3, "DONE", -1) + RecO(3, "TARGET", 7) + RecO(3, "NOBODY", 0) +
      RecE(3, "HUGE", "\0\0\0\0\0\0\0\x80\x27\x40") + RecS(3, "ELEMENTS", "6;7;");
  EXPECT_EQ(SavedBytes(), expected);
  // Saving again replaces the content with the same bytes.
  ASSERT_EQ(RunOnRoot("SaveState;"), "");
  EXPECT_EQ(SavedBytes(), expected);
}

// Names of the records the save wrote for one key, in file order.
std::vector<std::string> NamesFor(const std::string& file, int32_t key) {
  std::vector<std::string> names;
  TStateRecordReader reader(file);
  TStateRecord r;
  while (reader.Next(r) == TStateRecordReader::Record)
    if (r.Key == key) names.push_back(r.Name);
  return names;
}

TEST_F(StateSaveLoad, PositionedElementsSaveTheirRealPositionAndNoScripts) {
  Load(RootJson(R"("NotSave": true, "exAfterLoad": "X := 1;")",
                ElementJson("TKwScreen", 2, "S", R"("exInit": "A := 1;")",
                            ElementJson("TKwImage", 3, "I", R"("rX": 1.5)") + ", " +
                                ElementJson("TKwShape", 4, "Sh") + ", " + ElementJson("TKwText", 5, "T"))));
  ASSERT_TRUE(root->SaveState());
  const std::string file = SavedBytes();
  for (int32_t key : {3, 4, 5}) {
    const std::vector<std::string> names = NamesFor(file, key);
    auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_TRUE(has("RX") && has("RY") && has("VIS") && has("TAG")) << key;
    for (const char* absent : {"X", "Y", "KEY", "ID", "NOTSAVE", "MSKEEP", "EXINIT", "EXMOUSEDOWN"})
      EXPECT_FALSE(has(absent)) << key << " " << absent;
  }
  // The screen saves its own X and Y; the root saves nothing.
  const std::vector<std::string> screen = NamesFor(file, 2);
  EXPECT_NE(std::find(screen.begin(), screen.end(), "X"), screen.end());
  EXPECT_TRUE(NamesFor(file, 1).empty());
}

// A game whose state is saved, changed in every way, and loaded back.
const char* const kGardenJson = R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Test game", "FileRS": "save.rs",
  "exInit": "FOUND := 0; BEST := 'none'; PICKED := NIL;"}, "children": [
  {"class": "TKwScreen", "properties": {"Key": 2, "Id": "Garden", "Vis": true,
    "exInit": "LOADS := 0;", "exAfterLoad": "LOADS := LOADS + 1;"}, "children": [
    {"class": "TKwImage", "properties": {"Key": 3, "Id": "Gem", "Vis": true, "rX": 10.5, "rY": 20.25, "Scale": 1000}},
    {"class": "TKwText", "properties": {"Key": 4, "Id": "Count", "Vis": true, "Text": "Gems: 0"}},
    {"class": "TKwShape", "properties": {"Key": 5, "Id": "Frozen", "Vis": true, "NotSave": true, "Tag": "cold"},
     "children": [
      {"class": "TKwShape", "properties": {"Key": 6, "Id": "Inner", "Vis": true, "Tag": "warm"}}]}]}]})";

TEST_F(StateSaveLoad, ARestoreBringsBackWhatWasSaved) {
  Load(kGardenJson);
  root->InitPr();
  ASSERT_EQ(RunOnRoot("FOUND := 2; BEST := 'ruby'; PICKED := KWDB.GARDEN.GEM;"
                      "KWDB.GARDEN.GEM.VIS := FALSE; KWDB.GARDEN.GEM.RX := 33.75;"
                      "KWDB.GARDEN.COUNT.TEXT := 'Gems: 2'; SaveState;"),
            "");
  const std::string saved = root->EncodeState();
  ASSERT_EQ(RunOnRoot("FOUND := 3; BEST := 'pearl'; PICKED := NIL;"
                      "KWDB.GARDEN.GEM.VIS := TRUE; KWDB.GARDEN.GEM.RX := 0;"
                      "KWDB.GARDEN.COUNT.TEXT := 'Gems: 3';"
                      "KWDB.GARDEN.FROZEN.TAG := 'thawed'; KWDB.GARDEN.FROZEN.INNER.TAG := 'hot';"),
            "");
  ASSERT_EQ(RunOnRoot("LoadState;"), "");
  TKwElement& garden = At("Garden");
  // The after-load event ran once on the screen, after its LOADS was restored.
  EXPECT_EQ(Var(garden.Vars, "LOADS").i, 1);
  garden.Vars.PutExisting("LOADS", TValue::Integer(0));
  EXPECT_EQ(root->EncodeState(), saved);
  EXPECT_EQ(Var(root->Vars, "FOUND").i, 2);
  EXPECT_EQ(Var(root->Vars, "BEST").s, "ruby");
  EXPECT_EQ(Var(root->Vars, "PICKED").Handle(), At("Garden.Gem").Handle());
  EXPECT_EQ(At("Garden.Gem").rX, 33.75);
  EXPECT_EQ(At("Garden.Gem").Vis, 0);
  // An element left out of saves keeps its values; its children do not.
  EXPECT_EQ(At("Garden.Frozen").Tag, "thawed");
  EXPECT_EQ(At("Garden.Frozen.Inner").Tag, "warm");
  // Loading leaves pictures loading at once again and the game file flag off.
  EXPECT_TRUE(KwImages().LoadNow);
  EXPECT_FALSE(root->LoadingFile());
}

// One record in the file's layout.
std::string Rec(int32_t key, const std::string& name, char type, int32_t integer = 0, const std::string& text = "",
                double real = 0) {
  std::string out;
  AppendStateRecord(out, MakeRecord(key, name, type, integer, real, text));
  return out;
}

TEST_F(StateSaveLoad, RecordsAreAppliedByKeyAndName) {
  Load(kGardenJson);
  root->InitPr();
  const std::string file =
      Rec(3, "RX", 'E', 0, "", 7.5) + Rec(3, "TAG", 'S', 0, "a") +          // consecutive records of one key
      Rec(99, "TAG", 'S', 0, "nobody") +                                    // no element has key 99
      Rec(3, "VIS", 'Z') +                                                  // unknown type: only its head is read
      Rec(3, "ORDER", 'W', 0xFFFF) +                                        // a word
      Rec(4, "TEXT", 'S', 0, "restored") + Rec(1, "FOUND", 'I', 5) +       // a variable the root has
      Rec(1, "PICKED", 'O', 4) + Rec(1, "LOST", 'O', 77) +                 // references by key; 77 is no element
      Rec(1, "NEWVAR", 'S', 0, "made") +                                    // a variable the root has not made
      Rec(1, "ID", 'S', 0, "renamed") + Rec(3, "KEY", 'I', 42) +           // names never applied
      Rec(3, "EXMOUSEDOWN", 'S', 0, "ExitGame;") + Rec(1, "FILERS", 'S', 0, "../other.rs") +
      Rec(5, "TAG", 'S', 0, "no") +                                         // an element left out of saves
      Rec(2, "GEM", 'I', 1) +                                               // a child's Id: not made a variable
      Rec(3, "RY", 'E', 0, "", 1.25);
  EXPECT_TRUE(root->ApplyState(file));
  TKwElement& gem = At("Garden.Gem");
  EXPECT_EQ(gem.rX, 7.5);
  EXPECT_EQ(gem.rY, 1.25);
  EXPECT_EQ(gem.Tag, "a");
  EXPECT_NE(gem.Vis, 0);  // the record of unknown type was passed over
  EXPECT_EQ(gem.Order(), 0xFFFF);
  EXPECT_EQ(gem.Key, 3);
  EXPECT_TRUE(gem.Script(esMouseDown).Empty());
  EXPECT_EQ(At("Garden.Count").Tag, "");
  EXPECT_EQ(Var(root->Vars, "FOUND").i, 5);
  EXPECT_EQ(Var(root->Vars, "PICKED").Handle(), At("Garden.Count").Handle());
  const TValue lost = Var(root->Vars, "LOST");
  EXPECT_EQ(lost.kind, TValueKind::Element);
  EXPECT_EQ(lost.Handle(), 0u);
  EXPECT_EQ(Var(root->Vars, "NEWVAR").s, "made");
  EXPECT_EQ(root->Id, "Test game");
  EXPECT_EQ(root->FileRS, "save.rs");
  EXPECT_EQ(At("Garden.Frozen").Tag, "cold");
  EXPECT_EQ(At("Garden").Vars.IndexOf("GEM"), -1);
  TValue text;
  ASSERT_TRUE(At("Garden.Count").GetValue("TEXT", text));
  EXPECT_EQ(text.s, "restored");
}

// A file cut at every byte: the records before the cut are applied, the
// after-load event runs, and the load answers false unless the cut falls
// between records.
TEST_F(StateSaveLoad, ACutFileAppliesTheRecordsBeforeTheCut) {
  Load(kGardenJson);
  root->InitPr();
  std::vector<std::string> records = {Rec(1, "A1", 'I', 1), Rec(1, "A2", 'S', 0, "two"), Rec(1, "A3", 'E', 0, "", 3.5),
                                      Rec(1, "A4", 'O', 3), Rec(1, "A5", 'W', 5)};
  std::string file;
  std::vector<size_t> ends;
  for (const std::string& r : records) ends.push_back((file += r).size());
  for (size_t cut = 0; cut <= file.size(); ++cut) {
    root->InitPr();  // fresh variables
    At("Garden").Vars.PutExisting("LOADS", TValue::Integer(0));
    const bool whole = root->ApplyState(std::string_view(file).substr(0, cut));
    size_t applied = 0;
    while (applied < ends.size() && ends[applied] <= cut) ++applied;
    for (size_t i = 0; i < records.size(); ++i)
      EXPECT_EQ(root->Vars.IndexOf("A" + std::to_string(i + 1)) >= 0, i < applied) << "cut " << cut << " A" << i + 1;
    EXPECT_EQ(whole, cut == 0 || (applied > 0 && ends[applied - 1] == cut)) << "cut " << cut;
    EXPECT_EQ(Var(At("Garden").Vars, "LOADS").i, 1) << "cut " << cut;
    EXPECT_TRUE(KwImages().LoadNow);
    EXPECT_FALSE(root->LoadingFile());
  }
}

TEST_F(StateSaveLoad, ScriptsSeeFailuresAsErrors) {
  Load(kGardenJson);
  root->InitPr();
  EXPECT_EQ(RunOnRoot("SaveState(1);"), "Invalid parameters, function SAVESTATE");
  EXPECT_EQ(RunOnRoot("LoadState(1, 2);"), "Invalid parameters, function LOADSTATE");
  // A record file that ends inside a record: what came before is applied,
  // and the script hears of it.
  home.Write("Nimbrel/Test game/save.rs", Rec(1, "FOUND", 'I', 9) + Rec(1, "BEST", 'S', 0, "opal").substr(0, 12));
  EXPECT_EQ(RunOnRoot("LoadState;"),
            "Invalid parameters, function LOADSTATE : The saved game cannot be loaded: the record file ends inside a "
            "record");
  EXPECT_EQ(Var(root->Vars, "FOUND").i, 9);
  // An empty file loads nothing and still raises the after-load event.
  home.Write("Nimbrel/Test game/save.rs", "");
  At("Garden").Vars.PutExisting("LOADS", TValue::Integer(0));
  EXPECT_EQ(RunOnRoot("LoadState;"), "");
  EXPECT_EQ(Var(At("Garden").Vars, "LOADS").i, 1);
}

TEST_F(StateSaveLoad, WithoutARecordFileBothDoNothing) {
  Load(R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Test game", "exInit": "N := 1;",
           "exAfterLoad": "N := N + 1;"}})");
  root->InitPr();
  EXPECT_EQ(RunOnRoot("SaveState; LoadState;"), "");
  EXPECT_EQ(Var(root->Vars, "N").i, 1);
  EXPECT_FALSE(fs::exists(home.Path() / "Nimbrel"));
}

// The process may write files of at most `bytes` while it lives: a larger
// write fails with EFBIG, as on a full disk (this holds for root too).
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

TEST_F(StateSaveLoad, AFailingWriteLeavesThePreviousSaveWhole) {
  Load(kGardenJson);
  root->InitPr();
  ASSERT_EQ(RunOnRoot("SaveState;"), "");
  const std::string previous = SavedBytes();
  ASSERT_GT(previous.size(), 200u);
  std::string error;
  {
    TFileSizeLimit limit(previous.size() / 2);
    ASSERT_EQ(RunOnRoot("KWDB.GARDEN.COUNT.TEXT := 'Gems: 3'; BEST := 'a much longer name than before';"), "");
    const std::string message = RunOnRoot("SaveState;");
    EXPECT_EQ(message.rfind("Invalid parameters, function SAVESTATE : The game cannot be saved: cannot write: ", 0), 0u)
        << message;
  }
  EXPECT_EQ(SavedBytes(), previous);
  // No temporary file is left beside it.
  const fs::directory_iterator folder(home.Path() / "Nimbrel" / "Test game");
  EXPECT_EQ(std::distance(fs::begin(folder), fs::end(folder)), 1);
  // The old save still loads, and a later save goes through.
  ASSERT_EQ(RunOnRoot("LoadState;"), "");
  EXPECT_EQ(Var(root->Vars, "BEST").s, "none");
  ASSERT_EQ(RunOnRoot("BEST := 'later'; SaveState;"), "");
  EXPECT_NE(SavedBytes(), previous);
}

TEST_F(StateSaveLoad, RecordFilesReachedThroughLinksOutOfTheUserFolderAreRefused) {
  TTempFolder outside;
  const fs::path userFolder = home.Path() / "Nimbrel" / "Test game";
  fs::create_directories(userFolder);
  fs::create_symlink(outside.Path(), userFolder / "away");
  fs::create_symlink(outside.Path() / "target.rs", userFolder / "link.rs");
  fs::create_directories(userFolder / "inner");
  fs::create_symlink(userFolder / "inner", userFolder / "near");
  for (const char* name : {"away\\\\save.rs", "link.rs", "..\\\\save.rs", "/tmp/save.rs"}) {
    Load(R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Test game", "FileRS": ")" + std::string(name) +
         R"("}})");
    EXPECT_EQ(root->RecordFile(), nullptr) << name;
    EXPECT_TRUE(root->SaveState()) << name;  // no record file: nothing is done
  }
  EXPECT_TRUE(fs::is_empty(outside.Path()));
  // A link that stays inside the folder is followed.
  Load(R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "Test game", "FileRS": "near\\save.rs"}})");
  ASSERT_NE(root->RecordFile(), nullptr);
  ASSERT_TRUE(root->SaveState());
  EXPECT_TRUE(fs::exists(userFolder / "inner" / "save.rs"));
}

}  // namespace
}  // namespace kw::test
