/*
 * Runs the war map's scene: it creates the map view and the bars around it, and keeps the buttons,
 * season panel, notices, marked-city pointer and assemble button in step with the player's data.
 * onCreate wires everything in one pass, and from then on data listeners, countdowns and per-frame
 * callbacks call the small update methods again. The map view is made before the bars because the
 * bottom bar takes it as an argument. The tutorial is paused on entry, and the pause is released
 * either a little after entry or at cleanup, whichever comes first. Leaving goes through one
 * method, which stops the map's reports before it changes scene.
 */
#include "app/views/campaignmap/mapscene.hpp"

#include <cmath>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/compautoswitch.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warmaprules.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/war/season/uiseason.hpp"
#include "app/views/worldmap/ui/offscreenpointer.hpp"
#include "core/log.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("mapscene");
// Shared by the panel's fade in and fade out, so one stop by tag ends whichever is running.
constexpr int kPanelFadeTag = 7;

core::Ref<core::Table> filterOf(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

// A one-field filter kept across calls, made again when its value changes:
// the pointer check runs a few times a second on the same two.
const core::Table* keptFilter(core::Ref<core::Table>& kept, const char* key, const core::Value& value) {
  // The table belongs to `kept`, so the returned pointer holds until a call with another value
  // replaces it.
  if (!kept || !(kept->get(key) == value)) kept = filterOf({{key, value}});
  return kept.get();
}

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// View names in this scene are short; "base.view.uiemptyview" is looked up as
// "app.views.base.view.uiemptyview".
bool viewRegistered(const char* name) {
  return app::ModuleCatalog::instance().hasView(std::string("app.views.") + name);
}

}  // namespace

