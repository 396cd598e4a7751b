/*
 * Draws a scrolling campaign map whose site markers follow the camera, the manager's records and
 * player data. Creation builds the layers, sets the first view port, fills the data caches and
 * registers the listeners. Camera changes arrive in UpdateViewPort, which flags the sites of
 * entered and left areas and edits the waiting queue; data listeners add sites to the same queue.
 * frameUpdate then works the queue off through _updateCity within a time budget, creating,
 * refreshing or pooling markers. Roadblock openings run one at a time as a chain of camera moves
 * and blinks, and cleanup ends the view's hold on shared records, locks and hooks.
 */
#include "app/views/campaignmap/campaignmap.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/campaignmap/uiline.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "engine/tilemap/tile_map_node.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

const core::LogDomain kLog("campaignmap");
constexpr const char* kTileFolder = "campaignmap/";

// Reads a field from a script table or a host object alike. Anything else, nil included, yields
// nil, so lookups can be chained on a missing record without a test at each step.
core::Value get(const core::Value& record, std::string_view name) {
  if (record.isTable()) return record.asTable().get(name);
  if (record.isHost()) return record.asHost().member(name);
  return {};
}

double numberOf(const core::Value& record, std::string_view name, double fallback = 0) {
  return get(record, name).numberOr(fallback);
}

// Writes reach tables only. For a host object or nil this does nothing, and the caller is not
// told.
void setField(const core::Value& record, std::string_view name, core::Value v) {
  if (record.isTable()) record.asTable().set(name, std::move(v));
}

// A record without a pos, or with a coordinate that is not a number, counts as lying at 0 on that
// axis.
engine::Vec2 posOf(const core::Value& record) {
  const core::Value p = get(record, "pos");
  return {static_cast<float>(numberOf(p, "x")), static_cast<float>(numberOf(p, "y"))};
}

bool truthy(const core::Value& v) { return v.truthy(); }

core::Value viewPortRecord(const app::mapcamera::ViewPort& v) {
  auto pos = core::Table::make();
  pos->set("x", core::Value(v.x));
  pos->set("y", core::Value(v.y));
  auto t = core::Table::make();
  t->set("pos", core::Value(pos));
  t->set("scale", core::Value(v.scale));
  return core::Value(t);
}

// Accepts a stored view port only when it has a pos table and a positive scale. The test is
// written as !(scale > 0) so that NaN is refused too; ViewPortToRect later divides by this scale.
std::optional<app::mapcamera::ViewPort> viewPortOf(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  const core::Value pos = v.asTable().get("pos");
  const core::Value scale = v.asTable().get("scale");
  if (!pos.isTable() || !scale.isNumber() || !(scale.asNumber() > 0)) return std::nullopt;
  return app::mapcamera::ViewPort{numberOf(pos, "x"), numberOf(pos, "y"), scale.asNumber()};
}

// std::clock counts processor time used by the process, not wall time, so time the process spends
// asleep is not charged to the marker budget in frameUpdate.
double defaultProcessClock() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Fades 66, 255, 66, 255, 0, each over kBlink, so the node ends fully transparent after five times
// kBlink. Then runs as the last step of the same sequence, so it does not come if the action is
// stopped early.
void blink(engine::Node& node, std::function<void()> then) {
  std::vector<engine::ActionRef> steps;
  for (std::uint8_t o : {std::uint8_t{66}, std::uint8_t{255}, std::uint8_t{66}, std::uint8_t{255}, std::uint8_t{0}})
    steps.push_back(engine::FadeTo::create(CampaignMap::kBlink, o));
  steps.push_back(engine::CallFunc::create(std::move(then)));
  node.runAction(engine::Sequence::create(std::move(steps)));
}

}  // namespace

CampaignMap::Clock CampaignMap::processClock = defaultProcessClock;

