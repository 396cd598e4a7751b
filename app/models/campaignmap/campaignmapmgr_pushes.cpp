// What the war-map manager tells the player as the war records change: the
// army prompts, the country level queue, the roadblock attack reports and
// the teams that missed their city's battle; and the gate-battle pushes it
// keeps for the battle screens.

#include <memory>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {
namespace {

// Turns server messages and changes in the player's records into prompts, toasts and a queue of
// country level changes. The register methods and initCityInBattle bind message numbers to
// handlers, while the other checks compare fresh records with what was remembered last time and
// report the difference. battleConfirmOpening is shared by the army prompts, so that one shows at
// a time. Teams that missed a battle are stacked by addCityInBattle and offered again once
// onCityInBattleStatusChange finds them free. Callbacks that may run later lock a weak copy of
// alive_ before they touch the manager.
const core::LogDomain kLog("campaignmap");

// The cast is to a reference, so an argument of another host type throws std::bad_cast instead of
// giving null.
native::QelNetMsg& messageArg(core::Args a) { return dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost()); }

core::Ref<core::Table> filterOf(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

}  // namespace

void CampaignMapMgr::registerPushes() {
  // The handlers capture a plain this, which does not keep the manager alive. Once the token
  // behind alive_ is gone the lock fails and a late message does nothing.
  std::weak_ptr<bool> alive = alive_;
  auto handle = [this, alive](int number, void (CampaignMapMgr::*on)(native::QelNetMsg&)) {
    app::MessageDelegate::AddMsgHandle(number, core::function([this, alive, on](core::Args a) {
                                         if (alive.lock()) (this->*on)(messageArg(a));
                                         return core::Value();
                                       }));
  };
  handle(native::MSG_TAG::War_VisitJoinerArmy, &CampaignMapMgr::OnAckVisitJoinerArmy);
  app::MessageDelegate::AddMsgHandle(native::MSG_TAG::War_CastellanFight, core::function([this, alive](core::Args a) {
                                       if (alive.lock()) OnGetCombatReresult(messageArg(a));
                                       return core::Value();
                                     }));
  handle(native::MSG_TAG::War_PushBattleResult, &CampaignMapMgr::OnPushBattleResult);
  handle(native::MSG_TAG::War_SeeScreen, &CampaignMapMgr::onSeeScreen);
}

void CampaignMapMgr::registerTeamDrop() {
  std::weak_ptr<bool> alive = alive_;
  app::MessageDelegate::AddMsgHandle(native::MSG_TAG::War_BattleTeamDrop, core::function([this, alive](core::Args a) {
                                       if (alive.lock()) onBattleTeamDrop(messageArg(a));
                                       return core::Value();
                                     }));
}

// ---- gate-battle pushes ----

void CampaignMapMgr::onSeeScreen(native::QelNetMsg& msg) {
  // The screen id comes first in the message. Read inside a single assignment, the right-hand side
  // would be evaluated first and the two numbers would change places.
  const double screen = msg.ReadNumber();
  battleScreenChangeMap[screen] = msg.ReadNumber();
}

std::optional<double> CampaignMapMgr::GetBattleScreenChangeId(double screenId) const {
  const auto it = battleScreenChangeMap.find(screenId);
  // An empty result means no push has come for the screen, which keeps it apart from a change id
  // of 0.
  return it == battleScreenChangeMap.end() ? std::nullopt : std::optional<double>(it->second);
}

void CampaignMapMgr::onBattleTeamDrop(native::QelNetMsg& msg) {
  const double teamId = msg.ReadNumber();
  const double keepWin = msg.ReadNumber();
  // The count is followed by that many triples of type, param and amount. A count of 0 still runs
  // the callback, with an empty list. All reading is done before the callback is called.
  const double n = msg.ReadNumber();
  std::vector<Drop> drops;
  for (double i = 0; i < n; ++i) {
    Drop d;
    d.type = msg.ReadNumber();
    d.param = msg.ReadNumber();
    d.amount = msg.ReadNumber();
    drops.push_back(d);
  }
  if (battleTeamDropCallBack) battleTeamDropCallBack(teamId, drops, keepWin);
}

// ---- the army state tracker ----

std::string CampaignMapMgr::cityName(double cityId) { return app::textField(GetWarMapTmpl(cityId), "name"); }

