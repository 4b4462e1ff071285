// Animations in play: the tick with and without Rep, its events, the rows
// that start, stop and play animations and effects, the values scripts read,
// and embedded animations stepping through another animation's frames.
#include "animation_fixture.h"
#include "scene/effect_element.h"
#include "scene/engine_library.h"
#include "script/pascalc.h"

namespace kw::test {
namespace {

// Two keys of two frames each (N = 4) of one actor; every step and the
// stop write themselves into Tag.
std::string Playing(const std::string& props) {
  return AnimJson(3, "An",
                  R"("exAnim": "TAG := TAG + INTTOSTR(POS) + ' ';", "exStop": "TAG := TAG + 'stop ';",
                     "exStart": "TAG := TAG + 'start ';")" +
                      (props.empty() ? "" : ", " + props),
                  KeyJson(10, 1, ActorJson(100, "A", 0, 0)) + "," + KeyJson(11, 1, ActorJson(110, "A", 40, 0)));
}

class AnimationPlay : public TAnimationTest {
 protected:
  void Ticks(TKwElement& e, int n) {
    for (int i = 0; i < n; ++i) e.Process();
  }
  // Runs `text` as a script of the root; answers its error code.
  int RunOnRoot(const std::string& text) {
    int error = -1;
    Run(*root, text, &error);
    return error;
  }
};

// Read from the file Pos is -1 (written before the keys were there, it was
// held at N - 1 of an empty table), so play starts at frame 0.
TEST_F(AnimationPlay, TheTickStepsThroughTheFramesAndStopsOnce) {
  const struct {
    const char* name;
    std::string props;
    int ticks;
    const char* tag;
    int pos;
    bool active;
  } cases[] = {
      {"Rep wraps", R"("Active": true, "Rep": true)", 7, "0 1 2 3 0 1 2 ", 2, true},
      {"without Rep it stops once", R"("Active": true)", 7, "0 1 2 3 stop ", 3, false},
      {"inactive", R"("Active": false)", 3, "", -1, false},
      {"hidden", R"("Active": true, "Vis": false)", 3, "", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadAnimations(Playing(c.props));
    TKwAnim& anim = Anim("S.An");
    Ticks(Screen("S"), c.ticks);
    EXPECT_EQ(anim.Tag, c.tag);
    EXPECT_EQ(anim.Pos, c.pos);
    EXPECT_EQ(bool(anim.Active), c.active);
  }
}

TEST_F(AnimationPlay, TheBaseProcessFollowsTheStep) {
  LoadAnimations(Playing(R"("Active": true, "exProcess": "TAG := TAG + 'p' + INTTOSTR(POS) + ' ';")"));
  Ticks(Anim("S.An"), 2);
  EXPECT_EQ(Anim("S.An").Tag, "0 p0 1 p1 ");
}

TEST_F(AnimationPlay, TheRowsStandInTheirPlacesOfTheRegistrationOrder) {
  const TBuiltinLibrary library = EngineLibrary();
  std::vector<std::string> names;
  for (const TBuiltin* row : library.Ordered()) names.push_back(row->Name);
  auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  ASSERT_LT(at("AnimStart"), ptrdiff_t(names.size()));
  EXPECT_EQ(at("AnimStop"), at("AnimStart") + 1);
  EXPECT_EQ(at("AnimBreak"), at("AnimStart") + 2);
  EXPECT_EQ(at("AnimPlay"), at("AnimStart") + 3);
}

// AnimStart rewinds and runs exStart; AnimPlay plays on without either,
// from 0 once the animation has ended; AnimStop and AnimBreak leave
// animations alone.
TEST_F(AnimationPlay, StartAndPlayDifferInRewindAndStartScript) {
  const struct {
    const char* call;
    int32_t pos;
    bool active;
    int32_t posAfter;
    bool activeAfter;
    bool shown;  // made visible
    const char* tag;
  } cases[] = {
      {"ANIMSTART(KWDB.S.AN);", 2, true, 0, true, true, "start "},
      {"ANIMSTART(KWDB.S.AN, 1, 2);", 3, false, 0, true, true, "start "},
      {"ANIMPLAY(KWDB.S.AN);", 2, true, 2, true, true, ""},
      {"ANIMPLAY(KWDB.S.AN);", 1, false, 1, true, true, ""},
      {"ANIMPLAY(KWDB.S.AN);", 3, false, 0, true, true, ""},
      {"ANIMSTOP(KWDB.S.AN);", 2, true, 2, true, false, ""},
      {"ANIMBREAK(KWDB.S.AN);", 2, true, 2, true, false, ""},
      {"ANIMSTART(KWDB.S); ANIMPLAY(KWDB.S.AN.K10.A); ANIMSTART(7); ANIMPLAY('AN');", 2, false, 2, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    LoadAnimations(Playing(R"("Vis": false)"));
    TKwAnim& anim = Anim("S.An");
    anim.Pos = c.pos;
    anim.Active = c.active;
    EXPECT_EQ(RunOnRoot(c.call), 0);
    EXPECT_EQ(anim.Pos, c.posAfter);
    EXPECT_EQ(bool(anim.Active), c.activeAfter);
    EXPECT_EQ(bool(anim.Vis), c.shown);
    EXPECT_EQ(anim.Tag, c.tag);
  }
}

TEST_F(AnimationPlay, TheRowsCheckTheirArgumentCounts) {
  LoadAnimations(Playing(""));
  for (const char* call : {"ANIMSTART();", "ANIMSTOP();", "ANIMBREAK(KWDB.S.AN, 1);", "ANIMPLAY(KWDB.S.AN, 1);"}) {
    SCOPED_TRACE(call);
    EXPECT_NE(RunOnRoot(call), 0);
    EXPECT_NE(InterpreterPool().Entry(1).ErrorMessage().find("Invalid parameters"), std::string::npos);
  }
}

TEST_F(AnimationPlay, EffectsStartAndStop) {
  LoadAnimations(ElementJson("TKwEffect", 5, "Ef", R"("exStart": "TAG := TAG + 'go ';")"));
  TKwEffect& effect = static_cast<TKwEffect&>(At("S.Ef"));
  EXPECT_EQ(RunOnRoot("ANIMSTART(KWDB.S.EF);"), 0);
  EXPECT_TRUE(effect.Active);
  EXPECT_EQ(effect.Tag, "go ");
  EXPECT_EQ(RunOnRoot("ANIMSTOP(KWDB.S.EF);"), 0);
  EXPECT_FALSE(effect.Active);
  effect.Active = 1;
  EXPECT_EQ(RunOnRoot("ANIMBREAK(KWDB.S.EF); ANIMPLAY(KWDB.S.EF);"), 0);
  EXPECT_FALSE(effect.Active);
  EXPECT_EQ(effect.Tag, "go ");
}

// The actor's pose in frame Pos, from a script of the animation.
TEST_F(AnimationPlay, ScriptsReadTheCurrentFrame) {
  LoadAnimations(AnimJson(3, "An", R"("X": 300, "Y": 200)",
                          KeyJson(10, 9, ActorJson(100, "A", 0, 0) + "," + ActorJson(101, "B", 7, 8, R"("Anim": 2)")) +
                              "," +
                              KeyJson(11, 4,
                                      ActorJson(110, "A", 100, 50, R"("Scale": 2, "Angle": 30)") + "," +
                                          ActorJson(111, "B", 7, 8, R"("Anim": 2)"))));
  TKwAnim& anim = Anim("S.An");
  anim.Pos = 5;
  const TVarList vars = Run(anim, "A := KEYX; B := KEYY; C := KEYANG; D := KEYSCALE; E := KEYAN; F := KEYX[2]; "
                                  "G := KEYY[+1]; H := KEYX[3]; I := KEYY[0]; J := COUNT;");
  const struct {
    const char* name;
    TValue value;
  } expected[] = {
      {"A", TValue::Float(300 + 50 + 2 * 1.5)}, {"B", TValue::Float(200 + 25 + 1 * 1.5)}, {"C", TValue::Float(15)},
      {"D", TValue::Float(1.5)},                {"E", TValue::Integer(0)},                {"F", TValue::Float(300 + 9)},
      {"G", TValue::Float(200 + 25 + 1.5)},     {"H", TValue::Byte(0)},                   {"I", TValue::Byte(0)},
      {"J", TValue::Integer(15)},
  };
  for (const auto& e : expected) {
    const TValue v = Var(vars, e.name);
    EXPECT_EQ(v.kind, e.value.kind) << e.name;
    EXPECT_EQ(v.ToString(), e.value.ToString()) << e.name;
  }
  anim.Pos = -1;
  const TVarList outside = Run(anim, "A := KEYX; B := KEYAN; C := COUNT;");
  EXPECT_EQ(Var(outside, "A").kind, TValueKind::Byte);
  EXPECT_EQ(Var(outside, "B").ToString(), "0");
  EXPECT_EQ(Var(outside, "C").ToString(), "15");
  TValue v;
  EXPECT_FALSE(anim.GetValue("KEYX[A]", v)) << "a bracket that holds no number is no value of the animation";
  EXPECT_FALSE(anim.GetValue("KEYZ[1]", v));
  EXPECT_TRUE(anim.GetValue("KEYY[99]", v));
}

// An embedded animation is found among the root's own children by Key and
// steps its own Pos through that animation's frames.
TEST_F(AnimationPlay, EmbeddedAnimationsStepThroughAnotherAnimation) {
  const std::string shown = AnimJson(50, "Shown", R"("SizeX": 40, "SizeY": 20)",
                                     KeyJson(51, 1, ActorJson(510, "A", 0, 0)) + "," +
                                         KeyJson(52, 1, ActorJson(520, "A", 10, 0)));
  const struct {
    const char* name;
    std::string props;
    int ticks;
    int pos;
  } cases[] = {
      {"Rep wraps", R"("Active": true, "Rep": true)", 5, 1},
      {"holding at the last frame", R"("Active": true)", 6, 3},
      {"inactive", "", 3, 0},
      {"a negative Pos stays", R"("Active": true, "Pos": -1)", 3, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadAnimations(ElementJson("TKwExAnim", 5, "Ex", R"("obAnim": 50, "PosHor": 1, "X": 100)" +
                                                         (c.props.empty() ? "" : ", " + c.props)),
                   shown);
    TKwExAnim& ex = static_cast<TKwExAnim&>(At("S.Ex"));
    ASSERT_EQ(ex.Animation(), &At("Shown"));
    EXPECT_EQ(ex.GetSizeX(), 40);
    EXPECT_EQ(ex.GetAbsX(), 80);
    Ticks(ex, c.ticks);
    EXPECT_EQ(ex.Pos, c.pos);
    EXPECT_EQ(ex.Active, c.props.find("Active") != std::string::npos);
  }
  LoadAnimations(ElementJson("TKwExAnim", 5, "Ex", R"("obAnim": 3)") + "," + AnimJson(3, "OnScreen", "", ""), shown);
  TKwExAnim& ex = static_cast<TKwExAnim&>(At("S.Ex"));
  EXPECT_EQ(ex.Animation(), nullptr) << "only the root's own children are shown";
  EXPECT_EQ(ex.GetSizeX(), 0);
  SetProp(ex, "obAnim", int64_t(50));
  EXPECT_EQ(ex.Animation(), &At("Shown"));
}

// In test mode the shown animation is rebuilt at every tick of the
// embedding, so changes made to it show at once.
TEST_F(AnimationPlay, TestModeRebuildsTheShownAnimationEveryTick) {
  for (bool testMode : {false, true}) {
    SCOPED_TRACE(testMode);
    LoadAnimations(ElementJson("TKwExAnim", 5, "Ex", R"("obAnim": 50)"),
                   AnimJson(50, "Shown", "", KeyJson(51, 1, ActorJson(510, "A", 0, 0))));
    Shell().TestMode = testMode;
    static_cast<TKwAnKey&>(At("Shown.K51")).Count = 7;  // not through the setter: no rebuild
    Ticks(At("S.Ex"), 1);
    EXPECT_EQ(Anim("Shown").FrameCount(), testMode ? 8 : 2);
  }
}

}  // namespace
}  // namespace kw::test