CampaignMap::CampaignMap(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

// alive_ goes first: callbacks still held by camera moves or actions check its weak pointer, and
// must find it expired before the members they use are taken down.
CampaignMap::~CampaignMap() {
  alive_.reset();
  cleanup();
}

// Yields null both when no marker is open and when the held object is not a view.
app::ViewBase* CampaignMap::openMarker() const {
  return curOpenCity.isHost() ? dynamic_cast<app::ViewBase*>(&curOpenCity.asHost()) : nullptr;
}

void CampaignMap::setOpenMarker(app::ViewBase* marker) {
  curOpenCity = marker ? core::Value(core::Ref<engine::Node>(marker)) : core::Value();
}

CampaignMapMgr& CampaignMap::war() { return *getApp().manager<CampaignMapMgr>(); }

// No value means that no numeric debug key is set, which differs from a mask of 0: _updateCity
// filters only when there is a value.
std::optional<double> CampaignMap::debugMask() {
  const core::Value k = getApp()._debugKey;
  if (!k.isNumber()) return std::nullopt;
  return k.asNumber();
}

// Joins kind and template id, so two kinds may use the same id without clashing: a kind "a" with
// id 12 gives "a_12". The waiting queue, the used markers and the ready callbacks share this key,
// so its form must stay the same for all three.
std::string CampaignMap::markerKey(const core::Value& cityConfig) {
  return std::string(get(cityConfig, "showCityView").textOr("")) + "_" +
         core::formatNumber(numberOf(cityConfig, "tmplid"));
}

// The order matters: records are stamped before the first view port queues sites from them, layers
// exist before the camera helper is given nodeMap and touchNode, and the caches are filled in
// registerListeners before the first frame draws a marker.
void CampaignMap::onCreate(core::Args args) {
  armySideBar = core::arg(args, 0);
  if (core::arg(args, 1).isCallable())
    cityTouchFunc = [fn = core::arg(args, 1).callableRef()](const core::Value& c, engine::Vec2 at) {
      fn->invoke(c, core::Value(double(at.x)), core::Value(double(at.y)));
    };
  mapInfo = core::arg(args, 2);
  // Kept a table from here on, because chooseFirstViewPort and frameUpdate write the view port
  // into it without testing.
  if (!mapInfo.isTable()) mapInfo = core::Value(core::Table::make());
  // Holds the tutorial back until the first markers stand; _updateCity lifts this pause when it
  // first finds the queue empty.
  app::pauseTutorial(true, kGuideTag, this);
  pauseGuide = true;

  for (const char* kind : {kWarCity, kRaidNode, kPathBreak, kCityFarm}) m_tCityCache[kind] = KindCache{};
  m_tMapConfig = war().mapConfig();
  // Every view starts from cleared flags and counts: the records and clouds
  // are the manager's and outlive a view.
  auto stamp = [](const core::Value& rec, const char* kind) {
    setField(rec, "showCityView", kind ? core::Value(kind) : core::Value());
    setField(rec, "_showCityData", core::Value());
    setField(rec, "_showCity", core::Value());
  };
  if (m_tMapConfig.isTable()) {
    mapWidth = numberOf(m_tMapConfig, "width");
    mapHeight = numberOf(m_tMapConfig, "height");
    if (const core::Value cities = m_tMapConfig.asTable().get("cities"); cities.isTable())
      cities.asTable().forEach([&](const core::Value&, const core::Value& c) {
        // A city with a warMapTmpl table is shown as a war city, any other as a raid node. The
        // kind stamped here later selects the view class and the data cache.
        stamp(c, get(c, "warMapTmpl").isTable() ? kWarCity : kRaidNode);
      });
    if (const core::Value subs = m_tMapConfig.asTable().get("citySub"); subs.isTable())
      subs.asTable().forEach([&](const core::Value&, const core::Value& s) {
        const std::string func(get(s, "func").textOr(""));
        if (func == "farm") {
          stamp(s, kCityFarm);
        } else {
          // With no kind in showCityView the site is refused by _pushWaitUpdateCity, so an unknown
          // func costs a log line and no marker.
          stamp(s, nullptr);
          kLog.printError("can't find subCfg %s func %s", core::formatNumber(numberOf(s, "tmplid")).c_str(),
                          func.c_str());
        }
      });
    if (const core::Value clouds = m_tMapConfig.asTable().get("cloud"); clouds.isTable())
      clouds.asTable().forEach([](const core::Value&, const core::Value& list) {
        if (list.isTable())
          list.asTable().forEach([](const core::Value&, const core::Value& c) {
            setField(c, "_show", core::Value());
            setField(c, "_dataShow", core::Value());
          });
      });
  }
  if (const core::Value pbs = war().GetWarPathBreakTmpl(); pbs.isTable())
    pbs.asTable().forEach([&](const core::Value&, const core::Value& t) { stamp(t, kPathBreak); });

  buildLayers();
  // The layer exists only after buildLayers, so this call cannot move above it.
  war().SetUnderAttackWarning(nodeWarning.get());
  const core::Value mapId = get(war().GetWarCampaignTmpl(), "mapId");
  const double id = mapId.numberOr(0);
  loadTileMap(id);
  setUpGround(id);

  // The callback may reach UpdateViewPort as soon as the camera is set, so map size, layers and
  // record stamps have to be ready by now.
  mapView = app::MapViewUtil::create(
      nodeMap.get(), touchNode.get(), mapWidth, mapHeight, MIN_SCALE, MAX_SCALE,
      [this](const std::optional<ViewPort>& o, const ViewPort& n) { UpdateViewPort(o, n); },
      [] {
        kLog.printInfo("get map view util send close opt");
        app::ViewUtil::DispatchPlayerDataChange(CampaignMapMgr::CLOSEOPTVIEW);
      });
  chooseFirstViewPort();

  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("campaignmap",
                                                       [this](float dt) { frameUpdate(static_cast<double>(dt)); });
  onUpdateRaid();
  onUpdateArmy();
  onUpdatePathBreak();
  registerListeners();
  addHandler(engine::Node::Event::Cleanup, [this] { cleanup(); });
  // Judged once the step is over, as the frame will be drawn: the camera
  // moves in touches, actions and its own tick, in any order.
  sightHook_ = engine::Director::instance().addStepEndHook([this] { sightAtStepEnd(); });
}

// Runs after every step but calls updateSight only when the map node moved or changed scale since
// the last pass, or when sightDue_ asks for it. The exact float comparison is enough, since it
// only detects that a new value was written.
void CampaignMap::sightAtStepEnd() {
  if (!nodeMap) return;
  const engine::Vec2 at = nodeMap->getPosition();
  const float scale = nodeMap->getScale();
  if (!sightDue_ && at == sightAt_ && scale == sightScale_) return;
  sightDue_ = false;
  sightAt_ = at;
  sightScale_ = scale;
  updateSight();
}

void CampaignMap::buildLayers() {
  using Slot = core::Ref<engine::Node> CampaignMap::*;
  // (layer, parent or none for the view, z-order), parents first.
  const std::tuple<Slot, Slot, int> layers[] = {
      {&CampaignMap::touchNode, nullptr, 0},
      {&CampaignMap::nodeMap, nullptr, 1},
      {&CampaignMap::nodeBG, &CampaignMap::nodeMap, 0},
      {&CampaignMap::nodeCity, &CampaignMap::nodeMap, 1},
      {&CampaignMap::nodeBg, &CampaignMap::nodeCity, 1},
      {&CampaignMap::nodeUi, &CampaignMap::nodeCity, 2},
      {&CampaignMap::nodeTxt, &CampaignMap::nodeCity, 3},
      {&CampaignMap::nodeLine, &CampaignMap::nodeMap, 2},
      {&CampaignMap::nodeArmy, &CampaignMap::nodeMap, 3},
      {&CampaignMap::nodeCityUi, &CampaignMap::nodeMap, 4},
      {&CampaignMap::nodeCloud, &CampaignMap::nodeMap, 5},
      {&CampaignMap::nodeWarning, nullptr, 2},
  };
  // A child is attached through its parent's member, which is still null until the loop has made
  // that layer. A new row must therefore stand below its parent's row.
  for (const auto& [slot, parent, z] : layers) {
    this->*slot = engine::Node::create();
    (parent ? (this->*parent).get() : static_cast<engine::Node*>(this))->addChild(this->*slot, z);
  }
  // Lets a fade of the cloud layer carry through to the clouds under it.
  nodeCloud->setCascadeOpacityEnabled(true);
  engine::setPannedByDrag(*nodeMap, true);
  // Roads and raid lines cross the markers and their names.
  engine::setMeantToOverlap(*nodeLine, true);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  nodeWarning->setPosition(screen.width / 2, screen.height / 2);
}

// An id that formats as 3 loads campaignmap/map3.tmx. On failure the error is logged and the
// ground stays without this tile map, while the rest of the view is still built.
void CampaignMap::loadTileMap(double mapId) {
  const std::string file = kTileFolder + std::string("map") + core::formatNumber(mapId) + ".tmx";
  engine::tilemap::TileMapNode::Made made = engine::tilemap::TileMapNode::create(file);
  if (!made.map) {
    kLog.printError("%s", made.error.c_str());
    return;
  }
  nodeBG->addChild(made.map, 0);
}

// Gives nil when the player has no home city id, which chooseFirstViewPort takes as "no capital to
// centre on".
core::Value CampaignMap::capitalConfig() {
  const core::Value home = war().GetPlayerHomeCityIdNew();
  return home.isNumber() ? war().GetCityConfig(home.asNumber()) : core::Value();
}

// Takes the view port stored in mapInfo if it is valid, else the capital at the default scale,
// else the map origin at that scale. FixPos comes before both uses, so the camera and the stored
// record are given the same value.
void CampaignMap::chooseFirstViewPort() {
  std::optional<ViewPort> first = viewPortOf(get(mapInfo, "viewPort"));
  if (!first) {
    first = ViewPort{0, 0, MAP_SCALE * team::LogicGlobalDef::Default_Warmap_Scale};
    if (const core::Value capital = capitalConfig(); capital.isTable()) {
      const engine::Vec2 p = posOf(capital);
      first->x = p.x;
      first->y = p.y;
    }
  }
  mapView->FixPos(*first);
  mapView->SetCameraViewPort(*first);
  mapInfo.asTable().set("viewPort", viewPortRecord(*first));
}

// Converts a centre and scale into the map rectangle on screen. With a 1000 by 600 screen, centre
// (2000, 1500) and scale 0.5, the half sizes become 1000 and 600, giving x 1000, y 900, width
// 2000, height 1200. The scale must not be 0.
CampaignMap::Rect CampaignMap::ViewPortToRect(const ViewPort& v) const {
  const engine::Size s = engine::Director::instance().getVisibleSize();
  return {v.x - (s.width / 2) / v.scale, v.y - (s.height / 2) / v.scale, s.width / v.scale, s.height / v.scale,
          v.scale};
}

namespace {
// Positions left of or below the map fall into cell 0: with size 100, 250 gives 2, and -30 floors
// to -1 and is raised to 0. The upper limit of 2^40 keeps a huge value within the integer range.
std::int64_t cellOf(double v, double size) {
  return core::clampWhole(std::floor(v / size), std::int64_t{0}, {0, std::int64_t{1} << 40});
}
}  // namespace

namespace {
// Columns and rows of cells of that size the rectangle touches, ends
// included.
CampaignMap::AreaRange cellsOf(const CampaignMap::Rect& r, double size) {
  // With x 1000, width 2000 and size 500 the columns are 2 to 6: an edge lying exactly on a
  // boundary also takes in the cell beyond it. Loops over the result must therefore use <=.
  return {cellOf(r.x, size), cellOf(r.y, size), cellOf(r.x + r.width, size), cellOf(r.y + r.height, size)};
}
}  // namespace

CampaignMap::AreaRange CampaignMap::ViewPortToAreaRect(const ViewPort& v) const {
  return cellsOf(ViewPortToRect(v), AREA_SIZE);
}

CampaignMap::AreaRange CampaignMap::ViewPortToBGRect(const ViewPort& v) const {
  return cellsOf(ViewPortToRect(v), BG_CROP_SIZE);
}

// Visits cities, roadblocks and sub-sites of one area through their three indexes. A missing index
// or an area without sites is skipped, so callers may ask for areas beyond the map.
void CampaignMap::forSitesOfArea(const std::string& key, const std::function<void(const core::Value&)>& each) {
  if (!m_tMapConfig.isTable()) return;
  for (const char* index : {"cityByArea", "pathBreakByArea", "citySubByArea"}) {
    const core::Value byArea = m_tMapConfig.asTable().get(index);
    if (!byArea.isTable()) continue;
    const core::Value list = byArea.asTable().get(std::string_view(key));
    if (list.isTable()) list.asTable().forEach([&](const core::Value&, const core::Value& rec) { each(rec); });
  }
}

// Compares the old and new area ranges and touches only the difference. With columns 2 to 4 before
// and 3 to 5 now, on the same rows, column 2 is left, column 5 is entered, and 3 and 4 are not
// touched. Without an old view port every area in sight counts as entered.
void CampaignMap::UpdateViewPort(const std::optional<ViewPort>& oldViewPort, const ViewPort& newViewPort) {
  clearNodeCityReadyCallback();
  if (!oldViewPort) kLog.printInfo("init view areas");
  updateGroundAreas(oldViewPort, newViewPort);
  const Rect rect = ViewPortToRect(newViewPort);
  const AreaRange now = ViewPortToAreaRect(newViewPort);
  // This is the point from which _updateCity measures which waiting site comes first.
  cityViewCenter = {static_cast<float>(rect.x + rect.width / 2), static_cast<float>(rect.y + rect.height / 2)};
  std::optional<AreaRange> before;
  if (oldViewPort) before = ViewPortToAreaRect(*oldViewPort);
  if (before)
    for (std::int64_t c = before->left; c <= before->right; ++c)
      for (std::int64_t r = before->bottom; r <= before->top; ++r) {
        if (now.contains(c, r)) continue;
        const std::string key = areaKeyOf(c, r);
        forSitesOfArea(key, [&](const core::Value& rec) {
          setField(rec, "_showCity", core::Value(false));
          _popWaitUpdateCity(rec);
        });
        // Balances the +1 given when the area was entered; both loops must use the same range test
        // or the counts drift.
        cloudViewCount(key, -1);
      }
  for (std::int64_t c = now.left; c <= now.right; ++c)
    for (std::int64_t r = now.bottom; r <= now.top; ++r) {
      if (before && before->contains(c, r)) continue;
      const std::string key = areaKeyOf(c, r);
      forSitesOfArea(key, [&](const core::Value& rec) {
        setField(rec, "_showCity", core::Value(true));
        _pushWaitUpdateCity(rec);
      });
      cloudViewCount(key, +1);
    }
  const core::Value scale(newViewPort.scale);
  // Markers in areas that stayed in view are not queued again, so a new scale has to be passed to
  // them directly.
  for (auto& [_, marker] : m_tUsedCity) marker->call("UpdateScale", core::Args(&scale, 1));
  for (auto& [_, marker] : m_warArmy) marker->call("UpdateScale", core::Args(&scale, 1));
  curViewRect = rect;
  curViewRectDirty = true;
  sightDue_ = true;
}

// emplace leaves an existing entry alone, so a site queued several times before its turn is
// handled once. That loses nothing, because _updateCity looks up the site's data when the turn
// comes.
void CampaignMap::_pushWaitUpdateCity(const core::Value& cityConfig) {
  if (!get(cityConfig, "showCityView").isText()) return;
  _waitUpdateMap.emplace(markerKey(cityConfig), cityConfig);
}

void CampaignMap::_popWaitUpdateCity(const core::Value& cityConfig) { _waitUpdateMap.erase(markerKey(cityConfig)); }

// Reports the view rectangle, pays out marker time, starts roadblock openings and renews the sight
// check, each on its own counter.
void CampaignMap::frameUpdate(double dt) {
  if (curViewRectDirty && !viewReportsStopped_) {
    // The count is not restarted by further camera changes while the rectangle is dirty. A long
    // drag is thus reported repeatedly, about once per kEnterDelay, instead of only after it
    // stops.
    tickCount += dt;
    if (tickCount > kEnterDelay) {
      tickCount = 0;
      const core::Value fields[] = {core::Value(curViewRect.x), core::Value(curViewRect.y),
                                    core::Value(curViewRect.width), core::Value(curViewRect.height)};
      app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_Enter, core::Args(fields, 4));
      curViewRectDirty = false;
      if (mapView->m_curViewPort) mapInfo.asTable().set("viewPort", viewPortRecord(*mapView->m_curViewPort));
      onUpdateArmy();
      if (!myArmyList.isNil()) onUpdateMyArmy(myArmyList);
    }
  } else {
    // Cleared while there is nothing to report, so the next change waits the full delay again.
    tickCount = 0;
  }
  // The budget is processor time and may go negative. With a grant of 0.010 s, a step that costs
  // 0.015 s leaves -0.005 s, so the next grant leaves only 0.005 s. An expensive marker is in this
  // way paid for by skipped frames.
  updateCityCount += dt;
  if (updateCityCount > kBudgetPeriod) {
    updateCityCount = 0;
    updateCityTime += kBudgetGrant;
  }
  if (updateCityTime > 0) {
    const double before = processClock();
    // One step per frame at most. When _updateCity reports nothing left to do, the remaining time
    // is dropped, so quiet periods do not save up a budget that would later be spent in a burst.
    if (_updateCity())
      updateCityTime -= processClock() - before;
    else
      updateCityTime = 0;
  }
  // The counter moves only while an opening waits. _showPathBreakOpen makes its own checks, so a
  // call during a running opening has no effect.
  if (!war()._pathBreakOpeningFront().isNil()) {
    pathBreakTick += dt;
    if (pathBreakTick > kOpeningPeriod) {
      pathBreakTick = 0;
      _showPathBreakOpen();
    }
  }
  sightTick += dt;
  if (sightTick >= kSightPeriod) {
    sightTick = 0;
    sightDue_ = true;
  }
}

