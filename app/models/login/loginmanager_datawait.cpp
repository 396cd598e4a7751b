// After an accepted login: the wait for the first records in the fresh
// data set, the swap, the first scene and its entry, and the way back to
// the login scene.

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/login/afterlogin.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "native/network.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace login {

using namespace detail;
using playerdata::PlayerDataMgr;

namespace {

// Switches the mirror's queries to the swap set for as long as it lives.
class SwapReads {
 public:
  // The switch is tied to scope, so leaving early between the reads cannot leave the mirror on the
  // swap set. The destructor writes false rather than the former value, so these objects must not
  // be nested: the end of an inner one would switch off the swap reads of the outer one.
  explicit SwapReads(PlayerDataMgr& m) : m_(m) { m_._setUseSwap(true); }
  ~SwapReads() { m_._setUseSwap(false); }
  SwapReads(const SwapReads&) = delete;
  SwapReads& operator=(const SwapReads&) = delete;

 private:
  PlayerDataMgr& m_;
};

}  // namespace

// A heroselectskill record settles the choice between city and world map at once; without it, the
// war test comes first. A missing map record counts as not being in the city and leads to the
// world map.
std::string LoginManager::GetFirstScene() const {
  auto pd = getApp().manager<playerdata::PlayerDataMgr>();
  auto inCity = [&] {
    auto map = pd->GetPlayerDataOne("map");
    return map && map->member("inCity") == core::Value(1);
  };
  if (pd->GetPlayerDataOne("heroselectskill")) return inCity() ? "city.uicity" : "worldmap.mapscene";

  const playerdata::MyCountry mine = playerdata::myCountry(*pd);
  const core::Ref<core::HostObject>& info = mine.info;
  auto player = pd->GetPlayerDataOne("player");
  auto war = pd->GetPlayerDataOne("warplayer");
  // The null tests stand first because the reads after them use those records. With warResult 0,
  // watching 1 and a warCount of 3 on both sides the campaign map is chosen; if the country's
  // warCount is 4 against the player's 3, the city test decides.
  if (info && player && war && mine.has() && app::numberField(info, "warResult") == 0 &&
      app::numberField(info, "warCount") <= app::numberField(player, "warCount") &&
      war->member("watching") == core::Value(1))
    return "campaignmap.mapscene";
  return inCity() ? "city.uicity" : "worldmap.mapscene";
}

// Without a player id, or while lockReset is set, no scene is entered but done still runs, so a
// caller's follow-up work is not lost.
void LoginManager::Reset(bool doTrans, std::function<void()> done) {
  auto pd = getApp().manager<playerdata::PlayerDataMgr>();
  if (pd->m_nPlayerID.isNil() || lockReset) {
    if (done) done();
    return;
  }
  const std::string scene = GetFirstScene();
  // The doors run the callback only when they close over a shown root
  // scene; otherwise the scene shows directly and the callback goes first.
  if (doTrans && !app::SceneStack::rootScene().empty()) {
    // The callback is stored before the transition starts, so it is in place whenever the doors
    // close.
    app::TransitionUtil::doorCallBack = std::move(done);
    app::TransitionUtil::TransitionScene(kDoorView, scene);
    return;
  }
  if (done) done();
  app::sceneEntry().enterScene(scene);
}