// Copies plain values out of the row, so that the tracker can compare them with a later state
// after the row itself has changed. warStatus comes from the army row, while status comes from the
// row of the team it names; without a hero service or a team row those fields keep their defaults.
CampaignMapMgr::ArmyInfo CampaignMapMgr::armyInfo(const core::Ref<core::HostObject>& row) {
  ArmyInfo info;
  const core::Value r(row);
  info.moveEndTime = app::numberField(r, "moveEndTime");
  info.cityId = app::numberField(r, "cityId");
  info.warStatus = app::numberField(r, "status");
  if (app::HeroTemplates* heroes = app::heroTemplates())
    if (const std::optional<double> hero = app::numberFieldIf(r, "heroTmplId"))
      info.heroName = app::textField(heroes->heroTemplate(*hero), "name");
  if (const std::optional<double> team = app::numberFieldIf(r, "teamId"))
    if (auto teamRow = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("team", *team))
      info.status = app::numberField(core::Value(teamRow), "status");
  return info;
}

void CampaignMapMgr::_updateTeamStatus() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Ref<core::Table> mine = filterOf({{"armyPlayerId", data.m_nPlayerID}});
  std::vector<std::pair<double, core::Ref<core::HostObject>>> rows;
  data.GetPlayerDataAll("wararmy", mine.get())->forEach([&](const core::Value&, const core::Value& row) {
    if (row.isHost()) rows.emplace_back(app::numberField(row, "dataId"), core::Ref<core::HostObject>(&row.asHost()));
  });
  // By row id, so that two prompts of one change come in a fixed order.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, row] : rows) {
    ArmyInfo info = armyInfo(row);
    auto known = teamStatus.find(id);
    // While the remembered state still holds, only its info is refreshed. When it no longer holds,
    // this same call has already told the player, because it gets the previous info. An army that
    // was moving and now has moveEndTime 0 and warStatus 1 gives the arrival prompt here, then
    // matches none of the states unless its team is dead.
    if (known != teamStatus.end() && armyTest(known->second.idx, info, &known->second.info, id)) {
      known->second.info = std::move(info);
      continue;
    }
    bool found = false;
    // The states are tried in order and the first match wins, so a moving army counts as moving
    // even if its team is dead. The null previous keeps these tries silent.
    for (int idx = 1; idx <= 3 && !found; ++idx)
      if (armyTest(idx, info, nullptr, id)) {
        teamStatus[id] = ArmyState{idx, info};
        found = true;
      }
    // An army in none of the states is forgotten, so the next state it enters starts without a
    // prompt.
    if (!found) teamStatus.erase(id);
  }
}

// Tells whether the army is in state idx: 1 is moving, 2 is a dead team and 3 is a negative
// warStatus. With previous given, a false result also means the army has just left that state, and
// the matching message is issued on the way out; callers must therefore pass previous only for the
// state they remembered.
bool CampaignMapMgr::armyTest(int idx, const ArmyInfo& info, const ArmyInfo* previous, double) {
  switch (idx) {
    case 1: {
      if (info.moveEndTime > 0) return true;
      if (!previous) return false;
      // Arriving straight into a negative warStatus gives no arrival prompt; it only moves the
      // tutorial on, if one is running.
      if (info.warStatus < 0) {
        if (inTutorial()) tutorial().guidePlot();
      } else if (!promptsQuiet()) {
        armyPrompt(app::Localization::GetDescText(kArrivedText, info.heroName, cityName(info.cityId)), info.cityId);
      }
      return false;
    }
    case 2: {
      if (team::LogicGlobalDef::RootStatus(info.status) == team::LogicGlobalDef::TEAM_STATUS_DEAD) return true;
      if (previous && app::hasService<app::Toasts>())
        app::toasts().show(app::Localization::GetDescText(kRevivedText, info.heroName), true);
      return false;
    }
    case 3: {
      if (info.warStatus < 0) return true;
      if (!previous || promptsQuiet()) return false;
      const std::string where = cityName(previous->cityId);
      std::string text;
      // An army that ends the battle in another city was beaten, and one still in the same city
      // has won. Both texts name the city of the battle, while the prompt's view button leads to
      // where the army is now.
      if (info.cityId != previous->cityId) {
        text = app::Localization::GetDescText(kBeatenText, info.heroName, where);
        auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
        const core::Ref<core::Table> mine = filterOf({{"warPlayerId", data.m_nPlayerID}});
        const std::int64_t style =
            core::wholeOr(app::numberField(core::Value(data.GetPlayerDataOne("warjoiner", mine.get())), "protectStyle"),
                          std::int64_t{0});
        const bool low = app::numberField(core::Value(data.GetPlayerDataOne("player")), "level") <= 9;
        // Bit 2 of the style, or a level of 9 or less, adds a second line, and bit 1 or the low
        // level makes it the free revival text. At level 10, style 3 gives the free revival line,
        // style 2 the protection line and style 1 none.
        if ((style & 0x2) || low)
          text += "\n" + app::Localization::GetDescText(((style & 0x1) || low) ? kFreeReviveText : kProtectedText);
      } else {
        text = app::Localization::GetDescText(kWonText, info.heroName, where);
      }
      armyPrompt(text, info.cityId);
      return false;
    }
    default: return false;
  }
}

