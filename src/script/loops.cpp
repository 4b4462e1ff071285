// The loops, FOR, WHILE and REPEAT, parsed and run. After every pass a
// loop looks at the pending jump: BREAK ends the loop, CONTINUE goes on,
// EXIT and GOTO end it and stay pending for the blocks around it.
#include "script/parse_helpers.h"
#include "script/pascalc.h"
#include "script/statements.h"

namespace kw {

bool TPasCalc::LoopJumpEnds() {
  switch (pendingJump_) {
    case TPendingJump::Break: pendingJump_ = TPendingJump::None; return true;
    case TPendingJump::Continue: pendingJump_ = TPendingJump::None; return false;
    case TPendingJump::Exit: case TPendingJump::Goto: return true;
    default: return false;
  }
}

// forstat -> FOR NAME ':=' expr (TO | DOWNTO) expr DO stat
// The first TO or DOWNTO and the first DO after it split the statement,
// nesting not counted. A missing DO shows only after the start value ran.
void ParseFor(TStmt& s) {
  const TRange r = s.range;
  const TToken* b = r.b;
  const TToken* to = FindKind(b + 1, r.e, tkTo, tkDownto);
  if (!to) return SetError(s, TErr::ToExpected);
  if (r.Size() < 2 || b[1].kind != tkIdent) return SetError(s, TErr::ForVariableExpected);
  if (r.Size() < 3 || b[2].kind != tkAssign) return SetError(s, TErr::ForAssignExpected);
  s.kind = TStmtKind::For;
  s.name.assign(b[1].text);
  s.downto = to->kind == tkDownto;
  s.expr = MakeUnit(b + 3, to);
  const TToken* d = FindKind(to + 1, r.e, tkDo);
  if (!d) {
    s.lateErr.id = TErr::DoExpected;
    return;
  }
  s.expr2 = MakeUnit(to + 1, d);
  s.sub1 = {d + 1, r.e};
}

// Both bounds are evaluated once. The control variable must exist already
// and is set at the top of every pass, so the body changing it does not
// change the number of passes; after the loop it holds the last value it
// was given, and a loop of no pass leaves it alone.
void TPasCalc::ExecFor(TStmt& s) {
  int32_t from, to;
  if (!EvaluateBound(*s.expr, from)) return;
  if (s.lateErr.id != TErr::None) {
    Report(s.lateErr, s.range);
    return;
  }
  if (!EvaluateBound(*s.expr2, to)) return;
  TBlock& body = SubBlock(s.block1, s.sub1);
  const int64_t step = s.downto ? -1 : 1;
  for (int64_t i = from; s.downto ? i >= to : i <= to; i += step) {
    if (!Step(s.range)) return;
    int idx = Vars.IndexOf(s.name, s.varHint);
    if (idx < 0) {
      Report(TErr::ForVariableMissing, s.range, {s.name});
      return;
    }
    Vars[idx].Value.SetInteger(int32_t(i));
    ExecBlock(body);
    if (errorCode_ || LoopJumpEnds()) return;
  }
}

// whilestat -> WHILE cond DO stat
// The condition runs to the first DO of the statement.
void ParseWhile(TStmt& s) {
  const TRange r = s.range;
  const TToken* d = FindKind(r.b + 1, r.e, tkDo);
  if (!d) return SetError(s, TErr::DoExpected);
  s.kind = TStmtKind::While;
  s.expr = MakeUnit(r.b + 1, d);
  s.sub1 = {d + 1, r.e};
}

void TPasCalc::ExecWhile(TStmt& s) {
  TBlock& body = SubBlock(s.block1, s.sub1);
  for (;;) {
    if (!Step(s.range)) return;
    bool cond;
    if (!EvaluateCondition(*s.expr, cond) || !cond) return;
    ExecBlock(body);
    if (errorCode_ || LoopJumpEnds()) return;
  }
}

// repeatstat -> REPEAT block UNTIL cond
// The body ends at the first UNTIL of the statement, nesting not counted:
// a REPEAT inside another's body is cut short and reports "UNTIL expected".
void ParseRepeat(TStmt& s) {
  const TRange r = s.range;
  const TToken* u = FindKind(r.b + 1, r.e, tkUntil);
  if (!u) return SetError(s, TErr::UntilExpected);
  s.kind = TStmtKind::Repeat;
  s.sub1 = {r.b + 1, u};
  s.expr = MakeUnit(u + 1, r.e);
}

// The condition is evaluated after every pass, also one that ends by a
// jump: a BREAK leaves the loop whatever the condition says.
void TPasCalc::ExecRepeat(TStmt& s) {
  TBlock& body = SubBlock(s.block1, s.sub1);
  for (;;) {
    if (!Step(s.range)) return;
    ExecBlock(body);
    if (errorCode_) return;
    bool cond;
    if (!EvaluateCondition(*s.expr, cond)) return;
    if (LoopJumpEnds()) return;
    if (cond) return;
  }
}

}  // namespace kw
