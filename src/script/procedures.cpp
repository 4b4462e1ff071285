// Procedures and functions a script declares: the declaration, read when
// a text is prepared, and the call, made when an expression or a call
// statement names one.
#include "script/parse_helpers.h"
#include "script/pascalc.h"

namespace kw {

namespace {

constexpr int kMaxProcedureNesting = 128;

// params -> '(' ')' | '(' NAME { ',' NAME } [','] ')'
// Reads the parameter names from `q` (just after "("); false when the list
// is not closed by ")". A comma before ")" is allowed.
bool ReadParams(const TToken* q, const TToken* e, std::vector<std::string>& names) {
  if (q < e && q->kind == tkRParen) return true;
  while (q < e && q->kind == tkIdent) {
    names.emplace_back(q->text);
    ++q;
    if (q < e && q->kind == tkRParen) return true;
    if (q >= e || q->kind != tkComma) return false;
    ++q;
    if (q < e && q->kind == tkRParen) return true;
  }
  return false;
}

}  // namespace

// declaration -> (PROCEDURE | FUNCTION) NAME params ';' stat
// `heading` is the statement up to the ";"; the body is the statement
// after it, read from `p` (left after it).
bool TPasCalc::DeclareProcedure(TRange heading, const TToken*& p, const TToken* end) {
  const TToken* b = heading.b;
  const TToken* e = heading.e;
  if (e - b < 2 || b[1].kind != tkIdent) {
    Report(TErr::InvalidProcedureName, heading);
    return false;
  }
  TProcedure proc;
  proc.Name.assign(b[1].text);
  proc.IsFunction = b->kind == tkFunction;
  if (Procs.IndexOf(proc.Name) >= 0) {
    Report(TErr::DuplicateProcedure, heading);
    return false;
  }
  if (e - b < 3 || b[2].kind != tkLParen) {
    Report(TErr::ParenExpected, heading);
    return false;
  }
  if (!ReadParams(b + 3, e, proc.ParamList)) {
    Report(TErr::InvalidFunctionCall, heading);
    return false;
  }
  for (size_t i = 0; i < proc.ParamList.size(); ++i) {
    if (i) proc.Params += "\r\n";
    proc.Params += proc.ParamList[i];
  }
  TStatementRead bodyRead = ReadStatement(p, end, false);
  if (bodyRead.error != TErr::None) {
    Report(bodyRead.error, bodyRead.stmt);
    return false;
  }
  proc.Body = ToTokenString(bodyRead.stmt.b, bodyRead.stmt.e);
  p = bodyRead.next;
  Procs.Add(proc);
  return true;
}

// A call runs on the caller's variables: the parameters join them (named
// after the parameters, over any caller variable of that name), and when
// the body ends every change it made to variables is undone, except that a
// parameter whose argument was a plain variable hands its final value back
// to that variable (by reference for variables, by value otherwise).
// Values written to elements through paths stay written.
bool TPasCalc::CallProcedure(const TProcedure& proc, const std::vector<TCallArg>& args, TValue& out, TRange unit) {
  if (callDepth_ >= kMaxProcedureNesting) {
    Report(TErr::CallNesting, unit, {proc.Name});
    return false;
  }
  if (args.size() != proc.ParamList.size()) {
    Report(TErr::WrongArgumentCount, unit, {proc.Name});
    return false;
  }
  const int depth = callDepth_;
  while (int(snapshots_.size()) <= depth) {
    snapshots_.push_back(std::make_unique<TVarList>());
    asides_.push_back(std::make_unique<TVarList>());
  }
  TVarList& snapshot = *snapshots_[size_t(depth)];
  TVarList& aside = *asides_[size_t(depth)];
  snapshot.AssignFrom(Vars);
  ++callDepth_;
  struct TDepthGuard {
    int& d;
    ~TDepthGuard() { --d; }
  } guard{callDepth_};

  bool ok = true;
  // Parameters become variables of the call, shadowing what the caller or
  // the element has of the same name.
  for (size_t i = 0; i < args.size() && ok; ++i) {
    TValue v;
    if (!Evaluate(*args[i].unit, v)) {
      Report(TErr::InvalidArgument, unit, {ToTokenString(args[i].unit->range.b, args[i].unit->range.e)});
      ok = false;
      break;
    }
    const std::string& param = proc.ParamList[i];
    if (!IsValidVarName(param)) {
      Report(TErr::DuplicateVariable, unit, {param});
      ok = false;
      break;
    }
    int idx = Vars.IndexOf(param);
    if (idx >= 0) Vars[idx].Value = std::move(v);
    else Vars.Append(TVar{param, std::move(v)});
  }
  if (ok) {
    if (proc.IsFunction) Vars.Delete(Vars.IndexOf("RESULT"));
    if (!proc.CompiledBody) proc.CompiledBody = Compiled(proc.Body);
    TCompiledText* body = proc.CompiledBody.get();  // kept alive by the procedure record the caller holds
    ExecBlock(body->block);
    ok = errorCode_ == 0;
    if (ok) {
      // EXIT ends the call; a BREAK, CONTINUE or GOTO that nothing in the
      // body took fails it.
      TRange where = body->block.range;
      if (pendingJump_ == TPendingJump::Break || pendingJump_ == TPendingJump::Continue) {
        Report(TErr::JumpOutsideLoop, where, {JumpKeyword(pendingJump_)});
        ok = false;
      } else if (pendingJump_ == TPendingJump::Goto) {
        Report(TErr::LabelNotFound, where, {gotoLabel_});
        ok = false;
      }
    }
    pendingJump_ = TPendingJump::None;
  }
  aside.Swap(Vars);
  Vars.Swap(snapshot);
  if (!ok) return false;
  TValue pv;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!args[i].joinedValid) continue;
    if (!aside.Get(proc.ParamList[i], pv)) continue;
    int idx = Vars.IndexOf(args[i].joined, args[i].varHint);
    if (idx >= 0) Vars[idx].Value = pv;
  }
  if (proc.IsFunction) {
    if (!aside.Get("RESULT", out)) {
      Report(TErr::MustReturnResult, unit, {proc.Name});
      return false;
    }
  }
  return true;
}

}  // namespace kw
