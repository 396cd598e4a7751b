/*
 * Applies the server's sync messages to tables of rows and tells listeners which rows changed.
 * Sync writes go to m_tPlayerDataSwap, while queries and local deletes use the set that querySet()
 * gives; both members name one set until _createSwap splits them, and _doSwap joins them again.
 * Changes are collected in the notice state shared with the rows, by tag and id, as the row itself
 * for a write and 1 for a removal, and NotifyChange hands the collection over. With a cover
 * mapping, queries answer with merged copies instead of the stored rows.
 */
#include "app/models/playerdata/playerdatamirror.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/services/hub.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/clock.hpp"

namespace playerdata {

using native::playerdata::SyncDelete;
using native::playerdata::SyncReader;
using native::playerdata::SyncTable;
using Status = SyncReader::Status;

namespace {

// Rows keep their struct by counted reference while the reader gives const pointers, so the const
// is dropped here to take that reference.
core::Ref<DataStruct> refOf(const DataStruct* st) { return core::Ref<DataStruct>(const_cast<DataStruct*>(st)); }

// Key text of a record: name#value parts joined by "_".
std::string keyText(core::HostObject& record, const std::vector<std::string>& keys) {
  // For the keys a and b, a record with a = 5 and b = "x" gives "a#5_b#x". A value that is no
  // number, text or bool adds its kind's name, so two records with nil in the same field still
  // pair up.
  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) out += '_';
    out += keys[i];
    out += '#';
    const core::Value v = record.member(keys[i]);
    if (v.isNumber())
      core::appendNumber(out, v.asNumber());
    else if (v.isText())
      out += v.asText();
    else if (v.isBool())
      out += v.asBool() ? "true" : "false";
    else
      out += v.kindName();
  }
  return out;
}

// Logs why a sync message stopped; a known struct of the wrong version
// still gets its (empty) table.
void reportStop(Status s, const SyncReader& reader, DataSet& target, const std::string& tag) {
  if (s == Status::StructWrong) {
    if (reader.knownStruct()) target.ensure(tag);
    core::printError("client data struct %s wrong, stop sync data!", tag.c_str());
  } else {
    core::printError("%s, stop sync data!", reader.error().c_str());
  }
}

bool deletableTag(const StructMap& schema, std::string_view tag) {
  if (schema.find(tag) != schema.end()) return true;
  core::printError("data struct %.*s wrong, can't delete data!", static_cast<int>(tag.size()), tag.data());
  return false;
}

}  // namespace

PlayerDataMirror::PlayerDataMirror() : notice_(core::make<NoticeState>()) { resetData(); }

PlayerDataMirror::~PlayerDataMirror() {
  // Collected entries hold rows, and rows hold the notice state.
  notice_->changeList = core::Table::make();
}

void PlayerDataMirror::resetData() {
  // A new set replaces the old one instead of being emptied, so whoever still holds the old set
  // keeps its rows. Collected changes and the notice flags are not touched.
  m_tPlayerData = core::make<DataSet>(m_tDataStruct);
  m_tPlayerDataSwap = m_tPlayerData;
  _useSwap = false;
  synced_ = false;
}

// ---- notice ----

void PlayerDataMirror::PauseAutoNotify() { notice_->autoNotifyChange = false; }

// Throws away what was collected. Whoever wants it announced must call NotifyChange first, as
// finishSync does.
void PlayerDataMirror::ResumeAutoNotify() {
  notice_->changeList = core::Table::make();
  notice_->haveChange = false;
  notice_->autoNotifyChange = true;
}

void PlayerDataMirror::PauseNotify() { notice_->lockNotifyChange = true; }

// While the lock is set, NotifyChange empties the collection without dispatching it, so this
// announces what was collected since the last such call.
void PlayerDataMirror::ResumeNotify() {
  notice_->lockNotifyChange = false;
  NotifyChange();
}