MapScene::MapScene(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

// Covers a scene destroyed without a Cleanup event; after one, the call returns at once.
MapScene::~MapScene() { onCleanup(); }

void MapScene::loadSheets() {
  // A sheet that fails to load is logged and the rest are still tried.
  for (const char* sheet : CampaignMap::kSheets)
    if (const std::string e = engine::assets::SpriteFrameCache::instance().addSpriteFrames(sheet); !e.empty())
      kLog.printError("%s", e.c_str());
}

void MapScene::onCreate(core::Args args) {
  auto& war = *getApp().manager<CampaignMapMgr>();
  // Without the season's map there is no city, road or way out to show:
  // back to the city, before anything is built, told or kept.
  if (!war.mapConfig().isTable()) {
    // Logged as information: an error line would take the error road and end
    // the session the city goes on with.
    kLog.printInfo("the season's war map is not known: the war map stays closed");
    // On the next frame: an entry from inside this one's own would come
    // before it.
    app::ViewUtil::CallLater([] {
      if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene(kCityScene);
    });
    return;
  }
  loadSheets();
  app::ViewUtil::BindComponent(*this);
  auto frames = app::ViewUtil::extendEnterFrame(this);
  exitFunc = core::arg(args, 0);
  mapInfo = core::arg(args, 1);
  // Replaced before its first use, so the way back and the map view are both given a table.
  if (!mapInfo.isTable()) mapInfo = core::Value(core::Table::make());

  // One way back here, with the same way out and camera record.
  while (app::ViewStack::size() > 0) app::ViewStack::popView();
  // Holds the exit function and map info by value instead of `this`, because it is called after
  // this scene has been left.
  app::ViewStack::pushView(core::function([exit = exitFunc, info = mapInfo](core::Args) {
    const core::Value again[] = {exit, info};
    app::TransitionUtil::TransitionScene("base.trans.transdoor", kViewName, core::Args(again, 2));
    return core::Value();
  }));

  const std::weak_ptr<bool> warAlive;
  // The city comes first and the touch point after it; absent coordinates count as 0. A tap after
  // the manager has gone does nothing.
  const core::Value cityTap(core::function([this](core::Args a) {
    if (auto w = getApp().managerIfAny<CampaignMapMgr>())
      w->onTouchCity(core::arg(a, 0), static_cast<float>(core::arg(a, 1).numberOr(0)),
                     static_cast<float>(core::arg(a, 2).numberOr(0)), std::nullopt);
    return core::Value();
  }));
  const core::Value mapArgs[] = {core::Value(), cityTap, mapInfo};
  core::Ref<app::ViewBase> map = getApp().createView(kMapView, core::Args(mapArgs, 3));
  if (engine::Node* holder = bound(*this, "nodeMap"); holder && map) holder->addChild(map);
  // Null when no map was created or the view is of another type, so later uses test it first.
  mapView = dynamic_cast<CampaignMap*>(map.get());

  createHud();

  onClick(bound(*this, "btnEnterCity"), [this] { _leaveWar(kCityScene); });
  onClick(bound(*this, "btOutCity"), [this] { onOutCity(); });
  _updateButtonShow();
  app::ViewUtil::ListenPlayerDataChange(this, {"openfuncEx"},
                                        [this](const core::Value&, const core::Value&) { _updateButtonShow(); });

  if (engine::Node* ui = bound(*this, "nodeUi")) {
    // The holder sits at the middle of the screen, at (640, 360) for 1280 by 720, with order 10 to
    // stay above the bars, which createHud adds at 3 and 1.
    auto holder = engine::Node::create();
    holder->setName("miniMapHolder");
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    holder->setPosition(screen.width / 2, screen.height / 2);
    ui->addChild(holder, 10);
  }
  onTapSwallowed(bound(*this, "btMinimap"), [this] { _opencloseMiniMap(); });

  onTapSwallowed(bound(*this, "btSeason"), [this] { openSeason(); });
  _updateSeasonDot();
  // The listener is added just when the season window names some tags to listen to.
  if (app::Tab::TagMap tags = warseason::UISeason::ListenTag(); !tags.tags.empty())
    app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags(tags.tags),
                                          [this](const core::Value&, const core::Value&) { _updateSeasonDot(); });

  _updateSeasonInfo();
  app::ViewUtil::ListenPlayerDataChange(this, {"wartime"},
                                        [this](const core::Value&, const core::Value&) { _updateSeasonInfo(); });
  app::ViewUtil::ListenPlayerDataChange(this, {"dsplayerinfo"},
                                        [this](const core::Value&, const core::Value&) { checkSeasonOver(); });
  startNoticeSwitch();

  _updateWarArmy();
  app::ViewUtil::ListenPlayerDataChange(
      this, {"UIWarArmyChange", "warguidearmy", "wararmy", "raidarmy", "team", "warpathbreakarmy"},
      [this](const core::Value&, const core::Value&) { _updateWarArmy(); });
  // Slots count from 1, as the node names do; each handler keeps its own copy of the index.
  for (std::size_t i = 1; i <= slots_.size(); ++i) {
    onTapSwallowed(
        bound(*this, "ndTeam", static_cast<double>(i)) ? bound(*bound(*this, "ndTeam", double(i)), "lyBg") : nullptr,
        [this, i] { tapSlot(i); });
  }

  // pauseHeld_ records that this scene owes a release, so that afterEnter and onCleanup together
  // give exactly one.
  if (app::Tutorial* tutorial = app::tutorial()) {
    tutorial->pauseTrigger(true, kPauseTag, this);
    pauseHeld_ = true;
  }
  frames->addEnterFrame("afterEnter", [this](float dt) { afterEnter(static_cast<double>(dt)); });

  if (initFunc) {
    // The member is emptied before the call, so the function runs once even if it leads back here.
    InitFunc fn = std::exchange(initFunc, {});
    fn(*this);
  }

  updateSignCityPoint();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcountry"},
                                        [this](const core::Value&, const core::Value&) { updateSignCityPoint(); });

  {
    const playerdata::MyCountry mine = playerdata::myCountry(dataOf(getApp()));
    dsInfo_ = mine.info;
    country_ = mine.record;
  }
  player_ = dataOf(getApp()).GetPlayerDataOne("player");
  // country_ is read at the tap, so the button uses the record last stored by the listener below.
  onTapSwallowed(bound(*this, "btAssemble"), [this] {
    auto w = getApp().managerIfAny<CampaignMapMgr>();
    if (w && country_)
      w->triggerWarCityOpt(CampaignMapMgr::CityOpt::MOVEARMY, app::numberField(country_, "assembleCityId"));
  });
  refreshAssembleButtonVisible();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcountry", "player"}, [this](const core::Value&, const core::Value&) {
    // The record must be read again before the refresh, which works from country_ and not from the
    // data manager.
    country_ = playerdata::myCountry(dataOf(getApp())).record;
    refreshAssembleButtonVisible();
  });
  if (engine::Node* orders = bound(*this, "btOrders"); orders && viewRegistered("base.view.uiemptyview")) {
    core::Ref<engine::Node> circle = app::ViewUtil::CreateUIView(*orders, kTaskCircle, "loop");
    if (circle) {
      const engine::Size size = orders->getContentSize();
      circle->setPosition({size.width / 2, size.height / 2});
      circle->setScale(1.1f);
    }
  }
  (void)war;
  // Puts the bars and the tutorial back as soon as the node is cleaned up, without waiting for the
  // destructor.
  addHandler(engine::Node::Event::Cleanup, [this] { onCleanup(); });
}

