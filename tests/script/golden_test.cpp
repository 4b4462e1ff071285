// Golden scripts: every file under tests/script/golden/ is a script, a line
// "==== output" and the expected kwscript output (variables, then the error
// line), and optionally "==== log" and the expected error-log lines. Lines
// starting with "#!" at the top set up the run:
//   #! exec          run with PrepareAndRun (procedures callable)
//   #! saveerr       SaveErr on: the log lines must be in nimbrel.err, CR LF
//   #! as PATH       run as the event of that element of the test tree
//   #! lang KEY=TEXT a language entry
//   #! budget N      step budget
//   #! file NAME ... #! endfile   a file beside the script (for USES/INCLUDE)
// Bytes below 32 (but tab and line feed), 127 and above 127 are written
// \xNN in the expected text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "platform/base/files.h"
#include "script/pascalc.h"
#include "script/script_report.h"
#include "test_element.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Escape writes each byte below 32 except tab and line feed, and each byte from 127 up, as \xNN in
// upper-case hex, so a mismatch prints readably. For example, CR becomes \x0D. Reading the bytes
// as unsigned char keeps the high bytes from going negative.
std::string Escape(const std::string& s) {
  std::string r;
  char buf[8];
  for (unsigned char c : s) {
    if ((c < 32 && c != '\t' && c != '\n') || c >= 127) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    } else {
      r += char(c);
    }
  }
  return r;
}

// Unescape reverses Escape: a backslash, an x and two hex digits become one byte. Any other
// backslash, including one too near the end to hold two digits, is copied as it is.
std::string Unescape(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && isxdigit(static_cast<unsigned char>(s[i + 2])) &&
        isxdigit(static_cast<unsigned char>(s[i + 3]))) {
      r += char(std::stoi(s.substr(i + 2, 2), nullptr, 16));
      // This step moves past the x and the first digit; the loop's own increment then steps over
      // the second digit.
      i += 3;
    } else {
      r += s[i];
    }
  }
  return r;
}

// TGolden holds one parsed golden file. "as" defaults to "KWDB", the root of the test tree. The
// budget is passed to SetStepBudgetForTesting even when it is left at 0.
struct TGolden {
  std::string script, output, log;
  bool hasLog = false, exec = false, saveErr = false;
  std::string as = "KWDB";
  std::map<std::string, std::string> lang, files;
  uint64_t budget = 0;
};

TGolden ReadGolden(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  TGolden g;
  int section = 0;  // 0 script, 1 output, 2 log
  // The header lasts until the first line outside a file block that does not start with "#!". Any
  // "#!" line after that is read as script text.
  bool header = true;
  std::string fileName, fileText;
  bool inFile = false;
  while (std::getline(in, line)) {
    if (header && line.rfind("#!", 0) == 0) {
      std::istringstream words(line.substr(2));
      std::string w;
      words >> w;
      // Inside a file block, "#! endfile" is the only "#!" line acted on, and every other "#!"
      // line is dropped. The collected text is unescaped when it is stored.
      if (inFile) {
        if (w == "endfile") { g.files[fileName] = Unescape(fileText); inFile = false; }
        continue;
      }
      if (w == "exec") g.exec = true;
      else if (w == "saveerr") g.saveErr = true;
      else if (w == "as") words >> g.as;
      else if (w == "budget") words >> g.budget;
      else if (w == "file") { words >> fileName; fileText.clear(); inFile = true; }
      else if (w == "lang") {
        std::string rest;
        std::getline(words, rest);
        // This removes the spaces left between the keyword "lang" and the entry.
        rest.erase(0, rest.find_first_not_of(' '));
        size_t eq = rest.find('=');
        // The entry is split at the first '='. If there is no '=', find returns npos, so npos + 1
        // wraps to 0 and the whole entry becomes both the key and the value.
        g.lang[rest.substr(0, eq)] = rest.substr(eq + 1);
      }
      continue;
    }
    // Each line of a file block is stored with "\n" appended. Because the header flag stays set,
    // further "#!" lines can follow endfile.
    if (inFile) { fileText += line + "\n"; continue; }
    header = false;
    if (line == "==== output") { section = 1; continue; }
    if (line == "==== log") { section = 2; g.hasLog = true; continue; }
    // Each body line is unescaped and ends in "\n", so the expected output and log end with a line
    // feed.
    std::string& target = section == 0 ? g.script : section == 1 ? g.output : g.log;
    target += Unescape(line) + "\n";
  }
  return g;
}

