/*
 * Decides what a map monster's hint may offer and how its rewards are shown. monsterRulesOf
 * gathers the player's records and the limit template and passes them to monsterRules, which works
 * on its arguments alone. The resulting rules then choose the reward list in shownDrops, while the
 * range text and the row layout stand on their own.
 */
#include "app/models/worldmap/monster.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/format.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {
constexpr double kItemDrop = 4;
}

MonsterRules monsterRules(const core::Value& tmpl, const core::Value& killRecord, const core::Value& limitTmpl,
                          const core::Value& limitRecord, double now) {
  MonsterRules r;
  r.killed = !killRecord.isNil();
  r.firstKill = !r.killed && !app::recordField(tmpl, "firstDropList").isNil();
  r.canSweep = r.killed && app::numberField(killRecord, "isCanSaoDang") == 1;
  r.hasEnemy = app::numberField(tmpl, "monsterId") > 0;
  // Without an enemy the kill, first-kill and sweep flags stay as set above, but fightAllowed
  // remains false.
  if (!r.hasEnemy) return r;
  r.limited = app::numberField(tmpl, "param") > 0;
  if (!r.limited) {
    r.fightAllowed = true;
    return r;
  }
  // A limit that is named but has no template blocks the fight: limited is true, left stays 0.
  if (limitTmpl.isNil()) return r;
  r.left = killsLeftToday(limitTmpl, limitRecord, now);
  r.fightAllowed = r.left > 0;
  return r;
}

double killsLeftToday(const core::Value& limitTmpl, const core::Value& limitRecord, double now) {
  if (limitTmpl.isNil()) return 0;
  double count = 0;
  // With a countLimit of 5 and a deadCount of 3, 2 kills are left on the day of refreshTime and 5
  // on a later day.
  if (!limitRecord.isNil() && app::sameServerDay(app::numberField(limitRecord, "refreshTime"), now))
    count = app::numberField(limitRecord, "deadCount");
  return std::max(0.0, app::numberField(limitTmpl, "countLimit") - count);
}

MonsterRules monsterRulesOf(app::MyApp& app, const core::Value& tmpl, double now) {
  const double id = app::numberField(tmpl, "id");
  const double param = app::numberField(tmpl, "param");
  // Turns a null record into nil, the form in which monsterRules recognises a record that does not
  // exist.
  auto value = [](const core::Ref<core::HostObject>& r) { return r ? core::Value(r) : core::Value(); };
  core::Value limitTmpl, limitRecord;
  if (param > 0) {
    limitTmpl = app.manager<BuildingManager>()->GetMapMonsterLimitTmpl(param);
    limitRecord = value(recordWhere(app, "mapMonsterLimit", "tmplId", param));
  }
  return monsterRules(tmpl, value(recordWhere(app, "mapMonster", "tmplId", id)), limitTmpl, limitRecord, now);
}

core::Value shownDrops(const core::Value& tmpl, const MonsterRules& rules) {
  return app::recordField(tmpl, rules.firstKill ? "firstDropList" : "dropList");
}

std::optional<std::string> dropRangeText(const core::Value& entry) {
  const double extra = app::numberField(entry, "randamount");
  // An amount of 10 with a randamount of 5 reads "10 ~ 15".
  if (app::numberField(entry, "type") != kItemDrop || !(extra > 0)) return std::nullopt;
  const double amount = app::numberField(entry, "amount");
  return core::formatNumber(amount) + " ~ " + core::formatNumber(amount + extra);
}

std::vector<FlowPlace> flowDrops(const std::vector<FlowBox>& boxes, double width) {
  std::vector<FlowPlace> out;
  double x = 0, y = 0, tallest = 0;
  for (const FlowBox& b : boxes) {
    // The gap after the box counts as well. In a width of 100, two boxes 40 wide and 30 high do
    // not share a row: the second would start at 52, and 52 + 40 + 12 is 104, so it goes to x 0, y
    // -35.
    if (x > 0 && x + b.width + kDropGap > width) {
      x = 0;
      y -= tallest + kDropRowGap;
    }
    out.push_back({x, y});
    x += b.width + kDropGap;
    tallest = std::max(tallest, b.height);
  }
  return out;
}

}  // namespace worldmap