void MapScene::createHud() {
  engine::Node* ui = bound(*this, "nodeUi");
  // Without the layout's UI node the bars hang on the scene itself.
  if (!ui) ui = this;
  const core::Value yes(true);
  // The bottom bar gets its war mode and the map view, which may be nil; the other bars get a
  // single true.
  const core::Value bottomArgs[] = {core::Value(kBottomBarWarMode),
                                    mapView ? core::Value(core::Ref<engine::Node>(mapView)) : core::Value()};
  for (const char* name : {kCurrencyBar, kUpperBar, kBottomBar}) {
    if (!viewRegistered(name)) continue;
    const std::string_view n(name);
    auto view = getApp().createView(name, n == kBottomBar ? core::Args(bottomArgs, 2) : core::Args(&yes, 1));
    if (!view) continue;
    // createView may hand back a bar that still hangs in another scene, and a node must leave its
    // old parent before it gets a new one.
    if (view->getParent()) view->removeFromParent();
    ui->addChild(view, n == kCurrencyBar ? 3 : 1);
    hud_.push_back(view);
  }
}

// The nodes hidden while the minimap is open and shown again at cleanup: the created bars plus
// those layout nodes that exist.
std::vector<engine::Node*> MapScene::hudList() const {
  std::vector<engine::Node*> out;
  for (const auto& v : hud_) out.push_back(v.get());
  auto& self = const_cast<MapScene&>(*this);
  for (const char* name : {"nodeSideBar", "ndSeasonInfo", "ndTeamRoot", "btSeason"})
    if (engine::Node* n = bound(self, name)) out.push_back(n);
  return out;
}

void MapScene::onCleanup() {
  // Both the Cleanup event and the destructor lead here, and the work must be done once.
  if (cleaned_) return;
  cleaned_ = true;
  // The persistent bars go on to the next scene.
  for (engine::Node* n : hudList()) n->setVisible(true);
  // Still set when the scene ends before afterEnter has released the pause.
  if (pauseHeld_) {
    pauseHeld_ = false;
    app::pauseTutorial(false, kPauseTag);
  }
}

// ---- leaving ----

