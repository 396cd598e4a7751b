/*
 * Drives the field from the player-data records: onUpdate looks up the battle record and passes it
 * with the server time to steps_, which starts operations through _playBattleAnima. An operation
 * returns its time-out, and the warning, the combat and the stone throw also report their end
 * through _playBattleAnimaComplete, which can run onUpdate again. views_ maps team ids to the
 * views on the field: move rebuilds it, while combat, stone throws and drops look teams up in it.
 * A strike on the wall sets lastDurable_, which from then on outranks the city record when the
 * wall is drawn.
 */
#include "app/views/war/uiwarbattle.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldhandle.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/battleboard.hpp"
#include "app/views/war/uiwarbattledurable.hpp"
#include "app/views/war/uiwarbattleui.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;
using citybattle::FieldStep;
using citybattle::Side;
using citybattle::Spot;

namespace {

const core::LogDomain kLog("warbattle");
constexpr const char* kTinyScene = "combat.combattinyscene";
constexpr const char* kAppear = "skeleton/effect/warteamappear";
constexpr const char* kWall = "skeleton/ui/warwall";
constexpr const char* kFlag = "skeleton/ui/warwallflag";
constexpr float kFade = 0.75f;
constexpr float kWalk = 1.5f;
constexpr float kEnter = 0.5f;
constexpr float kLeave = 1;

double serverNow() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

}  // namespace

void UIWarBattle::onCreate(core::Args args) {
  // Runs before the first bound() lookup; the methods below rely on the layout nodes being found
  // by name.
  app::ViewUtil::BindComponent(*this);
  // A missing or non-numeric argument leaves the city id at 0.
  cityId_ = core::arg(args, 0).numberOr(0);
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  // Zero stands for a city without a wall and hides the wall nodes further down. It is also the
  // value when there is no war-map manager.
  tmplDurable_ = war ? app::numberField(war->GetWarMapTmpl(cityId_), "durable") : 0;
  if (war) {
    // One count of the city's watch from creation to cleanup; the newest
    // field takes the drops.
    war->WatchCityBattle(cityId_, true);
    // The callback captures a bare this, so alive_ is handed over with it as the mark of the
    // view's lifetime.
    takeTeamDrops(getApp(), alive_, [this](double id, std::vector<drop::Drop> drops, double streak) {
      battleTeamDrop(id, std::move(drops), streak);
    });
    const double city = cityId_;
    core::Ref<campaignmap::CampaignMapMgr> mgr = war;
    // Captures the manager reference and the id by copy instead of this, so the watch is released
    // without reading the view's members during cleanup.
    addHandler(engine::Node::Event::Cleanup, [mgr, city] { mgr->WatchCityBattle(city, false); });
  }
  if (auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get()) {
    auto f = core::Table::map({{core::Value("cityId"), core::Value(cityId_)}});
    city_ = core::Value(data->GetPlayerDataOne("warcity", f.get()));
  }
  const core::Value city(cityId_);
  // If the creation fails or gives another type, the cast leaves hud_ null. The field works on
  // without it, as the uses in this file test it first.
  hud_ = core::Ref<UIWarBattleUI>(
      dynamic_cast<UIWarBattleUI*>(getApp().createView(UIWarBattleUI::kViewName, core::Args(&city, 1)).get()));
  if (hud_) {
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    hud_->setPosition({screen.width / 2, screen.height / 2});
    addChild(hud_, 1);
  }
  const bool wall = tmplDurable_ != 0;
  show(bound(*this, "ndWall"), wall);
  show(bound(*this, "ndInBg"), wall);
  show(bound(*this, "ndWallAnima"), wall);
  // Without a reduction the wall is drawn straight away and no hit is played.
  if (wall) showWall(std::nullopt, false);
  ground_.build(*this, wall);
  const std::vector<std::string> tags = battleTags();
  app::ViewUtil::ListenPlayerDataChange(this, tags, [this](const core::Value&, const core::Value&) { onUpdate(); });
  // The first run is made by hand: the listener waits for a change and the schedule for more than
  // kTick seconds.
  onUpdate();
  scheduleUpdate([this](float dt) {
    tick_ += dt;
    // The test is strict and the surplus is dropped, so timed runs are always more than 2 s apart.
    // With frames of 0.5 s the sum of 2.0 after four frames does nothing; the fifth brings 2.5,
    // runs the update and starts again from 0.
    if (tick_ <= kTick) return;
    tick_ = 0;
    onUpdate();
  });
}

