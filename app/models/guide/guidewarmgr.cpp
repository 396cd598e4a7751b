// The war tutorial state: arming at creation, the entry check, the start
// with its city mapping, the two ways it ends, the forced plot, the pointer
// at the battle-watch button and the war play's confirmation.

#include "app/models/guide/guidewarmgr.hpp"

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace guide {
namespace {

// Runs the war tutorial from the lord's "warGuide" stage: init arms it on 0, enterGuideWar either
// ends it or starts it, and closeGuide undoes the message and data redirections whichever way it
// ends. Progress that must outlast one manager (plot shown, pointers shown, the screens they aim
// at) sits in one Shared object, while isGuide and the city maps belong to the manager. Each
// pointer needs its screen handed in first, then a delayed check decides whether it may appear.
// Deferred callbacks hold weak or shared life marks, since the manager or a view may be gone when
// they run.
const core::LogDomain kLog("guide");
constexpr int kPointerZOrder = 4;

// One object for the whole process, so the one-time flags survive a manager being replaced. The
// reset below assigns into it instead of replacing it, so references to it stay valid.
GuideWarMgr::Shared& sharedState() {
  static GuideWarMgr::Shared s;
  return s;
}
// The bool exists only for its initialiser, which lists the reset; without it the flags and view
// references of one session would carry into the next.
[[maybe_unused]] const bool kResetListed =
    app::addStaticReset("GuideWarMgr", [] { sharedState() = GuideWarMgr::Shared(); });

// The scene stack's step, over the running app's tutorial state.
class AppWarTutorial final : public app::WarTutorial {
 public:
  void watchOver() override {
    // The manager is looked up at the moment of the call, so this object never holds a pointer to
    // one that has been replaced. With no running app the step does nothing.
    if (app::AppStatic) app::AppStatic->manager<GuideWarMgr>()->watchOver();
  }
};
AppWarTutorial appWarTutorial;

engine::Scheduler& scheduler() { return engine::Director::instance().scheduler(); }

// A text that does not read is logged by the kit with the file's name.
core::Value readTable(const char* path) { return app::readTableFile(app::gameFileReader(), path); }

// Marks alive false when the view is cleaned up; one mark per view.
std::shared_ptr<bool> watchLife(engine::Node& view) {
  // The mark is shared with the handler, so it can still be read after the view is cleaned up. A
  // counted reference alone cannot tell this: it keeps the object in memory, not on screen.
  auto alive = std::make_shared<bool>(true);
  view.addHandler(engine::Node::Event::Cleanup, [alive] { *alive = false; });
  return alive;
}

bool pointerViewExists() {
  // The catalog is asked with the full "app.views." name, while createView takes the short one.
  return app::ModuleCatalog::instance().hasView(std::string("app.views.") + GuideWarMgr::kPointerView);
}

core::Ref<engine::Node> makePointer(app::MyApp& app, const core::Value& record, engine::Node& target) {
  const core::Value args[] = {record, core::Value(core::Ref<core::HostObject>(&target))};
  core::Ref<app::ViewBase> view = app.createView(GuideWarMgr::kPointerView, core::Args(args, 2));
  if (!view) return nullptr;
  // A view that already found a parent while being created is left there; only a loose one goes on
  // the running scene. The pointer is then not a child of its target, which is why the callers
  // remove it themselves when the target is cleaned up.
  if (!view->getParent())
    if (engine::Node* scene = engine::Director::instance().getRunningScene()) scene->addChild(view, kPointerZOrder);
  return view;
}

}  // namespace

GuideWarMgr::Shared& GuideWarMgr::shared() { return sharedState(); }

GuideWarMgr::GuideWarMgr(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {
  app::installService<app::WarTutorial>(appWarTutorial);
}

GuideWarMgr::~GuideWarMgr() { *alive_ = false; }

// Read afresh from the record on each call, so a change from the server counts at once. Here 0
// arms the tutorial, anything above 0 closes it, and 1 and 2 steer the watch steps.
double GuideWarMgr::warGuide() const {
  return app::numberField(app_->manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player"), "warGuide");
}

void GuideWarMgr::init() {
  // Only a known 0 arms it: without the lord's record nothing is known yet.
  if (!getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player") || warGuide() != 0) return;
  // The order matters: isGuide must be set before enterGuideWar, which does nothing without it,
  // and guideInit must come first because enterGuideWar may end in closeGuide. The other way
  // round, the redirections would be installed after their removal and stay.
  checkGuide2();
  isGuide = true;
  guideInit();
  enterGuideWar();
}

void GuideWarMgr::checkGuide2() {
  // A camera step already recorded in the player's data counts as shown, so showPointer2 does not
  // open that pointer again.
  if (app::numberField(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player"), "warGuideCamera") > 0)
    shared().alreadyOpenGuide2 = true;
}

void GuideWarMgr::guideInit() {
  // While the tutorial runs, the two battle requests go under their tutorial tags and "wararmy" is
  // covered by "warguidearmy", matched on teamId and armyPlayerId. Each redirection set here needs
  // its removal in closeGuide.
  app::MessageDelegate::setMsgTypeMapping(native::MSG_TAG::War_CityBattleEnter,
                                          native::MSG_TAG::War_Guide_CityBattleEnter);
  app::MessageDelegate::setMsgTypeMapping(native::MSG_TAG::War_CityBattleWatchCombat,
                                          native::MSG_TAG::War_Guide_CityBattleWatchCombat);
  getApp().manager<playerdata::PlayerDataMgr>()->setCoverMapping("wararmy", "warguidearmy", {"teamId", "armyPlayerId"});
}

void GuideWarMgr::enterGuideWar() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (isGuide) {
    const core::Ref<core::HostObject> info = playerdata::myCountry(data).info;
    const core::Ref<core::HostObject> season = data.GetPlayerDataOne("wartime");
    const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
    // A country that has already fought, or a season that is too old, ends the tutorial with end
    // type 1. The comparison is strict: if the limit were 600 and startTime 1000, time 1600 would
    // still pass and 1601 would end it. Without a season record only the war count decides.
    if (app::numberField(info, "warCount") > 0 ||
        (season && now - app::numberField(season, "startTime") > kSeasonGuideSeconds)) {
      guideOver(1);
      return;
    }
  }
  // Without a country the tutorial stays armed but not started, so this method has to run again
  // once the id is above 0. Repeated calls are harmless because guideStart returns when already
  // started.
  if (isGuide && playerdata::myCountry(data).id > 0) guideStart();
}

void GuideWarMgr::guideStart() {
  if (guideStarted) return;
  const double country = playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>()).id;
  const core::Value list = team::LogicGlobalDef::War_Guide_city_mapping()->get(country);
  if (!list.isTable()) {
    // A country the tables do not know (a newer server's) has no tutorial
    // cities: the tutorial is off for this session and the real map and
    // requests stand. The server is not told; it still holds the tutorial.
    kLog.info("no war tutorial cities for country %s: the war tutorial is unavailable",
              core::formatNumber(country).c_str());
    closeGuide();
    return;
  }
  guideStarted = true;
  toGuide.emplace();
  toOriginal.emplace();
  const core::Ref<core::Table> guideCities = team::LogicGlobalDef::War_Guide_city_list();
  // The two lists are paired by position, counted from 1. If slot 2 holds real city 305 and
  // tutorial city 9, toGuide maps 305 to 9 and toOriginal maps 9 to 305. A slot without a number
  // on both sides is skipped, and a repeated city keeps its last pairing.
  for (std::size_t i = 1; i <= list.asTable().length(); ++i) {
    const core::Value real = list.asTable().get(static_cast<double>(i));
    const core::Value stand = guideCities->get(static_cast<double>(i));
    if (!real.isNumber() || !stand.isNumber()) continue;
    (*toGuide)[real.asNumber()] = stand.asNumber();
    (*toOriginal)[stand.asNumber()] = real.asNumber();
  }
  // The lambda keeps only a weak reference, so lock() fails once the manager is destroyed and
  // `this` is not touched. A strong copy would keep the mark in existence and defeat the test.
  std::weak_ptr<bool> alive = alive_;
  app::ViewUtil::ListenPlayerDataChange(this, {"player"}, [this, alive](const core::Value&, const core::Value&) {
    if (alive.lock()) checkGuideOver();
  });
}

void GuideWarMgr::checkGuideOver() {
  // The new stage came in with the player's record, so the tutorial is closed locally and no
  // message is sent, unlike in guideOver.
  if (isGuide && warGuide() > 0) closeGuide();
}

void GuideWarMgr::sendWaited(int number, core::Args fields) {
  auto reply = core::function([](core::Args a) {
    const core::Value msg = core::arg(a, 0);
    auto* m = msg.isHost() ? dynamic_cast<native::QelNetMsg*>(&msg.asHost()) : nullptr;
    // The reply is read as an error text only if bytes remain. An empty reply or empty text means
    // there is nothing to show.
    const std::string err = m && m->remaining() > 0 ? m->ReadString() : "";
    if (!err.empty() && app::hasService<app::Toasts>()) app::toasts().show(err, false);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(number, fields, true, core::Value(reply));
}

void GuideWarMgr::guideOver(double endType) {
  if (!isGuide) return;
  // Closing first clears isGuide, so another call, even one caused by the closing itself, returns
  // at the guard and the end is reported once.
  closeGuide();
  const core::Value fields[] = {core::Value(endType)};
  sendWaited(native::MSG_TAG::War_Guide_OverWarGuide, core::Args(fields, 1));
}

void GuideWarMgr::closeGuide() {
  isGuide = false;
  guideStarted = false;
  app::MessageDelegate::removeMsgTypeMapping(native::MSG_TAG::War_CityBattleEnter);
  app::MessageDelegate::removeMsgTypeMapping(native::MSG_TAG::War_CityBattleWatchCombat);
  getApp().manager<playerdata::PlayerDataMgr>()->removeCoverMapping("wararmy");
  // The city screen may not be open, in which case there are no button lights to put out. Both
  // calls take the same tag and false.
  if (engine::Node* bar = app::ViewUtil::SearchUINode(kCityMainUi)) {
    const core::Value args[] = {core::Value(kTaskLightTag), core::Value(false)};
    bar->call("setBtTaskLightTag", core::Args(args, 2));
    bar->call("setTaskQuickLightTag", core::Args(args, 2));
  }
}

std::optional<double> GuideWarMgr::getGuideCity(double cityId) const {
  // Before guideStart has filled the maps an id comes back unchanged. Afterwards a city outside
  // the mapping gives none, so callers must handle both an id and no answer.
  if (!toGuide) return cityId;
  auto it = toGuide->find(cityId);
  return it == toGuide->end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<double> GuideWarMgr::getOriginalCity(double cityId) const {
  if (!toOriginal) return cityId;
  auto it = toOriginal->find(cityId);
  return it == toOriginal->end() ? std::nullopt : std::optional<double>(it->second);
}

bool GuideWarMgr::checkCityOwnCountry(double cityId) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Table filter;
  filter.set("cityId", core::Value(cityId));
  const core::Ref<core::HostObject> city = data.GetPlayerDataOne("warcity", &filter);
  const core::Ref<core::HostObject> info = playerdata::myCountry(data).info;
  // False when either record is missing, so an unknown city never counts as the player's own.
  return city && info && city->member("countryId") == info->member("countryId");
}

core::Value GuideWarMgr::getGuideArmyTmpl() {
  // Only a successful read is kept; after a failure the next call reads the file again and logs
  // again.
  if (!warguideArmy.isTable()) {
    warguideArmy = readTable(kArmyFile);
    if (!warguideArmy.isTable()) kLog.error("can't read %s", kArmyFile);
  }
  return warguideArmy;
}

void GuideWarMgr::guidePlot() {
  const core::Value army = getGuideArmyTmpl();
  if (!isGuide || shared().alreadyGuidePlot) return;
  // Set before the plot is looked up, so a missing plot id or view is not tried again. It also
  // opens the gate in openGuide2, which ignores requests until the plot has had its turn.
  shared().alreadyGuidePlot = true;
  const core::Value plotId = army.isTable() ? army.asTable().get("plot") : core::Value();
  if (plotId.isNil()) {
    kLog.error("no war tutorial plot");
    return;
  }
  core::Ref<plot::PlotMgr> plots = getApp().managerIfAny<plot::PlotMgr>();
  if (!plots) return;
  core::Ref<engine::Node> view = plots->ForceOpenPlot(plotId.numberOr(0));
  if (!view) return;
  std::weak_ptr<bool> alive = alive_;
  // When the plot view goes away the second pointer gets its chance. No screen is named here, so
  // the one stored by an earlier openGuide2 call is used.
  view->addHandler(engine::Node::Event::Cleanup, [this, alive] {
    if (alive.lock()) openGuide2();
  });
}

void GuideWarMgr::openGuide2(engine::Node* view) {
  Shared& s = shared();
  // The same screen may be handed in repeatedly; comparing first avoids another cleanup handler on
  // it. The reference and its life mark are always replaced together, which lets showPointer2 read
  // the mark once the reference is set.
  if (view && view != s.viewOpenGuide2.get()) {
    s.viewOpenGuide2 = core::Ref<engine::Node>(view);
    s.viewOpenGuide2Alive = watchLife(*view);
  }
  if (!s.alreadyGuidePlot) return;
  std::weak_ptr<bool> alive = alive_;
  app::ViewUtil::CallLater(
      [this, alive] {
        if (alive.lock()) showPointer2();
      },
      kPointerDelay);
}

void GuideWarMgr::showPointer2() {
  Shared& s = shared();
  // Everything is checked here, after the delay, because the tutorial may have ended or the screen
  // closed meanwhile. If several checks were queued, the first to succeed sets alreadyOpenGuide2
  // and the rest stop here.
  if (!isGuide || s.alreadyOpenGuide2 || !s.viewOpenGuide2 || !*s.viewOpenGuide2Alive) return;
  if (app::ViewUtil::SearchUINode(kPlotView) || !pointerViewExists()) return;
  const core::Value record = getGuideArmyTmpl().isTable() ? warguideArmy.asTable().get("guide2") : core::Value();
  core::Ref<engine::Node> pointer = makePointer(getApp(), record, *s.viewOpenGuide2);
  if (!pointer) return;
  // Marked and reported only once a pointer exists, so a failed creation leaves a later openGuide2
  // call free to try again.
  s.alreadyOpenGuide2 = true;
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_Guide_OverCameraGuide, {});
  auto pointerAlive = watchLife(*pointer);
  // The check must be able to cancel itself, but its id is known only after schedule returns; the
  // shared cell lets both lambdas read it later.
  auto check = std::make_shared<engine::Scheduler::Id>(0);
  *check = scheduler().schedule(
      [pointer, pointerAlive, check](float) {
        if (*pointerAlive && shared().guide2Finished) pointer->removeFromParent();
        if (!*pointerAlive) scheduler().unschedule(*check);
      },
      kPointerDelay);
  pointer->addHandler(engine::Node::Event::Cleanup, [check] {
    // Runs however the pointer goes, whether through finishGuide2 or with its screen. The flag
    // then stays set until clearEnterByGuide.
    shared().enterBattleByGuide = true;
    scheduler().unschedule(*check);
  });
  s.viewOpenGuide2->addHandler(engine::Node::Event::Cleanup, [pointer, pointerAlive] {
    if (*pointerAlive) pointer->removeFromParent();
  });
}

// Only raises a flag; the repeating check from showPointer2 sees it and removes the pointer, so
// the caller needs no reference to it.
void GuideWarMgr::finishGuide2() { shared().guide2Finished = true; }
bool GuideWarMgr::isEnterByGuide() const { return shared().enterBattleByGuide; }
void GuideWarMgr::clearEnterByGuide() { shared().enterBattleByGuide = false; }

void GuideWarMgr::openGuide1(engine::Node* view) {
  Shared& s = shared();
  if (view && view != s.viewOpenGuide1.get()) {
    s.viewOpenGuide1 = core::Ref<engine::Node>(view);
    s.viewOpenGuide1Alive = watchLife(*view);
  }
  std::weak_ptr<bool> alive = alive_;
  app::ViewUtil::CallLater(
      [this, alive] {
        if (alive.lock()) showPointer1();
      },
      kPointerDelay);
}

void GuideWarMgr::showPointer1() {
  Shared& s = shared();
  // The same conditions as for the second pointer, but it does not wait for the plot to have been
  // played, sends nothing to the server and has no finishing check: it is removed with its screen.
  if (!isGuide || s.alreadyOpenGuide1 || !s.viewOpenGuide1 || !*s.viewOpenGuide1Alive) return;
  if (app::ViewUtil::SearchUINode(kPlotView) || !pointerViewExists()) return;
  const core::Value record = getGuideArmyTmpl().isTable() ? warguideArmy.asTable().get("guide1") : core::Value();
  core::Ref<engine::Node> pointer = makePointer(getApp(), record, *s.viewOpenGuide1);
  if (!pointer) return;
  s.alreadyOpenGuide1 = true;
  auto pointerAlive = watchLife(*pointer);
  s.viewOpenGuide1->addHandler(engine::Node::Event::Cleanup, [pointer, pointerAlive] {
    if (*pointerAlive) pointer->removeFromParent();
  });
}

void GuideWarMgr::watchOver() {
  // Only stage 2 counts, so this can be called after any watched battle. The server is told before
  // the play file is read, and a file without "afterPlay" merely skips the follow-up.
  if (warGuide() != 2) return;
  sendWaited(native::MSG_TAG::War_Guide_OverWatch, {});
  const core::Value play = readTable(kPlayFile);
  const core::Value after = play.isTable() ? play.asTable().get("afterPlay") : core::Value();
  if (after.isNil()) return;
  getApp().manager<task::TaskMgr>()->DoTaskTmplGoTo(after);
}

void GuideWarMgr::watchPlay() {
  const double stage = warGuide();
  if (stage == 1) {
    sendWaited(native::MSG_TAG::War_Guide_StartWatch, {});
    // Nothing calls it yet; closing every popup waits for a service the models can reach.
    if (app::ModuleCatalog::instance().hasView(std::string("app.views.") + kWarPlayView))
      if (engine::Node* scene = engine::Director::instance().getRunningScene()) {
        const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene))};
        if (core::Ref<app::ViewBase> v = getApp().createView(kWarPlayView, core::Args(args, 1)); v && !v->getParent())
          scene->addChild(v);
      }
  } else if (stage == 2) {
    watchOver();
  }
}

void registerGuideWarMgr() {
  app::registerManager<GuideWarMgr>(GuideWarMgr::kKey);
  // The service is installed at registration as well as in the constructor, so it can be reached
  // before a manager has been built.
  app::installService<app::WarTutorial>(appWarTutorial);
}

}  // namespace guide
