// The table-file reader: direct recursive descent from the
// lexer into core::Table. Entries of the table being read wait on one shared
// stack so that each table is built at its final size; key texts are shared
// within a document through a small intern map.

#include <memory>
#include <vector>

#include "core/format.hpp"
#include "core/script/ast.hpp"
#include "core/script/forms.hpp"
#include "core/script/lexer.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "core/text.hpp"

namespace script {
namespace detail {
namespace {

using core::Value;

// One Text per distinct key text within a document.
class InternMap {
 public:
  const Value& get(std::string_view s) {
    std::size_t h = core::hashBytes(s);
    if (slots_.empty()) slots_.resize(64);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t p = h & mask;; p = (p + 1) & mask) {
      Slot& slot = slots_[p];
      if (slot.text.isNil()) {
        slot.hash = h;
        slot.text = Value(core::Text::intern(s));
        if (++count_ * 2 > slots_.size()) {
          grow();
          return find(s, h);
        }
        return slot.text;
      }
      if (slot.hash == h && slot.text.asText() == s) return slot.text;
    }
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    Value text;
  };
  const Value& find(std::string_view s, std::size_t h) {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t p = h & mask;; p = (p + 1) & mask)
      if (slots_[p].hash == h && slots_[p].text.asText() == s) return slots_[p].text;
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (Slot& s : old) {
      if (s.text.isNil()) continue;
      std::size_t p = s.hash & mask;
      while (!slots_[p].text.isNil()) p = (p + 1) & mask;
      slots_[p] = std::move(s);
    }
  }
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

class Reader {
 public:
  // lines: where to record the line of each table and entry, or null.
  Reader(std::string_view text, core::LineMap* lines) : lx_(text), lines_(lines) {}

  Value document(bool allowReturn) {
    lx_.next();
    if (allowReturn && lx_.tok.type == T::Return) lx_.next();
    rootLine = static_cast<int>(lx_.tok.line);
    Value v = value(0);
    if (lx_.tok.type != T::Eof) lx_.error("nothing may follow the value");
    return v;
  }

  int rootLine = 1;

 private:
  struct Pending {
    Value key;  // nil: positional
    Value value;
    std::uint32_t line;
  };

  Value value(int depth) {
    switch (lx_.tok.type) {
      case T::LBrace: return table(depth + 1);
      case T::String: {
        if (lx_.tok.singleQuoted && !forms::kDataSingleQuotedTexts) lx_.error("texts are double-quoted");
        Value v(lx_.tok.text);
        lx_.next();
        return v;
      }
      case T::Number: {
        Value v(lx_.tok.number);
        lx_.next();
        return v;
      }
      case T::Minus: return Value(negative());
      case T::True: lx_.next(); return Value(true);
      case T::False: lx_.next(); return Value(false);
      case T::Nil: lx_.next(); return Value();
      case T::Function: return Value(compileLiteral(lx_, depth));
      case T::Eof: lx_.error("value expected");
      default: lx_.error("unexpected symbol");
    }
  }

  // "-" directly before a number.
  double negative() {
    std::uint32_t minusEnd = lx_.tok.end;
    lx_.next();
    if (lx_.tok.type != T::Number || (forms::kDataMinusDirectlyBefore && lx_.tok.begin != minusEnd))
      lx_.error("a number must follow '-' directly");
    double d = -lx_.tok.number;
    lx_.next();
    return d;
  }

