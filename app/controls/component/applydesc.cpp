/*
 * Replaces each "${...}" in a text with the printed value of the arithmetic inside it. ApplyDesc
 * cuts out one placeholder at a time, evaluateDescExpression runs a one-use DescParser over it,
 * and descNumberText turns the result back into text. The parser computes while it reads: its
 * methods share one cursor that moves only forward, and a false from any of them ends the whole
 * parse.
 */
#include "app/controls/component/applydesc.hpp"

#include <cstdlib>

#include "core/error.hpp"
#include "core/format.hpp"

namespace app::ViewUtil {
namespace {

// Recursive descent over exactly: sum := term (('+'|'-') term)*,
// term := factor ('*' factor)*, factor := number | name | '(' sum ')'.
class DescParser {
 public:
  DescParser(std::string_view text, const core::Table& params) : s_(text), params_(params) {}

  // Input left over after a complete sum is an error: "1 2" reads 1, stops before the 2 and gives
  // false. out may already have been written by then.
  bool parse(double& out) {
    if (!sum(out, 0)) return false;
    skipBlanks();
    return pos_ == s_.size();
  }

 private:
  // Deep nesting of parentheses in content must not exhaust the stack.
  static constexpr int kMaxDepth = 200;

  void skipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool peek(char c) {
    skipBlanks();
    return pos_ < s_.size() && s_[pos_] == c;
  }

  // Folds into out from the left, so 5-2-1 goes 5, 3, 2.
  bool sum(double& out, int depth) {
    if (!term(out, depth)) return false;
    for (;;) {
      if (peek('+')) {
        ++pos_;
        double r;
        if (!term(r, depth)) return false;
        out += r;
      } else if (peek('-')) {
        ++pos_;
        double r;
        if (!term(r, depth)) return false;
        out -= r;
      } else {
        return true;
      }
    }
  }

  // Finishes a product before sum adds it: in 1+2*3, sum adds 6 to 1.
  bool term(double& out, int depth) {
    if (!factor(out, depth)) return false;
    while (peek('*')) {
      ++pos_;
      double r;
      if (!factor(r, depth)) return false;
      out *= r;
    }
    return true;
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

  bool factor(double& out, int depth) {
    skipBlanks();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '(') {
      // Only parentheses raise depth, so 200 open ones are accepted and the 201st fails.
      if (depth >= kMaxDepth) return false;
      ++pos_;
      if (!sum(out, depth + 1)) return false;
      if (!peek(')')) return false;
      ++pos_;
      return true;
    }
    // Numbers carry no sign and start with a digit: minus one has to be written 0-1.
    if (isDigit(c)) {
      const std::size_t start = pos_;
      while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
      if (pos_ < s_.size() && s_[pos_] == '.') {
        ++pos_;
        const std::size_t frac = pos_;
        while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        if (pos_ == frac) return false;
      }
      // strtod needs a terminating null, which a view does not promise, hence the copy.
      out = std::strtod(std::string(s_.substr(start, pos_ - start)).c_str(), nullptr);
      return true;
    }
    if (isNameStart(c)) {
      const std::size_t start = pos_;
      while (pos_ < s_.size() && (isNameStart(s_[pos_]) || isDigit(s_[pos_]))) ++pos_;
      const core::Value v = params_.get(s_.substr(start, pos_ - start));
      if (!v.isNumber()) return false;
      out = v.asNumber();
      return true;
    }
    return false;
  }

  // Both are borrowed from the caller, so a parser must not outlive the arguments it was built
  // from.
  std::string_view s_;
  const core::Table& params_;
  std::size_t pos_ = 0;
};

}  // namespace

bool evaluateDescExpression(std::string_view expr, const core::Table& params, double& out) {
  DescParser p(expr, params);
  return p.parse(out);
}

std::string descNumberText(double n) { return core::formatNumber(n); }

std::string ApplyDesc(std::string_view input, const core::Table& params) {
  std::string text(input);
  for (;;) {
    const std::size_t open = text.find("${");
    if (open == std::string::npos) return text;
    // Inner braces are counted so that the placeholder ends at its own "}".
    int depth = 1;
    std::size_t i = open + 2;
    for (; i < text.size(); ++i) {
      if (text[i] == '{') {
        ++depth;
      } else if (text[i] == '}') {
        if (--depth == 0) break;
      }
    }
    if (i >= text.size()) core::raise("wrong desc format cant find ${ end } at " + text);
    const std::string expr = text.substr(open + 2, i - open - 2);
    double value = 0;
    if (!evaluateDescExpression(expr, params, value)) core::raise("wrong desc format cant convert function " + expr);
    // With "x${1+2}", open is 1 and i is 6: six characters give way to "3". The next search starts
    // from the front again, and the loop ends because a printed number brings in no new "${".
    text.replace(open, i - open + 1, descNumberText(value));
  }
}

}  // namespace app::ViewUtil
