/*
 * Tracks how deeply event runs nest and hands each level its own interpreter: EnterEvent and
 * LeaveEvent move depth_, which picks the current pool entry. A lazily created process-wide pool
 * holds the interpreters.
 */
#include "script/interpreter_pool.h"

#include "script/script_context.h"

namespace kw {

TInterpreterPool::TInterpreterPool() {
  for (auto& p : pool_) p = std::make_unique<TPasCalc>(runState_);
}

bool TInterpreterPool::EnterEvent() {
  // At depth 10 every entry is taken, so at most nine events nest.
  if (depth_ >= kSize) {
    TScriptContext& ctx = ScriptContext();
    WriteErrorLogLine("Event runs nested deeper than " + std::to_string(kSize - 1) + " levels, event refused (in " +
                      DescribeElement(ctx.CurrentElement) + ") " + ctx.EventName);
    return false;
  }
  ++depth_;
  return true;
}

void TInterpreterPool::LeaveEvent() {
  // Depth never drops below 1, keeping entry 0 current outside events.
  if (depth_ > 1) --depth_;
}

void TInterpreterPool::ForEach(const std::function<void(TPasCalc&)>& fn) {
  for (auto& p : pool_) fn(*p);
}

namespace {

std::unique_ptr<TInterpreterPool>& PoolHolder() {
  static std::unique_ptr<TInterpreterPool> pool;
  return pool;
}

}  // namespace

TInterpreterPool& InterpreterPool() {
  auto& pool = PoolHolder();
  // A call after DestroyInterpreterPool builds a fresh pool.
  if (!pool) pool = std::make_unique<TInterpreterPool>();
  return *pool;
}

void DestroyInterpreterPool() { PoolHolder().reset(); }

}  // namespace kw
