/*
 * Shows a city while no battle is running, with its wall, garrison, owner and the player's teams
 * marching to it, and enters a battle scene once a battle record for the city turns up. onCreate
 * sets the city id, the board and the template first, as the drawing methods read them, then draws
 * the fixed parts, registers the listeners and runs onUpdate. The city record is looked up again
 * for each drawing, while warMapTmpl_ stays as it was at creation. In a big city the garrison and
 * wall depend on the time, so their drawing is wrapped in closures that countdowns run again.
 */
#include "app/views/war/uiwarbattlebefore.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/citybattle/battlehud.hpp"
#include "app/models/citybattle/prebattle.hpp"
#include "app/models/citybattle/records.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/war/citykit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;

namespace {

constexpr core::LogDomain kLog("war");
constexpr StripNames kStrip{"nodeIcon", "imgTimeStatus", "bgTired", "tiredBar"};

playerdata::PlayerDataMgr* dataOf(app::MyApp& app) { return app.managerIfAny<playerdata::PlayerDataMgr>().get(); }

void loadImage(engine::Node* holder, const char* path) {
  if (!holder) return;
  // Emptied first, so that loading twice replaces the picture instead of stacking a second one on
  // it.
  holder->removeAllChildren();
  holder->addChild(engine::ui::ImageView::create(path));
}

// The wall's bar and label: the one written last stands.
void wallTexts(app::ViewBase& view, double shown, double max, double percent) {
  // The percentage comes in finished because the callers round differently: drawDurable uses
  // ceilPercent, the big-city drawing in onUpdate rounds down.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(view, "pgDurable")))
    bar->setPercent(static_cast<float>(percent));
  fillText(bound(view, "lbDurable"), {core::Value(shown), core::Value(max)});
}

}  // namespace

core::Value UIWarBattleBefore::cityRecord() const { return cityRecordOf(getApp(), "warcity", cityId_); }

