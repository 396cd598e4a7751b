/*
 * Turns source text into tokens, one per call of next(), which skips blanks and comments and then
 * overwrites tok with the type, line and byte offsets of what it found. Names, numbers and strings
 * go to their own scanners, which move p_ past the text they accept; next() then records the end.
 * nextIsAssign() looks beyond the current token without moving. Malformed text ends in a thrown
 * SyntaxError. textToNumber() uses no lexer state: it reads numbers out of whole texts, by looser
 * rules than those for source.
 */
#include "core/script/lexer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/format.hpp"
#include "core/script/script.hpp"

namespace script::detail {
namespace {

// Character classes of the lexer, one table lookup per byte.
enum : std::uint8_t { kSpace = 1, kDigit = 2, kAlpha = 4, kHex = 8 };

// Built at compile time. Bytes of 128 and above keep class 0, so they are neither blanks nor parts
// of names, and outside strings and comments they are unexpected symbols.
struct CharTable {
  std::uint8_t c[256] = {};
  constexpr CharTable() {
    c[static_cast<unsigned char>(' ')] = kSpace;
    c[static_cast<unsigned char>('\t')] = kSpace;
    c[static_cast<unsigned char>('\r')] = kSpace;
    c[static_cast<unsigned char>('\n')] = kSpace;
    c[static_cast<unsigned char>('\v')] = kSpace;
    c[static_cast<unsigned char>('\f')] = kSpace;
    for (int i = '0'; i <= '9'; ++i) c[i] = kDigit | kHex;
    for (int i = 'a'; i <= 'z'; ++i) c[i] = kAlpha;
    for (int i = 'A'; i <= 'Z'; ++i) c[i] = kAlpha;
    // These loops add a bit with |=, so they must come after the letters are set: 'a' to 'f' end
    // up as kAlpha and kHex together.
    for (int i = 'a'; i <= 'f'; ++i) c[i] |= kHex;
    for (int i = 'A'; i <= 'F'; ++i) c[i] |= kHex;
    c[static_cast<unsigned char>('_')] = kAlpha;
  }
};
constexpr CharTable kChars;

// The cast to unsigned char matters here and below: where char is signed, a byte above 127 would
// give a negative index.
inline bool isSpace(char ch) { return kChars.c[static_cast<unsigned char>(ch)] & kSpace; }
inline bool isDigit(char ch) { return kChars.c[static_cast<unsigned char>(ch)] & kDigit; }
inline bool isNameChar(char ch) { return kChars.c[static_cast<unsigned char>(ch)] & (kAlpha | kDigit); }
inline bool isHexDigit(char ch) { return kChars.c[static_cast<unsigned char>(ch)] & kHex; }
// Only for characters that pass isHexDigit(). Setting bit 0x20 turns upper case into lower: 'B'
// becomes 'b', which gives 1 + 10 = 11.
inline int hexValue(char ch) {
  if (ch <= '9') return ch - '0';
  return (ch | 0x20) - 'a' + 10;
}

// Compares n bytes without looking for an end, so both sides must have at least n; keyword() makes
// sure by switching on the length first.
inline bool is(const char* s, std::size_t n, const char* word) { return std::memcmp(s, word, n) == 0; }

// Gives the keyword's token type, or Name for any other word. The length picks the few candidates,
// so most names cost little or no comparing. Keywords are case-sensitive.
T keyword(const char* s, std::size_t n) {
  switch (n) {
    case 2:
      if (is(s, 2, "do")) return T::Do;
      if (is(s, 2, "if")) return T::If;
      if (is(s, 2, "in")) return T::In;
      if (is(s, 2, "or")) return T::Or;
      break;
    case 3:
      if (is(s, 3, "and")) return T::And;
      if (is(s, 3, "end")) return T::End;
      if (is(s, 3, "for")) return T::For;
      if (is(s, 3, "nil")) return T::Nil;
      if (is(s, 3, "not")) return T::Not;
      break;
    case 4:
      if (is(s, 4, "else")) return T::Else;
      if (is(s, 4, "goto")) return T::Goto;
      if (is(s, 4, "then")) return T::Then;
      if (is(s, 4, "true")) return T::True;
      break;
    case 5:
      if (is(s, 5, "break")) return T::Break;
      if (is(s, 5, "false")) return T::False;
      if (is(s, 5, "local")) return T::Local;
      if (is(s, 5, "until")) return T::Until;
      if (is(s, 5, "while")) return T::While;
      break;
    case 6:
      if (is(s, 6, "elseif")) return T::Elseif;
      if (is(s, 6, "repeat")) return T::Repeat;
      if (is(s, 6, "return")) return T::Return;
      break;
    case 8:
      if (is(s, 8, "function")) return T::Function;
      break;
  }
  return T::Name;
}

}  // namespace

// The spelling of a token type for messages; the kinds without a fixed spelling get a name in
// angle brackets.
const char* tokenName(T t) {
  switch (t) {
    case T::Eof: return "<eof>";
    case T::Name: return "<name>";
    case T::Number: return "<number>";
    case T::String: return "<string>";
    case T::And: return "and";
    case T::Break: return "break";
    case T::Do: return "do";
    case T::Else: return "else";
    case T::Elseif: return "elseif";
    case T::End: return "end";
    case T::False: return "false";
    case T::For: return "for";
    case T::Function: return "function";
    case T::Goto: return "goto";
    case T::If: return "if";
    case T::In: return "in";
    case T::Local: return "local";
    case T::Nil: return "nil";
    case T::Not: return "not";
    case T::Or: return "or";
    case T::Repeat: return "repeat";
    case T::Return: return "return";
    case T::Then: return "then";
    case T::True: return "true";
    case T::Until: return "until";
    case T::While: return "while";
    case T::LBrace: return "{";
    case T::RBrace: return "}";
    case T::LBracket: return "[";
    case T::RBracket: return "]";
    case T::LParen: return "(";
    case T::RParen: return ")";
    case T::Comma: return ",";
    case T::Semicolon: return ";";
    case T::Colon: return ":";
    case T::DoubleColon: return "::";
    case T::Dot: return ".";
    case T::Concat: return "..";
    case T::Dots: return "...";
    case T::Assign: return "=";
    case T::Eq: return "==";
    case T::Ne: return "~=";
    case T::Lt: return "<";
    case T::Le: return "<=";
    case T::Gt: return ">";
    case T::Ge: return ">=";
    case T::Plus: return "+";
    case T::Minus: return "-";
    case T::Star: return "*";
    case T::Slash: return "/";
    case T::DoubleSlash: return "//";
    case T::Percent: return "%";
    case T::Caret: return "^";
    case T::Hash: return "#";
    case T::Amp: return "&";
    case T::Pipe: return "|";
    case T::Tilde: return "~";
    case T::Shl: return "<<";
    case T::Shr: return ">>";
  }
  return "?";
}

Lexer::Lexer(std::string_view source) : begin_(source.data()), p_(source.data()), end_(source.data() + source.size()) {
  // Token offsets are kept in 32 bits, so longer text is refused before anything is scanned. No
  // token is read here: tok describes the source only after the first next().
  if (source.size() >= 0xFFFFFFFFu) errorAt(begin_, "text too long");
}

// Raises at a place in the source rather than at the current token. The scanners need this because
// tok.end is not set until they finish. The line reported is the one scanning has reached, which
// for a long comment or a continued string may lie below the line where it began.
void Lexer::errorAt(const char* at, std::string_view message) const {
  std::size_t n = static_cast<std::size_t>(end_ - at);
  if (n > 20) n = 20;
  std::string near(at, n);
  // Control characters become blanks, so the message stays on one line and a zero byte can not cut
  // the %s short.
  for (char& c : near)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  throw SyntaxError(core::strprintf("line %u: %.*s near '%s'", line_, static_cast<int>(message.size()), message.data(),
                                    at >= end_ ? "<eof>" : near.c_str()));
}

// Raises at the current token, with its starting line and at most its first 20 bytes. It needs a
// complete tok, so it is for use after next() has returned.
void Lexer::error(std::string_view message) const {
  std::string near;
  if (tok.type == T::Eof) {
    near = "<eof>";
  } else {
    std::size_t n = tok.end - tok.begin;
    if (n > 20) n = 20;
    near.assign(begin_ + tok.begin, n);
    for (char& c : near)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  throw SyntaxError(core::strprintf("line %u: %.*s near '%s'", tok.line, static_cast<int>(message.size()),
                                    message.data(), near.c_str()));
}

void Lexer::errorExpected(std::string_view what) const { error(std::string(what) + " expected"); }

// Loops because blanks and comments may alternate. On return p_ is at the first byte of a token or
// at end_, and line_ has counted the line feeds passed.
void Lexer::skipSpace() {
  for (;;) {
    while (p_ < end_ && isSpace(*p_)) {
      if (*p_ == '\n') ++line_;
      ++p_;
    }
    if (end_ - p_ >= 2 && p_[0] == '-' && p_[1] == '-') {
      const char* start = p_;
      p_ += 2;
      // Only "--[[" opens a block comment; "--[=[" is read as a line comment.
      if (end_ - p_ >= 2 && p_[0] == '[' && p_[1] == '[') {
        // Block comment up to the next "]]".
        p_ += 2;
        for (;;) {
          if (end_ - p_ < 2) {
            p_ = end_;
            errorAt(start, "unfinished long comment");
          }
          if (p_[0] == ']' && p_[1] == ']') {
            p_ += 2;
            break;
          }
          if (*p_ == '\n') ++line_;
          ++p_;
        }
      } else {
        const void* nl = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
        // Stops on the line feed, not after it, so that the blank loop above counts it in line_.
        p_ = nl ? static_cast<const char*>(nl) : end_;
      }
      continue;
    }
    return;
  }
}

// Tells whether the token after the current one is a single "=". It walks a local pointer over
// blanks and comments by the same rules as skipSpace(), so p_, line_ and tok stay as they are; a
// change to the comment syntax has to be made in both.
bool Lexer::nextIsAssign() const {
  const char* p = p_;
  for (;;) {
    while (p < end_ && isSpace(*p)) ++p;
    if (end_ - p >= 2 && p[0] == '-' && p[1] == '-') {
      p += 2;
      if (end_ - p >= 2 && p[0] == '[' && p[1] == '[') {
        p += 2;
        while (end_ - p >= 2 && !(p[0] == ']' && p[1] == ']')) ++p;
        // An unfinished comment is not raised here; the following next() meets it again and
        // raises.
        if (end_ - p < 2) return false;
        p += 2;
      } else {
        while (p < end_ && *p != '\n') ++p;
      }
      continue;
    }
    break;
  }
  // "==" is a comparison, so a second "=" rules the assignment out.
  return p < end_ && *p == '=' && !(p + 1 < end_ && p[1] == '=');
}

// Reads the next token into tok. Only the fields that belong to its kind are written: text, number
// and the flags may still hold values of an earlier token, so check type before reading them. At
// the end of the source it gives Eof, however often it is called.
void Lexer::next() {
  skipSpace();
  // Taken after the blanks and before the scan, so a string continued over several lines carries
  // the line of its opening quote.
  tok.line = line_;
  tok.begin = static_cast<std::uint32_t>(p_ - begin_);
  if (p_ >= end_) {
    tok.type = T::Eof;
    tok.end = tok.begin;
    return;
  }
  const char* start = p_;
  char c = *p_;
  if (isNameChar(c)) {
    // isNameChar() accepts digits too, so the first character decides between a number and a name.
    if (isDigit(c)) {
      scanNumber(start);
    } else {
      scanName(start);
    }
    tok.end = static_cast<std::uint32_t>(p_ - begin_);
    return;
  }
  // Looks one byte past the current one, with the bounds check that the end of the source needs.
  // The longest operator wins: "<=" is one token, not "<" and "=".
  auto has = [&](char next) { return p_ + 1 < end_ && p_[1] == next; };
  T t;
  int len = 1;
  switch (c) {
    case '"':
    case '\'':
      scanString(start, c);
      tok.end = static_cast<std::uint32_t>(p_ - begin_);
      return;
    case '{': t = T::LBrace; break;
    case '}': t = T::RBrace; break;
    case '[': t = T::LBracket; break;
    case ']': t = T::RBracket; break;
    case '(': t = T::LParen; break;
    case ')': t = T::RParen; break;
    case ',': t = T::Comma; break;
    case ';': t = T::Semicolon; break;
    case ':': t = has(':') ? (len = 2, T::DoubleColon) : T::Colon; break;
    case '.':
      if (has('.')) {
        len = 2;
        t = T::Concat;
        if (p_ + 2 < end_ && p_[2] == '.') len = 3, t = T::Dots;
      } else if (p_ + 1 < end_ && isDigit(p_[1])) {
        errorAt(start, "malformed number");  // ".5": digits come first
      } else {
        t = T::Dot;
      }
      break;
    case '=': t = has('=') ? (len = 2, T::Eq) : T::Assign; break;
    case '~': t = has('=') ? (len = 2, T::Ne) : T::Tilde; break;
    case '<':
      if (has('='))
        len = 2, t = T::Le;
      else if (has('<'))
        len = 2, t = T::Shl;
      else
        t = T::Lt;
      break;
    case '>':
      if (has('='))
        len = 2, t = T::Ge;
      else if (has('>'))
        len = 2, t = T::Shr;
      else
        t = T::Gt;
      break;
    case '+': t = T::Plus; break;
    case '-': t = T::Minus; break;
    case '*': t = T::Star; break;
    case '/': t = has('/') ? (len = 2, T::DoubleSlash) : T::Slash; break;
    case '%': t = T::Percent; break;
    case '^': t = T::Caret; break;
    case '#': t = T::Hash; break;
    case '&': t = T::Amp; break;
    case '|': t = T::Pipe; break;
    default: errorAt(start, "unexpected symbol");
  }
  p_ += len;
  tok.type = t;
  tok.end = static_cast<std::uint32_t>(p_ - begin_);
}

void Lexer::scanName(const char* start) {
  const char* p = start + 1;
  while (p < end_ && isNameChar(*p)) ++p;
  p_ = p;
  std::size_t n = static_cast<std::size_t>(p - start);
  // Keywords have 2 to 8 letters, so other lengths skip the lookup.
  tok.type = (n >= 2 && n <= 8) ? keyword(start, n) : T::Name;
  tok.text = std::string_view(start, n);
}

// Reads an unsigned number; a leading minus is a token of its own. The hex and exponent flags
// record how it was written, since the value alone does not tell.
void Lexer::scanNumber(const char* start) {
  const char* p = start;
  tok.type = T::Number;
  tok.hex = false;
  tok.exponent = false;
  if (*p == '0' && p + 1 < end_ && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    const char* digits = p;
    // Summed as a double, so long hex numbers lose low digits instead of wrapping around: 0x1F
    // gives 1 * 16 + 15 = 31.
    double v = 0;
    while (p < end_ && isHexDigit(*p)) v = v * 16 + hexValue(*p++);
    if (p == digits || (p < end_ && (isNameChar(*p) || *p == '.'))) errorAt(start, "malformed number");
    tok.hex = true;
    tok.number = v;
    p_ = p;
    return;
  }
  // May wrap around on long digit runs; it is used below only where the length rules that out.
  std::uint64_t whole = 0;
  while (p < end_ && isDigit(*p)) whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
  bool simple = true;
  // The dot belongs to the number only if a digit follows. In "1..2" both dots are left for the
  // concat operator.
  if (p + 1 < end_ && *p == '.' && isDigit(p[1])) {
    simple = false;
    ++p;
    while (p < end_ && isDigit(*p)) ++p;
  }
  if (p < end_ && (*p == 'e' || *p == 'E')) {
    simple = false;
    tok.exponent = true;
    ++p;
    if (p < end_ && (*p == '+' || *p == '-')) ++p;
    const char* digits = p;
    while (p < end_ && isDigit(*p)) ++p;
    if (p == digits) errorAt(start, "malformed number");
  }
  // A number must not run into a name or a single dot: "3x", "5." and "1.2.3" raise, while "1..2"
  // passes as number, concat, number.
  if (p < end_ && (isNameChar(*p) || (*p == '.' && !(p + 1 < end_ && p[1] == '.')))) errorAt(start, "malformed number");
  p_ = p;
  // Up to 15 plain digits stay below 2^53, so the integer converts to double exactly and the
  // slower parser is not needed.
  if (simple && p - start <= 15) {
    tok.number = static_cast<double>(whole);
    return;
  }
  double v = 0;
  auto r = std::from_chars(start, p, v);
  if (r.ec != std::errc()) {
    // Out of range: what strtod gives (infinity or zero).
    std::string copy(start, p);
    v = std::strtod(copy.c_str(), nullptr);
  }
  tok.number = v;
}

// Reads a string up to its own quote; the other quote is ordinary text. Without escapes the text
// is taken straight from the source. From the first backslash on, it is built in buf_, which the
// next string with an escape overwrites.
void Lexer::scanString(const char* start, char quote) {
  tok.type = T::String;
  tok.singleQuoted = quote == '\'';
  const char* p = start + 1;
  // Fast path: no escape before the closing quote.
  while (p < end_) {
    char c = *p;
    if (c == quote) {
      tok.text = std::string_view(start + 1, static_cast<std::size_t>(p - start - 1));
      p_ = p + 1;
      return;
    }
    if (c == '\\') break;
    if (c == '\n' || c == '\r') errorAt(start, "unfinished string");
    ++p;
  }
  if (p >= end_) errorAt(start, "unfinished string");
  // Keeps what the fast path has passed over; p is now at the first backslash.
  buf_.assign(start + 1, p);
  while (p < end_) {
    char c = *p;
    if (c == quote) {
      tok.text = buf_;
      p_ = p + 1;
      return;
    }
    if (c == '\n' || c == '\r') errorAt(start, "unfinished string");
    if (c != '\\') {
      buf_.push_back(c);
      ++p;
      continue;
    }
    const char* esc = p++;
    // A backslash as the last byte of the source leaves the loop and raises as an unfinished
    // string.
    if (p >= end_) break;
    c = *p;
    switch (c) {
      case 'n':
        buf_.push_back('\n');
        ++p;
        break;
      case 'r':
        buf_.push_back('\r');
        ++p;
        break;
      case 't':
        buf_.push_back('\t');
        ++p;
        break;
      case '\\':
        buf_.push_back('\\');
        ++p;
        break;
      case '"':
        buf_.push_back('"');
        ++p;
        break;
      case '\'':
        buf_.push_back('\'');
        ++p;
        break;
      case '\n':
      case '\r':
        // A backslash and a line break stand for a line feed; "\r\n" and
        // "\n\r" count as one line break.
        buf_.push_back('\n');
        ++line_;
        ++p;
        // The second half of a two-byte line break must differ from the first: "\n\n" is two
        // breaks, and the second one then ends the string with an error.
        if (p < end_ && (*p == '\n' || *p == '\r') && *p != c) ++p;
        break;
      default:
        if (isDigit(c)) {
          int v = 0;
          // Takes at most three digits: \0651 is byte 65 ('A') followed by the character 1, and
          // \300 raises because a byte ends at 255.
          for (int i = 0; i < 3 && p < end_ && isDigit(*p); ++i) v = v * 10 + (*p++ - '0');
          if (v > 255) {
            p_ = esc;
            errorAt(esc, "decimal escape too large");
          }
          buf_.push_back(static_cast<char>(v));
          break;
        }
        errorAt(esc, "invalid escape sequence");
    }
  }
  errorAt(start, "unfinished string");
}

// Reads a whole text as a number, with blanks around it and one sign allowed. On false, out is
// left untouched, so callers must test the result first.
bool textToNumber(std::string_view s, double& out) {
  std::size_t i = 0, n = s.size();
  while (i < n && isSpace(s[i])) ++i;
  while (n > i && isSpace(s[n - 1])) --n;
  if (i == n) return false;
  std::string_view body = s.substr(i, n - i);
  bool neg = false;
  std::string_view digits = body;
  if (digits[0] == '-' || digits[0] == '+') {
    neg = digits[0] == '-';
    digits.remove_prefix(1);
  }
  // Hex needs at least one digit after the prefix. A bare "0x" falls through to the decimal rules,
  // which refuse it at the x.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    double v = 0;
    for (std::size_t k = 2; k < digits.size(); ++k) {
      if (!isHexDigit(digits[k])) return false;
      v = v * 16 + hexValue(digits[k]);
    }
    out = neg ? -v : v;
    return true;
  }
  // Decimal: digits, optional fraction, optional exponent ("5.", ".5" too,
  // as Lua reads them); no inf or nan.
  std::size_t k = 0;
  // Set by a digit on either side of the dot, so "5." and ".5" pass but "." and a lone sign do
  // not.
  bool any = false;
  while (k < digits.size() && isDigit(digits[k])) ++k, any = true;
  if (k < digits.size() && digits[k] == '.') {
    ++k;
    while (k < digits.size() && isDigit(digits[k])) ++k, any = true;
  }
  if (!any) return false;
  if (k < digits.size() && (digits[k] == 'e' || digits[k] == 'E')) {
    ++k;
    if (k < digits.size() && (digits[k] == '+' || digits[k] == '-')) ++k;
    std::size_t e = k;
    while (k < digits.size() && isDigit(digits[k])) ++k;
    if (k == e) return false;
  }
  // Anything left over refuses the text: "12abc" is not read as 12.
  if (k != digits.size()) return false;
  // strtod needs a terminating zero, which a string_view does not promise. The syntax is already
  // checked, so the whole copy is read.
  std::string copy(digits);
  double v = std::strtod(copy.c_str(), nullptr);
  out = neg ? -v : v;
  return true;
}

}  // namespace script::detail
