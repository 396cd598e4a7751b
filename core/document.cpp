/*
 * Remembers the lines on which a document's tables and entries were written, and walks the
 * document with that knowledge. LineMap gives each table a number by its address; the table's
 * record points at a run of neighbouring entries in one shared vector, with a hash index once the
 * run is long. DataNode pairs a value with its table's number, so a step to a child finds value
 * and line together. Paths are put together from the recorded parents and keys when asked for, or
 * carried as text where the record does not match the way the node was reached.
 */
#include "core/document.hpp"

#include <algorithm>

namespace core {
namespace {

// Table addresses are aligned, so their low bits hardly differ; the mixing spreads the high bits
// down to where the slot mask reads.
inline std::size_t pointerHash(const Table* t) {
  std::uint64_t x = reinterpret_cast<std::uintptr_t>(t);
  x ^= x >> 29;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 32;
  return static_cast<std::size_t>(x);
}

}  // namespace

LineMap::TableId LineMap::find(const Table& t) const noexcept {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  // Linear probing ends at an empty slot. record() keeps the slots less than half full, so there
  // is one to find.
  for (std::size_t p = pointerHash(&t) & mask;; p = (p + 1) & mask) {
    if (slots_[p].first == &t) return slots_[p].second;
    if (!slots_[p].first) return kNone;
  }
}

LineMap::TableId LineMap::record(const Table& t) {
  if (TableId id = find(t); id != kNone) return id;
  // The number is the position in records_, so records must not be removed or reordered. Adding
  // one may move them all: take a Record reference after this call, not before.
  const TableId id = static_cast<TableId>(records_.size());
  records_.emplace_back();
  if ((records_.size() + 1) * 2 > slots_.size()) {
    std::vector<std::pair<const Table*, TableId>> old;
    old.swap(slots_);
    // Sizes start at 64 and double, staying powers of two as the masks require. The 32nd table
    // makes 64 slots grow to 128; ids stay the same, only slot positions change.
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), {nullptr, kNone});
    for (const auto& s : old)
      if (s.first) {
        std::size_t p = pointerHash(s.first) & (slots_.size() - 1);
        while (slots_[p].first) p = (p + 1) & (slots_.size() - 1);
        slots_[p] = s;
      }
  }
  std::size_t p = pointerHash(&t) & (slots_.size() - 1);
  while (slots_[p].first) p = (p + 1) & (slots_.size() - 1);
  slots_[p] = {&t, id};
  return id;
}

const LineMap::EntryLine* LineMap::entry(TableId id, const Value& key) const noexcept {
  const Record& r = records_[id];
  if (r.count == 0) return nullptr;
  const EntryLine* base = entries_.data() + r.first;
  if (key.isNumber()) {
    // A list's entries sit at their index.
    const double d = key.asNumber();
    // The position is a guess that the key must confirm: 2.5 lands on the second entry, whose key
    // 2 differs, and the search goes on below. The range test also keeps the cast in bounds and
    // turns NaN away.
    if (d >= 1 && d <= r.count) {
      const EntryLine& e = base[static_cast<std::size_t>(d) - 1];
      if (e.key.isNumber() && e.key.asNumber() == d) return &e;
    }
  }
  if (r.index != kNone) {
    const std::vector<std::uint32_t>& slots = indexes_[r.index];
    const std::size_t mask = slots.size() - 1;
    for (std::size_t p = key.hash() & mask;; p = (p + 1) & mask) {
      if (slots[p] == kNone) return nullptr;
      if (base[slots[p]].key == key) return &base[slots[p]];
    }
  }
  for (std::uint32_t i = 0; i < r.count; ++i)
    if (base[i].key == key) return &base[i];
  return nullptr;
}

const LineMap::EntryLine* LineMap::entry(TableId id, std::string_view key) const noexcept {
  const Record& r = records_[id];
  if (r.count == 0) return nullptr;
  const EntryLine* base = entries_.data() + r.first;
  if (r.index != kNone) {
    const std::vector<std::uint32_t>& slots = indexes_[r.index];
    const std::size_t mask = slots.size() - 1;
    // Finds a text key without making a Value for it. This works only while hashBytes gives the
    // same number as Value::hash does for that text, since the index was filled with the latter.
    const std::size_t h = hashBytes(key);
    for (std::size_t p = h & mask;; p = (p + 1) & mask) {
      if (slots[p] == kNone) return nullptr;
      const Value& k = base[slots[p]].key;
      if (k.isText() && k.textObject().hash() == h && k.asText() == key) return &base[slots[p]];
    }
  }
  for (std::uint32_t i = 0; i < r.count; ++i)
    if (base[i].key.isText() && base[i].key.asText() == key) return &base[i];
  return nullptr;
}

