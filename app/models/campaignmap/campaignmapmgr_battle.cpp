// Watching a city's battle: the one subscription the client keeps, counted
// by its holders, and the battle scene that fits the city. Also the
// castellan-fight push with its replay, the look at another player's
// teams and the assassination results of a gate siege.

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/replayrecord.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"

namespace campaignmap {
namespace {

const core::LogDomain kLog("campaignmap");
constexpr const char* kTeamHint = "campaignmap.hintplayerteam";

// The cast is to a reference, so an argument that is a host object but not a net message throws
// std::bad_cast instead of giving a null to test.
native::QelNetMsg& messageArg(core::Args a) { return dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost()); }

// Builds the filter passed to the player data lookups, so that they pick the row whose cityId is
// this city.
core::Ref<core::Table> byCity(double cityId) {
  return core::Table::map({{core::Value("cityId"), core::Value(cityId)}});
}

// The argument list is a view over the by-value vector, which therefore has to live until the send
// call returns.
void send(int number, std::vector<core::Value> fields, bool waiting, core::Value callback = {},
          app::MessageDelegate::DropNotice dropped = {}) {
  app::MessageDelegate::SendSimpleWaitingMsg(number, core::Args(fields.data(), fields.size()), waiting,
                                             std::move(callback), std::move(dropped));
}

}  // namespace

// ---- the subscription ----

void CampaignMapMgr::WatchCityBattle(double cityId, bool isEnter, core::Value callBack) {
  WatchCityBattle(cityId, isEnter, std::move(callBack), {});
}

// Counts holds on a single city. Two enters and two leaves for city 5 take the count through 1, 2,
// 1, 0, and only the first enter and the last leave send a message. Entering city 7 while 5 is
// held replaces the subscription and restarts the count at 1, whatever the count for 5 was.
void CampaignMapMgr::WatchCityBattle(double cityId, bool isEnter, core::Value callBack, std::function<void()> dropped) {
  if (!isEnter) {
    // An empty optional also differs from any city, so a leave with nothing watched ends here, as
    // does a late leave from a holder of a city since replaced. Neither can lower the current
    // city's count.
    if (watchBattleCityId != cityId) return;
    if (--watchBattleRef > 0) return;
    watchBattleCityId.reset();
    watchBattleRef = 0;
    send(native::MSG_TAG::War_CityBattleLeave, {}, true, std::move(callBack));
    return;
  }
  // A further hold sends no request, so callBack and dropped are not run on this path.
  // EnterCityBattle tests for the watched city itself before it relies on the callback.
  if (watchBattleCityId == cityId) {
    ++watchBattleRef;
    return;
  }
  if (watchBattleCityId) send(native::MSG_TAG::War_CityBattleLeave, {}, false);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The new city's records come fresh; nobody hears of the old ones going.
  data.PauseAutoNotify();
  const core::Ref<core::Table> city = byCity(cityId);
  for (const char* tag : {"warcitybattle", "warcitygatebattle"})
    if (core::Ref<core::HostObject> row = data.GetPlayerDataOne(tag, city.get()))
      data.DeletePlayerData(tag, app::numberField(core::Value(row), "dataId"));
  // The two team tables are emptied whole, while the battle and gate records above go only for the
  // city being entered.
  data.DeletePlayerDataAll("warbattleteam");
  data.DeletePlayerDataAll("warbattleteamsoldier");
  data.ResumeAutoNotify();
  app::MessageDelegate::DropNotice notice;
  // The adapter discards the drop reason; without a dropped function the notice stays empty.
  if (dropped) notice = [dropped](app::MessageDelegate::Drop) { dropped(); };
  // The hold is recorded before the request goes out, so a drop notice or reply finds the city
  // already watched and can release it.
  watchBattleCityId = cityId;
  watchBattleRef = 1;
  send(native::MSG_TAG::War_CityBattleEnter, {core::Value(cityId)}, true, std::move(callBack), std::move(notice));
}

