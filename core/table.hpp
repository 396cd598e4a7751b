#pragma once
// A table maps number keys and text keys (kept apart: 1 is not "1") and,
// like the script language's tables, any other non-nil value by identity.
// Keys 1..n live in a dense array part; the rest keep insertion order, so
// every walk over a table repeats from run to run.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/value.hpp"

namespace core {

class Table final : public Object {
 public:
  Table() = default;
  // A table the thread let go of when it has one (emptied, its room kept),
  // else a new one.
  // With arrayRoom, room for that many items 1..n, from a spare that has
  // it when one of the last few let go of does.
  static Ref<Table> make(std::size_t arrayRoom = 0);
  // {v1, v2, ...} as the list 1..n.
  static Ref<Table> list(std::initializer_list<Value> values);
  // {{k1, v1}, {k2, v2}, ...}.
  static Ref<Table> map(std::initializer_list<std::pair<Value, Value>> entries);

  Value get(const Value& key) const;
  Value get(double key) const;
  Value get(std::string_view key) const;
  Value get(const char* key) const { return get(std::string_view(key)); }
  bool has(const Value& key) const { return !get(key).isNil(); }
  // The stored value of a key without copying it (no reference count
  // traffic), or nullptr when absent. Valid until the table changes. When
  // storedKey is given it receives the table's own key object.
  const Value* find(const Value& key, const Value** storedKey = nullptr) const noexcept;

  // A nil value removes the key. A nil or NaN key raises a script error.
  void set(const Value& key, Value value);
  // A key already held is set in place, without making its text anew.
  void set(std::string_view key, Value value);
  void set(const char* key, Value value) { set(std::string_view(key), std::move(value)); }
  void set(const std::string& key, Value value) { set(std::string_view(key), std::move(value)); }

  // The border n: t[n] is set and t[n+1] is not, n counting from 1.
  std::size_t length() const noexcept { return array_.size(); }
  // t[#t + 1] = v
  void push(Value value);
  // The number of keys.
  std::size_t size() const noexcept { return array_.size() - arrayHoles_ + liveEntries_; }
  bool empty() const noexcept { return size() == 0; }
  void clear();

  // Walk: array keys 1..n first, then the other keys in insertion order.
  // A cursor starts at 0; next() gives false at the end. Setting existing
  // keys (or removing them) during a walk is allowed.
  bool next(std::size_t& cursor, Value& key, Value& value) const;
  template <class F>
  void forEach(F&& fn) const {
    std::size_t cursor = 0;
    Value k, v;
    while (next(cursor, k, v)) fn(k, v);
  }

  // Array part for fast positional reads (values may be nil in holes).
  const std::vector<Value>& arrayPart() const noexcept { return array_; }
  // Room for n keyed entries, for a table whose keys are known ahead.
  void reserveEntries(std::size_t n) { entries_.reserve(n); }

 protected:
  void destroy() noexcept override;

 private:
  struct Entry {
    Value key;
    Value value;  // nil: removed
  };
  struct Spares;  // the thread's emptied tables, for make()
  static constexpr std::size_t kLinearLimit = 8;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  long findEntry(const Value& key, std::size_t hash) const;
  // The entry of a text key by its bytes (no text made), or -1.
  long findTextEntry(std::string_view key) const;
  void assignEntry(Entry& entry, Value value);
  void insertEntry(Value key, std::size_t hash, Value value);
  void rebuildIndex(std::size_t capacity);
  void migrateFromHash();
  void trimArray();

  std::vector<Value> array_;
  std::size_t arrayHoles_ = 0;
  std::vector<Entry> entries_;
  std::size_t liveEntries_ = 0;
  std::vector<std::uint32_t> index_;  // open addressing into entries_; empty while small
};

inline Table& Value::asTable() const noexcept { return *static_cast<Table*>(obj_); }

}  // namespace core