// The set of missing kinds limits the log to one line per kind, although this is asked again for
// each waiting site of that kind.
bool CampaignMap::markerKindRegistered(const std::string& kind) {
  if (app::ModuleCatalog::instance().findView("app.views." + kind)) return true;
  if (missingKinds_.insert(kind).second) kLog.printError("no marker view %s: its sites are not shown", kind.c_str());
  return false;
}

// Gives null for an unregistered kind, so callers must test the result. The new view is not
// attached to a parent here; that is left to the caller.
core::Ref<app::ViewBase> CampaignMap::makeMarker(const std::string& kind) {
  if (!markerKindRegistered(kind)) return nullptr;
  const core::Value args[] = {core::Value(core::Ref<engine::Node>(nodeCityUi)),
                              core::Value(core::Ref<engine::Node>(this)), core::Value(core::Ref<engine::Node>(nodeBg)),
                              core::Value(core::Ref<engine::Node>(nodeTxt))};
  return getApp().createView(kind, core::Args(args, 4));
}

// Handles one waiting site per call, after one ground step. True tells frameUpdate to charge the
// time and go on next frame; false makes it drop the rest of the budget.
bool CampaignMap::_updateCity() {
  const bool groundWaits = drawGroundStep();
  if (_waitUpdateMap.empty()) {
    // Done once per view: the flag is cleared first, and later times when the queue runs empty
    // find it false.
    if (pauseGuide) {
      pauseGuide = false;
      app::pauseTutorial(false, kGuideTag);
    }
    return groundWaits;
  }
  // Picks the site nearest the screen centre so that markers appear from the middle outwards.
  // Distance is the sum of both axes, so a site 300 across and 400 up scores 700. The centre moves
  // with the camera, which is why the choice is made anew for each step.
  auto best = _waitUpdateMap.end();
  double bestDistance = std::numeric_limits<double>::infinity();
  for (auto it = _waitUpdateMap.begin(); it != _waitUpdateMap.end(); ++it) {
    const engine::Vec2 p = posOf(it->second);
    const double d = std::abs(p.x - cityViewCenter.x) + std::abs(p.y - cityViewCenter.y);
    if (d < bestDistance) {
      bestDistance = d;
      best = it;
    }
  }
  // Key and record are copied before the erase, since the iterator and its entry are gone
  // afterwards.
  const std::string key = best->first;
  const core::Value rec = best->second;
  _waitUpdateMap.erase(best);
  // With a debug key set, sites are handled only if it has bit 0x8: 12 passes, 5 does not. A
  // filtered site has already left the queue and is not tried again until something queues it.
  if (const auto mask = debugMask(); mask && !(core::wholeOr<std::int64_t>(core::Value(*mask), 0) & 0x8)) return false;

  const std::string kind(get(rec, "showCityView").textOr(""));
  const double tmplid = numberOf(rec, "tmplid");
  core::Value data;
  // Roadblocks are looked up by tmplKey among those the manager counts as standing; the other
  // kinds use this view's cache by template id. No entry leaves data nil.
  if (kind == kPathBreak) {
    const auto k = core::wholeIn<std::int64_t>(get(rec, "tmplKey"));
    if (k)
      if (auto it = war().standingPathBreaks().find(*k); it != war().standingPathBreaks().end()) data = it->second;
  } else {
    data = m_tCityCache[kind].cityData->get(core::Value(tmplid));
  }
  // Read before the field is overwritten, so a record that already carries data is not listed
  // again. cleanup walks this list to take the data off.
  const bool stamped = !get(rec, "_showCityData").isNil();
  setField(rec, "_showCityData", data);
  if (!data.isNil() && !stamped) dataStamped_.push_back(rec);
  // A farm site is shown even without a row, unlike the other kinds, which need data as well as an
  // area in view.
  const bool needed = truthy(get(rec, "_showCity")) && (!data.isNil() || kind == kCityFarm);
  auto used = m_tUsedCity.find(key);
  const core::Value recArg[] = {rec};
  if (needed && used == m_tUsedCity.end()) {
    kLog.printInfo("city %s show time %f", core::formatNumber(tmplid).c_str(), processClock());
    KindCache& cache = m_tCityCache[kind];
    core::Ref<app::ViewBase> marker;
    // A pooled marker of the same kind is preferred to making a new one, the longest unused first.
    if (!cache.freeView.empty()) {
      marker = cache.freeView.front();
      cache.freeView.pop_front();
      // It may have gone to the pool out of sight.
      marker->setOutOfSight(false);
    } else {
      marker = makeMarker(kind);
    }
    // The site is dropped for now, but the answer is still true so that the other waiting sites
    // get their turn.
    if (!marker) return true;
    m_tUsedCity[key] = marker;
    const core::Value yes(true);
    marker->call("beforeSetVisible", core::Args(&yes, 1));
    const engine::Vec2 p = posOf(rec);
    // The negated height is the z-order, so a site lower on the map covers one above it: y 300
    // gives -300, which is drawn after -500 from y 500.
    nodeUi->addChild(marker, core::clampWhole(-p.y, 0));
    marker->call("onUpdate", core::Args(recArg, 1));
    marker->setPosition(p);
    const core::Value scale(curViewRect.scale);
    marker->call("UpdateScale", core::Args(&scale, 1));
    // Comes last because the callback may touch the marker at once, which needs its data, position
    // and scale in place.
    triggerNodeCityReadyCallback(key, *marker);
  } else if (!needed && used != m_tUsedCity.end()) {
    // This reference keeps the marker alive through the erase from the used map until the pool
    // holds it.
    core::Ref<app::ViewBase> marker = used->second;
    m_tUsedCity.erase(used);
    m_tCityCache[kind].freeView.push_back(marker);
    marker->setMember("cityConfig", core::Value());
    const core::Value no(false);
    marker->call("beforeSetVisible", core::Args(&no, 1));
    marker->removeFromParent(true);
    kLog.printInfo("city %s hide time %f", core::formatNumber(tmplid).c_str(), processClock());
  } else if (needed) {
    kLog.printInfo("city %s update", core::formatNumber(tmplid).c_str());
    used->second->call("onUpdate", core::Args(recArg, 1));
  }
  return true;
}

