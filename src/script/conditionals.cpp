// The conditional statements, IF and CASE, parsed and run.
#include "script/parse_helpers.h"
#include "script/pascalc.h"
#include "script/statements.h"

namespace kw {

namespace {

// Orders two values of the same string-ness (CASE ranges).
int CompareSameKind(const TValue& a, const TValue& b) {
  if (a.IsString()) return a.s.compare(b.s) < 0 ? -1 : a.s == b.s ? 0 : 1;
  double x = 0, y = 0;
  a.ToFloat(x);
  b.ToFloat(y);
  return x < y ? -1 : x > y ? 1 : 0;
}

// A CASE error, raised when the CASE runs and reaches it.
void AddCaseError(TStmt& s, TErr id) {
  TCaseItem item;
  item.kind = TCaseItem::Error;
  item.err.id = id;
  s.items.push_back(std::move(item));
}

// range -> expr ['..' expr]
TCaseRange ParseCaseRange(TRange piece) {
  TCaseRange range;
  const TToken* dots = FindOutsideBrackets(piece.b, piece.e, tkRange);
  if (dots != piece.e) {
    range.low = MakeUnit(piece.b, dots);
    range.high = MakeUnit(dots + 1, piece.e);
  } else {
    range.low = MakeUnit(piece.b, piece.e);
  }
  return range;
}

}  // namespace

// ifstat -> IF cond THEN stat [ELSE stat]
// The condition runs to the first THEN of the statement, nesting not
// counted. The then-part is read by the statement reader up to the first
// ELSE outside blocks, so in IF A THEN IF B THEN X ELSE Y the ELSE belongs
// to the first IF (Y runs when A is false) unless BEGIN ... END encloses
// the inner IF.
void ParseIf(TStmt& s) {
  const TToken* b = s.range.b;
  const TToken* e = s.range.e;
  const TToken* then = FindKind(b + 1, e, tkThen);
  if (!then) return SetError(s, TErr::ThenExpected);
  s.kind = TStmtKind::If;
  s.expr = MakeUnit(b + 1, then);
  TStatementRead tr = ReadStatement(then + 1, e, true);
  // The reader's error shows only after the condition ran.
  if (tr.error != TErr::None) s.lateErr.id = tr.error;
  s.sub1 = tr.stmt;
  if (tr.stoppedAtElse) s.sub2 = {tr.next, e};
}

void TPasCalc::ExecIf(TStmt& s) {
  bool cond;
  if (!EvaluateCondition(*s.expr, cond)) return;
  if (s.lateErr.id != TErr::None) {
    Report(s.lateErr, s.range);
    return;
  }
  if (cond) ExecBlock(SubBlock(s.block1, s.sub1));
  else if (!s.sub2.Empty()) ExecBlock(SubBlock(s.block2, s.sub2));
}

// casestat -> CASE expr OF { ranges ':' stat ';' | ELSE stat ';' } END
// ranges -> range { ',' range }
// Every branch, the last one too, ends with ";" before END. Errors in the
// branches are raised when the CASE runs and reaches them, after the
// branches before them were tried.
void ParseCase(TStmt& s) {
  const TToken* b = s.range.b;
  const TToken* e = s.range.e;
  const TToken* of = FindKind(b + 1, e, tkOf);
  if (!of) return SetError(s, TErr::OfExpected);
  s.kind = TStmtKind::Case;
  s.expr = MakeUnit(b + 1, of);
  const TToken* q = of + 1;
  bool elseSeen = false;
  for (;;) {
    if (q >= e) return AddCaseError(s, TErr::ErrorInCase);
    if (q->kind == tkEndKw) return;
    if (q->kind == tkElse) {
      if (elseSeen) return AddCaseError(s, TErr::CaseTooManyElse);
      elseSeen = true;
      TStatementRead r = ReadStatement(q + 1, e, false);
      if (r.error != TErr::None) return AddCaseError(s, r.error);
      TCaseItem item;
      item.kind = TCaseItem::Else;
      item.stmt = r.stmt;
      s.items.push_back(std::move(item));
      q = r.next;
      continue;
    }
    const TToken* colon = q;
    while (colon < e && colon->kind != tkColon && colon->kind != tkSemicolon && colon->kind != tkEndKw) ++colon;
    if (colon >= e || colon->kind != tkColon) return AddCaseError(s, TErr::CaseColonExpected);
    if (colon == q) return AddCaseError(s, TErr::CaseRangeExpected);
    TCaseItem item;
    for (TRange piece : SplitAtCommas(q, colon)) item.ranges.push_back(ParseCaseRange(piece));
    TStatementRead r = ReadStatement(colon + 1, e, false);
    if (r.error != TErr::None) return AddCaseError(s, r.error);
    item.stmt = r.stmt;
    s.items.push_back(std::move(item));
    q = r.next;
  }
}

// Ranges are tried in order, bounds evaluated when tried; a range whose
// bounds are strings never matches a number and the other way round (no
// error). The ELSE branch runs when none matched, wherever it stands.
void TPasCalc::ExecCase(TStmt& s) {
  TValue selector;
  if (!EvaluateOrReport(*s.expr, selector)) return;
  TCaseItem* elseItem = nullptr;
  for (TCaseItem& item : s.items) {
    if (item.kind == TCaseItem::Error) {
      Report(item.err, s.range);
      return;
    }
    if (item.kind == TCaseItem::Else) {
      elseItem = &item;
      continue;
    }
    for (TCaseRange& range : item.ranges) {
      TValue low, high;
      if (!EvaluateOrReport(*range.low, low)) return;
      if (range.high) {
        if (!EvaluateOrReport(*range.high, high)) return;
      } else {
        high = low;
      }
      if (low.IsString() != high.IsString()) {
        Report(TErr::CaseTypecast, s.range);
        return;
      }
      if (CompareSameKind(low, high) > 0) std::swap(low, high);
      if (selector.IsString() != low.IsString()) continue;
      if (CompareSameKind(low, selector) <= 0 && CompareSameKind(selector, high) <= 0) {
        ExecBlock(SubBlock(item.block, item.stmt));
        return;
      }
    }
  }
  if (elseItem) ExecBlock(SubBlock(elseItem->block, elseItem->stmt));
}

}  // namespace kw
