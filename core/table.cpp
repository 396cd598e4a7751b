#include "core/table.hpp"

#include <cmath>

#include "core/error.hpp"
#include "core/sanitizer.hpp"

namespace core {
namespace {

// Integer index of a number key in 1..limit, or 0.
inline std::size_t arrayIndex(double k, std::size_t limit) {
  if (k >= 1 && k <= static_cast<double>(limit)) {
    auto i = static_cast<std::size_t>(k);
    if (static_cast<double>(i) == k) return i;
  }
  return 0;
}

// Tables let go of, emptied, for the thread's next ones: a script makes a
// table on every call that returns one, and most are small. A table with
// much room, or past the number kept, is freed. None is kept under the
// address sanitizer.
constexpr std::size_t kMostKept = 256;
constexpr std::size_t kMostRoom = 16;
constexpr bool kKeep = !kAddressSanitizer;
// How many of the spares last let go of make() chooses among.
constexpr std::size_t kSparesLookedAt = 4;

// Set once the thread's spares are gone: a table released later (held by a
// static, released after the thread's own objects) is freed at once.
thread_local bool tSparesGone = false;

}  // namespace

struct Table::Spares {
  std::vector<Table*> tables;
  Spares() { tables.reserve(kMostKept); }
  ~Spares() {
    tSparesGone = true;
    for (Table* t : tables) delete t;
  }
  static Spares* of() {
    if (!kKeep || tSparesGone) return nullptr;
    thread_local Spares s;
    return &s;
  }
};

namespace {

// Byte equality; short keys (most field names) without a call to memcmp.
inline bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

Ref<Table> Table::make(std::size_t arrayRoom) {
  if (Spares* s = Spares::of(); s && !s->tables.empty()) {
    // Of the last few let go of, the one with the least room that holds
    // arrayRoom items (the last one when none does): lists a script makes
    // and lets go of every tick keep finding their room while maps are
    // made between them.
    std::vector<Table*>& spares = s->tables;
    const std::size_t last = spares.size() - 1;
    std::size_t pick = last;
    std::size_t best = spares[last]->array_.capacity();
    for (std::size_t k = 1; k < kSparesLookedAt && k <= last; ++k) {
      const std::size_t room = spares[last - k]->array_.capacity();
      if (room >= arrayRoom && (best < arrayRoom || room < best)) {
        pick = last - k;
        best = room;
      }
    }
    Table* t = spares[pick];
    spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(pick));
    t->array_.reserve(arrayRoom);
    return Ref<Table>(t);
  }
  Ref<Table> t(new Table());
  t->array_.reserve(arrayRoom);
  return t;
}

void Table::destroy() noexcept {
  Spares* s = Spares::of();
  if (!s || s->tables.size() >= kMostKept || array_.capacity() > kMostRoom || entries_.capacity() > kMostRoom ||
      !index_.empty()) {
    delete this;
    return;
  }
  // Emptied first: its values may let go of tables of their own, which are
  // kept (or freed) before it.
  clear();
  if (s->tables.size() >= kMostKept) {
    delete this;
    return;
  }
  s->tables.push_back(this);
}

Ref<Table> Table::list(std::initializer_list<Value> values) {
  Ref<Table> t = make(values.size());
  for (const Value& v : values) t->set(Value(static_cast<double>(t->array_.size() + 1)), v);
  return t;
}

Ref<Table> Table::map(std::initializer_list<std::pair<Value, Value>> entries) {
  Ref<Table> t = make();
  for (const auto& [k, v] : entries) t->set(k, v);
  return t;
}

long Table::findEntry(const Value& key, std::size_t hash) const {
  if (index_.empty()) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].key == key) return static_cast<long>(i);
    return -1;
  }
  std::size_t mask = index_.size() - 1;
  for (std::size_t p = hash & mask;; p = (p + 1) & mask) {
    std::uint32_t e = index_[p];
    if (e == kEmpty) return -1;
    if (entries_[e].key == key) return static_cast<long>(e);
  }
}

Value Table::get(const Value& key) const {
  if (key.isNumber()) return get(key.asNumber());
  if (entries_.empty()) return Value();
  long e = findEntry(key, key.hash());
  return e < 0 ? Value() : entries_[static_cast<std::size_t>(e)].value;
}

Value Table::get(double key) const {
  if (std::size_t i = arrayIndex(key, array_.size())) return array_[i - 1];
  if (entries_.empty()) return Value();
  Value k(key);
  long e = findEntry(k, k.hash());
  return e < 0 ? Value() : entries_[static_cast<std::size_t>(e)].value;
}

long Table::findTextEntry(std::string_view key) const {
  if (entries_.empty()) return -1;
  if (index_.empty()) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].key.isText() && entries_[i].key.asText() == key) return static_cast<long>(i);
    return -1;
  }
  // Probe with the bytes' hash so a lookup by name allocates nothing.
  std::size_t h = hashBytes(key);
  std::size_t mask = index_.size() - 1;
  for (std::size_t p = h & mask;; p = (p + 1) & mask) {
    std::uint32_t e = index_[p];
    if (e == kEmpty) return -1;
    const Value& k = entries_[e].key;
    if (k.isText() && k.textObject().hash() == h && k.asText() == key) return static_cast<long>(e);
  }
}

Value Table::get(std::string_view key) const {
  long e = findTextEntry(key);
  return e < 0 ? Value() : entries_[static_cast<std::size_t>(e)].value;
}