// One callback per key: a second request for the same marker replaces the first, which is then
// never called.
void CampaignMap::setNodeCityReadyCallback(const std::string& key, ReadyCallback callback) {
  nodeCityReadyCallbackMap[key] = std::move(callback);
}

// The callback is moved out and erased before it runs, so it fires once and may register a new one
// for the same key without being wiped by this method.
void CampaignMap::triggerNodeCityReadyCallback(const std::string& key, app::ViewBase& nodeCity) {
  auto it = nodeCityReadyCallbackMap.find(key);
  if (it == nodeCityReadyCallbackMap.end()) return;
  ReadyCallback cb = std::move(it->second);
  nodeCityReadyCallbackMap.erase(it);
  if (cb) cb(nodeCity);
}

// Builds the raid cache anew instead of patching it, so targets that are gone or past their
// endTime drop out. At a raid status of 3 or more the cache stays empty, and the raid nodes queued
// below then lose their markers.
void CampaignMap::_updateRaidCity() {
  KindCache& raid = m_tCityCache[kRaidNode];
  raid.cityData = core::Table::make();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (war().GetRaidStatus() < 3) {
    const double now = app::serverTime();
    data.GetPlayerDataAll("raidtarget")->forEach([&](const core::Value&, const core::Value& row) {
      if (numberOf(row, "endTime") > now) raid.cityData->set(get(row, "targetPlayerSite"), row);
    });
    // The player's own castle has no target row, so its template id stands in as data: any value
    // that is not nil is enough for _updateCity to show the marker.
    if (const std::optional<double> home = raid::ownSite(data))
      if (const core::Value castle = war().GetCityConfig(*home); castle.isTable())
        raid.cityData->set(get(castle, "tmplid"), get(castle, "tmplid"));
  }
  if (const core::Value cities = m_tMapConfig.isTable() ? m_tMapConfig.asTable().get("cities") : core::Value();
      cities.isTable())
    cities.asTable().forEach([&](const core::Value&, const core::Value& c) {
      if (get(c, "showCityView").textOr("") == kRaidNode && truthy(get(c, "_showCity"))) _pushWaitUpdateCity(c);
    });
}

