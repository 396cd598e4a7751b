/*
 * Lets the player spend items to reduce a team's fatigue. clearFatigueWithItems opens a confirm
 * dialog whose callbacks build the text, count the items needed and send the request. They read
 * tiredTime and the server clock anew on each call, so time spent in the dialog is counted.
 */
#include "app/views/team/teamfatigue.hpp"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

namespace {

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }
std::string desc(const std::string& key) { return app::Localization::GetDescText(key); }

double tiredTimeOf(app::MyApp& app, double teamId) {
  auto rec = app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("team", teamId);
  // A team without a record gets 0, which lies before any server time and so reads as not tired.
  return rec ? app::numberField(rec, "tiredTime") : 0;
}

}  // namespace

double fatiguePerItem(app::MyApp& app) {
  auto items = app.manager<item::ItemManager>();
  return app::numberField(items->GetItemTemplate(LogicGlobalDef::War_TiredReduceItem), "param");
}

bool clearFatigueWithItems(app::ViewBase& owner, double teamId) {
  app::MyApp* app = &owner.getApp();
  const double perItem = fatiguePerItem(*app);
  // Written as a negation so that NaN is refused too; perItem is a divisor below. False means no
  // dialog was opened.
  if (!(perItem > 0)) return false;
  const double playerId = app->manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0);
  // The dialog may outlive its owner: a confirmation after that sends nothing.
  auto alive = std::make_shared<bool>(true);
  owner.addHandler(engine::Node::Event::Cleanup, [alive] { *alive = false; });
  // A raw pointer, usable only while *alive is true, so the confirm callback tests the flag first.
  engine::Node* keep = &owner;
  app::BaseUtil::ConfirmItem(
      engine::Director::instance().getRunningScene(), LogicGlobalDef::War_TiredReduceItem,
      [perItem](int a) -> std::optional<std::string> {
        return app::Localization::GetDescText("使用后减少{1}点疲劳", a * perItem);
      },
      [app, perItem, teamId] { return std::ceil(tiredPoints(tiredTimeOf(*app, teamId) - now()) / perItem); },
      [alive, app, keep, playerId, teamId](int a) {
        if (a <= 0 || !*alive) return;
        // Fatigue may run out while the dialog is open; then no item is spent and the player is
        // told it is already clear.
        if (tiredTimeOf(*app, teamId) <= now()) return app::toasts().show(desc("疲劳值已经清空"), true);
        app::sendWaiting(*keep, native::MSG_TAG::War_TeamTiredClear,
                         {core::Value(playerId), core::Value(teamId), core::Value(static_cast<double>(a))},
                         [](const std::string& error) {
                           // An empty error means success; anything else is used as a text key for
                           // the failure toast.
                           if (error.empty())
                             app::toasts().show(desc("使用成功"), true);
                           else
                             app::toasts().show(desc(error), false);
                         });
      });
  // True says the dialog was requested, not that an item was used.
  return true;
}

}  // namespace team
