// Variables and execution: Inc, Dec, GetVar, SetVar, Exec and Decode.
#include "platform/base/codepage.h"
#include "script/operators.h"
#include "script/pascalc.h"
#include "script/script_context.h"
#include "scriptlib/general_library.h"

namespace kw {

namespace {

// Exec inside Exec is allowed, but a text that runs itself (S := 'Exec(S)')
// must stop with an error, not exhaust the stack. Counted across the
// interpreters that share a run state, as event runs nest them.
constexpr int kMaxExecNesting = 64;

// X := X + BY (or -), computed as the expression would.
bool Step(TBuiltinCall& c, uint8_t op) {
  TValue x = c.Arg(0);
  TValue by = c.Count() == 2 ? c.Arg(1) : TValue::Integer(1);
  TValue out;
  if (ApplyBinary(op, x, by, out) != TOpStatus::Done) FailCall(ErrText(TErr::InvalidOperands, {TokenTableText(op)}));
  c.ArgRef(0) = std::move(out);
  return true;
}

bool Inc(TBuiltinCall& c) { return Step(c, tkPlus); }
bool Dec(TBuiltinCall& c) { return Step(c, tkMinus); }

bool GetVar(TBuiltinCall& c) {
  std::string name = UpperCase1251(c.String(0));
  TStrictPaths strict;
  TVar record;
  if (c.Calc().GetVariable(name, record)) c.Return(std::move(record.Value));
  else c.Return(TValue::Element(0));
  return true;
}

bool SetVar(TBuiltinCall& c) {
  return c.Calc().SetVariable(UpperCase1251(c.String(0)), c.Arg(1));
}

bool Exec(TBuiltinCall& c) {
  int& nesting = c.Calc().RunState().execNesting;
  if (nesting >= kMaxExecNesting) FailCall("Exec nested too deeply");
  std::string text = c.String(0);
  TStrictPaths strict;
  ++nesting;
  struct TLeave {
    int& n;
    ~TLeave() { --n; }
  } leave{nesting};
  // An error in the text stays recorded in the interpreter and stops the
  // calling script too; Exec itself has done its work.
  c.Calc().PrepareAndRun(text);
  c.Return(TValue::Byte(0));
  return true;
}

bool Decode(TBuiltinCall& c) {
  int n = c.Count();
  int i = 1;
  for (; i + 1 < n; i += 2) {
    TValue x = c.Arg(0), candidate = c.Arg(i), equal;
    // A value that cannot be compared with X (a word against a number)
    // simply does not match.
    if (ApplyBinary(tkEq, x, candidate, equal) == TOpStatus::Done && equal.i != 0) {
      c.Return(c.Arg(i + 1));
      return true;
    }
  }
  if (n % 2 == 0) {
    c.Return(c.Arg(n - 1));
    return true;
  }
  return false;
}

const TBuiltin kRows[] = {
    {"Inc", ArgsBetween(1, 2), Inc},
    {"Dec", ArgsBetween(1, 2), Dec},
    {"Exec", Args(1), Exec},
    {"GetVar", Args(1), GetVar},
    {"SetVar", Args(2), SetVar},
    {"Decode", ArgsAtLeast(3), Decode},
};

}  // namespace

std::span<const TBuiltin> VariableBuiltins() { return kRows; }

}  // namespace kw