int UIWarBattle::shownTiles(const std::string& holder) const { return ground_.shownTiles(holder); }

void UIWarBattle::onUpdateHoly() {
  if (hud_) hud_->onUpdateHoly();
}

void UIWarBattle::onUpdate() {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return;
  core::Ref<core::HostObject> found;
  // The city is searched only while no battle is held. After that the record is followed by its
  // own dataId, so another battle of the same city can't take its place halfway.
  if (held_.isNil()) {
    auto f = core::Table::map({{core::Value("cityId"), core::Value(cityId_)}});
    found = data->GetPlayerDataOne("warcitybattle", f.get());
  } else {
    found = data->GetPlayerData("warcitybattle", app::numberField(held_, "dataId"));
  }
  // When the record is gone, held_ keeps the last one while steps_ is given null. openResult and
  // showWall still need that last record.
  if (found) held_ = core::Value(found);
  const core::Value record = found ? core::Value(found) : core::Value();
  const auto start = [this](const std::string& tag, const FieldStep& step, const FieldStep* previous) {
    return _playBattleAnima(tag, step, previous);
  };
  if (steps_.update(found ? &record : nullptr, serverNow(), start) == citybattle::FieldSteps::Outcome::OpenResult)
    openResult();
}

void UIWarBattle::openResult() {
  openBattleResult(getApp(), held_, hud_ ? hud_->defCountryId : std::nullopt);
  // Cleared only after the dialog has been given the record. With held_ nil, the next onUpdate
  // searches by city again and can pick up a new battle.
  held_ = core::Value();
}

double UIWarBattle::_playBattleAnima(const std::string& tag, const FieldStep& step, const FieldStep* previous) {
  if (tag == citybattle::kOpWarnCombat) {
    const core::Value layout(kWarningLayout);
    core::Ref<app::ViewBase> warn = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
    if (warn) {
      const engine::Size screen = engine::Director::instance().getVisibleSize();
      warn->setPosition({screen.width / 2, screen.height / 2});
      addChild(warn, 2);
      if (auto line = engine::layout::Layout::createTimeline(kWarningLayout)) {
        warn->runAction(line);
        // The callback carries this counted reference, so the view stays alive as long as the
        // timeline may still call it.
        core::Ref<engine::Node> keep(this);
        // Set before play(), so that the last frame can't pass without the callback in place.
        line->setLastFrameCallFunc(
            [keep] { static_cast<UIWarBattle*>(keep.get())->_playBattleAnimaComplete(citybattle::kOpWarnCombat); });
        line->play("warning", false);
      }
    }
    // Also returned when the view or its timeline could not be made. No completion call follows
    // then, and only the time-out is left to end the warning.
    return citybattle::kWarnTimeout;
  }
  if (tag == citybattle::kOpMove) return move(step);
  if (tag == citybattle::kOpDoCombat) return doCombat(step);
  if (tag == citybattle::kOpThrowStone) return throwStone(step, previous);
  // An unknown tag starts nothing and has no time to wait for.
  return 0;
}

void UIWarBattle::_playBattleAnimaComplete(const std::string& tag) {
  // When complete() answers true, the update follows at once instead of at the next timed run.
  if (steps_.complete(tag)) onUpdate();
}

// Missing nodes are left out, so the list can be shorter than the layout's and later markers move
// up. The const_cast is there for boundList, which takes a non-const view; only positions are
// read.
std::vector<Spot> UIWarBattle::markers(const char* side) const {
  std::vector<Spot> out;
  for (engine::Node* n : boundList(*const_cast<UIWarBattle*>(this), side))
    if (n) out.push_back({n->getPosition().x, n->getPosition().y});
  return out;
}