// Works in two passes. If the city is not watched, it subscribes and calls itself again from the
// reply; once watched, it picks the scene from the records. A city battle record wins over a gate
// battle record.
void CampaignMapMgr::EnterCityBattle(double cityId) {
  if (watchBattleCityId == cityId) {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    const core::Ref<core::Table> city = byCity(cityId);
    if (data.GetPlayerDataOne("warcitybattle", city.get())) {
      enterScene("war.warbattle.uiwarbattle", cityId);
    } else if (data.GetPlayerDataOne("warcitygatebattle", city.get())) {
      enterScene("war.uiwaroutwardmain", cityId);
    } else {
      // With neither battle record, a city of another country opens the pre-battle screen: city
      // countryId 2 against the player's 1, for instance. An own city, or a missing city or
      // country row, opens the bottom view instead, provided an upper scene exists.
      const core::Value warcity(data.GetPlayerDataOne("warcity", city.get()));
      const core::Ref<core::HostObject> info = playerdata::myCountry(data).info;
      if (warcity.isHost() && info &&
          app::numberField(warcity, "countryId") != app::numberField(core::Value(info), "countryId"))
        enterScene("war.uiwarbattlebefore", cityId);
      else if (!app::SceneStack::upScene().empty())
        app::ViewStack::openBottom();
    }
    return;
  }
  // Held only until the server has answered: the scene takes its own hold.
  std::weak_ptr<bool> alive = alive_;
  // The scene is entered before this hold is released. A scene that takes its hold while opening
  // moves the count 1, 2, 1; in the reverse order it would reach 0 and send a leave first. If
  // nothing took a hold, the release ends the subscription.
  WatchCityBattle(cityId, true, core::Value(core::function([this, alive, cityId](core::Args) {
                    if (!alive.lock()) return core::Value();
                    EnterCityBattle(cityId);
                    WatchCityBattle(cityId, false);
                    return core::Value();
                  })),
                  [this, alive, cityId] {
                    if (alive.lock()) WatchCityBattle(cityId, false);
                  });
}

// ---- the castellan fight ----

void CampaignMapMgr::closeWaitView() {
  if (waitView.isHost())
    if (auto* node = dynamic_cast<engine::Node*>(&waitView.asHost())) node->removeFromParent();
  waitView = core::Value();
}

// Feeds the waiting dialog with the fight and two answers, give up and confirm. The confirm reply
// carries the items that start the replay. An error string at the head of the message closes the
// dialog instead.
void CampaignMapMgr::OnGetCombatReresult(native::QelNetMsg& msg, std::function<void()> backfunc) {
  const std::string error = msg.ReadString();
  if (!error.empty()) {
    closeWaitView();
    return;
  }
  // A dialog the player has closed is as good as none.
  if (!waitView.isHost() || !waitView.asHost().member("isOpen").truthy()) {
    waitView = core::Value();
    return;
  }
  auto* dialog = dynamic_cast<engine::Node*>(&waitView.asHost());
  // Copied so that both answers name this fight's city even if SetFightHero stores another one
  // before the player chooses.
  const core::Value city = cityId;
  const core::Value giveUp(core::function([city](core::Args) {
    send(native::MSG_TAG::War_CastellanFightConfirm, {city, core::Value(0)}, true);
    return core::Value();
  }));
  std::weak_ptr<bool> alive = alive_;
  // Runs on the reply to confirm. A refusal shows a toast and an empty item list does nothing;
  // both leave waitView as it is. Only a reply with items starts the replay and closes the dialog.
  core::Ref<core::Callable> onReply = core::function([this, alive, backfunc](core::Args a) {
    if (!alive.lock()) return core::Value();
    native::QelNetMsg& m = messageArg(a);
    const std::string refused = m.ReadString();
    if (!refused.empty()) {
      if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(refused), false);
      return core::Value();
    }
    const std::vector<combat::DottedItem> items = combat::readDottedItems(m);
    if (items.empty()) return core::Value();
    // A new table per fight leaves the previous fight's items untouched for whoever still holds
    // them. The replay record and battleMailItems() share this one.
    mailExItem = core::Table::make();
    combat::applyDottedItems(*mailExItem, items);
    core::Ref<combat::CombatManager> combatMgr = getApp().manager<combat::CombatManager>();
    const core::Value record(mailExItem);
    combatMgr->PlayReplayThen(
        record, backfunc ? backfunc : [] { app::ViewStack::openBottom(); });
    closeWaitView();
    return core::Value();
  });
  const core::Value confirm(core::function([city, dialog, onReply](core::Args) {
    send(native::MSG_TAG::War_CastellanFightConfirm, {city, core::Value(1)}, true,
         core::Value(app::ViewUtil::SafeAckFunc(dialog, onReply)));
    return core::Value();
  }));
  engine::Node* scene = engine::Director::instance().getRunningScene();
  waitView.asHost().invoke("onUpdate", scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value(),
                           heroData, core::Value(2), giveUp, confirm);
}

