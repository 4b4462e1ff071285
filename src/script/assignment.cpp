// The statement that starts with a name: an assignment to a variable, an
// array element or a character of a string, or a call of a function or
// procedure whose value is dropped.
#include "script/parse_helpers.h"
#include "script/pascalc.h"
#include "script/statements.h"

namespace kw {

// assignment -> NAME [index [index]] ':=' expr
// callstat -> NAME [index [index]] [('(' | '[') ...]   (run as an expression)
// The index groups are read first, as for a name in an expression; what
// follows them decides: ":=" an assignment, "(", "[" or the end a call
// (the whole statement is evaluated as an expression), anything else the
// "Found ..." error, raised after the indices ran.
void ParseAssignOrCall(TStmt& s) {
  const TToken* b = s.range.b;
  const TToken* e = s.range.e;
  s.kind = TStmtKind::AssignOrCall;
  s.name.assign(b->text);
  s.nameValid = IsValidVarName(s.name);
  s.arrayPrefix = s.name + "[";
  const TToken* p = b + 1;
  bool unterminated;
  s.groups = ParseIndexGroups(p, e, unterminated);
  if (unterminated) return;
  uint8_t k = p < e ? p->kind : uint8_t(tkEnd);
  if (k == tkAssign) {
    s.after = TAfterGroups::Assign;
    s.expr = MakeUnit(p + 1, e);
  } else if (k == tkLParen || k == tkLBracket || k == tkEnd) {
    s.after = TAfterGroups::Call;
    s.expr = MakeUnit(b, e);
  } else {
    s.after = TAfterGroups::Found;
    s.foundText.assign(p->text);
  }
}

// With one index group, a name that is a variable takes a character of its
// string (S[2] := 'x'); otherwise the group names an array element
// (A[2] := 5). Two groups are a character of an array element.
void TPasCalc::ExecAssign(TStmt& s) {
  if (s.groups.empty() && s.after == TAfterGroups::Assign) {
    // name := expression, the most common statement
    TValue v;
    if (!EvaluateOrReport(*s.expr, v)) return;
    if (!s.nameValid) {
      Report(TErr::InvalidTargetName, s.range, {s.name});
      return;
    }
    if (Vars.HasArrayNamed(s.name)) {
      Report(TErr::ArrayWithSameName, s.range, {s.name});
      return;
    }
    Vars.Put(s.name, v, &s.varHint);
    return;
  }
  std::string texts[2];
  if (!s.groups.empty() && !EvalGroups(s.groups, texts, s.range)) return;
  if (s.after == TAfterGroups::Found) {
    Report(TErr::FoundUnexpected, s.range, {s.foundText});
    return;
  }
  TValue v;
  if (s.after == TAfterGroups::Call) {
    EvaluateOrReport(*s.expr, v);
    return;
  }
  if (!EvaluateOrReport(*s.expr, v)) return;
  if (!s.nameValid) {
    Report(TErr::InvalidTargetName, s.range, {s.name});
    return;
  }
  const size_t groups = s.groups.size();
  if (groups == 0) {
    if (Vars.HasArrayNamed(s.name)) {
      Report(TErr::ArrayWithSameName, s.range, {s.name});
      return;
    }
    Vars.Put(s.name, v, &s.varHint);
    return;
  }
  bool exists = Vars.IndexOf(s.name, s.varHint) >= 0;
  if (groups == 1 && exists) {
    if (Vars.HasArrayNamed(s.name)) {
      Report(TErr::ArrayWithSameName, s.range, {s.name});
      return;
    }
    CharAssign(s.name, texts[0], v, s.range);
  } else if (groups == 2 && exists) {
    Report(TErr::VariableWithSameName, s.range, {s.name});
  } else if (groups == 2) {
    CharAssign(s.arrayPrefix + texts[0] + "]", texts[1], v, s.range);
  } else {
    Vars.Put(s.arrayPrefix + texts[0] + "]", v);
  }
}

// A character is given as a one-character string or as its code (0 to 255).
bool TPasCalc::CharAssign(const std::string& var, const std::string& index, const TValue& v, TRange excerpt) {
  TValue cur;
  if (!Vars.Get(var, cur)) {
    Report(TErr::TargetNotFound, excerpt, {var});
    return false;
  }
  if (!cur.IsString()) {
    Report(TErr::InvalidVariableType, excerpt, {var});
    return false;
  }
  size_t pos;
  if (!StringIndex(index, cur.s.size(), pos, excerpt)) return false;
  char c;
  if (v.IsString()) {
    if (v.s.size() != 1) {
      Report(TErr::CharacterExpected, excerpt, {v.s});
      return false;
    }
    c = v.s[0];
  } else {
    int32_t code;
    if (!v.ToInteger(code)) {
      Report(TErr::InvalidVariableType, excerpt, {var});
      return false;
    }
    if (code < 0 || code > 255) {
      Report(TErr::CharacterOutOfRange, excerpt, {std::to_string(code)});
      return false;
    }
    c = char(code);
  }
  cur.s[pos] = c;
  Vars.Put(var, cur);
  return true;
}

}  // namespace kw
