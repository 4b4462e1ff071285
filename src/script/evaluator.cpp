// Expressions: parsing a token stretch into nodes, and evaluating them.
// The operators themselves are in operators.cpp.
//
// Precedence, lowest first; every binary level is left-associative:
//   1 OR XOR   2 AND   3 = <> > < >= <=   4 + -   5 * /   6 ^ SHL SHR
//   7 prefix NOT + - (applied to an operand only: "- -1" is an error)
// Comparisons bind tighter than AND, so A = 1 AND B = 2 needs no
// parentheses; both sides of AND and OR are always evaluated.
#include <cmath>

#include "script/operators.h"
#include "script/parse_helpers.h"
#include "script/pascalc.h"

namespace kw {

namespace {

constexpr int kMaxExpressionNesting = 128;

bool IsLevelOp(int level, uint8_t k) {
  switch (level) {
    case 1: return k == tkOr || k == tkXor;
    case 2: return k == tkAnd;
    case 3: return k == tkEq || k == tkNe || k == tkGt || k == tkLt || k == tkGe || k == tkLe;
    case 4: return k == tkPlus || k == tkMinus;
    case 5: return k == tkMul || k == tkSlash;
    case 6: return k == tkPow || k == tkShl || k == tkShr;
  }
  return false;
}

std::unique_ptr<TExprNode> ErrorNode(TErr id, std::string detail = {}) {
  auto n = std::make_unique<TExprNode>();
  n->kind = TNodeKind::Error;
  n->err = {id, std::move(detail)};
  return n;
}

// number -> { digit | '+' | ',' | '-' | '.' }
// One "." or one "," is the decimal point (the other separator then is a
// thousands mark and dropped); no exponent (1E5 is an error). A float when
// it has a point or lies beyond the 32-bit range (2147483647 itself is a
// float), else an integer.
bool ParseNumberLiteral(std::string_view token, TValue& out) {
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  if (token.empty()) return false;
  int dots = 0, commas = 0;
  char lastSep = 0;
  for (char c : token) {
    if (c == '.') { ++dots; lastSep = c; }
    else if (c == ',') { ++commas; lastSep = c; }
    else if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return false;
  }
  std::string text;
  if (lastSep == '.' && dots == 1) {
    for (char c : token) if (c != ',') text += c;
  } else if (lastSep == ',' && commas == 1) {
    for (char c : token) if (c != '.') text += (c == ',' ? '.' : c);
  } else {
    text.assign(token);
  }
  // Plain decimal: sign, digits, optional point and fraction.
  size_t p = 0;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
  size_t digits = 0;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') { ++p; ++digits; }
  if (p < text.size() && text[p] == '.') {
    ++p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') { ++p; ++digits; }
  }
  if (digits == 0 || p != text.size()) return false;
  double v = std::strtod(text.c_str(), nullptr);
  if (text.find('.') != std::string::npos || v >= 2147483647.0 || v <= -2147483647.0) {
    out = TValue::Float(v);
  } else {
    double whole = std::floor(std::fabs(v) + 0.000000001);
    out = TValue::Integer(int32_t(v < 0 ? -whole : whole));
  }
  return true;
}

}  // namespace

// Reads one expression stretch into nodes, one token of look-ahead as the
// evaluator of the language does. After a parse error nothing more is read.
class TExprParser {
 public:
  TExprParser(TPasCalc& calc, TRange r) : calc_(calc), p_(r.b), e_(r.e) {}

  // expr -> level1, and then the end of the stretch
  std::unique_ptr<TExprNode> Parse(bool& trailingOk) {
    auto root = Level(1);
    // The evaluator reads one token past its look-ahead and wants the end
    // there: so one stray token after a complete expression is not
    // noticed ("1 2" is 1), while two are.
    if (!stop_) {
      const TToken* after = p_ < e_ ? p_ + 1 : p_;
      trailingOk = after >= e_;
    } else {
      trailingOk = false;
    }
    return root;
  }

