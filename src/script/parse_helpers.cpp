/*
 * Finds tokens in a token range while counting only bracket nesting. ScanBrackets is the one
 * matcher: MatchingClose and FindOutsideBrackets call it with a start depth, SplitAtCommas calls
 * FindOutsideBrackets in a loop, and ParseIndexGroups uses both to read index groups.
 * ReadStatement does not count brackets; it counts BEGIN|CASE … END and REPEAT … UNTIL instead.
 */
#include "script/parse_helpers.h"

#include "script/var_list.h"

namespace kw {

namespace {

// With Parens only "(" opens, with Square only "[", and with Both either one; Closes follows the
// same rule.
bool Opens(TBrackets which, uint8_t k) {
  return (k == tkLParen && which != TBrackets::Square) || (k == tkLBracket && which != TBrackets::Parens);
}

bool Closes(TBrackets which, uint8_t k) {
  return (k == tkRParen && which != TBrackets::Square) || (k == tkRBracket && which != TBrackets::Parens);
}

bool AllIdentChars(std::string_view t) {
  if (t.empty()) return false;
  for (unsigned char c : t)
    if (!IsIdentChar(c)) return false;
  return true;
}

}  // namespace

const TToken* ScanBrackets(const TToken* b, const TToken* e, TBrackets which, uint8_t stop, int depth) {
  for (const TToken* t = b; t < e; ++t) {
    if (Opens(which, t->kind)) {
      ++depth;
    } else if (Closes(which, t->kind)) {
      // A closing bracket returns only when it brings the depth to zero. From depth 1 over "a [ b
      // ] ]" the first "]" goes from 2 to 1 and the second, at 0, is returned.
      if (--depth == 0 && t->kind == stop) return t;
    } else if (depth == 0 && t->kind == stop) {
      // A stop kind that is not a counted bracket matches only at depth zero.
      return t;
    }
  }
  return e;
}

std::vector<TRange> SplitAtCommas(const TToken* b, const TToken* e) {
  std::vector<TRange> parts;
  const TToken* start = b;
  for (;;) {
    const TToken* comma = FindOutsideBrackets(start, e, tkComma);
    // Each piece is pushed, including an empty one, so "a , , b" gives three pieces.
    parts.push_back({start, comma});
    if (comma == e) return parts;
    start = comma + 1;
  }
}

const TToken* FindKind(const TToken* b, const TToken* e, uint8_t k1, uint8_t k2) {
  for (const TToken* t = b; t < e; ++t)
    if (t->kind == k1 || t->kind == k2) return t;
  return nullptr;
}

std::unique_ptr<TExprUnit> MakeUnit(const TToken* b, const TToken* e) {
  auto u = std::make_unique<TExprUnit>();
  u->range = {b, e};
  return u;
}

// index -> '[' expr { ',' expr } ']'
std::vector<TIndexGroup> ParseIndexGroups(const TToken*& p, const TToken* e, bool& unterminated) {
  std::vector<TIndexGroup> groups;
  unterminated = false;
  // At most two groups are read; a third "[" is left at `p` for the caller.
  while (groups.size() < 2 && p < e && p->kind == tkLBracket) {
    TIndexGroup g;
    const TToken* b = p + 1;
    const TToken* close = MatchingClose(b, e, tkRBracket);
    if (close == e) {
      // The unterminated group has no pieces.
      g.unterminated = true;
      groups.push_back(std::move(g));
      unterminated = true;
      p = e;
      return groups;
    }
    for (TRange r : SplitAtCommas(b, close)) g.pieces.push_back(MakeUnit(r.b, r.e));
    groups.push_back(std::move(g));
    p = close + 1;
  }
  return groups;
}

bool IsLabelToken(const TToken& t) {
  // The constant's text must be non-empty, and each of its bytes must pass IsIdentChar.
  return t.kind == tkIdent || (t.kind == tkConst && AllIdentChars(t.text));
}

// stat -> { token } (';' | ELSE | end of text)
TStatementRead ReadStatement(const TToken* p, const TToken* end, bool stopAtElse) {
  while (p < end && p->kind == tkSemicolon) ++p;
  const TToken* b = p;
  int blocks = 0, loops = 0;
  for (; p < end; ++p) {
    uint8_t k = p->kind;
    // The stop token ends the statement only when both depths are zero, and `next` skips past it.
    if (blocks == 0 && loops == 0 && (k == tkSemicolon || (stopAtElse && k == tkElse)))
      return {{b, p}, p + 1, TErr::None, k == tkElse};
    // CASE opens a block that END closes, as BEGIN does.
    if (k == tkBegin || k == tkCase) ++blocks;
    else if (k == tkEndKw) --blocks;
    else if (k == tkRepeat) ++loops;
    else if (k == tkUntil) --loops;
  }
  // Blocks are checked before loops, so "BEGIN REPEAT" reports EndExpected.
  TErr err = blocks > 0   ? TErr::EndExpected
             : blocks < 0 ? TErr::TooManyEnd
             : loops > 0  ? TErr::UntilExpected
             : loops < 0  ? TErr::TooManyUntil
                          : TErr::None;
  // When only ";" remained, the range is empty and there is no error; PrepareTokens takes this as
  // the end.
  return {{b, end}, end, err, false};
}

}  // namespace kw