std::vector<fs::path> GoldenFiles() {
  std::vector<fs::path> files;
  // KW_SOURCE_DIR locates the golden directory, and only ".kws" files are taken. Sorting fixes the
  // test order, which directory_iterator leaves unspecified.
  for (const auto& e : fs::directory_iterator(fs::path(KW_SOURCE_DIR) / "tests/script/golden"))
    if (e.path().extension() == ".kws") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// TSet copies its second argument's value into its first, TFail reports failure, TThrow throws a
// TScriptError, and TArgs returns the argument names joined with commas.
void RegisterTestFunctions(TPasCalc& calc) {
  calc.RegisterFunction("TSet", [](TPasCalc&, TVarList& args, TVar&) {
    if (args.Count() != 2) return false;
    args[0].Value = args[1].Value;
    return true;
  });
  calc.RegisterFunction("TFail", [](TPasCalc&, TVarList&, TVar&) { return false; });
  calc.RegisterFunction("TThrow", [](TPasCalc&, TVarList&, TVar&) -> bool { throw TScriptError("boom"); });
  calc.RegisterFunction("TArgs", [](TPasCalc&, TVarList& args, TVar& result) {
    std::string names;
    for (int i = 0; i < args.Count(); ++i) names += (i ? "," : "") + args[i].Name;
    result.Value = TValue::String(names);
    return true;
  });
  // Exec and GetVar as the library defines them: strict paths while they run.
  calc.RegisterFunction("TExec", [](TPasCalc& c, TVarList& args, TVar& result) {
    if (args.Count() != 1) return false;
    ScriptContext().StrictPaths = true;
    c.PrepareAndRun(args[0].Value.ToString());
    ScriptContext().StrictPaths = false;
    result.Value = TValue::Byte(0);
    return true;
  });
  calc.RegisterFunction("TGetVar", [](TPasCalc& c, TVarList& args, TVar& result) {
    if (args.Count() != 1) return false;
    ScriptContext().StrictPaths = true;
    TVar r;
    bool ok = c.GetVariable(args[0].Value.ToString(), r);
    ScriptContext().StrictPaths = false;
    // If the variable is not found, TGetVar returns element 0, the value the test tree answers for
    // NIL.
    result.Value = ok ? r.Value : TValue::Element(0);
    return true;
  });
  // What writing an event property does: prepare a text on the running interpreter.
  calc.RegisterFunction("TPrep", [](TPasCalc& c, TVarList& args, TVar&) {
    if (args.Count() != 1) return false;
    std::string ts;
    c.Prepare(args[0].Value.ToString(), ts);
    return true;
  });
}

class GoldenScript : public testing::TestWithParam<fs::path> {};

TEST_P(GoldenScript, MatchesExpectedOutput) {
  TGolden g = ReadGolden(GetParam());
  // The directory name joins the script's stem and the process id, so concurrent runs do not share
  // a directory. Calling remove_all first clears anything left from an earlier run.
  fs::path dir = fs::temp_directory_path() /
                 ("kw_golden_" + GetParam().stem().string() + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (auto& [name, text] : g.files) {
    std::ofstream f(dir / name, std::ios::binary);
    f << text;
  }
  fs::path oldCwd = fs::current_path();
  // Changing into the directory means files named by USES or INCLUDE, and nimbrel.err, are read
  // and written there.
  fs::current_path(dir);

  test::TTestTree tree;
  TScriptContext& ctx = ScriptContext();
  std::vector<std::string> logLines;
  // ScriptContext is shared, and these hooks capture locals by reference. They are reset to
  // nullptr before the locals go away.
  ctx.OnLogLine = [&](const std::string& line) { logLines.push_back(line); };
  ctx.SaveErr = [&] { return g.saveErr; };
  ctx.LookupText = [&](const std::string& key) {
    auto it = g.lang.find(key);
    return it == g.lang.end() ? std::string() : it->second;
  };
  ctx.EventName = "Init";
  ctx.StrictPaths = false;

  TPasCalc preparer, runner;
  RegisterTestFunctions(preparer);
  RegisterTestFunctions(runner);
  runner.SetStepBudgetForTesting(g.budget);
  test::TTestElement* self = tree.Find(g.as);
  ASSERT_NE(self, nullptr) << g.as;
  std::string tokens;
  // Without exec, the script is tokenized on a separate interpreter, and the runner sees only the
  // token string.
  if (!g.exec) preparer.Prepare(g.script, tokens);
  ctx.CurrentElement = self;
  if (g.exec) runner.PrepareAndRun(g.script);
  else runner.Run(tokens);
  ctx.CurrentElement = nullptr;
  // The actual text is the variable listing followed by the error line, the same order the golden
  // output uses.
  std::string actual = FormatVariables(runner.Vars) + FormatError(runner);

  ctx.OnLogLine = nullptr;
  ctx.SaveErr = nullptr;
  ctx.LookupText = nullptr;
  std::string fileLog;
  // nimbrel.err is read before the old directory is restored and this one removed.
  ReadWholeFile(dir / "nimbrel.err", fileLog);
  fs::current_path(oldCwd);
  fs::remove_all(dir);

  EXPECT_EQ(Escape(actual), Escape(g.output)) << GetParam();
  if (g.hasLog) {
    std::string expectedLines = g.log;
    std::string got;
    for (auto& l : logLines) got += l + "\n";
    EXPECT_EQ(Escape(got), Escape(expectedLines)) << GetParam();
    if (g.saveErr) {
      std::string crlf;
      // With SaveErr on, the file must hold the same lines as the log hook, each ending in CR LF.
      for (auto& l : logLines) crlf += l + "\r\n";
      EXPECT_EQ(Escape(fileLog), Escape(crlf)) << "nimbrel.err of " << GetParam();
    } else {
      EXPECT_TRUE(fileLog.empty()) << "nimbrel.err written while SaveErr is off";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScript, testing::ValuesIn(GoldenFiles()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           // Test names come from the file stem, with every character that is not
                           // alphanumeric replaced by '_'. For example, "if-else" becomes
                           // "if_else".
                           std::string n = info.param.stem().string();
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace kw