// Brings the field in line with the two queues of the step: teams already shown move to their new
// place, new teams walk in, and teams in neither queue fade out. The result is the longest
// time-out among these, or 0 if no team was placed or removed.
double UIWarBattle::move(const FieldStep& step) {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  engine::Node* layer = bound(*this, "teamRoot");
  if (!data || !layer) return 0;
  const std::vector<Spot> atk = markers("ndPosAtk"), def = markers("ndPosDef");
  double timeout = 0;
  std::map<double, core::Ref<UIWarBattleTeam>> placed;
  for (int place = 1; place <= citybattle::kQueuePlaces; ++place) {
    for (const Side side : {Side::Attack, Side::Defence}) {
      // Places count from 1 and the queue arrays from 0, so place 1 reads index 0.
      const double id = (side == Side::Attack ? step.atk : step.def)[static_cast<std::size_t>(place - 1)];
      // An id of 0 or below is an empty place. Written as a negation, the test skips NaN as well.
      if (!(id > 0)) continue;
      core::Ref<core::HostObject> record = data->GetPlayerData("warbattleteam", id);
      // A team without a record does not get into placed, so a view it already has fades out in
      // the last loop.
      if (!record) continue;
      const Spot target = citybattle::moveTarget(side, place, step, side == Side::Attack ? atk : def, atk);
      const auto it = views_.find(id);
      // A view that counts as handed over is not used again: a fresh one is made further down and
      // takes over its id.
      if (it != views_.end() && !it->second->handedOver()) {
        core::Ref<UIWarBattleTeam> v = it->second;
        const double x = v->getPosition().x;
        // Only x decides; a team already at its target x gets no new action.
        if (x != target.x) {
          if (citybattle::movesByJump(side, place, step, x, target.x)) {
            engine::Node* appear = bound(*v, "ndAppear");
            if (appear) portrait::SetSkeletonAnima(appear, kAppear, "Effect");
            // The team changes place while it is invisible. Fading out and in takes 0.75 + 0.75 =
            // 1.5 s, as long as the walk in the other branch.
            v->runAction(engine::Sequence::create(
                {engine::FadeOut::create(kFade),
                 engine::Place::create({static_cast<float>(target.x), static_cast<float>(target.y)}),
                 engine::FadeIn::create(kFade)}));
          } else {
            // The walking animation runs on until the callback after the move sets it back to
            // idle; the callback holds the view by reference until then.
            v->setAnima("walk");
            v->runAction(engine::Sequence::create(
                {engine::MoveTo::create(kWalk, {static_cast<float>(target.x), static_cast<float>(target.y)}),
                 engine::CallFunc::create([v] { v->setAnima("idle"); })}));
          }
        }
        // Teams that stay where they are count too, so a step that keeps one of them never returns
        // less than kMoveStayed.
        timeout = std::max(timeout, citybattle::kMoveStayed);
        placed[id] = v;
        continue;
      }
      const core::Value args[] = {core::Value(record), core::Value(step.durable > 0), core::Value()};
      core::Ref<UIWarBattleTeam> v(
          dynamic_cast<UIWarBattleTeam*>(getApp().createView(UIWarBattleTeam::kViewName, core::Args(args, 3)).get()));
      if (!v) continue;
      if (const app::WorldMapViewUtil* cam = ground_.camera()) {
        // cam belongs to ground_, a member of this view, while a team view may be held elsewhere.
        // The weak mark is tested first, so the pointer is not touched once this view has gone.
        std::weak_ptr<bool> alive = alive_;
        v->dragged = [cam, alive] { return !alive.expired() && cam->m_bTouchMoved; };
      }
      layer->addChild(v);
      const Spot from = citybattle::entrySpot(side, target);
      v->setPosition({static_cast<float>(from.x), static_cast<float>(from.y)});
      v->setOpacity(0);
      v->setAnima("walk");
      // This and the fade below run side by side with the same delay of 0.75 s. The team then
      // walks and fades in together for 0.5 s, and stands fully visible on its place 1.25 s after
      // the start.
      v->runAction(engine::Sequence::create(
          {engine::DelayTime::create(kFade),
           engine::MoveTo::create(kEnter, {static_cast<float>(target.x), static_cast<float>(target.y)}),
           engine::CallFunc::create([v] { v->setAnima("idle"); })}));
      v->runAction(engine::Sequence::create({engine::DelayTime::create(kFade), engine::FadeIn::create(kEnter)}));
      // Only a handed-over view can still be here. It goes at once, without a fade, because its id
      // is now in placed and the loop below will pass over it.
      if (it != views_.end()) it->second->removeFromParent();
      timeout = std::max(timeout, citybattle::kMoveNew);
      placed[id] = v;
    }
  }
  for (auto& [id, v] : views_) {
    if (placed.count(id)) continue;
    core::Ref<UIWarBattleTeam> gone = v;
    // The map lets go of the view right after this loop; its parent node keeps it until RemoveSelf
    // ends the 1 s fade.
    gone->runAction(engine::Sequence::create({engine::FadeOut::create(kLeave), engine::RemoveSelf::create()}));
    timeout = std::max(timeout, citybattle::kMoveRemoved);
  }
  // Replaced last, since the loop above needs the old map to tell which teams have left.
  views_ = std::move(placed);
  return timeout;
}