void PlayerDataMirror::NotifyChange() {
  if (!notice_->haveChange) return;
  // A fresh collection before delivery: listeners may write rows.
  core::Ref<core::Table> list = notice_->changeList;
  notice_->changeList = core::Table::make();
  // Cleared before the dispatch, so a listener that calls NotifyChange without a new change does
  // not start another round.
  notice_->haveChange = false;
  if (!notice_->lockNotifyChange)
    app::NotifyDispatch::DispatchNotification(core::Value(app::NOTIFY_TAG::PLAYERDATA_CHANGE), core::Value(list));
}

// The new set starts empty and receives the sync messages from here on, while m_tPlayerData keeps
// its rows until _doSwap.
void PlayerDataMirror::_createSwap() { m_tPlayerDataSwap = core::make<DataSet>(m_tDataStruct); }

void PlayerDataMirror::_doSwap() { m_tPlayerData = m_tPlayerDataSwap; }

// ---- sync ----

void PlayerDataMirror::applyRows(DataSet& set, const DataSet::TagRows& entry, const SyncTable& block,
                                 const core::Ref<DataStruct>& st, core::Table* removed) {
  // Returning before tagChanges keeps a tag without rows out of the change list.
  if (block.rows.empty()) return;
  core::Table& rows = *entry.rows;
  const core::Value& tag = entry.name;
  core::Table& changes = notice_->tagChanges(tag);
  for (const auto& r : block.rows) {
    const core::Value id(r.dataId);
    core::Ref<PlayerDataRow> row;
    if (const core::Value* held = rows.find(id)) {
      // A held row is updated in place, so references taken earlier see the new values.
      row = core::Ref<PlayerDataRow>(&rowOf(*held));
    } else if (const core::Value* gone = removed ? removed->find(id) : nullptr) {
      // A row the filter took out comes back as the same object.
      row = core::Ref<PlayerDataRow>(&rowOf(*gone));
      removed->set(id, core::Value());
      set.store(rows, row);
    } else {
      row = core::make<PlayerDataRow>(tag, r.dataId, st, notice_);
      set.store(rows, row);
    }
    // Notice is paused for the whole message: one entry per row covers
    // every field written into it.
    changes.set(id, core::Value(core::Ref<core::HostObject>(row)));
    notice_->haveChange = true;
    row->assign(r.values);
  }
}

// Reads the message in its fixed order: table count, tables, deletion count, deletions. A bad step
// skips all that follows, but rows already applied stay and are announced. If the second of three
// tables is bad, the first is kept, and the third and the deletions are not read.
void PlayerDataMirror::OnSyncData(const native::QelNetMsg& msg) {
  synced_ = true;
  DataSet& target = *m_tPlayerDataSwap;
  // Holds the set for the whole call, even if the member is pointed at another set meanwhile.
  core::Ref<DataSet> keep(&target);
  const std::int64_t started = beginSync();
  SyncReader reader(msg, m_tDataStruct);
  SyncTable block;
  SyncDelete del;
  const DataStruct* st = nullptr;
  std::uint64_t blocks = 0;
  bool stopped = false;
  auto stop = [&](Status s, const std::string& tag) {
    stopped = true;
    reportStop(s, reader, target, tag);
  };
  if (Status s = reader.header(blocks); s != Status::Ok) stop(s, {});
  for (std::uint64_t b = 0; !stopped && b < blocks; ++b) {
    Status s = reader.table(block, false, st);
    if (s != Status::Ok) {
      stop(s, block.tag);
      break;
    }
    applyRows(target, target.entry(block.tag), block, refOf(st), nullptr);
  }
  if (!stopped && reader.deleteCount(blocks) != Status::Ok) stop(Status::Broken, {});
  for (std::uint64_t b = 0; !stopped && b < blocks; ++b) {
    Status s = reader.deletion(del, st);
    if (s != Status::Ok) {
      stop(s, del.tag);
      break;
    }
    const DataSet::TagRows* entry = target.findEntry(del.tag);
    // No rows were ever stored under this tag, so there is nothing to delete or announce.
    if (!entry) continue;
    for (double id : del.ids) {
      const core::Value key(id);
      // An id that is not held is not announced. A row written earlier in this message and deleted
      // here ends up as 1, a removal.
      if (target.remove(*entry->rows, key)) notice_->enter(entry->name, key, core::Value(1));
    }
  }
  finishSync("OnSyncData use long time ", started);
}