void UIWarBattleBefore::onCreate(core::Args args) {
  cityId_ = core::arg(args, 0).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  // Has to be filled before onUpdate runs at the end of onCreate, since onUpdateHoly uses board_
  // without testing it.
  board_.emplace(*this, cityId_, kStrip);
  board_->wire(false);
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  warMapTmpl_ = war ? war->GetWarMapTmpl(cityId_) : core::Value();

  const bool wall = app::numberField(warMapTmpl_, "durable") != 0;
  loadImage(bound(*this, "ndOutBg"), "combat/map/background/1006.jpg");
  show(bound(*this, "ndWall"), wall);
  // Without a wall the inner ground gets the same picture as the outer one.
  loadImage(bound(*this, "ndInBg"), wall ? "combat/map/background/1007.jpg" : "combat/map/background/1006.jpg");

  // Drawn now with what is known, and once more when the reply about the buildings is in.
  drawDurable();
  // A weak reference on purpose: a strong one inside the callback would keep the mark alive, and
  // expired() would never turn true.
  std::weak_ptr<bool> alive = alive_;
  auto reply = core::function([this, alive](core::Args a) {
    // Tested before anything else, because the reply can come after the cleanup and this must not
    // be touched then.
    if (alive.expired()) return core::Value();
    // The error text; the buildings that raise the wall come as a push.
    native::ReplyReader r(a);
    // Read before ok() is asked, which then tells whether the read worked.
    const std::string error = r.text();
    if (!r.ok()) {
      kLog.error("the city's buildings reply is refused: %s", r.error().c_str());
      return core::Value();
    }
    // An empty text means success. With an error text the wall stays as it was first drawn.
    if (error.empty()) drawDurable();
    return core::Value();
  });
  const core::Value field(cityId_);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ReqPublicBuild, core::Args(&field, 1), true,
                                             core::Value(reply));

  drawGarrison();
  for (const char* n : {"lbCountryNameAtk", "lbArmyAmtAtk", "ndDevote", "watchBtn"}) show(bound(*this, n), false);
  if (war) {
    war->WatchCityBattle(cityId_, true);
    const double city = cityId_;
    // Pairs the watch above with its release. The handler has its own copies of the manager
    // reference and the id, so it does not depend on the view's members.
    addHandler(engine::Node::Event::Cleanup, [war, city] { war->WatchCityBattle(city, false); });
  }
  // The callback ignores the changed values; handOver looks the records up itself, so a change
  // that brings no battle has no effect.
  app::ViewUtil::ListenPlayerDataChange(this, {"warcitybattle", "warcitygatebattle", "warcity"},
                                        [this](const core::Value&, const core::Value&) { handOver(); });

  auto* data = dataOf(getApp());
  const double owner = app::numberField(cityRecord(), "countryId");
  // Without player data the city counts as foreign, and the attack button is the one shown.
  const bool own = data && playerdata::warCountry(*data).is(owner);
  show(bound(*this, "btAtk"), !own);
  show(bound(*this, "btDef"), own);
  // The one button that stays visible moves to x 0 and keeps its height.
  if (engine::Node* b = bound(*this, own ? "btDef" : "btAtk")) b->setPosition({0, b->getPosition().y});

  engine::Node* reward = bound(*this, "btDevoteReward");
  show(reward, war && war->IsCityHomePlace(cityId_));
  onClick(reward, [this] {
    // Looked up at the click, not at creation, so the ranking gets the scene running at that
    // moment as its parent, or nil if there is none.
    engine::Node* scene = engine::Director::instance().getRunningScene();
    const core::Value parent = scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value();
    const core::Value a[] = {parent, core::Value(cityId_)};
    getApp().createView(kCityRankView, core::Args(a, 2));
  });

  // A change of "warcity" reaches both this listener and the one for handOver.
  app::ViewUtil::ListenPlayerDataChange(this, {"warcity", "wararmy", "warguidearmy"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  // The first drawing is made by hand; the listeners act only on later changes.
  onUpdate();
  // Callbacks still under way drop out once the scene is gone.
  addHandler(engine::Node::Event::Cleanup, [this] { alive_.reset(); });
}

void UIWarBattleBefore::drawDurable() {
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const double full = app::numberField(warMapTmpl_, "durable");
  const double d = app::numberField(cityRecord(), "durable");
  // Without the manager the bonus is 0, and the maximum is worked out from the template value
  // alone.
  const double bonus = war ? war->SumWarCityPublicBuild(cityId_, 2, "durablePercent") : 0;
  const double max = citybattle::publicDurableMax(full, bonus);
  wallTexts(*this, d, max, citybattle::ceilPercent(d, max));
  engine::Node* holder = bound(*this, "ndWallAnima");
  if (!holder) return;
  // Finds the child by name or makes it, so the repeated calls of drawDurable reuse one wall node
  // and one flag node.
  const auto once = [holder](const char* name) {
    if (engine::Node* n = holder->getChildByName(name)) return n;
    auto made = engine::Node::create();
    made->setName(name);
    holder->addChild(made);
    return made.get();
  };
  // The half-way test is against the template, not the bonus maximum.
  const bool broken = d <= full / 2;
  portrait::SetSkeletonAnima(once("wall"), "skeleton/ui/warwall", broken ? "wallpo_idle" : "wall_idle");
  portrait::SetSkeletonAnima(once("flag"),
                             broken ? std::nullopt : std::optional<std::string>("skeleton/ui/warwallflag"), "effect");
}

// Leaves at the first piece that is missing, so a city without a template, garrison rows or team
// data simply shows no garrison.
void UIWarBattleBefore::drawGarrison() {
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value rows = war ? war->GetWarCityArmyTmpl(cityId_) : core::Value();
  if (!warMapTmpl_.isTable() || !rows.isTable()) return;
  // Tables count from 1, and only the first garrison row is drawn.
  const core::Value first = rows.asTable().get(1.0);
  core::Ref<combatteam::CombatTeamMgr> teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  if (!first.isTable() || !teams) return;
  const double teamId = app::numberField(first, "teamId");
  core::Value team = teams->GetTeamInfoByTmpl(core::Value(teamId));
  if (!team.isTable()) return;
  auto* data = dataOf(getApp());
  auto wf = recordFilter({});
  const core::Value season = data ? core::Value(data->GetPlayerDataOne("wartime", wf.get())) : core::Value();
  if (core::Ref<combat::CombatManager> combats = getApp().managerIfAny<combat::CombatManager>())
    combats->ApplyPlayerLvMonster(team, teamId, app::numberField(season, "oreLevel"));
  // The team comes from a template, so the city's current owner is written in as its country. This
  // has to happen before the view is created from the table.
  team.asTable().set("countryId", core::Value(app::numberField(cityRecord(), "countryId")));
  engine::Node* layer = bound(*this, "teamRoot");
  engine::Node* place = bound(*this, "ndPosDef", 2);
  if (!layer || !place) return;
  const core::Value a[] = {core::Value(-1), team, nodeValue(bound(*this, "ndPosZDef"))};
  garrison_ = core::Ref<UIWarOutWardNode>(
      dynamic_cast<UIWarOutWardNode*>(getApp().createView(UIWarOutWardNode::kViewName, core::Args(a, 3)).get()));
  if (!garrison_) return;
  garrison_->setPosition(place->getPosition());
  layer->addChild(garrison_);
  if (engine::Node* cart = bound(*garrison_, "ndNuCar")) {
    const std::string own = "skeleton/weapon/32";
    // Skeleton 0 stands in when number 32 is not there.
    portrait::SetSkeletonAnima(cart, portrait::IsSkeletonExist(own) ? own : "skeleton/weapon/0", "idle");
    // Taking the absolute value first makes the flip repeatable: scales of 1 and -1 both end at
    // -1, where a plain minus would turn the cart back.
    cart->setScaleX(-std::abs(cart->getScaleX()));
  }
}

void UIWarBattleBefore::onUpdate() {
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value city = cityRecord();
  const double now = serverNow();
  // Time passed since the city's durRecoverTime; the recovery of garrison and wall is counted from
  // that point.
  const double since = now - app::numberField(city, "durRecoverTime");

  // The defenders.
  const double owner = app::numberField(city, "countryId");
  const citybattle::SideHead def = citybattle::defenderHead(owner, [&](double id) {
    return war ? core::toDisplayText(war->GetHomePlaceName(core::Value(id))) : std::string();
  });
  if (engine::Node* icon = bound(*this, "ndIconDef")) portrait::SetIcon(icon, core::Value("other/defence1"));
  engine::Node* holder = bound(*this, "ndFlagDef");
  // Created at the first update and kept; later updates only pass it the flag to show.
  if (!flagDef_ && holder) {
    flagDef_ = getApp().createView(kFlagView);
    if (flagDef_) holder->addChild(flagDef_);
  }
  if (flagDef_)
    flagDef_->invoke("onUpdate", core::Value(recordFilter({{"width", core::Value(0)}, {"height", core::Value(0)}})),
                     core::Value(def.flag));
  setText(bound(*this, "lbCountryNameDef"), def.name);

  // The garrison count; in a big city it and the wall recover by the minute.
  const double total = (war ? war->GetCityNpcAmount(cityId_) + war->SumWarCityPublicBuild(cityId_, 1, "armyAmt") : 0);
  engine::Node* amount = bound(*this, "lbArmyAmtDef");
  const bool big = war && war->IsWarBigCity(cityId_);
  const double start = app::numberField(city, "isRecover");
  const double recoverAt = app::numberField(city, "durRecoverTime");
  if (big) {
    // Takes the time as a parameter, so the same closure serves this update and the countdown
    // later. The other inputs are frozen here until the next onUpdate makes a new closure.
    const auto draw = [this, total, start, recoverAt](double at) {
      fillText(bound(*this, "lbArmyAmtDef"),
               {core::Value(citybattle::bigCityGarrison(total, start, at - recoverAt).shown)});
    };
    draw(now);
    // With now at 1000 and durRecoverTime at 940, since is 60; if refreshSeconds then came to 300,
    // the countdown would run until 1300.
    const double run = citybattle::bigCityGarrison(total, start, since).refreshSeconds;
    if (amount) {
      // Each update either sets the countdown anew or stops it, so none is left running with the
      // closure of an earlier update.
      if (run > 0)
        app::TimeUtil::SetTimeCountDown(
            *amount, [](std::int64_t) { return std::string(); }, now + run, {},
            [draw](std::int64_t) { draw(serverNow()); });
      else
        app::TimeUtil::StopTimeCountDown(*amount);
    }
  } else {
    core::Ref<guide::GuideWarMgr> guide = getApp().managerIfAny<guide::GuideWarMgr>();
    // While isGuide is set the label says 3, whatever the real total is.
    fillText(amount, {core::Value(guide && guide->isGuide ? 3.0 : total)});
  }
  show(bound(*this, "lbCountryNameAtk"), false);

  // Only big cities write the wall again here, over what drawDurable left, and they measure it
  // against the plain template value without the buildings' bonus.
  if (big) {
    const double full = app::numberField(warMapTmpl_, "durable");
    const double d = app::numberField(city, "durable");
    const double share = team::LogicGlobalDef::RecoverMinDurable;
    const auto draw = [this, full, d, share, recoverAt](double at) {
      const double shown = citybattle::bigCityDurable(full, d, share, at - recoverAt).shown;
      // Rounded down and held at 100 at most: 500 of 800 is 62.5 and gives 62. The test of full
      // avoids a division by zero when the template has no durability.
      wallTexts(*this, shown, full, full > 0 ? std::floor(std::min(shown, full) * 100 / full) : 0);
    };
    draw(now);
    const double run = citybattle::bigCityDurable(full, d, share, since).refreshSeconds;
    if (engine::Node* bar = bound(*this, "pgDurable")) {
      // Hung on the bar, apart from the garrison's countdown on its label, so each can run out or
      // be stopped by itself.
      if (run > 0)
        app::TimeUtil::SetTimeCountDown(*bar, {}, now + run, {}, [draw](std::int64_t) { draw(serverNow()); });
      else
        app::TimeUtil::StopTimeCountDown(*bar);
    }
  }

  showCityMarks(*this, warMapTmpl_, city);

  onUpdateHoly();
  drawRows();
}

void UIWarBattleBefore::onUpdateHoly() { board_->drawHoly(); }

void UIWarBattleBefore::drawRows() {
  auto* data = dataOf(getApp());
  core::Ref<team::TeamManager> teams = getApp().managerIfAny<team::TeamManager>();
  std::vector<core::Ref<core::HostObject>> all;
  if (teams) all = teams->GetAllTeams();
  const double now = serverNow();
  const std::vector<engine::Node*> rows = boundList(*this, "team");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    engine::Node* row = rows[i];
    if (!row) continue;
    // Rows and teams are matched by index; rows beyond the last team get nil and are cleared
    // below.
    const core::Value team = i < all.size() ? core::Value(all[i]) : core::Value();
    std::optional<citybattle::March> march;
    if (!team.isNil() && data) {
      auto af = recordFilter(
          {{"armyPlayerId", data->m_nPlayerID}, {"teamId", core::Value(app::numberField(team, "dataId"))}});
      const core::Value army(data->GetPlayerDataOne("wararmy", af.get()));
      if (!army.isNil()) march = citybattle::marchEnd(army);
    }
    // True only for an army on its way to this city. A team without an army, or one marching
    // elsewhere, is treated like an empty row.
    const bool here = march && static_cast<double>(march->city) == cityId_;
    engine::Node* tired = bound(*row, "bgTired");
    engine::Node* head = bound(*row, "nodeIcon");
    for (const char* n : {"lyTime", "lbStatus", "imgTimeStatus"}) show(bound(*row, n), here);
    if (!here) {
      show(tired, false);
      // Hiding the strip is not enough: a countdown still running would call drawTired, which
      // shows it again while the fatigue is above 0.
      if (tired) app::TimeUtil::StopTimeCountDown(*tired);
      if (head) portrait::SetIcon(head, core::Value());
      continue;
    }
    setText(bound(*row, "lbStatus"), "行军中");
    if (engine::Node* time = bound(*row, "lbTime")) app::TimeUtil::SetTimeCountDown(*time, {}, march->arrival);
    // Holds the team by value and works the fatigue out for the time it is given, so a countdown
    // can repeat it without another run of drawRows.
    const auto drawTired = [row, team](double at) {
      const double v = citybattle::fatigue(team, at);
      show(bound(*row, "bgTired"), v > 0);
      if (!(v > 0)) return;
      engine::Node* label = bound(*row, "lbTired");
      fillText(label, {core::Value(v)});
      if (label) app::QualityUtil::SetTiredColor(*label, v);
      if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*row, "tiredBar"))) {
        // Only the bar is capped: a value of 130 fills it to 100, while the label and the colour
        // still get 130.
        bar->setPercent(static_cast<float>(std::floor(std::min(v, 100.0))));
        app::QualityUtil::SetTiredColor(*bar, v);
      }
    };
    drawTired(now);
    const double tiredTime = app::numberField(team, "tiredTime");
    if (tired) {
      // Once tiredTime has passed there is nothing left to count, and the single drawing above is
      // enough.
      if (tiredTime > now)
        app::TimeUtil::SetTimeCountDown(
            *tired, {}, tiredTime, [drawTired] { drawTired(serverNow()); },
            [drawTired](std::int64_t) { drawTired(serverNow()); });
      else
        app::TimeUtil::StopTimeCountDown(*tired);
    }
    showTeamHead(getApp(), head, team);
  }
}

void UIWarBattleBefore::handOver() {
  const std::optional<std::string> next =
      citybattle::handOverView(!cityRecordOf(getApp(), "warcitybattle", cityId_).isNil(),
                               !cityRecordOf(getApp(), "warcitygatebattle", cityId_).isNil());
  // Stays on this view when neither battle record exists, as after a plain change of "warcity", or
  // when no scene service is set up.
  if (!next || !app::hasService<app::SceneEntry>()) return;
  const core::Value id(cityId_);
  app::sceneEntry().enterScene(*next, core::Args(&id, 1));
}

void registerUIWarBattleBefore() { app::registerView<UIWarBattleBefore>(UIWarBattleBefore::kViewName); }

}  // namespace war