// For walks that meet keys in about the recorded order: a hit moves the hint one past the entry,
// so the next key is usually matched at once. A wrong hint costs a normal lookup, and a miss
// leaves it unchanged. The id must be a known one.
const LineMap::EntryLine* LineMap::entryFrom(TableId id, const Value& key, std::uint32_t& hint) const noexcept {
  const Record& r = records_[id];
  const EntryLine* base = entries_.data() + r.first;
  const EntryLine* e = hint < r.count && base[hint].key == key ? &base[hint] : entry(id, key);
  if (e) hint = static_cast<std::uint32_t>(e - base) + 1;
  return e;
}

// Builds the index anew at no more than half full, so probes end: 9 entries need 18 slots and get
// 32. Slots hold offsets from r.first, which lets append() move the run without touching the
// index.
void LineMap::reindex(Record& r) {
  if (r.index == kNone) {
    r.index = static_cast<std::uint32_t>(indexes_.size());
    indexes_.emplace_back();
  }
  std::size_t n = 16;
  while (n < r.count * 2) n <<= 1;
  std::vector<std::uint32_t>& slots = indexes_[r.index];
  slots.assign(n, kNone);
  const EntryLine* base = entries_.data() + r.first;
  for (std::uint32_t i = 0; i < r.count; ++i) {
    std::size_t p = base[i].key.hash() & (n - 1);
    while (slots[p] != kNone) p = (p + 1) & (n - 1);
    slots[p] = i;
  }
}

void LineMap::append(Record& r, Value key, int line) {
  if (r.count == 0) {
    r.first = static_cast<std::uint32_t>(entries_.size());
  } else if (r.first + r.count != entries_.size()) {
    // Another table's entries came after this one's: move them to the end.
    const std::size_t from = r.first;
    entries_.reserve(entries_.size() + r.count + 1);
    // With this table at 0..2 and another at 3..4, the run is copied to 5..7 and the new entry
    // goes to 8. The old places stay in the vector, but the record no longer points at them.
    r.first = static_cast<std::uint32_t>(entries_.size());
    for (std::size_t i = 0; i < r.count; ++i) entries_.push_back(entries_[from + i]);
    if (keepsTexts_)
      for (std::size_t i = 0; i < r.count; ++i) numberTexts_.push_back(numberTexts_[from + i]);
  }
  entries_.push_back({std::move(key), line});
  // Keeps numberTexts_ the same length as entries_; numberTextOf uses one position for both.
  if (keepsTexts_) numberTexts_.emplace_back();
  ++r.count;
  if (r.count <= kLinear) return;
  // The count already includes the new entry, so reindex() places it too and nothing is left to
  // insert.
  if (r.index == kNone || r.count * 2 > indexes_[r.index].size()) {
    reindex(r);
    return;
  }
  std::vector<std::uint32_t>& slots = indexes_[r.index];
  const std::size_t mask = slots.size() - 1;
  std::size_t p = entries_.back().key.hash() & mask;
  while (slots[p] != kNone) p = (p + 1) & mask;
  slots[p] = r.count - 1;
}

void LineMap::setTableLine(const Table& t, int line) { records_[record(t)].line = line; }

void LineMap::setEntryLine(const Table& t, const Value& key, int line) {
  const TableId id = record(t);
  if (const EntryLine* e = entry(id, key)) {
    // Only the line changes. Changing the key here would leave the index pointing to the wrong
    // hash.
    const_cast<EntryLine*>(e)->line = line;
    return;
  }
  append(records_[id], key, line);
}

int LineMap::tableLine(const Table& t) const {
  const TableId id = find(t);
  return id == kNone ? 0 : records_[id].line;
}

int LineMap::entryLine(const Table& t, const Value& key) const {
  const TableId id = find(t);
  if (id == kNone) return 0;
  const EntryLine* e = entry(id, key);
  return e ? e->line : records_[id].line;
}

bool LineMap::hasEntry(const Table& t, const Value& key) const {
  const TableId id = find(t);
  return id != kNone && entry(id, key) != nullptr;
}

// The parent's id is needed here, so an outer table is added before the tables in it, while its
// entries can wait until it closes.
LineMap::TableId LineMap::addTable(const Table& t, int line, TableId parent, const Value& key, bool array) {
  const TableId id = record(t);
  Record& r = records_[id];
  // Clears what was noted for this address before, so the next addEntries() starts a fresh run.
  r = Record{};
  r.line = line;
  r.parent = parent;
  r.placed = true;
  r.array = array;
  r.key = key;
  return id;
}