// A prompt held back by this check is dropped, not queued: armyTest still reports the state as
// left and the tracker moves on. The revival toast does not ask here.
bool CampaignMapMgr::promptsQuiet() const {
  if (battleConfirmOpening) return true;
  for (const char* screen : kBattleScreens)
    if (app::ViewUtil::FindSceneView(screen)) return true;
  return false;
}

void CampaignMapMgr::armyPrompt(const std::string& text, double cityId) {
  if (!app::hasService<app::Alerts>()) {
    kLog.info("army prompt not shown, no alerts: %s", text.c_str());
    return;
  }
  // Set before the dialog opens so that further army prompts stay quiet while it is up. Each
  // callback handed over below clears it, and so does a dialog that was not shown; if it stayed
  // set, no later army prompt would appear.
  battleConfirmOpening = true;
  std::weak_ptr<bool> alive = alive_;
  auto clear = [this, alive] {
    if (alive.lock()) battleConfirmOpening = false;
  };
  const bool shown = app::alerts().confirmClosed(
      text,
      [this, alive, clear, cityId] {
        clear();
        if (alive.lock()) goToCity(cityId);
      },
      clear, clear, app::Localization::GetDescText(kViewTitle));
  if (!shown) battleConfirmOpening = false;
}

void CampaignMapMgr::goToCity(double cityId) {
  app::WarMapScene* scene = app::warMapScene();
  // If the map is on show and the camera can move to the city, nothing else is needed. Otherwise
  // the map is entered anew.
  if (scene && app::ViewUtil::FindSceneView(kMapScene) && scene->moveCameraToCity(cityId)) return;
  // The move is stored before the map is entered, so it is in place when the map is built. The
  // stored function keeps just the city id and asks for the scene again, since the one held here
  // may no longer be the current one.
  if (scene)
    scene->setInitFunc([cityId] {
      if (app::WarMapScene* built = app::warMapScene()) built->moveCameraToCity(cityId);
    });
  if (app::WarGate* gate = app::warGate())
    gate->enterWarMap();
  else
    kLog.info("no war gate in this build: the war map is not entered");
}

// ---- the country level queue ----

void CampaignMapMgr::_checkWarCountryLv() {
  const core::Ref<core::HostObject> country =
      playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>()).record;
  if (!country) {
    // Forgetting the level of a country the player has left keeps it from being compared with the
    // level of the next one.
    _lastWarCountryLv.reset();
    return;
  }
  const double level = app::numberField(core::Value(country), "level");
  // The first level seen only sets the starting point. After that any difference is queued,
  // downward ones too: levels 3, 4, 5 queue (3, 4) and (4, 5).
  if (_lastWarCountryLv && *_lastWarCountryLv != level) _warCountryUpgradeInfo.emplace_back(*_lastWarCountryLv, level);
  _lastWarCountryLv = level;
}

// Shows at most one queued change per call. Every early return leaves the queue as it was, so the
// caller can simply try again later, and the entry is removed only once its view exists.
core::Ref<core::HostObject> CampaignMapMgr::PopWarCountryUpgrade() {
  if (_warCountryUpgradeInfo.empty()) return nullptr;
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  bool onRoot = false;
  for (const char* root : {kMapScene, "city.uicity", "worldmap.mapscene"})
    onRoot = onRoot || app::ViewUtil::FindSceneView(root).has_value();
  if (!onRoot) return nullptr;
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kCountryUpgradeView)) {
    kLog.info("%s is not in this build: the level change stays queued", kCountryUpgradeView);
    return nullptr;
  }
  const auto [from, to] = _warCountryUpgradeInfo.front();
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene)), core::Value(from), core::Value(to)};
  core::Ref<app::ViewBase> view;
  if (!core::guarded([&] { view = getApp().createView(kCountryUpgradeView, core::Args(args, 3)); }) || !view)
    return nullptr;
  // The view was given the scene and may already have attached itself, so it is added only when it
  // has no parent.
  if (!view->getParent()) scene->addChild(view);
  _warCountryUpgradeInfo.pop_front();
  return view;
}

