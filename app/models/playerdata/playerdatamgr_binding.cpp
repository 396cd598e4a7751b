// What data may read, write and call on the player-data manager.

#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"

namespace playerdata {
namespace {

using Mgr = PlayerDataMgr;

// The table is built once, at the first call, and then shared. Most methods are bound directly by
// member pointer; setCoverMapping needs a lambda because its key list arrives as a table and has
// to become a vector of strings.
const core::MemberTable<Mgr>& members() {
  static const auto table = [] {
    core::MemberTable<Mgr> t;
    // The login manager writes the login values; the raid views keep tRaidRes.
    t.writable("m_nPlayerID", &Mgr::m_nPlayerID)
        .writable("m_nServerID", &Mgr::m_nServerID)
        .writable("lastPlayerID", &Mgr::lastPlayerID)
        .writable("tRaidRes", &Mgr::tRaidRes)
        .field(
            "m_sServerName", [](Mgr& m) { return core::Value(m.m_sServerName); },
            [](Mgr& m, const core::Value& v) {  // nil clears it
              // A nil arrives as an empty optional and is stored as an empty string, so a later
              // read gives empty text and not nil.
              m.m_sServerName =
                  core::fieldAs<std::optional<std::string>>(v, m.typeName(), "m_sServerName").value_or("");
            })
        .field("_useSwap", &Mgr::_useSwap)
        .field("m_tDataStruct",
               [](Mgr& m) {
                 // A new table is made at each read, so adding or removing tags in it does not
                 // change the manager's own schema map.
                 auto out = core::Table::make();
                 for (const auto& [tag, st] : m.m_tDataStruct) out->set(tag, core::Value(st));
                 return core::Value(out);
               })
        .method("GetPlayerData", &Mgr::GetPlayerData)
        .method("GetPlayerDataOne", &Mgr::GetPlayerDataOne)
        .method("GetPlayerDataAll", &Mgr::GetPlayerDataAll)
        .method("GetPlayerDataAmount", &Mgr::GetPlayerDataAmount)
        .method("DeletePlayerData", &Mgr::DeletePlayerData)
        .method("DeletePlayerDataAll", &Mgr::DeletePlayerDataAll)
        // The key list keeps its texts and skips anything else.
        .method("setCoverMapping",
                [](Mgr& m, core::Args a) {
                  // A list of "a", 5, "b" gives the keys a and b. If the third argument is not a
                  // table, the keys stay empty; keyText then gives the same empty text for each
                  // row, and all rows of the tag pair with one cover row.
                  std::vector<std::string> keys;
                  if (const core::Value& list = core::arg(a, 2); list.isTable())
                    for (const auto& k : list.asTable().arrayPart())
                      if (k.isText()) keys.emplace_back(k.asText());
                  m.setCoverMapping(core::argAs<std::string_view>(a, 0, "setCoverMapping"),
                                    core::argAs<std::string>(a, 1, "setCoverMapping"), std::move(keys));
                  return core::Value();
                })
        .method("removeCoverMapping", &Mgr::removeCoverMapping)
        .method("PauseAutoNotify", &Mgr::PauseAutoNotify)
        .method("ResumeAutoNotify", &Mgr::ResumeAutoNotify)
        .method("PauseNotify", &Mgr::PauseNotify)
        .method("ResumeNotify", &Mgr::ResumeNotify)
        .method("NotifyChange", &Mgr::NotifyChange)
        .method("_createSwap", &Mgr::_createSwap)
        .method("_doSwap", &Mgr::_doSwap)
        .method("_setUseSwap", &Mgr::_setUseSwap)
        .method("OnSyncData", &Mgr::OnSyncData)
        .method("OnSyncDataByFilter", &Mgr::OnSyncDataByFilter);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<PlayerDataMgr>& PlayerDataMgr::memberTable() { return members(); }

}  // namespace playerdata