// Replaces the part of a table that a filter describes. If the filter matches rows 7 and 8 and the
// block brings 8 and 9, row 7 is announced as removed, 8 stays the same object with new values,
// and 9 is new. A block without a filter just adds and updates rows.
void PlayerDataMirror::OnSyncDataByFilter(const native::QelNetMsg& msg) {
  synced_ = true;
  DataSet& target = *m_tPlayerDataSwap;
  core::Ref<DataSet> keep(&target);
  const std::int64_t started = beginSync();
  SyncReader reader(msg, m_tDataStruct);
  SyncTable block;
  const DataStruct* st = nullptr;
  std::uint64_t blocks = 0;
  Status s = reader.header(blocks);
  if (s != Status::Ok) reportStop(s, reader, target, {});
  for (std::uint64_t b = 0; s == Status::Ok && b < blocks; ++b) {
    s = reader.table(block, true, st);
    if (s != Status::Ok) {
      reportStop(s, reader, target, block.tag);
      break;
    }
    const DataSet::TagRows& entry = target.entry(block.tag);
    core::Table& rows = *entry.rows;
    const core::Value& tag = entry.name;
    core::Ref<core::Table> removed = core::Table::make();
    if (block.filter) {
      auto filter = core::Table::make();
      // A filter without entries matches each row, so the whole table is taken out before the
      // block's rows go in.
      for (const auto& e : *block.filter) filter->set(e.name, e.value);
      core::Table& changes = notice_->tagChanges(tag);
      // Ids are gathered first, because removing rows inside forEach would change the table being
      // walked.
      std::vector<core::Value> ids;
      rows.forEach([&](const core::Value& id, const core::Value& row) {
        if (matches(row.asHost(), filter.get())) ids.push_back(id);
      });
      for (const auto& id : ids) {
        // The 1 marks a removal; applyRows overwrites it with the row if the block brings the same
        // id back.
        changes.set(id, core::Value(1));
        notice_->haveChange = true;
        removed->set(id, core::Value(core::Ref<core::HostObject>(target.remove(rows, id))));
      }
    }
    applyRows(target, entry, block, refOf(st), removed.get());
  }
  finishSync("OnSyncDataByFilter use long time ", started);
}

std::int64_t PlayerDataMirror::beginSync() {
  // Notice is held for the whole message; finishSync resumes it.
  PauseAutoNotify();
  return engine::deviceSeconds();
}

void PlayerDataMirror::finishSync(const char* what, std::int64_t started) {
  // Also after a stop: what was applied is announced and notice resumes,
  // so later client writes are not held back until the next full message.
  const std::int64_t took = engine::deviceSeconds() - started;
  // Must come before NotifyChange, which empties the change list that reportSlow counts. A
  // difference of 1 second is not reported, one of 2 is.
  if (took > 1) reportSlow(what, took);
  try {
    NotifyChange();
  } catch (...) {
    // A listener's exception still reaches the caller, but without this step automatic notice
    // would stay paused after it.
    ResumeAutoNotify();
    throw;
  }
  ResumeAutoNotify();
}

void PlayerDataMirror::reportSlow(const char* what, std::int64_t seconds) {
  app::Session* session = app::session();
  // Without a session (tools, tests) the lines still reach the log, as the
  // session would have logged them.
  auto report = [&](const std::string& text) {
    if (session)
      session->reportBug(text);
    else
      core::printInfo("%s", text.c_str());
  };
  report(what + std::to_string(seconds));
  notice_->changeList->forEach([&](const core::Value& tag, const core::Value& ids) {
    report("data " + std::string(tag.textOr("")) + " changed amt " +
           std::to_string(ids.isTable() ? ids.asTable().size() : 0));
  });
}

