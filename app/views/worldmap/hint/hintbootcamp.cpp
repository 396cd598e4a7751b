/*
 * Draws a held camp's stock line from the camp template, the player's camp record and the
 * soldier's level. The block's view is kept in a member, so the count-down can call the same
 * method again without an argument. Each pass works out the remaining stock anew, then either
 * starts the count-down or stops a running one.
 */
#include "app/views/worldmap/hint/hintbootcamp.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

using namespace hint;

void HintBootcamp::ShowDesc(app::ViewBase* desc) {
  // A null argument means redraw: the block kept from the first call is used, and with none kept
  // nothing happens.
  if (desc) desc_ = core::Ref<app::ViewBase>(desc);
  if (!desc_) return;
  const double campId = numberField(buildingTmpl, "param");
  const core::Value camp = getApp().manager<BootCampManager>()->GetBootCampTmpl(campId);
  if (!camp.isTable()) {
    core::printError("can't find bootcamp template %s", core::formatNumber(campId).c_str());
    return;
  }
  // Without its record a camp counts as empty, as the camp manager counts it.
  core::Ref<core::HostObject> record = recordWhere(getApp(), "bootcamp", "buildId", buildId);
  const double period = numberField(camp, "time", BootCampManager::kDefaultRefill);
  const double fresh = numberField(record, "freshTime");
  double left = numberField(record, "amount");
  // The restock is worked out here from the time passed. With a period of 3600, a freshTime of
  // 1000 and no stock, 4599 still shows 0 and 4600 shows the template's amount. The record test
  // matters, since a missing record must not count as a full camp.
  if (record && serverNow() - fresh >= period) left = numberField(camp, "amount");

  const double soldierId = numberField(camp, "soldierTmplId");
  core::Value kind, row;
  core::Ref<core::HostObject> mine = recordWhere(getApp(), "soldier", "tmplId", soldierId);
  const double level = numberField(mine, "level");
  if (core::Ref<soldier::SoldierManager> soldiers = getApp().managerIfAny<soldier::SoldierManager>()) {
    kind = soldiers->GetSoldierTemplate(soldierId);
    row = soldiers->GetSoldierUpLvTmpl(soldierId, level);
  }
  const double sub = numberField(row, "lvSubTag");
  // A sub-level of 2 gives "(+2)"; 0 or less adds nothing.
  const std::string suffix = sub > 0 ? "(+" + core::formatNumber(sub) + ")" : "";
  const core::Value tag = row.isTable() ? fieldOf(row, "lvTag") : core::Value(0);
  localText(bound(*desc_, "lbSoldierInfo"),
            {core::Value(core::toDisplayText(fieldOf(kind, "name"))), core::Value(left), tag, core::Value(suffix)});

  engine::Node* time = bound(*desc_, "ndTime");
  show(time, left <= 0);
  engine::Node* label = bound(*desc_, "lbTime");
  if (left <= 0 && label) {
    app::TimeUtil::SetTimeCountDown(*label, {}, fresh + period, [this] { ShowDesc(nullptr); });
  } else if (label && app::TimeUtil::IsCountingDown(*label)) {
    // With stock on show, a count-down left on the label from an earlier pass must not go on.
    app::TimeUtil::StopTimeCountDown(*label);
  }
}

}  // namespace worldmap
