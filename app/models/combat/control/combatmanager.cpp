// Battle control: creation, the start of a battle, the prepare views and
// the upload of the attacking teams, and leaving a battle.
#include "app/models/combat/control/combatmanager.hpp"

#include <cmath>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/gametemplates.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combat {

namespace {

using records::listOf;
using records::number;

core::Value listValue(const std::vector<core::Value>& items) {
  auto t = core::Table::make();
  for (const auto& v : items) t->push(v);
  return core::Value(t);
}

// Wraps a body without a result as a callable value that returns nothing, so the callbacks below
// need no return statement of their own.
core::Value fn(std::function<void(core::Args)> body) {
  return core::Value(core::function([body = std::move(body)](core::Args a) {
    body(a);
    return core::Value();
  }));
}

// The reference form of dynamic_cast throws when the host object is no message, so a handler that
// gets past this call holds a real one.
native::QelNetMsg& messageArg(core::Args a) { return dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost()); }

void enterThroughDoor(const char* scene) { app::TransitionUtil::TransitionScene(CombatManager::kDoor, scene); }

// A null army gives an empty list; otherwise there is one entry per team, in team order, as its
// info stores it.
std::vector<core::Value> teamIds(const CombatArmy* army) {
  std::vector<core::Value> ids;
  if (army)
    for (const auto& team : army->m_tTeamList) ids.push_back(records::field(team->info, "teamId"));
  return ids;
}

}  // namespace

namespace {

// The battles the models below this one start: the running app's battle
// manager, made on first use as any manager is.
class AppBattles final : public app::Battles {
 public:
  // Without a running app the request is dropped here and reply is not called.
  void startBattle(int number, const std::vector<core::Value>& fields, core::Value reply) override {
    if (app::AppStatic) app::AppStatic->manager<CombatManager>()->DoStartCombat(number, fields, std::move(reply));
  }
  void cacheBattleBuilding(core::Value buildingTmpl) override {
    if (app::AppStatic) app::AppStatic->manager<CombatManager>()->CacheBattleBuilding(std::move(buildingTmpl));
  }
};

// One object with static lifetime, installed both by registerCombatManager and by the constructor.
// After registration the service works before a manager exists, since each call asks the app for
// one.
AppBattles appBattles;

}  // namespace

// self_ is a shared cell holding this pointer. Callbacks copy the cell instead of the pointer, and
// the destructor clears it, so a late message or view event finds null and does nothing.
CombatManager::CombatManager(app::MyApp& app, std::string key)
    : ManagerBase(app, std::move(key)), self_(std::make_shared<CombatManager*>(this)) {
  app::installService<app::Battles>(appBattles);
}

CombatManager::~CombatManager() {
  *self_ = nullptr;
  // The field is shared and may outlive the manager, so it has to drop its control pointer here or
  // it would call into a destroyed object.
  if (field) field->SetControl(nullptr);
}

void CombatManager::init() {
  watchCombatMap = WatchCache();
  // Builds a message handler from a member function. The cell is checked on each call, because the
  // handlers registered here can still be called after the manager is gone.
  auto handle = [self = self_](void (CombatManager::*on)(native::QelNetMsg&)) {
    return core::function([self, on](core::Args a) {
      if (*self) ((*self)->*on)(messageArg(a));
      return core::Value();
    });
  };
  app::MessageDelegate::AddMsgHandle(native::MSG_TAG::Combat_Start, handle(&CombatManager::OnCombatStart));
  app::MessageDelegate::AddMsgHandle(native::MSG_TAG::Combat_RoundEnd, handle(&CombatManager::OnCombatRoundEnd));
  app::MessageDelegate::AddMsgHandle(native::MSG_TAG::Combat_End, handle(&CombatManager::OnCombatEnd));
  app::MessageDelegate::AddMsgHandle(native::MSG_TAG::War_PushWatchCombat, core::function([self = self_](core::Args a) {
                                       // Views are notified only when the cache answers true for
                                       // the push.
                                       if (*self && (*self)->watchCombatMap.OnPushWatchCombat(messageArg(a)))
                                         app::ViewUtil::DispatchPlayerDataChange("watchCombat");
                                       return core::Value();
                                     }));
}

void CombatManager::reportBug(const std::string& text) {
  if (app::Session* session = app::session())
    session->reportBug(text);
  else
    printError("no login manager to report: %s", text.c_str());
}