// Puts itself off through CallLater until the running scene holds the root scene's node, and only
// then tears down. When the login view is already showing it does nothing, so repeated calls are
// harmless.
void LoginManager::DoReturnToLoginScene(bool isLogout) {
  auto& director = engine::Director::instance();
  engine::Node* running = director.getRunningScene();
  if (running && running->getChildByName(kLoginSceneView)) return;

  app::SceneStack::PopToRoot();
  running = director.getRunningScene();
  const std::string& root = app::SceneStack::rootScene();
  if (!running || root.empty() || !running->getChildByName(root)) {
    // The pop or a transition has not taken effect yet.
    app::ViewUtil::CallLater(whileAlive([this, isLogout] { DoReturnToLoginScene(isLogout); }));
    return;
  }

  // Holds a reference to the running scene, so that it outlives the teardown below.
  core::Ref<engine::Node> keep(running);
  getApp().preEnterScene();
  running->removeAllChildren(true);
  if (IsUsePlatform()) {
    lastPlatInfo.status = platformInfo.status;
    lastPlatInfo.loginSta = platformInfo.loginSta;
    // The captures are copied to locals first, because setting loginInitFunc to nullptr destroys
    // the closure that holds them.
    loginInitFunc = [this, isLogout] {
      const bool logout = isLogout;
      LoginManager* self = this;
      if (logout) self->DoPlatformOpt(PlatOpt::OptTp_Logout);
      self->loginInitFunc = nullptr;  // last: this ends the closure itself
    };
  }
  // With the root name empty, Reset takes its direct path without doors until a root scene is set
  // again.
  app::SceneStack::setRootScene("");
  // A wait left running would swap data in and enter the game over the login scene.
  stopDataWait();
  stopReplyTimer();
  // The status changes before Close, so anything that runs during the close already finds the
  // manager disconnected.
  connectStatus = ConnectStatus::Sta_Disconnect;
  native::NetWork::instance().Close();
  app::MessageDelegate::ConnectionLost();
  getApp().run();
}

// Polls the swap set until the player and dsplayerinfo records are there. A countryId above 0
// makes the warplayer record required as well; with countryId 0 the wait ends without it.
void LoginManager::dataWaitTick() {
  auto pd = getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> player, info, war;
  {
    SwapReads swap(*pd);
    player = pd->GetPlayerDataOne("player");
    info = pd->GetPlayerDataOne("dsplayerinfo");
    war = pd->GetPlayerDataOne("warplayer");
  }
  if (!player || !info) return;
  if (app::numberField(info, "countryId") > 0 && !war) return;

  // The wait ends before Reset, or a further tick could start the scene change a second time while
  // the doors are still closing.
  stopDataWait();
  getApp().debugTime("loginManager login recv data");
  Reset(true, whileAlive([this] { completeLogin(); }));
}

// Runs as the done callback of Reset. The swap has to come first, since the player record read
// further down must come from the fresh set.
void LoginManager::completeLogin() {
  auto pd = getApp().manager<playerdata::PlayerDataMgr>();
  pd->_doSwap();
  // Player 7 after player 5 raises playerReset; player 7 again, or the first login with a nil
  // lastPlayerID, does not. The new id is stored only after this test, otherwise the two would
  // always be equal.
  if (!pd->lastPlayerID.isNil() && !(pd->lastPlayerID == pd->m_nPlayerID))
    app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  pd->lastPlayerID = pd->m_nPlayerID;
  app::MessageDelegate::UnLockSendMsg(kLoginLock);
  runAfterLoginSteps(getApp());
  syncedTime = now();

  // A new role needs all three values: first login, level 1 and no experience. A level 1 player on
  // the second login sends only the enter report.
  auto player = pd->GetPlayerDataOne("player");
  if (player && app::numberField(player, "loginNum") == 1 && app::numberField(player, "level") == 1 &&
      app::numberField(player, "exp") == 0)
    gatherGameData(SmTp::SmTp_CREATE_ROLE);
  gatherGameData(SmTp::SmTp_ENTER_GAME);

  RaiseLoginDesc(kTextLoading);
  getApp().debugTime("loginManager login complete");
  getApp().printDebugTime();
  completedTime = now();
  kLog.printInfo("LoginManager: connect %f connected %f logined %f synced %f completed %f", connectTime, connectedTime,
                 loginedTime, syncedTime, completedTime);

  // Only a login that went through Sta_LsLogined is moved on; other states stay as they are, yet
  // the platform info is raised in either case.
  if (platformInfo.loginSta == PlatSta::Sta_LsLogined) platformInfo.loginSta = PlatSta::Sta_LoginComplete;
  RaisePlatformInfo();
  for (const char* t : {"player", "map", "temppay"}) app::ViewUtil::DispatchPlayerDataChange(t);
}

// ResumeNotify runs only when a wait was active, so it is fine to call this from both the normal
// end and the return to the login scene.
void LoginManager::stopDataWait() {
  if (!scheduleId) return;
  engine::Director::instance().scheduler().unschedule(*scheduleId);
  scheduleId.reset();
  getApp().manager<playerdata::PlayerDataMgr>()->ResumeNotify();
}

}  // namespace login
