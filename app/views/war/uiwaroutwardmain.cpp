/*
 * Shows the battle at one city's gate from synced player records: the wall, the garrison, the
 * queue of attackers and the player's own team slots. Record listeners and scrolling call the
 * Update methods, which compare the records with what is on screen and change the difference.
 * gate_ holds the last known gate record even after the data has dropped it, so that the end of
 * the battle can be recognised, and it is emptied once that end is handled. Raids are polled every
 * frame: played_ names the raid on show, and playing_ holds back the next step until an animation
 * has ended. Late callbacks check alive_, which is released at cleanup.
 */
#include "app/views/war/uiwaroutwardmain.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/citybattle/fieldsteps.hpp"
#include "app/models/citybattle/messages.hpp"
#include "app/models/citybattle/records.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/war/citykit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;

namespace {

const core::LogDomain kLog("waroutward");

// Null while no player data manager is registered; callers test for it before use.
playerdata::PlayerDataMgr* dataOf(app::MyApp& app) { return app.managerIfAny<playerdata::PlayerDataMgr>().get(); }

void placeAtX0(engine::Node* n) {
  if (n) n->setPosition({0, n->getPosition().y});
}

}  // namespace

// Wraps a callback so that it does nothing once alive_ is released. The weak pointer is tested at
// the call and not at the wrapping, which is what lets a pending animation or timer end after the
// scene is gone.
std::function<void()> UIWarOutwardMain::guard(std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  return [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  };
}

core::Value UIWarOutwardMain::gateRecord() const { return cityRecordOf(getApp(), "warcitygatebattle", cityId_); }

core::Value UIWarOutwardMain::cityRecord() const { return cityRecordOf(getApp(), "warcity", cityId_); }

// Three outcomes: no value when there is no gate, no data or no record for this player, otherwise
// the stored number, which may be 0. Callers get "not known" and "off" as different answers.
std::optional<double> UIWarOutwardMain::isAuto() const {
  auto* data = dataOf(getApp());
  if (!data || !gate_) return std::nullopt;
  auto f =
      recordFilter({{"battleId", core::Value(app::numberField(gate_, "dataId"))}, {"joinPlayerId", data->m_nPlayerID}});
  const core::Value r(data->GetPlayerDataOne("warcityIsAuto", f.get()));
  if (r.isNil()) return std::nullopt;
  return app::numberField(r, "isAuto");
}

// A missing marker gives the origin (0, 0), so positions derived from it stay defined.
engine::Vec2 UIWarOutwardMain::place(const char* name, int index) {
  engine::Node* n = bound(*this, name, index);
  return n ? n->getPosition() : engine::Vec2{};
}

// Columns run to the left from the first marker, and the row picks one of the markers for its
// height. With the first marker at x 1000 and a team width of 150, column 2 and row 1 give x 700
// and the y of marker 2.
engine::Vec2 UIWarOutwardMain::queuePlace(int showPos) {
  const citybattle::QueueCell cell = citybattle::queueCell(showPos);
  const engine::Vec2 first = place("ndPosAtk", 1);
  return {first.x - static_cast<float>(cell.column * teamViewW_), place("ndPosAtk", cell.row + 1).y};
}

// Returns an empty reference if the layer or the view can't be had, so callers test the result.
// The depth is the distance below attackPosYMax_: with 301, a team at y 300 gets 1 and one at y
// 100 gets 201, in front of it. attackPosYMax_ therefore has to be set before the first sprite is
// made.
core::Ref<UIWarOutWardNode> UIWarOutwardMain::makeSprite(double side, const core::Value& team, engine::Vec2 at) {
  engine::Node* layer = bound(*this, "teamRootNode");
  if (!layer) return {};
  const core::Value args[] = {core::Value(side), team, core::Value(attackPosYMax_)};
  core::Ref<UIWarOutWardNode> sprite(
      dynamic_cast<UIWarOutWardNode*>(getApp().createView(UIWarOutWardNode::kViewName, core::Args(args, 3)).get()));
  if (!sprite) return {};
  sprite->setPosition(at);
  // Three rows share the field's height: the teams stand smaller here.
  sprite->setScale(kTeamScale);
  // Lower sprites stand in front.
  layer->addChild(sprite, static_cast<int>(std::lround(attackPosYMax_ - at.y)));
  return sprite;
}

