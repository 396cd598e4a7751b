/*
 * Reads a JSON text in one pass by recursive descent, building tables and recording the line of
 * each table and entry on the way. One cursor walks the text: value chooses a reader by the first
 * byte, and object and array call value again for their contents. Lines of entries wait on a stack
 * shared by all open tables, and a closing table hands over those from its own start on. Errors
 * leave through fail, which adds the current line and key path, and readJson turns them into a
 * returned error.
 */
#include "core/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "core/format.hpp"
#include "core/text.hpp"
#include "core/utf8.hpp"

namespace core {
namespace {

// A byte outside printable ASCII is named in hex, so the message stays
// valid UTF-8 whatever followed the backslash.
std::string unknownEscape(unsigned char b) {
  if (b >= 0x20 && b < 0x7F) return std::string("unknown escape \\") + static_cast<char>(b);
  return strprintf("unknown escape: a backslash before the byte 0x%02X", b);
}

// One reader serves one text: the cursor, line, key path and pending entries are members that are
// never reset. It keeps references to the document and the limits and views into the text, so
// these must outlive it.
class JsonReader {
 public:
  JsonReader(std::string_view text, Document& doc, const JsonLimits& limits)
      : p_(text.data()), end_(text.data() + text.size()), doc_(doc), lines_(*doc.lines), limits_(limits) {}

  Value document() {
    // A byte order mark is tolerated.
    if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF && static_cast<unsigned char>(p_[1]) == 0xBB &&
        static_cast<unsigned char>(p_[2]) == 0xBF)
      p_ += 3;
    skipSpace();
    if (p_ == end_) fail("the text is empty; a JSON value was expected");
    // Taken after the leading space, so blank lines above the root are counted.
    doc_.rootLine = line_;
    Value v = value(0);
    // A root number has no table entry to carry its text, so the document keeps it. Nothing else
    // was read since, so lastNumber_ is still the root's.
    if (limits_.numberTexts && v.isNumber()) doc_.rootNumberText = Value(lastNumber_);
    skipSpace();
    if (p_ != end_) fail("nothing may follow the JSON value");
    return v;
  }

 private:
  // The path is built only when it is needed.
  [[noreturn]] void fail(std::string message) const {
    // keys_ runs from the root to the value being read: for a bad second item in {"a":[1,x]} it
    // holds "a" and 2. Keys must therefore stay pushed until their value has been checked.
    DataPath path;
    for (const Value& k : keys_) path = path.entry(k);
    failData(DataError{doc_.file, line_, path.text(), std::move(message)});
  }

  std::string near() const {
    if (p_ >= end_) return "the end of the text";
    const unsigned char c = static_cast<unsigned char>(*p_);
    if (c >= 32 && c < 127) return std::string("'") + static_cast<char>(c) + "'";
    return strprintf("byte 0x%02X", c);
  }

  // The only place that counts lines. That is enough because a raw newline inside a text is
  // refused as a control character.
  void skipSpace() {
    while (p_ < end_) {
      const char c = *p_;
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++p_;
    }
  }

  // Matches a prefix only and moves p_ only on success. In "truex" the value true is read and the
  // caller then refuses the x.
  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // depth is the number of arrays and objects already open around the value. A word that does not
  // match leaves p_ at its first letter, so "nul" is reported as found 'n'.
  Value value(int depth) {
    if (p_ >= end_) fail("a value was expected, found the end of the text");
    switch (*p_) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': return text();
      case 't':
        if (literal("true")) return Value(true);
        break;
      case 'f':
        if (literal("false")) return Value(false);
        break;
      case 'n':
        if (literal("null")) return Value();
        break;
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Value(number());
    }
    fail("a value was expected, found " + near());
  }

  void enter(int depth) {
    // With a limit of 2, [[1]] passes and [[[1]]] fails at the third bracket. This also bounds the
    // recursion, and so the stack used.
    if (depth > limits_.maxDepth) fail(strprintf("nested deeper than %d arrays and objects", limits_.maxDepth));
  }

