/*
 * Runs the scripted battle scene. onCreate builds the board, reads the config and fills battle_
 * with computer teams; after that Tick, about once a second and on each change of the "warguide"
 * record, gives battle_ the start time, the server clock and the player's teams. When battle_ asks
 * for a redraw, onUpdate draws header and strip and lets apply turn the field's orders into
 * sprites and queued actions. Without a "warguide" record onUpdate goes to openResult and draws
 * nothing. Callbacks that run later or are handed to other views check alive_ before they touch
 * this one.
 */
#include "app/views/war/guidebattle.hpp"

#include <algorithm>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/citybattle/battlehud.hpp"
#include "app/models/citybattle/messages.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/war/citykit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;
using citybattle::GuideOrder;
using citybattle::Side;

namespace {

const core::LogDomain kLog("warbattle");

core::Value readConfig(const char* path) { return app::readTableFile(app::gameFileReader(), path); }

// Reuses a child of that name, so a second call doesn't stack another node on the holder. The raw
// pointer stays good after made goes out of scope, because the holder owns the child by then.
engine::Node* childOnce(engine::Node& holder, const char* name) {
  if (engine::Node* n = holder.getChildByName(name)) return n;
  auto made = engine::Node::create();
  made->setName(name);
  holder.addChild(made);
  return made.get();
}

engine::Node* runningScene() { return engine::Director::instance().getRunningScene(); }

}  // namespace

// board_ and battle_ have to be set up before the first onUpdate() near the end, which draws
// through both; board_ is an empty optional until emplace.
void UIWarBattleGuide::onCreate(core::Args args) {
  cityId_ = core::arg(args, 0).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  board_.emplace(*this, cityId_, StripNames{"nodeIcon", "imgTimeStatus", "bgTired", "tiredBar"});
  show(bound(*this, "btClose"), false);
  onClick(bound(*this, "btClose"), [] { app::ViewStack::openBottom(); });
  core::Ref<guide::GuideMgr> guides = getApp().managerIfAny<guide::GuideMgr>();
  // The pause is lifted further down: at once when the config has no enterOpt, otherwise by the
  // deferred call after those actions were started.
  if (guides) guides->PauseTrigger(true, kPauseTag, this);

  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value tmpl = war ? war->GetWarMapTmpl(cityId_) : core::Value();
  const double durable = app::numberField(tmpl, "durable");
  // A durable of 0 means a city without a wall: the wall nodes are hidden and the ground is built
  // to match.
  const bool wall = durable != 0;
  show(bound(*this, "ndWall"), wall);
  show(bound(*this, "ndInBg"), wall);
  show(bound(*this, "ndWallAnima"), wall);
  ground_.build(*this, wall);
  if (wall) {
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "pgDurable"))) bar->setPercent(100);
    if (engine::Node* label = bound(*this, "lbDurable")) {
      // The label takes the number twice to go with the bar at 100: with durable 5000 both
      // arguments are 5000, a wall still whole.
      const core::Value v[] = {core::Value(durable), core::Value(durable)};
      app::ViewUtil::SetLocalString(label, core::Args(v, 2));
    }
    if (engine::Node* holder = bound(*this, "ndWallAnima")) {
      portrait::SetSkeletonAnima(childOnce(*holder, "wall"), "skeleton/ui/warwall", "effect3");
      portrait::SetSkeletonAnima(childOnce(*holder, "flag"), "skeleton/ui/warwallflag", "effect");
    }
  }
  for (const char* name : {"watchBtn", "ndDevote", "btDevoteReward", "btAtk"}) show(bound(*this, name), false);
  onClick(bound(*this, "btDef"), [this] { defend(); });

  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  const double country = data ? playerdata::myCountry(*data).id : 0;
  battle_ = citybattle::GuideBattle(country);
  const core::Value file = readConfig(kConfig);
  // The settings are row 1 of the table file. A file that can't be read is logged and the setup
  // goes on with config_ nil.
  config_ = file.isTable() ? file.asTable().get(core::Value(1)) : core::Value();
  if (!config_.isTable()) kLog.error("can't read %s", kConfig);
  core::Ref<combatteam::CombatTeamMgr> combats = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  for (const auto& [key, side] : {std::pair{"atkArmy", Side::Attack}, std::pair{"defArmy", Side::Defence}}) {
    const core::Value list = app::recordField(config_, key);
    // Entries count from 1 and the first nil ends the list, so a gap hides what follows: with keys
    // 1, 2 and 4 only 1 and 2 are read.
    for (int i = 1; list.isTable(); ++i) {
      const core::Value entry = list.asTable().get(core::Value(i));
      if (entry.isNil()) break;
      // The range keeps one entry to at most 100 teams. An amount of 3 asks for the same teamId
      // three times, and a template that yields no table adds nothing.
      const int amount = core::clampWhole<int>(app::recordField(entry, "amount"), 0, {0, 100});
      for (int n = 0; n < amount && combats; ++n) {
        core::Value info = combats->GetTeamInfoByTmpl(app::recordField(entry, "teamId"));
        if (info.isTable()) battle_.addComputer(side, info);
      }
    }
  }
  battle_.ready();

  // Drawn directly, since Tick() redraws only when battle_ reports a change.
  onUpdate();
  Tick();
  // A change of the record is acted on at once instead of waiting for the next timed Tick().
  app::ViewUtil::ListenPlayerDataChange(this, {"warguide"}, [this](const core::Value&, const core::Value&) { Tick(); });
  // The remainder over one second is dropped: with frames of 0.4 s the sum reaches 1.2, Tick()
  // runs and counting restarts at 0. Ticks therefore drift, but the time given to battle_ is
  // serverNow(), not a sum of ticks.
  scheduleUpdate([this](float dt) {
    elapsed_ += dt;
    if (elapsed_ <= 1) return;
    elapsed_ = 0;
    Tick();
  });
  const core::Value enter = app::recordField(config_, "enterOpt");
  if (enter.isNil()) {
    if (guides) guides->PauseTrigger(false, kPauseTag, this);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The captured this doesn't keep the view alive, so the weak pointer to alive_ is tested first;
  // it expires when the view is destroyed.
  app::ViewUtil::CallLater([this, alive, enter, guides] {
    if (alive.expired()) return;
    runActions(enter);
    if (guides) guides->PauseTrigger(false, kPauseTag, this);
  });
}