void MapScene::_leaveWar(const std::string& scene) {
  // Stopped before the leave message goes out, so the map's reports end ahead of it.
  if (mapView) mapView->stopViewReports();
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_Leave, {});
  auto& data = dataOf(getApp());
  auto f = filterOf({{"warPlayerId", data.m_nPlayerID}});
  if (core::Ref<core::HostObject> wp = data.GetPlayerDataOne("warplayer", f.get())) {
    // The record is written between the pause and the resume; the two calls must stay paired, with
    // no return between them.
    data.PauseAutoNotify();
    wp->setMember("watching", core::Value(0));
    data.ResumeAutoNotify();
  }
  // An exit function given at creation takes the place of the named scene. The local reference
  // keeps it alive should the call destroy this scene together with exitFunc.
  if (exitFunc.isCallable()) {
    core::Ref<core::Callable> fn = exitFunc.callableRef();
    fn->invoke();
    return;
  }
  app::sceneEntry().enterScene(scene);
}

void MapScene::onOutCity() {
  // The button is merely greyed by _updateButtonShow, so the condition is tested again at the tap.
  if (!app::isFuncOpen(FuncDef_City)) {
    app::toasts().show(app::Localization::GetDescText(kNeedKingQuest), false);
    return;
  }
  _leaveWar(kWorldScene);
}

void MapScene::_updateButtonShow() {
  show(bound(*this, "btnEnterCity"), true);
  setGrey(boundButton(*this, "btOutCity"), !app::isFuncOpen(FuncDef_City));
}

// ---- minimap and season window ----

void MapScene::_opencloseMiniMap() {
  // One toggle for both directions: with a minimap present it is removed, otherwise one is created
  // and the bars are hidden.
  engine::Node* ui = bound(*this, "nodeUi");
  engine::Node* holder = ui ? ui->getChildByName("miniMapHolder") : nullptr;
  if (miniMapView) {
    miniMapView->removeFromParent();
    miniMapView = nullptr;
  } else if (holder && viewRegistered(kMiniMap)) {
    // Lets the minimap close itself: the call finds miniMapView set and takes the removing branch.
    const core::Value closer(app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) {
                                                          _opencloseMiniMap();
                                                          return core::Value();
                                                        }),
                                                        true));
    const core::Value a[] = {mapView ? core::Value(core::Ref<engine::Node>(mapView)) : core::Value(), closer};
    miniMapView = getApp().createView(kMiniMap, core::Args(a, 2));
    if (miniMapView) holder->addChild(miniMapView);
  }
  // A minimap that is not there leaves the bars as they are.
  for (engine::Node* n : hudList()) n->setVisible(!miniMapView);
}

void MapScene::openSeason() { openSeasonUI(std::nullopt); }

// Without an index the window keeps the tab it opens with.
void MapScene::openSeasonUI(std::optional<double> tabIndex) {
  if (!viewRegistered(warseason::UISeason::kViewName)) return;
  engine::Node* running = engine::Director::instance().getRunningScene();
  const core::Value a[] = {running ? core::Value(core::Ref<engine::Node>(running)) : core::Value(), core::Value(1)};
  core::Ref<app::ViewBase> v = getApp().createView(warseason::UISeason::kViewName, core::Args(a, 2));
  if (auto* season = dynamic_cast<warseason::UISeason*>(v.get()); season && tabIndex) season->selectTab(*tabIndex);
}

void MapScene::_updateSeasonDot() {
  engine::Node* bt = bound(*this, "btSeason");
  engine::Node* dot = bt ? bt->getChildByName("imgDot") : nullptr;
  if (dot) dot->setVisible(warseason::UISeason::IsHaveDot());
}

// ---- season panel ----

