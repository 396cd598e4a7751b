/*
 * Draws a roadblock's tooltip from two templates: the one passed in gives name, description and
 * rewards, and its monsterId leads to the monster template that gives level and team count. The
 * passed template is kept in pathBreakTmpl because the attack button needs it later, for both
 * checks and as the argument of the dispatch view.
 */
#include "app/views/war/uihintwarpathbreak.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/pathbreakrules.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("war");

}  // namespace

void UIHintWarPathBreak::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  pathBreakTmpl = core::arg(args, 0);
  const double monsterId = app::numberField(pathBreakTmpl, "monsterId");
  const core::Value monster = getApp().manager<combatteam::CombatTeamMgr>()->GetMonsterTemplate(monsterId);
  int teams = 0;
  if (monster.isNil()) {
    // A fault of the tables, not of the client, so information: the rest of
    // the tooltip still shows, with no level and no enemy team.
    kLog.printInfo("can't find monster template %lld",
                   static_cast<long long>(core::wholeOr<std::int64_t>(core::Value(monsterId), 0)));
    show(bound(*this, "labelEnemyLv"), false);
  } else {
    // Only the level label is passed; the two optional targets before it stay null.
    getApp().manager<soldier::SoldierManager>()->SetSoldierLevelTag(kLevelSoldier, app::numberField(monster, "level"),
                                                                    nullptr, nullptr, bound(*this, "labelEnemyLv"));
    // Each of the three fields above 0 counts as one enemy team: 501, 502 and 0 give 2. Without a
    // monster template the loop is skipped and the count below is 0.
    for (const char* f : {"team1", "team2", "team3"}) teams += app::numberField(monster, f) > 0 ? 1 : 0;
  }
  const core::Value count[] = {core::Value(teams)};
  setFormat(bound(*this, "labelEnemyNum"), core::Args(count, 1));
  setText(bound(*this, "lbName"), app::textField(pathBreakTmpl, "name"));
  setText(bound(*this, "lbDesc"), app::textField(pathBreakTmpl, "desc"));
  fillRewardSlots(getApp(), *this, rewardsOf(app::recordField(pathBreakTmpl, "dropList")), "imgQuality", "ndDrop");
  // Hiding comes first, so the tooltip is gone even when onDispatch ends in a toast.
  onClick(boundButton(*this, "btDispatch"), [this] {
    HideHint();
    onDispatch();
  });
}

void UIHintWarPathBreak::onDispatch() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double player = data.m_nPlayerID.numberOr(0);
  // Both checks read the records at the time of the tap, not those of the drawing. Their order
  // decides the message: a player with no fitting team gets the team toast even if the roadblock
  // is also under attack.
  if (!campaignmap::firstArmyForPathBreak(data, player, pathBreakTmpl)) {
    app::toasts().show(app::Localization::GetDescText(kNoTeamText), false);
    return;
  }
  if (campaignmap::pathBreakUnderAttack(data, app::recordField(pathBreakTmpl, "tmplKey"))) {
    app::toasts().show(app::Localization::GetDescText(kUnderAttackText, app::textField(pathBreakTmpl, "name")), false);
    return;
  }
  const core::Value arg = pathBreakTmpl;
  app::sceneViews().open(kDispatchView, core::Args(&arg, 1));
}

void registerUIHintWarPathBreak() { app::registerView<UIHintWarPathBreak>(UIHintWarPathBreak::kViewName); }

}  // namespace war
