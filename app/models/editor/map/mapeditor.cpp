/*
 * Keeps the battle maps as a list and an index by id that share the same record tables, so an edit
 * through one shows in the other. init reads the master file, the operations change records in
 * memory and mostly notify the pages, and Save writes the list and then exports from the index.
 * init must come first: it sets the master path and decides whether Save may write.
 */
#include "app/models/editor/map/mapeditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/map/serialize.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/recordfiles.hpp"
#include "app/models/editor/templateinit/tabletext.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::map {

using core::Table;
using core::Value;

namespace {

void notify(int tag, core::Args args = {}) { app::NotifyDispatch::DispatchNotification(Value(tag), args); }

Value xy(double x, double y) { return Value(Table::map({{"x", x}, {"y", y}})); }

// Without withS only q and r are compared, as tile selection does; obstacles are matched on s as
// well.
bool sameTile(const Value& a, const Value& b, bool withS) {
  if (!a.isTable() || !b.isTable()) return false;
  for (const char* k : {"q", "r", "s"}) {
    if (!withS && k[0] == 's') continue;
    if (!core::deepEqual(a.asTable().get(k), b.asTable().get(k))) return false;
  }
  return true;
}

// Gives the obstacle a table of its own, so a later change to the page's hex does not move it.
Value copyHex(const Value& hex) {
  const Table& h = hex.asTable();
  return Value(Table::map({{"q", h.get("q")}, {"r", h.get("r")}, {"s", h.get("s")}}));
}

const native::FileManager& filesOf(app::MyApp& app) { return app.manager<Editor>()->files(); }

void write(const native::FileManager& files, const std::string& path, const Value& value) {
  writeTextFile(files, path, std::string(serialize(value).textOr("")));
}

}  // namespace

void MapEditor::init() {
  Editor& ed = *getApp().manager<Editor>();
  masterPath_ = ed.m_sConfigPath + "map/config";
  auto text = engine::FileUtils::instance().getStringFromFile(masterPath_);
  if (!text) {
    std::string error;
    // A failed write is printed, not raised, so the page still opens on an empty list.
    if (!ed.files().WriteStringToFile(masterPath_, "{}", &error)) core::printError("%s", error.c_str());
    text = "{}";
  }
  const Value maps = unserialize(Value(*text));
  const std::vector<Value> list = maps.isTable() ? templateinit::listRecords(maps.asTable()) : std::vector<Value>{};
  // The counts must agree: if listRecords takes fewer entries than the table holds, a later Save
  // would drop the rest.
  if (!maps.isTable() || list.size() != maps.asTable().size()) {
    loadError_ = "the battle-map master file " + masterPath_ +
                 " does not read as a list of maps; mend it, it is "
                 "not saved over";
    // Reported without raising: the page opens on no maps and Save refuses.
    core::reportError(loadError_);
    return;
  }
  for (const Value& record : list) {
    m_tMapConfigs->push(record);
    const Value id = record.isTable() ? record.asTable().get("id") : Value();
    // A record without a numeric id stays in the list, so Save keeps it, but it is missing from
    // the index and so from the export.
    if (!id.isNumber()) continue;
    m_tMapConfigsByID->set(id, record);
    seeId(id.asNumber());
  }
}

// Keeps nextId_ above the ids seen: starting at 1, ids 3, 10 and 5 move it to 4, then 11, and
// leave it at 11.
void MapEditor::seeId(double id) {
  if (id >= nextId_) nextId_ = id + 1;
}

void MapEditor::AddMap() {
  auto record = Table::make();
  record->set("id", nextId_);
  record->set("cols", 9);
  record->set("rows", 5);
  record->set("hexsize", xy(104, 79));
  record->set("maporig", xy(0, -60));
  record->set("centeroffset", xy(0, -60));
  record->set("obstacles", Value(Table::make()));
  // List and index get the same table; two copies would drift apart on the first edit.
  m_tMapConfigs->push(Value(record));
  m_tMapConfigsByID->set(nextId_, Value(record));
  nextId_ += 1;
  notify(app::NOTIFY_TAG::EDITOR_MAPLIST_UPDATE);
}

// Takes out the first record with that id. Id 0 returns at once, without a notification; an
// unknown id changes nothing but still notifies.
void MapEditor::DelMap(double id) {
  if (id == 0) return;
  const std::vector<Value> list = templateinit::listRecords(*m_tMapConfigs);
  auto fresh = Table::make();
  bool removed = false;
  for (const Value& r : list) {
    if (!removed && r.isTable() && r.asTable().get("id").isNumber() && r.asTable().get("id").asNumber() == id) {
      removed = true;
      continue;
    }
    fresh->push(r);
  }
  if (removed) {
    // Emptied and refilled in place, so a page that holds this table goes on seeing the current
    // maps.
    m_tMapConfigs->clear();
    for (const Value& r : templateinit::listRecords(*fresh)) m_tMapConfigs->push(r);
    m_tMapConfigsByID->set(id, Value());
  }
  notify(app::NOTIFY_TAG::EDITOR_MAPLIST_UPDATE);
}

