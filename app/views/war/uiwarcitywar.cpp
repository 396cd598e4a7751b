/*
 * Runs the popup for challenging a city's castellan, from the castellan block to the start of the
 * fight. Creation draws the block, listens for castellan changes and announces the visit to the
 * server. A challenge then gathers the opponents and the player's idle teams and opens the line-up
 * screen, whose enter action sends the chosen teams, puts up the waiting view and closes both
 * windows. The hero stored in the map manager by challenge is read back by enter, so the two
 * depend on that order.
 */
#include "app/views/war/uiwarcitywar.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/castellanrules.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
using campaignmap::CampaignMapMgr;

namespace {

// Keys count from 1, so two items get the keys 1 and 2. An empty vector gives an empty table, not
// nil.
core::Value listValue(const std::vector<core::Value>& items) {
  auto t = core::Table::make();
  for (std::size_t i = 0; i < items.size(); ++i) t->set(core::Value(static_cast<double>(i + 1)), items[i]);
  return core::Value(t);
}

core::Value runningScene() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  return scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value();
}

}  // namespace

void UIWarCityWar::onCreate(core::Args args) {
  parent_ = parentArg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { close(); });
  onClick(bound(*this, "btCastellan"), [this] { challenge(); });
  const double honor = app::numberField(getApp().manager<CampaignMapMgr>()->GetWarMapTmpl(cityId), "honor");
  // The block needs the city id and its honor, so it can't exist before creation. It must be in
  // place before the listener below, which uses it without a test.
  block_.emplace(*this, cityId, honor, currency::CURRENCY_TYPE::Honor);
  block_->draw();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcastellan"},
                                        [this](const core::Value&, const core::Value&) { block_->draw(); });
  const core::Value field(cityId);
  // Sent after the listener is set, so castellan changes that follow the visit redraw the block.
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_VisitCity, core::Args(&field, 1));
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Settles the opponent first, either the garrison or a player castellan, and returns before
// anything is stored or opened if the challenge is refused.
void UIWarCityWar::challenge() {
  app::MyApp& app = getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  auto& war = *app.manager<CampaignMapMgr>();
  const core::Ref<core::HostObject> castellan = campaignmap::castellanOf(data, cityId);
  std::vector<core::Value> enemies;
  core::Value hero;
  // With the garrison in place, the hero and teams come from the city's templates and the refusal
  // rules are not consulted. Otherwise both come from the castellan's data, once the rules have
  // passed.
  if (campaignmap::garrisonHolds(castellan)) {
    hero = garrisonHero(app, cityId);
    // Ids that yield no team are left out, so there can be fewer enemies than ids.
    for (double id : campaignmap::garrisonTeamIds(war.GetWarCityArmyTmpl(cityId), kGarrisonTeams))
      if (core::Value team = garrisonTeam(app, id); team.isTable()) enemies.push_back(team);
  } else {
    campaignmap::CastellanChallenge in;
    in.self = app::numberField(castellan, "armyPlayerId") == data.m_nPlayerID.numberOr(0);
    in.attackCountry = app::numberField(campaignmap::warCityRecord(data, cityId), "attackCountry");
    // A running fight is found as a castellan record under the negated city id: for city 12, a
    // record under -12.
    in.fightUnderWay = static_cast<bool>(campaignmap::castellanOf(data, -cityId));
    in.now = serverNow();
    in.protectEnd = campaignmap::castellanProtectEnd(app::numberField(castellan, "endTime"));
    // An empty text means the challenge is allowed; anything else is shown to the player and ends
    // the method, leaving the stored fight hero as it was.
    if (const std::string refused = campaignmap::castellanRefusal(in); !refused.empty()) return badNews(refused);
    hero = campaignmap::castellanHeroData(campaignmap::castellanFaceTeam(data, castellan));
    // Without the team manager the enemy list stays empty and the line-up screen still opens.
    if (core::Ref<combatteam::CombatTeamMgr> teams = app.managerIfAny<combatteam::CombatTeamMgr>())
      enemies = teams->GetTeamInfoListByWarcastellan(cityId);
  }
  war.SetFightHero(hero, core::Value(cityId));

  std::vector<core::Value> own;
  core::Ref<combatteam::CombatTeamMgr> teams = app.managerIfAny<combatteam::CombatTeamMgr>();
  data.GetPlayerDataAll("team", nullptr)->forEach([&](const core::Value&, const core::Value& row) {
    const double status = app::numberField(row, "status");
    // The status is reduced to its root before the test, so only teams whose root status is idle
    // are offered. Without the team manager none are.
    if (team::LogicGlobalDef::RootStatus(status) != team::LogicGlobalDef::TEAM_STATUS_IDLE || !teams) return;
    if (core::Value info = teams->GetTeamInfoByData(app::numberField(row, "dataId")); info.isTable())
      own.push_back(info);
  });
  // The screen is known only once made; the enter action finds it here.
  auto prepare = std::make_shared<core::Ref<engine::Node>>();
  // The lambda copies the shared pointer, not the reference inside it, so it sees the screen
  // stored after createView returns. A copy of the reference itself would stay empty.
  const core::Value onEnter(app::ViewUtil::SafeAckFunc(this, core::function([this, prepare](core::Args a) {
                                                         enter(core::arg(a, 0), *prepare);
                                                         return core::Value();
                                                       })));
  // The screen takes these by position: scene, own teams, enemies, an empty list, the enter
  // action. The nil holds the sixth place so that true stays in the seventh.
  const core::Value args[] = {runningScene(), listValue(own), listValue(enemies), listValue({}),
                              onEnter,        core::Value(),  core::Value(true)};
  core::Ref<app::ViewBase> screen = app.createView(kPrepareView, core::Args(args, 7));
  *prepare = core::Ref<engine::Node>(screen.get());
}

