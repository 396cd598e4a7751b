// The war map's armies: marching groups by road, the player's idle armies
// on their cities, and the team bar's selection.

#include <cmath>
#include <functional>

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/campaignmap/warmaprules.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/uiwararmy.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// Turns player-data rows into marker views in the army layer. onUpdateArmy works out from the
// clock where each marching army stands, keeps those near the view and merges neighbours on one
// road into a single marker. onUpdateMyArmy does the same job for idle armies, which stand on
// their city's position. Both passes collect the views they show in a new map and then swap it for
// the old one, so a view survives as long as its record id keeps turning up. SelectArmy relies on
// the army-to-marker map that the last onUpdateArmy left behind.
warmap::Point pointOf(const core::Value& t) { return {app::numberField(t, "x"), app::numberField(t, "y")}; }

warmap::Rect rectOf(const CampaignMap::Rect& r) { return {r.x, r.y, r.width, r.height}; }

using ViewMap = std::map<double, core::Ref<app::ViewBase>>;

// The view kept under id, or a new one made and put in the army layer.
core::Ref<app::ViewBase> keptOrMade(const ViewMap& kept, double id, engine::Node& layer,
                                    const std::function<core::Ref<app::ViewBase>()>& make) {
  // A new view joins the layer here but not the kept map; the caller must enter it in its own
  // shown map, or the next pass would make a second one. A null from make is passed on and nothing
  // is added.
  if (auto it = kept.find(id); it != kept.end()) return it->second;
  core::Ref<app::ViewBase> v = make();
  if (v) layer.addChild(v);
  return v;
}

// Views of the last pass not shown in this one go.
void dropUnshown(ViewMap& kept, ViewMap shown) {
  // Removal has to come before the swap: the old map still holds the references, and its ids are
  // what the new pass is compared with.
  for (auto& [id, v] : kept)
    if (!shown.count(id)) v->removeFromParent();
  kept = std::move(shown);
}

}  // namespace

void CampaignMap::onUpdateArmy() {
  if (!nodeArmy) return;
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Whole seconds, so passes within the same second put an army at the same spot.
  const double now = std::floor(app::serverTime());
  const warmap::Rect view = rectOf(curViewRect);
  std::map<std::int64_t, std::vector<ArmyGroupRef>> roads;
  std::vector<ArmyGroupRef> alone;

  // Reads the two templates and both times from the group, so these must be filled in first. It
  // stores the position even when the answer is that the group lies too far from the view.
  auto place = [&](ArmyGroup& g) {
    g.posPct = warmap::PosPct(g.moveEndTime, now, g.moveTime, false);
    g.pos = warmap::Along(pointOf(g.fromCityTmpl), pointOf(g.toCityTmpl), g.posPct);
    return warmap::InWidened(view, AREA_SIZE, g.pos);
  };
  data.GetPlayerDataAll("wararmy")->forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    // A missing or fractional key falls back to 0, which is taken as "not on a road".
    const std::int64_t key = core::wholeOr<std::int64_t>(app::recordField(row, "pathKey"), 0);
    if (key == 0) return;
    auto g = std::make_shared<ArmyGroup>();
    // The key carries both cities and their order, so armies going opposite ways get different
    // keys if the pair is swapped, and they are bucketed by that key alone.
    const auto [from, to] = GetPathCity(key);
    g->fromCity = static_cast<double>(from);
    g->toCity = static_cast<double>(to);
    g->fromCityTmpl = war.GetWarMapTmpl(g->fromCity);
    g->toCityTmpl = war.GetWarMapTmpl(g->toCity);
    // A road whose city has no template has nowhere to be drawn.
    if (!g->fromCityTmpl.isTable() || !g->toCityTmpl.isTable()) return;
    g->moveTime = team::LogicGlobalDef::War_ArmyMoveTime;
    g->moveEndTime = app::numberField(row, "moveEndTime");
    g->data.push_back(row.hostRef());
    if (place(*g)) roads[key].push_back(g);
  });
  data.GetPlayerDataAll("warpathbreakarmy")->forEach([&](const core::Value&, const core::Value& row) {
    // The row only names a team. The marker needs the army record itself, so it is looked up by
    // team and by this player's id, and the row is passed over when there is none.
    auto f = core::Table::make();
    f->set("teamId", app::recordField(row, "teamId"));
    f->set("armyPlayerId", data.m_nPlayerID);
    core::Ref<core::HostObject> army = data.GetPlayerDataOne("wararmy", f.get());
    if (!army) return;
    auto g = std::make_shared<ArmyGroup>();
    g->pathBreak = true;
    // The march starts at the army's own city and ends at a roadblock: here the row's pathKey is
    // looked up among the path-break templates, not split into two cities.
    g->fromCity = app::numberField(army, "cityId");
    g->toCity = app::numberField(row, "pathKey");
    g->fromCityTmpl = war.GetWarMapTmpl(g->fromCity);
    g->toCityTmpl = war.GetWarPathBreakTmpl(g->toCity);
    if (!g->fromCityTmpl.isTable() || !g->toCityTmpl.isTable()) return;
    g->moveTime = team::LogicGlobalDef::War_PathBreakMoveTime;
    g->moveEndTime = app::numberField(row, "moveEndTime");
    g->data.push_back(army);
    if (place(*g)) alone.push_back(g);
  });

  std::vector<ArmyGroupRef> groups;
  // MergeRuns answers with indexes into the points, which match the bucket's indexes because both
  // are filled in the same order.
  for (auto& [key, bucket] : roads) {
    std::vector<warmap::Point> at;
    for (const auto& g : bucket) at.push_back(g->pos);
    for (const auto& run : warmap::MergeRuns(at)) {
      ArmyGroupRef head = bucket[run.front()];
      // Each group still holds exactly one record, so front() is all of it. For a run of 0 and 1,
      // group 0 keeps its own position and gains the record of group 1.
      for (std::size_t i = 1; i < run.size(); ++i) head->data.push_back(bucket[run[i]]->data.front());
      groups.push_back(head);
    }
  }
  // Armies marching on a roadblock are never merged; each keeps its own marker.
  groups.insert(groups.end(), alone.begin(), alone.end());

  ViewMap shown, byArmy;
  const core::Value scale(curViewRect.scale);
  for (const ArmyGroupRef& g : groups) {
    // The first record's id names the marker. If armies 7 and 9 merge under 7, m_warArmy holds 7
    // alone, while m_warArmyMap leads from both 7 and 9 to that one view.
    const double head = app::numberField(g->data.front(), "dataId");
    core::Ref<app::ViewBase> marker = keptOrMade(m_warArmy, head, *nodeArmy, [&] {
      const core::Value a[] = {armySideBar, core::Value(core::Ref<engine::Node>(nodeLine)),
                               core::Value(core::Ref<engine::Node>(this))};
      return getApp().createView(UIWarArmy::kViewName, core::Args(a, 3));
    });
    if (!marker) continue;
    if (auto* m = dynamic_cast<UIWarArmy*>(marker.get())) {
      m->onUpdate(g);
      m->UpdateScale(curViewRect.scale);
    }
    shown[head] = marker;
    for (const auto& r : g->data) byArmy[app::numberField(r, "dataId")] = marker;
  }
  dropUnshown(m_warArmy, std::move(shown));
  m_warArmyMap = std::move(byArmy);
}