// Serves enterOpt, dispatchOpt and leaveOpt alike; a nil list does nothing, so each of them may be
// left out of the config.
void UIWarBattleGuide::runActions(const core::Value& list) {
  if (list.isNil()) return;
  if (core::Ref<task::TaskMgr> tasks = getApp().managerIfAny<task::TaskMgr>()) tasks->DoTaskTmplGoTo(list);
}

// Sorting by dataId makes the result independent of the order GetAllTeams() gives. The limit
// counts usable teams only: with ids 7, 3, 5 and most 1, if 3 has no battle record the loop goes
// on to 5 and returns that one. A missing manager gives an empty list, which onUpdate takes as
// having no team.
std::vector<core::Value> UIWarBattleGuide::playerTeams(std::size_t most) const {
  std::vector<core::Value> out;
  core::Ref<team::TeamManager> teams = getApp().managerIfAny<team::TeamManager>();
  core::Ref<combatteam::CombatTeamMgr> combats = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  if (!teams || !combats) return out;
  std::vector<double> ids;
  for (const core::Ref<core::HostObject>& t : teams->GetAllTeams()) ids.push_back(app::numberField(t, "dataId"));
  std::sort(ids.begin(), ids.end());
  for (const double id : ids) {
    if (out.size() >= most) break;
    if (core::Value info = combats->GetTeamInfoByData(id); info.isTable()) out.push_back(info);
  }
  return out;
}

double UIWarBattleGuide::countAvailablePlayerTeam() const { return static_cast<double>(playerTeams().size()); }