void LineMap::addEntries(TableId id, std::vector<EntryLine>& entries, std::size_t from, std::vector<Value>* texts) {
  Record& r = records_[id];
  if (texts && !keepsTexts_) {
    keepsTexts_ = true;
    // Entries stored before the first texts came get nil ones, so the two vectors line up from
    // here on.
    numberTexts_.resize(entries_.size());
  }
  // A first batch is moved as one block and indexed once. A table that already has entries goes
  // through append(), which may have to move its run.
  if (r.count == 0) {
    r.first = static_cast<std::uint32_t>(entries_.size());
    r.count = static_cast<std::uint32_t>(entries.size() - from);
    std::move(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.end(), std::back_inserter(entries_));
    if (keepsTexts_) numberTexts_.resize(entries_.size());
    if (r.count > kLinear) reindex(r);
    if (texts)
      for (std::size_t i = from; i < texts->size(); ++i) numberTexts_[r.first + (i - from)] = std::move((*texts)[i]);
  } else {
    for (std::size_t i = from; i < entries.size(); ++i) {
      append(records_[id], std::move(entries[i].key), entries[i].line);
      if (texts) numberTexts_.back() = std::move((*texts)[i]);
    }
  }
  // The vector can serve as a stack for nested tables: if the outer one has 3 entries waiting and
  // the inner one closes with 2, from is 3 and the outer's 3 remain.
  entries.resize(from);
  if (texts) texts->resize(from);
}

// The span points into entries_, so it holds only until more entries are added.
std::span<const LineMap::EntryLine> LineMap::entryLines(const Table& t) const {
  const TableId id = find(t);
  if (id == kNone || records_[id].count == 0) return {};
  return {entries_.data() + records_[id].first, records_[id].count};
}

const Value& LineMap::numberTextOf(TableId id, const Value& key) const noexcept {
  static const Value none;
  if (!keepsTexts_ || id == kNone) return none;
  const EntryLine* e = entry(id, key);
  return e ? numberTexts_[static_cast<std::size_t>(e - entries_.data())] : none;
}

Value LineMap::numberText(const Table& t, const Value& key) const { return numberTextOf(find(t), key); }

void LineMap::markArray(const Table& t) { records_[record(t)].array = true; }

bool LineMap::isArray(const Table& t) const {
  const TableId id = find(t);
  return id != kNone && records_[id].array;
}

// Climbs to the table without a parent, then applies the keys from the top down: a table under key
// 3 of the root's "a" gives a[3]. The parents must not form a loop.
DataPath LineMap::pathOf(TableId id) const {
  std::vector<TableId> chain;
  for (TableId i = id; records_[i].parent != kNone; i = records_[i].parent) chain.push_back(i);
  DataPath path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path = path.entry(records_[*it].key);
  return path;
}

// The node keeps a pointer to the document, which must outlive it and its children. Placed with no
// parent is what marks the root.
DataNode::DataNode(const Document& doc) : doc_(&doc), value_(doc.root), line_(doc.rootLine), placed_(true) {
  findTable();
}

// The document may be null here: table_ then stays kNone, and the methods that would read its
// lines stop at that or at their own test.
DataNode::DataNode(const Document* doc, Value value, DataPath path, int line)
    : doc_(doc), value_(std::move(value)), line_(line), path_(std::move(path)) {
  findTable();
}

void DataNode::findTable() noexcept {
  if (doc_ && value_.isTable()) table_ = doc_->lines->find(value_.asTable());
}

DataPath DataNode::path() const {
  if (!placed_) return path_;
  if (parent_ == LineMap::kNone) return DataPath();
  const DataPath up = doc_->lines->pathOf(parent_);
  return key_.isNil() ? up.key(std::string_view(shortKey_, shortKeySize_)) : up.entry(key_);
}

bool DataNode::placesChildren() const noexcept {
  if (!placed_ || table_ == LineMap::kNone) return false;
  // This node's place must be its table's recorded one (a tree).
  const LineMap::Record& r = doc_->lines->records_[table_];
  // One table may be reached by two keys but has one recorded place. If it is recorded under "a"
  // and this node came by "b", its children carry path text, so errors say b.x and not a.x.
  return r.placed && r.parent == parent_ && (parent_ == LineMap::kNone || (!key_.isNil() && r.key == key_));
}

DataNode DataNode::make(Value value, const Value& key, int line) const {
  DataNode n(doc_, std::move(value), line);
  // Set even when the child is not placed, since numberText() looks up its entry by parent and
  // key.
  n.parent_ = table_;
  n.key_ = key;
  if (placesChildren())
    n.placed_ = true;
  else
    n.path_ = path().entry(key);
  n.findTable();
  return n;
}