const Value* Table::find(const Value& key, const Value** storedKey) const noexcept {
  if (key.isNumber()) {
    if (std::size_t i = arrayIndex(key.asNumber(), array_.size())) {
      const Value& v = array_[i - 1];
      return v.isNil() ? nullptr : &v;
    }
  }
  if (entries_.empty()) return nullptr;
  const Entry* hit = nullptr;
  if (key.isText() && index_.empty()) {
    // Small tables: the very key object first (no dereference), then the
    // cached hash and the bytes.
    const void* id = key.identity();
    for (const Entry& e : entries_)
      if (e.key.identity() == id) {
        hit = &e;
        break;
      }
    if (!hit) {
      const Text& kt = key.textObject();
      for (const Entry& e : entries_) {
        if (!e.key.isText()) continue;
        const Text& et = e.key.textObject();
        if (et.hash() == kt.hash() && sameBytes(et.view(), kt.view())) {
          hit = &e;
          break;
        }
      }
    }
  } else {
    long i = findEntry(key, key.hash());
    if (i >= 0) hit = &entries_[static_cast<std::size_t>(i)];
  }
  if (!hit || hit->value.isNil()) return nullptr;
  if (storedKey) *storedKey = &hit->key;
  return &hit->value;
}

void Table::assignEntry(Entry& entry, Value value) {
  if (entry.value.isNil() && !value.isNil()) ++liveEntries_;
  if (!entry.value.isNil() && value.isNil()) --liveEntries_;
  entry.value = std::move(value);
}

void Table::set(std::string_view key, Value value) {
  if (long e = findTextEntry(key); e >= 0) {
    assignEntry(entries_[static_cast<std::size_t>(e)], std::move(value));
    return;
  }
  set(Value(key), std::move(value));
}

void Table::set(const Value& key, Value value) {
  if (key.isNil()) raise("table index is nil");
  if (key.isNumber()) {
    double k = key.asNumber();
    if (std::isnan(k)) raise("table index is NaN");
    if (std::size_t i = arrayIndex(k, array_.size())) {
      Value& slot = array_[i - 1];
      if (slot.isNil() && !value.isNil()) --arrayHoles_;
      if (!slot.isNil() && value.isNil()) ++arrayHoles_;
      slot = std::move(value);
      if (i == array_.size() && slot.isNil()) trimArray();
      return;
    }
    if (k == static_cast<double>(array_.size() + 1)) {
      if (value.isNil()) return;  // never stored in the hash part while the array can take it
      array_.push_back(std::move(value));
      if (liveEntries_ != 0) migrateFromHash();
      return;
    }
  }
  std::size_t h = key.hash();
  long e = entries_.empty() ? -1 : findEntry(key, h);
  if (e >= 0) {
    assignEntry(entries_[static_cast<std::size_t>(e)], std::move(value));
    return;
  }
  if (value.isNil()) return;
  insertEntry(key, h, std::move(value));
}

void Table::push(Value value) { set(Value(static_cast<double>(array_.size() + 1)), std::move(value)); }

void Table::insertEntry(Value key, std::size_t hash, Value value) {
  std::size_t dead = entries_.size() - liveEntries_;
  if (dead > kLinearLimit && dead * 2 > entries_.size()) {
    std::erase_if(entries_, [](const Entry& e) { return e.value.isNil(); });
    index_.clear();
    if (entries_.size() > kLinearLimit) rebuildIndex(entries_.size() * 2 + 2);
  }
  entries_.push_back({std::move(key), std::move(value)});
  ++liveEntries_;
  if (entries_.size() <= kLinearLimit) return;
  if (index_.empty() || entries_.size() * 2 > index_.size()) {
    rebuildIndex(entries_.size() * 2);
    return;
  }
  std::size_t mask = index_.size() - 1;
  std::size_t p = hash & mask;
  while (index_[p] != kEmpty) p = (p + 1) & mask;
  index_[p] = static_cast<std::uint32_t>(entries_.size() - 1);
}

void Table::rebuildIndex(std::size_t capacity) {
  std::size_t n = 16;
  while (n < capacity) n <<= 1;
  index_.assign(n, kEmpty);
  std::size_t mask = n - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t p = entries_[i].key.hash() & mask;
    while (index_[p] != kEmpty) p = (p + 1) & mask;
    index_[p] = static_cast<std::uint32_t>(i);
  }
}

void Table::migrateFromHash() {
  for (;;) {
    Value k(static_cast<double>(array_.size() + 1));
    long e = findEntry(k, k.hash());
    if (e < 0) return;
    Entry& entry = entries_[static_cast<std::size_t>(e)];
    if (entry.value.isNil()) return;
    array_.push_back(std::move(entry.value));
    entry.value = Value();
    --liveEntries_;
  }
}

void Table::trimArray() {
  while (!array_.empty() && array_.back().isNil()) {
    array_.pop_back();
    --arrayHoles_;
  }
}

void Table::clear() {
  array_.clear();
  arrayHoles_ = 0;
  entries_.clear();
  liveEntries_ = 0;
  index_.clear();
}

bool Table::next(std::size_t& cursor, Value& key, Value& value) const {
  while (cursor < array_.size()) {
    std::size_t i = cursor++;
    if (!array_[i].isNil()) {
      key = Value(static_cast<double>(i + 1));
      value = array_[i];
      return true;
    }
  }
  for (;;) {
    std::size_t i = cursor - array_.size();
    if (i >= entries_.size()) return false;
    ++cursor;
    if (!entries_[i].value.isNil()) {
      key = entries_[i].key;
      value = entries_[i].value;
      return true;
    }
  }
}

}  // namespace core