// Used when joiner or guild data change. The cached city rows stay as they are; queuing the cities
// makes their markers run onUpdate again.
void CampaignMap::queueShownWarCities() {
  if (!m_tMapConfig.isTable()) return;
  const core::Value cities = m_tMapConfig.asTable().get("cities");
  if (!cities.isTable()) return;
  cities.asTable().forEach([&](const core::Value&, const core::Value& c) {
    if (get(c, "showCityView").textOr("") == kWarCity && truthy(get(c, "_showCity"))) _pushWaitUpdateCity(c);
  });
}

// Queues changed cities without asking whether they are in view. For one out of view with no
// marker, _updateCity only renews the data on its record.
void CampaignMap::onWarCity(const core::Value& changes) {
  if (!changes.isTable()) return;
  changes.asTable().forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    const core::Value cityId = get(row, "cityId");
    if (!cityId.isNumber()) return;
    m_tCityCache[kWarCity].cityData->set(cityId, row);
    if (const core::Value c = war().GetCityConfig(cityId.asNumber()); c.isTable()) _pushWaitUpdateCity(c);
  });
}

// Reads the home city's row again, as the guide data do not carry it. A missing row clears the
// cache entry, so the marker is taken away at its next turn.
void CampaignMap::onWarGuide() {
  const core::Value home = war().GetPlayerHomeCityIdNew();
  if (!home.isNumber()) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Table filter;
  filter.set("cityId", home);
  const core::Ref<core::HostObject> row = data.GetPlayerDataOne("warcity", &filter);
  m_tCityCache[kWarCity].cityData->set(home, row ? core::Value(row) : core::Value());
  if (const core::Value c = war().GetCityConfig(home.asNumber()); c.isTable()) _pushWaitUpdateCity(c);
}

