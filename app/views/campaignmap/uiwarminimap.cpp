/*
 * Draws the war cities as dots on a scaled-down map and lets a touch steer the war map's camera.
 * Data flows from the player's records through onUpdate, which makes or reuses a node per city,
 * picks its icon and tint, and hands its attackers to drawSign. Control flows the other way: a
 * touch moves the "selected" frame, and a timed step turns the frame's place back into a map point
 * for the camera. The frame's position is thus the state both sides share, and kx and ky, set once
 * in onCreate, convert between map and minimap.
 */
#include "app/views/campaignmap/uiwarminimap.hpp"

#include <set>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/campaignmap/warmapcamera.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_interval.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/resource/res.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("campaignmap");

engine::Size screen() { return engine::Director::instance().getVisibleSize(); }

// The "#" marks a sprite frame's name, in contrast to the background below, which is given as a
// file path without it.
void setFrame(engine::Node* node, const std::string& frame) {
  if (node) app::PortraitUtil::SetIcon(node, core::Value("#" + frame));
}

void tint(engine::Node* node, Rgb c) {
  if (node) node->setColor({c.r, c.g, c.b});
}

}  // namespace

// Read from the map configuration on each call, in the same units as the x and y of the city
// templates.
double UIWarMiniMap::mapWidth() const {
  return app::numberField(getApp().manager<CampaignMapMgr>()->mapConfig(), "width");
}
double UIWarMiniMap::mapHeight() const {
  return app::numberField(getApp().manager<CampaignMapMgr>()->mapConfig(), "height");
}

