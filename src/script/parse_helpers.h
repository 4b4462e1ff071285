// What the parsers of expressions, statements and declarations share: the
// one bracket matcher, the searches and splits built on it, index groups,
// and the statement reader that cuts a block into statements.
//
// The language finds most of its keywords by plain search, without regard
// to nesting: an IF's condition runs to the first THEN of the statement, a
// FOR's bounds to the first TO and DO, a REPEAT's body to the first UNTIL.
// Only brackets (here) and blocks (the statement reader) are counted.
#pragma once

#include <memory>
#include <vector>

#include "script/compiled.h"
#include "script/script_errors.h"

namespace kw {

// Which brackets count as nesting.
enum class TBrackets : uint8_t { Parens, Square, Both };

// The bracket matcher. Walks [b, e) starting at nesting `depth` and answers
// the first token of kind `stop` met at depth zero: a closing bracket that
// brings the depth down to zero, or any other kind while the depth is zero.
// Opening and closing brackets of `which` count; with Both, "(" and "["
// share one depth (so "(]" balances). `e` when there is none.
const TToken* ScanBrackets(const TToken* b, const TToken* e, TBrackets which, uint8_t stop, int depth);

// The bracket that closes the one just before `b` (`e` when none).
inline const TToken* MatchingClose(const TToken* b, const TToken* e, uint8_t close) {
  return ScanBrackets(b, e, close == tkRParen ? TBrackets::Parens : TBrackets::Square, close, 1);
}

// The first token of kind `k` in [b, e) outside parentheses and brackets.
inline const TToken* FindOutsideBrackets(const TToken* b, const TToken* e, uint8_t k) {
  return ScanBrackets(b, e, TBrackets::Both, k, 0);
}

// [b, e) cut at the commas outside parentheses and brackets (one empty
// piece for an empty range).
std::vector<TRange> SplitAtCommas(const TToken* b, const TToken* e);

// The first token of kind k1 or k2 in [b, e), nesting not counted; none
// when there is no such token.
const TToken* FindKind(const TToken* b, const TToken* e, uint8_t k1, uint8_t k2);
inline const TToken* FindKind(const TToken* b, const TToken* e, uint8_t k) { return FindKind(b, e, k, k); }

std::unique_ptr<TExprUnit> MakeUnit(const TToken* b, const TToken* e);

// Reads up to two index groups (A[1][2]) from `p` and leaves `p` after
// them. An unterminated group ends the list, marked "] expected", with `p`
// at `e`.
std::vector<TIndexGroup> ParseIndexGroups(const TToken*& p, const TToken* e, bool& unterminated);

// A label: a name, or a constant made of identifier characters only (10:).
bool IsLabelToken(const TToken& t);

struct TStatementRead {
  TRange stmt;         // the statement's tokens, empty at the end
  const TToken* next;  // past the stop token
  TErr error;          // the depths were off at the end of the text
  bool stoppedAtElse;
};

// The statement reader: the next statement from `p`, the tokens up to ";"
// (or ELSE) outside BEGIN|CASE ... END and REPEAT ... UNTIL; leading ";"
// are skipped. Only these two depths count (not brackets, not IF): a stray
// END or UNTIL, or one missing at the end of the text, is the reader's
// error.
TStatementRead ReadStatement(const TToken* p, const TToken* end, bool stopAtElse);

}  // namespace kw