// The order of steps matters: markers and tiles are measured before anything moves them, the
// measures are ready before sprites are placed, and gate_ is looked up before the first round of
// updates, several of which return early without it.
void UIWarOutwardMain::onCreate(core::Args args) {
  cityId_ = core::arg(args, 0).numberOr(0);
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  warMapTmpl_ = war ? war->GetWarMapTmpl(cityId_) : core::Value();
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [] { app::ViewStack::openBottom(); });
  // One of the two shows, by owner; both send armies to this city.
  for (const char* name : {"btAtk", "btDef"})
    onClick(bound(*this, name), [this] {
      if (core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>())
        war->triggerWarCityOpt(campaignmap::CampaignMapMgr::CityOpt::MOVEARMY, cityId_);
    });

  if (engine::Node* holder = bound(*this, "nddurable")) {
    float_ = core::Ref<UIWarbattleDurable>(
        dynamic_cast<UIWarbattleDurable*>(getApp().createView(UIWarbattleDurable::kViewName).get()));
    // Without the holder or the view float_ stays empty, and later losses of durability change the
    // bar without a floating number.
    if (float_) holder->addChild(float_);
  }
  UpdateLostCityDevote();
  const core::Value settings = war ? war->GetWarCityCofig() : core::Value();
  fillText(bound(*this, "lbReduce"), {core::Value(app::numberField(settings, "reducedurable"))});

  if (auto* img = dynamic_cast<engine::ui::ImageView*>(bound(*this, "defbg"))) {
    img->loadTexture("combat/map/background/1007.jpg");
    img->setAnchorPoint({0, 0.5f});
  }
  if (auto* img = dynamic_cast<engine::ui::ImageView*>(bound(*this, "wallbg")))
    img->loadTexture("combat/map/background/1005.png");
  for (engine::Node* tile : boundList(*this, "attackbg"))
    if (auto* img = dynamic_cast<engine::ui::ImageView*>(tile)) img->loadTexture("combat/map/background/1006.jpg");
  const std::vector<engine::Node*> tiles = boundList(*this, "attackbg");
  if (tiles.size() >= 2 && tiles[0] && tiles[1]) {
    // Start and spacing are taken from the layout before UpdateViewPort moves the tiles. They run
    // to the left, so the first minus the second is the width: 900 and 300 give 600.
    attackBgX_ = tiles[0]->getPosition().x;
    attackBgW_ = tiles[0]->getPosition().x - tiles[1]->getPosition().x;
  }
  // One above the first marker's height, so a team standing on that marker gets depth 1.
  attackPosYMax_ = place("ndPosAtk", 1).y + 1;

  // The garrison: not scaled to the season's level here.
  const double owner = app::numberField(cityRecord(), "countryId");
  auto* data = dataOf(getApp());
  auto wf = recordFilter({});
  const core::Value season = data ? core::Value(data->GetPlayerDataOne("wartime", wf.get())) : core::Value();
  const core::Value entries = citybattle::garrisonEntries(warMapTmpl_, app::numberField(season, "oreLevel"),
                                                          war ? war->GetWarCityArmyTmpl(cityId_) : core::Value());
  core::Ref<combatteam::CombatTeamMgr> teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  int k = 0;
  for (double teamId : citybattle::garrisonTeams(entries)) {
    core::Value team = teams ? teams->GetTeamInfoByTmpl(core::Value(teamId)) : core::Value();
    // The marker number grows only for teams that were found, so the garrison stands without gaps:
    // if the second of three ids has no template, the third team takes marker 2.
    if (!team.isTable()) continue;
    team.asTable().set("countryId", core::Value(owner));
    if (core::Ref<UIWarOutWardNode> s = makeSprite(-1, team, place("ndPosDef", ++k))) defTeamList_.push_back(s);
  }

  // Marker 4 begins the second column, as a column holds three rows. Its distance from marker 1 is
  // the column width that queuePlace and the visible range calculations use.
  teamViewW_ = place("ndPosAtk", 1).x - place("ndPosAtk", 4).x;
  engine::Node* field = bound(*this, "ndBg");
  // The field's x before any scrolling. fieldRange measures the scroll distance against it.
  moveNodeX_ = field ? field->getPosition().x : 0;
  if (field) {
    auto touch = engine::Node::create();
    if (engine::Node* holder = bound(*this, "teamNode")) holder->addChild(touch);
    scroller_ = app::WorldMapViewUtil::create(
        field, touch.get(), 600, 560, [this](double) { UpdateViewPort(); }, [] {});
    app::WorldMapViewUtil::ViewPort start;
    start.x = 0;
    scroller_->SetCameraViewPort(start, false);
  }

  using Tags = app::ViewUtil::PlayerDataTags;
  const auto each = [this](const Tags& tags, std::function<void()> fn) {
    app::ViewUtil::ListenPlayerDataChange(this, tags, [fn](const core::Value&, const core::Value&) { fn(); });
  };
  each(Tags{"warcitygatebattle", "warcity"}, [this] { UpdateWarcitygatebattle(); });
  // Besides redrawing, this is how a gate record that arrives after the scene has opened gets into
  // gate_, because UpdateInfo picks it up while gate_ is empty.
  each(Tags{"wararmy", "team", "warbattleteam", "warcitygatebattle"}, [this] { UpdateInfo(); });
  each(Tags{"warcityIsAuto"}, [this] { UpdateIsAuto(); });
  each(Tags{"lostdevote"}, [this] { UpdateLostCityDevote(); });
  // Unlike the listeners above, this one needs the changed rows themselves, because a deletion is
  // recognised from them.
  app::ViewUtil::ListenPlayerDataChange(this, Tags{"assasinpos"},
                                        [this](const core::Value&, const core::Value& rows) { onAssasinPos(rows); });

  show(bound(*this, "imgok"), false);
  if (war) {
    // Watching lasts as long as the scene. The cleanup handler keeps the manager and the city id
    // as its own copies, so it doesn't read the scene's members to end the watch.
    war->WatchCityBattle(cityId_, true);
    const double city = cityId_;
    addHandler(engine::Node::Event::Cleanup, [war, city] { war->WatchCityBattle(city, false); });
    // Dropped before UpdateViewPort asks for the first screens, so those requests don't carry
    // change ids kept from an earlier visit.
    war->ClearBattleScreenChangeId();
  }
  const core::Value gate = gateRecord();
  // Set before the updates below: isAuto, UpdateTeamAry and UpdateAttackNode have nothing to work
  // on while gate_ is empty.
  if (gate.isHost()) gate_ = core::Ref<core::HostObject>(&gate.asHost());
  onClick(bound(*this, "automateButton"), [this] {
    if (auto* d = dataOf(getApp())) citybattle::reqAutoBattle(d->m_nPlayerID.numberOr(0), cityId_);
  });
  UpdateInfo();
  UpdateIsAuto();
  UpdateWarcitygatebattle();
  UpdateViewPort();
  if (engine::Node* spot = bound(*this, "attackNode")) {
    std::weak_ptr<bool> alive = alive_;
    spot->scheduleUpdate([this, alive](float) {
      if (!alive.expired()) ScheduleUpdatePlayAssasin();
    });
  }
  // Callbacks still under way drop out once the scene is gone.
  addHandler(engine::Node::Event::Cleanup, [this] { alive_.reset(); });
}

