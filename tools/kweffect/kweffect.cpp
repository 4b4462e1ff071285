// kweffect FILE.json EFFECT: writes an effect file (the 136-byte effect
// record) from its JSON form, one member per field of the record:
//
//   {"BirthPattern": 1, "DeathPattern": -1, "Effect": 260, "Rate": 60,
//    "Duration": 1000, "Life": [0.6, 1.2], "Direction": 3.14159,
//    "Spread": 0.6, "Relative": false, "Speed": [40, 90],
//    "Gravity": [-4, -2], "Radial": [0, 0], "Tangential": [-1, 1],
//    "Size": [0.9, 0.7, 0.2, 0.3], "Spin": [0, 1, 2, 0.5],
//    "ColourBirth": "FF40C0FF", "ColourMiddle": "C02080FF",
//    "ColourDeath": "000020A0", "ColourVariation": 0.2,
//    "AlphaVariation": 0.1, "MiddleTime": 0.4, "NewestFirst": false}
//
// Ranges are [one bound, other bound]; Size and Spin are [birth, middle,
// death, variation]; colours are 0xAABBGGRR words as eight hex digits (or
// numbers); angles are radians. Missing members are 0; an unknown member
// is an error, so that a misspelt field is never silently 0.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "particles/effect_record.h"
#include "platform/base/files.h"
#include "platform/base/program_usage.h"

namespace {

using nlohmann::json;

constexpr const char* kUsage =
    "usage: kweffect FILE.json EFFECT\n"
    "\n"
    "Writes an effect file (the 136-byte particle effect record) from its JSON\n"
    "form, one member per field: BirthPattern, DeathPattern, Effect, Rate,\n"
    "Duration, Life, Direction, Spread, Relative, Speed, Gravity, Radial,\n"
    "Tangential, Size, Spin, ColourBirth, ColourMiddle, ColourDeath,\n"
    "ColourVariation, AlphaVariation, MiddleTime, NewestFirst (docs/particles.md).\n"
    "Missing members are 0; an unknown member is an error.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "example: kweffect fire.json fire.psi\n"
    "Exit status: 0 success, 1 a file that cannot be read, parsed or written,\n"
    "2 wrong usage.\n";

// An unsigned JSON number is taken as the word itself. Anything else must be a string
// (get<std::string> throws otherwise) of base-16 digits that stoul fully consumes, with at most
// eight characters. "FF40C0FF" uses all 8 characters and gives 0xFF40C0FF. "FF40C0FFx" stops after
// 8 of 9 characters and throws. "100000000" is 9 characters long and is refused.
uint32_t Colour(const json& value) {
  if (value.is_number_unsigned()) return value.get<uint32_t>();
  const std::string text = value.get<std::string>();
  size_t used = 0;
  const unsigned long word = std::stoul(text, &used, 16);
  if (used != text.size() || text.size() > 8) throw std::invalid_argument("colour \"" + text + "\"");
  return uint32_t(word);
}

// Anything without exactly two elements throws, and so does a bound that get<float> cannot
// convert. The first element is stored first whichever bound is larger.
void Range(const json& value, kw::TEffectRange& range) {
  if (value.size() != 2) throw std::invalid_argument("a range takes two bounds");
  range = {value[0].get<float>(), value[1].get<float>()};
}

// Exactly four elements, stored in the order birth, middle, death, variation; any other count
// throws.
void Phases(const json& value, kw::TEffectPhases& phases) {
  if (value.size() != 4) throw std::invalid_argument("phases take birth, middle, death, variation");
  phases = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
}

// Each member of the object is matched by exact, case-sensitive name and sets one field. A name
// that matches nothing throws, so a misspelt member stops the build instead of leaving its field
// unset.
kw::TEffectRecord RecordFromJson(const json& source) {
  kw::TEffectRecord r;
  for (const auto& [key, value] : source.items()) {
    // Wrong member types throw nlohmann type errors. Like the invalid_argument throws here, they
    // derive from std::exception and reach the handler in main, which reports them with the file
    // name.
    if (key == "BirthPattern") r.BirthPattern = value.get<int32_t>();
    else if (key == "DeathPattern") r.DeathPattern = value.get<int32_t>();
    else if (key == "Effect") r.Effect = value.get<uint32_t>();
    else if (key == "Rate") r.Rate = value.get<int32_t>();
    else if (key == "Duration") r.Duration = value.get<float>();
    else if (key == "Life") Range(value, r.Life);
    else if (key == "Direction") r.Direction = value.get<float>();
    else if (key == "Spread") r.Spread = value.get<float>();
    else if (key == "Relative") r.Relative = value.get<bool>();
    else if (key == "Speed") Range(value, r.Speed);
    else if (key == "Gravity") Range(value, r.Gravity);
    else if (key == "Radial") Range(value, r.Radial);
    else if (key == "Tangential") Range(value, r.Tangential);
    else if (key == "Size") Phases(value, r.Size);
    else if (key == "Spin") Phases(value, r.Spin);
    else if (key == "ColourBirth") r.ColourBirth = Colour(value);
    else if (key == "ColourMiddle") r.ColourMiddle = Colour(value);
    else if (key == "ColourDeath") r.ColourDeath = Colour(value);
    else if (key == "ColourVariation") r.ColourVariation = value.get<float>();
    else if (key == "AlphaVariation") r.AlphaVariation = value.get<float>();
    else if (key == "MiddleTime") r.MiddleTime = value.get<float>();
    else if (key == "NewestFirst") r.NewestFirst = value.get<bool>();
    else throw std::invalid_argument("unknown field \"" + key + "\"");
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (int code = 0; kw::AnswerHelpOrVersion("kweffect", kUsage, args, code)) return code;
  // Options are looked for before the count is checked, so "-x" is reported as an unknown option
  // even when the count is also wrong. A bare "-" passes as a file name.
  for (const std::string& arg : args)
    if (arg.size() > 1 && arg[0] == '-') return kw::UsageError("kweffect", kUsage, "unknown option " + arg);
  // argc counts the program name, so 3 means exactly the two paths.
  if (argc != 3) return kw::UsageError("kweffect", kUsage, argc < 3 ? "FILE.json and EFFECT needed" : "too many arguments");
  std::string text;
  if (!kw::ReadWholeFile(argv[1], text)) {
    std::fprintf(stderr, "kweffect: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string bytes;
  try {
    // Parsing, conversion and encoding share one try block, so a failure at any stage writes no
    // output file.
    bytes = kw::EncodeEffectRecord(RecordFromJson(json::parse(text)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kweffect: %s: %s\n", argv[1], error.what());
    return 1;
  }
  // The output is opened only after encoding has succeeded, and opening it truncates any existing
  // file.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // A failed open leaves the stream failed, so this one test catches a file that could not be
  // opened as well as a write or flush that failed.
  if (!out.flush()) {
    std::fprintf(stderr, "kweffect: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
