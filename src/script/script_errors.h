// Every error a script can stop with, declared once: its name, the code the
// interpreter records (and kwscript prints) and its message. A message's
// "{}" marks are filled, in order, with the details of the error (a name,
// a token, a file name).
//
// Codes 1 to 29 are the language's own and several messages share one;
// code 27 marks the limits this interpreter sets on nesting, 30 the step
// budget of tests. The messages are kept byte for byte as games' error logs
// have always shown them, misspellings and odd blanks included ("Too many
// ELSEin CASE statement", "Variable not found :" without a blank for a
// character assignment, the Cyrillic "op" in the FOR message).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace kw {

enum class TErr : uint8_t {
  None,
  // Expressions
  EmptyExpression,
  UnknownOperator,
  InvalidNumber,
  CloseParenExpected,
  UnterminatedString,
  InvalidFunctionParams,
  ErrorInIndex,
  InvalidIndex,
  IndexCloseExpected,
  VariableNotFound,
  VariableWithSameName,
  ArrayWithSameName,
  InvalidVariableType,
  EmptyStringIndex,
  InvalidStringIndex,
  NotAStringIndex,
  StringIndexOutOfRange,
  UnknownFunction,
  InvalidArgument,
  InvalidParameters,
  InvalidParametersRaised,
  ErrorInProcedure,
  InvalidOperands,
  DivisionByZero,
  // Statements
  ErrorInExpression,
  FoundUnexpected,
  InvalidTargetName,
  TargetNotFound,
  CharacterExpected,
  CharacterOutOfRange,
  EndExpected,
  TooManyEnd,
  UntilExpected,
  TooManyUntil,
  InvalidStatement,
  ElseWithoutIf,
  ThenExpected,
  InvalidCondition,
  ToExpected,
  ForVariableExpected,
  ForAssignExpected,
  DoExpected,
  InvalidLoopValue,
  ForVariableMissing,
  OfExpected,
  ErrorInCase,
  CaseTooManyElse,
  CaseColonExpected,
  CaseRangeExpected,
  CaseTypecast,
  InvalidJump,
  InvalidGotoLabel,
  GotoError,
  JumpOutsideLoop,
  LabelNotFound,
  // Declarations, procedure calls, USES and INCLUDE
  InvalidProcedureName,
  DuplicateProcedure,
  ParenExpected,
  InvalidFunctionCall,
  WrongArgumentCount,
  DuplicateVariable,
  MustReturnResult,
  InvalidFileName,
  CannotOpenFile,
  RecursiveFile,
  // Limits of this interpreter
  ExpressionNesting,
  ScriptNesting,
  CallNesting,
  StepBudget,
  Count
};

struct TErrEntry {
  TErr id;
  int code;
  std::string_view text;
};