void UIWarOutwardMain::drawHeader(const core::Value& gate, const core::Value& city) {
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const citybattle::CountryName nameOf = [&](double id) {
    return war ? core::toDisplayText(war->GetHomePlaceName(core::Value(id))) : std::string();
  };
  const double owner = app::numberField(city, "countryId");
  // Draws one side of the header. The tag, "Def" or "Atk", completes the node names, so both sides
  // need nodes named alike in the layout.
  const auto side = [&](const char* tag, const char* icon, const citybattle::SideHead& head,
                        core::Ref<app::ViewBase>& flag) {
    if (engine::Node* n = bound(*this, std::string("ndIcon") + tag)) portrait::SetIcon(n, core::Value(icon));
    engine::Node* holder = bound(*this, std::string("ndFlag") + tag);
    // A fresh flag each header update, in place of the last one.
    if (flag) flag->removeFromParent();
    flag = holder ? getApp().createView(kFlagView) : core::Ref<app::ViewBase>();
    if (flag) {
      holder->addChild(flag);
      flag->invoke("onUpdate", core::Value(recordFilter({{"width", core::Value(0)}, {"height", core::Value(0)}})),
                   core::Value(head.flag));
    }
    setText(bound(*this, std::string("lbCountryName") + tag), head.name);
  };
  side("Def", "other/defence1", citybattle::defenderHead(owner, nameOf), flagDef_);
  side("Atk", "other/attack1", citybattle::gateAttackerHead(app::recordField(city, "attackCountry"), nameOf), flagAtk_);
  fillText(bound(*this, "lbArmyAmtAtk"), {core::Value(app::numberField(gate, "attackAmt"))});

  auto* data = dataOf(getApp());
  // The owner's own people get the defend button, and others get the attack button and the
  // automatic battle block. Without player data the viewer counts as not belonging to the owner.
  const bool own = data && playerdata::warCountry(*data).is(owner);
  show(bound(*this, "btAtk"), !own);
  show(bound(*this, "btDef"), own);
  show(bound(*this, "ndAuto"), !own);
  // Only one of the two buttons shows, so the visible one is moved to x 0 and its height is kept.
  placeAtX0(bound(*this, own ? "btDef" : "btAtk"));

  auto hf = recordFilter({{"cityId", core::Value(cityId_)}});
  const core::Value holy = data ? core::Value(data->GetPlayerDataOne("holycity", hf.get())) : core::Value();
  show(bound(*this, "lbHoly"), !holy.isNil());
  if (!holy.isNil()) {
    if (core::Ref<currency::CurrencyManager> money = getApp().managerIfAny<currency::CurrencyManager>())
      money->SetCurrency(core::clampWhole<int>(app::recordField(holy, "rwdParam"), 0),
                         app::numberField(holy, "rwdAmount"), bound(*this, "ndHolyRwdType"),
                         boundText(*this, "ndHolyRwdVal"), nullptr);
  }
  showCityMarks(*this, warMapTmpl_, city);
}

// Waits for a gate record if there is none yet. Once gate_ is set the drawing goes on from it,
// even when the data no longer holds the record.
void UIWarOutwardMain::UpdateInfo() {
  if (!gate_) {
    const core::Value g = gateRecord();
    if (!g.isHost()) return;
    gate_ = core::Ref<core::HostObject>(&g.asHost());
  }
  const core::Value gate(gate_);
  drawHeader(gate, cityRecord());
  UpdateTeamAry();
  // How far the field scrolls to the left depends on the gate's "posamount", so the bounds are set
  // anew with each update.
  if (scroller_) {
    scroller_->UpdateWidth(citybattle::kScrollRight, citybattle::scrollLeftBound(app::numberField(gate, "posamount")));
  }
  UpdateAttackNode();
}

void UIWarOutwardMain::UpdateTeamAry() {
  const core::Value city = cityRecord();
  if (city.isNil() || !gate_) return;
  core::Ref<team::TeamManager> teams = getApp().managerIfAny<team::TeamManager>();
  std::vector<core::Ref<core::HostObject>> all;
  if (teams) all = teams->GetAllTeams();
  const std::vector<engine::Node*> slots = boundList(*this, "team");
  // Slots beyond the number of teams get an empty value, which drawSlot clears. With five slots
  // and three teams, the last two are emptied.
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) drawSlot(*slots[i], i < all.size() ? core::Value(all[i]) : core::Value());
}