// Makes a field that is not yet current: the caller fills it and passes it to makeCurrent. The
// record source comes from templatesSource when that is set, otherwise from the game's managers.
std::shared_ptr<CombatField> CombatManager::newField(bool gather, bool animate) {
  FieldSettings settings;
  // A shown battle echoes, while the overlay is open, the lines of a frame
  // that stopped with an error.
  if (animate)
    settings.debugOverlayOpen = [] {
      app::DebugOverlay* overlay = app::debugOverlay();
      return overlay && overlay->isOpen();
    };
  auto f = std::make_shared<CombatField>(gather, animate, std::move(settings));
  std::shared_ptr<FieldTemplates> source;
  if (templatesSource) {
    // An error raised by templatesSource reaches the caller; only the gameTemplates branch is
    // guarded. There a failure is logged and the field is still returned, without templates.
    source = templatesSource();
  } else if (!core::guarded([&] { source = gameTemplates(getApp()); })) {
    printError("battle field without its record source");
  }
  if (source) f->SetTemplates(source);
  return f;
}

// Without the map manager or a table record the field's m_tMap is left untouched. OnCombatStart
// relies on this and tests m_tMap to refuse the start.
void CombatManager::setMapOf(CombatField& f, double mapId) {
  core::Ref<CombatMapManager> maps = getApp().managerIfAny<CombatMapManager>();
  const core::Value record = maps ? maps->GetMapTemplate(mapId) : core::Value();
  if (record.isTable()) f.SetMap(std::make_shared<CombatMap>(mapId, record));
}

// For example, 515 is 2 * 256 + 3, so the shift gives rules 2 and the mask gives source 3.
void CombatManager::setRulesAndSource(CombatField& f, double packed) {
  const int bits = core::wholeOr(packed, 0);
  f.m_rules = bits >> 8;
  f.m_source = bits & 0xff;
}

// Swaps the current field. The old one is detached first so that its later calls no longer reach
// this manager. Passing null leaves the battle, and passing the field that is already current
// skips the detach.
void CombatManager::makeCurrent(std::shared_ptr<CombatField> f) {
  if (field && field != f) field->SetControl(nullptr);
  field = std::move(f);
  // Every swap gets a fresh round check, so results kept for the previous battle are not compared
  // with those of the next. One is made even for a null field, which is why the round handlers
  // test field as well.
  m_roundCheck = std::make_unique<RoundCheck>([this](const std::string& text) { reportBug(text); });
  if (field) field->SetControl(this);
}