// The scale has to be known before the first onUpdate, because cityNode works kx and ky into a
// city's position once and does not place it again.
void UIWarMiniMap::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::assets::SpriteFrameCache::instance().addSpriteFrames(kSheet);
  const core::Value map = core::arg(args, 0);
  if (map.isHost()) {
    camera_ = dynamic_cast<WarMapCamera*>(&map.asHost());
    // camera_ is a plain pointer; this reference to the same object is held beside it for as long
    // as the view uses the camera.
    if (camera_) cameraNode_ = core::Ref<engine::Node>(dynamic_cast<engine::Node*>(&map.asHost()));
  }
  const core::Value closeFunc = core::arg(args, 1);
  if (engine::Node* field = bound(*this, "lyField")) {
    const engine::Size size = field->getContentSize();
    const double w = mapWidth(), h = mapHeight();
    // Minimap units per map unit: a field 400 wide for a map 8000 wide gives 0.05, so a city at x
    // 2000 sits at 100. A map without a size gives 0, which the code below takes as "no scale" and
    // does not divide by.
    kx = w > 0 ? size.width / w : 0;
    ky = h > 0 ? size.height / h : 0;
  }
  engine::Node* frame = bound(*this, "selected");
  // Without a war map, or on a map of no size, there is no frame to follow.
  if (camera_ && kx > 0 && ky > 0) {
    // The frame is placed where the camera already looks before stepCamera first runs. That step
    // reads the frame's position, so an unplaced frame would send the camera to wherever the
    // layout put it.
    if (const auto port = camera_->cameraViewPort(); port && frame)
      frame->setPosition({static_cast<float>(port->x * kx), static_cast<float>(port->y * ky)});
    sizeFrame();
    // The time left over is dropped at a step, and the limit must be exceeded: with 0.03 s frames
    // the sum reaches 0.12 on the fourth, so the camera then moves every 0.12 s.
    app::ViewUtil::extendEnterFrame(this)->addEnterFrame("minimap", [this](float dt) {
      tick += dt;
      if (tick > kStepTime) {
        tick = 0;
        stepCamera();
      }
    });
    stepCamera();
  } else {
    camera_ = nullptr;
    show(frame, false);
  }
  // Closing is left to the caller's function; without a callable one the button does nothing.
  onTapSwallowed(bound(*this, "btnClose"), [closeFunc] {
    if (closeFunc.isCallable()) closeFunc.asCallable().call({});
  });
  app::ViewUtil::ListenPlayerDataChange(this, {"warcity"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
  registerTouch();
  if (engine::Node* bg = bound(*this, "nodeBG")) {
    const std::string id = core::formatNumber(getApp().manager<CampaignMapMgr>()->GetMapId().numberOr(0));
    app::PortraitUtil::IconOptions o;
    o.anchor = {0, 0};
    o.postFix = ".jpg";
    o.sync = true;
    app::PortraitUtil::SetIcon(bg, core::Value(kBackground + id), o);
    // This path must name the same file that SetIcon was given, or the unload misses it: for map
    // id 3 the icon is "nation/minimapbg3" and the resource "icon/nation/minimapbg3.jpg". The
    // handler keeps its own copy of the path.
    background_ = "icon/" + std::string(kBackground) + id + ".jpg";
    addHandler(engine::Node::Event::Cleanup, [path = background_] { app::RES().unloadRes(path); });
  }
}

// The frame covers what the screen shows of the map. With a screen 1000 wide, a camera scale of
// 0.5 and kx 0.05, 2000 map units are visible and the frame is 100 wide. A scale that is not above
// 0 is refused before the division.
void UIWarMiniMap::sizeFrame() {
  engine::Node* frame = bound(*this, "selected");
  const auto port = camera_ ? camera_->cameraViewPort() : std::nullopt;
  if (!frame || !port || !(port->scale > 0)) return;
  const engine::Size s = screen();
  frame->setContentSize(
      {static_cast<float>(s.width / port->scale * kx), static_cast<float>(s.height / port->scale * ky)});
}

// Runs on the timer whether or not a finger is down, so a resting frame keeps asking for the same
// point. Both the scale and kx, ky are divisors here, hence the checks.
void UIWarMiniMap::stepCamera() {
  engine::Node* frame = bound(*this, "selected");
  const auto port = camera_ ? camera_->cameraViewPort() : std::nullopt;
  if (!frame || !port || !(port->scale > 0) || !(kx > 0) || !(ky > 0)) return;
  const engine::Size s = screen();
  const MapPoint at = clampCamera({frame->getPosition().x / kx, frame->getPosition().y / ky}, s.width / port->scale,
                                  s.height / port->scale, mapWidth(), mapHeight());
  camera_->MoveCamera(at.x, at.y, true);
}

// Follows one finger at a time. The first touch to begin sets followed; a second is still claimed,
// so it does not reach what lies beneath, but it moves nothing. The test is whether followed holds
// a value, not what it is, so a touch with id 0 is followed like another.
void UIWarMiniMap::registerTouch() {
  engine::Node* area = bound(*this, "ndTouch");
  if (!area) return;
  touches_ = engine::TouchListener::create();
  touches_->swallow = true;
  touches_->onBegan = [this](const engine::Touch& t) {
    if (!followed) {
      followed = t.id;
      moveFrame(t);
    }
    return true;
  };
  touches_->onMoved = [this](const engine::Touch& t) {
    if (followed == t.id) moveFrame(t);
  };
  // Serves cancelled touches as well as ended ones: if a cancelled touch left followed set, no
  // later touch with another id could take over the frame.
  auto end = [this](const engine::Touch& t) {
    if (followed != t.id) return;
    moveFrame(t);
    followed.reset();
  };
  touches_->onEnded = end;
  touches_->onCancelled = end;
  engine::Director::instance().eventDispatcher().addListener(touches_, area);
  // The callbacks capture this view, so the listener has to leave the dispatcher when the view is
  // cleaned up.
  addHandler(engine::Node::Event::Cleanup,
             [l = touches_] { engine::Director::instance().eventDispatcher().removeListener(l.get()); });
}

// Moves the frame alone; the camera catches up at its next timed step. The touch is measured from
// ndTouch's corner but scaled by lyField's kx and ky and used as the frame's position, so the
// layout must keep these areas aligned.
void UIWarMiniMap::moveFrame(const engine::Touch& t) {
  engine::Node* frame = bound(*this, "selected");
  engine::Node* area = bound(*this, "ndTouch");
  if (!camera_ || !frame || !area) return;
  const engine::Vec2 p = t.location - area->convertToWorldSpace({0, 0});
  // The frame shows what the camera will: a touch beyond the map's edge puts
  // it where the camera stops, inside the minimap.
  const auto port = camera_->cameraViewPort();
  if (port && port->scale > 0 && kx > 0 && ky > 0) {
    const engine::Size s = screen();
    const MapPoint at =
        clampCamera({p.x / kx, p.y / ky}, s.width / port->scale, s.height / port->scale, mapWidth(), mapHeight());
    frame->setPosition({static_cast<float>(at.x * kx), static_cast<float>(at.y * ky)});
  } else {
    // onCreate drops the camera when there is no scale, so this branch serves a camera that
    // currently reports no view port or no usable scale.
    frame->setPosition(p);
  }
  sizeFrame();
}

// Returns the city's node, building it at first sight with one child for the dot and one for the
// attack sign. Opacity cascades from the city node so that a blink run on it fades both. Without
// lyField the result is null and nothing is stored, so a later call tries again.
engine::Node* UIWarMiniMap::cityNode(double cityId, const core::Value& tmpl) {
  auto it = cityNodes.find(cityId);
  if (it != cityNodes.end()) return it->second.get();
  engine::Node* field = bound(*this, "lyField");
  if (!field) return nullptr;
  auto city = engine::Node::create();
  city->setCascadeOpacityEnabled(true);
  for (const char* part : {"ndDot", "ndBattle"}) {
    auto n = engine::Node::create();
    n->setName(part);
    n->setCascadeColorEnabled(true);
    n->setCascadeOpacityEnabled(true);
    city->addChild(n);
  }
  city->setPosition(
      {static_cast<float>(app::numberField(tmpl, "x") * kx), static_cast<float>(app::numberField(tmpl, "y") * ky)});
  field->addChild(city);
  cityNodes[cityId] = city;
  return city.get();
}

void UIWarMiniMap::onUpdate() {
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto& guide = *getApp().manager<guide::GuideWarMgr>();
  const std::vector<engine::Node*> legend = boundList(*this, "ndCountry");
  for (std::size_t i = 0; i < legend.size(); ++i) {
    if (!legend[i]) continue;
    engine::Node* dot = bound(*legend[i], "ndDot");
    setFrame(dot, "campaign/nationtips.png");
    tint(dot, CountryColor(static_cast<double>(i + 1)));
    setText(bound(*legend[i], "nationName"),
            core::toDisplayText(war.GetHomePlaceName(core::Value(static_cast<double>(i + 1)))));
  }
  std::set<double> fiefs;
  data.GetPlayerDataAll("warplyPowerCity")->forEach([&](const core::Value&, const core::Value& r) {
    fiefs.insert(app::numberField(r, "cityId"));
  });
  // In record-id order, so that a redraw repeats.
  std::map<double, core::Value> rows;
  data.GetPlayerDataAll("warcity")->forEach(
      [&](const core::Value&, const core::Value& r) { rows[app::numberField(r, "dataId")] = r; });
  // Starts again at 0 in each pass. A later record overrides an earlier one: if record 5 sets 1
  // and record 9 sets 2, the second activity panel is shown; at 0 none is.
  activity = 0;
  for (const auto& [id, rec] : rows) {
    const double cityId = app::numberField(rec, "cityId");
    const core::Value tmpl = war.GetWarMapTmpl(cityId);
    // Asked before cityNode, which adds the entry and would make the answer false.
    const bool firstSight = !cityNodes.count(cityId);
    engine::Node* city = cityNode(cityId, tmpl);
    if (!city) continue;
    // Ids below 1000 are meant for big cities; logged once, drawn as small.
    if (firstSight && cityId < 1000 && !war.IsWarBigCity(cityId))
      kLog.printError("find big city %d is not bigCity str %s val %s", static_cast<int>(core::clampWhole(cityId, 0)),
                      core::formatNumber(cityId).c_str(), core::formatNumber(cityId).c_str());
    // Ends a blink left from the last pass and restores full opacity, since the blink may have
    // stopped half faded. A city that still qualifies starts blinking again below.
    city->stopAllActions();
    city->setOpacity(255);
    engine::Node* dot = city->getChildByName("ndDot");
    const double kind = app::numberField(rec, "activityType");
    // The season map writes true, a table file 1.
    const core::Value lostField = app::recordField(tmpl, "isLost");
    const bool lost = lostField.isBool() ? lostField.asBool() : lostField.numberOr(0) == 1;
    const bool fief = fiefs.count(cityId) > 0;
    // Big cities put the fief icon first. While the guide runs, a city known to getGuideCity gets
    // no icon here, and one whose getOriginalCity is among the player's fiefs is left alone too;
    // the dot then keeps the frame it has.
    if (war.IsWarBigCity(cityId)) {
      if (fief) {
        setFrame(dot, "campaign/nationdots_home.png");
      } else if (!guide.isGuide) {
        SetMiniCityIcon(getApp(), dot, cityId);
      } else if (!guide.getGuideCity(cityId)) {
        const std::optional<double> real = guide.getOriginalCity(cityId);
        if (!real || !fiefs.count(*real)) SetMiniCityIcon(getApp(), dot, cityId);
      }
    } else {
      // This test comes before the monster one, so a lost city of kind 2 gets the blessed icon and
      // activity 1, though its tint below is still the one for -1.
      if (lost || kind == 1) {
        setFrame(dot, "campaign/nationdots_blessed.png");
        app::AnimationUtil::blinkFade(*city, 0.5f, 0);
        activity = 1;
      } else if (kind == 2) {
        setFrame(dot, "campaign/nationdots_monster.png");
        activity = 2;
      } else if (!guide.isGuide || !guide.getGuideCity(cityId)) {
        SetMiniCityIcon(getApp(), dot, cityId);
      }
    }
    if (fief || lost || kind == 2)
      tint(dot, CountryColor(-1));
    else
      tint(dot, CountryColor(app::numberField(rec, "countryId")));
    drawSign(cityId, *city, app::numberField(rec, "attackCountry"));
  }
  const std::vector<engine::Node*> kinds = boundList(*this, "lyActivity");
  for (std::size_t i = 0; i < kinds.size(); ++i) show(kinds[i], static_cast<int>(i + 1) == activity);
}

// Restarts a city's cycle of attackers when its mask changes. A new Sign holds no mask at all, so
// even a first mask of 0 gets past the comparison and clears the sign.
void UIWarMiniMap::drawSign(double cityId, engine::Node& city, double mask) {
  Sign& sign = signs[cityId];
  // The same mask keeps the cycle running where it is.
  if (sign.mask == mask) return;
  sign.mask = mask;
  engine::Node* battle = city.getChildByName("ndBattle");
  if (!battle) return;
  sign.cycle = attackCycle(mask);
  if (sign.cycle.countries.empty()) {
    sign.index = 0;
    app::ViewUtil::SetFrequenceCall(battle, kSignPeriod);
    battle->stopAllActions();
    app::PortraitUtil::SetIcon(battle, core::Value());
    return;
  }
  // The index starts at the cycle's scanned count and nextAttacker picks the first country from
  // there. switchSign is called directly so that the sign appears at once instead of after the
  // first 1.2 s.
  sign.index = sign.cycle.scanned;
  switchSign(cityId);
  app::ViewUtil::SetFrequenceCall(battle, kSignPeriod, [this, cityId] { switchSign(cityId); });
}

// Looks the node and the cycle up by id at each turn and gives up quietly if the cycle has become
// empty. The index counts from 1, hence the subtraction when reading countries.
void UIWarMiniMap::switchSign(double cityId) {
  auto node = cityNodes.find(cityId);
  auto sign = signs.find(cityId);
  if (node == cityNodes.end() || sign == signs.end() || sign->second.cycle.countries.empty()) return;
  engine::Node* battle = node->second->getChildByName("ndBattle");
  if (!battle) return;
  Sign& s = sign->second;
  s.index = nextAttacker(s.cycle, s.index);
  const int country = s.cycle.countries[static_cast<std::size_t>(s.index - 1)];
  setFrame(battle, "campaign/nationattack.png");
  tint(battle, CountryColor(country));
  battle->stopAllActions();
  battle->setOpacity(0);
  battle->setScale(0.7f);
  // Fades in for 0.3 s, then grows from 0.7 to 1.5 over 0.7 s while it holds for 0.4 s and fades
  // out in 0.3 s. That makes 1.0 s, which fits the 1.2 s period with 0.2 s of nothing between two
  // signs.
  battle->runAction(engine::Sequence::create(
      {engine::FadeTo::create(0.3f, 255),
       engine::Spawn::create(
           {engine::Sequence::create({engine::DelayTime::create(0.4f), engine::FadeTo::create(0.3f, 0)}),
            engine::ScaleTo::create(0.7f, 1.5f)})}));
}

void UIWarMiniMap::SetMiniCityIcon(app::MyApp& app, engine::Node* node, double cityId) {
  if (!node) return;
  // The icons' sheet, also for views that draw them without the minimap open.
  engine::assets::SpriteFrameCache::instance().addSpriteFrames(kSheet);
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  auto& war = *app.manager<CampaignMapMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  auto city = warCityRecord(data, cityId);
  // The marked city is tested before the size, so a small city can get these icons too. The "own"
  // picture needs a city record with the viewer's country; without a record the other one is used.
  if (mine.record && app::numberField(mine.record, "signCityId") == cityId) {
    const bool own = city && app::numberField(city, "countryId") == mine.id;
    setFrame(node, own ? "campaign/dacheng9.png" : "campaign/dacheng8.png");
  } else if (war.IsWarBigCity(cityId)) {
    const core::Value level = app::recordField(war.GetWarMapTmpl(cityId), "level");
    setFrame(node, "campaign/" + core::toDisplayText(team::LogicGlobalDef::War_Mini_Map_Icon()->get(level)) + ".png");
  } else {
    setFrame(node, "campaign/xiaocheng.png");
  }
}

void registerUIWarMiniMap() { app::registerView<UIWarMiniMap>(UIWarMiniMap::kViewName); }

}  // namespace campaignmap