// A slot shows its team in two cases: the army stands in this city, or it is marching here.
// Otherwise the slot is cleared. A "warbattleteam" record for a team standing here also puts it in
// the gate queue and gives its place.
void UIWarOutwardMain::drawSlot(engine::Node& slot, const core::Value& team) {
  auto* data = dataOf(getApp());
  const double now = serverNow();
  core::Value army, fighter;
  if (!team.isNil() && data) {
    const core::Value teamId(app::numberField(team, "dataId"));
    auto af = recordFilter({{"armyPlayerId", data->m_nPlayerID}, {"teamId", teamId}});
    army = core::Value(data->GetPlayerDataOne("wararmy", af.get()));
  }
  bool shown = false, inGate = false, marching = false;
  double armyId = 0, inQueue = 0, cold = 0, arrival = 0;
  std::optional<double> battlePlace;
  if (!army.isNil()) {
    if (app::numberField(army, "cityId") == cityId_) {
      shown = true;
      armyId = app::numberField(army, "dataId");
      inQueue = app::numberField(army, "isInQueue");
      cold = app::numberField(army, "gateColdTime");
      auto bf = recordFilter(
          {{"armyPlayerId", data->m_nPlayerID}, {"teamId", core::Value(app::numberField(team, "dataId"))}});
      fighter = core::Value(data->GetPlayerDataOne("warbattleteam", bf.get()));
      inGate = !fighter.isNil();
      if (inGate) battlePlace = app::numberField(fighter, "showPos");
    } else if (const std::optional<citybattle::March> m = citybattle::marchEnd(army);
               m && static_cast<double>(m->city) == cityId_) {
      shown = marching = true;
      arrival = m->arrival;
    }
  }
  engine::Node* head = bound(slot, "nodeIcon");
  engine::Node* tired = bound(slot, "bgTired");
  engine::Node* raid = bound(slot, "attackNode");
  show(bound(slot, "lyTime"), marching);
  if (marching)
    if (engine::Node* time = bound(slot, "lbTime")) app::TimeUtil::SetTimeCountDown(*time, {}, arrival);
  if (!shown) {
    for (const char* n : {"btRetreat", "lbStatus", "imgAdd"}) show(bound(slot, n), false);
    show(tired, false);
    show(raid, false);
    // A slot can lose its team while the fatigue count-down runs. Unless it is stopped, its tick
    // would go on writing the old team's fatigue into the emptied slot.
    if (tired) app::TimeUtil::StopTimeCountDown(*tired);
    if (head) portrait::SetIcon(head, core::Value());
    return;
  }
  show(bound(slot, "lbStatus"), true);
  setText(bound(slot, "lbStatus"), citybattle::slotStatus(battlePlace, marching));
  for (const char* n : {"btRetreat", "imgAdd", "matchText"}) show(bound(slot, n), false);
  showTeamHead(getApp(), head, team);

  // Fatigue, redrawn each second while it lasts.
  const auto drawTired = [&slot, team](double at) {
    // Label and bar treat the value differently: 120 is written as it is beside the 100, but the
    // bar stops at 100. Fractions are rounded down for the bar, so 87.6 fills it to 87.
    const double v = citybattle::fatigue(team, at);
    engine::Node* label = bound(slot, "lbTired");
    fillText(label, {core::Value(v), core::Value(100)});
    if (label) app::QualityUtil::SetTiredColor(*label, v);
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(slot, "tiredBar")))
      bar->setPercent(static_cast<float>(std::floor(std::min(v, 100.0))));
  };
  show(tired, true);
  drawTired(now);
  const double tiredTime = app::numberField(team, "tiredTime");
  // The slot node itself carries the count-down. When fatigue no longer changes, an earlier
  // count-down is stopped and the single drawing above stands.
  if (tired) {
    if (tiredTime > now)
      app::TimeUtil::SetTimeCountDown(*tired, {}, tiredTime, {}, [drawTired](std::int64_t) { drawTired(serverNow()); });
    else
      app::TimeUtil::StopTimeCountDown(*tired);
  }

  // The cooldown counts only for a team in the gate queue. For others the stored time has no
  // effect on the raid button.
  const bool cooling = inGate && cold > now;
  const citybattle::RaidControl rc = citybattle::raidControl(inGate, isAuto(), cooling, inQueue);
  show(raid, rc.shown);
  if (!raid) return;
  show(bound(slot, "cdText"), rc.cooldown);
  show(bound(slot, "cdTime"), rc.cooldown);
  show(bound(slot, "attackText"), !rc.cooldown);
  engine::Node* cd = bound(slot, "cdTime");
  if (rc.cooldown) {
    // An empty handler takes the place of the raid request, so a tap during the cooldown sends
    // nothing. When the count-down ends, UpdateTeamAry draws the slot again and the working
    // handler comes back.
    onClick(bound(slot, "attackBtn"), [] {});
    if (cd) app::TimeUtil::SetTimeCountDown(*cd, {}, cold, guard([this] { UpdateTeamAry(); }));
    return;
  }
  if (cd) app::TimeUtil::StopTimeCountDown(*cd);
  // The army id is fixed at drawing time. If the slot goes to another team, the redraw has to set
  // the handler again, which it does whenever the button shows without a cooldown.
  onClick(bound(slot, "attackBtn"), [this, armyId] {
    auto* d = dataOf(getApp());
    if (d) citybattle::reqInBattleList(d->m_nPlayerID.numberOr(0), cityId_, armyId);
  });
}

// Gives the visible stretch in the field's own measure, from how far it was scrolled. At rest with
// a width of 1280 it is -640 to 640; with the field moved 500 to the right it is -1140 to 140.
void UIWarOutwardMain::fieldRange(double& left, double& right) {
  const double width = engine::Director::instance().getVisibleSize().width;
  engine::Node* field = bound(*this, "ndBg");
  left = moveNodeX_ - (field ? field->getPosition().x : moveNodeX_) - width / 2;
  right = left + width;
}

void UIWarOutwardMain::UpdateAttackNode() {
  auto* data = dataOf(getApp());
  if (!gate_ || !data) return;
  std::map<int, core::Value> byPlace;
  auto f = recordFilter({{"cityId", core::Value(cityId_)}, {"isDefence", core::Value(0)}});
  if (core::Ref<core::Table> all = data->GetPlayerDataAll("warbattleteam", f.get()))
    all->forEach([&](const core::Value&, const core::Value& r) {
      // The raiding team is drawn by raidSprite_ and not in the queue, so its record is left out
      // while its raid is on show; otherwise it would stand in both.
      if (played_ && app::numberField(r, "dataId") == *played_) return;
      // Keyed by place, so if two records claim the same place the one visited later is kept.
      // Places are limited to 0 to 100000.
      byPlace[core::clampWhole<int>(app::recordField(r, "showPos"), 0, {0, 100000})] = r;
    });
  double left = 0, right = 0;
  fieldRange(left, right);
  const citybattle::PlaceRange range = citybattle::shownPlaces(place("ndPosAtk", 1).x, teamViewW_, left, right);
  // Remembered for the volley, which throws from the places outside this range.
  teamShowPosMin_ = range.first;
  teamShowPosMax_ = range.last;
  // Only visible places are compared. A team without a sprite gets one, and a sprite without a
  // team plays its death and leaves the map. A place that has both keeps its sprite, and sprites
  // outside the range aren't touched.
  for (int p = range.first; p <= range.last; ++p) {
    const auto team = byPlace.find(p);
    const auto sprite = teamViewMap_.find(p);
    if (team != byPlace.end() && sprite == teamViewMap_.end()) {
      if (core::Ref<UIWarOutWardNode> s = makeSprite(1, team->second, queuePlace(p))) {
        s->doTeamShow();
        teamViewMap_[p] = s;
      }
    } else if (team == byPlace.end() && sprite != teamViewMap_.end()) {
      sprite->second->doTeamDead();
      teamViewMap_.erase(sprite);
    }
  }
}