void MapScene::_updateSeasonInfo() {
  engine::Node* panel = bound(*this, "ndSeasonInfo");
  if (!panel) return;
  // The panel goes through fade in, shown and fade out. playAnima is set during the fade in,
  // showTime while it is shown, and showStatus holds the status last displayed. A change that
  // comes during the fade in is just noted in haveChange, and the end of the fade calls this
  // method again.
  if (playAnima) {
    haveChange = true;
    return;
  }
  haveChange = false;
  auto& data = dataOf(getApp());
  core::Ref<core::HostObject> wt = data.GetPlayerDataOne("wartime");
  if (!wt) return;
  const int status = warmap::InSeason(app::numberField(wt, "seasonTime"), app::numberField(wt, "startTime")) ? 1 : 0;
  // Nothing is rebuilt while the season stays on the same side of its start, however often the
  // record changes.
  if (showStatus == status) return;
  if (showTime) {
    // A further change during the fade out restarts that fade instead of running two. At its end
    // showTime is cleared and this method, called again, goes on to fill the panel.
    panel->stopActionByTag(kPanelFadeTag);
    auto out = engine::Sequence::create({engine::FadeTo::create(kPanelFadeOut, 0), engine::CallFunc::create([this] {
                                           showTime = false;
                                           _updateSeasonInfo();
                                         })});
    out->setTag(kPanelFadeTag);
    panel->runAction(out);
    return;
  }
  if (bound(*this, "seasonInfo")) {
    core::Ref<core::HostObject> info = playerdata::myCountry(dataOf(getApp())).info;
    const double season = app::numberField(wt, "season");
    // In season, a country with warCount 4 shows 5, and without the country's info the season
    // number stands as it is. Between seasons the number is that of the one just over, so season 6
    // shows 5.
    seasonLine_.number = status == 1 ? (info ? app::numberField(info, "warCount") + 1 : season) : season - 1;
    seasonLine_.key = status == 1 ? kInSeasonText : kSeasonOverText;
    // Forces the next write: the number and key may be new even when the time left would read the
    // same.
    seasonLine_.shown.reset();
    // In season the count runs to the end, otherwise to the next start.
    const double end = status == 1 ? app::numberField(wt, "endTime") : app::numberField(wt, "startTime");
    // Counted down on the panel, which has no text of its own: the line
    // shows days and hours for most of a season, so it is written only
    // when what it shows changes, not made anew every second.
    app::TimeUtil::SetTimeCountDown(
        *panel, {}, end,
        [this] {
          // Writes the zero before the status is worked out again, which may start the change to
          // the other text.
          showSeasonLeft(0);
          _updateSeasonInfo();
        },
        [this](std::int64_t left) { showSeasonLeft(left); });
  }
  playAnima = true;
  // Children must follow the panel's opacity, or its labels would stay visible at 0 and not fade
  // in with it.
  panel->setCascadeOpacityEnabled(true);
  panel->setOpacity(0);
  auto in = engine::Sequence::create({engine::DelayTime::create(kPanelWait), engine::FadeTo::create(kPanelFadeIn, 255),
                                      engine::CallFunc::create([this] {
                                        playAnima = false;
                                        showTime = true;
                                        // Catches up with a change that was noted while the fade
                                        // ran.
                                        if (haveChange) _updateSeasonInfo();
                                      })});
  in->setTag(kPanelFadeTag);
  panel->runAction(in);
  showStatus = status;
}

void MapScene::showSeasonLeft(std::int64_t left) {
  auto* line = dynamic_cast<engine::ui::Text*>(bound(*this, "seasonInfo"));
  // The key is null until the panel has been filled for the first time.
  if (!line || !seasonLine_.key) return;
  // Works out what the time would show, which is cheaper to compare than building the localized
  // line; the text is made after this check fails.
  const auto shown = app::TimeUtil::DescTimeShown(kSeasonLeftFormat, static_cast<double>(left), true, 2);
  // The line's own text is checked too, in case something else wrote it.
  if (seasonLine_.shown == shown && line->getString() == seasonLine_.text) return;
  const core::Value argv[] = {core::Value(
      app::Localization::GetDescText(seasonLine_.key, seasonLine_.number,
                                     app::TimeUtil::DescTime(kSeasonLeftFormat, static_cast<double>(left), true, 2)))};
  app::ViewUtil::SetLocalString(line, core::Args(argv, 1));
  seasonLine_.shown = shown;
  // Read back from the line, so that the next check compares like with like even if the label
  // changed the string it was given.
  seasonLine_.text = line->getString();
}