// Only roadblocks in view are queued. The others are picked up when UpdateViewPort enters their
// area, and the standing state is looked up at that time.
void CampaignMap::queueChangedPathBreaks(const core::Value& changes) {
  if (!changes.isTable()) return;
  changes.asTable().forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    const core::Value key = get(row, "pathKey");
    if (!key.isNumber()) return;
    const core::Value t = war().GetWarPathBreakTmpl(key.asNumber());
    if (t.isTable() && truthy(get(t, "_showCity"))) _pushWaitUpdateCity(t);
  });
}

// Keeps two indexes in step: privateBuilds by row id and the farm cache by template id. A change
// without a row object is a removal and brings only the id. If id 7 was stored with tmplId 30, its
// removal clears farm entry 30 and queues site 30, which stays on show without data.
void CampaignMap::onPrivateBuild(const core::Value& changes) {
  if (!changes.isTable()) return;
  KindCache& farms = m_tCityCache[kCityFarm];
  auto queueSite = [&](const core::Value& tmplId) {
    const core::Value site = tmplId.isNumber() ? war().GetWarCitySubTmpl(tmplId.asNumber()) : core::Value();
    if (site.isTable() && truthy(get(site, "_showCity"))) _pushWaitUpdateCity(site);
  };
  changes.asTable().forEach([&](const core::Value& id, const core::Value& row) {
    if (row.isHost()) {
      privateBuilds[id.numberOr(0)] = row;
      farms.cityData->set(get(row, "tmplId"), row);
      queueSite(get(row, "tmplId"));
      return;
    }
    auto it = privateBuilds.find(id.numberOr(0));
    if (it == privateBuilds.end()) return;
    // Taken before the erase, because the stored row is the only link from the id to its site.
    const core::Value tmplId = get(it->second, "tmplId");
    privateBuilds.erase(it);
    farms.cityData->set(tmplId, core::Value());
    queueSite(tmplId);
  });
}

// The city and farm caches are seeded from existing rows here, since the listeners report only
// later changes. The sites queued by the first view port then find their data when the frames
// begin.
void CampaignMap::registerListeners() {
  using app::ViewUtil::ListenPlayerDataChange;
  ListenPlayerDataChange(this, {"raidarmy"}, [this](const core::Value&, const core::Value&) { onUpdateRaid(); });
  ListenPlayerDataChange(this, {"wararmy", "warpathbreakarmy", "warguidearmy"},
                         [this](const core::Value&, const core::Value&) { onUpdateArmy(); });
  ListenPlayerDataChange(this, {"warpathbreak"},
                         [this](const core::Value&, const core::Value&) { onUpdatePathBreak(); });
  _updateRaidCity();
  ListenPlayerDataChange(this, {"raidtarget", "raid"},
                         [this](const core::Value&, const core::Value&) { _updateRaidCity(); });
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  data.GetPlayerDataAll("warcity")->forEach([&](const core::Value&, const core::Value& row) {
    if (const core::Value cityId = get(row, "cityId"); cityId.isNumber())
      m_tCityCache[kWarCity].cityData->set(cityId, row);
  });
  data.GetPlayerDataAll("warPrivateBuild")->forEach([&](const core::Value& id, const core::Value& row) {
    privateBuilds[id.numberOr(0)] = row;
    m_tCityCache[kCityFarm].cityData->set(get(row, "tmplId"), row);
  });
  ListenPlayerDataChange(this, {"warcity", "warguide"}, [this](const core::Value& tag, const core::Value& v) {
    if (tag.textOr("") == "warcity")
      onWarCity(v);
    else
      onWarGuide();
  });
  ListenPlayerDataChange(this, {"warjoiner", "guild"},
                         [this](const core::Value&, const core::Value&) { queueShownWarCities(); });
  ListenPlayerDataChange(this, {"warpathbreak"},
                         [this](const core::Value&, const core::Value& v) { queueChangedPathBreaks(v); });
  ListenPlayerDataChange(this, {"warPrivateBuild"},
                         [this](const core::Value&, const core::Value& v) { onPrivateBuild(v); });
}