double UIWarBattle::doCombat(const FieldStep& step) {
  core::Ref<combat::CombatManager> combats = getApp().managerIfAny<combat::CombatManager>();
  core::Ref<core::Table> replay =
      combats ? combats->PopWatchCombat(cityId_, step.frontAtk(), step.frontDef()) : nullptr;
  // Without a replay for the front pair nothing on the field has been touched yet, and kNotYet is
  // returned in place of a time-out.
  if (!replay) {
    kLog.info("warbattle.uiwarbattle failed pop watch combat of team %f / %f", step.frontAtk(), step.frontDef());
    return citybattle::kNotYet;
  }
  std::shared_ptr<combat::CombatField> field = combats->BuildFieldFromCamera(core::Value(replay));
  // Collects a team's figures into a table that counts from 1. A team without a view gives an
  // empty table, not nil.
  const auto figures = [this](double id) {
    auto list = core::Table::make();
    if (const auto it = views_.find(id); it != views_.end()) {
      double i = 0;
      for (engine::Node* n : it->second->popCombatRes())
        list->set(core::Value(++i), core::Value(core::Ref<engine::Node>(n)));
    }
    return core::Value(list);
  };
  // Copied out of the step, because the callback below runs later, when the reference to the step
  // may no longer hold.
  const double atk = step.frontAtk(), def = step.frontDef();
  core::Ref<engine::Node> keep(this);
  const core::Value args[] = {
      nodeValue(bound(*this, "ndCombatRoot")),
      combat::FieldHandle::wrap(std::move(field)),
      core::Value(core::function([keep, atk, def](core::Args) {
        auto* self = static_cast<UIWarBattle*>(keep.get());
        // result() names the teams whose drops are to be shown now. battleTeamDrop puts the same
        // question to arrive() when drops come in, so both orders of result and drops are covered.
        for (const double id : self->drops_.result(atk, def)) self->showDrops(id);
        return core::Value();
      })),
      core::Value(core::function([keep](core::Args a) {
        static_cast<UIWarBattle*>(keep.get())->_playBattleAnimaComplete(citybattle::kOpDoCombat);
        (void)a;
        return core::Value();
      })),
      figures(atk),
      figures(def),
      core::Value(app::recordField(core::Value(replay), "startTime").numberOr(0))};
  getApp().createView(kTinyScene, core::Args(args, 7));
  return citybattle::kCombatTimeout;
}

double UIWarBattle::throwStone(const FieldStep& step, const FieldStep* previous) {
  if (!previous) return citybattle::kThrowTimeout;
  // The stone is thrown by the team that led the attack in the previous step, not by the current
  // front team.
  const auto it = views_.find(previous->frontAtk());
  if (it == views_.end()) return citybattle::kThrowTimeout;
  // A wall at 500 in the previous step and 440 in this one gives a reduction of 60 and a new value
  // of 440.
  const double reduction = previous->durable - step.durable;
  const double now = step.durable;
  core::Ref<engine::Node> keep(this);
  // The first callback is the strike and learns whether it was critical. The flag after it is true
  // when the front attacker changes between the two steps. The end of the blast and the last
  // callback can both report the throw as complete.
  it->second->throwStone(
      [keep, reduction, now](bool crit) {
        auto* self = static_cast<UIWarBattle*>(keep.get());
        // Has to come before showWall, which prefers lastDurable_ to the city record; the other
        // way round the bar would be drawn with the older value.
        self->lastDurable_ = now;
        self->showWall(reduction, crit);
        app::music().playEffect(kCritSound);
        engine::Node* holder = bound(*self, "ndWallAnima");
        if (!holder) return;
        engine::Node* blast = holder->getChildByName("blast");
        // Made at the first strike and found by name afterwards, so later strikes reuse one node.
        if (!blast) {
          auto made = engine::Node::create();
          made->setName("blast");
          made->setPosition({0, 30});
          holder->addChild(made);
          blast = made.get();
        }
        portrait::SetSkeletonAnima(
            blast, crit ? "skeleton/ui/warcritblast" : "skeleton/ui/warblast", "effect",
            core::function([keep](core::Args) {
              static_cast<UIWarBattle*>(keep.get())->_playBattleAnimaComplete(citybattle::kOpThrowStone);
              return core::Value();
            }));
      },
      previous->frontAtk() != step.frontAtk(),
      [keep] { static_cast<UIWarBattle*>(keep.get())->_playBattleAnimaComplete(citybattle::kOpThrowStone); });
  return citybattle::kThrowTimeout;
}

