// Preparation and running of script texts: the top level of a text, where
// declarations join the procedure table and USES and INCLUDE read files,
// and the entries Prepare, Run and PrepareAndRun.
#include <algorithm>

#include "platform/base/files.h"
#include "script/parse_helpers.h"
#include "script/pascalc.h"

namespace kw {

namespace {

constexpr size_t kMaxFileNesting = 16;
constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;

}  // namespace

std::string TPasCalc::TokenStringOf(const std::string& source) {
  // A text with the token mark is taken to be a token string already.
  if (source.find(kTokenMark) != std::string::npos) return source;
  if (source == cacheSource_ && !cacheTokens_.empty()) return cacheTokens_;
  cacheTokens_ = MakeTokenString(source);
  cacheSource_ = source;
  return cacheTokens_;
}

// text -> { declaration | usesstat | stat ';' }
// Reads the top-level statements of a token string: declarations join the
// procedure table, USES and INCLUDE read their files, the other statements
// (when kept) are appended to `body`, each followed by ";". A declaration
// or USES may stand anywhere among the statements; all of them are read
// before any statement runs.
bool TPasCalc::PrepareTokens(const std::string& tokenString, std::string& body, bool keepStatements) {
  std::shared_ptr<TCompiledText> c = Compiled(tokenString);
  const TToken* p = c->tokens.data();
  const TToken* end = p + c->tokens.size();
  for (;;) {
    TStatementRead r = ReadStatement(p, end, false);
    if (r.error != TErr::None) {
      Report(r.error, r.stmt);
      return false;
    }
    if (r.stmt.Empty()) return true;
    p = r.next;
    uint8_t first = r.stmt.b->kind;
    if (first == tkProcedure || first == tkFunction) {
      if (!DeclareProcedure(r.stmt, p, end)) return false;
    } else if (first == tkUses || first == tkInclude) {
      if (!ReadUsedFile(r.stmt, body, keepStatements)) return false;
    } else if (keepStatements) {
      body += ToTokenString(r.stmt.b, r.stmt.e);
      AppendToken(body, tkSemicolon, ";");
    }
  }
}

// usesstat -> (USES | INCLUDE) expr
// The file named by the expression, from the current folder, is prepared
// in place: USES takes only its declarations, INCLUDE its statements too.
bool TPasCalc::ReadUsedFile(TRange stmt, std::string& body, bool keepStatements) {
  const TToken* b = stmt.b;
  const bool include = b->kind == tkInclude;
  const char* keyword = TokenTableText(b->kind);
  const std::string restText = ToTokenString(b + 1, stmt.e);
  TExprUnit unit;
  unit.range = {b + 1, stmt.e};
  TValue nameValue;
  if (!Evaluate(unit, nameValue)) {
    Report(TErr::InvalidFileName, stmt, {restText, keyword});
    return false;
  }
  std::optional<fs::path> file = ResolveGamePath(nameValue.ToString());
  if (!file) {
    Report(TErr::CannotOpenFile, stmt, {restText, "2"});
    return false;
  }
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(*file, ec);
  if (ec) canonical = *file;
  if (std::find(fileStack_.begin(), fileStack_.end(), canonical) != fileStack_.end() ||
      fileStack_.size() >= kMaxFileNesting) {
    Report(TErr::RecursiveFile, stmt, {keyword, restText});
    return false;
  }
  std::string text;
  if (!ReadWholeFile(*file, text, kMaxFileBytes)) {
    Report(TErr::CannotOpenFile, stmt, {restText, "5"});
    return false;
  }
  fileStack_.push_back(canonical);
  bool ok = PrepareTokens(MakeTokenString(text), body, keepStatements && include);
  fileStack_.pop_back();
  return ok;
}

void TPasCalc::Prepare(const std::string& source, std::string& tokenString) {
  int outerDepth = blockDepth_;
  ResetRunState();
  Procs.Clear();
  tokenString.clear();
  std::string ts = TokenStringOf(source);
  PrepareTokens(ts, tokenString, true);
  // Preparing from inside a running script (a script that writes an event
  // property) leaves the running blocks' depth as it was.
  if (outerDepth >= 0) blockDepth_ = outerDepth;
}

bool TPasCalc::Run(const std::string& tokenString) {
  int outerDepth = blockDepth_;
  ResetRunState();
  Procs.Clear();
  std::shared_ptr<TCompiledText> c = Compiled(tokenString);
  ExecBlock(c->block);
  pendingJump_ = TPendingJump::None;
  if (outerDepth >= 0) blockDepth_ = outerDepth;
  return errorCode_ == 0;
}

bool TPasCalc::PrepareAndRun(const std::string& source) {
  int outerDepth = blockDepth_;
  ResetRunState();
  Procs.Clear();
  std::string body;
  std::string ts = TokenStringOf(source);
  PrepareTokens(ts, body, true);
  if (errorCode_ == 0) {
    std::shared_ptr<TCompiledText> c = Compiled(body);
    ExecBlock(c->block);
  }
  // A run inside a running script (Exec) ends its own jumps; the outer
  // blocks keep their depth. Its error stays recorded and stops them too.
  pendingJump_ = TPendingJump::None;
  if (outerDepth >= 0) blockDepth_ = outerDepth;
  return errorCode_ == 0;
}

}  // namespace kw
