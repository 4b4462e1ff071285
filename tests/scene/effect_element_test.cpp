// The effect element in a game read onto a device: its particle system
// from a file or the pack, its emitter, its steps and drawing, the shared
// texture handed out again, and ProcEf from scripts.
#include "drawn_scene_fixture.h"
#include "media/picture_table.h"
#include "particles/particle_manager.h"
#include "scene/effect_element.h"
#include "scene/engine_library.h"
#include "support/pack_writer.h"

namespace kw::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Still particles of life `life` s, white, size 1, drawn as opaque copies,
// emitted at `rate` a second for `duration` s.
TEffectRecord StillRecord(int32_t rate, float duration = 100, float life = 10) {
  TEffectRecord r;
  r.Rate = rate;
  r.Duration = duration;
  r.Life = {life, life};
  r.MiddleTime = 0.5f;
  r.Size = {1, 1, 1, 0};
  r.ColourBirth = r.ColourMiddle = r.ColourDeath = kWhite;
  r.Effect = 1;
  return r;
}

class EffectElement : public TDrawnSceneTest {
 protected:
  void SetUp() override {
    TDrawnSceneTest::SetUp();
    WritePicture("particles.bmp", TBitmap32(2, 2, kWhite));
  }
  // A game whose screen holds the effect "Fx" (key 10) at (100, 50) with
  // more properties.
  void LoadEffect(const std::string& props) {
    LoadScene(GameJson(ElementJson("TKwEffect", 10, "Fx", R"("X": 100, "Y": 50, )" + props)));
  }
  TKwEffect& Fx() { return static_cast<TKwEffect&>(At("S.Fx")); }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Fx().Process();
  }
};

TEST_F(EffectElement, TheGameMakesTheParticleManagerOnlyOnADevice) {
  LoadEffect(R"("EffectFN": "none.psi")");
  ASSERT_NE(root->Particles(), nullptr);
  EXPECT_EQ(root->Particles()->Texture(), KwImages().Find("PARTICLES.BMP")->Texture);
  EXPECT_NE(root->Particles()->Texture(), nullptr);
  ASSERT_NE(Fx().System(), nullptr);
  EXPECT_EQ(Fx().System()->Texture(), root->Particles()->Texture());

  LoadGameFile(GameJson(ElementJson("TKwEffect", 10, "Fx", R"("EffectFN": "none.psi")")));
  EXPECT_EQ(root->Particles(), nullptr);
  EXPECT_EQ(Fx().System(), nullptr) << "without a manager only the name is kept";
  EXPECT_EQ(Fx().EffectFN, "none.psi");
}