// Runs when the player confirms the line-up; chosen holds the picked teams, and prepare may be
// empty.
void UIWarCityWar::enter(const core::Value& chosen, const core::Ref<engine::Node>& prepare) {
  app::MyApp& app = getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  auto& war = *app.manager<CampaignMapMgr>();
  const std::vector<core::Value> picked = combat::records::listOf(chosen);
  auto msg = native::QelNetMsg::create();
  msg->WriteType(native::MSG_TAG::War_CastellanFight);
  msg->Write(data.m_nPlayerID);
  // The order of writes is the message's format: player id, city id, number of teams, then that
  // many team ids. Teams 5 and 9 against city 12 go out as the player id, 12, 2, 5, 9; an empty
  // choice ends with the count 0.
  msg->WriteNumber(cityId);
  msg->WriteNumber(static_cast<double>(picked.size()));
  for (const core::Value& team : picked) msg->WriteNumber(combat::records::number(team, "teamId"));
  app::MessageDelegate::SendMsg(msg);
  // The waiting view gets callbacks that do nothing for its last two arguments.
  const core::Value nothing(core::function([](core::Args) { return core::Value(); }));
  const core::Value args[] = {runningScene(), war.fightHero(), core::Value(1), nothing, nothing};
  core::Ref<app::ViewBase> wait = app.createView(kWaitView, core::Args(args, 5));
  // The view is handed to the map manager, which outlives this popup. If none was made, nil is
  // stored instead.
  war.SetFightWaitView(wait ? core::Value(core::Ref<core::HostObject>(wait)) : core::Value());
  // The popup goes first; the line after it uses only the parameter and none of the popup's own
  // fields.
  close();
  // A line-up screen that has already left its parent is not closed a second time.
  if (prepare && prepare->getParent()) app::SecondaryView::CloseSecondaryView(prepare->getParent(), prepare.get());
}

void UIWarCityWar::close() {
  // Both the close button and enter come here. The flag is set and tested in one step, so a second
  // call does nothing.
  if (std::exchange(closed_, true)) return;
  closePopup(*this);
}

void registerUIWarCityWar() { app::registerView<UIWarCityWar>(UIWarCityWar::kViewName); }

}  // namespace war