// In the order of TErr (checked below).
inline constexpr TErrEntry kErrTable[] = {
    {TErr::None, 0, ""},
    {TErr::EmptyExpression, 1, "Empty string - not expression"},
    {TErr::UnknownOperator, 1, "Unknown or invalid operator in expression: {}"},
    {TErr::InvalidNumber, 1, "Invalid number: {}"},
    {TErr::CloseParenExpected, 2, "')' expected"},
    {TErr::UnterminatedString, 6, "Unterminated string: {}"},
    {TErr::InvalidFunctionParams, 1, "Invalid function params: {}"},
    {TErr::ErrorInIndex, 1, "Error in expression: {}"},
    {TErr::InvalidIndex, 5, "Invalid index: {}"},
    {TErr::IndexCloseExpected, 21, "] expected"},
    {TErr::VariableNotFound, 3, "Variable not found: {}"},
    {TErr::VariableWithSameName, 24, "Variable with same name exist : {}"},
    {TErr::ArrayWithSameName, 24, "Array with same name exist : {}"},
    {TErr::InvalidVariableType, 5, "Invalid variable type: {}"},
    {TErr::EmptyStringIndex, 19, "Empty string index"},
    {TErr::InvalidStringIndex, 19, "Invalid string index"},
    {TErr::NotAStringIndex, 19, "Invalid string index : {}"},
    {TErr::StringIndexOutOfRange, 19, "String index out of range: {}"},
    {TErr::UnknownFunction, 8, "Unknown function: {}"},
    {TErr::InvalidArgument, 7, "Invalid expression in function params: {}"},
    {TErr::InvalidParameters, 7, "Invalid parameters, function {}"},
    {TErr::InvalidParametersRaised, 7, "Invalid parameters, function {} : {}"},
    {TErr::ErrorInProcedure, 7, "Error in procedure: {}"},
    {TErr::InvalidOperands, 5, "Invalid operand types for \"{}\""},
    {TErr::DivisionByZero, 5, "Division by zero"},
    {TErr::ErrorInExpression, 1, "Error in expression"},
    {TErr::FoundUnexpected, 1, "Found {}, expected :=, (, [ or ;"},
    {TErr::InvalidTargetName, 4, "Invalid variable name: {}"},
    {TErr::TargetNotFound, 3, "Variable not found :{}"},
    {TErr::CharacterExpected, 20, "Character expected: '{}'"},
    {TErr::CharacterOutOfRange, 20, "Character value out of range: {}"},
    {TErr::EndExpected, 10, "END expected"},
    {TErr::TooManyEnd, 11, "Too many END"},
    {TErr::UntilExpected, 16, "UNTIL expected"},
    {TErr::TooManyUntil, 17, "Too many UNTIL"},
    {TErr::InvalidStatement, 9, "Invalid operator: {}"},
    {TErr::ElseWithoutIf, 9, "ELSE without IF"},
    {TErr::ThenExpected, 14, "THEN expected"},
    {TErr::InvalidCondition, 5, "Invalid condition type"},
    {TErr::ToExpected, 12, "TO or DOWNTO expected"},
    {TErr::ForVariableExpected, 13, "FOR control variable expected"},
    {TErr::ForAssignExpected, 9, "Invalid \xEE\xF0" "erator:   ('FOR' expected "},
    {TErr::DoExpected, 14, "DO expected"},
    {TErr::InvalidLoopValue, 5, "Invalid loop variable value "},
    {TErr::ForVariableMissing, 1, "Invalid variable name: {}"},
    {TErr::OfExpected, 14, "OF expected"},
    {TErr::ErrorInCase, 1, "Error in CASE statement"},
    {TErr::CaseTooManyElse, 28, "Too many ELSEin CASE statement"},
    {TErr::CaseColonExpected, 29, ": expected"},
    {TErr::CaseRangeExpected, 29, "Range defininition expected"},
    {TErr::CaseTypecast, 1, "Invalid typecast in CASE range"},
    {TErr::InvalidJump, 1, "Invalid {} operator"},
    {TErr::InvalidGotoLabel, 1, "Invalid label in GOTO"},
    {TErr::GotoError, 1, "Error in GOTO statement"},
    {TErr::JumpOutsideLoop, 15, "{} outside loop"},
    {TErr::LabelNotFound, 18, "Label {} not exist or unreacheble"},
    {TErr::InvalidProcedureName, 4, "Invalid procedure name"},
    {TErr::DuplicateProcedure, 24, "Duplicate procedure name"},
    {TErr::ParenExpected, 2, "( expected"},
    {TErr::InvalidFunctionCall, 7, "Invalid function call"},
    {TErr::WrongArgumentCount, 7, "Wrong parameters amount, procedure {}"},
    {TErr::DuplicateVariable, 24, "Duplicate variable name: {}"},
    {TErr::MustReturnResult, 26, "Function must return result : {}"},
    {TErr::InvalidFileName, 1, "Invalid filename \"{}\" in {} statement"},
    {TErr::CannotOpenFile, 25, "Can't open file \"{}\", error code {}"},
    {TErr::RecursiveFile, 25, "Recursive {} of file \"{}\""},
    {TErr::ExpressionNesting, 27, "Expression nested too deeply"},
    {TErr::ScriptNesting, 27, "Script nested too deeply"},
    {TErr::CallNesting, 27, "Procedure calls nested too deeply: {}"},
    {TErr::StepBudget, 30, "Step budget exhausted"},
};

constexpr bool ErrTableInOrder() {
  for (size_t i = 0; i < std::size(kErrTable); ++i)
    if (size_t(kErrTable[i].id) != i) return false;
  return true;
}
static_assert(std::size(kErrTable) == size_t(TErr::Count), "one table row per error");
static_assert(ErrTableInOrder(), "the rows of kErrTable follow the order of TErr");

constexpr int ErrCode(TErr id) { return kErrTable[size_t(id)].code; }

// The message of `id` with its "{}" marks replaced by `details` in order
// (a mark without a detail stays empty).
std::string ErrText(TErr id, std::initializer_list<std::string_view> details = {});

// An error found while parsing, reported when execution reaches it (so
// errors come in the order, and after the work, of reading while running).
struct TParseError {
  TErr id = TErr::None;
  std::string detail;
};

}  // namespace kw
