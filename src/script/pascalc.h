// TPasCalc, the script interpreter: its variable, function and procedure
// tables, preparation of script text (declarations, USES and INCLUDE),
// statements, expressions, procedure calls and the first-error record with
// its error-log line.
//
// Where it lives: pascalc.cpp (tables, error record, limits, cache of
// parsed texts), preparation.cpp (Prepare, Run, USES, INCLUDE),
// evaluator.cpp (expressions), statements.cpp (blocks, compound statements,
// labels, jumps), assignment.cpp, conditionals.cpp (IF, CASE), loops.cpp
// (FOR, WHILE, REPEAT), procedures.cpp (declarations and calls). Each
// statement is parsed and run in the same file.
//
// Limits (each stops the script with an error instead of exhausting the
// stack): parentheses and prefix operators nested 128 deep in one
// expression; blocks, evaluations and calls nested 512 deep at run time
// across all interpreters of a pool; procedure calls nested 128 deep; USES
// and INCLUDE nested 16 files deep (a file that reaches itself is refused).
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/compiled.h"
#include "script/func_list.h"
#include "script/run_state.h"
#include "script/script_errors.h"
#include "script/var_list.h"

namespace kw {

enum class TPendingJump : uint8_t { None, Break, Continue, Exit, Goto };

// The keyword of a pending jump, for messages ("BREAK outside loop").
const char* JumpKeyword(TPendingJump jump);

class TPasCalc {
 public:
  // An interpreter of its own: its nesting is counted alone.
  TPasCalc();
  // An interpreter that counts its nesting with the others sharing `run`
  // (the interpreters of a pool); `run` outlives it.
  explicit TPasCalc(TRunState& run);
  ~TPasCalc();
  TPasCalc(const TPasCalc&) = delete;
  TPasCalc& operator=(const TPasCalc&) = delete;

  TVarList Vars;
  TFuncList Funcs;
  TProcList Procs;

  // The tables through trimmed, ASCII-upper-cased names.
  bool GetVariable(std::string_view name, TVar& record);
  bool SetVariable(std::string_view name, const TValue& value);
  bool RegisterFunction(std::string_view name, TScriptFunction entry);

  // Resets the run state, empties the procedure table and gives the
  // prepared body of `source` (declarations out, USES/INCLUDE read).
  void Prepare(const std::string& source, std::string& tokenString);
  // Runs a token string as a block; true when no error was recorded.
  bool Run(const std::string& tokenString);
  // Prepares and runs; the text's own procedures can be called.
  bool PrepareAndRun(const std::string& source);
  // Keeps the first error of a run and writes its error-log line. `text`
  // is a token string (written out as the excerpt). For errors of the
  // game's own (a value a property refuses); the interpreter's are TErr.
  void ReportError(const std::string& message, const std::string& text, int code);

  int ErrorCode() const { return errorCode_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const std::string& ErrorExcerpt() const { return errorExcerpt_; }
  int BlockDepth() const { return blockDepth_; }
  TRunState& RunState() { return run_; }
  TPendingJump PendingJump() const { return pendingJump_; }

  // Evaluates a token string as one expression (for built-ins).
  bool EvaluateText(const std::string& tokenString, TValue& value);

  // Test-only: stops runs after this many statements and loop passes
  // (0: no budget), so arbitrary scripts can be run to completion.
  void SetStepBudgetForTesting(uint64_t steps) { stepBudget_ = steps; stepsLeft_ = steps; }

 private:
  void ResetRunState();
  std::shared_ptr<TCompiledText> Compiled(const std::string& tokenString);
  // The first error of a run: `id`'s code and message with its details.
  void Report(TErr id, TRange excerpt, std::initializer_list<std::string_view> details = {});
  void Report(const TParseError& error, TRange excerpt) { Report(error.id, excerpt, {error.detail}); }
  void Record(int code, std::string message, TRange excerpt);
  bool EnterNesting(TRange excerpt) {
    if (run_.Enter(static_cast<const char*>(__builtin_frame_address(0)))) return true;
    Report(TErr::ScriptNesting, excerpt);
    return false;
  }
  void LeaveNesting() { run_.Leave(); }
  bool Step(TRange excerpt);

  // Preparation (preparation.cpp)
  bool PrepareTokens(const std::string& tokenString, std::string& body, bool keepStatements);
  bool ReadUsedFile(TRange stmt, std::string& body, bool keepStatements);
  std::string TokenStringOf(const std::string& source);

  // Expressions (evaluator.cpp)
  bool Evaluate(TExprUnit& unit, TValue& out);
  bool EvaluateOrReport(TExprUnit& unit, TValue& out);
  // A statement's condition (IF, WHILE, UNTIL) or loop bound (FOR): the
  // expression converted, its failures reported.
  bool EvaluateCondition(TExprUnit& unit, bool& cond);
  bool EvaluateBound(TExprUnit& unit, int32_t& bound);
  void EvalNode(const TExprNode& n, TValue& out, TRange unit);
  void EvalName(const TExprNode& n, TValue& out, TRange unit);
  void EvalCall(const TExprNode& n, TValue& out, TRange unit);
  bool EvalGroups(const std::vector<TIndexGroup>& groups, std::string* texts, TRange unit);
  // The 0-based position of a string index text (one integer, 1 to
  // `length`); reports and answers false otherwise.
  bool StringIndex(const std::string& index, size_t length, size_t& pos, TRange excerpt);
  void EvalBinary(uint8_t op, TValue& l, TValue& r, TValue& out, TRange unit);
  void EvalPrefix(uint8_t op, TValue& v, TRange unit);

  // Statements: blocks, compound statements, labels and jumps
  // (statements.cpp), assignments (assignment.cpp), IF and CASE
  // (conditionals.cpp), FOR, WHILE and REPEAT (loops.cpp).
  void ExecBlock(TBlock& block);
  void ExecStmt(TStmt& s);
  void ExecAssign(TStmt& s);
  bool CharAssign(const std::string& var, const std::string& index, const TValue& v, TRange excerpt);
  void ExecIf(TStmt& s);
  void ExecCase(TStmt& s);
  void ExecFor(TStmt& s);
  void ExecWhile(TStmt& s);
  void ExecRepeat(TStmt& s);
  // Handles a jump after a loop body; true when the loop ends.
  bool LoopJumpEnds();

  // Procedures (procedures.cpp)
  bool DeclareProcedure(TRange heading, const TToken*& p, const TToken* end);
  bool CallProcedure(const TProcedure& proc, const std::vector<TCallArg>& args, TValue& out, TRange unit);

  std::unique_ptr<TRunState> ownRun_;  // a standalone interpreter's own
  TRunState& run_;
  int errorCode_ = 0;
  std::string errorMessage_, errorExcerpt_;
  int blockDepth_ = -1;
  TPendingJump pendingJump_ = TPendingJump::None;
  std::string gotoLabel_;
  std::string cacheSource_, cacheTokens_;
  std::unordered_map<std::string, std::shared_ptr<TCompiledText>> compiled_;
  std::vector<std::filesystem::path> fileStack_;
  std::vector<std::unique_ptr<TVarList>> snapshots_, asides_;
  int callDepth_ = 0;
  uint64_t stepBudget_ = 0, stepsLeft_ = 0;
};

}  // namespace kw