// ---- roadblock openings ----

void CampaignMap::_showPathBreakOpen() {
  // Refuses to start when the scene is not there or an opening is already running. The waiting
  // entry stays in the manager's queue and frameUpdate tries again later.
  if (!app::ViewUtil::FindSceneView(kSceneName) || !_openingPathBreak.isNil()) return;
  const core::Value front = war()._pathBreakOpeningFront();
  if (front.isNil()) return;
  // Marks the opening as running before anything else happens. It also tells cleanup that the
  // touch lock and tutorial pause below are held and must be released.
  _openingPathBreak = front;
  app::BaseUtil::LockTouch(kOpeningTag, true);
  app::pauseTutorial(true, kOpeningTag, this);
  const core::Value key = get(front, "pathKey");
  const core::Value tmpl = key.isNumber() ? war().GetWarPathBreakTmpl(key.asNumber()) : core::Value();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Remembered before the camera leaves, so the player is brought back to the place and scale they
  // had.
  const ViewPort back = mapView->m_curViewPort.value_or(mapView->GetRealViewPort());
  if (!tmpl.isTable()) {
    // Without a template nothing can be shown: the opening counts as shown
    // at once, else the queue would stand still for good.
    data.PauseAutoNotify();
    if (front.isHost()) front.asHost().setMember("newOpen", core::Value(0));
    data.ResumeAutoNotify();
    const core::Value dataId[] = {get(front, "dataId")};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_PathBreakOpenAnima, core::Args(dataId, 1));
    war()._pathBreakOpeningPop();
    app::ViewUtil::DispatchPlayerDataChangeImmediately("warpathbreak");
    finishOpening(back);
    return;
  }
  // The steps below run from camera moves and actions that may outlast the view, so each tests
  // this before it uses any member.
  std::weak_ptr<bool> alive = alive_;
  const engine::Vec2 at = posOf(tmpl);
  // The chain is: move to the roadblock, blink its marker, pop the queue and announce the change,
  // blink copies of the opened clouds, move back, finish. Each step starts the next from its
  // callback, so a path that failed to call on would leave touches locked.
  moveTo(at.x, at.y, true, [this, alive, tmpl, front, back, at] {
    if (alive.expired()) return;
    core::Ref<app::ViewBase> marker = makeMarker(kPathBreak);
    auto afterMarker = [this, alive, front, back, marker] {
      if (alive.expired()) return;
      if (marker) marker->removeFromParent(true);
      // Copied by value before the change is announced, so copyOpenedClouds still has the earlier
      // cloud state to compare with.
      const std::map<std::int64_t, bool> before = m_cloudAreaOpenMap;
      const core::Value dataId[] = {get(front, "dataId")};
      app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_PathBreakOpenAnima, core::Args(dataId, 1));
      war()._pathBreakOpeningPop();
      app::ViewUtil::DispatchPlayerDataChangeImmediately("warpathbreak");
      core::Ref<engine::Node> copies = copyOpenedClouds(before);
      auto goBack = [this, alive, back] {
        if (alive.expired()) return;
        ViewPort v = back;
        mapView->MoveCameraViewPort(
            v,
            [this, alive, back] {
              if (!alive.expired()) finishOpening(back);
            },
            true);
      };
      // The callback holds its own reference to the copies, which keeps them valid until the blink
      // ends and they are removed. With nothing to blink the camera returns straight away.
      if (copies)
        blink(*copies, [copies, goBack] {
          copies->removeFromParent(true);
          goBack();
        });
      else
        goBack();
    };
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    data.PauseAutoNotify();
    if (front.isHost()) front.asHost().setMember("newOpen", core::Value(0));
    data.ResumeAutoNotify();
    // With no marker view available the blink is skipped, but the opening is still popped and
    // finished, so it does not block those behind it.
    if (!marker) {
      afterMarker();
      return;
    }
    nodeUi->addChild(marker, core::clampWhole(-at.y, 0));
    const core::Value arg[] = {tmpl};
    marker->call("onUpdate", core::Args(arg, 1));
    marker->setPosition(at);
    const core::Value scale(curViewRect.scale);
    marker->call("UpdateScale", core::Args(&scale, 1));
    blink(*marker, afterMarker);
  });
}

// Releases the lock, then tries the next opening, which takes the lock and pause again for itself.
// The tutorial resumes only when none has started. An opening without a template comes back here
// directly; this ends because each one is popped first.
void CampaignMap::finishOpening(const ViewPort&) {
  _openingPathBreak = core::Value();
  app::BaseUtil::LockTouch(kOpeningTag, false);
  _showPathBreakOpen();
  if (_openingPathBreak.isNil()) app::pauseTutorial(false, kOpeningTag);
}

// ---- camera moves ----

void CampaignMap::moveTo(double x, double y, bool animate, std::function<void()> arrived) {
  // Starts from the current view port so that the scale is kept and only the centre changes.
  ViewPort v = mapView->m_curViewPort.value_or(mapView->GetRealViewPort());
  v.x = x;
  v.y = y;
  mapView->MoveCameraViewPort(v, std::move(arrived), animate);
}

app::ViewBase* CampaignMap::usedMarker(const std::string& key) {
  auto it = m_tUsedCity.find(key);
  return it == m_tUsedCity.end() ? nullptr : it->second.get();
}