void UIWarBattleGuide::Tick() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<core::HostObject> record = data ? data->GetPlayerDataOne("warguide") : nullptr;
  // An absent record and a record whose time is 0 stay distinct: the first is passed as nullopt,
  // the second as 0.
  const std::optional<double> start =
      record ? std::optional<double>(app::numberField(record, "time")) : std::optional<double>();
  // The teams go in as a function, so the list is built only if battle_ calls for it.
  const citybattle::GuideBattle::TickResult r = battle_.tick(start, serverNow(), [this] { return playerTeams(); });
  if (r.dispatchOpt) runActions(app::recordField(config_, "dispatchOpt"));
  for (int i = 0; i < r.sendEnd; ++i) citybattle::warGuideEnd();
  if (r.redraw) onUpdate();
}

void UIWarBattleGuide::defend() {
  if (noTeam_) return;
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<core::HostObject> record = data ? data->GetPlayerDataOne("warguide") : nullptr;
  // A time other than 0 means the battle has its start already, so a further tap only shows the
  // busy text. An absent record passes this test.
  if (record && app::numberField(record, "time") != 0) {
    app::toasts().show(kBusyText, false);
    return;
  }
  engine::Node* scene = runningScene();
  if (!scene) return;
  std::weak_ptr<bool> alive = alive_;
  // Handed to the dispatch view as its completion. It sends the start message, refills teamAry_
  // and draws the strip itself, so the rows change without waiting for a redraw.
  auto complete = core::function([this, alive](core::Args) {
    if (alive.expired()) return core::Value();
    citybattle::warGuideStart();
    teamAry_.clear();
    std::vector<core::Ref<core::HostObject>> all;
    if (core::Ref<team::TeamManager> teams = getApp().managerIfAny<team::TeamManager>()) all = teams->GetAllTeams();
    // The strip follows pos, unlike playerTeams(), which goes by dataId. Teams with equal pos keep
    // the order they came in, and those without a battle record are kept as well.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return app::numberField(a, "pos") < app::numberField(b, "pos");
    });
    for (const auto& t : all) teamAry_.push_back(core::Value(t));
    drawStrip();
    return core::Value();
  });
  const core::Value a[] = {core::Value(core::Ref<core::HostObject>(scene)), core::Value(cityId_),
                           core::Value(complete)};
  getApp().createView(kDispatchView, core::Args(a, 3));
}

// A marker absent from the layout gives {0, 0}, so the sprite stands at its parent's origin
// instead of the call failing.
engine::Vec2 UIWarBattleGuide::marker(Side side, int place) {
  engine::Node* n = bound(*this, side == Side::Attack ? "ndPosAtk" : "ndPosDef", place);
  return n ? n->getPosition() : engine::Vec2{};
}

void UIWarBattleGuide::openResult() {
  // onUpdate comes here each time it finds no record, so this test decides whether the result
  // opens; resultOpened_ is only kept for its accessor.
  if (battle_.npcAmt() == 0) return;
  battle_.resultOpened();
  resultOpened_ = true;
  engine::Node* scene = runningScene();
  std::weak_ptr<bool> alive = alive_;
  // Only the leaveOpt actions need this view and its config_, so they alone depend on alive;
  // openBottom() runs even when the view is gone.
  auto close = core::function([this, alive](core::Args) {
    if (!alive.expired()) runActions(app::recordField(config_, "leaveOpt"));
    app::ViewStack::openBottom();
    return core::Value();
  });
  // Without a running scene a nil parent is passed, and the result view then skips opening itself
  // as a secondary view. defend() differs: it opens nothing without a scene.
  const core::Value a[] = {scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value(),
                           core::Value(cityId_), core::Value(close)};
  getApp().createView(kResultView, core::Args(a, 3));
}