DataNode DataNode::makeAbsent(std::string_view key, int line) const {
  if (key.size() > kShortKey || !placesChildren()) return make(Value(), Value(key), line);
  DataNode n(doc_, Value(), line);
  n.placed_ = true;
  n.parent_ = table_;
  // key_ stays nil, which tells path() to read the short key. The characters are copied, so the
  // caller's text need not live on.
  n.shortKeySize_ = static_cast<std::uint8_t>(key.size());
  std::copy(key.begin(), key.end(), n.shortKey_);
  return n;
}

const std::string& DataNode::file() const {
  static const std::string none;
  return doc_ ? doc_->file : none;
}

bool DataNode::isList() const noexcept {
  if (!value_.isTable()) return false;
  const Table& t = value_.asTable();
  return t.size() == t.length();
}

bool DataNode::isArray() const {
  if (!value_.isTable()) return false;
  if (doc_ && doc_->json) return table_ != LineMap::kNone && doc_->lines->records_[table_].array;
  return isList();
}

// Outside JSON an empty table counts as both object and array. In JSON the record decides, and a
// table without one counts as an object.
bool DataNode::isObject() const {
  if (!value_.isTable()) return false;
  if (doc_ && doc_->json) return table_ == LineMap::kNone || !doc_->lines->records_[table_].array;
  return value_.asTable().empty() || !isList();
}

std::string_view DataNode::numberText() const noexcept {
  if (!doc_ || !value_.isNumber()) return {};
  const Value& t =
      placed_ && parent_ == LineMap::kNone ? doc_->rootNumberText : doc_->lines->numberTextOf(parent_, key_);
  return t.isText() ? t.asText() : std::string_view();
}

// Falls back from the entry's line to the table's, then to this node's, so an error about a
// missing key names the table that lacks it.
int DataNode::lineOf(const LineMap::EntryLine* e) const noexcept {
  if (e) return e->line > 0 ? e->line : line_;
  if (table_ == LineMap::kNone) return line_;
  const int l = doc_->lines->records_[table_].line;
  return l > 0 ? l : line_;
}

int DataNode::lineFrom(const Value& key, std::uint32_t& hint) const noexcept {
  if (table_ == LineMap::kNone) return line_;
  return lineOf(doc_->lines->entryFrom(table_, key, hint));
}

DataNode DataNode::child(const Value& key) const {
  // A step into a non-table gives an absent child at this line, so lookups can be chained and
  // tested once at the end.
  if (!value_.isTable()) return make(Value(), key, line_);
  Value v = value_.asTable().get(key);
  return make(std::move(v), key, lineOf(table_ == LineMap::kNone ? nullptr : doc_->lines->entry(table_, key)));
}

DataNode DataNode::operator[](std::string_view key) const {
  if (!value_.isTable()) return makeAbsent(key, line_);
  const Table& t = value_.asTable();
  const LineMap::EntryLine* e = table_ == LineMap::kNone ? nullptr : doc_->lines->entry(table_, key);
  if (e) {
    // The document's own key object: found in the table by identity, and no
    // text to make.
    const Value* v = t.find(e->key);
    // A JSON null has an entry but no value in the table: the child is nil, yet has the line where
    // the null was written.
    return make(v ? *v : Value(), e->key, lineOf(e));
  }
  Value v = t.get(key);
  if (v.isNil()) return makeAbsent(key, lineOf(nullptr));
  return make(std::move(v), Value(key), lineOf(nullptr));
}

// False for a JSON null, unlike LineMap::hasEntry().
bool DataNode::has(std::string_view key) const { return value_.isTable() && !value_.asTable().get(key).isNil(); }

std::size_t DataNode::length() const noexcept { return value_.isTable() ? value_.asTable().length() : 0; }

DataError DataNode::error(std::string message) const {
  return DataError{file(), line_, path().text(), std::move(message)};
}

void DataNode::fail(std::string message) const { failData(error(std::move(message))); }

// A value that is not a table passes, so callers who need a table must test for it themselves.
void DataNode::onlyKeys(std::initializer_list<std::string_view> keys) const {
  if (!value_.isTable()) return;
  std::size_t cursor = 0;
  Value k, v;
  while (value_.asTable().next(cursor, k, v)) {
    bool known = false;
    if (k.isText())
      for (std::string_view name : keys) known = known || k.asText() == name;
    if (!known) {
      const std::string shown = k.isText() ? "\"" + std::string(k.asText()) + "\"" : toDisplayText(k);
      std::uint32_t hint = 0;
      // The child node is made just for the error, so the message names the unknown key's own line
      // and path. fail() throws, which ends the walk at the first such key.
      make(v, k, lineFrom(k, hint)).fail("unknown key " + shown);
    }
  }
}

}  // namespace core