// ---- roadblock attack reports ----

void CampaignMapMgr::onPathBreakArmyChange() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The present rows, as row id to path key, are compared with the last snapshot, and ids that
  // have vanished are reported. With {1: 205, 2: 310} before and {2: 310} now, path 205 is
  // reported once. Rows are matched by id, so two armies gone from one path give two reports, and
  // an empty first snapshot gives none.
  std::map<double, double> now;
  data.GetPlayerDataAll("warpathbreakarmy")->forEach([&](const core::Value&, const core::Value& row) {
    if (row.isHost()) now[app::numberField(row, "dataId")] = app::numberField(row, "pathKey");
  });
  std::vector<double> gone;
  for (const auto& [id, key] : pathBreakArmySnapshot)
    if (!now.count(id)) gone.push_back(key);
  // The snapshot is replaced before the reports go out, so the next change does not report the
  // same rows again.
  pathBreakArmySnapshot = std::move(now);
  std::weak_ptr<bool> alive = alive_;
  // The roadblock's own record is looked up when the deferred call runs, not now, because it sits
  // in a different table from the army rows that have just changed.
  for (double key : gone)
    app::ViewUtil::CallLater([this, alive, key] {
      if (!alive.lock()) return;
      const core::Value tmpl = GetWarPathBreakTmpl(key);
      const core::Ref<core::Table> byKey = filterOf({{"pathKey", core::Value(key)}});
      const bool standing =
          getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("warpathbreak", byKey.get()) != nullptr;
      const std::string text =
          app::Localization::GetDescText(standing ? "攻击{1}成功" : "攻击{1}失败", app::textField(tmpl, "name"));
      if (app::hasService<app::Toasts>()) app::toasts().show(text, true);
    });
}

// ---- teams that missed their city's battle ----

void CampaignMapMgr::initCityInBattle() {
  std::weak_ptr<bool> alive = alive_;
  app::MessageDelegate::AddMsgHandle(native::MSG_TAG::War_NoticeToPlayer_CityInBattle,
                                     core::function([this, alive](core::Args a) {
                                       if (!alive.lock()) return core::Value();
                                       native::QelNetMsg& m = messageArg(a);
                                       // The team is read in its own statement because C++ leaves
                                       // the order in which function arguments are evaluated open,
                                       // and the city must be the second read.
                                       const double team = m.ReadNumber();
                                       addCityInBattle(team, m.ReadNumber());
                                       return core::Value();
                                     }));
  auto teams = [] {
    std::vector<double> ids;
    // The ids come from the notification being delivered, so this has to be called inside a
    // listener. Parameters that are not tables, and list entries that are not numbers, are
    // ignored.
    for (const core::Value& v : app::NotifyDispatch::curNotifyParam())
      if (v.isTable())
        for (const core::Value& id : v.asTable().arrayPart())
          if (id.isNumber()) ids.push_back(id.asNumber());
    return ids;
  };
  app::NotifyDispatch::AddNotifyListener(core::Value(app::NOTIFY_TAG::COMBAT_REAL_START),
                                         core::function([this, alive, teams](core::Args) {
                                           if (alive.lock())
                                             for (double id : teams()) teamInCombatMap.insert(id);
                                           return core::Value();
                                         }));
  app::NotifyDispatch::AddNotifyListener(core::Value(app::NOTIFY_TAG::COMBAT_END),
                                         core::function([this, alive, teams](core::Args) {
                                           if (!alive.lock()) return core::Value();
                                           // The ended teams must be taken out before the check,
                                           // which would otherwise still count them as fighting.
                                           for (double id : teams()) teamInCombatMap.erase(id);
                                           onCityInBattleStatusChange();
                                           return core::Value();
                                         }));
}

void CampaignMapMgr::addCityInBattle(double teamId, double cityId) {
  // Each team has one entry, so a newer notice replaces the city of an older one. The first notice
  // also starts the record listener, and the flag keeps later ones from adding a second. Nothing
  // is offered at once: the check waits for the next record change or the end of a combat.
  if (!cityInBattleStack) cityInBattleStack.emplace();
  (*cityInBattleStack)[teamId] = cityId;
  if (checkingCityInBattle) return;
  checkingCityInBattle = true;
  std::weak_ptr<bool> alive = alive_;
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"team", "raid", "raidarmy", "dsArmy", "dsArmyteam"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (alive.lock()) onCityInBattleStatusChange();
                                        });
}

void CampaignMapMgr::removeCityInBattle(double teamId) {
  if (cityInBattleStack) cityInBattleStack->erase(teamId);
}

