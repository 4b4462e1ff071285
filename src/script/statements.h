// The parsing of statements into TStmt forms, shared by the files that
// parse and run them: statements.cpp (blocks, compound statements, labels,
// jumps), assignment.cpp, conditionals.cpp (IF, CASE) and loops.cpp (FOR,
// WHILE, REPEAT). The running side is TPasCalc's (pascalc.h).
#pragma once

#include <memory>
#include <string>

#include "script/compiled.h"
#include "script/script_errors.h"

namespace kw {

// One statement, of the range the statement reader gave.
std::unique_ptr<TStmt> ParseStatement(TRange r);
// The statements of a block's range, read the first time the block runs.
void ParseBlock(TBlock& block);
// The block of a statement part, made the first time it runs.
TBlock& SubBlock(std::unique_ptr<TBlock>& holder, TRange range);
void SetError(TStmt& s, TErr id, std::string detail = {});

// The statement families; each sets `s.kind` (or an error) from `s.range`,
// whose first token is the family's keyword (or the name).
void ParseAssignOrCall(TStmt& s);
void ParseIf(TStmt& s);
void ParseCase(TStmt& s);
void ParseFor(TStmt& s);
void ParseWhile(TStmt& s);
void ParseRepeat(TStmt& s);

}  // namespace kw