 private:
  uint8_t Kind() const { return p_ < e_ ? p_->kind : uint8_t(tkEnd); }
  std::string_view Text() const { return p_ < e_ ? p_->text : std::string_view(); }
  void Next() { if (p_ < e_) ++p_; }

  std::unique_ptr<TExprNode> Fail(TErr id, std::string detail = {}) {
    stop_ = true;
    return ErrorNode(id, std::move(detail));
  }

  // levelN -> levelN+1 { operatorN levelN+1 }     (N from 1 to 6)
  std::unique_ptr<TExprNode> Level(int level) {
    if (level == 7) return Prefix();
    auto first = Level(level + 1);
    if (stop_ || !IsLevelOp(level, Kind())) return first;
    auto chain = std::make_unique<TExprNode>();
    chain->kind = TNodeKind::Chain;
    chain->a = std::move(first);
    while (!stop_ && IsLevelOp(level, Kind())) {
      uint8_t op = Kind();
      Next();
      chain->rest.emplace_back(op, Level(level + 1));
    }
    return chain;
  }

  // level7 -> [NOT | '+' | '-'] operand
  // One prefix operator at the most: "- -1" and "NOT NOT A" are errors,
  // and "-2 ^ 2" is (-2) ^ 2.
  std::unique_ptr<TExprNode> Prefix() {
    uint8_t k = Kind();
    if (k != tkNot && k != tkPlus && k != tkMinus) return Operand();
    Next();
    auto n = std::make_unique<TExprNode>();
    n->kind = TNodeKind::Prefix;
    n->op = k;
    n->a = Operand();
    return n;
  }

  // operand -> '(' level1 ')' | TRUE | FALSE | constant | name
  std::unique_ptr<TExprNode> Operand() {
    switch (Kind()) {
      case tkLParen: {
        if (++depth_ > kMaxExpressionNesting) return Fail(TErr::ExpressionNesting);
        Next();
        auto inner = Level(1);
        --depth_;
        if (stop_) return inner;
        if (Kind() != tkRParen) {
          // The inner expression runs before the error is raised.
          stop_ = true;
          auto seq = ErrorNode(TErr::CloseParenExpected);
          seq->kind = TNodeKind::Seq;
          seq->a = std::move(inner);
          return seq;
        }
        Next();
        return inner;
      }
      case tkTrue: case tkFalse: {
        auto n = std::make_unique<TExprNode>();
        n->value = TValue::Boolean(Kind() == tkTrue);
        Next();
        return n;
      }
      case tkConst: return Constant();
      case tkIdent: return Name();
      default: return Fail(TErr::UnknownOperator, std::string(Text()));
    }
  }

  // constant -> string | number
  // A string in single quotes is its text; one in double quotes keeps its
  // quotes and is a language key, looked up when an operator uses it.
  // Neither can hold a quote of either kind.
  std::unique_ptr<TExprNode> Constant() {
    std::string_view t = Text();
    auto n = std::make_unique<TExprNode>();
    if (t[0] == '\'' || t[0] == '"') {
      if (t.size() < 2 || (t.back() != '\'' && t.back() != '"')) return Fail(TErr::UnterminatedString, std::string(t));
      if (t[0] == '\'') n->value = TValue::String(std::string(t.substr(1, t.size() - 2)));
      else n->value = TValue::String(std::string(t));
    } else if (!ParseNumberLiteral(t, n->value)) {
      return Fail(TErr::InvalidNumber, std::string(t));
    }
    Next();
    return n;
  }

