/*
 * Opens a list of the player's teams standing in one city, lets one be chosen, sends it to attack
 * a battle team and plays the fight that comes back. Creation fills the inherited entries once and
 * preselects the first, and from then on selTeamId is the state that the cards, the button and the
 * request share. Taps and record changes lead to refresh, which redraws from that state. A
 * dispatch runs its checks locally, then the reply either shows an error and leaves the dialog
 * open or hands the replay pieces to playReply, which closes it.
 */
#include "app/views/war/uiwardispatchteambayonet.hpp"

#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/mail/uimail.hpp"
#include "app/views/war/dispatchcard.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

constexpr core::LogDomain kLog("war");

// Server time, not the device clock, because it is compared with the tiredTime kept in the team
// record.
double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

void badNews(const std::string& text) { app::toasts().show(app::Localization::GetDescText(text), false); }

}  // namespace

// The entries and the preselection must be in place before refresh draws the cards, and refresh
// runs before the dialog is opened.
void UIWarDispatchTeamBayonet::onCreate(core::Args args) {
  bindFrame(args);
  cityId = core::arg(args, 1).numberOr(0);
  warBattleTeamId = core::arg(args, 2).numberOr(0);
  setGrey(boundButton(*this, "btDispatch"), true);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double player = data.m_nPlayerID.numberOr(0);
  // Without a "warjoiner" record the player belongs to no country.
  countryId = playerdata::warCountry(data).id;
  for (const auto& team : getApp().manager<team::TeamManager>()->GetAllTeams()) {
    auto filter = core::Table::make();
    filter->set("armyPlayerId", core::Value(player));
    filter->set("teamId", team->member("dataId"));
    auto army = data.GetPlayerDataOne("wararmy", filter.get());
    // A team counts as standing here only when its army record names this city and has no move end
    // time. With cityId 12, an army with cityId 12 and moveEndTime 0 is listed, while one with any
    // other moveEndTime is left out.
    if (!army || app::numberField(army, "cityId") != cityId || app::numberField(army, "moveEndTime") != 0) continue;
    entries.push_back(core::Value(core::Table::map({{core::Value("data"), core::Value(team)},
                                                    {core::Value("warArmy"), core::Value(army)},
                                                    {core::Value("sel"), core::Value(false)}})));
  }
  // This takes the team's dataId, while a tap passes the army's teamId. Both are the same number,
  // since the filter above matched the army by that dataId. An empty list leaves no choice.
  if (!entries.empty()) selTeamId = app::numberField(app::recordField(entries[0], "data"), "dataId");
  buildList(
      UIWarDispatchTeambeForeNode::kViewName,
      [this](engine::Node& cell, const core::Value& row, int) {
        if (auto* card = dynamic_cast<UIWarDispatchTeambeForeNode*>(&cell))
          card->onUpdate(row, cityId, countryId, selTeamId);
      },
      [this](const core::Value& row, int, engine::Node&) {
        choose(app::numberField(app::recordField(row, "warArmy"), "teamId"));
      });
  onClick(bound(*this, "btDispatch"), [this] { onDispatch(); });
  app::ViewUtil::ListenPlayerDataChange(this, {"wararmy", "team"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
  refresh();
  open();
}

// With team 7 chosen, a tap on 7 clears the choice and a tap on 9 moves it to 9. The refresh
// afterwards is what updates the cards and the button.
void UIWarDispatchTeamBayonet::choose(double teamId) {
  if (selTeamId == teamId)
    selTeamId.reset();
  else
    selTeamId = teamId;
  refresh();
}

void UIWarDispatchTeamBayonet::refresh() {
  reload();
  setGrey(boundButton(*this, "btDispatch"), !selTeamId);
}

// The checks run in a fixed order: tiredness of the chosen team, state of the gate battle, then
// whether a team is chosen. So the gate message can appear with nothing chosen, while a missing
// choice alone ends silently.
void UIWarDispatchTeamBayonet::onDispatch() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  if (selTeamId)
    if (auto team = data.GetPlayerData("team", *selTeamId)) {
      const double cap = app::numberField(war.GetWarCityCofig(), "tired");
      // Tired points are worked out from the time left until tiredTime. Reaching the cap is enough
      // to refuse: with a cap of 100, 100 points are refused and 99 pass.
      if (team::tiredPoints(app::numberField(team, "tiredTime") - now()) >= cap) return badNews(kTiredText);
    }
  auto city = campaignmap::warCityRecord(data, cityId);
  // A warcitybattle record for this city means the fight has moved past the gate, as does a
  // durability of zero or less. Either one ends the chance to assassinate.
  const bool inside = campaignmap::recordWhere(data, "warcitybattle", "cityId", core::Value(cityId)) != nullptr;
  if (inside || app::numberField(city, "durable") <= 0) return badNews(kGateOverText);
  if (!selTeamId) return;
  const core::Value fields[] = {data.m_nPlayerID, core::Value(*selTeamId), core::Value(warBattleTeamId)};
  auto reply = core::function([this](core::Args a) {
    native::ReplyReader r(a);
    const std::string error = r.text();
    std::vector<std::string> pieces;
    // The number is read even though it is dropped, because the pieces come after it in the reply
    // and the reader goes through the fields in order.
    if (error.empty()) {
      (void)r.number();  // the fight's time, not shown here
      pieces = replayPieces(r);
    }
    // Tested after all reads, so a malformed field anywhere in the reply is caught here. Such a
    // reply is only logged; the dialog stays open and no replay starts.
    if (!r.ok()) {
      kLog.error("the assassination reply is refused: %s", r.error().c_str());
      return core::Value();
    }
    if (!error.empty()) {
      badNews(error);
      return core::Value();
    }
    playReply(pieces);
    return core::Value();
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_Assasin, core::Args(fields, 3), true,
                                             core::Value(app::ViewUtil::SafeAckFunc(this, reply)));
}

void UIWarDispatchTeamBayonet::playReply(const std::vector<std::string>& pieces) {
  close();
  core::Ref<core::Table> record;
  // Each piece is merged into the record built so far, so the order of the pieces matters; the
  // first call starts from a null record. With no pieces an empty table is played.
  for (const std::string& piece : pieces) record = mail::UIMail::ReadMailExParam(piece, record);
  if (!record) record = core::Table::make();
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  const double city = cityId;
  // The watch begins before the replay and has to be ended on both ways out: at once when no
  // combat field exists, otherwise in the callback.
  war.WatchCityBattle(city, true);
  auto& combats = *getApp().manager<combat::CombatManager>();
  combats.PlayCombatCamera(core::Value(record));
  if (!combats.field) {
    war.WatchCityBattle(city, false);
    return;
  }
  app::MyApp* app = &getApp();
  // The callback runs after the dialog has closed, so it captures the application and a copy of
  // the city number instead of this view.
  combats.callback = core::Value(core::function([app, city](core::Args) {
    auto& w = *app->manager<campaignmap::CampaignMapMgr>();
    w.EnterCityBattle(city);
    w.WatchCityBattle(city, false);
    return core::Value();
  }));
}

void registerUIWarDispatchTeamBayonet() {
  app::registerView<UIWarDispatchTeamBayonet>(UIWarDispatchTeamBayonet::kViewName);
}

}  // namespace war