void CombatManager::DoStartCombat(int number, const std::vector<core::Value>& values, core::Value reply) {
  // While a prepare view holds the guard, nothing is sent and reply is not called; the log line is
  // the only trace.
  if (waitStartField) {
    printInfo("a battle start is pending: request %d not sent", number);
    return;
  }
  // The reply may be nil, so the sender is given a wrapper that can be called either way.
  core::Value onReply = fn([reply](core::Args a) {
    if (reply.isCallable()) reply.asCallable().call(a);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(number, core::Args(values.data(), values.size()), true, onReply);
}

// Each ReadNumber takes the next value of the message, so the reads must keep this order: packed
// rules and source, protect, map, time, level, counted team ids, seed, counted costs. The refusals
// come after the last read, and a refused start leaves the current field as it was.
void CombatManager::OnCombatStart(native::QelNetMsg& m) {
  std::shared_ptr<CombatField> f = newField(true);
  setRulesAndSource(*f, m.ReadNumber());
  f->m_protect = m.ReadNumber();
  const double mapId = m.ReadNumber();
  setMapOf(*f, mapId);
  f->m_fMaxTime = m.ReadNumber();
  const double level = m.ReadNumber();
  const double n = m.ReadNumber();
  std::vector<double> ids;
  for (double i = 0; i < n; ++i) ids.push_back(m.ReadNumber());
  const double seed = m.ReadNumber();
  const double costCount = m.ReadNumber();
  std::vector<core::Value> costs;
  for (double i = 0; i < costCount; ++i) {
    const double type = m.ReadNumber();
    const double amount = m.ReadNumber();
    costs.push_back(core::Value(
        core::Table::map({{core::Value("type"), core::Value(type)}, {core::Value("amount"), core::Value(amount)}})));
  }
  // A battle without its map or without anyone to fight has no scene to
  // show: the player stays where the start found them.
  if (!f->m_tMap) {
    printError("battle start refused: map %s has no record", core::formatNumber(mapId).c_str());
    return;
  }
  core::Ref<combatteam::CombatTeamMgr> teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  std::vector<std::shared_ptr<CombatTeam>> enemies;
  // An id without a team record is skipped and the others still fight; only when none is left is
  // the start refused. An id named twice is looked up twice and gives two teams.
  for (double id : ids) {
    core::Value info = teams ? teams->GetTeamInfoByTmpl(core::Value(id)) : core::Value();
    if (!info.isTable()) continue;
    // The level table has to be applied before the team is created from info. A level of 0 or
    // below keeps the record's own strength.
    if (level > 0) ApplyPlayerLvMonster(info, id, level);
    enemies.push_back(CombatTeam::create(info, f->GetLogFunc()));
  }
  if (enemies.empty()) {
    std::string named;
    for (double id : ids) named += (named.empty() ? "" : ", ") + core::formatNumber(id);
    printError("battle start refused: no enemy team has a record (%s)", named.empty() ? "none named" : named.c_str());
    return;
  }
  f->SetDefArmy(std::make_shared<CombatArmy>(std::move(enemies)));
  // The seed is taken from the start message, not made up here, because the rounds played on the
  // client are compared with the server's results.
  f->SetRandomSeed(Random::seedFrom(seed));
  // A stand-by reward with no experience and no drops, so that m_tReward can be read as a table
  // until OnCombatEnd replaces it.
  f->m_tReward = core::Value(core::Table::map(
      {{core::Value("exp"), core::Value(0)}, {core::Value("drops"), core::Value(core::Table::make())}}));
  f->m_bSyncRecord = true;
  // The field must be current before the listener runs: PumpCombatListener reads the enemy army
  // from it and openPrepareView stores it as the guard.
  makeCurrent(std::move(f));
  PumpCombatListener(costs);
}

// Returns null when there is no scene or the view cannot be made. The guard is not set in either
// case, so a failed view does not block the next start.
core::Ref<app::ViewBase> CombatManager::openPrepareView(const char* name, std::vector<core::Value> args) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) {
    printError("no running scene for %s", name);
    return nullptr;
  }
  // The scene goes in front, so the view receives the caller's arguments shifted by one place.
  args.insert(args.begin(), core::Value(core::Ref<core::HostObject>(scene)));
  core::Ref<app::ViewBase> view;
  if (!core::guarded([&] { view = getApp().createView(name, core::Args(args.data(), args.size())); }) || !view) {
    printError("prepare view %s not made", name);
    return nullptr;
  }
  // The view may already have a parent once it is made; it is added to the scene only if it has
  // none.
  if (!view->getParent()) scene->addChild(view);
  waitStartField = field;
  // Each view gets its own number. If view 1 is cleaned up after view 2 has opened, the token is
  // 2, the test 1 == 2 fails, and the guard of view 2 stays set.
  const int token = ++m_guardToken;
  view->addHandler(engine::Node::Event::Cleanup, [self = self_, token] {
    // Its own guard only, whatever field is current by now: a replay
    // that took the field meanwhile must not keep every later start out.
    if (*self && (*self)->m_guardToken == token) (*self)->waitStartField = nullptr;
  });
  return view;
}