// Runs after scrolling and once at creation. Sprites, wall and ground tiles are brought in line
// with the visible stretch first; the requests for battle data come last and need a gate.
void UIWarOutwardMain::UpdateViewPort() {
  UpdateAttackNode();
  const float width = engine::Director::instance().getVisibleSize().width;
  // The wall side is hidden once its origin has moved past the right edge of the screen.
  if (engine::Node* def = bound(*this, "ndDef")) show(def, def->convertToWorldSpace({0, 0}).x < width);
  double left = 0, right = 0;
  fieldRange(left, right);
  const std::vector<engine::Node*> tiles = boundList(*this, "attackbg");
  const citybattle::TileCover cover =
      citybattle::attackTiles(attackBgX_, attackBgW_, left, right, static_cast<int>(tiles.size()));
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i]) continue;
    // A few tiles stand in for a long ground by moving along with the view. With a start of 900, a
    // width of 600 and first at 2, tile 1 goes to 900 - 2 * 600 = -300 and tile 2 to -900.
    const int n = static_cast<int>(i) + 1;
    show(tiles[i], n <= cover.shown);
    tiles[i]->setPosition(
        {static_cast<float>(attackBgX_ - (n + cover.first - 1) * attackBgW_), tiles[i]->getPosition().y});
  }
  if (!gate_) return;
  engine::Node* root = bound(*this, "teamRootNode");
  // The middle of the screen in the sprites' own coordinates, because the places it is compared
  // with are measured there.
  const double centre = root ? root->convertToNodeSpace({width / 2, 0}).x : 0;
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value settings = war ? war->GetWarCityCofig() : core::Value();
  const std::set<int> want =
      citybattle::wantedScreens(place("ndPosAtk", 1).x, teamViewW_, centre, app::numberField(gate_, "attackAmt"),
                                app::numberField(settings, "screennum"));
  // Only screens that weren't wanted last time are requested: going from 1 and 2 to 2 and 3 asks
  // for 3 alone. Before the first round showScreen_ is empty, so the whole set is requested.
  for (int s : want)
    if (!showScreen_ || !showScreen_->count(s)) {
      const double changeId = war ? war->GetBattleScreenChangeId(s).value_or(0) : 0;
      citybattle::reqSeeScreen(s, changeId);
    }
  showScreen_ = want;
}

// Draws the wall from the value wall_ gives out, then decides whether the battle has ended. The
// shown value and the record's durability are kept apart, because wall_ is also told whether a
// raid is on show.
void UIWarOutwardMain::UpdateWarcitygatebattle() {
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value city = cityRecord();
  const double full = app::numberField(warMapTmpl_, "durable");
  if (!city.isNil()) {
    const core::Value settings = war ? war->GetWarCityCofig() : core::Value();
    const std::optional<double> loss = wall_.update(app::numberField(city, "durable"), played_.has_value(),
                                                    app::numberField(settings, "reducedurable"));
    if (loss && float_)
      float_->Show(*loss,
                   war ? app::numberField(war->GetWarCityBuildingPowerTmpl(cityId_), "hitgatecountrydevote") : 0);
  }
  const double shown = wall_.shown().value_or(0);
  fillText(bound(*this, "lastingText"), {core::Value(shown), core::Value(full)});
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "lastingBar")))
    bar->setPercent(static_cast<float>(citybattle::wallBarPercent(shown, full)));
  const bool broken = citybattle::wallBroken(shown, full);
  portrait::SetSkeletonAnima(bound(*this, "wallAnimationNode"),
                             broken ? "skeleton/ui/warbadblast" : "skeleton/ui/warwall", "effect3");
  // A broken wall flies no flag: an empty skeleton name takes the flag's animation away.
  portrait::SetSkeletonAnima(bound(*this, "flagAnimationNode"),
                             broken ? std::nullopt : std::optional<std::string>("skeleton/ui/warwallflag"), "effect");

  // An end is judged only for a battle that was seen here. With gate_ empty, a missing record just
  // means that no battle is on.
  if (!gate_) return;
  const core::Value now = gateRecord();
  switch (citybattle::gateEnd(now.isHost(), shown, app::numberField(city, "durable"))) {
    case citybattle::GateEnd::Fallen: {
      app::toasts().show(citybattle::kGateFallen, true);
      // Emptied before the delay, so a further data change in the meantime doesn't announce the
      // fall and schedule the scene change again.
      gate_ = nullptr;
      const double id = cityId_;
      runAction(engine::Sequence::create({engine::DelayTime::create(kInnerDelay), engine::CallFunc::create(guard([id] {
                                            if (!app::hasService<app::SceneEntry>()) return;
                                            const core::Value arg(id);
                                            app::sceneEntry().enterScene(kInnerView, core::Args(&arg, 1));
                                          }))}));
      return;
    }
    case citybattle::GateEnd::Standing: {
      // The result view needs the record, so it is kept in a local value before gate_ is emptied
      // against a second run.
      const core::Value last(gate_);
      gate_ = nullptr;
      openBattleResult(getApp(), last, std::nullopt);
      return;
    }
    case citybattle::GateEnd::Running: break;
  }
  // The battle goes on, so the newest record takes over. It comes before UpdateIsAuto, which looks
  // its record up by the gate's "dataId".
  if (now.isHost()) gate_ = core::Ref<core::HostObject>(&now.asHost());
  UpdateIsAuto();
  const double atk = app::numberField(gate_, "atkDataId");
  // Others are told only when the manager answers true for this attacker, so the same gate record
  // doesn't lead to a message at every update by itself.
  if (atk > 0 && war && war->SetAssasinBattleTeam(atk)) app::ViewUtil::DispatchPlayerDataChange("assasinBattleResult");
}

