#pragma once
// The mirror of the player's server records: two data sets (visible and
// swap), filled by the sync messages, read by the queries, with the change
// notices every screen listens to. PlayerDataMgr is this plus the manager's
// life cycle; tests drive the mirror directly with a schema of their own.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/playerdata/playerdatarow.hpp"
#include "native/playerdata_wire.hpp"
#include "native/qelnetmsg.hpp"

namespace playerdata {

using native::playerdata::StructMap;

// The query filter {name = want} for questions asked every second: one
// table per field name and thread, made once, only the wanted value set
// anew, so it holds until the next filter of that name (queries keep no
// filter). As Table::map's, it matches every row when want is nil.
const core::Table* fieldFilter(std::string_view name, const core::Value& want);
// The same for {name = want, other = otherWant}: one table per pair of
// names and thread.
const core::Table* fieldFilter(std::string_view name, const core::Value& want, std::string_view other,
                               const core::Value& otherWant);

class PlayerDataMirror {
 public:
  PlayerDataMirror();
  virtual ~PlayerDataMirror();
  PlayerDataMirror(const PlayerDataMirror&) = delete;
  PlayerDataMirror& operator=(const PlayerDataMirror&) = delete;

  // The schema; read-only once loaded. Declared before the sets, which
  // read it, so it outlives them.
  StructMap m_tDataStruct;
  void setDataStruct(StructMap schema) { m_tDataStruct = std::move(schema); }

  core::Ref<DataSet> m_tPlayerData;      // visible set
  core::Ref<DataSet> m_tPlayerDataSwap;  // filled by the sync messages
  bool _useSwap = false;

  // Login values (written by the login manager).
  core::Value m_nPlayerID;
  core::Value m_nServerID;
  std::string m_sServerName;
  core::Value lastPlayerID;
  core::Value tRaidRes;

  struct CoverMapping {
    std::string newTag;
    std::vector<std::string> keyAry;
  };
  std::map<std::string, CoverMapping, std::less<>> dataTagMapping;

  // One empty set, visible and swap at once; swap not in use.
  void resetData();
  // Whether a data set has come in since the last reset (readers that seed
  // from the first data wait for it).
  bool hasSynced() const { return synced_; }

  void OnSyncData(const native::QelNetMsg& msg);
  void OnSyncDataByFilter(const native::QelNetMsg& msg);

  void PauseAutoNotify();
  void ResumeAutoNotify();
  void PauseNotify();
  void ResumeNotify();
  void NotifyChange();
  bool autoNotifyChange() const { return notice_->autoNotifyChange; }
  bool lockNotifyChange() const { return notice_->lockNotifyChange; }

  void _createSwap();
  void _doSwap();
  void _setUseSwap(bool flag) { _useSwap = flag; }

  // Queries: rows (or covered records) are live; a null filter matches all.
  core::Ref<core::HostObject> GetPlayerData(std::string_view tag, double dataId) const;
  core::Ref<core::HostObject> GetPlayerDataOne(std::string_view tag, const core::Table* filter = nullptr) const;
  core::Ref<core::Table> GetPlayerDataAll(std::string_view tag, const core::Table* filter = nullptr) const;
  std::size_t GetPlayerDataAmount(std::string_view tag, const core::Table* filter = nullptr) const;
  // GetPlayerDataAll's (id, row) pairs visited where they are, without the
  // table it makes, in the order of the tag's map: for readers that order
  // them themselves. fn must leave the tag's rows as they are.
  template <class F>
  void ForEachPlayerData(std::string_view tag, const core::Table* filter, F&& fn) const {
    bool stored = false;
    const core::Ref<core::Table> rows = queryRows(tag, stored);
    if (!rows) return;
    rows->forEach([&](const core::Value& id, const core::Value& row) {
      if (queryMatches(stored, row, filter)) fn(id, row);
    });
  }

  void DeletePlayerData(std::string_view tag, double dataId);
  void DeletePlayerDataAll(std::string_view tag);

  void setCoverMapping(std::string_view tag, std::string newTag, std::vector<std::string> keyAry);
  void removeCoverMapping(std::string_view tag);

  // Does a record match a filter (field name -> number or text)?
  static bool matches(core::HostObject& record, const core::Table* filter);

 protected:
  const NoticeState& notice() const { return *notice_; }

 private:
  DataSet& querySet() const { return _useSwap ? *m_tPlayerDataSwap : *m_tPlayerData; }
  // The rows a query of tag walks: the stored map, or the covered map.
  // stored tells which: the stored map's values are rows.
  core::Ref<core::Table> queryRows(std::string_view tag, bool& stored) const;
  // matches, for a row of the stored map.
  static bool rowMatches(const PlayerDataRow& row, const core::Table* filter);
  // matches for a value of queryRows' map, stored telling which map it is.
  static bool queryMatches(bool stored, const core::Value& row, const core::Table* filter) {
    return stored ? rowMatches(rowOf(row), filter) : matches(row.asHost(), filter);
  }
  void applyRows(DataSet& set, const DataSet::TagRows& entry, const native::playerdata::SyncTable& block,
                 const core::Ref<DataStruct>& st, core::Table* removed);
  // Around a sync message: gives the start time finishSync reports by.
  std::int64_t beginSync();
  void finishSync(const char* what, std::int64_t started);
  void reportSlow(const char* what, std::int64_t seconds);

  core::Ref<NoticeState> notice_;
  bool synced_ = false;
};

}  // namespace playerdata
