// Blocks and the statements that shape the flow between them: the block
// runner, compound statements, labels and the jumps (BREAK, CONTINUE,
// EXIT, GOTO). Each is parsed and run here; the other statements have
// files of their own (statements.h).
#include "script/statements.h"

#include "script/parse_helpers.h"
#include "script/pascalc.h"

namespace kw {

const char* JumpKeyword(TPendingJump jump) {
  switch (jump) {
    case TPendingJump::Break: return TokenTableText(tkBreak);
    case TPendingJump::Continue: return TokenTableText(tkContinue);
    case TPendingJump::Exit: return TokenTableText(tkExit);
    case TPendingJump::Goto: return TokenTableText(tkGoto);
    default: return "";
  }
}

void SetError(TStmt& s, TErr id, std::string detail) {
  s.kind = TStmtKind::Error;
  s.err = {id, std::move(detail)};
}

TBlock& SubBlock(std::unique_ptr<TBlock>& holder, TRange range) {
  if (!holder) {
    holder = std::make_unique<TBlock>();
    holder->range = range;
  }
  return *holder;
}

namespace {

// compound -> BEGIN block END
void ParseCompound(TStmt& s) {
  const TRange r = s.range;
  if (r.Size() < 2 || r.e[-1].kind != tkEndKw) return SetError(s, TErr::EndExpected);
  s.kind = TStmtKind::Compound;
  s.sub1 = {r.b + 1, r.e - 1};
}

// jumpstat -> BREAK | CONTINUE | EXIT
void ParseJump(TStmt& s) {
  const TToken* b = s.range.b;
  if (s.range.Size() != 1) return SetError(s, TErr::InvalidJump, TokenTableText(b->kind));
  s.kind = TStmtKind::Jump;
  s.jump = b->kind;
}

// gotostat -> GOTO label
void ParseGoto(TStmt& s) {
  const TRange r = s.range;
  if (r.Size() < 2 || !IsLabelToken(r.b[1])) return SetError(s, TErr::InvalidGotoLabel);
  if (r.Size() > 2) return SetError(s, TErr::GotoError);
  s.kind = TStmtKind::Goto;
  s.label.assign(r.b[1].text);
}

}  // namespace

// statement -> [label ':'] (assignment | callstat | compound | ifstat | forstat
//              | whilestat | repeatstat | casestat | jumpstat | gotostat)
std::unique_ptr<TStmt> ParseStatement(TRange r) {
  auto sp = std::make_unique<TStmt>();
  TStmt& s = *sp;
  s.range = r;
  const TToken* b = r.b;
  if (r.Size() >= 2 && b[1].kind == tkColon) {
    s.hasLabel = true;
    s.label.assign(b[0].text);
    // Reached by ordinary flow, a labelled statement runs what follows its
    // label (GOTO finds it by the label alone). A first token that cannot
    // be a label ("X[1]: ...") leaves the statement to its keyword.
    s.labelRunsRest = IsLabelToken(b[0]);
    if (s.labelRunsRest) return sp;
  }
  switch (b->kind) {
    case tkIdent: ParseAssignOrCall(s); break;
    case tkBegin: ParseCompound(s); break;
    case tkIf: ParseIf(s); break;
    case tkFor: ParseFor(s); break;
    case tkWhile: ParseWhile(s); break;
    case tkRepeat: ParseRepeat(s); break;
    case tkCase: ParseCase(s); break;
    case tkBreak: case tkContinue: case tkExit: ParseJump(s); break;
    case tkGoto: ParseGoto(s); break;
    case tkEndKw: SetError(s, TErr::TooManyEnd); break;
    case tkElse: SetError(s, TErr::ElseWithoutIf); break;
    default: SetError(s, TErr::InvalidStatement, std::string(b->text)); break;
  }
  return sp;
}

// block -> { stat ';' }
void ParseBlock(TBlock& block) {
  block.parsed = true;
  const TToken* p = block.range.b;
  const TToken* e = block.range.e;
  for (;;) {
    TStatementRead r = ReadStatement(p, e, false);
    if (r.error != TErr::None) {
      // The reader's error stands as the block's last statement: the
      // statements before it run first.
      auto s = std::make_unique<TStmt>();
      s->range = r.stmt;
      s->readerError = true;
      SetError(*s, r.error);
      block.stmts.push_back(std::move(s));
      return;
    }
    if (r.stmt.Empty()) return;
    block.stmts.push_back(ParseStatement(r.stmt));
    p = r.next;
  }
}

void TPasCalc::ExecBlock(TBlock& block) {
  if (!EnterNesting(block.range)) return;
  if (!block.parsed) ParseBlock(block);
  // A nested block that is only BEGIN ... END (loop and procedure bodies)
  // runs its inner block directly: below the outermost block the extra
  // level changes nothing a script can see.
  if (blockDepth_ >= 0 && block.stmts.size() == 1) {
    TStmt& only = *block.stmts[0];
    if (only.kind == TStmtKind::Compound && !only.labelRunsRest && !only.readerError && Step(only.range)) {
      ExecBlock(SubBlock(only.block1, only.sub1));
      LeaveNesting();
      return;
    }
  }
  ++blockDepth_;
  const size_t n = block.stmts.size();
  size_t i = 0;
  TStmt* restOf = nullptr;
  TRange last = block.range;
  while (errorCode_ == 0) {
    if (restOf) {
      // The target of a GOTO: the part after its label.
      TStmt& t = *restOf;
      restOf = nullptr;
      last = t.range;
      if (t.range.Size() > 2) {
        if (!t.afterLabel) t.afterLabel = ParseStatement({t.range.b + 2, t.range.e});
        ExecStmt(*t.afterLabel);
      }
    } else {
      if (i >= n) break;
      TStmt& s = *block.stmts[i++];
      last = s.range;
      ExecStmt(s);
    }
    if (pendingJump_ == TPendingJump::None) continue;
    if (errorCode_) break;
    if (blockDepth_ == 0 && (pendingJump_ == TPendingJump::Break || pendingJump_ == TPendingJump::Continue)) {
      Report(TErr::JumpOutsideLoop, last, {JumpKeyword(pendingJump_)});
      break;
    }
    if (pendingJump_ != TPendingJump::Goto) break;
    // A GOTO looks for its label in this block, from the first statement,
    // and else leaves the block to look in the enclosing one: a label can
    // be reached from inside nested blocks, never from outside.
    bool found = false;
    for (size_t j = 0; j < n; ++j) {
      TStmt& t = *block.stmts[j];
      if (t.readerError) {
        Report(t.err, t.range);
        break;
      }
      if (t.hasLabel && t.label == gotoLabel_) {
        pendingJump_ = TPendingJump::None;
        restOf = &t;
        i = j + 1;
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  --blockDepth_;
  if (blockDepth_ < 0 && pendingJump_ == TPendingJump::Goto && errorCode_ == 0)
    Report(TErr::LabelNotFound, block.range, {gotoLabel_});
  LeaveNesting();
}

void TPasCalc::ExecStmt(TStmt& s) {
  if (!Step(s.range)) return;
  if (s.labelRunsRest) {
    if (s.range.Size() <= 2) return;
    if (!s.afterLabel) s.afterLabel = ParseStatement({s.range.b + 2, s.range.e});
    ExecStmt(*s.afterLabel);
    return;
  }
  switch (s.kind) {
    case TStmtKind::Error: Report(s.err, s.range); return;
    case TStmtKind::AssignOrCall: ExecAssign(s); return;
    case TStmtKind::Compound: ExecBlock(SubBlock(s.block1, s.sub1)); return;
    case TStmtKind::If: ExecIf(s); return;
    case TStmtKind::For: ExecFor(s); return;
    case TStmtKind::While: ExecWhile(s); return;
    case TStmtKind::Repeat: ExecRepeat(s); return;
    case TStmtKind::Case: ExecCase(s); return;
    case TStmtKind::Jump:
      // Taken by the innermost loop (BREAK, CONTINUE), the procedure call
      // (EXIT) or the end of the run.
      pendingJump_ = s.jump == tkBreak      ? TPendingJump::Break
                     : s.jump == tkContinue ? TPendingJump::Continue
                                            : TPendingJump::Exit;
      return;
    case TStmtKind::Goto:
      pendingJump_ = TPendingJump::Goto;
      gotoLabel_ = s.label;
      return;
  }
}

}  // namespace kw
