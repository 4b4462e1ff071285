#include "script/operators.h"

#include <cmath>

#include "script/script_context.h"

namespace kw {

namespace {

// The language's text for a key in double quotes (kept out of line: most
// operands are no keys).
[[gnu::noinline]] void LookUpLanguageKey(TValue& v) {
  TScriptContext& ctx = ScriptContext();
  if (!ctx.LookupText) return;
  std::string key = v.s.size() >= 2 ? v.s.substr(1, v.s.size() - 2) : std::string();
  std::string text = ctx.LookupText(key);
  if (!text.empty()) v.s = std::move(text);
}

// A string in double quotes is a language key: its text when the language
// has one, else the key stays as written (quotes included).
inline void LanguageKey(TValue& v) {
  if (v.IsString() && !v.s.empty() && v.s[0] == '"') LookUpLanguageKey(v);
}

// An integral result: an integer while it fits 32 bits and no operand was a
// bigint, else a bigint while it fits 64 bits, else a float.
void SetIntegral(TValue& out, __int128 v, bool big) {
  if (!out.s.empty()) out.s.clear();
  if (!big && v >= INT32_MIN && v <= INT32_MAX) {
    out.kind = TValueKind::Integer;
    out.i = int64_t(v);
  } else if (v >= INT64_MIN && v <= INT64_MAX) {
    out.kind = TValueKind::BigInt;
    out.i = int64_t(v);
  } else {
    out.kind = TValueKind::Float;
    out.f = double(v);
  }
}

// -1, 0 or 1; 2 when a float operand is not a number (every comparison but
// "<>" is then false).
int Compare(const TValue& l, const TValue& r, bool strings, TOpStatus& status) {
  if (strings) {
    int c = l.s.compare(r.s);  // bytes as unsigned char; a prefix is smaller
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (l.IsIntegerLike() && r.IsIntegerLike()) {
    int64_t a, b;
    l.ToInt64(a);
    r.ToInt64(b);
    return a < b ? -1 : a > b ? 1 : 0;
  }
  double a, b;
  if (!l.ToFloat(a) || !r.ToFloat(b)) {
    status = TOpStatus::BadOperands;
    return 0;
  }
  if (std::isnan(a) || std::isnan(b)) return 2;
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

TOpStatus ApplyBinary(uint8_t op, TValue& l, TValue& r, TValue& out) {
  if (ApplyIntegerFast(op, l, r, out)) return TOpStatus::Done;
  LanguageKey(l);
  LanguageKey(r);
  // The empty value is the empty string beside a string, else 0.
  const bool ls = l.IsString() || (l.IsEmpty() && r.IsString());
  const bool rs = r.IsString() || (r.IsEmpty() && l.IsString());
  switch (op) {
    case tkOr: case tkXor: case tkAnd: {
      if (l.kind == TValueKind::Boolean && r.kind == TValueKind::Boolean) {
        bool a = l.i != 0, b = r.i != 0;
        out = TValue::Boolean(op == tkOr ? (a || b) : op == tkAnd ? (a && b) : (a != b));
        return TOpStatus::Done;
      }
      // Bitwise on 32-bit integers (true is -1).
      int32_t a, b;
      if (!l.ToInteger(a) || !r.ToInteger(b)) return TOpStatus::BadOperands;
      out = TValue::Integer(op == tkOr ? (a | b) : op == tkAnd ? (a & b) : (a ^ b));
      return TOpStatus::Done;
    }
    case tkEq: case tkNe: case tkGt: case tkLt: case tkGe: case tkLe: {
      TOpStatus status = TOpStatus::Done;
      int cmp = Compare(l, r, ls && rs, status);
      if (status != TOpStatus::Done) return status;
      bool v;
      switch (op) {
        case tkEq: v = cmp == 0; break;
        case tkNe: v = cmp != 0; break;
        case tkGt: v = cmp == 1; break;
        case tkLt: v = cmp == -1; break;
        case tkGe: v = cmp == 1 || cmp == 0; break;
        default: v = cmp == -1 || cmp == 0; break;
      }
      out = TValue::Boolean(v);
      return TOpStatus::Done;
    }
    case tkPlus: case tkMinus: case tkMul: {
      if (op == tkPlus && ls && rs) {
        if (&out == &l) {
          out.kind = TValueKind::String;
          out.s.append(r.s);
        } else {
          out = TValue::String(l.s + r.s);
        }
        return TOpStatus::Done;
      }
      if (l.IsIntegerLike() && r.IsIntegerLike()) {
        int64_t a, b;
        l.ToInt64(a);
        r.ToInt64(b);
        __int128 v = op == tkPlus ? __int128(a) + b : op == tkMinus ? __int128(a) - b : __int128(a) * b;
        SetIntegral(out, v, l.kind == TValueKind::BigInt || r.kind == TValueKind::BigInt);
        return TOpStatus::Done;
      }
      double a, b;
      if (!l.ToFloat(a) || !r.ToFloat(b)) return TOpStatus::BadOperands;
      bool ld = l.kind == TValueKind::DateTime, rd = r.kind == TValueKind::DateTime;
      double v = op == tkPlus ? a + b : op == tkMinus ? a - b : a * b;
      // A date plus days, or a date minus days, stays a date; the
      // difference of two dates is a number of days.
      bool date = op == tkPlus ? (ld != rd) : op == tkMinus ? (ld && !rd) : false;
      out = date ? TValue::DateTime(v) : TValue::Float(v);
      return TOpStatus::Done;
    }
    case tkSlash: {
      double a, b;
      if (!l.ToFloat(a) || !r.ToFloat(b)) return TOpStatus::BadOperands;
      if (b == 0) return TOpStatus::DivisionByZero;
      out = TValue::Float(a / b);
      return TOpStatus::Done;
    }
    case tkPow: {
      double a, b;
      if (!l.ToFloat(a) || !r.ToFloat(b)) return TOpStatus::BadOperands;
      // Single precision, as games have always seen it: 2 ^ 0.5 is 1.41421353816986.
      out = TValue::Float(double(std::pow(float(a), float(b))));
      return TOpStatus::Done;
    }
    case tkShl: case tkShr: {
      int32_t a, b;
      if (!l.ToInteger(a) || !r.ToInteger(b)) return TOpStatus::BadOperands;
      // Only the low five bits of the count; SHR is a logical shift.
      uint32_t ua = uint32_t(a), n = uint32_t(b) & 31;
      out = TValue::Integer(int32_t(op == tkShl ? ua << n : ua >> n));
      return TOpStatus::Done;
    }
  }
  return TOpStatus::BadOperands;
}

TOpStatus ApplyPrefix(uint8_t op, TValue& v) {
  if (op == tkPlus) return TOpStatus::Done;
  if (op == tkNot) {
    // NOT is "equals 0" and answers a byte, not a boolean: NOT 5 is 0,
    // NOT '0' is 1, NOT TRUE is 0.
    bool zero;
    if (v.IsString()) {
      double d;
      if (!ParseDecimal(v.s, d)) return TOpStatus::BadOperands;
      zero = d == 0;
    } else if (v.kind == TValueKind::Float || v.kind == TValueKind::DateTime) {
      zero = v.f == 0;
    } else {
      zero = v.i == 0;
    }
    v = TValue::Byte(zero ? 1 : 0);
    return TOpStatus::Done;
  }
  // prefix "-"
  if (v.IsIntegerLike()) {
    int64_t a;
    v.ToInt64(a);
    SetIntegral(v, -__int128(a), v.kind == TValueKind::BigInt);
    return TOpStatus::Done;
  }
  if (v.kind == TValueKind::Float || v.kind == TValueKind::DateTime) {
    v.f = -v.f;
    return TOpStatus::Done;
  }
  double d;
  if (!v.ToFloat(d)) return TOpStatus::BadOperands;
  v = TValue::Float(-d);
  return TOpStatus::Done;
}

}  // namespace kw
