/*
 * Builds the game root and reads a game into it. Construction makes the element the tree root and
 * connects the script layer. LoadGame opens the resource pack named after the game file, points
 * the process-wide picture resources at this root, and makes the particle manager and requests its
 * picture. It then reads the game file into the tree with the loading flag set, and loads the
 * Unicode font last. The property table maps the root's stored properties to fields; some go
 * through setters that also update the picture resources or open files.
 */
#include "scene/game_root.h"

#include <system_error>

#include "media/picture_table.h"
#include "media/resource_pack.h"
#include "particles/particle_manager.h"
#include "platform/canvas/render_device.h"
#include "platform/base/files.h"
#include "platform/base/ini.h"
#include "platform/base/log.h"
#include "platform/canvas/system_text.h"
#include "scene/class_registry.h"
#include "scene/game_root_names.h"
#include "scene/prop_fields.h"
#include "scene/shell_state.h"

namespace kw {

TKwDB::TKwDB() : TKwElement(nullptr) {
  MakeRoot();
  ConnectScripts();
}

TKwDB::~TKwDB() {
  // Scripts are disconnected before pictures, so no script runs against a root whose pictures are
  // already gone.
  DisconnectScripts();
  DisconnectPictures();
}

namespace {

// Mixed into the run's seed for the particle systems, so that their random
// numbers are not the scripts' own sequence.
constexpr uint64_t kParticleSeedSalt = 0x5041525449434C45ull;

// Process-wide: the root whose game the picture resources load from (the
// last one that connected them). A root that is not it has nothing of its
// own there to take back when it goes.
const TKwDB*& PicturesRoot() {
  // A function-local static gives one pointer for the whole process.
  static const TKwDB* root = nullptr;
  return root;
}

}  // namespace

void TKwDB::ConnectPictures() {
  // The last root to connect wins; the DisconnectPictures of an earlier root then does nothing.
  PicturesRoot() = this;
  TKwImages& images = KwImages();
  if (Device) images.ConnectImages(Device->Images());
  images.Store = store_.get();
  images.MaxMem = MaxMem;
  images.AlwaysLoadIm = AlwaysLoadIm != 0;
  // A picture loaded while a screen switch loads shows the progress.
  images.OnLoadProgress = [this] {
    // The progress hook only does work during a screen switch's loading phase.
    if (Shell().Loading) RunLoadImProcess();
  };
}

void TKwDB::DisconnectPictures() {
  // A root that another root replaced must not undo the newer root's connections.
  if (PicturesRoot() != this) return;
  PicturesRoot() = nullptr;
  TKwImages& images = KwImages();
  images.OnLoadProgress = nullptr;
  images.Store = nullptr;
  // The textures live in the device's image list: hand them back while the
  // device still exists.
  if (Device) images.DisconnectImages();
}

std::string TKwDB::PackNameFor(std::string_view gameFileName) {
  std::string name = ExtractFileName(gameFileName);
  // The last four characters are cut whatever they are, so "demo.kwf" gives "demo.kst", and a
  // two-character name gives ".kst".
  name.resize(name.size() >= 4 ? name.size() - 4 : 0);
  return name + ".kst";
}

void TKwDB::LoadGame() {
  std::error_code ec;
  const fs::path file(gameFileName_);
  // With no game file there is no pack, no picture connection and no particle manager.
  if (gameFileName_.empty() || !fs::is_regular_file(file, ec)) {
    KwLog("game file \"%s\" not found: the game is empty", gameFileName_.c_str());
    return;
  }
  loadingFile_ = true;

  store_ = std::make_unique<TKwStore>();
  store_->Open(PackNameFor(gameFileName_));
  try {
    // A pack directory that cannot be read is only logged; loading goes on.
    store_->ReadDirectory();
  } catch (const EKwStoreError& error) {
    KwLog("resource pack \"%s\": %s", store_->FileName().c_str(), error.what());
  }
  ConnectPictures();
  // The particle manager and its picture, the first picture of the run;
  // stars and the effects' particle systems draw from it.
  if (Device && !particles_) {
    // Seed XOR salt: same run seed, same particle sequence, yet apart from the scripts' own.
    particles_ = std::make_unique<TXParticleManager>(Device->Canvas(), Shell().RandomSeed ^ kParticleSeedSalt);
    // The manager is made only once, so a second LoadGame keeps the particles it already has.
    particlesEntry_ = &KwImages().RequestImage("particles.bmp", true);
    HandOutParticleTexture();
  }

  std::string bytes;
  if (ReadWholeFile(file, bytes)) {
    LoadFromData(bytes);
  } else {
    KwLog("game file \"%s\" cannot be read", gameFileName_.c_str());
  }
  loadingFile_ = false;
  // The font loads after the flag is cleared and the tree is whole.
  LoadUnicodeFont();
}

void TKwDB::LoadFromData(std::string_view record) {
  // The flag is restored rather than cleared, so a call made from LoadGame does not end LoadGame's
  // loading phase early.
  const bool reading = loadingFile_;
  loadingFile_ = true;
  TKwElement::LoadFromData(record);
  loadingFile_ = reading;
}

void TKwDB::LoadUnicodeFont() {
  // Without the glyph table nothing Unicode happens, even when the face or texts exist.
  std::optional<fs::path> table = ExistingGameFile("unicode\\unicode.fnt");
  if (!table) return;
  if (std::optional<fs::path> face = ExistingGameFile("unicode\\unicode.ttf")) {
    if (!RegisterFontFile(*face)) KwLog("%s holds no font face", face->string().c_str());
  }
  // A missing texts file still gives an empty file in memory, so lookups find nothing instead of
  // meeting none.
  if (std::optional<fs::path> texts = ExistingGameFile("unicode\\unicode.lng"))
    UnicodeTexts = std::make_unique<TMemIniFile>(*texts);
  else
    UnicodeTexts = std::make_unique<TMemIniFile>();
  // Unicode mode is set before the table is read, so it stays on even when reading the glyphs
  // fails below.
  UnicodeMode = true;
  glyphEntry_ = &KwImages().RequestImage("unicode\\unicode.png", true);
  std::string text, error;
  if (!ReadWholeFile(*table, text)) {
    KwLog("%s cannot be read: no glyphs", table->string().c_str());
  } else if (!Glyphs.ReadTable(text, &error)) {
    KwLog("%s: %s", table->string().c_str(), error.c_str());
  }
}

void TKwDB::Process() { RunScript("Process", Script(esProcess)); }

void TKwDB::InitPr() {
  // A local struct's static function can call itself, which a plain lambda cannot do by name.
  struct TClear {
    static void Tree(TKwElement& e) {
      e.Initialised = false;
      for (const auto& child : e.Children()) Tree(*child);
    }
  };
  TClear::Tree(*this);
  Init();
}

namespace {

// The cast holds only because these setters appear in the root's own property table.
TKwDB& Db(TKwElement& e) { return static_cast<TKwDB&>(e); }

// A string property whose setter has effects: the value goes to
// TKwDB::*Setter, which stores it.
template <void (TKwDB::*Setter)(std::string)>
void SetWithEffect(TKwElement& e, const TPropValue& v) { (Db(e).*Setter)(PropString(v)); }

// The picture budget and reload-on-draw go to the picture resources too.
void SetMaxMem(TKwElement& e, const TPropValue& v) {
  // The budget is copied into the picture resources too, so a change applies without connecting
  // again.
  Db(e).MaxMem = int32_t(PropInt(v));
  KwImages().MaxMem = Db(e).MaxMem;
}
void SetAlwaysLoadIm(TKwElement& e, const TPropValue& v) {
  Db(e).AlwaysLoadIm = TBool8(PropInt(v));
  KwImages().AlwaysLoadIm = Db(e).AlwaysLoadIm != 0;
}

#define KW_DB_SETTER(Name, member, setter) \
  {Name, TPropType::String, props::GetField<TKwDB, &TKwDB::member>, SetWithEffect<&TKwDB::setter>}

// The rows are matched by position to stored values, as the record decoder does by index, so their
// order and count belong to the file format; the assert below pins 37 rows.
const TPropInfo kDBProps[] = {
    KW_BASE_PROPS,
    KW_FIELD(TKwDB, "CurKey", Int, CurKey),
    KW_FIELD(TKwDB, "InitScreen", Int, InitScreen),
    KW_BASE_SCRIPT("exVarRS", esVarRS),
    KW_BASE_SCRIPT("exInit", esInit),
    KW_BASE_SCRIPT("exAfterLoad", esAfterLoad),
    KW_BASE_SCRIPT("exMouseDown", esMouseDown),
    KW_BASE_SCRIPT("exMouseUp", esMouseUp),
    KW_BASE_SCRIPT("exUpdate", esUpdate),
    KW_BASE_SCRIPT("exProcess", esProcess),
    KW_DB_SETTER("FileRS", FileRS, SetFileRS),
    KW_DB_SETTER("FileFonts", FileFonts, SetFileFonts),
    KW_FIELD(TKwDB, "hxTransLev", Byte, hxTransLev),
    KW_DB_SETTER("DefLang", DefLang, SetDefLang),
    KW_DB_SETTER("Lang", Lang, SetLang),
    KW_FIELD(TKwDB, "LoadingScreen", Int, LoadingScreen),
    KW_FIELD(TKwDB, "NotSave", Bool, NotSave),
    KW_SCRIPT(TKwDB, "exLoadImProcess", exLoadImProcess),
    KW_DB_SETTER("IniFile", IniFile, SetIniFile),
    KW_DB_SETTER("SoundFile", SoundFile, SetSoundFile),
    KW_SCRIPT(TKwDB, "exKeyDown", exKeyDown),
    KW_SCRIPT(TKwDB, "exExit", exExit),
    KW_BASE_SCRIPT("exMouseMove", esMouseMove),
    {"MaxMem", TPropType::Int, props::GetField<TKwDB, &TKwDB::MaxMem>, SetMaxMem},
    KW_SCRIPT(TKwDB, "exCheat", exCheat),
    KW_FIELD(TKwDB, "Cheats", String, Cheats),
    KW_FIELD(TKwDB, "SaveErr", Bool, SaveErr),
    KW_SCRIPT(TKwDB, "exSetScreen", exSetScreen),
    {"AlwaysLoadIm", TPropType::Bool, props::GetField<TKwDB, &TKwDB::AlwaysLoadIm>, SetAlwaysLoadIm},
    KW_FIELD(TKwDB, "Version", Int, Version),
    KW_BASE_SCRIPT("exMouseIn", esMouseIn),
    KW_BASE_SCRIPT("exMouseOut", esMouseOut),
    KW_FIELD(TKwDB, "Tag", String, Tag),
};
static_assert(std::size(kDBProps) == 37);

#undef KW_DB_SETTER

}  // namespace

TPropTable DBProperties() { return kDBProps; }

TKwDB* GameRootOf(const TKwElement& element) {
  TKwElement* root = element.Root();
  // Elements made alone in tools have a root that is not the game root, and get none.
  return IsClass(root, TKwClass::DB) ? static_cast<TKwDB*>(root) : nullptr;
}

TDevice* DeviceOf(const TKwElement& element) {
  const TKwDB* root = GameRootOf(element);
  return root ? root->Device : nullptr;
}

// The texture is looked up at each call because the picture may be unloaded or rebuilt between
// draws.
const TTexture* TKwDB::GlyphPicture() const { return glyphEntry_ ? KwImages().TextureOf(*glyphEntry_) : nullptr; }

}  // namespace kw