// The list is stored before any check, so it is kept even while the army layer does not exist. A
// value that is not a table leaves the standing figures untouched.
void CampaignMap::onUpdateMyArmy(const core::Value& list) {
  myArmyList = list;
  if (!nodeArmy || !list.isTable()) return;
  auto& war = *getApp().manager<CampaignMapMgr>();
  const warmap::Rect view = rectOf(curViewRect);
  ViewMap shown;
  for (const core::Value& entry : list.asTable().arrayPart()) {
    if (!entry.isTable()) continue;
    const core::Value army = entry.asTable().get("army");
    const core::Value tmpl = war.GetWarMapTmpl(app::numberField(army, "cityId"));
    // The template and position are written into the caller's own entries, and before the view
    // test, so entries out of view carry them too.
    entry.asTable().set("cityTmpl", tmpl);
    auto pos = core::Table::make();
    pos->set("x", core::Value(app::numberField(tmpl, "x")));
    pos->set("y", core::Value(app::numberField(tmpl, "y")));
    entry.asTable().set("pos", core::Value(pos));
    if (!tmpl.isTable() || !warmap::InWidened(view, AREA_SIZE, pointOf(tmpl))) continue;
    const double id = app::numberField(army, "dataId");
    core::Ref<app::ViewBase> figure =
        keptOrMade(m_myWarArmy, id, *nodeArmy, [&] { return getApp().createView(UIMyWarArmy::kViewName); });
    if (!figure) continue;
    if (auto* f = dynamic_cast<UIMyWarArmy*>(figure.get())) {
      f->onUpdate(entry);
      f->UpdateScale(curViewRect.scale);
    }
    shown[id] = figure;
  }
  dropUnshown(m_myWarArmy, std::move(shown));
}

// Finds the record by army id, then by team if one was given. With both record and marker at hand
// it toggles the marker; with the record alone it pans to the army's city; with neither it does
// nothing.
void CampaignMap::SelectArmy(double warArmyId, std::optional<double> teamId) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> row = data.GetPlayerData("wararmy", warArmyId);
  if (!row && teamId) {
    core::Table filter;
    filter.set("teamId", core::Value(*teamId));
    row = data.GetPlayerDataOne("wararmy", &filter);
  }
  // The marker is sought by the id passed in, even when the record was found through the team.
  auto it = m_warArmyMap.find(warArmyId);
  auto* marker = it == m_warArmyMap.end() ? nullptr : dynamic_cast<UIWarArmy*>(it->second.get());
  if (row && marker) {
    if (UIWarArmy::GetCurrentShowArmyId() == warArmyId)
      marker->doClose();
    else
      marker->ShowArmy(row);
    return;
  }
  if (!row) return;
  const core::Value tmpl = getApp().manager<CampaignMapMgr>()->GetWarMapTmpl(app::numberField(row, "cityId"));
  if (!tmpl.isTable()) return;
  MoveCamera(app::numberField(tmpl, "x"), app::numberField(tmpl, "y"), true);
}

}  // namespace campaignmap
