#pragma once
// A document read from a file: its value, and the line each table and each
// table entry started on, so that any later check can name the line of the
// value it rejects. DataNode walks a document and builds the key path as it
// goes; its fail() throws the DataError for that place.

#include <initializer_list>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>

#include "core/data_error.hpp"
#include "core/table.hpp"

namespace core {

// Lines by table and key. Tables are found by identity, so the lines hold
// only while the document's tables are not replaced.
class LineMap {
 public:
  void setTableLine(const Table& t, int line);
  void setEntryLine(const Table& t, const Value& key, int line);
  // 0 when unknown.
  int tableLine(const Table& t) const;
  // The entry's line, else the table's line, else 0.
  int entryLine(const Table& t, const Value& key) const;
  // Whether the entry was given (a JSON null too, though the table lacks it).
  bool hasEntry(const Table& t, const Value& key) const;
  // Every entry given, key -> line, in file order (JSON nulls too); null
  // for a table the map does not know.
  const Table* entryLines(const Table& t) const;
  // A number entry's text as written (JSON read with numberTexts); nothing
  // when not kept.
  void setNumberText(const Table& t, const Value& key, std::string_view text);
  Value numberText(const Table& t, const Value& key) const;
  // A table read from a JSON array (an empty one too).
  void markArray(const Table& t);
  bool isArray(const Table& t) const;

 private:
  struct Lines {
    int line = 0;
    Ref<Table> entries = Table::make();  // key -> line
    Ref<Table> numbers;                  // key -> text, when kept
    bool array = false;
  };
  std::unordered_map<const Table*, Lines> tables_;  // looked up only, never walked
  bool hasNumbers_ = false;
};

struct Document {
  std::string file;  // what errors name
  Value root;
  int rootLine = 1;
  Value rootNumberText;  // a number root's text, when kept
  bool json = false;     // read by readJson: arrays and objects are told apart
  std::shared_ptr<LineMap> lines = std::make_shared<LineMap>();
};

class DataNode {
 public:
  // The document's root.
  explicit DataNode(const Document& doc);
  DataNode(const Document* doc, Value value, DataPath path, int line)
      : doc_(doc), value_(std::move(value)), path_(std::move(path)), line_(line) {}

  const Value& value() const noexcept { return value_; }
  const DataPath& path() const noexcept { return path_; }
  int line() const noexcept { return line_; }
  const std::string& file() const;
  const Document* document() const noexcept { return doc_; }

  bool isNil() const noexcept { return value_.isNil(); }
  bool isBool() const noexcept { return value_.isBool(); }
  bool isNumber() const noexcept { return value_.isNumber(); }
  bool isText() const noexcept { return value_.isText(); }
  bool isTable() const noexcept { return value_.isTable(); }
  // A table whose keys are 1..n (an empty one too).
  bool isList() const noexcept;
  // JSON's kinds, which an empty table alone cannot tell: a table read from
  // an object / from an array. For other readers: any table that is not a
  // non-empty list / a list.
  bool isObject() const;
  bool isArray() const;
  const char* kindText() const { return describeKind(value_); }

  // An entry of this table (nothing when this is not a table or the key is
  // absent; its line is then this node's).
  DataNode operator[](std::string_view key) const { return child(Value(key)); }
  DataNode operator[](const char* key) const { return child(Value(key)); }
  // The i-th entry of a list, counting from 0 (the table's key i + 1).
  DataNode at(std::size_t i) const { return child(Value(static_cast<double>(i + 1))); }
  DataNode child(const Value& key) const;
  bool has(std::string_view key) const;
  // Entries of a list (the border n of the table); 0 for a non-table.
  std::size_t length() const noexcept;
  // Every entry, in the table's order (a JSON object's in file order).
  template <class F>
  void forEach(F&& fn) const {
    if (!value_.isTable()) return;
    value_.asTable().forEach([&](const Value& k, const Value& v) { fn(k, entry(k, v)); });
  }

  // Unchecked: the caller has tested the kind.
  std::string_view text() const noexcept { return value_.asText(); }
  std::string string() const { return std::string(value_.asText()); }
  double number() const noexcept { return value_.asNumber(); }
  bool boolean() const noexcept { return value_.asBool(); }
  // A number as the text wrote it, when the reader kept it (readJson with
  // numberTexts); "" otherwise.
  std::string_view numberText() const noexcept { return numberText_.isText() ? numberText_.asText() : std::string_view(); }

  DataError error(std::string message) const;
  [[noreturn]] void fail(std::string message) const;
  // Fails at the first key (in table order) not in the list, or not a text.
  void onlyKeys(std::initializer_list<std::string_view> keys) const;

 private:
  int lineOf(const Value& key) const;
  DataNode entry(const Value& key, Value v) const;

  const Document* doc_;
  Value value_;
  DataPath path_;
  int line_;
  Value numberText_;
};

}  // namespace core