// ---- queries ----

bool PlayerDataMirror::matches(core::HostObject& record, const core::Table* filter) {
  if (!filter) return true;
  bool all = true;
  filter->forEach([&](const core::Value& name, const core::Value& want) {
    // forEach cannot be left early, so the pairs after a mismatch are passed over.
    if (!all) return;
    // Raw equality: the number 101 is not the text "101".
    all = name.isText() && record.member(name.asText()) == want;
  });
  return all;
}

// The same rule as matches, asked of a mirror row through fieldIs.
bool PlayerDataMirror::rowMatches(const PlayerDataRow& row, const core::Table* filter) {
  if (!filter) return true;
  bool all = true;
  filter->forEach([&](const core::Value& name, const core::Value& want) {
    if (all) all = name.isText() && row.fieldIs(name, want);
  });
  return all;
}

// Sets stored to true when the result is the set's own table and to false when it is a merged copy
// or null. Callers pass the flag on to queryMatches with each row.
core::Ref<core::Table> PlayerDataMirror::queryRows(std::string_view tag, bool& stored) const {
  stored = false;
  const DataSet& set = querySet();
  core::Table* rows = set.find(tag);
  if (!rows) return {};
  stored = true;
  if (dataTagMapping.empty()) return core::Ref<core::Table>(rows);
  auto mapping = dataTagMapping.find(tag);
  if (mapping == dataTagMapping.end()) return core::Ref<core::Table>(rows);
  const core::Table* cover = set.find(mapping->second.newTag);
  if (!cover) return core::Ref<core::Table>(rows);
  stored = false;
  // makeCoverData: rebuilt at every query, so writes into it are not kept.
  const auto& keys = mapping->second.keyAry;
  std::unordered_map<std::string, core::Value> byKey;
  // If several cover rows share a key text, the last one walked wins.
  cover->forEach([&](const core::Value&, const core::Value& row) { byKey[keyText(row.asHost(), keys)] = row; });
  auto merged = core::Table::make();
  rows->forEach([&](const core::Value& id, const core::Value& row) {
    auto it = byKey.find(keyText(row.asHost(), keys));
    // A row without a cover row is merged with an empty table, so the result still holds an entry
    // for each original id.
    core::Value over = it == byKey.end() ? core::Value(core::Table::make()) : it->second;
    merged->set(id, core::Value(core::Ref<core::HostObject>(app::MergeInfo(over, row))));
  });
  return merged;
}

// The table returned belongs to this thread's cache and is shared by all calls with the same name.
// Asking for countryId 3 and then countryId 5 gives the same pointer, now wanting 5, so use a
// filter before asking again and do not keep it.
const core::Table* fieldFilter(std::string_view name, const core::Value& want) {
  struct Kept {
    core::Value name;
    core::Ref<core::Table> filter = core::Table::make();
  };
  thread_local std::map<std::string, Kept, std::less<>> kept;
  auto it = kept.find(name);
  if (it == kept.end()) it = kept.emplace(std::string(name), Kept{core::Value(name)}).first;
  it->second.filter->set(it->second.name, want);
  return it->second.filter.get();
}

const core::Table* fieldFilter(std::string_view name, const core::Value& want, std::string_view other,
                               const core::Value& otherWant) {
  struct Kept {
    std::string names[2];
    core::Value keys[2];
    core::Ref<core::Table> filter = core::Table::make();
  };
  // Few pairs are asked: a list searched in place finds them without a key made.
  thread_local std::vector<Kept> kept;
  // The order of the names counts: (a, b) and (b, a) get separate tables.
  auto it =
      std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.names[0] == name && k.names[1] == other; });
  if (it == kept.end())
    it =
        kept.insert(kept.end(), Kept{{std::string(name), std::string(other)}, {core::Value(name), core::Value(other)}});
  // Both values are written at each call, so nothing of an earlier question remains. The pointer
  // returned stays good when the vector grows, since the entry holds the table by reference.
  it->filter->set(it->keys[0], want);
  it->filter->set(it->keys[1], otherWant);
  return it->filter.get();
}

