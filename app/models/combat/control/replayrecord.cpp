/*
 * Builds a replay record from text in two ways. Whole pieces are requoted, read as documents,
 * refused when a function is found in them, and merged in order. Dotted items instead walk a path
 * down from the record's root, making tables on the way, and set one value at its end. Both ways
 * meet in mergeRecord, which also takes in the tables that LiteralReader parses. Input that does
 * not read costs its own piece or item, and the ones after it still apply.
 */
#include "app/models/combat/control/replayrecord.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

#include "core/log.hpp"
#include "core/script/script.hpp"
#include "native/qelnetmsg.hpp"

namespace combat {

namespace {

// Looks at keys as well as values, since a key may itself be a function or a table holding one.
bool holdsFunction(const core::Value& v, int depth = 0) {
  if (v.isCallable()) return true;
  if (!v.isTable() || depth > 200) return false;
  bool found = false;
  v.asTable().forEach([&](const core::Value& k, const core::Value& e) {
    if (!found && (holdsFunction(k, depth + 1) || holdsFunction(e, depth + 1))) found = true;
  });
  return found;
}

// "[3]" is the number 3, anything else the text itself.
core::Value keyOf(const std::string& part) {
  // The length test keeps "[]" as plain text, since there is nothing between its brackets to read.
  if (part.size() > 2 && part.front() == '[' && part.back() == ']') {
    const std::string inner = part.substr(1, part.size() - 2);
    char* end = nullptr;
    const double n = std::strtod(inner.c_str(), &end);
    // The number counts just when strtod stopped at the very end: "[3a]" stops at the "a" and
    // stays the text "[3a]".
    if (end && *end == '\0' && !inner.empty()) return core::Value(n);
  }
  return core::Value(part);
}

// The number a text reads as when the whole of it is one (spaces around
// allowed); "12abc", "inf" and "" are none.
std::optional<double> wholeNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double n = std::strtod(begin, &end);
  // An unmoved end means no digits were found. The finite test also refuses "1e999", which
  // overflows to infinity. Leading spaces are skipped by strtod itself, so the loop below has to
  // pass over the trailing ones alone.
  if (end == begin || !std::isfinite(n)) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  if (*end != '\0') return std::nullopt;
  return n;
}

// Gives one part more than there are dots, so the result is never empty and applyDottedItems may
// call back() on it. "a..b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = path.find('.', from);
    parts.push_back(path.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) return parts;
    from = dot + 1;
  }
}

// Replay pieces write texts in single quotes; the table reader takes double
// ones. Single-quoted texts become double-quoted (their double quotes
// escaped); double-quoted texts and line comments pass unchanged.
std::string doubleQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A line comment is copied up to its line end, so that the apostrophe in "-- don't" does not
    // open a text.
    if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      for (; i < text.size() && text[i] != '\n'; ++i) out += text[i];
      if (i < text.size()) out += text[i];
    } else if (c == '"') {  // copy a double-quoted text whole
      out += c;
      for (++i; i < text.size(); ++i) {
        out += text[i];
        // A backslash takes the next character along with it, so an escaped quote does not end the
        // text.
        if (text[i] == '\\' && i + 1 < text.size())
          out += text[++i];
        else if (text[i] == '"')
          break;
      }
    } else if (c == '\'') {
      out += '"';
      for (++i; i < text.size() && text[i] != '\''; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
          // An apostrophe needs no escape between double quotes, so its backslash goes; other
          // escapes are copied as a pair. The source 'it\'s "x"' comes out as "it's \"x\"".
          if (text[i + 1] == '\'') {
            out += '\'';
          } else {
            out += text[i];
            out += text[i + 1];
          }
          ++i;
        } else if (text[i] == '"') {
          out += "\\\"";
        } else {
          out += text[i];
        }
      }
      out += '"';
    } else {
      out += c;
    }
  }
  return out;
}

// The table literal of a type-4 item, read as data and never run: tables,
// quoted texts, numbers, true, false and nil; fields keyed by "[key] =",
// by "name =" or by position; "," or ";" between them.
class LiteralReader {
 public:
  // Keeps a view and no copy, so the text must outlive the reader.
  explicit LiteralReader(std::string_view text) : s_(text) {}