// Refuses a newId already in the index, which includes the map's own present id, and an oldId
// without a record. It sends no notification.
bool MapEditor::ChangeID(double oldId, double newId) {
  if (m_tMapConfigsByID->has(newId)) return false;
  const Value record = m_tMapConfigsByID->get(oldId);
  if (!record.isTable()) return false;
  // The list holds this same table, so its entry is renumbered here too; only the index has to be
  // moved by hand.
  record.asTable().set("id", newId);
  m_tMapConfigsByID->set(oldId, Value());
  m_tMapConfigsByID->set(newId, record);
  seeId(newId);
  return true;
}

void MapEditor::ChangeSelMap(const Value& id) {
  if (core::deepEqual(id, m_nSelMapID)) return;
  const Value oldHex = m_nSelHex;
  m_nSelMapID = id;
  // The tile belonged to the map being left. Both fields are set before the first notification, so
  // a listener reads the new map with no tile chosen.
  m_nSelHex = Value();
  notify(app::NOTIFY_TAG::EDITOR_MAPSELECT_UPDATE);
  const Value args[2] = {oldHex, Value()};
  notify(app::NOTIFY_TAG::EDITOR_MAPTILE_SELECT_CHANGE, core::Args(args, 2));
}

void MapEditor::ChangeSelTile(const Value& hex) {
  // A nil hex never counts as the same tile, so passing one clears the selection.
  if (!m_nSelHex.isNil() && sameTile(hex, m_nSelHex, false)) return;
  // The old tile has to be taken before the assignment below, as listeners receive the pair (old,
  // new).
  const Value args[2] = {m_nSelHex, hex};
  m_nSelHex = hex;
  notify(app::NOTIFY_TAG::EDITOR_MAPTILE_SELECT_CHANGE, core::Args(args, 2));
}

Value MapEditor::FindObstacle(const Value& record, const Value& hex) {
  if (!record.isTable() || !hex.isTable()) return {};
  const Value obstacles = record.asTable().get("obstacles");
  if (!obstacles.isTable()) return {};
  for (const Value& o : templateinit::listRecords(obstacles.asTable()))
    if (o.isTable() && sameTile(o.asTable().get("hex"), hex, true)) return o;
  return {};
}

Value MapEditor::selectedRecord() const { return m_nSelMapID.isNil() ? Value() : m_tMapConfigsByID->get(m_nSelMapID); }

void MapEditor::AddObstacle(const Value& hex) {
  const Value record = selectedRecord();
  // A tile holds one obstacle at most through this path: an existing one is left as it is, with no
  // notification.
  if (!hex.isTable() || !record.isTable() || !FindObstacle(record, hex).isNil()) return;
  Value obstacles = record.asTable().get("obstacles");
  // A map read without an obstacle list gets one, attached to the record so that the push below
  // reaches the map.
  if (!obstacles.isTable()) {
    obstacles = Value(Table::make());
    record.asTable().set("obstacles", obstacles);
  }
  auto o = Table::make();
  o->set("hex", copyHex(hex));
  o->set("cost", -1);
  o->set("flycost", 10);
  o->set("speedscale", 0);
  o->set("flyspeedscale", 1);
  o->set("icon", 1001);
  obstacles.asTable().push(Value(o));
  notify(app::NOTIFY_TAG::EDITOR_MAPDATA_UPDATE);
}

void MapEditor::DelObstacle(const Value& hex) {
  const Value record = selectedRecord();
  if (!hex.isTable() || !record.isTable()) return;
  const Value obstacles = record.asTable().get("obstacles");
  if (!obstacles.isTable()) return;
  // A separate copy of the entries, needed because the table is cleared before it is refilled:
  // with A, B, C and a match at index 1, A and C go back.
  const std::vector<Value> list = templateinit::listRecords(obstacles.asTable());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].isTable() || !sameTile(list[i].asTable().get("hex"), hex, true)) continue;
    Table& t = obstacles.asTable();
    t.clear();
    for (std::size_t j = 0; j < list.size(); ++j)
      if (j != i) t.push(list[j]);
    notify(app::NOTIFY_TAG::EDITOR_MAPDATA_UPDATE);
    return;
  }
}

void MapEditor::Save() {
  // After a failed load the maps in memory are empty, and writing them would replace the master's
  // content.
  if (!loadError_.empty()) core::raise(loadError_);
  write(filesOf(getApp()), masterPath_, Value(m_tMapConfigs));
  ExportToClient();
}

void MapEditor::ExportToClient() {
  // Checked on the list because the index keeps one record per id: two maps with id 3 would yield
  // a single exported file.
  reportRepeatedIds("battle-map", *m_tMapConfigs, "id");
  std::vector<std::pair<std::string, std::string>> files;
  // By id, so runs repeat.
  for (const auto& [id, record] : templateinit::orderedEntries(*m_tMapConfigsByID))
    files.emplace_back(id.isNumber() ? idText(id.asNumber()) : templateinit::keyText(id),
                       std::string(serialize(record).textOr("")));
  // Called once all the texts are made, so a failure while writing out a record leaves the folder
  // untouched.
  replaceFolder(filesOf(getApp()), getApp().manager<Editor>()->m_sExportPath + kExportFolder, files);
}

void registerMapEditor() { app::registerManager<MapEditor>(MapEditor::kKey); }

}  // namespace editor::map