// Chooses the prepare view by the number of enemy teams: exactly one opens the single view, any
// other number the multi view, which also gets the player's available teams and the enter
// function.
void CombatManager::PumpCombatListener(const std::vector<core::Value>& costs) {
  if (!field) return;
  std::vector<core::Value> enemies;
  if (field->m_tDefArmy)
    for (const auto& team : field->m_tDefArmy->m_tTeamList) enemies.push_back(team->info);
  auto toMap = [](core::Args) { enterThroughDoor(kMapScene); };
  if (enemies.size() == 1) {
    openPrepareView(kSinglePrepare, {listValue(enemies), listValue(costs), fn([](core::Args) {}), fn(toMap)});
    return;
  }
  std::vector<core::Value> candidates;
  core::Ref<playerdata::PlayerDataMgr> data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  core::Ref<combatteam::CombatTeamMgr> teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  if (data && teams)
    for (const auto& record : soldier::sortedRecords(*data, "team")) {
      const double status = record->member("status").numberOr(0);
      // Only teams whose root status is idle are offered; a record without a status counts as 0.
      if (team::LogicGlobalDef::RootStatus(status) != team::LogicGlobalDef::TEAM_STATUS_IDLE) continue;
      core::Value info = teams->GetTeamInfoByData(record->member("dataId").numberOr(0));
      if (info.isTable()) candidates.push_back(info);
    }
  // The enter function needs the view it belongs to, made just below. The
  // view hands in the teams and how to hold its enter button while they upload.
  auto viewSlot = std::make_shared<engine::Node*>(nullptr);
  // Runs when the player confirms the teams. It captures the cell and a slot for the view, because
  // it is built before the view exists; the slot is filled by the last statement of this method.
  core::Value enter = fn([self = self_, viewSlot, toMap](core::Args a) {
    if (!*self) return;
    CombatManager& me = **self;
    // Sets where the player goes after the battle: CombatResult runs this callback once and clears
    // it.
    me.callback = fn(toMap);
    if (!me.field) return;
    TeamList chosen = listOf(core::arg(a, 0));
    engine::Node* view = *viewSlot;
    const core::Value enable = core::arg(a, 1);
    auto setButton = [enable](bool on) {
      if (enable.isCallable()) enable.asCallable().invoke(on);
    };
    // An accepted upload leads through the door into the battle scene; a refused one gives the
    // enter button back so that the player can try again.
    core::Ref<core::Callable> onDone = core::function([setButton](core::Args r) {
      if (core::arg(r, 0).truthy())
        enterThroughDoor(kCombatScene);
      else
        setButton(true);
      return core::Value();
    });
    if (view) onDone = app::ViewUtil::SafeAckFunc(view, onDone);
    me.CombatSetAtkArmy(chosen, [onDone](bool ok) { onDone->invoke(ok); });
    setButton(false);
  });
  // The view calls enter only while it stands, so a plain pointer does.
  *viewSlot =
      openPrepareView(kMultiPrepare, {listValue(candidates), listValue(enemies), listValue(costs), enter}).get();
}

// Uploads the chosen teams and builds the local army only after the server has accepted them. A
// missing field, a team without a hero or an error text in the reply each end in done(false).
void CombatManager::CombatSetAtkArmy(const TeamList& teams, Done done) {
  if (!field) {
    printError("%s", kNoField);
    if (done) done(false);
    return;
  }
  std::optional<std::vector<core::Value>> fields = teamInfoFields(teams);
  if (!fields) {
    printError("a battle team without a hero is not uploaded");
    if (done) done(false);
    return;
  }
  auto msg = native::QelNetMsg::create();
  msg->WriteType(native::MSG_TAG::Combat_TeamInfo);
  for (const core::Value& v : *fields) msg->Write(v);
  // The list is captured by value, so the army is built from the same teams that were sent, in the
  // same order. If the manager is gone when the reply comes, done is not called.
  core::Value reply = fn([self = self_, teams, done](core::Args a) {
    const std::string error = messageArg(a).ReadString();
    if (!*self) return;
    CombatManager& me = **self;
    if (!error.empty()) {
      if (app::hasService<app::Toasts>()) app::toasts().show(error, false);
      if (done) done(false);
      return;
    }
    // The battle can be left while the reply is on its way, so the field is tested again here.
    if (!me.field) {
      if (done) done(false);
      return;
    }
    std::vector<std::shared_ptr<CombatTeam>> built;
    std::vector<core::Value> ids;
    for (const core::Value& info : teams) {
      built.push_back(CombatTeam::create(info, me.field->GetLogFunc()));
      ids.push_back(records::field(info, "teamId"));
    }
    // The army is set before done(true) runs, because done may switch to the battle scene.
    // Listeners hear of the start last and get one argument, the list of team ids.
    me.field->SetAtkArmy(std::make_shared<CombatArmy>(std::move(built)));
    if (done) done(true);
    const core::Value list = listValue(ids);
    app::NotifyDispatch::DispatchNotification(core::Value(app::NOTIFY_TAG::COMBAT_REAL_START), core::Args(&list, 1));
  });
  app::MessageDelegate::SendMsg(msg, true, reply);
}

void CombatManager::RoundStart(const std::vector<int>& atkSlots) {
  if (!field) {
    printError("%s", kNoField);
    return;
  }
  auto msg = native::QelNetMsg::create();
  msg->WriteType(native::MSG_TAG::Combat_RoundStart);
  // Slots are written one after another with no count in front of them.
  for (int slot : atkSlots) msg->WriteNumber(slot);
  app::MessageDelegate::SendMsg(msg);
}

void CombatManager::CombatEnd() {
  if (!field || !m_roundCheck) {
    printError("%s", kNoField);
    return;
  }
  printInfo("combat ending ~~~~~~~~~");
  // The key joins the restart count with the round, so round 1 before a restart and round 1 after
  // it are kept apart. OnCombatRoundEnd stores the server's side in the same round check.
  m_roundCheck->StoreClient({field->m_nRestartCount, field->m_nCurRound}, clientRoundResult(*field));
}