  // name -> NAME ['(' args ')'] | NAME [index [index]]
  // args -> [expr { ',' expr }]
  // A name followed by "(", or one of a function or a procedure, is a call
  // (so F is a call without parentheses); the others are variables.
  std::unique_ptr<TExprNode> Name() {
    auto n = std::make_unique<TExprNode>();
    n->name.assign(Text());
    bool nextIsParen = p_ + 1 < e_ && p_[1].kind == tkLParen;
    if (nextIsParen || calc_.Funcs.IndexOf(n->name) >= 0 || calc_.Procs.IndexOf(n->name) >= 0) {
      n->kind = TNodeKind::Call;
      Next();
      if (Kind() == tkLParen) {
        const TToken* b = p_ + 1;
        const TToken* close = MatchingClose(b, e_, tkRParen);
        if (close == e_) return Fail(TErr::InvalidFunctionParams, WriteOut(b, e_));
        n->argsRange = {b, close};
        if (b < close) {
          for (TRange r : SplitAtCommas(b, close)) {
            TCallArg arg;
            arg.unit = MakeUnit(r.b, r.e);
            arg.joined = JoinTexts(r.b, r.e);
            arg.joinedValid = IsValidVarName(arg.joined);
            n->args.push_back(std::move(arg));
          }
        }
        p_ = close;
        Next();
      }
      return n;
    }
    n->kind = TNodeKind::Name;
    n->arrayPrefix = n->name + "[";
    Next();
    bool unterminated;
    const TToken* p = p_;
    n->groups = ParseIndexGroups(p, e_, unterminated);
    if (unterminated) stop_ = true;
    else p_ = p;
    return n;
  }

