// Nesting limits and the interpreter pool: hostile scripts stop with an
// error instead of exhausting the stack; nested event runs past the pool
// are refused.
#include <gtest/gtest.h>

#include "script/interpreter_pool.h"
#include "script/pascalc.h"
#include "script/script_context.h"

namespace kw {
namespace {

// Repeat returns n copies of s, or an empty string when n is 0.
std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(ScriptLimits, DeepNestingStopsWithAnError) {
  // Each script nests 100000, 5000 or 2000 levels deep, and each must stop with a ScriptNesting
  // error. The cases that define procedures or call F use PrepareAndRun.
  const int n = 100000;
  struct Case { std::string script; bool exec; };
  const Case cases[] = {
      {Repeat("BEGIN ", n) + "X := 1" + Repeat(" END", n), false},
      {"X := " + Repeat("(", n) + "1" + Repeat(")", n), false},
      {"X := " + Repeat("-(", n) + "1" + Repeat(")", n), false},
      {"X := " + Repeat("A[", 2000) + "1" + Repeat("]", 2000), false},
      {"X := " + Repeat("F(", 2000) + "1" + Repeat(")", 2000), true},
      {Repeat("IF TRUE THEN ", 5000) + "X := 1", false},
      {"X := 0; " + Repeat("WHILE X < 1 DO ", 5000) + "X := 1", false},
      {"PROCEDURE P(); BEGIN P() END; P()", true},
      {"FUNCTION F(A); BEGIN RESULT := F(A) + F(A) END; X := F(1)", true},
  };
  for (const Case& c : cases) {
    TPasCalc calc;
    // F returns its first argument. It is registered on every interpreter, although only the F(
    // case calls it.
    calc.RegisterFunction("F", [](TPasCalc&, TVarList& a, TVar& r) { r.Value = a[0].Value; return true; });
    if (c.exec) {
      calc.PrepareAndRun(c.script);
    } else {
      std::string tokens;
      calc.Prepare(c.script, tokens);
      calc.Run(tokens);
    }
    EXPECT_EQ(calc.ErrorCode(), ErrCode(TErr::ScriptNesting)) << c.script.substr(0, 60) << " " << calc.ErrorMessage();
  }
}

TEST(ScriptLimits, LongFlatExpressionsDoNotRecurse) {
  TPasCalc calc;
  std::string tokens;
  // These are 200001 terms in one flat chain. The run must succeed and X must end at 200000.
  calc.Prepare("X := 0" + Repeat(" + 1", 200000), tokens);
  EXPECT_TRUE(calc.Run(tokens));
  EXPECT_EQ(calc.Vars[0].Value.i, 200000);
}

TEST(InterpreterPool, NestedEventsUseTheNextEntryAndStopAtTheEnd) {
  TInterpreterPool pool;
  std::vector<std::string> log;
  ScriptContext().OnLogLine = [&](const std::string& l) { log.push_back(l); };
  // Before any level exists, the depth is 1 and the current interpreter is entry 0. Each
  // TEventLevel moves on to the next entry, so the nine levels use entries 1 to 9.
  EXPECT_EQ(pool.ScriptDepth(), 1);
  EXPECT_EQ(&pool.CurrentInterpreter(), &pool.Entry(0));
  std::vector<std::unique_ptr<TEventLevel>> levels;
  for (int i = 0; i < 9; ++i) {
    levels.push_back(std::make_unique<TEventLevel>(pool));
    EXPECT_TRUE(levels.back()->Entered());
    EXPECT_EQ(&pool.CurrentInterpreter(), &pool.Entry(i + 1));
  }
  // The tenth level is refused. It leaves the depth at 10 and logs a single line.
  TEventLevel refused(pool);
  EXPECT_FALSE(refused.Entered());
  EXPECT_EQ(pool.ScriptDepth(), 10);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("nested deeper than 9 levels"), std::string::npos);
  // Destroying the levels brings the depth back to 1.
  levels.clear();
  EXPECT_EQ(pool.ScriptDepth(), 1);
  // The hook is cleared because it refers to the local log.
  ScriptContext().OnLogLine = nullptr;
}

// Event runs nest the pool's interpreters on one stack: a chain of them,
// each well below the limit on its own, stops once their levels together
// pass it, while the same chain of interpreters that count alone runs.
TEST(ScriptLimits, NestingCountsAcrossThePoolsInterpreters) {
  // The script wraps a call to DEEPER in 100 BEGIN/END pairs.
  const std::string script = Repeat("BEGIN ", 100) + "X := DEEPER()" + Repeat(" END", 100);
  auto chainStops = [&](const std::vector<TPasCalc*>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
      // DEEPER on interpreter i runs the same script on interpreter i + 1, and the last
      // interpreter just returns true. This stacks kSize times 100 levels across the chain. The
      // lambda holds the chain by reference, which stays valid for the call.
      chain[i]->RegisterFunction("DEEPER", [&chain, &script, i](TPasCalc&, TVarList&, TVar& r) {
        r.Value = TValue::Integer(1);
        return i + 1 == chain.size() || chain[i + 1]->PrepareAndRun(script);
      });
    }
    chain[0]->PrepareAndRun(script);
    // The chain counts as stopped if any interpreter in it reports ScriptNesting.
    for (TPasCalc* calc : chain)
      if (calc->ErrorCode() == ErrCode(TErr::ScriptNesting)) return true;
    return false;
  };
  TInterpreterPool pool;
  std::vector<TPasCalc*> pooled;
  for (int i = 0; i < TInterpreterPool::kSize; ++i) pooled.push_back(&pool.Entry(i));
  EXPECT_TRUE(chainStops(pooled));
  // Once the inner run fails, DEEPER returns false, so the first pooled interpreter reports its
  // own call as invalid parameters rather than as nesting.
  EXPECT_EQ(pool.Entry(0).ErrorCode(), ErrCode(TErr::InvalidParameters));

  std::vector<std::unique_ptr<TPasCalc>> own;
  std::vector<TPasCalc*> alone;
  for (int i = 0; i < TInterpreterPool::kSize; ++i) {
    own.push_back(std::make_unique<TPasCalc>());
    alone.push_back(own.back().get());
  }
  // Separately created interpreters each count only their own 100 levels, so the same chain
  // finishes without error.
  EXPECT_FALSE(chainStops(alone));
  EXPECT_EQ(alone[0]->ErrorCode(), 0) << alone[0]->ErrorMessage();
}

TEST(ScriptCache, PreparingTheSameTextReusesItsTokens) {
  TPasCalc calc;
  std::string a, b;
  calc.Prepare("X := 1; PROCEDURE P(); BEGIN END; Y := 2", a);
  calc.Prepare("X := 1; PROCEDURE P(); BEGIN END; Y := 2", b);
  // Preparing identical text gives identical tokens, and P is not added a second time.
  EXPECT_EQ(a, b);
  EXPECT_EQ(calc.Procs.Count(), 1);
  // A text holding byte 127 is a token string already.
  std::string again;
  // Passing a token string to Prepare returns it unchanged.
  calc.Prepare(a, again);
  EXPECT_EQ(again, a);
}

}  // namespace
}  // namespace kw