// Tells whether one of the three numbered notices applies right now: a monster city held by the
// player's country, a lost city under way, or the daily double-tired window. Other numbers are
// never shown.
bool MapScene::noticeShown(int line) {
  auto& data = dataOf(getApp());
  const double now = std::floor(app::serverTime());
  switch (line) {
    case 1: {
      const double country = playerdata::myCountry(data).id;
      bool any = false;
      // Asked every few seconds: the rows walked in place, the kept filter.
      data.ForEachPlayerData("monstercity", nullptr, [&](const core::Value&, const core::Value& row) {
        // The walk has no early end, so once a match is found the remaining rows are passed over
        // cheaply.
        if (any) return;
        core::Ref<core::HostObject> city =
            data.GetPlayerDataOne("warcity", playerdata::fieldFilter("cityId", app::recordField(row, "cityId")));
        // A country id of 0 means the player has none, and must not match a city whose countryId
        // is also 0.
        any = city && country != 0 && app::numberField(city, "countryId") == country;
      });
      return any;
    }
    case 2: {
      bool any = false;
      data.ForEachPlayerData("lostcity", nullptr, [&](const core::Value&, const core::Value& row) {
        // Counts from the second after its start until it is marked closed.
        any = any || (app::numberField(row, "startTime") < now && app::numberField(row, "closed") == 0);
      });
      return any;
    }
    case 3: {
      // Midnight of the current day: at 1000000 with 3600 seconds gone since midnight, the day
      // began at 996400.
      const double dayStart = now - app::TimeUtil::GetYMDT(now).secondsSinceMidnight;
      return warmap::InDailyWindow(now, dayStart, team::LogicGlobalDef::War_BattleDoubleTiredTime);
    }
    default: return false;
  }
}

void MapScene::startNoticeSwitch() {
  engine::Node* carrier = bound(*this, "ndAutoSwitch");
  engine::Node* season = bound(*this, "seasonInfo");
  if (!carrier || !season) return;
  // Lines and tests are paired by position, so each line must be added along with its test. The
  // season line comes first and always passes, which leaves something to show when no notice
  // applies.
  std::vector<core::Ref<engine::Node>> lines{core::Ref<engine::Node>(season)};
  std::vector<app::ViewUtil::VisibleTest> tests{[] { return true; }};
  for (int i = 1; i <= 3; ++i)
    if (engine::Node* n = bound(*this, "lbWarDesc", i)) {
      lines.emplace_back(n);
      tests.emplace_back([this, i] { return noticeShown(i); });
    }
  app::ViewUtil::CompAutoSwitch(carrier, std::move(lines), std::move(tests));
}

// ---- marked-city pointer ----

