// The raid pass: the player's raids out and the raids against the player as
// lines between raid sites, one per ordered pair of sites.

#include <cmath>
#include <optional>

#include "app/controls/common/app_host.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/uiline.hpp"
#include "core/format.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

// Builds the whole set of lines afresh in a local map, then matches it against m_tLine by key: a
// known key is updated, a new one gets a UILine, and a key with no march left is updated with
// empty lists.
void CampaignMap::onUpdateRaid() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double now = std::floor(app::serverTime());
  // Without the country's record there is no home site to draw from.
  const std::optional<double> ownSite = raid::ownSite(data);
  if (!ownSite) return;
  const double home = *ownSite;
  const double me = data.m_nPlayerID.numberOr(0);
  auto targetOf = [&](const core::Value& type, const core::Value& id) -> core::Ref<core::HostObject> {
    core::Table f;
    f.set("targetPlayerType", type);
    f.set("targetPlayerId", id);
    return data.GetPlayerDataOne("raidtarget", &f);
  };
  std::map<std::string, LineInfo> lines;
  // The key is ordered, so sites 3 and 7 give "3_7" for a raid out and "7_3" for one coming back
  // the other way. Marches with the same pair share one entry, and references into a std::map stay
  // valid as more are added.
  auto lineOf = [&](double from, double to) -> LineInfo& {
    const std::string key = core::formatNumber(from) + "_" + core::formatNumber(to);
    LineInfo& l = lines[key];
    l.key = key;
    l.fromId = from;
    l.toId = to;
    return l;
  };
  data.GetPlayerDataAll("raidarmy")->forEach([&](const core::Value& id, const core::Value& row) {
    if (!row.isHost()) return;
    core::HostObject& r = row.asHost();
    const double end = r.member("endTime").numberOr(0);
    // A march whose end equals the current second is already over; a missing end time reads as 0
    // and drops out here too.
    if (end <= now) return;
    // Rows carry just the end, so the start is worked out: an end of 1000 with a dispatch time of
    // 300 starts at 700.
    const MarchInfo m{end - team::LogicGlobalDef::Raid_DispatchTime, end, id.numberOr(0)};
    // Absent fields read as -1, which fails the test for type 0.
    if (r.member("raidPlayerType").numberOr(-1) == 0 && r.member("raidPlayerId").numberOr(-1) == me) {
      if (auto t = targetOf(r.member("targetPlayerType"), r.member("targetPlayerId"))) {
        LineInfo& l = lineOf(home, t->member("targetPlayerSite").numberOr(0));
        l.goList.push_back(m);
        l.goType = SELF;
      }
    } else if (r.member("targetPlayerType").numberOr(-1) == 0 && r.member("targetPlayerId").numberOr(-1) == me) {
      if (auto t = targetOf(r.member("raidPlayerType"), r.member("raidPlayerId"))) {
        LineInfo& l = lineOf(t->member("targetPlayerSite").numberOr(0), home);
        l.comeList.push_back(m);
        l.comeType = ENEMY;
      }
    }
  });
  const SiteLookup sites = [this](double id) -> std::optional<engine::Vec2> {
    const core::Value c = war().GetCityConfig(id);
    if (!c.isTable()) return std::nullopt;
    const core::Value p = c.asTable().get("pos");
    if (!p.isTable()) return std::nullopt;
    return engine::Vec2{static_cast<float>(p.asTable().get("x").numberOr(0)),
                        static_cast<float>(p.asTable().get("y").numberOr(0))};
  };
  for (auto& [key, info] : lines) {
    auto it = m_tLine.find(key);
    if (it == m_tLine.end())
      m_tLine.emplace(key, std::make_unique<UILine>(nodeLine.get(), nodeArmy.get(), info, getApp(), sites));
    else
      it->second->Update(info);
  }
  // A line without marches stays in m_tLine with its sites, so a later raid between them finds it
  // by key.
  for (auto& [key, line] : m_tLine) {
    if (lines.count(key)) continue;
    LineInfo empty = line->info;
    empty.goList.clear();
    empty.comeList.clear();
    line->Update(empty);
  }
}

}  // namespace campaignmap
