// The engine rows that act on one element (its events, its place among
// its siblings, its position, the typing focus), and the argument rules of
// every engine row: exact counts fail the call, an element of the wrong
// class is ignored and the call succeeds.
#include <algorithm>

#include "bridge_fixture.h"
#include "scene/engine_library.h"
#include "scene/text_element.h"
#include "script/pascalc.h"

namespace kw {
namespace {

using test::TBridgeTest;

// Every event of image B appends its name to the root's LOG; B has a child C
// whose exInit logs too. A text element T can take typing. Screen S2 and
// its element X, which embeds screen S3, log their exShow.
constexpr const char* kGame = R"({"class": "TKwDB", "properties": {"Key": 1, "Id": "G", "exInit": "LOG := '';"},
  "children": [
    {"class": "TKwScreen", "properties": {"Key": 2, "Id": "S", "Vis": true}, "children": [
      {"class": "TKwShape", "properties": {"Key": 3, "Id": "A", "Vis": true}},
      {"class": "TKwImage", "properties": {"Key": 4, "Id": "B", "Vis": true, "rX": 5, "rY": 6,
        "exUpdate": "KWDB.LOG := KWDB.LOG + 'update ';",
        "exProcess": "KWDB.LOG := KWDB.LOG + 'process ';",
        "exMouseDown": "KWDB.LOG := KWDB.LOG + 'down ';",
        "exMouseMove": "KWDB.LOG := KWDB.LOG + 'move ';",
        "exInit": "N := 1; KWDB.LOG := KWDB.LOG + 'init ';"},
       "children": [{"class": "TKwImage", "properties": {"Key": 5, "Id": "C", "Vis": true,
        "exInit": "KWDB.LOG := KWDB.LOG + 'initC ';"}}]},
      {"class": "TKwText", "properties": {"Key": 6, "Id": "T", "Vis": true}}]},
    {"class": "TKwScreen", "properties": {"Key": 7, "Id": "S2", "exShow": "KWDB.LOG := KWDB.LOG + 'show2 ';"},
     "children": [{"class": "TKwExScreen", "properties": {"Key": 8, "Id": "X", "obScreen": 9,
       "exShow": "KWDB.LOG := KWDB.LOG + 'showX ';"}}]},
    {"class": "TKwScreen", "properties": {"Key": 9, "Id": "S3", "exShow": "KWDB.LOG := KWDB.LOG + 'show3 ';"}}]})";

class EngineElementsTest : public TBridgeTest {
 protected:
  void SetUp() override {
    TBridgeTest::SetUp();
    Load(kGame);
    root->Init();
  }
  std::string RootLog() { return Var(root->Vars, "LOG").ToString(); }
};

TEST_F(EngineElementsTest, TheRowsStandInTheGamesRegistrationOrder) {
  const TBuiltinLibrary library = EngineLibrary();
  std::vector<std::string> names;
  for (const TBuiltin* row : library.Ordered()) names.push_back(row->Name);
  // The stretches of the game's list that hold only rows of these files
  // (ProcEf, SaveState and LoadState, rows of other files, sit between).
  const std::vector<std::vector<std::string>> runs = {
      {"Update", "Process", "MsDown", "MsMove", "Init", "Show", "SetFocus", "SetScreen"},
      {"GetAlpha", "GetPixel", "MoveTo"},
      {"GetText", "GoToURL", "LoadIm", "EndLoadIm"},
      {"TimerReset", "GetIni", "SetIni", "DelFile", "ToFront", "PlaySnd", "PlayMuz", "StopMuz", "ExitGame", "AddStar",
       "ImStarsR"},
  };
  for (const auto& run : runs) {
    auto first = std::find(names.begin(), names.end(), run.front());
    ASSERT_NE(first, names.end()) << run.front();
    EXPECT_TRUE(std::equal(run.begin(), run.end(), first)) << "the run from " << run.front();
  }
  EXPECT_EQ(names.back(), "ImStarsR") << "the engine rows close the list";
}

TEST_F(EngineElementsTest, EachOperationRunsTheElementsEvents) {
  const struct {
    const char* call;
    const char* log;
  } cases[] = {
      {"UPDATE(KWDB.S.B);", "update "},
      {"PROCESS(KWDB.S.B);", "process "},
      {"MSDOWN(KWDB.S.B);", "down "},
      {"MSMOVE(KWDB.S.B);", "move "},
      {"SHOW(KWDB.S2);", "show2 show3 showX "},
      {"INIT(KWDB.S.B);", "init initC "},
  };
  for (const auto& c : cases) {
    RunOnRoot("LOG := '';");
    EXPECT_EQ(RunOnRoot(c.call), "") << c.call;
    EXPECT_EQ(RootLog(), c.log) << c.call;
  }
  // Process skips an invisible element; Init gives a fresh variable table.
  At("S.B").Vars.Put("OLD", TValue::Integer(7));
  RunOnRoot("LOG := ''; KWDB.S.B.VIS := 0; PROCESS(KWDB.S.B); INIT(KWDB.S.B);");
  EXPECT_EQ(RootLog(), "init initC ");
  EXPECT_LT(At("S.B").Vars.IndexOf("OLD"), 0);
  EXPECT_EQ(Var(At("S.B").Vars, "N").ToString(), "1");
}

