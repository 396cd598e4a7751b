/*
 * Keeps the records of one kind in two tables that share them: list holds the file order, byId
 * indexes them by numeric key. load fills both from the master file, and add, del and renumber
 * keep the two in step. saveMaster writes the list, exportTo the index. load has to run first,
 * since it sets the masterPath that saveMaster writes to. Listeners learn of changes through the
 * kind's listTag and selectTag.
 */
#include "app/models/editor/recordeditor.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/recordfiles.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "engine/file_utils.hpp"

namespace editor {

using core::Table;
using core::Value;

namespace {

void notify(int tag) { app::NotifyDispatch::DispatchNotification(Value(tag)); }

// Reported without stopping the operation: the editor's hook logs it and
// shows it in an alert.
void report(const std::string& message) { core::reportError(message); }

std::string tableText(const Value& v) { return std::string(app::Serialize::serialize(v).textOr("")); }

// Deeper tables are left to the writer, which refuses them itself.
constexpr int kCheckDepth = 64;

// Extends a path by one key: "params" and the key 2 give "params[2]", and a text key "x" after
// that gives "params[2].x". A key that is neither number nor text shows as the name of its kind.
std::string keyPath(const std::string& path, const Value& key) {
  if (key.isNumber()) return path + "[" + core::formatNumber(key.asNumber()) + "]";
  const std::string name = key.isText() ? std::string(key.asText()) : std::string(key.kindName());
  return path.empty() ? name : path + "." + name;
}

bool finiteNumber(const Value& v) { return !v.isNumber() || std::isfinite(v.asNumber()); }

// Where below a record a number that is not finite sits, as a key or a
// value: "its field "params[2]" holds inf".
std::optional<std::string> nonFinite(const Value& v, const std::string& path, int depth) {
  if (!v.isTable() || depth > kCheckDepth) return std::nullopt;
  std::size_t cursor = 0;
  Value key, value;
  while (v.asTable().next(cursor, key, value)) {
    // The key is tested before keyPath builds it into a path, so a bad key is reported against the
    // table that holds it.
    if (!finiteNumber(key))
      return (path.empty() ? std::string("it") : "its field \"" + path + "\"") + " has the key " + valueText(key);
    const std::string at = keyPath(path, key);
    if (!finiteNumber(value)) return "its field \"" + at + "\" holds " + valueText(value);
    if (auto found = nonFinite(value, at, depth + 1)) return found;
  }
  return std::nullopt;
}

}  // namespace

// The writer refuses a number that is not finite without saying where:
// the record and its field are named before anything is written.
void RecordSet::checkWritable(const Value& record, std::size_t position) const {
  const auto found = nonFinite(record, "", 0);
  if (!found) return;
  const Value id = record.asTable().get(std::string_view(kind_.keyField));
  // A record whose key is missing, not a number or not finite is named by its place in the list,
  // as in "at 3".
  const std::string which = id.isNumber() && std::isfinite(id.asNumber()) ? core::formatNumber(id.asNumber())
                                                                          : "at " + std::to_string(position);
  core::raise("can not save the " + kind_.name + " record " + which + ": " + *found + ", a number that is not finite");
}

void RecordSet::load(Editor& editor) {
  masterPath = editor.m_sConfigPath + kind_.masterFolder + "config";
  auto text = engine::FileUtils::instance().getStringFromFile(masterPath);
  // With no text read, an empty list is written and then decoded like any other; a failed write
  // raises and ends the load here.
  if (!text) {
    writeTextFile(editor.files(), masterPath, "{}");
    text = "{}";
  }
  const core::Decoded<Value> read = app::Serialize::decode(*text, masterPath);
  std::size_t count = 0;
  bool isList = read.ok() && read.value().isTable();
  if (isList) {
    const Table& t = read.value().asTable();
    while (t.has(static_cast<double>(count + 1))) ++count;
    // Holds only when the keys are exactly 1 to count: two elements and one named key give a count
    // of 2 and a size of 3, and the file is refused.
    isList = count == t.size();
  }
  if (!isList) {
    loadError = "the " + kind_.name + " master file " + masterPath + " does not read as a list of records" +
                (read.ok() ? std::string() : ": " + read.error().text()) + "; it is not saved over until mended";
    report(loadError);
    return;
  }
  std::string unkeyed;
  for (std::size_t i = 1; i <= count; ++i) {
    const Value record = read.value().asTable().get(static_cast<double>(i));
    list->push(record);
    const Value id = record.isTable() ? record.asTable().get(std::string_view(kind_.keyField)) : Value();
    if (!id.isNumber()) {
      unkeyed += (unkeyed.empty() ? "" : ", ") + std::to_string(i);
      continue;
    }
    // The index holds the same table as the list, so an edit through one shows in the other. Of
    // two records under one id the index keeps the later, while the list keeps both.
    byId->set(id, record);
    seeId(id.asNumber());
  }
  if (!unkeyed.empty())
    report("the " + kind_.name + " master file " + masterPath + ": the records at " + unkeyed + " have no numeric \"" +
           kind_.keyField + "\"; they stay listed and are not exported");
}

// Raises nextId past an id in use, so that add takes a fresh one: the ids 3, 9 and 4 in turn lead
// to 10. Deleting a record does not lower it.
void RecordSet::seeId(double id) {
  if (id >= nextId) nextId = id + 1;
}

void RecordSet::add() {
  // The copy keeps later edits of the new record out of the tables makeDefault returned. Without
  // makeDefault, or when it gives no table, the record starts empty.
  Value record = deepCopy(kind_.makeDefault ? kind_.makeDefault() : Value(Table::make()));
  if (!record.isTable()) record = Value(Table::make());
  record.asTable().set(std::string_view(kind_.keyField), nextId);
  list->push(record);
  byId->set(nextId, record);
  nextId += 1;
  notify(kind_.listTag);
}

void RecordSet::del(double id) {
  if (id == 0) return;
  std::vector<Value> kept;
  bool removed = false;
  for (double i = 1; list->has(i); ++i) {
    const Value r = list->get(i);
    const Value key = r.isTable() ? r.asTable().get(std::string_view(kind_.keyField)) : Value();
    if (!removed && key.isNumber() && key.asNumber() == id) {
      removed = true;
      continue;
    }
    kept.push_back(r);
  }
  if (removed) {
    // Refilled in place and without a gap, because the loops over the list stop at the first
    // missing position.
    list->clear();
    for (const Value& r : kept) list->push(r);
  }
  byId->set(id, Value());
  notify(kind_.listTag);
}

void RecordSet::select(const Value& id) {
  if (core::deepEqual(id, selId)) return;
  selId = id;
  notify(kind_.selectTag);
}

bool RecordSet::renumber(double oldId, double newId) {
  // An id that is not finite could never be saved.
  if (!std::isfinite(newId) || byId->has(newId)) return false;
  const Value record = byId->get(oldId);
  if (!record.isTable()) return false;
  // This is the table the list also holds, so the record keeps its place there and only its index
  // entry moves. No notification is sent and selId stays as it is.
  record.asTable().set(std::string_view(kind_.keyField), newId);
  byId->set(oldId, Value());
  byId->set(newId, record);
  seeId(newId);
  return true;
}

void RecordSet::saveMaster(const native::FileManager& files) const {
  if (!loadError.empty()) core::raise(loadError);
  for (std::size_t i = 1; list->has(static_cast<double>(i)); ++i) checkWritable(list->get(static_cast<double>(i)), i);
  writeTextFile(files, masterPath, tableText(Value(list)));
}

void RecordSet::exportTo(const native::FileManager& files, const std::string& root) const {
  // The list is checked rather than the index, so a bad record without a numeric key stops the
  // export too, though it would get no file.
  for (std::size_t i = 1; list->has(static_cast<double>(i)); ++i) checkWritable(list->get(static_cast<double>(i)), i);
  reportRepeatedIds(kind_.name, *list, kind_.keyField);
  std::vector<std::pair<std::string, std::string>> entries;
  byId->forEach(
      [&](const Value& id, const Value& record) { entries.emplace_back(idText(id.asNumber()), tableText(record)); });
  replaceFolder(files, root + kind_.exportFolder, entries);
}

std::vector<Value> RecordSet::idsAscending() const {
  std::vector<Value> ids;
  byId->forEach([&](const Value& id, const Value&) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end(), [](const Value& a, const Value& b) { return a.asNumber() < b.asNumber(); });
  return ids;
}

Value RecordSet::selected() const { return selId.isNil() ? Value() : byId->get(selId); }

}  // namespace editor
