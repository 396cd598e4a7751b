/*
 * Converts between record values and the texts that property pages show and edit. Typed text goes
 * through typedValue, which picks readNumber or readList by the row's type; both use one number
 * scanner, so a number in a list follows the same rules as one alone. In the other direction
 * valueText and joinedList call each other to write nested lists. The remaining functions pick a
 * row's kind and handle the chosen values.
 */
#include "app/models/editor/propvalue.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace editor {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool hexDigit(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of the number at the start of t, 0 when none: decimal with
// fraction and exponent, or 0x and hex digits, after an optional sign.
std::size_t numberLength(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    std::size_t j = i + 2;
    while (j < t.size() && hexDigit(t[j])) ++j;
    // "0x" without a digit is no number at all, rather than a 0 followed by "x".
    return j > i + 2 ? j : 0;
  }
  // Counts digits on both sides of the point, so "5." and ".5" are numbers and "." is not.
  std::size_t digits = 0;
  while (i < t.size() && digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    const std::size_t first = j;
    while (j < t.size() && digit(t[j])) ++j;
    // An exponent without digits spoils the whole number: "1e+" is not read as 1.
    if (j == first) return 0;
    i = j;
  }
  return i;
}

// Expects text that numberLength has accepted in full; it reads the first character unchecked.
// "-0x1F" gives -(1 * 16 + 15) = -31.
double numberOf(std::string_view t) {
  const std::string s(t);
  const bool negative = s[0] == '-';
  const std::size_t start = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (s.size() > start + 1 && s[start] == '0' && (s[start + 1] == 'x' || s[start + 1] == 'X')) {
    // Hex digits past 64 bits keep their magnitude as a double.
    double v = 0;
    for (std::size_t i = start + 2; i < s.size(); ++i) {
      const char c = s[i];
      // Setting bit 0x20 lowers the letter, so 'F' and 'f' both give 5 + 10 = 15.
      const int d = digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
      v = v * 16 + d;
    }
    return negative ? -v : v;
  }
  return std::strtod(s.c_str(), nullptr);
}

// Reads by recursion: items collects a list, item reads one entry and calls items again for a
// brace, and both move the shared position i_. An error raises, so no partial list comes back. The
// outer list has no braces: "1,2" gives two items, "{1,2}" one item that is a list.
class ListReader {
 public:
  explicit ListReader(std::string_view text) : t_(text) {}