void UIWarBattleGuide::drawHeader() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value city(data ? campaignmap::warCityRecord(*data, cityId_) : nullptr);
  // A city without a record counts as owned by country 0, and defenderHead() picks flag and name
  // from that.
  const double owner = city.isNil() ? 0 : app::numberField(city, "countryId");
  const citybattle::SideHead def = citybattle::defenderHead(owner, [&](double id) {
    return war ? core::toDisplayText(war->GetHomePlaceName(core::Value(id))) : std::string();
  });
  board_->showSide("Def", def.flag, def.name);
  board_->showSide("Atk", citybattle::kNoFlag, kDarkName);
  fillText(bound(*this, "lbArmyAmtDef"), {core::Value(battle_.defAmt())});
  fillText(bound(*this, "lbArmyAmtAtk"), {core::Value(battle_.atkAmt())});

  board_->drawCityMarks(war ? war->GetWarMapTmpl(cityId_) : core::Value(), city);
  board_->drawHoly();
  // Reads back the label's visibility, so it must stay after drawHoly(). A layout without the
  // label counts as not holy.
  engine::Node* holy = bound(*this, "lbHoly");
  show(bound(*this, "imgNotHolyCity"), !(holy && holy->isVisible()));
}

// Row i shows teamAry_[i]. With 5 rows and 2 teams, rows 0 and 1 are filled and the other three
// are emptied; teams beyond the last row aren't drawn.
void UIWarBattleGuide::drawStrip() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  const std::vector<engine::Node*> rows = boundList(*this, "team");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    engine::Node* row = rows[i];
    if (!row) continue;
    show(bound(*row, "lyTime"), false);
    show(bound(*row, "bgTired"), false);
    const bool on = i < teamAry_.size();
    show(bound(*row, "lbStatus"), on);
    show(bound(*row, "imgTimeStatus"), on);
    engine::Node* head = bound(*row, "nodeIcon");
    if (!on) {
      // The nil icon clears a head left over from an earlier, longer list.
      if (head) portrait::SetIcon(head, core::Value());
      continue;
    }
    setText(bound(*row, "lbStatus"), kFighting);
    const double heroId = app::numberField(teamAry_[i], "heroId");
    core::Ref<core::HostObject> hero = data ? data->GetPlayerData("hero", heroId) : nullptr;
    // A team whose hero isn't in the player data stops the drawing with an error, which reaches
    // the caller of drawStrip().
    if (!hero) core::raise(citybattle::missingHeroError(heroId));
    const core::Value tmpl = heroes ? heroes->GetHeroTemplate(app::numberField(hero, "tmplId")) : core::Value();
    // The picture is named by the template's icon number: icon 12 gives "head/12".
    if (head)
      portrait::SetIcon(head, core::Value("head/" + core::formatNumber(app::numberField(tmpl, "icon"))),
                        {.stencil = std::string("clipping/herohead")});
  }
}

void UIWarBattleGuide::onUpdate() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data || !data->GetPlayerDataOne("warguide")) {
    openResult();
    return;
  }
  drawHeader();
  engine::Node* def = bound(*this, "btDef");
  if (def) def->setPosition({0, def->getPosition().y});
  // Each tick: one team's battle record is enough to know whether any is left.
  if (!noTeam_ && playerTeams(1).empty()) noTeam_ = true;
  // noTeam_ is never set back, so the button stays grey even if a team becomes usable later, and
  // playerTeams() isn't asked again from here.
  if (def && noTeam_) {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(def)) w->setTouchEnabled(false);
    app::ColorUtil::GrayNode(*def, true);
  }
  drawStrip();
  // With no defender left no duel can be fought: the way out shows.
  show(bound(*this, "btClose"), battle_.stranded());

  // Orders are applied in the sequence given, since an order to act finds its sprite in sprites_
  // only after the Place or Enter that made it.
  for (const GuideOrder& o : field_.redraw(battle_, engine::processSeconds())) apply(o);
  const auto& atk = field_.views(Side::Attack);
  const auto& defs = field_.views(Side::Defence);
  // Place 1 is the front of each side. The fronts take the attack pose only when both places are
  // filled; a lone front idles.
  const bool both = atk.count(1) && defs.count(1);
  for (const auto* views : {&atk, &defs}) {
    const auto front = views->find(1);
    if (front == views->end()) continue;
    const auto it = sprites_.find(front->second);
    if (it == sprites_.end()) continue;
    it->second->setDefaultAnima(both ? "attack" : "idle");
    it->second->pushTeamAction();
  }
}

