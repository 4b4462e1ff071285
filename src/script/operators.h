// The operators of script expressions on values: the evaluator applies
// them, and the built-ins that must compute exactly as an expression would
// (Inc, Dec, Decode) call them too.
//
// Before a binary operator, an operand that is a string in double quotes
// is a language key and becomes the language's text for it (when there is
// one). Integer arithmetic beyond 32 bits gives a bigint, beyond 64 bits a
// float; "+" and "-" with exactly one date-time operand give a date-time.
#pragma once

#include <cstdint>

#include "script/lexer.h"
#include "script/script_value.h"

namespace kw {

enum class TOpStatus : uint8_t { Done, BadOperands, DivisionByZero };

// `l op r` into `out`, which may be `l` itself. `op` is a binary operator
// token (tkOr ... tkShr); language keys in `l` and `r` are replaced by
// their texts. On a status other than Done, `out` is left unspecified.
TOpStatus ApplyBinary(uint8_t op, TValue& l, TValue& r, TValue& out);

// `op v` in place, for the prefix operators tkNot, tkPlus and tkMinus.
TOpStatus ApplyPrefix(uint8_t op, TValue& v);

// The common case of loops and counters, two integers and an arithmetic or
// comparison operator without overflow: the same results as ApplyBinary,
// without a call. False (nothing done) for every other case.
inline bool ApplyIntegerFast(uint8_t op, const TValue& l, const TValue& r, TValue& out) {
  if ((l.kind != TValueKind::Integer && l.kind != TValueKind::BigInt) ||
      (r.kind != TValueKind::Integer && r.kind != TValueKind::BigInt))
    return false;
  const int64_t a = l.i, b = r.i;
  int64_t v = 0;
  bool isBool = false, flag = false;
  switch (op) {
    case tkPlus: if (__builtin_add_overflow(a, b, &v)) return false; break;
    case tkMinus: if (__builtin_sub_overflow(a, b, &v)) return false; break;
    case tkMul: if (__builtin_mul_overflow(a, b, &v)) return false; break;
    case tkEq: isBool = true; flag = a == b; break;
    case tkNe: isBool = true; flag = a != b; break;
    case tkLt: isBool = true; flag = a < b; break;
    case tkGt: isBool = true; flag = a > b; break;
    case tkLe: isBool = true; flag = a <= b; break;
    case tkGe: isBool = true; flag = a >= b; break;
    default: return false;
  }
  const bool big = l.kind == TValueKind::BigInt || r.kind == TValueKind::BigInt;
  if (!out.s.empty()) out.s.clear();
  if (isBool) {
    out.kind = TValueKind::Boolean;
    out.i = flag ? 1 : 0;
  } else {
    out.kind = !big && v >= INT32_MIN && v <= INT32_MAX ? TValueKind::Integer : TValueKind::BigInt;
    out.i = v;
  }
  return true;
}

}  // namespace kw
