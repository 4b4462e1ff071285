// The interpreter's own state: its tables, the first-error record, the
// nesting and step limits, and the cache of parsed texts.
#include "script/pascalc.h"

#include "platform/base/codepage.h"
#include "script/script_context.h"

namespace kw {

namespace {

// When the cache holds this many texts, the next new text empties it.
constexpr size_t kMaxCachedTexts = 4096;

// Bytes at or below space, control characters included, are cut from both ends, so "  x\t" gives
// "x".
std::string_view TrimBlanks(std::string_view name) {
  size_t b = 0, e = name.size();
  while (b < e && static_cast<unsigned char>(name[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(name[e - 1]) <= ' ') --e;
  return name.substr(b, e - b);
}

}  // namespace

// ownRun_ is declared before run_, so it already exists when run_ binds to it.
TPasCalc::TPasCalc() : ownRun_(std::make_unique<TRunState>()), run_(*ownRun_) {}
// A pooled interpreter leaves ownRun_ null and counts its nesting in the caller's state.
TPasCalc::TPasCalc(TRunState& run) : run_(run) {}
TPasCalc::~TPasCalc() = default;

bool TPasCalc::GetVariable(std::string_view name, TVar& record) {
  return Vars.Get(AsciiUpperCase(TrimBlanks(name)), record);
}

bool TPasCalc::SetVariable(std::string_view name, const TValue& value) {
  return Vars.PutExisting(AsciiUpperCase(TrimBlanks(name)), value);
}

bool TPasCalc::RegisterFunction(std::string_view name, TScriptFunction entry) {
  std::string_view trimmed = TrimBlanks(name);
  std::string upper = AsciiUpperCase(trimmed);
  // A name that is already registered is re-bound without the checks below, even to an empty
  // entry.
  if (Funcs.IndexOf(upper) >= 0) {
    Funcs.Set(upper, std::move(entry));
    return true;
  }
  // A new name needs a non-empty entry, and its trimmed text, before upper-casing, must pass
  // IsValidVarName.
  if (!entry || !IsValidVarName(trimmed)) return false;
  Funcs.Set(upper, std::move(entry));
  return true;
}

void TPasCalc::ResetRunState() {
  errorCode_ = 0;
  errorMessage_.clear();
  errorExcerpt_.clear();
  pendingJump_ = TPendingJump::None;
  gotoLabel_.clear();
  // A depth of -1 means no block is running; Prepare, Run and PrepareAndRun put back an outer
  // depth of 0 or more.
  blockDepth_ = -1;
}

void TPasCalc::Record(int code, std::string message, TRange excerpt) {
  // Record keeps only the first error itself, so ReportError also keeps only the first.
  if (errorCode_ != 0) return;
  errorCode_ = code;
  errorMessage_ = std::move(message);
  errorExcerpt_ = WriteOut(excerpt.b, excerpt.e);
  TScriptContext& ctx = ScriptContext();
  // The line reads message (excerpt in Id <Class>) followed by the event name.
  std::string line = errorMessage_ + " (" + errorExcerpt_ + " in " + DescribeElement(ctx.CurrentElement) + ") " +
                     ctx.EventName;
  WriteErrorLogLine(line);
}

void TPasCalc::Report(TErr id, TRange excerpt, std::initializer_list<std::string_view> details) {
  if (errorCode_ != 0) return;  // only the first error of a run is kept
  Record(ErrCode(id), ErrText(id, details), excerpt);
}

void TPasCalc::ReportError(const std::string& message, const std::string& text, int code) {
  std::vector<TToken> tokens = DecodeTokenString(text);
  // Record writes the excerpt out before returning, while `tokens` still exists.
  Record(code, message, {tokens.data(), tokens.data() + tokens.size()});
}

bool TPasCalc::Step(TRange excerpt) {
  // A budget of 0 means no limit, and stepsLeft_ is not used.
  if (stepBudget_ == 0) return true;
  // With a budget of 3, three steps pass and the fourth reports StepBudget; each later step fails
  // too, until the budget is set again.
  if (stepsLeft_ == 0) {
    Report(TErr::StepBudget, excerpt);
    return false;
  }
  --stepsLeft_;
  return true;
}

std::shared_ptr<TCompiledText> TPasCalc::Compiled(const std::string& tokenString) {
  // The key is the token string itself, so identical texts share one parse.
  auto it = compiled_.find(tokenString);
  if (it != compiled_.end()) return it->second;
  if (compiled_.size() >= kMaxCachedTexts) compiled_.clear();  // running texts stay alive through their holders
  auto c = std::make_shared<TCompiledText>();
  c->tokenString = tokenString;
  c->tokens = DecodeTokenString(c->tokenString);
  TRange all{c->tokens.data(), c->tokens.data() + c->tokens.size()};
  // The block and the unit both cover the whole token range, so one entry can be run as statements
  // or evaluated as an expression.
  c->block.range = all;
  c->unit.range = all;
  compiled_.emplace(tokenString, c);
  return c;
}

bool TPasCalc::EvaluateText(const std::string& tokenString, TValue& value) {
  std::shared_ptr<TCompiledText> c = Compiled(tokenString);
  return Evaluate(c->unit, value);
}

}  // namespace kw
