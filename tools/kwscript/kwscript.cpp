// kwscript: prepares and runs a script text as an event script and prints
// the variables left in the interpreter and the first error.
//
//   kwscript [--exec] [--game GAME.kwf --as PATH] [--log] FILE
//
// FILE "-" reads stdin. Without --exec the text is prepared (Prepare) and
// run (Run) as an event script; with --exec it runs through PrepareAndRun,
// so it can declare and call its own procedures. Output: one line per
// variable, NAME TAB KIND TAB VALUE, then "error" TAB CODE TAB MESSAGE TAB
// EXCERPT when an error was recorded. --log copies error-log lines to
// stderr. Exit status: 0 no error, 1 an error was recorded, 2 usage or file
// errors.
//
// Every built-in of the player is registered, with or without a game; the
// functions that act on a game do nothing without one (or fail the call
// where the game's own file is needed, as SetIni does).
//
// With --game the game file is loaded as the player loads it (from its own
// folder), the tree is initialised (the
// root's Init; --no-init skips it), PATH is resolved from the root as a
// script path is (KWDB.SCREEN1.BUTTON1, KWDB.SCREEN1.CHILD2) and the
// script runs as that element's event.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "media/picture_table.h"
#include "platform/base/codepage.h"
#include "platform/canvas/render_device.h"
#include "platform/base/files.h"
#include "platform/base/program_usage.h"
#include "scene/game_root.h"
#include "scene/scripting.h"
#include "scene/shell_state.h"
#include "script/var_list.h"
#include "script/interpreter_pool.h"
#include "script/script_context.h"
#include "script/script_report.h"

namespace {

// Stands in for the game's root while no game is loaded: an element with
// no properties, no children and no variables, the only live handle (1).
class TEmptyRootStandIn : public kw::TScriptElement {
 public:
  bool GetValue(const std::string& name, kw::TValue& value) override {
    if (name == "NIL") { value = kw::TValue::Element(0); return true; }
    if (name == "SELF" || name == "KWDB") { value = kw::TValue::Element(kHandle); return true; }
    if (name == "CLASS") { value = kw::TValue::String("TKWDB"); return true; }
    if (name == "CHILDCOUNT") { value = kw::TValue::Integer(0); return true; }
    return false;
  }
  bool SetValue(const std::string&, const kw::TValue&) override { return false; }
  kw::TScriptElement* ScriptParent() const override { return nullptr; }
  uint32_t ScriptHandle() const override { return kHandle; }
  std::string ScriptId() const override { return "KWDB"; }
  std::string ScriptClassName() const override { return "TKwDB"; }
  static constexpr uint32_t kHandle = 1;
};

constexpr const char* kUsage =
    "usage: kwscript [--exec] [--game GAME.kwf --as PATH [--no-init]] [--log] FILE\n"
    "\n"
    "Prepares and runs a script text (FILE, or - for stdin) as an event script with\n"
    "every built-in function, then prints the variables left (NAME TAB KIND TAB\n"
    "VALUE) and the first error (error TAB CODE TAB MESSAGE TAB EXCERPT).\n"
    "\n"
    "  --exec         run the text through PrepareAndRun, so that it can declare\n"
    "                 and call its own procedures\n"
    "  --game FILE    load this game file as the player does and run the script\n"
    "  --as PATH      as this element of it (KWDB.SCREEN1.BUTTON1); both or neither\n"
    "  --no-init      with --game: do not run the game's Init first\n"
    "  --log          copy the error log's lines to stderr\n"
    "  --help         print this text and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "example: kwscript --game build/games/demo/demo.kwf --as KWDB check.txt\n"
    "Exit status: 0 no error, 1 the script recorded an error, 2 usage or file errors.\n";

int Usage(const std::string& problem) { return kw::UsageError("kwscript", kUsage, problem); }

}  // namespace

int main(int argc, char** argv) {
  bool exec = false, log = false, noInit = false;
  std::string game, as, file;
  if (int code = 0; kw::AnswerHelpOrVersion("kwscript", kUsage, std::vector<std::string>(argv + 1, argv + argc), code))
    return code;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--exec") exec = true;
    else if (a == "--log") log = true;
    else if (a == "--no-init") noInit = true;
    else if (a == "--game" || a == "--as") {
      if (i + 1 >= argc) return Usage(a + (a == "--game" ? " needs a game file" : " needs an element path"));
      (a == "--game" ? game : as) = argv[++i];
    }
    else if (!a.empty() && a[0] == '-' && a != "-") return Usage("unknown option " + a);
    else if (file.empty()) file = a;
    else return Usage("one script file at a time");
  }
  if (file.empty()) return Usage("no script file given (- reads stdin)");
  if (!game.empty() && as.empty()) return Usage("--game needs --as PATH: the element the script runs as (KWDB for the root)");
  if (game.empty() && !as.empty()) return Usage("--as needs --game GAME.kwf: the game the element belongs to");
  std::string text;
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (!kw::ReadWholeFile(file, text)) {
    std::fprintf(stderr, "kwscript: cannot read %s\n", file.c_str());
    return 2;
  }

  TEmptyRootStandIn standIn;
  kw::TScriptContext& ctx = kw::ScriptContext();
  if (log) ctx.OnLogLine = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  kw::TScriptElement* self = &standIn;
  kw::StartScripting(0, nullptr);
  // The game draws into a device of its own, never shown: its fonts archive
  // loads into it, so texts measure as they do in the player.
  kw::TDevice device;
  std::unique_ptr<kw::TKwDB> gameRoot;
  if (!game.empty()) {
    const std::filesystem::path gamePath(game);
    if (!std::filesystem::is_regular_file(gamePath)) {
      std::fprintf(stderr, "kwscript: no game file at %s\n", game.c_str());
      return 2;
    }
    if (gamePath.has_parent_path()) kw::SetCurrentFolder(gamePath.parent_path());
    gameRoot = std::make_unique<kw::TKwDB>();  // connects itself as the scripts' root
    gameRoot->SetGameFileName(gamePath.filename().string());
    gameRoot->Device = &device;
    kw::KwImages().LoadNow = false;
    gameRoot->LoadGame();
    kw::KwImages().LoadNow = true;
    if (!noInit) gameRoot->Init();
    kw::TValue target;
    ctx.StrictPaths = true;
    const bool found = kw::ReadPath(gameRoot.get(), kw::AsciiUpperCase(as), target, kw::TVarList());
    ctx.StrictPaths = false;
    self = found ? ctx.FindElement(target.Handle()) : nullptr;
    if (!self) {
      std::fprintf(stderr, "kwscript: %s names no element of the game\n", as.c_str());
      return 2;
    }
  } else {
    ctx.Root = &standIn;
    ctx.ElementByHandle = [&standIn](uint32_t h) -> kw::TScriptElement* {
      return h == TEmptyRootStandIn::kHandle ? &standIn : nullptr;
    };
  }
  ctx.EventName = "Init";

  kw::TInterpreterPool& pool = kw::InterpreterPool();
  std::string tokens;
  if (!exec) pool.CurrentInterpreter().Prepare(text, tokens);  // prepared as the game file's scripts are

  kw::TEventLevel level(pool);
  kw::TPasCalc& calc = pool.CurrentInterpreter();
  calc.Vars.Clear();
  ctx.PreviousElement = ctx.CurrentElement;
  ctx.CurrentElement = self;
  if (exec) calc.PrepareAndRun(text);
  else calc.Run(tokens);
  ctx.CurrentElement = nullptr;

  std::string out = kw::FormatVariables(calc.Vars) + kw::FormatError(calc);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return calc.ErrorCode() ? 1 : 0;
}
