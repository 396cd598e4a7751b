// Upgrade checks, red dots and the new-soldier announcement.

#include <cmath>

#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace soldier {
namespace {

constexpr int kDropTypeItem = 4;

}  // namespace

bool SoldierManager::costsHeld(const core::Value& list) {
  if (!list.isTable()) return false;
  auto& costs = *getApp().manager<cost::CostMgr>();
  for (double i = 1;; ++i) {
    const core::Value c = list.asTable().get(i);
    if (!c.isTable()) return true;
    if (!costs.CheckCost(core::wholeOr(num(c, "type"), 0), num(c, "param"), num(c, "value"), false).first) return false;
  }
}

bool SoldierManager::CanSoldierUpgrade(core::HostObject& record) {
  const double tmplId = record.member("tmplId").numberOr(0);
  const double level = record.member("level").numberOr(0);
  const double star = record.member("star").numberOr(0);
  const core::Value row = GetSoldierUpLvTmpl(tmplId, level);
  if (row.isTable() && costsHeld(row)) {
    const core::Value barrack = GetBarrackTmpl();
    if (barrack.isTable() && num(barrack, "soldierLv") >= level + 1) return true;
  }
  const core::Value stars = GetSoldierTemplate(tmplId).asTable().get("upgradeStar");
  const core::Value list = stars.isTable() ? stars.asTable().get(star) : core::Value();
  return list.isTable() && costsHeld(list);
}

bool SoldierManager::HaveSoldierCanUpgrade() {
  for (const auto& [id, r] : SortedWalk(playerData(), "soldier"))
    if (CanSoldierUpgrade(*r)) return true;
  return false;
}

std::tuple<bool, core::Value, core::Value> SoldierManager::checkUniteSkillCondition(const core::Value& entry) {
  const core::Value conditions = app::recordField(entry, "condition");
  core::Value partner, star;
  if (!conditions.isTable()) return {true, partner, star};
  for (double i = 1;; ++i) {
    const core::Value c = conditions.asTable().get(i);
    if (!c.isTable()) break;
    partner = c.asTable().get("soldier");
    star = c.asTable().get("star");
    core::Ref<core::HostObject> owned = GetSoldierDataByTmplId(partner.numberOr(0));
    if (!owned || owned->member("star").numberOr(0) < star.numberOr(0)) return {false, partner, star};
  }
  return {true, partner, star};
}

double SoldierManager::uniteLevel(double soldierDataId, double pos) {
  auto filter = core::Table::map(
      {{core::Value("soldierId"), core::Value(soldierDataId)}, {core::Value("pos"), core::Value(pos)}});
  core::Ref<core::HostObject> r =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("soldierUniteSkill", filter.get());
  return r ? r->member("level").numberOr(0) : 0;
}

bool SoldierManager::CanSoldierUpgradeUniteSkill(core::HostObject& record) {
  const core::Value unites = GetSoldierTemplate(record.member("tmplId").numberOr(0)).asTable().get("uniteSkills");
  if (!unites.isTable()) return false;
  const double dataId = record.member("dataId").numberOr(0);
  for (double p = 1;; ++p) {
    const core::Value levels = unites.asTable().get(p);
    if (!levels.isTable()) return false;
    const core::Value next = levels.asTable().get(uniteLevel(dataId, p) + 1);
    if (next.isTable() && std::get<0>(checkUniteSkillCondition(next))) return true;
  }
}

bool SoldierManager::HaveSoldierCanUpgradeUniteSkill() {
  for (const auto& [id, r] : SortedWalk(playerData(), "soldier"))
    if (CanSoldierUpgradeUniteSkill(*r)) return true;
  return false;
}

bool SoldierManager::CanSoldierUnlock(double tmplId) {
  if (GetSoldierDataByTmplId(tmplId)) return false;
  const core::Value tmpl = GetSoldierTemplate(tmplId);
  auto& costs = *getApp().manager<cost::CostMgr>();
  return costs.CheckCost(kDropTypeItem, num(tmpl, "itemid"), num(tmpl, "amount"), false).first;
}

bool SoldierManager::HaveSoldierUnlockRare() {
  // GetRaceSoldiers(SpRace)'s entries asked in its order, without making
  // them: an owned kind is never to unlock, so only the listed kinds the
  // player lacks are asked, those the barracks allow. A record whose kind
  // has no template is an error here as there.
  const core::Table& list = raceList(SpRace);
  const SortedWalk soldiers(playerData(), "soldier");
  for (const auto& [id, r] : soldiers) GetSoldierTemplate(r->member("tmplId").numberOr(0));
  const int barracks = barrackLevel();
  for (double k = 1;; ++k) {
    const core::Value listed = list.get(k);
    if (!listed.isNumber()) return false;
    const double t = listed.asNumber();
    if (ownsRaceKind(soldiers, t, SpRace)) continue;
    const core::Value tmpl = GetSoldierTemplate(t);
    if (!barracksList(tmpl, barracks)) continue;
    if (CanSoldierUnlock(num(tmpl, "tmplid"))) return true;
  }
}

int SoldierManager::GetRaceHaveNewSoldiers(int race) {
  for (const auto& [id, r] : SortedWalk(playerData(), "soldier")) {
    if (race != -1 && num(GetSoldierTemplate(r->member("tmplId").numberOr(0)), "race") != race) continue;
    if (CanSoldierUpgrade(*r) || CanSoldierUpgradeUniteSkill(*r)) return 1;
  }
  return 0;
}

bool SoldierManager::HaveSoldierTrain() {
  const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
  double busy = 0;
  for (const auto& [id, r] : SortedWalk(playerData(), "trainsoldier"))
    if (r->member("endTime").numberOr(0) > now) ++busy;
  return GetSoldierBuildQueue() > busy;
}

core::Ref<core::HostObject> SoldierManager::TriggerNewSoldier() {
  if (app::ViewUtil::FindSceneView(kCombatScene) || app::ViewUtil::FindSceneView(kTransDoor)) return nullptr;
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  while (!newQueue_.empty()) {
    const double id = newQueue_.front();
    newQueue_.pop_front();
    // A kind that has gone since it was queued has nothing to show.
    if (!getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("soldier", id)) continue;
    const core::Value argv[] = {core::Value(id)};
    core::Ref<app::ViewBase> view = getApp().createView(kNewSoldierView, argv);
    if (!view) return nullptr;
    view->setAnchorPoint(engine::Vec2(0, 0));
    view->setPosition(0, 0);
    scene->addChild(view, 100);
    return view;
  }
  return nullptr;
}

}  // namespace soldier