// Without a reduction the wall is drawn at once. With one, the number floats up and the hit is
// played first, and the resting wall follows when the hit ends.
void UIWarBattle::showWall(std::optional<double> reduction, bool crit) {
  // Three sources in falling order: the value after the last strike, the city record taken at
  // creation, the template. After a strike down to 440, a record still saying 500 no longer
  // counts.
  const double d =
      lastDurable_ ? *lastDurable_ : (!city_.isNil() ? app::numberField(city_, "durable", tmplDurable_) : tmplDurable_);
  // The template gives the maximum until a battle record is held, then that record's maxDurable
  // does.
  const double full = held_.isNil() ? tmplDurable_ : app::numberField(held_, "maxDurable");
  // d and full are captured by value: drawing may wait for the end of the hit and must still use
  // the numbers of this call.
  const auto draw = [this, d, full] {
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "pgDurable")))
      bar->setPercent(static_cast<float>(citybattle::wallPercent(d, full)));
    if (engine::Node* label = bound(*this, "lbDurable")) {
      const core::Value v[] = {core::Value(d), core::Value(full)};
      app::ViewUtil::SetLocalString(label, core::Args(v, 2));
    }
    // Judged against the template's durability, not against the maximum shown on the label.
    const bool broken = citybattle::wallBroken(d, tmplDurable_);
    if (engine::Node* wall = bound(*this, "ndWallAnima")) {
      portrait::SetSkeletonAnima(wall, kWall, citybattle::wallIdle(broken));
      // A broken wall that never had a flag node gets none. An existing one is kept and given no
      // skeleton, so a wall that stands again can reuse it.
      if (engine::Node* flag = wall->getChildByName("flag"); flag || !broken) {
        if (!flag) {
          auto made = engine::Node::create();
          made->setName("flag");
          wall->addChild(made);
          flag = made.get();
        }
        portrait::SetSkeletonAnima(flag, broken ? std::nullopt : std::optional<std::string>(kFlag), "effect");
      }
    }
  };
  if (!reduction) {
    draw();
    return;
  }
  engine::Node* wall = bound(*this, "ndWallAnima");
  if (wall && !float_) {
    float_ = core::Ref<UIWarbattleDurable>(
        dynamic_cast<UIWarbattleDurable*>(getApp().createView(UIWarbattleDurable::kViewName).get()));
    if (float_) wall->addChild(float_);
  }
  // A HUD without a devote value, or no HUD at all, counts as 0.
  if (float_) float_->Show(*reduction, hud_ && hud_->rewarddevote ? *hud_->rewarddevote : 0);
  if (!wall) {
    draw();
    return;
  }
  portrait::SetSkeletonAnima(wall, kWall, citybattle::wallHit(citybattle::wallBroken(d, tmplDurable_), crit),
                             core::function([draw](core::Args) {
                               draw();
                               return core::Value();
                             }));
}

void UIWarBattle::battleTeamDrop(double teamId, std::vector<drop::Drop> drops, double keepWin) {
  // If arrive() gives an id back, its drops are shown now; otherwise they wait in drops_ for the
  // result callback of doCombat.
  if (const std::optional<double> now = drops_.arrive(teamId, {std::move(drops), keepWin})) showDrops(*now);
}

void UIWarBattle::showDrops(double teamId) {
  const std::optional<citybattle::FieldDrops::Entry> entry = drops_.take(teamId);
  if (!entry) return;
  const auto it = views_.find(teamId);
  // The entry has already been taken here, so the drops of a team that has no view are only
  // logged.
  if (it == views_.end()) {
    kLog.info("can't find warbattleteam %s", core::formatNumber(teamId).c_str());
    return;
  }
  it->second->updateKeepWin(entry->keepWin);
  if (engine::Node* layer = bound(*this, "teamRoot"))
    floatTeamDrops(getApp(), *layer, it->second->getPosition(), entry->drops);
}

void registerUIWarBattle() { app::registerView<UIWarBattle>(UIWarBattle::kViewName); }

}  // namespace war