void CampaignMapMgr::OnWarMoveArmySent(const std::vector<double>& teamIds) {
  // A team that has been sent somewhere no longer waits for the battle it missed.
  for (double id : teamIds) removeCityInBattle(id);
}

void CampaignMapMgr::onCityInBattleStatusChange() {
  if (!cityInBattleStack) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Value player = data.m_nPlayerID;
  // Whether the army snapshot armyId holds the team.
  auto holds = [&](double armyId, double teamId) {
    // The army snapshot itself must exist; a team row that still names a vanished army does not
    // count.
    if (!data.GetPlayerData("dsArmy", armyId)) return false;
    const core::Ref<core::Table> f = filterOf({{"armyId", core::Value(armyId)}, {"teamId", core::Value(teamId)}});
    return data.GetPlayerDataOne("dsArmyteam", f.get()) != nullptr;
  };
  std::vector<double> ownRaids;
  const core::Ref<core::Table> mine = filterOf({{"raidPlayerId", player}, {"raidPlayerType", core::Value(0)}});
  data.GetPlayerDataAll("raidarmy", mine.get())->forEach([&](const core::Value&, const core::Value& row) {
    ownRaids.push_back(app::numberField(row, "dsArmyId"));
  });
  const double defence = app::numberField(core::Value(data.GetPlayerDataOne("raid")), "defenceArmyId");
  std::map<double, std::vector<double>> freeByCity;
  for (const auto& [teamId, cityId] : *cityInBattleStack) {
    const std::optional<int> root =
        team::LogicGlobalDef::RootStatus(app::numberField(core::Value(data.GetPlayerData("team", teamId)), "status"));
    bool busy = false;
    // A raid status alone does not make a team busy. It must also be held by one of the player's
    // own raid armies or by the defending army, where an id of 0 means there is none.
    if (root == team::LogicGlobalDef::TEAM_STATUS_RAID) {
      for (double army : ownRaids) busy = busy || holds(army, teamId);
      busy = busy || (defence > 0 && holds(defence, teamId));
    }
    busy = busy || root == team::LogicGlobalDef::TEAM_STATUS_DEAD || teamInCombatMap.count(teamId) != 0;
    // Free teams are grouped by city so that each city is named once: teams 11 and 12 for city 5
    // and team 13 for city 8 become {5: [11, 12], 8: [13]}.
    if (!busy) freeByCity[cityId].push_back(teamId);
  }
  if (freeByCity.empty()) return;
  std::string names;
  for (const auto& [cityId, teams] : freeByCity) {
    if (!names.empty()) names += "，";
    names += cityName(cityId);
  }
  if (!app::hasService<app::Alerts>()) {
    kLog.info("missed battle not offered, no alerts");
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  app::alerts().confirmTagged(
      kCityInBattleTag, false, app::Localization::GetDescText(kCityInBattleText, names),
      [this, alive, freeByCity] {
        // The callback works on its own copy of the groups, so the order covers the teams that
        // were offered even if the stack changes while the dialog is open.
        if (!alive.lock()) return;
        auto& d = *getApp().manager<playerdata::PlayerDataMgr>();
        // The message holds the player id, the country id, the number of teams and then team and
        // city pairs. The count stands before the pairs, hence the separate loop that adds it up.
        // The example above sends 3, 11, 5, 12, 5, 13, 8 after the two ids.
        std::vector<core::Value> fields{d.m_nPlayerID, core::Value(playerdata::warCountry(d).id)};
        std::vector<double> sent;
        std::size_t count = 0;
        for (const auto& [city, teams] : freeByCity) count += teams.size();
        fields.emplace_back(static_cast<double>(count));
        for (const auto& [city, teams] : freeByCity)
          for (double team : teams) {
            fields.emplace_back(team);
            fields.emplace_back(city);
            sent.push_back(team);
          }
        app::MessageDelegate::SendSimpleWaitingMsg(
            native::MSG_TAG::War_MoveIn_NoticeCityInBattle, core::Args(fields.data(), fields.size()), true,
            core::Value(core::function([](core::Args a) {
              const std::string error = messageArg(a).ReadString();
              // An empty text means the order was not refused. A refusal is only logged.
              if (!error.empty()) kLog.info("War_MoveIn_NoticeCityInBattle refused: %s", error.c_str());
              return core::Value();
            })));
        // The teams leave the stack on sending, without waiting for the reply, so a record change
        // in between does not offer them a second time.
        OnWarMoveArmySent(sent);
      },
      {}, std::nullopt, std::nullopt);
}

}  // namespace campaignmap
