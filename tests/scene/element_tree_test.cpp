// The element tree: layer ranges, containment, hit-test order, rounding,
// initialisation and lookups.
#include <gtest/gtest.h>

#include "scene/class_registry.h"
#include "scene/game_root.h"
#include "scene/image_element.h"
#include "scene/screen_element.h"
#include "scene/shape_element.h"
#include "scene/text_element.h"
#include "scene/shell_state.h"

namespace kw {
namespace {

// Setting an order widens the element's own range and every ancestor's, and lowering it later
// shrinks nothing: a goes to 5 and then to 0, yet a, the screen and the root still report a
// maximum of 5. b's -2 pulls the minimum of both the screen and the root down to -2.
TEST(ElementTree, LayerRangesOnlyGrow) {
  TKwDB root;
  auto* screen = static_cast<TKwScreen*>(root.CreateChild("TKwScreen"));
  ASSERT_NE(screen, nullptr);
  auto* a = static_cast<TKwImage*>(screen->CreateChild("TKwImage"));
  auto* b = static_cast<TKwImage*>(screen->CreateChild("TKwImage"));
  a->SetOrder(5);
  EXPECT_EQ(screen->MaxOrder(), 5);
  EXPECT_EQ(root.MaxOrder(), 5);
  b->SetOrder(-2);
  EXPECT_EQ(screen->MinOrder(), -2);
  EXPECT_EQ(root.MinOrder(), -2);
  a->SetOrder(0);
  EXPECT_EQ(a->Order(), 0);
  EXPECT_EQ(a->MaxOrder(), 5) << "a range never shrinks";
  EXPECT_EQ(screen->MaxOrder(), 5);
  EXPECT_EQ(root.MaxOrder(), 5);
  EXPECT_EQ(root.MinOrder(), -2);
}

// Inner's 7 lifts outer's maximum to 7. The screen already covers 9 from its own order, so both
// its maximum and the root's stay at 9. Outer's minimum of 0 shows that the range starts at layer
// 0 even though no order below 0 was ever set.
TEST(ElementTree, RangeWalkStopsWhereNothingChanges) {
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  TKwElement* outer = screen->CreateChild("TKwShape");
  TKwElement* inner = outer->CreateChild("TKwShape");
  screen->SetOrder(9);  // the screen's own range covers 9 already
  inner->SetOrder(7);
  EXPECT_EQ(outer->MaxOrder(), 7);
  EXPECT_EQ(screen->MaxOrder(), 9);
  EXPECT_EQ(root.MaxOrder(), 9);
  EXPECT_EQ(outer->MinOrder(), 0) << "every range includes layer 0";
}

// One row of the containment table: the parent class to use, the child class to request, and
// whether CreateChild should return an element.
struct TContainmentCase {
  const char* parent;
  const char* child;
  bool allowed;
};

class Containment : public testing::TestWithParam<TContainmentCase> {};

TEST_P(Containment, FollowsTheRegistry) {
  const TContainmentCase c = GetParam();
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  ASSERT_NE(screen, nullptr);
  // The anim and its key are built up front because the table names them as parents. Any other
  // parent class is created fresh under the screen in the last branch below.
  TKwElement* anim = screen->CreateChild("TKwAnim");
  TKwElement* key = anim->CreateChild("TKwAnKey");
  TKwElement* parent = nullptr;
  std::string p = c.parent;
  // Picks an existing node for the named parent. If the screen refuses a parent class, that class
  // yields null and the ASSERT ends the case before CreateChild is tried.
  if (p == "TKwDB") parent = &root;
  else if (p == "TKwScreen") parent = screen;
  else if (p == "TKwAnim") parent = anim;
  else if (p == "TKwAnKey") parent = key;
  else parent = screen->CreateChild(c.parent);
  ASSERT_NE(parent, nullptr) << c.parent;
  // Comparing the child count before and after checks that a refused class adds nothing to the
  // parent.
  const size_t before = parent->ChildCount();
  TKwElement* made = parent->CreateChild(c.child);
  EXPECT_EQ(made != nullptr, c.allowed) << c.child << " under " << c.parent;
  EXPECT_EQ(parent->ChildCount(), before + (c.allowed ? 1 : 0));
  // For an accepted child the test also checks its class name, its link to the parent, and that
  // Root() reaches the TKwDB from two or three levels down.
  if (made) {
    EXPECT_STREQ(made->ClassName(), c.child);
    EXPECT_EQ(made->Parent(), parent);
    EXPECT_EQ(made->Root(), &root);
  }
}

// "tkwimage" and "TKWIMAGE" are refused under a screen that accepts images, so class names must
// match case exactly. An unknown class name is refused in the same way.
INSTANTIATE_TEST_SUITE_P(Cases, Containment,
                         testing::Values(TContainmentCase{"TKwText", "TKwText", true},
                                         TContainmentCase{"TKwImage", "TKwScreen", false},
                                         TContainmentCase{"TKwScreen", "tkwimage", false},
                                         TContainmentCase{"TKwScreen", "TKWIMAGE", false},
                                         TContainmentCase{"TKwDB", "TKwScreen", true},
                                         TContainmentCase{"TKwDB", "TKwImage", false},
                                         TContainmentCase{"TKwDB", "TKwAnim", true},
                                         TContainmentCase{"TKwDB", "TKwDB", false},
                                         TContainmentCase{"TKwAnim", "TKwAnKey", true},
                                         TContainmentCase{"TKwAnKey", "TKwImage", true},
                                         TContainmentCase{"TKwAnKey", "TKwShape", false},
                                         TContainmentCase{"TKwText", "TKwImage", false},
                                         TContainmentCase{"TKwShape", "TKwExScreen", true},
                                         TContainmentCase{"TKwScreen", "TKwUnknown", false}));

// Both shapes keep the default size, and the boxes in the comment imply it is 100 wide. At x 60
// both boxes contain the point and the later child wins. At 20 only first does, and at 200 neither
// does. Layer 1 gives null because no order above 0 was set.
TEST(ElementTree, LaterOverlappingChildWinsTheHitTest) {
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  auto* first = static_cast<TKwShape*>(screen->CreateChild("TKwShape"));
  auto* second = static_cast<TKwShape*>(screen->CreateChild("TKwShape"));
  first->rX = 10;
  second->rX = 50;  // boxes 10..110 and 50..150 overlap at 50..110
  EXPECT_EQ(screen->HitTest(0, 60, 20, 0, 0), second);
  EXPECT_EQ(screen->HitTest(0, 20, 20, 0, 0), first);
  EXPECT_EQ(screen->HitTest(0, 200, 20, 0, 0), nullptr);
  EXPECT_EQ(screen->HitTest(1, 60, 20, 0, 0), nullptr) << "layer 1 is outside the range";
}

// The deepest hit wins over its parent, so (5,5) gives inner rather than outer. Hiding outer also
// hides inner. Setting MousedNotVis on outer brings inner back while outer itself stays invisible.
TEST(ElementTree, HiddenElementHidesItsSubtreeFromTheMouse) {
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  TKwElement* outer = screen->CreateChild("TKwShape");
  TKwElement* inner = outer->CreateChild("TKwShape");
  EXPECT_EQ(screen->HitTest(0, 5, 5, 0, 0), inner);
  outer->SetVis(0);
  EXPECT_EQ(screen->HitTest(0, 5, 5, 0, 0), nullptr);
  outer->MousedNotVis = 1;
  EXPECT_EQ(screen->HitTest(0, 5, 5, 0, 0), inner) << "MousedNotVis keeps an invisible element testable";
}

// Child positions add to the parent's: panel at 100 plus button at 50 puts the button at absolute
// x 150. The point 155,105 hits the button even though it lies outside the 10-wide panel, so the
// parent's box does not clip its children. SetAbsX(170) subtracts the parent's 100 and leaves X()
// at 70.
TEST(ElementTree, ChildrenAreTestedRelativeToTheParent) {
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  auto* panel = static_cast<TKwShape*>(screen->CreateChild("TKwShape"));
  panel->rX = 100;
  panel->rY = 100;
  panel->SizeX = panel->SizeY = 10;
  auto* button = static_cast<TKwShape*>(panel->CreateChild("TKwShape"));
  button->rX = 50;
  button->SizeX = button->SizeY = 10;
  EXPECT_EQ(screen->HitTest(0, 155, 105, 0, 0), button);
  EXPECT_EQ(button->GetAbsX(), 150);
  button->SetAbsX(170);
  EXPECT_EQ(button->X(), 70);
}

// With Modal off, a point that misses every child gives null. With Modal set, the screen itself
// takes that point, and a point on a child still gives the child.
TEST(ElementTree, ModalScreenCatchesWhatNothingElseTakes) {
  TKwDB root;
  auto* screen = static_cast<TKwScreen*>(root.CreateChild("TKwScreen"));
  TKwElement* shape = screen->CreateChild("TKwShape");
  EXPECT_EQ(screen->HitTest(0, 500, 500, 0, 0), nullptr);
  screen->Modal = 1;
  EXPECT_EQ(screen->HitTest(0, 500, 500, 0, 0), screen);
  EXPECT_EQ(screen->HitTest(0, 5, 5, 0, 0), shape);
}

TEST(ElementTree, PositionsRoundHalfToEven) {
  const struct {
    double r;
    int32_t rounded;
  } cases[] = {{10.5, 10}, {11.5, 12}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.49, 0}, {1e300, INT32_MAX},
               {-1e300, INT32_MIN}};
  TKwDB root;
  TKwElement* e = root.CreateChild("TKwScreen")->CreateChild("TKwShape");
  for (const auto& c : cases) {
    e->rX = c.r;
    e->rY = c.r;
    EXPECT_EQ(e->X(), c.rounded) << c.r;
    EXPECT_EQ(e->Y(), c.rounded) << c.r;
  }
  // SetX writes the integer back into the double field rX.
  e->SetX(7);
  EXPECT_EQ(e->rX, 7.0);
}

// A child that counts how often the tree's traversals reach it.
class TCountingImage : public TKwImage {
 public:
  using TKwImage::TKwImage;
  // Counts the call, then runs the base Init so the image's own setup still happens.
  void Init() override {
    ++inits;
    TKwImage::Init();
  }
  void InitPr() override {
    ++initPrs;
    TKwImage::InitPr();
  }
  // Plain public counters that the tests read after the traversals.
  int inits = 0;
  int initPrs = 0;
};

TEST(ElementTree, InitRunsOnceInitPrAlways) {
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  // Built through its constructor rather than CreateChild so that this counting subclass is the
  // one placed under the screen.
  auto* image = new TCountingImage(screen);  // owned by the screen
  root.Init();
  root.Init();
  // Two Init calls on the root reach the image only once, and Initialised records that first call.
  EXPECT_EQ(image->inits, 1) << "the screen's second Init stops at its own flag";
  EXPECT_TRUE(image->Initialised);
  // The base InitPr (the root's own starts the whole tree anew).
  screen->InitPr();
  // Unlike Init, each direct InitPr on the screen reaches the image again, so two calls count 2.
  screen->InitPr();
  EXPECT_EQ(image->initPrs, 2);
  EXPECT_TRUE(screen->Initialised) << "InitPr neither reads nor clears the flag";
}

// With AutoInit cleared, root.Init marks the screen initialised but never reaches the image, even
// on a second call. InitPr on the screen still reaches it.
TEST(ElementTree, ScreenWithoutAutoInitKeepsItsSubtreeUninitialised) {
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  screen->AutoInit = 0;
  auto* image = new TCountingImage(screen);
  root.Init();
  EXPECT_TRUE(screen->Initialised);
  EXPECT_EQ(image->inits, 0);
  root.Init();
  EXPECT_EQ(image->inits, 0);
  screen->InitPr();
  EXPECT_EQ(image->initPrs, 1);
}

// A shape that records the traversals that reach it, in one shared log.
class TTracingShape : public TKwShape {
 public:
  // log_ is a reference, so the vector passed in must outlive every shape. All the shapes of a
  // test push to the same vector, which therefore records their visit order across the tree.
  TTracingShape(TKwElement* parent, std::string name, std::vector<std::string>& log)
      : TKwShape(parent), name_(std::move(name)), log_(log) {}
  void Render(int32_t layer, uint32_t tint, double ox, double oy, bool flag) override {
    // Records the offsets the parent passed in, truncated to int, before the base render runs.
    log_.push_back(name_ + "@" + std::to_string(int(ox)) + "," + std::to_string(int(oy)));
    TKwShape::Render(layer, tint, ox, oy, flag);
  }
  void Process() override {
    log_.push_back(name_);
    TKwShape::Process();
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// The screen passes its rX of 1000 to its children, and a passes 1010,20 to inner. a's own 10,20
// does not appear in a's entry. The hidden shape and its subtree are never logged.
TEST(ElementTree, RenderWalksVisibleChildrenInOrderWithOffsets) {
  std::vector<std::string> log;
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  screen->rX = 1000;  // a screen's children are offset by its position
  auto* a = new TTracingShape(screen, "a", log);
  a->rX = 10;
  a->rY = 20;
  auto* inner = new TTracingShape(a, "inner", log);
  inner->SetOrder(3);
  auto* b = new TTracingShape(screen, "b", log);
  new TTracingShape(b, "b.child", log);
  auto* hidden = new TTracingShape(screen, "hidden", log);
  hidden->SetVis(0);
  screen->Render(0, 0xFFFFFFFF, 0, 0, false);
  EXPECT_EQ(log, (std::vector<std::string>{"a@1000,0", "inner@1010,20", "b@1000,0", "b.child@1000,0"}));
  log.clear();
  // Inner is logged in layers 0 and 3 alike, so the tracing override runs in every layer the walk
  // reaches. b is reached in layer 3, but its child is not.
  screen->Render(3, 0xFFFFFFFF, 0, 0, false);
  EXPECT_EQ(log, (std::vector<std::string>{"a@1000,0", "inner@1010,20", "b@1000,0"}))
      << "b's range 0..0 stops its walk in layer 3";
  log.clear();
  screen->Render(4, 0xFFFFFFFF, 0, 0, false);
  EXPECT_TRUE(log.empty()) << "outside the screen's range nothing is walked";
  // Loaded is set on b after the renders, even though b was only ever walked.
  EXPECT_TRUE(b->Loaded) << "rendering acquires resources first";
}

// With a hidden, a itself is logged but its child is not; b is still processed after it.
TEST(ElementTree, ProcessSkipsHiddenSubtreesUnlessMousedNotVis) {
  std::vector<std::string> log;
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  auto* a = new TTracingShape(screen, "a", log);
  new TTracingShape(a, "a.child", log);
  new TTracingShape(screen, "b", log);
  a->SetVis(0);
  screen->Process();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"})) << "a hidden shape is reached but does not go on";
  log.clear();
  a->MousedNotVis = 1;
  screen->Process();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a.child", "b"}));
  log.clear();
  screen->SetVis(0);  // screens are processed while invisible: MousedNotVis is set for them
  screen->Process();
  // The three entries are a, a.child and b: the hidden screen still processes its children, and a
  // keeps its MousedNotVis.
  EXPECT_EQ(log.size(), 3u);
}

// The search is depth-first: key 3 on img, inside s1, is found before s2's identical key. When the
// hint starts as null, it is set to the root's child after the one that held the match.
TEST(ElementTree, FindByKeyIsDepthFirstAndSetsTheHint) {
  TKwDB root;
  root.Key = 1;
  TKwElement* s1 = root.CreateChild("TKwScreen");
  s1->Key = 2;
  TKwElement* img = s1->CreateChild("TKwImage");
  img->Key = 3;
  TKwElement* s2 = root.CreateChild("TKwScreen");
  s2->Key = 3;  // same key later in the tree: the first in depth order wins
  TKwElement* hint = nullptr;
  EXPECT_EQ(root.FindByKey(3, hint), img);
  EXPECT_EQ(hint, s2) << "found inside child 0 with a none hint: the hint is child 1";
  // A hint that is already set stays unchanged. A miss leaves a null hint null. The one-argument
  // form finds the root's own key.
  TKwElement* keep = &root;
  EXPECT_EQ(root.FindByKey(2, keep), s1);
  EXPECT_EQ(keep, &root) << "a hint that is set stays";
  hint = nullptr;
  EXPECT_EQ(root.FindByKey(3 + 100, hint), nullptr);
  EXPECT_EQ(hint, nullptr);
  EXPECT_EQ(root.FindByKey(1), &root);
}

// The match ignores case, and the first matching child in order wins, so "mEnU" gives a even
// though b's "MENU" also matches.
TEST(ElementTree, FindChildByIdIgnoresAsciiCase) {
  TKwDB root;
  TKwElement* a = root.CreateChild("TKwScreen");
  a->Id = "Menu";
  TKwElement* b = root.CreateChild("TKwScreen");
  b->Id = "MENU";
  EXPECT_EQ(root.FindChildById("mEnU"), a);
  EXPECT_EQ(root.FindChildById("Room"), nullptr);
}

// Handles are nonzero, differ between elements and survive MoveToEnd. They resolve to null once
// the tree is destroyed, and 0 always resolves to null. A new tree's handle is larger than the old
// one, so old handles are not issued again.
TEST(ElementTree, HandlesAreStableAndNeverReused) {
  uint32_t oldHandle = 0;
  {
    TKwDB root;
    TKwElement* screen = root.CreateChild("TKwScreen");
    oldHandle = screen->Handle();
    EXPECT_NE(oldHandle, 0u);
    EXPECT_NE(root.Handle(), oldHandle);
    EXPECT_EQ(ElementFromHandle(oldHandle), screen);
    screen->MoveToEnd();
    EXPECT_EQ(ElementFromHandle(oldHandle), screen);
  }
  EXPECT_EQ(ElementFromHandle(oldHandle), nullptr);
  EXPECT_EQ(ElementFromHandle(0), nullptr);
  TKwDB again;
  EXPECT_GT(again.Handle(), oldHandle);
}

TEST(ElementTree, DestroyingTheTreeClearsShellReferences) {
  // Clears shell pointers left over from earlier tests so that the checks below see only this
  // tree's effect.
  ResetShellState();
  {
    TKwDB root;
    TKwElement* screen = root.CreateChild("TKwScreen");
    Shell().CurrentScreen = screen;
    Shell().CursorAt = screen->CreateChild("TKwImage");
  }
  // Destroying the tree set both shell pointers that pointed into it back to null.
  EXPECT_EQ(Shell().CurrentScreen, nullptr);
  EXPECT_EQ(Shell().CursorAt, nullptr);
}

// LoadResources on the root marks the root, the screen and the image as loaded, and ClearLoaded on
// the root clears all three.
TEST(ElementTree, ClearLoadedReachesEveryDescendant) {
  TKwDB root;
  TKwElement* screen = root.CreateChild("TKwScreen");
  TKwElement* image = screen->CreateChild("TKwImage");
  root.LoadResources();
  EXPECT_TRUE(root.Loaded && screen->Loaded && image->Loaded);
  root.ClearLoaded();
  EXPECT_FALSE(root.Loaded || screen->Loaded || image->Loaded);
}

// MoveToEnd removes a and appends it, so b and c each shift down one place and a's index becomes
// 2.
TEST(ElementTree, MoveToEndKeepsTheOthersInOrder) {
  TKwDB root;
  TKwElement* a = root.CreateChild("TKwScreen");
  TKwElement* b = root.CreateChild("TKwScreen");
  TKwElement* c = root.CreateChild("TKwScreen");
  a->MoveToEnd();
  ASSERT_EQ(root.ChildCount(), 3u);
  EXPECT_EQ(root.Child(0), b);
  EXPECT_EQ(root.Child(1), c);
  EXPECT_EQ(root.Child(2), a);
  EXPECT_EQ(a->IndexInParent(), 2);
}

}  // namespace
}  // namespace kw