  TPasCalc& calc_;
  const TToken* p_;
  const TToken* e_;
  bool stop_ = false;
  int depth_ = 0;
};

// The answer is false after any error, and when the expression did not
// reach the end of its stretch (the caller reports that as its own "Error
// in expression").
bool TPasCalc::Evaluate(TExprUnit& unit, TValue& out) {
  if (unit.range.Empty()) {
    Report(TErr::EmptyExpression, unit.range);
    return false;
  }
  if (!unit.parsed || unit.funcVersion != Funcs.Version() || unit.procSignature != Procs.Signature()) {
    if (unit.root) unit.retired.push_back(std::move(unit.root));
    TExprParser parser(*this, unit.range);
    unit.root = parser.Parse(unit.trailingOk);
    unit.parsed = true;
    unit.funcVersion = Funcs.Version();
    unit.procSignature = Procs.Signature();
  }
  if (!EnterNesting(unit.range)) return false;
  const TExprNode* root = unit.root.get();
  EvalNode(*root, out, unit.range);
  LeaveNesting();
  return errorCode_ == 0 && unit.trailingOk;
}

// Evaluates the expression of a statement; a failure is reported as the
// statement's "Error in expression" (the first error of a run is kept).
bool TPasCalc::EvaluateOrReport(TExprUnit& unit, TValue& out) {
  if (Evaluate(unit, out)) return true;
  Report(TErr::ErrorInExpression, unit.range);
  return false;
}

bool TPasCalc::EvaluateCondition(TExprUnit& unit, bool& cond) {
  TValue v;
  if (!EvaluateOrReport(unit, v)) return false;
  if (v.ToBoolean(cond)) return true;
  Report(TErr::InvalidCondition, unit.range);
  return false;
}

bool TPasCalc::EvaluateBound(TExprUnit& unit, int32_t& bound) {
  TValue v;
  if (!EvaluateOrReport(unit, v)) return false;
  if (v.ToInteger(bound)) return true;
  Report(TErr::InvalidLoopValue, unit.range);
  return false;
}

void TPasCalc::EvalNode(const TExprNode& n, TValue& out, TRange unit) {
  switch (n.kind) {
    case TNodeKind::Const:
      out = n.value;
      return;
    case TNodeKind::Error:
      Report(n.err, unit);
      return;
    case TNodeKind::Seq:
      EvalNode(*n.a, out, unit);
      Report(n.err, unit);
      return;
    case TNodeKind::Chain: {
      EvalNode(*n.a, out, unit);
      TValue r;
      for (const auto& [op, operand] : n.rest) {
        if (errorCode_) return;
        EvalNode(*operand, r, unit);
        if (errorCode_) return;
        if (!ApplyIntegerFast(op, out, r, out)) EvalBinary(op, out, r, out, unit);
      }
      return;
    }
    case TNodeKind::Prefix:
      EvalNode(*n.a, out, unit);
      if (errorCode_) return;
      EvalPrefix(n.op, out, unit);
      return;
    case TNodeKind::Name:
      EvalName(n, out, unit);
      return;
    case TNodeKind::Call:
      EvalCall(n, out, unit);
      return;
  }
}

void TPasCalc::EvalBinary(uint8_t op, TValue& l, TValue& r, TValue& out, TRange unit) {
  switch (ApplyBinary(op, l, r, out)) {
    case TOpStatus::Done: return;
    case TOpStatus::BadOperands: Report(TErr::InvalidOperands, unit, {TokenTableText(op)}); return;
    case TOpStatus::DivisionByZero: Report(TErr::DivisionByZero, unit); return;
  }
}

void TPasCalc::EvalPrefix(uint8_t op, TValue& v, TRange unit) {
  if (ApplyPrefix(op, v) != TOpStatus::Done) Report(TErr::InvalidOperands, unit, {TokenTableText(op)});
}

// Each piece of a group is evaluated and converted to an integer; the
// group's text is the integers joined by "," ("A[1, 2]" names "A[1,2]").
bool TPasCalc::EvalGroups(const std::vector<TIndexGroup>& groups, std::string* texts, TRange unit) {
  for (size_t g = 0; g < groups.size(); ++g) {
    const TIndexGroup& group = groups[g];
    if (group.unterminated) {
      Report(TErr::IndexCloseExpected, unit);
      return false;
    }
    std::string& text = texts[g];
    text.clear();
    for (size_t i = 0; i < group.pieces.size(); ++i) {
      TExprUnit& piece = *group.pieces[i];
      TValue v;
      if (!Evaluate(piece, v)) {
        Report(TErr::ErrorInIndex, unit, {WriteOut(piece.range.b, piece.range.e)});
        return false;
      }
      int32_t iv;
      if (!v.ToInteger(iv)) {
        Report(TErr::InvalidIndex, unit, {WriteOut(piece.range.b, piece.range.e)});
        return false;
      }
      if (i) text += ',';
      text += std::to_string(iv);
    }
  }
  return true;
}

bool TPasCalc::StringIndex(const std::string& index, size_t length, size_t& pos, TRange excerpt) {
  if (index.empty()) {
    Report(TErr::EmptyStringIndex, excerpt);
    return false;
  }
  if (index.find(',') != std::string::npos) {
    Report(TErr::InvalidStringIndex, excerpt);
    return false;
  }
  size_t i = index[0] == '-' ? 1 : 0;
  bool digits = i < index.size();
  int64_t v = 0;
  for (; digits && i < index.size(); ++i) {
    if (index[i] < '0' || index[i] > '9' || v > 100000000000LL) digits = false;
    else v = v * 10 + (index[i] - '0');
  }
  if (!digits) {
    Report(TErr::NotAStringIndex, excerpt, {index});
    return false;
  }
  if (index[0] == '-') v = -v;
  if (v < 1 || uint64_t(v) > length) {
    Report(TErr::StringIndexOutOfRange, excerpt, {index});
    return false;
  }
  pos = size_t(v - 1);
  return true;
}

// With one index group, a name that is a variable reads a character of its
// string (S[2]); otherwise the group names an array element (A[2]). Two
// groups read a character of an array element (A[1][2]).
void TPasCalc::EvalName(const TExprNode& n, TValue& out, TRange unit) {
  if (n.groups.empty()) {
    if (Vars.HasArrayNamed(n.name)) {
      Report(TErr::ArrayWithSameName, unit, {n.name});
      return;
    }
    if (!Vars.Get(n.name, out, &n.varHint)) Report(TErr::VariableNotFound, unit, {n.name});
    return;
  }
  std::string texts[2];
  if (!EvalGroups(n.groups, texts, unit)) return;
  bool exists = Vars.IndexOf(n.name, n.varHint) >= 0;
  std::string varName;
  const std::string* strIndex = nullptr;
  if (n.groups.size() == 1 && exists) {
    if (Vars.HasArrayNamed(n.name)) {
      Report(TErr::ArrayWithSameName, unit, {n.name});
      return;
    }
    varName = n.name;
    strIndex = &texts[0];
  } else if (n.groups.size() == 2 && exists) {
    Report(TErr::VariableWithSameName, unit, {n.name});
    return;
  } else {
    varName = n.arrayPrefix + texts[0] + "]";
    if (n.groups.size() == 2) strIndex = &texts[1];
  }
  if (!Vars.Get(varName, out)) {
    Report(TErr::VariableNotFound, unit, {varName});
    return;
  }
  if (!strIndex) return;
  if (!out.IsString()) {
    Report(TErr::InvalidVariableType, unit, {varName});
    return;
  }
  size_t pos;
  if (!StringIndex(*strIndex, out.s.size(), pos, unit)) return;
  char c = out.s[pos];
  out.s.assign(1, c);
}

// A call of a declared procedure, else of a built-in function. A built-in
// gets its arguments as records named "VAR" (the argument is a variable of
// the caller) or "VALUE"; after a successful call the "VAR" records' values
// are copied back into the variables they name.
void TPasCalc::EvalCall(const TExprNode& n, TValue& out, TRange unit) {
  int pi = Procs.IndexOf(n.name, n.procHint);
  if (pi >= 0) {
    // Held: the body may prepare text that empties the table.
    std::shared_ptr<const TProcedure> proc = Procs.Shared(pi);
    if (!CallProcedure(*proc, n.args, out, unit) && !errorCode_) Report(TErr::ErrorInProcedure, unit, {n.name});
    return;
  }
  int fi = n.funcHint;
  if (fi < 0 || fi >= Funcs.Count() || Funcs[fi].Name != n.name) fi = n.funcHint = Funcs.IndexOf(n.name);
  if (fi < 0) {
    Report(TErr::UnknownFunction, unit, {n.name});
    return;
  }
  TScriptFunction callback = Funcs[fi].Callback;
  TVarList args;
  int positions[16];
  std::vector<int> morePositions;
  for (size_t i = 0; i < n.args.size(); ++i) {
    const TCallArg& arg = n.args[i];
    TVar record;
    if (!Evaluate(*arg.unit, record.Value)) {
      Report(TErr::InvalidArgument, unit, {ToTokenString(arg.unit->range.b, arg.unit->range.e)});
      return;
    }
    int pos = arg.joinedValid ? Vars.IndexOf(arg.joined, arg.varHint) : -1;
    record.Name = pos >= 0 ? "VAR" : "VALUE";
    if (i < 16) positions[i] = pos;
    else morePositions.push_back(pos);
    args.Append(std::move(record));
  }
  TVar result;
  bool ok = false;
  std::string raised;
  bool hasRaised = false;
  try {
    ok = callback(*this, args, result);
  } catch (const std::exception& ex) {
    ok = false;
    hasRaised = true;
    raised = ex.what();
  } catch (...) {
    ok = false;
    hasRaised = true;
  }
  if (!ok) {
    if (hasRaised) Report(TErr::InvalidParametersRaised, unit, {n.name, raised});
    else Report(TErr::InvalidParameters, unit, {n.name});
    return;
  }
  for (size_t i = 0; i < n.args.size() && int(i) < args.Count(); ++i) {
    int pos = i < 16 ? positions[i] : morePositions[i - 16];
    if (pos >= 0 && pos < Vars.Count()) Vars[pos].Value = args[int(i)].Value;
  }
  out = std::move(result.Value);
}

}  // namespace kw