core::Ref<core::HostObject> PlayerDataMirror::GetPlayerData(std::string_view tag, double dataId) const {
  bool stored = false;
  auto rows = queryRows(tag, stored);
  if (!rows) return {};
  const core::Value* v = rows->find(core::Value(dataId));
  return v ? v->hostRef() : core::Ref<core::HostObject>();
}

core::Ref<core::HostObject> PlayerDataMirror::GetPlayerDataOne(std::string_view tag, const core::Table* filter) const {
  bool stored = false;
  auto rows = queryRows(tag, stored);
  if (!rows) return {};
  // The first match ends the walk.
  std::size_t cursor = 0;
  // Which of several matching rows comes first depends on the table's walk order, so a filter
  // should name one row if the choice matters.
  core::Value id, row;
  while (rows->next(cursor, id, row))
    if (queryMatches(stored, row, filter)) return row.hostRef();
  return {};
}

core::Ref<core::Table> PlayerDataMirror::GetPlayerDataAll(std::string_view tag, const core::Table* filter) const {
  // The result is a new table, empty for an unknown tag and never null. Deleting from the mirror
  // while walking it does not disturb the walk.
  auto out = core::Table::make();
  ForEachPlayerData(tag, filter, [&](const core::Value& id, const core::Value& row) { out->set(id, row); });
  return out;
}

std::size_t PlayerDataMirror::GetPlayerDataAmount(std::string_view tag, const core::Table* filter) const {
  bool stored = false;
  auto rows = queryRows(tag, stored);
  if (!rows) return 0;
  // Without conditions the size answers directly and no row is compared.
  if (!filter || filter->empty()) return rows->size();
  std::size_t n = 0;
  rows->forEach([&](const core::Value&, const core::Value& row) { n += queryMatches(stored, row, filter); });
  return n;
}

// ---- local edits ----

void PlayerDataMirror::DeletePlayerData(std::string_view tag, double dataId) {
  if (!deletableTag(m_tDataStruct, tag)) return;
  DataSet& set = querySet();
  if (core::Table* rows = set.find(tag)) {
    const core::Value id(dataId);
    if (rows->find(id)) {
      // While automatic notice is paused the row is still removed, but the removal is not
      // recorded.
      if (notice_->autoNotifyChange) notice_->enter(core::Value(tag), id, core::Value(1));
      set.remove(*rows, id);
    }
  }
  // Runs even if nothing was deleted, and then delivers whatever had been collected before.
  NotifyChange();
}

void PlayerDataMirror::DeletePlayerDataAll(std::string_view tag) {
  if (!deletableTag(m_tDataStruct, tag)) return;
  DataSet& set = querySet();
  if (core::Table* rows = set.find(tag)) {
    if (notice_->autoNotifyChange) {
      core::Table& changes = notice_->tagChanges(core::Value(tag));
      // The ids have to be noted before clearTag, while the rows are still there to be listed.
      rows->forEach([&](const core::Value& id, const core::Value&) { changes.set(id, core::Value(1)); });
      notice_->haveChange = true;
    }
    set.clearTag(tag);
  }
  NotifyChange();
}

void PlayerDataMirror::setCoverMapping(std::string_view tag, std::string newTag, std::vector<std::string> keyAry) {
  // Replaces an earlier mapping of the same tag. It takes effect at the next query, because the
  // merge is made there.
  dataTagMapping[std::string(tag)] = CoverMapping{std::move(newTag), std::move(keyAry)};
}

void PlayerDataMirror::removeCoverMapping(std::string_view tag) {
  auto it = dataTagMapping.find(tag);
  // Stored rows were never altered by the mapping, so the next query simply gives them as they
  // are.
  if (it != dataTagMapping.end()) dataTagMapping.erase(it);
}

}  // namespace playerdata