void UIWarOutwardMain::UpdateIsAuto() {
  if (!gate_) return;
  show(bound(*this, "imgok"), citybattle::autoTickShown(isAuto()));
}

void UIWarOutwardMain::UpdateLostCityDevote() {
  auto* data = dataOf(getApp());
  auto cf = recordFilter({{"cityId", core::Value(cityId_)}});
  const bool lost = data && data->GetPlayerDataOne("lostcity", cf.get());
  show(bound(*this, "shengyou"), lost);
  // Past this line the data manager is known to exist, because lost is true only with one; the use
  // of data below relies on that.
  if (!lost) return;
  onClick(bound(*this, "rankinfo"), [this] {
    // The running scene is looked up at the tap, so the ranking view opens on whatever scene is
    // current then.
    engine::Node* scene = engine::Director::instance().getRunningScene();
    const core::Value parent = scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value();
    getApp().createView(kLostCityView, core::Args(&parent, 1));
  });
  auto df = recordFilter({{"warPlayerId", data->m_nPlayerID}});
  const core::Value devote(data->GetPlayerDataOne("lostdevote", df.get()));
  fillText(bound(*this, "contribution"), {core::Value(devote.isNil() ? 0 : app::numberField(devote, "devote"))});
}

// ---- the raid playback ----

void UIWarOutwardMain::ScheduleUpdatePlayAssasin() {
  if (playing_) return;
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  auto* data = dataOf(getApp());
  if (!war || !data) return;
  const campaignmap::CampaignMapMgr::AssasinEntry* front = war->AssasinBattleTeamFront();
  if (!played_) {
    if (!front) return;
    const double id = front->battleTeamId;
    core::Ref<core::HostObject> record = data->GetPlayerData("warbattleteam", id);
    if (!record) {
      // Retried every frame; said once.
      if (missingLogged_.insert(id).second)
        kLog.info("can't find assasin battle team %s", core::formatNumber(id).c_str());
      return;
    }
    startRaid(id, core::Value(record));
    return;
  }
  // The raid on show still has to be the manager's front entry. Only then does a result belong to
  // it.
  const bool ours = front && front->battleTeamId == *played_;
  if (ours && front->result) {
    // The entry is taken off only once it has a result. Until then it stays in front and is looked
    // at again in the next frame.
    const std::optional<campaignmap::CampaignMapMgr::AssasinEntry> e = war->AssasinBattleTeamPop();
    // Set before the ending is played, because raidLost can finish at once and clear the flag.
    // Setting it afterwards would block the playback for good.
    playing_ = true;
    if (e && e->result && *e->result == 1)
      raidWon(e->devote.value_or(0));
    else
      raidLost();
  } else if (!ours) {
    // Dropped by the manager: lost, nothing popped.
    playing_ = true;
    raidLost();
  }
}

// Brings the attacker from its queue place to the raid spot and the leader of the defenders to
// face it. played_ is set first, so from here on UpdateAttackNode leaves this team out of the
// queue.
void UIWarOutwardMain::startRaid(double battleTeamId, const core::Value& record) {
  played_ = battleTeamId;
  playing_ = true;
  missingLogged_.erase(battleTeamId);
  const int pos = core::clampWhole<int>(app::recordField(record, "showPos"), 0, {0, 100000});
  auto make = guard([this, record] {
    engine::Node* spot = bound(*this, "attackNode");
    raidSprite_ = makeSprite(1, record, spot ? spot->getPosition() : engine::Vec2{});
    if (!raidSprite_) {
      // Without a sprite the flag is released at once, but played_ stays, so the result is still
      // awaited and handled without a figure.
      playing_ = false;
      return;
    }
    raidSprite_->setDefaultAnima("attack");
    raidSprite_->doTeamShow(guard([this] { playing_ = false; }));
  });
  if (const auto it = teamViewMap_.find(pos); it != teamViewMap_.end()) {
    core::Ref<UIWarOutWardNode> queued = it->second;
    // Taken out of the map before its death plays, so queue updates no longer see the sprite. The
    // raiding sprite is made only when that animation has ended, which keeps the team from
    // appearing twice.
    teamViewMap_.erase(it);
    queued->doTeamDead(make);
  } else {
    make();
  }
  if (UIWarOutWardNode* l = leader()) {
    engine::Node* spot = bound(*this, "defNode");
    if (spot) l->doTeamTrans(spot->getPosition());
    l->setDefaultAnima("attack");
  }
}