void MapScene::updateSignCityPoint() {
  engine::Node* pointer = bound(*this, "playerPointer");
  if (!pointer) return;
  // Removed before anything else, so the early returns below leave no check running and a repeated
  // call does not add a second one.
  app::ViewUtil::extendEnterFrame(pointer)->removeEnterFrame("pointer");
  pointerRunning_ = false;
  auto& data = dataOf(getApp());
  core::Ref<core::HostObject> country = playerdata::myCountry(data).record;
  auto tutorial = getApp().managerIfAny<guide::GuideWarMgr>();
  const double sign = country ? app::numberField(country, "signCityId") : 0;
  // A signCityId of 0 means no city is marked; the war guide hides the pointer as well.
  if ((tutorial && tutorial->isGuide) || sign == 0) {
    pointer->setVisible(false);
    return;
  }
  // The outline is taken in world coordinates, the same space in which pointerCheck places the
  // target.
  route_.vertexs.clear();
  for (engine::Node* corner : boundList(*this, "route")) {
    const engine::Vec2 p =
        corner->getParent() ? corner->getParent()->convertToWorldSpace(corner->getPosition()) : corner->getPosition();
    route_.vertexs.push_back({p.x, p.y});
  }
  pointer->setVisible(false);
  pointer->setCascadeOpacityEnabled(true);
  pointerLast_.reset();
  pointerRunning_ = true;
  app::ViewUtil::extendEnterFrame(pointer)->addEnterFrame("pointer", [this](float dt) {
    // With no time kept yet the count starts at the full interval, so the first frame with a
    // positive step checks at once. After that it restarts from 0 and checks each time the
    // interval is exceeded.
    pointerLast_ = pointerLast_.value_or(kPointerSeconds) + dt;
    if (!(*pointerLast_ > kPointerSeconds)) return;
    pointerLast_ = 0;
    pointerCheck();
  });
  // The handler keeps the city marked at this moment; a change of the country record brings a new
  // call, which sets it again.
  onTapSwallowed(bound(*this, "btnPointer"), [this, sign] {
    auto w = getApp().managerIfAny<CampaignMapMgr>();
    const core::Value config = w ? w->GetCityConfig(sign) : core::Value();
    const core::Value pos = app::recordField(config, "pos");
    if (!config.isTable() || !mapView) return;
    mapView->MoveCamera(app::numberField(pos, "x"), app::numberField(pos, "y"), true);
  });
}

void MapScene::pointerCheck() {
  engine::Node* pointer = bound(*this, "playerPointer");
  auto w = getApp().managerIfAny<CampaignMapMgr>();
  if (!pointer || !w || !mapView || !mapView->nodeMap) return;
  auto& data = dataOf(getApp());
  // The city's owner is compared with the id from warCountry, while the mark itself is read from
  // the myCountry record.
  const double country = playerdata::warCountry(data).id;
  core::Ref<core::HostObject> myCountryRow = playerdata::myCountry(data).record;
  const double sign = myCountryRow ? app::numberField(myCountryRow, "signCityId") : 0;
  const core::Value config = w->GetCityConfig(sign);
  if (!config.isTable()) return;
  core::Ref<core::HostObject> city =
      data.GetPlayerDataOne("warcity", keptFilter(pointerCity_, "cityId", core::Value(sign)));
  const core::Value pos = app::recordField(config, "pos");
  // Converted at each check, since moving the map changes where the city lies on screen.
  const engine::Vec2 at = mapView->nodeMap->convertToWorldSpace(
      {static_cast<float>(app::numberField(pos, "x")), static_cast<float>(app::numberField(pos, "y"))});
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const worldmap::Vector2f target{at.x, at.y};
  const worldmap::Vector2f centre{screen.width / 2.0, screen.height / 2.0};
  const bool onScreen = worldmap::pointer::OnScreen(target, screen.width, screen.height);
  // Called before the return, so that a city coming into view still fades the pointer; colour,
  // place and arrow matter just while it is off screen.
  worldmap::pointer::FadePointer(*pointer, onScreen);
  if (onScreen) return;
  // A city without a record counts as not ours and gets the red button.
  const bool same = city && app::numberField(city, "countryId") == country;
  show(bound(*this, "btnPointerRed"), !same);
  show(bound(*this, "btnPointerBlue"), same);
  // The place is in world coordinates and is converted for the pointer's parent. When the outline
  // gives none, the pointer stays where it was.
  if (const auto place = worldmap::pointer::PlaceOnOutline(route_, centre, target))
    pointer->setPosition(
        pointer->getParent()
            ? pointer->getParent()->convertToNodeSpace({static_cast<float>(place->x), static_cast<float>(place->y)})
            : engine::Vec2(static_cast<float>(place->x), static_cast<float>(place->y)));
  if (engine::Node* arrow = bound(*this, "pointerAnchor"))
    arrow->setRotation(static_cast<float>(worldmap::pointer::ArrowRotation(centre, target)));
}