  core::Ref<core::Table> read() {
    core::Ref<core::Table> list = items(0);
    skipBlanks();
    if (i_ < t_.size())
      fail(t_[i_] == '}' ? "a closing brace without its opening one" : "an item where a comma belongs");
    return list;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    core::raise("bad list text at character " + std::to_string(i_ + 1) + ": " + what);
  }
  void skipBlanks() {
    while (i_ < t_.size() && blank(t_[i_])) ++i_;
  }
  // Items up to the end of the text (depth 0) or the closing brace.
  core::Ref<core::Table> items(int depth) {
    auto list = core::Table::make();
    for (;;) {
      skipBlanks();
      if (i_ >= t_.size()) {
        if (depth > 0) fail("an unclosed brace");
        return list;
      }
      if (t_[i_] == '}') {
        if (depth == 0) fail("a closing brace without its opening one");
        return list;
      }
      core::Value v = item(depth);
      // A nil takes no place in the list: "1,nil,2" gives the two items 1 and 2.
      if (!v.isNil()) list->push(std::move(v));
      skipBlanks();
      if (i_ >= t_.size()) continue;
      // A comma may end a list, so "1,2," gives two items; in "1,,2" item meets the second comma
      // and fails.
      if (t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (t_[i_] == '}') continue;
      if (t_[i_] == '=') fail("a keyed entry");
      fail("an operator or a second item where a comma belongs");
    }
  }
  core::Value item(int depth) {
    const char c = t_[i_];
    if (c == ',') fail("an empty item");
    if (c == '{') {
      // Bounds the recursion, so a long run of opening braces ends in a message and not in an
      // exhausted stack.
      if (depth + 1 >= kMaxListDepth) fail("lists nested deeper than " + std::to_string(kMaxListDepth));
      ++i_;
      core::Ref<core::Table> inner = items(depth + 1);
      // At this depth items returns only when it stands on the closing brace, so one step passes
      // it.
      ++i_;  // the closing brace
      return core::Value(inner);
    }
    if (c == '"' || c == '\'') return quoted(c);
    if (const std::size_t n = numberLength(t_.substr(i_))) {
      const std::size_t end = i_ + n;
      // A number runs into a word or a dot: "1a", "1.2.3".
      if (end < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[end])) || t_[end] == '.' || t_[end] == '_'))
        fail("a malformed number");
      const double v = numberOf(t_.substr(i_, n));
      if (!std::isfinite(v)) fail("a number too large");
      i_ = end;
      return core::Value(v);
    }
    std::size_t end = i_;
    while (end < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[end])) || t_[end] == '_')) ++end;
    const std::string_view word = t_.substr(i_, end - i_);
    // Also reached by a lone sign such as "-", which numberLength does not count as a number.
    if (word.empty()) fail(std::string("the character '") + c + "'");
    i_ = end;
    if (word == "true") return core::Value(true);
    if (word == "false") return core::Value(false);
    if (word == "nil") return {};
    if (word == "function") fail("a function");
    fail("the bare word \"" + std::string(word) + "\"");
  }
  core::Value quoted(char quote) {
    std::string out;
    ++i_;
    while (i_ < t_.size() && t_[i_] != quote) {
      char c = t_[i_++];
      if (c == '\\') {
        // A text that ends in a backslash leaves the loop here and is reported as an unclosed
        // quote.
        if (i_ >= t_.size()) break;
        c = t_[i_++];
        // Other characters after a backslash stand for themselves, which is how the quote mark or
        // a backslash gets into the text.
        if (c == 'n')
          c = '\n';
        else if (c == 't')
          c = '\t';
      } else if (c == '\n') {
        fail("a line break inside a quoted text");
      }
      out += c;
    }
    if (i_ >= t_.size()) fail("an unclosed quote");
    ++i_;
    return core::Value(out);
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace

// Texts are written without quotes at any depth. Of a table only the elements 1, 2, 3 and so on up
// to the first gap appear; keyed entries are left out.
std::string valueText(const core::Value& v) {
  switch (v.kind()) {
    case core::Kind::Nil: return "nil";
    case core::Kind::Boolean: return v.asBool() ? "true" : "false";
    case core::Kind::Number: return core::formatNumber(v.asNumber());
    case core::Kind::Text: return std::string(v.asText());
    case core::Kind::Table: return "{" + joinedList(v).value_or("") + "}";
    default: return core::toDisplayText(v);
  }
}

std::optional<double> readNumber(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return std::nullopt;
  const std::size_t n = numberLength(t);
  // The number must fill the whole text: "12px" matches 2 of 4 characters and is refused.
  if (n != t.size()) return std::nullopt;
  // Past the double's range ("1e999", a long hex) the text reads as no
  // number: a record can not be saved holding infinity.
  const double v = numberOf(t);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> readId(std::string_view text) {
  const std::optional<double> n = readNumber(text);
  // The value counts, not the spelling: "3.0" and "0x10" give 3 and 16, "3.5" gives nothing.
  // Negative whole numbers pass, and the limit itself is excluded.
  if (!n || *n != std::floor(*n) || std::fabs(*n) >= kIdLimit) return std::nullopt;
  return n;
}

std::string idText(double id) {
  // Up to 2^53 a double holds every whole number exactly, so its plain digits are the id; other
  // values go to formatNumber.
  constexpr long long kExact = 1LL << 53;
  if (const auto whole = core::wholeIn<long long>(id, {-kExact, kExact})) return std::to_string(*whole);
  return core::formatNumber(id);
}

core::Ref<core::Table> readList(std::string_view text) { return ListReader(text).read(); }

core::Value typedValue(std::string_view type, std::string_view text) {
  // Empty text means no value for every type, so a string row gives nil and not an empty text.
  if (text.empty()) return {};
  if (type == "number") {
    if (auto n = readNumber(text)) return core::Value(*n);
    return {};
  }
  if (type == "string") return core::Value(text);
  if (type == "boolean") return core::Value(text == "true");
  // Bad list text raises, while a bad number above quietly gives nil; callers have to be ready for
  // both.
  if (type == "array") return core::Value(readList(text));
  return {};
}

std::vector<core::Value> listElements(const core::Value& list) {
  std::vector<core::Value> out;
  if (!list.isTable()) return out;
  for (double i = 1;; ++i) {
    core::Value v = list.asTable().get(i);
    // Stops at the first gap: with entries at 1, 2 and 4, two elements come back.
    if (v.isNil()) break;
    out.push_back(std::move(v));
  }
  return out;
}

std::optional<std::string> joinedList(const core::Value& list) {
  if (!list.isTable()) return std::nullopt;
  std::string out;
  bool first = true;
  for (const core::Value& v : listElements(list)) {
    if (!first) out += ",";
    first = false;
    out += valueText(v);
  }
  return out;
}

std::string buttonText(const std::string& joined) {
  // The cut keeps the limit, 11 + 3 = 14: "1,2,3,4,5,6,7,8" has 15 and becomes "1,2,3,4,5,6...".
  if (joined.size() <= 14) return joined;
  return joined.substr(0, 11) + "...";
}

// Brings a choice to the row's type: for a number row the text "12" becomes 12 and other text nil.
// Types besides number and string pass unchanged.
core::Value chosenValue(std::string_view type, const core::Value& value) {
  if (type == "number") {
    if (value.isNumber()) return value;
    if (value.isText())
      if (auto n = readNumber(value.asText())) return core::Value(*n);
    return {};
  }
  if (type == "string") return value.isNil() ? core::Value() : core::Value(valueText(value));
  return value;
}

std::vector<std::string> shownTexts(const std::vector<core::Value>& list, const std::vector<core::Value>& showList) {
  // Texts pair with values by position, so three texts for four values can not be matched up and
  // the values themselves are shown.
  const std::vector<core::Value>& shown = showList.size() == list.size() ? showList : list;
  std::vector<std::string> out;
  for (const core::Value& v : shown) out.push_back(valueText(v));
  return out;
}

bool contains(const std::vector<core::Value>& values, const core::Value& v) {
  for (const core::Value& x : values)
    if (x == v) return true;
  return false;
}

// Drops values no longer on offer and keeps the order of choosing, not that of the choices.
std::vector<core::Value> knownChoices(const std::vector<core::Value>& chosen, const std::vector<core::Value>& choices) {
  std::vector<core::Value> out;
  for (const core::Value& v : chosen)
    if (contains(choices, v)) out.push_back(v);
  return out;
}

// Removes the first equal value or, if there is none, appends at the end, so the order is that of
// the clicks.
void toggleChoice(std::vector<core::Value>& chosen, const core::Value& value) {
  for (auto it = chosen.begin(); it != chosen.end(); ++it)
    if (*it == value) {
      chosen.erase(it);
      return;
    }
  chosen.push_back(value);
}

RowKind rowKind(const core::Table& descriptor) {
  const std::string_view type = descriptor.get("type").textOr("");
  // Tested first and anywhere in the name, which takes in "customSel" and "customAry". An "array"
  // row stays multiple choice even with "issel" set.
  if (type.find("custom") != std::string_view::npos) return RowKind::Structured;
  if (type == "array") return RowKind::MultipleChoice;
  if (descriptor.get("issel").truthy()) return RowKind::SingleChoice;
  return RowKind::Text;
}

// Nested tables are copied at every depth, so no later edit reaches the source. The value must not
// contain itself, or the recursion would not end.
core::Value deepCopy(const core::Value& v) {
  if (!v.isTable()) return v;
  auto copy = core::Table::make();
  v.asTable().forEach([&](const core::Value& k, const core::Value& x) { copy->set(k, deepCopy(x)); });
  return core::Value(copy);
}

}  // namespace editor