// A result that arrives after the battle was left is only logged; the message is not read.
void CombatManager::OnCombatRoundEnd(native::QelNetMsg& m) {
  if (!field || !m_roundCheck) {
    printInfo("%s", kNoField);
    return;
  }
  auto [key, result] = readRoundEnd(m);
  m_roundCheck->StoreServer(key, std::move(result));
}

void CombatManager::BattleEnd(core::Value cb) {
  if (!field) {
    printError("%s", kNoField);
    return;
  }
  // Stored before the message goes out, so that OnCombatEnd finds it. Each call replaces the
  // earlier callback, and the form without arguments replaces it with nil.
  battleEndCallBack = std::move(cb);
  auto msg = native::QelNetMsg::create();
  msg->WriteType(native::MSG_TAG::Combat_End);
  for (const core::Value& v : battleEndFields(*field)) msg->Write(v);
  app::MessageDelegate::SendMsg(msg);
}

void CombatManager::OnCombatEnd(native::QelNetMsg& m) {
  if (!field) {
    printInfo("%s", kNoField);
    return;
  }
  printInfo("on combat end!!!!");
  // The reward is stored before the callback runs, so the callback can already read it from the
  // field.
  field->m_tReward = readReward(m);
  if (battleEndCallBack.isCallable()) battleEndCallBack.asCallable().call({});
  // The callback may have left the battle through CombatResult, which clears field, so it is
  // tested again; the notification then carries an empty list.
  const core::Value list = listValue(teamIds(field ? field->m_tAtkArmy.get() : nullptr));
  app::NotifyDispatch::DispatchNotification(core::Value(app::NOTIFY_TAG::COMBAT_END), core::Args(&list, 1));
}

// Leaves the battle: pushes a map position where one is due, runs the leave callback and drops the
// field. The local copy keeps the field alive while the callback runs.
void CombatManager::CombatResult() {
  if (!field) return;
  std::shared_ptr<CombatField> f = field;
  const bool sync = f->m_bSyncRecord;
  const bool normal = f->m_source == city::LogicGlobalDef::CombatSource_Normal;
  const bool monster = f->m_source == city::LogicGlobalDef::CombatSource_MapMonster;
  core::Value opener = fn([](core::Args) {
    if (app::hasService<app::SceneViews>()) app::sceneViews().open(kContrastView);
  });
  core::Ref<worldmap::MapManager> maps = getApp().managerIfAny<worldmap::MapManager>();
  // A lost normal battle that was synchronised sends the player to the map's rebirth point.
  // Replays have m_bSyncRecord false, so they skip both branches.
  if (sync && f->m_nResult == RESULT_LOSE && normal) {
    std::shared_ptr<const worldmap::MapDescription> desc;
    if (currentMapDescription) {
      desc = currentMapDescription();
    } else if (maps) {
      desc = maps->GetMapConfig(maps->GetMapID());
    }
    if (desc && maps) {
      const worldmap::MapPoint p = desc->rebornPos();
      maps->PushBlinkPosition(p.x, p.y, opener);
    }
  } else if (sync && f->m_nResult == RESULT_GIVEUP && !f->notStart && (normal || monster)) {
    if (maps) maps->PushBlinkPosition(std::nullopt, std::nullopt, opener);
  }
  if (callback.isCallable()) {
    // Taken out before it is called, so it runs once, and a new callback set while it runs is not
    // wiped afterwards.
    core::Value cb = std::exchange(callback, core::Value());
    cb.asCallable().invoke(core::Value());
  }
  // Only the field this call began with is dropped; if the callback has started another battle or
  // replay, that one stays current.
  if (field == f) makeCurrent(nullptr);
}

// The pair lives in a static member, so it outlasts this manager. A new pair replaces the old one,
// and reading it does not use it up.
void CombatManager::CacheBattleTeam(TeamList own, TeamList enemy) {
  s_teams = std::make_pair(std::move(own), std::move(enemy));
}

std::optional<std::pair<CombatManager::TeamList, CombatManager::TeamList>> CombatManager::GetCachedBattleTeam() const {
  return s_teams;
}

void registerCombatManager() {
  app::registerManager<CombatManager>(CombatManager::kKey);
  app::installService<app::Battles>(appBattles);
}

}  // namespace combat
