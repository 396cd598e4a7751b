// The table-file writer.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/format.hpp"
#include "core/script/forms.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace script {
namespace {

using core::Value;

void writeText(std::string_view s, std::string& out) {
  out.push_back('"');
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    // Copy the run of bytes that need no escape in one go.
    const char* run = p;
    while (p < end) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (c < 32 || c == 127 || c == '"' || c == '\\') break;
      ++p;
    }
    out.append(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    unsigned char c = static_cast<unsigned char>(*p++);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\\n"; break;  // a backslash and a line break
      case '\r': out += "\\r"; break;
      default: {
        // Other control bytes: a three-digit decimal escape, so that a digit
        // after it can not join it.
        char buf[5] = {'\\', static_cast<char>('0' + c / 100), static_cast<char>('0' + c / 10 % 10),
                       static_cast<char>('0' + c % 10), 0};
        out.append(buf, 4);
      }
    }
  }
  out.push_back('"');
}

void writeNumber(double n, std::string& out) {
  if (!std::isfinite(n)) core::raise("can not serialize a number that is not finite.");
  core::appendNumber(out, n);
}

class Writer {
 public:
  Writer(std::string& out, KeyOrder order) : out_(out), order_(order) {}

  void value(const Value& v, int level) {
    switch (v.kind()) {
      case core::Kind::Number: writeNumber(v.asNumber(), out_); return;
      case core::Kind::Boolean: out_ += v.asBool() ? "true" : "false"; return;
      case core::Kind::Text: writeText(v.asText(), out_); return;
      case core::Kind::Table: table(v, level); return;
      default: core::raise(std::string("can not serialize a ") + v.kindName() + " type.");
    }
  }

 private:
  struct Item {
    std::string_view form;  // the key's text form: the sort key
    const Value* key;
    const Value* value;
    bool number;
    char buf[32];
  };

  void table(const Value& v, int level) {
    const core::Table* t = &v.asTable();
    if (std::find(open_.begin(), open_.end(), t) != open_.end())
      core::raise("can not serialize a table that contains itself.");
    if (static_cast<int>(open_.size()) >= forms::kMaxNesting)
      core::raise(core::strprintf("can not serialize tables nested deeper than %d levels.", forms::kMaxNesting));
    open_.push_back(t);

    // Keys and values stay alive in the table while it is written.
    std::vector<Value> keep;
    keep.reserve(t->size() * 2);
    std::size_t cursor = 0;
    Value k, val;
    while (t->next(cursor, k, val)) {
      keep.push_back(std::move(k));
      keep.push_back(std::move(val));
    }
    std::vector<Item> items(keep.size() / 2);
    for (std::size_t i = 0; i < items.size(); ++i) {
      Item& it = items[i];
      it.key = &keep[2 * i];
      it.value = &keep[2 * i + 1];
      if (it.key->isNumber()) {
        double n = it.key->asNumber();
        if (!std::isfinite(n)) core::raise("can not serialize a number that is not finite.");
        int len = std::snprintf(it.buf, sizeof it.buf, "%.14g", n);
        it.form = std::string_view(it.buf, static_cast<std::size_t>(len));
        it.number = true;
      } else if (it.key->isText()) {
        it.form = it.key->asText();
        it.number = false;
      } else {
        core::raise(std::string("can not serialize a ") + it.key->kindName() + " key.");
      }
    }
    // Byte order of the text forms; equal forms (1 and "1", or numbers that
    // print alike) keep a fixed order: numbers first, by value.
    // (Pointers are sorted: a number's form points into its item.)
    std::vector<const Item*> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) order[i] = &items[i];
    if (order_ == KeyOrder::Sorted)
      std::sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
        if (int c = a->form.compare(b->form)) return c < 0;
        if (a->number != b->number) return a->number;
        if (a->number) return a->key->asNumber() < b->key->asNumber();
        return false;
      });

    const std::size_t indent = static_cast<std::size_t>(std::max(level, 0)) * 4;
    out_ += "{\n";
    for (const Item* ip : order) {
      const Item& it = *ip;
      out_.append(indent, ' ');
      out_.push_back('[');
      if (it.number) {
        out_ += it.form;
      } else {
        writeText(it.form, out_);
      }
      out_ += "]=";
      value(*it.value, level + 1);
      out_ += ",\n";
    }
    out_.append(indent >= 4 ? indent - 4 : 0, ' ');
    out_.push_back('}');
    open_.pop_back();
  }

  std::string& out_;
  KeyOrder order_;
  std::vector<const core::Table*> open_;
};

}  // namespace

bool writeValue(const Value& value, int level, std::string& out, KeyOrder order) {
  if (value.isNil()) return false;
  Writer w(out, order);
  w.value(value, level);
  return true;
}

}  // namespace script
