#pragma once
// The one lexer of the table-file reader and the function language. It scans
// on demand (no token vector): `next()` reads the following token into
// `tok`. Texts without escapes are views into the source; texts with escapes
// are decoded into a buffer owned by the lexer, valid until the next token.

#include <cstdint>
#include <string>
#include <string_view>

namespace script::detail {

enum class T : std::uint8_t {
  Eof,
  Name,
  Number,
  String,
  // Reserved words (every word reserved by Lua is reserved here, so none of
  // them can be a name).
  And,
  Break,
  Do,
  Else,
  Elseif,
  End,
  False,
  For,
  Function,
  Goto,
  If,
  In,
  Local,
  Nil,
  Not,
  Or,
  Repeat,
  Return,
  Then,
  True,
  Until,
  While,
  // Punctuation.
  LBrace,
  RBrace,
  LBracket,
  RBracket,
  LParen,
  RParen,
  Comma,
  Semicolon,
  Colon,
  DoubleColon,
  Dot,
  Concat,
  Dots,
  Assign,
  Eq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  Plus,
  Minus,
  Star,
  Slash,
  DoubleSlash,
  Percent,
  Caret,
  Hash,
  Amp,
  Pipe,
  Tilde,
  Shl,
  Shr,
};

const char* tokenName(T t);

struct Token {
  T type = T::Eof;
  bool singleQuoted = false;  // String
  bool hex = false;           // Number written 0x...
  bool exponent = false;      // Number with an exponent
  std::uint32_t line = 1;
  std::uint32_t begin = 0;  // offsets into the source
  std::uint32_t end = 0;
  double number = 0;      // Number
  std::string_view text;  // Name, String (decoded)
};

class Lexer {
 public:
  explicit Lexer(std::string_view source);

  // Scans the next token into tok. Raises SyntaxError for a malformed token.
  void next();
  // Whether the token after the current one is "=" (not "=="), without
  // consuming anything.
  bool nextIsAssign() const;

  // Raises SyntaxError "line N: <message> near '<token>'".
  [[noreturn]] void error(std::string_view message) const;
  [[noreturn]] void errorExpected(std::string_view what) const;

  std::string_view source() const noexcept { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }

  Token tok;

 private:
  void skipSpace();
  void scanName(const char* start);
  void scanNumber(const char* start);
  void scanString(const char* start, char quote);
  [[noreturn]] void errorAt(const char* at, std::string_view message) const;

  const char* begin_;
  const char* p_;
  const char* end_;
  std::uint32_t line_ = 1;
  std::string buf_;
};

// Reads a whole text as a number the way Lua converts texts in arithmetic
// (white space around, optional sign, decimal or hexadecimal). Gives false
// when it is not one.
bool textToNumber(std::string_view text, double& out);

}  // namespace script::detail
