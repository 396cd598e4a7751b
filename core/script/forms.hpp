#pragma once
// THE ONE PLACE that says which forms the script language and the table-file
// reader accept. Everything here is the exact list of forms the game's data
// uses: formula texts plus the extra forms of function literals in table
// files. A form outside it is a SyntaxError, so a table file holding
// it reads as nothing.
//
// To widen the language later, flip one switch below (the parser and the
// interpreter already carry the code behind every switch).

namespace script::forms {

// ---- Table-file reader -----------------------------------------------------
// Texts in data are double-quoted only ("Table files use no other quoting").
inline constexpr bool kDataSingleQuotedTexts = false;
// The minus sign of a negative number stands directly before it ("-1",
// not "- 1").
inline constexpr bool kDataMinusDirectlyBefore = true;

// ---- Function language -----------------------------------------------------
// Numbers: whole and decimal (formulas), hexadecimal (function literals).
// No exponent form is listed for code.
inline constexpr bool kCodeNumberExponent = false;
// Texts: double-quoted texts are values; a single-quoted text only appears
// as an index (attributes['hp']).
inline constexpr bool kCodeSingleQuotedValues = false;
// Comparisons: < > >= == ~= are listed; <= is not.
inline constexpr bool kCodeLessEqual = false;
// `return expression` only (no bare `return`).
inline constexpr bool kCodeBareReturn = false;
// `local name = expression` only (no `local name` without a value).
inline constexpr bool kCodeLocalWithoutValue = false;
// `for key, value in pairs(expression) do ... end`: exactly two names.
inline constexpr bool kCodePairsSingleName = false;
// Statements are not separated by ";".
inline constexpr bool kCodeSemicolons = false;
// Table constructors in code take the entry forms of table files:
// [text or number] = v, name = v, positional v. [expression] = v is not one.
inline constexpr bool kCodeExpressionKeys = false;
// math.floor takes one argument, math.max two (as listed).
inline constexpr int kMathFloorArgs = 1;
inline constexpr int kMathMaxArgs = 2;
// type(v) and require(path) take exactly one argument.
inline constexpr int kTypeArgs = 1;
inline constexpr int kRequireArgs = 1;

// Never part of the language (no code behind them): numeric for, while,
// repeat/until, break, goto, labels, varargs, multiple assignment or
// results, `local function`, function statements, the operators # % ^ //
// and the bitwise ones, long strings [[...]], calls without parentheses.

// ---- Limits ----------------------------------------------------------------
// Nesting of tables, blocks and expressions when reading or compiling.
inline constexpr int kMaxNesting = 200;
// Script calls in progress at once, and the C++ stack they may use
// together (measured from the outermost script call).
inline constexpr int kMaxCallDepth = 200;
inline constexpr long kMaxStackBytes = 512 * 1024;

}  // namespace script::forms