// Plays a won raid as a chain: the critical hit, then the wall's loss with its sound, then the
// blast, then the attacker's exit. Each stage starts in the end callback of the one before, and
// playing_ is released only by the last.
void UIWarOutwardMain::raidWon(double devote) {
  app::toasts().show(app::Localization::GetDescText(citybattle::kRaidDevote, core::Value(devote)), true);
  if (UIWarOutWardNode* l = leader()) {
    core::Ref<UIWarOutWardNode> keep(l);
    const engine::Vec2 home = place("ndPosDef", 1);
    // The leader is first put two team widths to the right of its place and then walks home: with
    // the place at x 200 and a width of 160 it starts from 520. The captured reference keeps the
    // sprite alive until the callback.
    l->doTeamTrans({home.x + static_cast<float>(2 * teamViewW_), home.y}, [keep, home] {
      keep->setDefaultAnima("idle");
      keep->doTeamMove(home);
    });
  }
  std::weak_ptr<bool> alive = alive_;
  portrait::SetSkeletonAnima(bound(*this, "critNode"), "skeleton/ui/warcrit", "effect",
                             core::function([this, alive](core::Args) {
                               if (alive.expired()) return core::Value();
                               // Cleared before the wall is updated, so wall_ is told that no raid
                               // is on show any more.
                               played_.reset();
                               UpdateWarcitygatebattle();
                               app::music().playEffect(kCritSound);
                               portrait::SetSkeletonAnima(bound(*this, "critblastNode"), "skeleton/ui/warcritblast",
                                                          "effect", core::function([this, alive](core::Args) {
                                                            if (alive.expired()) return core::Value();
                                                            const auto done = guard([this] {
                                                              playing_ = false;
                                                              UpdateAttackNode();
                                                            });
                                                            // Moving the reference out empties raidSprite_ right
                                                            // away, so the next raid finds the member free even
                                                            // while this sprite's exit is still playing.
                                                            core::Ref<UIWarOutWardNode> raid = std::move(raidSprite_);
                                                            if (raid)
                                                              raid->doTeamDead(done);
                                                            else
                                                              done();
                                                            return core::Value();
                                                          }));
                               return core::Value();
                             }));
}

// Plays a lost raid, and also one that the manager dropped. The attacker leaves at once, and the
// raid counts as over when the leader is back at its place.
void UIWarOutwardMain::raidLost() {
  if (core::Ref<UIWarOutWardNode> raid = std::move(raidSprite_)) raid->doTeamDead();
  const auto done = guard([this] {
    played_.reset();
    playing_ = false;
  });
  UIWarOutWardNode* l = leader();
  // With no leader there is no animation to wait for, so the state is released immediately.
  if (!l) {
    done();
    return;
  }
  core::Ref<UIWarOutWardNode> keep(l);
  const engine::Vec2 home = place("ndPosDef", 1);
  l->doTeamVictory([keep, home, done] {
    keep->setDefaultAnima("idle");
    keep->doTeamTrans(home, done);
  });
}

// Redraws the raid mark of one queued team. The team is found by its place, and one without a
// sprite, such as a team out of view, is passed over.
void UIWarOutwardMain::refreshAssasin(double defDataId) {
  auto* data = dataOf(getApp());
  core::Ref<core::HostObject> team = data ? data->GetPlayerData("warbattleteam", defDataId) : nullptr;
  if (!team) return;
  const int pos = core::clampWhole<int>(app::recordField(core::Value(team), "showPos"), 0, {0, 100000});
  if (const auto it = teamViewMap_.find(pos); it != teamViewMap_.end()) it->second->onUpdateAssasin();
}

void UIWarOutwardMain::onAssasinPos(const core::Value& rows) {
  if (!rows.isTable()) return;
  // The rows are copied out first, so the refreshes, which look up other records, don't run while
  // the table is being walked.
  std::vector<std::pair<double, core::Value>> changed;
  rows.asTable().forEach([&](const core::Value& id, const core::Value& row) {
    if (id.isNumber()) changed.emplace_back(id.asNumber(), row);
  });
  for (const auto& [id, row] : changed) {
    if (row.isHost()) {
      const double def = app::numberField(row, "defDataId");
      // Remembered by row id, because a deletion arrives without the row and couldn't say which
      // team's mark to redraw.
      assasinPos_[id] = def;
      refreshAssasin(def);
      continue;
    }
    // A deletion: of a record seen before only.
    const auto it = assasinPos_.find(id);
    if (it == assasinPos_.end()) continue;
    const double def = it->second;
    // Forgotten before the refresh, so a repeated deletion of the same id is ignored.
    assasinPos_.erase(it);
    refreshAssasin(def);
  }
}

// ---- the volley, which nothing schedules ----

void UIWarOutwardMain::ScheduleUpdatePlayGather() {
  if (!gate_) return;
  const double now = engine::processSeconds();
  core::Random& random = core::scriptRandom();
  int started = 0;
  for (const auto& [pos, sprite] : teamViewMap_) {
    // At most three visible teams throw per call; the others keep their due time and can take
    // their turn in the next.
    if (started >= 3) break;
    double& next = gatherAt_[pos];
    if (next > now) continue;
    // The next throw of this place comes 0.3 to 0.8 seconds from now. A place not seen before
    // starts at zero and is due at once.
    next = now + 0.3 + 0.5 * random.nextDouble();
    ++started;
    launchStone(sprite->getPosition(), true);
  }
  // Teams out of sight throw too, at the pace of their number.
  const double attackAmt = app::numberField(gate_, "attackAmt");
  const double shown = static_cast<double>(teamViewMap_.size()) + (raidSprite_ ? 1 : 0);
  if (!(attackAmt > shown) || now < hiddenThrowAt_) return;
  // The more teams are out of sight, the shorter the pause: 12 attackers with 4 shown give 2 / 8 =
  // 0.25 seconds. The test above rules out a zero or negative divisor.
  hiddenThrowAt_ = now + 2 / (attackAmt - shown);
  const int last = core::clampWhole<int>(attackAmt, 0, {0, 100000});
  std::vector<int> hidden;
  for (int p = 1; p <= last; ++p)
    if (p < teamShowPosMin_ || p > teamShowPosMax_) hidden.push_back(p);
  if (hidden.empty()) return;
  // Both ends of the drawn range can come up, hence the size less one; the list was found not
  // empty just before.
  const std::size_t pick = static_cast<std::size_t>(random.range(0, static_cast<std::int64_t>(hidden.size()) - 1));
  launchStone(queuePlace(hidden[pick]), false);
}