  Value table(int depth) {
    if (depth > forms::kMaxNesting) lx_.error(core::strprintf("too many nested tables (limit %d)", forms::kMaxNesting));
    std::uint32_t line = lx_.tok.line;
    lx_.next();  // '{'
    const std::size_t base = pending_.size();
    std::size_t positional = 0;
    bool mixed = false;  // a number key next to positional entries
    while (lx_.tok.type != T::RBrace) {
      switch (lx_.tok.type) {
        case T::LBracket: {
          const std::uint32_t keyLine = lx_.tok.line;
          lx_.next();
          Value key;
          if (lx_.tok.type == T::String) {
            if (lx_.tok.singleQuoted && !forms::kDataSingleQuotedTexts) lx_.error("texts are double-quoted");
            key = intern_.get(lx_.tok.text);
            lx_.next();
          } else if (lx_.tok.type == T::Number) {
            key = Value(lx_.tok.number);
            mixed = true;
            lx_.next();
          } else if (lx_.tok.type == T::Minus) {
            key = Value(negative());
            mixed = true;
          } else {
            lx_.error("a key must be a text or a number");
          }
          if (lx_.tok.type != T::RBracket) lx_.errorExpected("']'");
          lx_.next();
          if (lx_.tok.type != T::Assign) lx_.errorExpected("'='");
          lx_.next();
          Value v = value(depth);
          pending_.push_back({std::move(key), std::move(v), keyLine});
          break;
        }
        case T::Name: {
          const std::uint32_t keyLine = lx_.tok.line;
          Value key = intern_.get(lx_.tok.text);
          lx_.next();
          if (lx_.tok.type != T::Assign) lx_.errorExpected("'='");
          lx_.next();
          Value v = value(depth);
          pending_.push_back({std::move(key), std::move(v), keyLine});
          break;
        }
        default: {
          const std::uint32_t itemLine = lx_.tok.line;
          Value v = value(depth);
          ++positional;
          pending_.push_back({Value(), std::move(v), itemLine});
          break;
        }
      }
      if (lx_.tok.type != T::Comma) break;
      lx_.next();
    }
    if (lx_.tok.type != T::RBrace) {
      if (lx_.tok.line == line) lx_.errorExpected("'}'");
      lx_.error(core::strprintf("'}' expected (to close '{' at line %u)", line));
    }
    lx_.next();

    core::Ref<core::Table> t = core::Table::make(positional);
    const std::size_t end = pending_.size();
    if (lines_) record(*t, line, base, end);
    if (!mixed) {
      // Positional entries first (the array part, in order), then the keyed
      // ones in their order: the same table, as no key can repeat across
      // the two groups.
      double pos = 0;
      for (std::size_t i = base; i < end; ++i) {
        Pending& p = pending_[i];
        if (p.key.isNil()) {
          ++pos;
          if (!p.value.isNil()) t->set(Value(pos), std::move(p.value));
        }
      }
      if (positional != end - base)
        for (std::size_t i = base; i < end; ++i) {
          Pending& p = pending_[i];
          if (!p.key.isNil()) t->set(p.key, std::move(p.value));  // nil: removes an earlier one
        }
    } else {
      // Number keys next to positional entries: in text order, so that the
      // later of two entries with one key wins.
      double pos = 0;
      for (std::size_t i = base; i < end; ++i) {
        Pending& p = pending_[i];
        if (p.key.isNil()) {
          t->set(Value(++pos), std::move(p.value));
        } else {
          t->set(p.key, std::move(p.value));
        }
      }
    }
    pending_.resize(base);
    return Value(t);
  }

  // Lines as the table will hold its keys; a later entry of one key wins.
  void record(const core::Table& t, std::uint32_t line, std::size_t base, std::size_t end) {
    lines_->setTableLine(t, static_cast<int>(line));
    double pos = 0;
    for (std::size_t i = base; i < end; ++i) {
      const Pending& p = pending_[i];
      lines_->setEntryLine(t, p.key.isNil() ? Value(++pos) : p.key, static_cast<int>(p.line));
    }
  }

  Lexer lx_;
  core::LineMap* lines_;
  InternMap intern_;
  std::vector<Pending> pending_;
};

}  // namespace
}  // namespace detail

namespace {

// The lexer's and parser's "line N: message" as the error's line and message.
core::DataError syntaxError(const std::string& file, std::string_view what) {
  core::DataError e{file, 0, "", std::string(what)};
  if (what.starts_with("line ")) {
    std::size_t i = 5;
    int line = 0;
    while (i < what.size() && what[i] >= '0' && what[i] <= '9' && line < 100000000)
      line = line * 10 + (what[i++] - '0');
    if (i > 5 && what.substr(i, 2) == ": ") {
      e.line = line;
      e.message = std::string(what.substr(i + 2));
    }
  }
  return e;
}

}  // namespace

ReadResult readDocument(std::string_view text, bool allowReturn) {
  try {
    detail::Reader reader(text, nullptr);
    return reader.document(allowReturn);
  } catch (const core::ScriptError& e) {
    return syntaxError("", e.what());
  }
}

core::Decoded<core::Document> readDocumentLines(std::string_view text, bool allowReturn, std::string file) {
  core::Document doc;
  doc.file = std::move(file);
  try {
    detail::Reader reader(text, doc.lines.get());
    doc.root = reader.document(allowReturn);
    doc.rootLine = reader.rootLine;
  } catch (const core::ScriptError& e) {
    return syntaxError(doc.file, e.what());
  }
  return doc;
}

core::Ref<core::Callable> compileFunction(std::string_view text) {
  detail::Lexer lx(text);
  lx.next();
  if (lx.tok.type != detail::T::Function) lx.errorExpected("'function'");
  core::Ref<core::Callable> f = detail::compileLiteral(lx, 0);
  if (lx.tok.type != detail::T::Eof) lx.error("nothing may follow the function");
  return f;
}

}  // namespace script