// ---- assemble ----

void MapScene::refreshAssembleButtonVisible() {
  engine::Node* orders = bound(*this, "btOrders");
  if (!orders) return;
  // Hidden first, so each return below leaves it hidden and showing it takes all the conditions.
  orders->setVisible(false);
  auto tutorial = getApp().managerIfAny<guide::GuideWarMgr>();
  if (tutorial && tutorial->isGuide) return;
  if (!playerdata::myCountry(dataOf(getApp())).has() || !player_ || app::numberField(player_, "warGuide") < 3 ||
      !country_)
    return;
  const double city = app::numberField(country_, "assembleCityId");
  const double end = app::numberField(country_, "assembleEndTime");
  // The button goes at the end second itself. The countdown calls this method again at that time,
  // and this test then keeps it hidden.
  if (city == 0 || !(std::floor(app::serverTime()) < end)) return;
  orders->setVisible(true);
  if (engine::Node* label = bound(*this, "lbAssemble"))
    app::TimeUtil::SetTimeCountDown(*label, std::string("%.2hh:%.2mm:%.2ss"), end,
                                    [this] { refreshAssembleButtonVisible(); });
}

// ---- season over ----

void MapScene::checkSeasonOver() {
  // Shows the season's result once: a positive warResult opens the popup, and the value is then
  // set back to 0.
  core::Ref<core::HostObject> info = playerdata::myCountry(dataOf(getApp())).info;
  if (!info) return;
  const double result = app::numberField(info, "warResult");
  if (!(result > 0)) return;
  auto& data = dataOf(getApp());
  const std::weak_ptr<bool> none;
  const core::Value onClose(
      app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) {
                                   // The scene is chosen when the popup closes, from the map
                                   // record as it is then; without that record it is the world.
                                   auto& d = dataOf(getApp());
                                   core::Ref<core::HostObject> map = d.GetPlayerDataOne("map");
                                   const bool inCity = map && app::numberField(map, "inCity") == 1;
                                   app::sceneEntry().enterScene(inCity ? kCityScene : kWorldScene);
                                   return core::Value();
                                 })));
  const core::Value a[] = {core::Value(result), onClose};
  // A popup that cannot show keeps the result for a later look.
  if (!app::hasService<app::SceneViews>() || !app::sceneViews().open(kSeasonOver, core::Args(a, 2))) return;
  // The reset goes out as a message and is also made in the local record, so the next dsplayerinfo
  // change reads 0 and opens no second popup.
  const core::Value fields[] = {core::Value("dsplayerinfo"), info->member("dataId"), core::Value("warResult"),
                                core::Value(0)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Base_ClientChangeDsData, core::Args(fields, 4));
  data.PauseAutoNotify();
  info->setMember("warResult", core::Value(0));
  data.ResumeAutoNotify();
}

// ---- after enter ----

void MapScene::afterEnter(double dt) {
  // Runs each frame until its work is done once. The elapsed time keeps adding up, so if the
  // scene's view cannot be found when the wait is over, the next frame tries again.
  if (triggerGuide) return;
  triggerGuideTime += dt;
  if (!(triggerGuideTime > kAfterEnterSeconds) || !app::ViewUtil::FindSceneView(kViewName)) return;
  triggerGuide = true;
  if (pauseHeld_) {
    // Cleared along with the release, so onCleanup does not give the pause back a second time.
    pauseHeld_ = false;
    app::pauseTutorial(false, kPauseTag);
  }
  app::TransitionUtil::ResumeAfterEntry();
  // The callback takes itself off the frame list; triggerGuide guards against any further call.
  app::ViewUtil::extendEnterFrame(this)->removeEnterFrame("afterEnter");
}

}  // namespace campaignmap