TEST_F(EffectElement, EffectsComeFromTheGameFolderBeforeThePack) {
  TEffectRecord loose = StillRecord(7), packed = StillRecord(9);
  WriteGameFile("game.kst", BuildPack({{"FIRE.PSI", EncodeEffectRecord(packed)},
                                       {"SPARK.PSI", EncodeEffectRecord(packed) + std::string(5000, 'x')}}));
  WriteGameFile("Effects/fire.psi", EncodeEffectRecord(loose));
  struct TCase {
    const char* name;
    int32_t rate;
  };
  for (const TCase& c : {TCase{"effects/FIRE.psi", 7}, TCase{"fire.psi", 9}, TCase{"Spark.psi", 9},
                         TCase{"missing.psi", 0}}) {
    LoadEffect(std::string(R"("EffectFN": ")") + c.name + R"(", "Active": true)");
    ASSERT_NE(Fx().System(), nullptr);
    EXPECT_EQ(Fx().System()->Record().Rate, c.rate) << c.name;
    EXPECT_EQ(Fx().System()->Position().X, 100);
    EXPECT_EQ(Fx().System()->Position().Y, 50);
    EXPECT_EQ(Fx().System()->Emitting(), c.rate != 0) << "Active starts what has a duration";
  }
}

TEST_F(EffectElement, ProcessStepsByDAnimOverTheTimersSpeed) {
  WriteGameFile("fx.psi", EncodeEffectRecord(StillRecord(10)));
  struct TCase {
    double dAnim;
    int ticks;
    size_t count;
  };
  // Rate 10 at 1/30 s a tick: one particle every third tick; DAnim 3 makes
  // each tick a tenth of a second.
  for (const TCase& c : {TCase{1, 3, 1}, TCase{1, 9, 3}, TCase{3, 3, 3}, TCase{0, 30, 0}}) {
    LoadEffect(R"("EffectFN": "fx.psi", "Active": true, "DAnim": )" + std::to_string(c.dAnim));
    Ticks(c.ticks);
    EXPECT_EQ(Fx().System()->Count(), c.count) << c.dAnim << " " << c.ticks;
  }
}

TEST_F(EffectElement, DAnimZeroHoldsTheParticlesStill) {
  TEffectRecord r = StillRecord(30);
  r.Speed = {60, 60};
  WriteGameFile("fx.psi", EncodeEffectRecord(r));
  LoadEffect(R"("EffectFN": "fx.psi", "Active": true, "DAnim": 1)");
  Ticks(2);
  const float y = Fx().System()->Particles()[0].Y;
  EXPECT_GT(y, 50);
  Fx().DAnim = 0;
  Ticks(5);
  EXPECT_EQ(Fx().System()->Particles()[0].Y, y);
  EXPECT_EQ(Fx().System()->Count(), 2u);
}

TEST_F(EffectElement, ActiveEndsOnlyWhenEmissionAndParticlesAreDone) {
  WriteGameFile("fx.psi", EncodeEffectRecord(StillRecord(30, 0.19f, 0.2f)));
  LoadEffect(R"("EffectFN": "fx.psi", "Active": true, "DAnim": 1)");
  Ticks(5);
  EXPECT_TRUE(Fx().Active);
  EXPECT_TRUE(Fx().System()->Emitting());
  Ticks(2);  // emission over at 0.19 s; the particles live on
  EXPECT_FALSE(Fx().System()->Emitting());
  EXPECT_TRUE(Fx().Active);
  EXPECT_GT(Fx().System()->Count(), 0u);
  Ticks(7);
  EXPECT_EQ(Fx().System()->Count(), 0u);
  EXPECT_FALSE(Fx().Active);

  // Writing Active false stops emission but lets the particles finish.
  WriteGameFile("long.psi", EncodeEffectRecord(StillRecord(30, 100, 0.2f)));
  LoadEffect(R"("EffectFN": "long.psi", "Active": true, "DAnim": 1)");
  Ticks(3);
  SetProp(Fx(), "Active", int64_t(0));
  EXPECT_FALSE(Fx().System()->Emitting());
  EXPECT_EQ(Fx().System()->Count(), 3u);
  Ticks(7);
  EXPECT_EQ(Fx().System()->Count(), 0u);
  // Start again: Active and exStart, which leaves EventName alone.
  Fx().exStart.Set("KWDB.S.FX.TAG := 'started';");
  Fx().Start();
  EXPECT_TRUE(Fx().System()->Emitting());
  EXPECT_NE(Fx().Active, 0);
  EXPECT_EQ(Fx().Tag, "started");
  Fx().Break();
  EXPECT_EQ(Fx().System()->Count(), 0u);
  EXPECT_FALSE(Fx().Active);
}

TEST_F(EffectElement, TheEmitterFollowsTheElement) {
  WriteGameFile("fx.psi", EncodeEffectRecord(StillRecord(30)));
  LoadEffect(R"("EffectFN": "fx.psi", "Active": true, "DAnim": 1)");
  SetProp(Fx(), "X", int64_t(300));
  EXPECT_EQ(Fx().System()->Position().X, 300);
  EXPECT_EQ(Fx().System()->PreviousPosition().X, 100) << "emitting: births spread along the way";
  Fx().SetPos(400, 60);
  EXPECT_EQ(Fx().System()->PreviousPosition().X, 400) << "SetPos while Active restarts there";
  EXPECT_EQ(Fx().System()->Position().Y, 60);
  SetProp(Fx(), "Active", int64_t(0));
  Fx().SetPos(10, 20);
  EXPECT_EQ(Fx().System()->PreviousPosition().X, 10);
  EXPECT_FALSE(Fx().System()->Emitting());
}

TEST_F(EffectElement, DrawsAtTheRoundedOriginInItsColourOnlyInItsLayer) {
  WriteGameFile("fx.psi", EncodeEffectRecord(StillRecord(30)));
  LoadEffect(R"("EffectFN": "fx.psi", "Active": true, "DAnim": 1, "hxColor": 255, "Order": 2)");
  Ticks(1);
  ASSERT_EQ(Fx().System()->Count(), 1u);
  Fx().Render(1, kWhite, 10.5, 20.5, false);
  EXPECT_EQ(ChangedPixels(), 0);
  // Origin (10, 20) (halves to even), plus the emitter (100, 50); the 2 x 2
  // texture centred there; white AND red, made opaque.
  Fx().Render(2, kWhite, 10.5, 20.5, false);
  EXPECT_TRUE(FrameShows(109, 69, TBitmap32(2, 2, 0xFF0000FF)));
}

TEST_F(EffectElement, TheSharedTextureIsHandedOutAgainAfterARebuild) {
  WriteGameFile("fx.psi", EncodeEffectRecord(StillRecord(30)));
  LoadEffect(R"("EffectFN": "fx.psi", "Active": true, "DAnim": 1)");
  Ticks(1);
  DrawScreen(Screen("S"));
  TXParticleSystem& system = *Fx().System();
  system.SetTexture(nullptr);  // as if it still held the texture the rebuild dropped
  root->ReacquireTextures();
  const TTexture* rebuilt = KwImages().Find("PARTICLES.BMP")->Texture;
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(root->Particles()->Texture(), rebuilt);
  device.Canvas().Clear(kBackground);
  DrawScreen(Screen("S"));
  EXPECT_EQ(system.Texture(), rebuilt);
  EXPECT_TRUE(FrameShows(99, 49, TBitmap32(2, 2, kWhite)));
}

TEST_F(EffectElement, ProcEfAdvancesAnEffectFromAScript) {
  WriteGameFile("fx.psi", EncodeEffectRecord(StillRecord(10)));
  LoadEffect(R"("EffectFN": "fx.psi", "Active": true, "DAnim": 2)");
  int error = -1;
  // 15 ticks at DAnim 2: one second, ten particles.
  TVarList vars = Run(*root, "R := 5; R := PROCEF(KWDB.S.FX, 15);", &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Var(vars, "R").ToString(), "0");
  EXPECT_EQ(Fx().System()->Count(), 10u);
  // Another class is ignored; another argument count does nothing at all.
  vars = Run(*root, "R := 5; R := PROCEF(KWDB.S, 15); PROCEF(KWDB.S.FX); PROCEF(KWDB.S.FX, 15, 15);", &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Var(vars, "R").ToString(), "0");
  EXPECT_EQ(Fx().System()->Count(), 10u);
}

TEST_F(EffectElement, ProcEfStandsInItsPlaceOfTheRegistrationOrder) {
  const TBuiltinLibrary library = EngineLibrary();
  const std::vector<const TBuiltin*> rows = library.Ordered();
  std::vector<std::string> names;
  for (const TBuiltin* row : rows) names.push_back(row->Name);
  auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("ProcEf"), ptrdiff_t(names.size()));
  EXPECT_GT(at("ProcEf"), at("Random"));
  EXPECT_LT(at("ProcEf"), at("LoadIm"));
}

}  // namespace
}  // namespace kw::test
