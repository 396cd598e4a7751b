#pragma once
// A document read from a file: its value, and the line each table and each
// table entry started on, so that any later check can name the line of the
// value it rejects. DataNode walks a document; its fail() throws the
// DataError for that place. The key path is made only when an error or the
// caller asks for it: a node reached through tables whose place the reader
// recorded keeps just the table it sits in and its key.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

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

  // A number entry's text as written (JSON read with numberTexts); nothing
  // when not kept.
  Value numberText(const Table& t, const Value& key) const;
  // A table read from a JSON array (an empty one too).
  void markArray(const Table& t);
  bool isArray(const Table& t) const;

  // For a reader whose tables form a tree and that knows a table's entries
  // when the table closes: tables by number, each with its place (the table
  // holding it and its key there; kNone for the root), so that a walk finds
  // each table once and a key path is made from the places on demand.
  using TableId = std::uint32_t;
  static constexpr TableId kNone = 0xFFFFFFFFu;
  struct EntryLine {
    Value key;
    int line = 0;
  };
  TableId addTable(const Table& t, int line, TableId parent, const Value& key, bool array = false);
  // Moves entries[from..] to the table (its first entries) and drops them
  // from the vector; texts, when given, holds each one's number text (nil
  // for none) and is cut back the same.
  void addEntries(TableId id, std::vector<EntryLine>& entries, std::size_t from, std::vector<Value>* texts = nullptr);
  // Every entry given, in file order (JSON nulls too); empty for a table the
  // map does not know.
  std::span<const EntryLine> entryLines(const Table& t) const;

 private:
  friend class DataNode;
  struct Record {
    int line = 0;
    std::uint32_t first = 0;  // into entries_
    std::uint32_t count = 0;
    std::uint32_t index = kNone;  // into indexes_, for tables of many entries
    TableId parent = kNone;
    bool placed = false;
    bool array = false;
    Value key;  // under parent
  };
  static constexpr std::uint32_t kLinear = 8;

  TableId find(const Table& t) const noexcept;
  TableId record(const Table& t);
  const EntryLine* entry(TableId id, const Value& key) const noexcept;
  const EntryLine* entry(TableId id, std::string_view key) const noexcept;
  // From a guess at the entry's position (a walk in table order).
  const EntryLine* entryFrom(TableId id, const Value& key, std::uint32_t& hint) const noexcept;
  void append(Record& r, Value key, int line);
  void reindex(Record& r);
  DataPath pathOf(TableId id) const;
  const Value& numberTextOf(TableId id, const Value& key) const noexcept;

  std::vector<Record> records_;
  std::vector<EntryLine> entries_;
  std::vector<std::vector<std::uint32_t>> indexes_;      // offsets from a record's first entry
  std::vector<std::pair<const Table*, TableId>> slots_;  // by identity; looked up only, never walked
  // Beside entries_, one for one, once any number text is kept.
  std::vector<Value> numberTexts_;
  bool keepsTexts_ = false;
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
  DataNode(const Document* doc, Value value, DataPath path, int line);

  const Value& value() const noexcept { return value_; }
  // Made on each call.
  DataPath path() const;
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
  DataNode operator[](std::string_view key) const;
  DataNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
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
    std::uint32_t hint = 0;
    value_.asTable().forEach([&](const Value& k, const Value& v) { fn(k, make(v, k, lineFrom(k, hint))); });
  }

  // Unchecked: the caller has tested the kind.
  std::string_view text() const noexcept { return value_.asText(); }
  std::string string() const { return std::string(value_.asText()); }
  double number() const noexcept { return value_.asNumber(); }
  bool boolean() const noexcept { return value_.asBool(); }
  // A number as the text wrote it, when the reader kept it (readJson with
  // numberTexts); "" otherwise.
  std::string_view numberText() const noexcept;

  DataError error(std::string message) const;
  [[noreturn]] void fail(std::string message) const;
  // A whole number in range (core/whole.hpp), else fails here with
  // "expected a whole number from lo to hi, found ...".
  template <std::integral T>
  T whole(std::type_identity_t<WholeRange<T>> range = {}) const {
    if (auto n = wholeIn<T>(value_, range)) return *n;
    fail(wholeExpected<T>(value_, range));
  }
  // Fails at the first key (in table order) not in the list, or not a text.
  void onlyKeys(std::initializer_list<std::string_view> keys) const;

 private:
  DataNode(const Document* doc, Value value, int line) : doc_(doc), value_(std::move(value)), line_(line) {}
  void findTable() noexcept;
  // The entry under this node's table.
  DataNode make(Value value, const Value& key, int line) const;
  // An absent entry: a short key is kept in the node, not as a made text.
  DataNode makeAbsent(std::string_view key, int line) const;
  bool placesChildren() const noexcept;
  int lineOf(const LineMap::EntryLine* e) const noexcept;
  int lineFrom(const Value& key, std::uint32_t& hint) const noexcept;

  const Document* doc_;
  Value value_;
  int line_;
  LineMap::TableId table_ = LineMap::kNone;   // value_'s record, when it has one
  LineMap::TableId parent_ = LineMap::kNone;  // the table holding this node (placed and kNone: the root)
  bool placed_ = false;                       // the path is parent_'s path and key_
  Value key_;                                 // under parent_
  static constexpr std::size_t kShortKey = 23;
  std::uint8_t shortKeySize_ = 0;  // placed with a nil key_: the key is shortKey_
  char shortKey_[kShortKey] = {};
  DataPath path_;  // when not placed
};

}  // namespace core