TEST_F(EngineElementsTest, ToFrontMoveToAndSetFocus) {
  TKwElement& a = At("S.A");
  EXPECT_EQ(RunOnRoot("TOFRONT(KWDB.S.A);"), "");
  EXPECT_EQ(a.IndexInParent(), 2) << "last among its siblings";
  EXPECT_EQ(RunOnRoot("TOFRONT(KWDB);"), "") << "the root has no siblings";

  TVarList left;
  EXPECT_EQ(RunOnRoot("R := MOVETO(KWDB.S.B, 40, -12.5);", &left), "");
  EXPECT_EQ(At("S.B").X(), 40);
  EXPECT_EQ(At("S.B").Y(), -12) << "the nearest integer, ties to even";
  EXPECT_EQ(Var(left, "R").ToString(), "0");
  // Another count does nothing and leaves no result.
  EXPECT_EQ(RunOnRoot("R := MOVETO(KWDB.S.B, 1);", &left), "");
  EXPECT_EQ(Var(left, "R").kind, TValueKind::Empty);
  EXPECT_EQ(At("S.B").X(), 40);

  EXPECT_EQ(RunOnRoot("SETFOCUS(KWDB.S.B);"), "");
  EXPECT_EQ(Shell().EntryText, nullptr) << "an image takes no typing";
  EXPECT_EQ(RunOnRoot("SETFOCUS(KWDB.S.T);"), "");
  EXPECT_EQ(Shell().EntryText, &At("S.T"));
}

TEST_F(EngineElementsTest, ExitGameAndTimerReset) {
  int restarts = 0;
  Shell().RestartFrameTimer = [&restarts] { ++restarts; };
  EXPECT_EQ(RunOnRoot("TIMERRESET;"), "");
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(Shell().ExitRequest);
  EXPECT_EQ(RunOnRoot("EXITGAME(1, 2, 3);"), "") << "any arguments";
  EXPECT_TRUE(Shell().ExitRequest);
}

// Counts every new row refuses; values that are no element, or elements of
// the wrong class, pass without an error.
TEST_F(EngineElementsTest, ArgumentRules) {
  const struct {
    const char* call;
    bool ok;
  } cases[] = {
      {"GETTEXT;", false},          {"GETTEXT('a', 'b');", false},  {"GOTOURL;", false},
      {"GOTOURL('a', 'b');", false}, {"PLAYSND;", false},           {"PLAYSND('a', 'b');", false},
      {"PLAYMUZ;", false},          {"STOPMUZ;", false},            {"STOPMUZ(1, 2);", false},
      {"STOPMUZ(0);", true},        {"EXITGAME;", true},            {"GETINI('a', 'b');", false},
      {"SETINI('a', 'b');", false}, {"DELFILE;", false},            {"DELFILE('a', 'b');", false},
      {"UPDATE;", false},           {"PROCESS(KWDB, KWDB);", false}, {"TOFRONT;", false},
      {"MSDOWN;", false},           {"MSMOVE;", false},             {"INIT;", false},
      {"SHOW;", false},             {"SETFOCUS;", false},           {"TIMERRESET(1);", false},
      {"IMSTARSR(KWDB, 1, 2, 3, 4, 5, 6, 7, 8);", false},
      {"IMSTARSR(KWDB, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, '', 0, 0, 1);", false},
      {"IMSTARSR(7, 1, 2, 3, 4, 5, 6, 7, 8, 9);", false},
      {"IMSTARSR(KWDB.S, 1, 2, 3, 4, 5, 6, 7, 8, 9);", true},
      {"IMSTARSR(NIL, 1, 2, 3, 4, 5, 6, 7, 8, 9);", true},
      {"GETALPHA;", true},          {"GETPIXEL(KWDB, 1);", true},  {"MOVETO;", true},
      {"UPDATE(7);", true},         {"SHOW('x');", true},           {"SETFOCUS(NIL);", true},
      {"GETALPHA(KWDB.S.B, 1, 2);", true},
  };
  for (const auto& c : cases) {
    const std::string error = RunOnRoot(c.call);
    if (c.ok) {
      EXPECT_EQ(error, "") << c.call;
    } else {
      std::string name = c.call;
      name = name.substr(0, name.find_first_of("(;"));
      EXPECT_EQ(error.rfind("Invalid parameters, function " + name, 0), 0u) << c.call << ": " << error;
    }
  }
}

}  // namespace
}  // namespace kw