// When openHint is false, or the marker is absent and waiting is not wanted, the callback gets
// null and an empty hint. Otherwise it gets the marker and what its onTouch returned. For an
// unknown city nothing moves and the callback is not called.
void CampaignMap::MoveCameraToCity(double cityTmplId, bool openHint, bool bAnimate, CityArrived callBack,
                                   bool waitIfNoCity, bool inBound) {
  core::Value city = war().GetCityConfig(cityTmplId);
  if (!city.isTable()) {
    // An id without a config may stand for another city in the guide, so it is translated and
    // looked up once more; with no translation the same id is tried.
    const double real = getApp().manager<guide::GuideWarMgr>()->getOriginalCity(cityTmplId).value_or(cityTmplId);
    city = war().GetCityConfig(real);
  }
  if (!city.isTable()) return;
  engine::Vec2 p = posOf(city);
  double x = p.x, y = p.y;
  // The target is tested at the current scale and shifted by the correction: x 50 with a
  // correction of 150 becomes 200.
  if (inBound && mapView->m_curViewPort) {
    ViewPort probe{x, y, mapView->m_curViewPort->scale};
    const auto out = mapView->isOutOfBoundary(app::mapcamera::BOUNDARY::ANY, true, &probe);
    x += out.correction.x;
    y += out.correction.y;
  }
  const std::string key = markerKey(city);
  std::weak_ptr<bool> alive = alive_;
  moveTo(x, y, bAnimate, [this, alive, key, openHint, waitIfNoCity, callBack] {
    if (alive.expired()) return;
    if (!openHint) {
      if (callBack) callBack(nullptr, {});
      return;
    }
    if (app::ViewBase* m = usedMarker(key)) {
      const core::Value hint = m->call("onTouch", {});
      if (callBack) callBack(m, hint);
    } else if (waitIfNoCity) {
      // Registered only on arrival, because UpdateViewPort clears the ready callbacks at each
      // camera change and would discard one set before the move. A later camera change can still
      // discard it.
      setNodeCityReadyCallback(key, [callBack](app::ViewBase& m) {
        const core::Value hint = m.call("onTouch", {});
        if (callBack) callBack(&m, hint);
      });
    } else if (callBack) {
      callBack(nullptr, {});
    }
  });
}

// Does not wait for a missing marker, unlike the move to a city: the hint is then skipped and
// callBack still runs on arrival.
void CampaignMap::MoveCameraToCitySub(double tmplId, bool openHint, bool bAnimate, std::function<void()> callBack) {
  const core::Value site = war().GetWarCitySubTmpl(tmplId);
  if (!site.isTable()) return;
  const engine::Vec2 p = posOf(site);
  const std::string key = markerKey(site);
  std::weak_ptr<bool> alive = alive_;
  moveTo(p.x, p.y, bAnimate, [this, alive, key, openHint, callBack] {
    if (alive.expired()) return;
    if (openHint)
      if (app::ViewBase* m = usedMarker(key)) m->call("onTouch", {});
    if (callBack) callBack();
  });
}

void CampaignMap::MoveCameraToPathBreak(double tmplId, bool openHint, bool bAnimate, std::function<void()> callBack) {
  const core::Value t = war().GetWarPathBreakTmpl(tmplId);
  if (!t.isTable()) return;
  const engine::Vec2 p = posOf(t);
  // Built by hand from the requested id, so it must keep the form that markerKey gives or the
  // marker will not be found.
  const std::string key = std::string(kPathBreak) + "_" + core::formatNumber(tmplId);
  std::weak_ptr<bool> alive = alive_;
  moveTo(p.x, p.y, bAnimate, [this, alive, key, openHint, callBack] {
    if (alive.expired()) return;
    if (openHint)
      if (app::ViewBase* m = usedMarker(key)) m->call("onTouch", {});
    if (callBack) callBack();
  });
}

void CampaignMap::MoveCamera(double posX, double posY, bool bAnimate) { moveTo(posX, posY, bAnimate, {}); }

// Empty before the camera helper exists and again after cleanup has reset it.
std::optional<CampaignMap::ViewPort> CampaignMap::cameraViewPort() const {
  if (!mapView) return std::nullopt;
  return mapView->m_curViewPort ? mapView->m_curViewPort : std::optional<ViewPort>(mapView->GetRealViewPort());
}

// Reached from both the node's cleanup event and the destructor; the flag makes the second call do
// nothing.
void CampaignMap::cleanup() {
  if (cleaned_) return;
  cleaned_ = true;
  // The hook captures this, so the director must let go of it before the view is gone.
  if (sightHook_) engine::Director::instance().removeStepEndHook(sightHook_);
  sightHook_ = 0;
  // A view closed in the middle of an opening would otherwise leave touches locked and the
  // tutorial paused, since finishOpening no longer runs.
  if (!_openingPathBreak.isNil()) {
    app::BaseUtil::LockTouch(kOpeningTag, false);
    app::pauseTutorial(false, kOpeningTag);
    _openingPathBreak = core::Value();
  }
  // A record's data can lead back to the record (a roadblock's row to its
  // template): dropped here, so the two never hold each other past the view.
  for (const core::Value& rec : dataStamped_) setField(rec, "_showCityData", core::Value());
  dataStamped_.clear();
  nodeCityReadyCallbackMap.clear();
  curOpenCity = core::Value();
  curOpenCityId = core::Value(0);
  _waitUpdateMap.clear();
  m_tUsedCity.clear();
  m_tCityCache.clear();
  m_tUsedCloud.clear();
  m_tFreeCloud.clear();
  m_tLine.clear();
  m_warArmy.clear();
  m_warArmyMap.clear();
  m_myWarArmy.clear();
  // After this, code that uses mapView needs the kind of test cameraViewPort makes; the camera
  // callbacks stop at alive_ once the destructor has reset it.
  mapView.reset();
}

}  // namespace campaignmap