// Finds where the wall line has the given height, expecting the points from top to bottom. Between
// (500, 400) and (560, 200) a height of 300 gives t = 0.5 and x 530. Above the first point or not
// above the last, that end point is returned; without points the origin is.
engine::Vec2 UIWarOutwardMain::wallPoint(double y) {
  std::vector<engine::Vec2> line;
  for (engine::Node* b : boundList(*this, "blast"))
    if (b) line.push_back(b->getPosition());
  if (line.empty()) return {};
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!(line[i].y < y)) continue;
    if (i == 0) return line[0];
    // On the segment from the point before to this one.
    const engine::Vec2 a = line[i - 1], b = line[i];
    const double t = a.y == b.y ? 0 : (y - a.y) / (b.y - a.y);
    return {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(y)};
  }
  return line.back();
}

// With gather set, a charging animation plays at the start point and the stone flies when it ends;
// otherwise, or without a holder node, it flies at once. The flight is guarded because the scene
// may close during the charging.
void UIWarOutwardMain::launchStone(engine::Vec2 from, bool gather) {
  const auto fly = guard([this, from] {
    engine::Node* layer = bound(*this, "trajectoryNode");
    std::vector<engine::Node*> points = boundList(*this, "blast");
    if (!layer || points.empty()) return;
    float low = points.front() ? points.front()->getPosition().y : 0, high = low;
    for (engine::Node* b : points)
      if (b) {
        low = std::min(low, b->getPosition().y);
        high = std::max(high, b->getPosition().y);
      }
    // Rounding inwards keeps the whole number between the wall's lowest and highest points: 100.4
    // and 299.7 allow 101 to 299.
    const double y = static_cast<double>(core::scriptRandom().range(static_cast<std::int64_t>(std::ceil(low)),
                                                                    static_cast<std::int64_t>(std::floor(high))));
    const engine::Vec2 to = wallPoint(y);
    core::Ref<engine::ui::ImageView> stone = engine::ui::ImageView::create("combat/map/background/trajectory.png");
    stone->setPosition(from);
    const double dx = to.x - from.x, dy = to.y - from.y;
    // Turned along the flight path, with the sign reversed: a stone going up at 45 degrees to the
    // right gets -45.
    stone->setRotation(static_cast<float>(-std::atan2(dy, dx) * 180 / 3.14159265358979323846));
    layer->addChild(stone);
    // A steady 500 units a second whatever the distance: a path of 1000 takes two seconds.
    const float seconds = static_cast<float>(std::sqrt(dx * dx + dy * dy) / 500);
    engine::Node* self = this;
    std::weak_ptr<bool> alive = alive_;
    stone->runAction(
        engine::Sequence::create({engine::MoveTo::create(seconds, to), engine::CallFunc::create([self, alive, to] {
                                    if (!alive.expired()) static_cast<UIWarOutwardMain*>(self)->playBlastAnimation(to);
                                  }),
                                  engine::RemoveSelf::create()}));
  });
  engine::Node* holder = bound(*this, "gatherNode");
  if (!gather || !holder) {
    fly();
    return;
  }
  // Each charge gets a node of its own, so several can play at the same time without cutting each
  // other off.
  auto spot = engine::Node::create();
  spot->setPosition(from);
  holder->addChild(spot);
  engine::Node* made = spot.get();
  portrait::SetSkeletonAnima(made, "skeleton/ui/wargather", "effect", core::function([made, fly](core::Args) {
                               // Gone at the next step: this callback is the node's own.
                               made->runAction(engine::RemoveSelf::create());
                               fly();
                               return core::Value();
                             }));
}

// Hits share one blast node: a new hit moves it and starts it over, ending what the last one
// showed. The wall shakes when the blast animation has run out.
void UIWarOutwardMain::playBlastAnimation(engine::Vec2 at) {
  engine::Node* blast = bound(*this, "ndBlast");
  if (!blast) return;
  blast->setPosition(at);
  std::weak_ptr<bool> alive = alive_;
  app::music().playEffect(kBlastSound);
  portrait::SetSkeletonAnima(blast, std::nullopt);  // each hit plays afresh
  portrait::SetSkeletonAnima(blast, "skeleton/ui/warblast", "effect", core::function([this, alive](core::Args) {
                               if (!alive.expired()) playWallRock(1);
                               return core::Value();
                             }));
}

// Adds hits to rock_, which decides from them and from the running shake what plays next. An
// amount of 0 adds no hit and only asks what follows when a shake has ended.
void UIWarOutwardMain::playWallRock(int amount) {
  engine::Node* wall = bound(*this, "wallAnimationNode");
  if (!wall) return;
  const bool broken = citybattle::wallBroken(wall_.shown().value_or(0), app::numberField(warMapTmpl_, "durable"));
  // A looping animation holds no end callback: it is not a shake running.
  const std::optional<std::string> running =
      portrait::SkeletonEndFunc(wall) ? portrait::SkeletonName(wall) : std::nullopt;
  const std::optional<std::string> next = rock_.add(amount, running);
  // No answer from rock_ means the wall's present animation stays as it is.
  if (!next) return;
  const std::string skeleton = broken ? "skeleton/ui/warbadblast" : "skeleton/ui/warwall";
  std::weak_ptr<bool> alive = alive_;
  if (running == next) portrait::SetSkeletonAnima(wall, std::nullopt);  // the same shake starts again
  portrait::SetSkeletonAnima(wall, skeleton, *next, core::function([this, alive, wall](core::Args) {
                               if (alive.expired()) return core::Value();
                               // The finished shake is taken off first, so that the call below
                               // doesn't mistake it for one still running.
                               portrait::SetSkeletonAnima(wall, std::nullopt);
                               playWallRock(0);
                               return core::Value();
                             }));
}

void registerUIWarOutwardMain() { app::registerView<UIWarOutwardMain>(UIWarOutwardMain::kViewName); }

}  // namespace war
