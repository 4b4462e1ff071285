// The root's own events: Process leaves the children alone, InitPr starts
// the whole tree anew, the loading progress draws a frame, and screens
// marked to load always are preloaded.
#include "platform/canvas/render_device.h"
#include "root_fixture.h"
#include "scene/screen_element.h"

namespace kw::test {
namespace {

// Each script appends a letter to the root's TAG, so the order of letters records which events
// ran. B has AutoInit off, so its 'B' is expected never to appear.
constexpr const char* kGame = R"({
  "class": "TKwDB",
  "properties": {"Key": 1, "Id": "Events", "exProcess": "TAG := TAG + 'p';",
                 "exInit": "TAG := TAG + 'i';", "exLoadImProcess": "TAG := TAG + 'l';"},
  "children": [
    {"class": "TKwScreen", "properties": {"Key": 2, "Id": "A", "Vis": true, "AllwaysLoad": true,
                                          "exProcess": "KWDB.TAG := KWDB.TAG + 'a';",
                                          "exInit": "KWDB.TAG := KWDB.TAG + 'A';"}},
    {"class": "TKwScreen", "properties": {"Key": 3, "Id": "B", "Vis": true, "AutoInit": false,
                                          "exInit": "KWDB.TAG := KWDB.TAG + 'B';"}}
  ]
})";

using RootEvents = TRootTest;

// Only "p" is expected, with no 'a', so the root's Process does not run screen A's process script.
TEST_F(RootEvents, ProcessRunsOnlyTheRootsScript) {
  Load(kGame);
  root->Process();
  EXPECT_EQ(root->Tag, "p");
}

// A second Init adds nothing, while InitPr runs the root and screen A again, giving "iAiA".
TEST_F(RootEvents, InitPrStartsTheWholeTreeAgain) {
  Load(kGame);
  root->Init();
  EXPECT_EQ(root->Tag, "iA");
  root->Init();
  EXPECT_EQ(root->Tag, "iA");
  root->InitPr();
  EXPECT_EQ(root->Tag, "iAiA");
  EXPECT_TRUE(At("A").Initialised);
}

// Without a device, only the script runs. With a device attached, the call is expected to render
// and present exactly one frame.
TEST_F(RootEvents, LoadingProgressRunsItsScriptAndPresentsOneFrame) {
  Load(kGame);
  root->RunLoadImProcess();  // no device: the script only
  EXPECT_EQ(root->Tag, "l");
  TDevice device;
  int rendered = 0, presented = 0;
  device.OnRender = [&] { ++rendered; };
  device.Presenter = [&](const TBitmap32&) { ++presented; };
  root->Device = &device;
  root->RunLoadImProcess();
  // Detaching the device before it leaves scope keeps the root from holding a pointer to a
  // destroyed local.
  root->Device = nullptr;
  EXPECT_EQ(root->Tag, "ll");
  EXPECT_EQ(rendered, 1);
  EXPECT_EQ(presented, 1);
}

// A is marked to load always, so it becomes needed and loaded. B's Needed flag, set by hand, is
// expected to be cleared.
TEST_F(RootEvents, PreloadScreensMarksTheAlwaysLoadedOnes) {
  Load(kGame);
  At("B").Needed = true;
  root->PreloadScreens();
  EXPECT_TRUE(At("A").Needed);
  EXPECT_TRUE(At("A").Loaded);
  EXPECT_FALSE(At("B").Needed);
  EXPECT_FALSE(At("B").Loaded);
}

}  // namespace
}  // namespace kw::test