  std::optional<core::Value> read() {
    std::optional<core::Value> v = value(0);
    space();
    // Anything but spaces after the value fails the whole read: "{} x" gives nothing, not an empty
    // table.
    if (!v || i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  // Nesting beyond this fails like any other syntax error, which bounds the recursion between
  // value() and table().
  static constexpr int kMaxDepth = 200;

  void space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  // Moves past c only when it is next, so callers can try one character after another. Leading
  // spaces are used up either way.
  bool take(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // The cast matters: bytes above 127 may be negative as char, and passing those to the ctype
  // functions is undefined.
  static bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
  std::string_view name() {
    const std::size_t from = i_;
    while (i_ < s_.size() && nameChar(s_[i_])) ++i_;
    return s_.substr(from, i_ - from);
  }

  // nil is a value that stores nothing; the optional is empty on an error.
  std::optional<core::Value> value(int depth) {
    // The first character alone picks the kind of value. Numbers therefore have to start with a
    // digit or a minus: ".5" and "+5" are errors, as is any bare word but the three below.
    space();
    if (i_ >= s_.size() || depth > kMaxDepth) return std::nullopt;
    const char c = s_[i_];
    if (c == '{') return table(depth);
    if (c == '"' || c == '\'') return text();
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number();
    if (nameStart(c)) {
      const std::string_view word = name();
      if (word == "true") return core::Value(true);
      if (word == "false") return core::Value(false);
      if (word == "nil") return core::Value();
    }
    return std::nullopt;
  }

  std::optional<core::Value> number() {
    const std::size_t from = i_;
    if (s_[i_] == '-') ++i_;
    if (i_ + 1 < s_.size() && s_[i_] == '0' && (s_[i_ + 1] == 'x' || s_[i_ + 1] == 'X')) {
      i_ += 2;
      const std::size_t digits = i_;
      while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      if (i_ == digits) return std::nullopt;
      // The digits are converted without their sign, which is put back afterwards: "-0x10" reads
      // as 16 and becomes -16.
      const double n =
          static_cast<double>(std::strtoull(std::string(s_.substr(digits, i_ - digits)).c_str(), nullptr, 16));
      return core::Value(s_[from] == '-' ? -n : n);
    }
    auto digits = [&] {
      const std::size_t at = i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      return i_ > at;
    };
    // Digits are required before the point but not after it, and an exponent needs at least one:
    // "5." reads as 5, while "1e" is an error.
    if (!digits()) return std::nullopt;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      digits();
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return std::nullopt;
    }
    // The view does not end in a null character, which strtod needs, so the scanned part is
    // copied. It starts at from and so includes the minus.
    return core::Value(std::strtod(std::string(s_.substr(from, i_ - from)).c_str(), nullptr));
  }

  // The closing quote must match the opening one, so the other kind may stand inside unescaped. A
  // text that runs to the end of the input without its closing quote is an error.
  std::optional<core::Value> text() {
    const char quote = s_[i_++];
    std::string out;
    while (i_ < s_.size() && s_[i_] != quote) {
      char c = s_[i_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return std::nullopt;
      c = s_[i_++];
      switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case '\n': out += '\n'; break;
        default: {
          if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
          int byte = c - '0';
          // A decimal escape takes three digits at the most, the first already being in byte.
          // "\0651" is therefore character 65, "A", followed by "1", and "\300" is refused as too
          // big for a byte.
          for (int k = 0; k < 2 && i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])); ++k)
            byte = byte * 10 + (s_[i_++] - '0');
          if (byte > 255) return std::nullopt;
          out += static_cast<char>(byte);
        }
      }
    }
    if (i_ >= s_.size()) return std::nullopt;
    ++i_;
    return core::Value(std::move(out));
  }

  std::optional<core::Value> table(int depth) {
    ++i_;  // '{'
    auto t = core::Table::make();
    double position = 0;
    for (;;) {
      // Testing for the closing brace before each field lets both "{}" and a trailing separator,
      // as in "{1,}", end the table.
      if (take('}')) return core::Value(t);
      std::optional<core::Value> key, v;
      space();
      if (take('[')) {
        key = value(depth + 1);
        // A nil or a table in the brackets is refused as a key.
        if (!key || !(key->isNumber() || key->isText() || key->isBool()) || !take(']') || !take('='))
          return std::nullopt;
        v = value(depth + 1);
      } else {
        const std::size_t at = i_;
        if (i_ < s_.size() && nameStart(s_[i_])) {
          const std::string_view word = name();
          if (take('=')) {
            key = core::Value(std::string(word));
          } else {
            // The word was no field name, so it is read again as a value: in "{true}" the first
            // pass takes "true", finds no "=" and steps back.
            i_ = at;
          }
        }
        if (key) {
          v = value(depth + 1);
        } else {
          v = value(depth + 1);
          // Fields with their own key do not advance the position, but nil does: "{5, a=1, nil,
          // 6}" stores 5 under 1 and 6 under 3.
          key = core::Value(++position);
        }
      }
      if (!v) return std::nullopt;
      t->set(*key, *v);  // nil stores nothing
      if (!take(',') && !take(';')) {
        if (take('}')) return core::Value(t);
        return std::nullopt;
      }
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

// With {a={x=1,y=2}} in the record, the piece {a={y=3}} leaves a as {x=1,y=3}, while {a=5}
// replaces that table whole.
void mergeRecord(core::Table& record, const core::Table& piece) {
  piece.forEach([&](const core::Value& k, const core::Value& v) {
    const core::Value mine = record.get(k);
    if (mine.isTable() && v.isTable())
      mergeRecord(mine.asTable(), v.asTable());
    else
      record.set(k, v);
  });
}

core::Ref<core::Table> readPiece(std::string_view text) {
  script::ReadResult r = script::readDocument(doubleQuoted(text), false);
  // The order counts: the value may be looked at once the read is known to be ok, and searched for
  // functions last.
  if (!r.ok() || !r.value().isTable() || holdsFunction(r.value())) return nullptr;
  return core::Ref<core::Table>(&r.value().asTable());
}

core::Ref<core::Table> mergePieces(const std::vector<std::string>& pieces) {
  core::Ref<core::Table> record;
  for (const std::string& p : pieces) {
    core::Ref<core::Table> t = readPiece(p);
    if (!t) {
      core::printInfo("replay piece skipped: it does not read as a table of data");
      continue;
    }
    // The first piece that reads becomes the record itself, and later ones merge into it, so on a
    // clash the later piece wins.
    if (!record)
      record = t;
    else
      mergeRecord(*record, *t);
  }
  return record;
}

std::vector<std::string> readPieceList(native::QelNetMsg& m) {
  std::vector<std::string> out;
  const double n = m.ReadNumber();
  for (double i = 0; i < n; ++i) out.push_back(m.ReadString());
  return out;
}

std::vector<DottedItem> readDottedItems(native::QelNetMsg& m) {
  std::vector<DottedItem> out;
  const double n = m.ReadNumber();
  for (double i = 0; i < n; ++i) {
    // Path, kind and value are taken off the message in this order, and each read moves on to the
    // next field.
    DottedItem item;
    item.path = m.ReadString();
    item.kind = m.ReadNumber();
    item.value = m.ReadString();
    out.push_back(std::move(item));
  }
  return out;
}

// For "atkTeam.[1].teamId" the inner loop steps through "atkTeam" and the number 1, and the value
// is then set under "teamId". Tables made on the way stay even when the item's literal turns out
// not to read.
void applyDottedItems(core::Table& record, const std::vector<DottedItem>& items) {
  for (const DottedItem& item : items) {
    const std::vector<std::string> parts = split(item.path);
    core::Table* at = &record;
    for (std::size_t i = 0; at && i + 1 < parts.size(); ++i) {
      const core::Value key = keyOf(parts[i]);
      core::Value next = at->get(key);
      if (next.isNil()) {
        next = core::Value(core::Table::make());
        // The new table is stored in its parent before at moves on: next ends with this pass, and
        // the record's hold keeps the table alive.
        at->set(key, next);
      }
      at = next.isTable() ? &next.asTable() : nullptr;
    }
    if (!at) {
      core::printInfo("replay item %s skipped: its path runs through a value that is not a table", item.path.c_str());
      continue;
    }
    const core::Value key = keyOf(parts.back());
    if (item.kind == 1) {
      const std::optional<double> n = wholeNumber(item.value);
      at->set(key, n ? core::Value(*n) : core::Value());
    } else if (item.kind == 2) {
      at->set(key, core::Value(item.value));
    } else if (item.kind == 3) {
      // Only the exact text "true" is true; "True" and "1" both store false.
      at->set(key, core::Value(item.value == "true"));
    } else if (item.kind == 4) {
      const std::optional<core::Value> read = LiteralReader(item.value).read();
      if (!read || !read->isTable()) {
        core::printInfo("replay item %s skipped: its value is not a table literal", item.path.c_str());
        continue;
      }
      core::Ref<core::Table> t(&read->asTable());
      const core::Value mine = at->get(key);
      // Since nil fields were dropped while reading, merging a literal cannot remove a field:
      // "{a=nil}" leaves the record's a as it was.
      if (mine.isTable())
        mergeRecord(mine.asTable(), *t);
      else
        at->set(key, core::Value(t));
    }
  }
}

}  // namespace combat