// ---- another player's teams ----

void CampaignMapMgr::VisitPlayerArmy(double targetPlayerId, float x, float y) {
  // visitPos doubles as the pending flag: while one visit awaits its answer, further calls are
  // ignored and the first position stands.
  if (visitPos) return;
  visitPos = std::make_pair(x, y);
  send(native::MSG_TAG::War_VisitJoinerArmy, {core::Value(targetPlayerId)}, false);
}

void CampaignMapMgr::OnAckVisitJoinerArmy(native::QelNetMsg& msg) {
  if (!visitPos) return;
  const auto [x, y] = *visitPos;
  // Cleared before the error and missing-player exits, so a failed visit does not block the next
  // one. The x and y above are copies and survive the reset.
  visitPos.reset();
  const std::string error = msg.ReadString();
  if (!error.empty()) {
    if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(error), false);
    return;
  }
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Ref<core::HostObject> player = data.GetPlayerDataOne("visittempplayer");
  if (!player) return;
  const core::Ref<core::Table> mine =
      core::Table::map({{core::Value("pId"), core::Value(app::numberField(core::Value(player), "dataId"))}});
  // Keyed by teamPos, not by row order: teams at positions 1 and 3 leave 2 empty, and a later row
  // with the same position replaces the earlier one.
  auto teams = core::Table::make();
  data.GetPlayerDataAll("visitteam", mine.get())->forEach([&](const core::Value&, const core::Value& row) {
    teams->set(core::Value(app::numberField(row, "teamPos")), row);
  });
  // The catalog is asked for the full "app.views." name, while showHint takes the short one.
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kTeamHint)) {
    kLog.info("%s is not in this build: nothing opens", kTeamHint);
    return;
  }
  const core::Value args[] = {core::Value(player), core::Value(teams), core::Value("visit")};
  app::sceneViews().showHint(kTeamHint, core::Args(args, 3), x, y, std::nullopt, std::nullopt);
}

// ---- the assassination queue ----

bool CampaignMapMgr::SetAssasinBattleTeam(double battleTeamId) {
  // A team already queued, with or without a result, is refused, which keeps one entry per team
  // for the result push to fill.
  for (const AssasinEntry& e : assasinBattleResult)
    if (e.battleTeamId == battleTeamId) return false;
  assasinBattleResult.push_back(AssasinEntry{battleTeamId, std::nullopt, std::nullopt});
  return true;
}

// The pointer refers into the queue and must not be kept across a pop or a result push, either of
// which may remove the entry.
const CampaignMapMgr::AssasinEntry* CampaignMapMgr::AssasinBattleTeamFront() const {
  return assasinBattleResult.empty() ? nullptr : &assasinBattleResult.front();
}

std::optional<CampaignMapMgr::AssasinEntry> CampaignMapMgr::AssasinBattleTeamPop() {
  if (assasinBattleResult.empty()) return std::nullopt;
  AssasinEntry front = assasinBattleResult.front();
  assasinBattleResult.pop_front();
  return front;
}

void CampaignMapMgr::OnPushBattleResult(native::QelNetMsg& msg) {
  (void)msg.ReadNumber();  // the city's record
  // The reads follow the message's field order, which is why the city's record is consumed first
  // even though it is unused.
  const double team = msg.ReadNumber();
  const double result = msg.ReadNumber();
  const double devote = msg.ReadNumber();
  // A team registered beforehand gets its result in place, keeping its position in the queue, and
  // returns without dispatching a change.
  for (AssasinEntry& e : assasinBattleResult)
    if (e.battleTeamId == team) {
      e.result = result;
      e.devote = devote;
      return;
    }
  // For an unregistered team, entries still lacking a result are removed first: with 7 pending and
  // 8 answered, a push for 9 leaves 8, 9. The test is for an absent result, so a result of 0
  // counts as answered.
  std::erase_if(assasinBattleResult, [](const AssasinEntry& e) { return !e.result; });
  assasinBattleResult.push_back(AssasinEntry{team, result, devote});
  app::ViewUtil::DispatchPlayerDataChange("assasinBattleResult");
}

}  // namespace campaignmap