// Place and Enter create a sprite; the other kinds push an action onto an existing one and are
// dropped when the team has none.
void UIWarBattleGuide::apply(const GuideOrder& o) {
  using Kind = GuideOrder::Kind;
  if (o.kind == Kind::Place || o.kind == Kind::Enter) {
    const auto team = battle_.teams().find(o.team);
    engine::Node* layer = bound(*this, "teamRoot");
    if (team == battle_.teams().end() || !layer) return;
    // Maps queue places, counted from 1, to z-orders: a first node with z-order 10 is stored as 1
    // to 10. A null node leaves its place out.
    auto zMap = core::Table::make();
    const std::vector<engine::Node*> zs = boundList(*this, o.side == Side::Attack ? "ndPosZAtk" : "ndPosZDef");
    for (std::size_t i = 0; i < zs.size(); ++i)
      if (zs[i]) zMap->set(core::Value(static_cast<double>(i + 1)), core::Value(zs[i]->getLocalZOrder()));
    const core::Value args[] = {core::Value(o.side == Side::Attack ? 1.0 : -1.0), team->second.info, core::Value(zMap)};
    // The reference createView returns lasts until the end of this statement, by which time sprite
    // holds its own.
    core::Ref<UIWarBattleTeamGuide> sprite(dynamic_cast<UIWarBattleTeamGuide*>(
        getApp().createView(UIWarBattleTeamGuide::kViewName, core::Args(args, 3)).get()));
    if (!sprite) return;
    if (o.kind == Kind::Enter && o.side == Side::Defence) kLog.info("battleteam pos %d new team", o.marker);
    // Place uses the order's own marker; Enter starts at the entry marker, whatever o.marker says.
    sprite->setPosition(marker(o.side, o.kind == Kind::Place ? o.marker : citybattle::kGuideEntryMarker));
    layer->addChild(sprite);
    sprites_[o.team] = sprite;
    return;
  }
  const auto it = sprites_.find(o.team);
  if (it == sprites_.end()) return;
  // Actions live in the sprite's own queue: a plain pointer never outlives it.
  UIWarBattleTeamGuide* s = it->second.get();
  const auto t = static_cast<float>(citybattle::kGuideWalkSeconds);
  switch (o.kind) {
    case Kind::Wait:
      // Keeps the end time, not a length, because the action may start late behind others in the
      // queue. With until 100, a start at 97.5 waits 2.5 s, and a start at 101 waits not at all
      // and only nudges the queue on.
      s->pushTeamAction([s, until = o.until] {
        const double left = until - engine::processSeconds();
        if (left > 0)
          s->doTeamWait(static_cast<float>(left));
        else
          s->pushTeamAction();
      });
      break;
    case Kind::Walk:
      if (o.from > 0) kLog.info("battleteam pos %d move to %d", o.from, o.marker);
      // The target is worked out now and copied in, so the queued action needs nothing from this
      // view.
      s->pushTeamAction([s, t, to = marker(o.side, o.marker)] { s->doTeamMove(t, to); });
      break;
    case Kind::Dead:
      kLog.info("battleteam pos %d dead", o.marker);
      s->pushTeamAction([s, t] { s->doTeamDead(t); });
      // Later orders no longer find this team. The sprite plays its death on, since teamRoot still
      // holds it.
      sprites_.erase(it);
      break;
    // The entry stays in sprites_, and doTeamBack() ignores t in favour of its own duration.
    case Kind::Back: s->pushTeamAction([s, t] { s->doTeamBack(t); }); break;
    default: break;
  }
}

namespace {

const core::MemberTable<UIWarBattleGuide>& members() {
  static const auto table = [] {
    core::MemberTable<UIWarBattleGuide> t;
    t.field("BGM", [](UIWarBattleGuide&) { return core::Value(UIWarBattleGuide::kMusic); });
    return t;
  }();
  return table;
}

}  // namespace

// Answers "BGM" from the table above, built once on first use, and leaves other names to ViewBase.
core::Value UIWarBattleGuide::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

void registerUIWarBattleGuide() { app::registerView<UIWarBattleGuide>(UIWarBattleGuide::kViewName); }

}  // namespace war