  // A new table under the one being read, at the key being read. Its
  // entries' lines wait in pending_ until it closes, so that each table's
  // lines lie together.
  LineMap::TableId open(const Table& t, bool array) {
    return lines_.addTable(t, line_, table_, keys_.empty() ? Value() : keys_.back(), array);
  }

  // Beside pending_, one for one, when number texts are kept.
  void pendNumberText(const Value& v) {
    if (limits_.numberTexts) pendingTexts_.push_back(v.isNumber() ? Value(lastNumber_) : Value());
  }

  // base is the length of pending_ when the table was opened: with two outer entries waiting it is
  // 2, and this table's entries start there. Setting table_ back to outer makes the next sibling
  // table a child of the right parent.
  Value close(Ref<Table> t, LineMap::TableId outer, std::size_t base) {
    lines_.addEntries(table_, pending_, base, limits_.numberTexts ? &pendingTexts_ : nullptr);
    table_ = outer;
    return Value(t);
  }

  Value object(int depth) {
    enter(depth);
    auto t = Table::make();
    // open runs before the exchange, so it still sees the enclosing table in table_ as the parent;
    // only then does table_ become the new one.
    const LineMap::TableId outer = std::exchange(table_, open(*t, false));
    const std::size_t base = pending_.size();
    Ref<Table> nulls;  // keys given as null: not in the table, yet taken
    ++p_;
    skipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return close(t, outer, base);
    }
    for (;;) {
      skipSpace();
      // After a comma the loop comes back here, so a trailing comma as in {"a":1,} fails on the
      // brace.
      if (p_ >= end_ || *p_ != '"') fail("a key in double quotes was expected, found " + near());
      // Noted before the value is read, since that may span many lines.
      const int keyLine = line_;
      // Pushed before the duplicate check so that the error's path names the repeated key. If
      // key() itself fails, the path ends at the object.
      keys_.push_back(key());
      // A copy, not a reference: reading a nested value pushes onto keys_ and may move its
      // storage.
      const Value k = keys_.back();
      if (t->find(k) || (nulls && nulls->find(k))) fail("the key appears twice in one object");
      skipSpace();
      if (p_ >= end_ || *p_ != ':') fail("':' was expected after the key, found " + near());
      ++p_;
      skipSpace();
      Value v = value(depth);
      // Must come before v is moved away and before another number replaces lastNumber_.
      pendNumberText(v);
      if (!v.isNil()) {
        t->set(k, std::move(v));
      } else {
        if (!nulls) nulls = Table::make();
        // Remembered so that {"a":null,"a":1} is still refused as a duplicate, although the table
        // never receives "a".
        nulls->set(k, Value(true));
      }
      // A null entry is added too, so its line is kept although the table has no such key.
      pending_.push_back({std::move(keys_.back()), keyLine});
      keys_.pop_back();
      skipSpace();
      if (p_ < end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ < end_ && *p_ == '}') {
        ++p_;
        return close(t, outer, base);
      }
      fail("',' or '}' was expected in the object, found " + near());
    }
  }

  Value array(int depth) {
    enter(depth);
    auto t = Table::make();
    const LineMap::TableId outer = std::exchange(table_, open(*t, true));
    const std::size_t base = pending_.size();
    ++p_;
    skipSpace();
    // An empty array is accepted only here; after a comma, value meets the ']' and fails.
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return close(t, outer, base);
    }
    // i matches the position push gives the item, because a null stops the reading instead of
    // being skipped. Keys start at 1.
    for (double i = 1;; ++i) {
      skipSpace();
      const int itemLine = line_;
      keys_.push_back(Value(i));
      Value v = value(depth);
      // Checked while the index is still on keys_, so for [1,null] the path ends at 2.
      if (v.isNil()) fail("null inside an array (a list has no holes)");
      pendNumberText(v);
      t->push(std::move(v));
      pending_.push_back({Value(i), itemLine});
      keys_.pop_back();
      skipSpace();
      if (p_ < end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ < end_ && *p_ == ']') {
        ++p_;
        return close(t, outer, base);
      }
      fail("',' or ']' was expected in the array, found " + near());
    }
  }

  // A text without escapes or bytes past ASCII, as it stands; else nothing
  // (p_ stays at the opening quote).
  bool plainText(std::string_view& out) {
    // Scans with its own pointer, so giving up costs only a second read by string(), which decodes
    // the text or reports what is wrong with it. The view points into the input and copies
    // nothing.
    const char* q = p_ + 1;
    while (q < end_) {
      const unsigned char c = static_cast<unsigned char>(*q);
      if (c == '"') {
        out = std::string_view(p_ + 1, static_cast<std::size_t>(q - p_ - 1));
        p_ = q + 1;
        return true;
      }
      if (c == '\\' || c < 32 || c >= 0x80) return false;
      ++q;
    }
    return false;
  }

  Value text() {
    std::string_view plain;
    if (plainText(plain)) return Value(plain);
    return Value(string());
  }

  // Keys are interned; a document repeats few of them, so the reader keeps
  // its own small pool in front of the shared one.
  Value key() {
    std::string_view plain;
    if (plainText(plain)) return internKey(plain);
    const std::string s = string();
    return internKey(s);
  }

  // Looks the key up in an open-addressed table with linear probing, where a nil slot ends the
  // search. The hash from hashBytes is compared with the stored text's own hash, so the two must
  // agree for a repeated key to be found.
  Value internKey(std::string_view s) {
    if (s.size() > Text::kInternMaxBytes) return Value(Text::make(s));
    // Kept at most half full, so a probe always reaches a nil slot. The empty pool also passes
    // this test (0 >= 0) and gets its first 64 slots; with 32 keys held, the next lookup grows it
    // to 128.
    if (keyCount_ * 2 >= keyPool_.size()) growKeyPool();
    const std::size_t h = hashBytes(s);
    // Works as a modulo only because the size is a power of two: 64 doubled each time.
    const std::size_t mask = keyPool_.size() - 1;
    std::size_t p = h & mask;
    for (; !keyPool_[p].isNil(); p = (p + 1) & mask) {
      const Text& t = keyPool_[p].textObject();
      if (t.hash() == h && t.view() == s) return keyPool_[p];
    }
    keyPool_[p] = Value(Text::intern(s));
    ++keyCount_;
    return keyPool_[p];
  }

  void growKeyPool() {
    std::vector<Value> old(std::max<std::size_t>(64, keyPool_.size() * 2));
    // After the swap old holds the previous slots and keyPool_ the larger, empty table. Each key
    // must be placed again, as its slot depends on the mask; pooled keys are distinct, so no
    // comparison is needed.
    old.swap(keyPool_);
    const std::size_t mask = keyPool_.size() - 1;
    for (Value& v : old)
      if (!v.isNil()) {
        std::size_t p = v.textObject().hash() & mask;
        while (!keyPool_[p].isNil()) p = (p + 1) & mask;
        keyPool_[p] = std::move(v);
      }
  }

  // Walks JSON's number grammar first, since from_chars alone would accept forms such as "1." or
  // "01". After a leading 0 no digit is taken, so in "01" the 1 is left over and the caller
  // refuses it.
  double number() {
    const char* start = p_;
    if (*p_ == '-') ++p_;
    if (p_ < end_ && *p_ == '0') {
      ++p_;
    } else if (p_ < end_ && *p_ >= '1' && *p_ <= '9') {
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    } else {
      fail("a digit was expected in the number");
    }
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (p_ >= end_ || *p_ < '0' || *p_ > '9') fail("a digit was expected after '.'");
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ >= end_ || *p_ < '0' || *p_ > '9') fail("a digit was expected in the exponent");
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    double d = 0;
    const auto r = std::from_chars(start, p_, d);
    if (r.ec == std::errc::result_out_of_range) {
      // Too small rounds to zero; too large has no double.
      bool tiny = false;
      for (const char* q = start; q < p_; ++q)
        if (*q == 'e' || *q == 'E') tiny = q + 1 < p_ && q[1] == '-';
      if (!tiny) fail("the number " + std::string(start, p_) + " is too large");
      d = 0;
    } else if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) {
      fail("the number " + std::string(start, p_) + " does not read");
    }
    lastNumber_ = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return d;
  }

  // Expects p_ at the first digit and leaves it after the fourth. Each digit shifts in four bits,
  // so 20AC gives 0x20AC.
  std::uint32_t hex4() {
    if (end_ - p_ < 4) fail("four hex digits were expected after \\u");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        fail("four hex digits were expected after \\u");
    }
    return v;
  }

  // One UTF-8 sequence, checked (no overlong forms, no surrogates).
  void utf8(std::string& out) {
    const unsigned char c = static_cast<unsigned char>(*p_);
    int extra = 0;
    std::uint32_t cp = 0, min = 0;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 pass the last
    // code point, 0x10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
      fail("the text is not valid UTF-8");
    }
    if (end_ - p_ <= extra) fail("the text is not valid UTF-8");
    for (int i = 1; i <= extra; ++i) {
      const unsigned char d = static_cast<unsigned char>(p_[i]);
      if ((d & 0xC0) != 0x80) fail("the text is not valid UTF-8");
      cp = (cp << 6) | (d & 0x3F);
    }
    // The bytes E2 82 AC give 2, then 0x82, then 0x20AC, which passes. E0 80 80 gives 0, below the
    // minimum 0x800 for three bytes, and is refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) fail("the text is not valid UTF-8");
    out.append(p_, static_cast<std::size_t>(extra + 1));
    p_ += extra + 1;
  }

  std::string string() {
    ++p_;  // '"'
    std::string out;
    for (;;) {
      if (p_ >= end_) fail("the text has no closing '\"'");
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return out;
      }
      if (c < 32) fail("a control character inside a text (write it as an escape)");
      if (c >= 0x80) {
        utf8(out);
        continue;
      }
      if (c != '\\') {
        out += static_cast<char>(c);
        ++p_;
        continue;
      }
      ++p_;
      if (p_ >= end_) fail("the text has no closing '\"'");
      const char e = *p_++;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = hex4();
          // A low half is valid only after a high one, and the branch below consumes that pair
          // whole.
          if (cp >= 0xDC00 && cp <= 0xDFFF) fail("a lone low surrogate in a \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') fail("a high surrogate without its low half");
            p_ += 2;
            const std::uint32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate without its low half");
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default: fail(unknownEscape(static_cast<unsigned char>(e)));
      }
    }
  }

  const char* p_;
  const char* end_;
  Document& doc_;
  LineMap& lines_;
  const JsonLimits& limits_;
  int line_ = 1;
  std::vector<Value> keys_;                  // of the value being read
  LineMap::TableId table_ = LineMap::kNone;  // being read
  std::vector<LineMap::EntryLine> pending_;
  // Stays empty unless number texts are kept. Otherwise it gets one element per pending entry, nil
  // for values that are not numbers, so both share the same base.
  std::vector<Value> pendingTexts_;
  std::string_view lastNumber_;  // the text of the number read last
  // Empty or a power of two in size; nil marks a free slot.
  std::vector<Value> keyPool_;
  std::size_t keyCount_ = 0;
};

}  // namespace

Decoded<Document> readJson(std::string_view text, std::string file, JsonLimits limits) {
  Document doc;
  doc.file = std::move(file);
  doc.json = true;
  if (text.size() > limits.maxBytes)
    return DataError{doc.file, 0, "",
                     strprintf("the file is too large (%zu bytes, at most %zu)", text.size(), limits.maxBytes)};
  try {
    doc.root = JsonReader(text, doc, limits).document();
  } catch (const DataFailure& f) {
    return f.error();
  }
  return doc;
}

}  // namespace core
