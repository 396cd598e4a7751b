/*
 * Plays the server's replays of a city's fights one after another through a state machine stepped
 * by the frame update. None waits for a first replay, Load for the scene to be ready, Combat for
 * the result, and NextTurn for another replay, which leads back to Load, or for the battle record
 * to go, which opens the result. Fades and card moves set onAnima, which holds the machine until
 * their last callback clears it and sets the next state. The team queues are read afresh whenever
 * a replay is taken.
 */
#include "app/views/war/uiwarbattlewatch.hpp"

#include <algorithm>
#include <cstdint>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/citybattle/battlehud.hpp"
#include "app/models/citybattle/gatefield.hpp"
#include "app/models/citybattle/records.hpp"
#include "app/models/citybattle/watch.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "core/callable.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace war {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("warbattlewatch");

// Builds the filter for record lookups. Callers keep the returned reference in a local, since the
// lookups are given a bare pointer to the table.
core::Ref<core::Table> byCity(double cityId) {
  return core::Table::map({{core::Value("cityId"), core::Value(cityId)}});
}

// Fade, then run fn, on a node that may be gone by then.
engine::ActionRef fadeThen(std::uint8_t to, float seconds, std::function<void()> fn) {
  // The fade starts from the node's present opacity, so a caller that needs a full fade sets
  // opacity and visibility first.
  return engine::Sequence::create({engine::FadeTo::create(seconds, to), engine::CallFunc::create(std::move(fn))});
}

}  // namespace

void UIWarBattleWatch::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  cityId = core::arg(args, 0).numberOr(0);
  // A nil value here also marks that the result has been opened: nextTurnState then does nothing
  // more.
  warCityBattle_ = core::arg(args, 1);
  if (engine::Node* holder = bound(*this, "ndCombatScene")) {
    // If the cast fails the scene stays null. The other methods check for that, and the machine
    // then waits in Load.
    combatScene_ = core::Ref<combatview::CombatWatchScene>(dynamic_cast<combatview::CombatWatchScene*>(
        getApp().createView(combatview::CombatWatchScene::kViewName).get()));
    if (combatScene_) holder->addChild(combatScene_);
  }
  show(bound(*this, "lbDefEmpty"), false);
  show(bound(*this, "ndLoad"), false);
  // Layout rows count from 1, sides from 0: row 1 holds the attacker's cards, row 2 the
  // defender's.
  for (int side = 0; side < 2; ++side)
    if (engine::Node* row = bound(*this, "ndHeroList", side + 1)) cards_[side] = boundList(*row, "lyHero");
  if (core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>()) {
    war->WatchCityBattle(cityId, true);
    const double city = cityId;
    // Pairs with the call above, so watching is switched off when the node is cleaned up. The
    // handler holds the manager and a copy of the city id and does not touch the view.
    addHandler(engine::Node::Event::Cleanup, [war, city] { war->WatchCityBattle(city, false); });
  }
  onClick(bound(*this, "btClose"), [this] { leave(); });
  // Scheduled last, when the scene, the cards and the record are in place for the first step.
  scheduleUpdate([this](float) { step(); });
}

std::optional<std::string> UIWarBattleWatch::BGM() const { return combatScene_ ? combatScene_->BGM : std::nullopt; }

// An injected clock wins over the synced server time. Playback lag and fatigue are both measured
// against this value.
double UIWarBattleWatch::now() const {
  return serverClock ? serverClock() : static_cast<double>(app::SyncTimer::GetServerTime().first);
}

bool UIWarBattleWatch::recordExists() const {
  auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return false;
  auto f = byCity(cityId);
  return data->GetPlayerDataOne("warcitybattle", f.get()) != nullptr;
}

// Runs one state per frame, so a status set during a step is acted on at the next one. While
// onAnima is set nothing runs, which keeps a state from starting its animation twice.
void UIWarBattleWatch::step() {
  if (onAnima) return;
  switch (curStatus) {
    case Status::None: startState(); return;
    case Status::Load: loadState(); return;
    case Status::Combat: combatState(); return;
    case Status::NextTurn: nextTurnState(); return;
  }
}

// Takes one waiting replay, builds the field from it and notes its server start time. On false
// nothing has changed, so callers simply try again on the next frame.
bool UIWarBattleWatch::takeReplay() {
  core::Ref<combat::CombatManager> combats = getApp().managerIfAny<combat::CombatManager>();
  core::Ref<core::Table> replay = combats ? combats->PopWatchCombat(cityId) : nullptr;
  if (!replay) return false;
  const core::Value record(replay);
  field_ = combats->BuildFieldFromCamera(record);
  startTime = replay->get("startTime").numberOr(0);
  return true;
}

// Writes the attacker's team count into the first label and the defender's into the second, and
// ignores further labels. The record is updated in place, so the held value gives current counts.
void UIWarBattleWatch::drawCounts() {
  const std::vector<engine::Node*> labels = boundList(*this, "lbTeamAmt");
  const char* fields[] = {"attackAmt", "defenceAmt"};
  for (std::size_t i = 0; i < labels.size() && i < 2; ++i) {
    const core::Value amount(app::numberField(warCityBattle_, fields[i]));
    setFormat(labels[i], core::Args(&amount, 1));
  }
}

namespace {

// Collects the city's team records and leaves the split into attack and defence queues to
// watchQueues. Without the data manager both are built from an empty list.
citybattle::WatchQueues readQueues(app::MyApp& app, double cityId) {
  std::vector<core::Value> teams;
  if (auto* data = app.managerIfAny<playerdata::PlayerDataMgr>().get()) {
    auto f = byCity(cityId);
    if (core::Ref<core::Table> all = data->GetPlayerDataAll("warbattleteam", f.get()))
      all->forEach([&](const core::Value&, const core::Value& r) { teams.push_back(r); });
  }
  return citybattle::watchQueues(teams);
}

// Past the end of a short queue this gives nil, which drawCard takes as an empty slot.
core::Value entry(const std::vector<core::Value>& queue, std::size_t index) {
  return index < queue.size() ? queue[index] : core::Value();
}

}  // namespace

// Fills one card from a team record, or hides it for nil. Cards are reused as the row moves up, so
// whatever an earlier fight left on them has to be reset here.
void UIWarBattleWatch::drawCard(engine::Node* card, const core::Value& team) {
  if (!card) return;
  if (team.isNil()) {
    card->setVisible(false);
    return;
  }
  card->setVisible(true);
  // A card that left the front was faded to 0 and would stay invisible without this.
  card->setOpacity(255);
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  const core::Value tmpl = heroes ? heroes->GetHeroTemplate(app::numberField(team, "heroTmplId")) : core::Value();
  if (engine::Node* quality = bound(*card, "imgQuality"))
    app::QualityUtil::SetHeroImageQuality(*quality, app::numberField(tmpl, "quality"));
  if (engine::Node* icon = bound(*card, "ndIcon"))
    app::PortraitUtil::SetIcon(icon, core::Value("hero1/" + app::textField(tmpl, "icon")));
  // Clears the cross that combatState may have put on this card when its former team lost.
  show(bound(*card, "imgCha"), false);
  // The star count is held within 0 to 100, falling back to 0. A card with a number label prints
  // it; otherwise 3 stars light the first three star nodes and hide the rest.
  const int stars = core::clampWhole<int>(app::recordField(team, "heroStar"), 0, {0, 100});
  if (engine::Node* label = bound(*card, "lbStar")) {
    setText(label, std::to_string(stars));
  } else {
    const std::vector<engine::Node*> list = boundList(*card, "ndStar");
    for (std::size_t i = 0; i < list.size(); ++i) show(list[i], static_cast<int>(i) < stars);
  }
  setText(bound(*card, "lbName"), app::textField(tmpl, "name"));
  setText(bound(*card, "lbPlayerName"), app::textField(team, "name"));
}

void UIWarBattleWatch::startState() {
  if (!takeReplay()) return;
  drawCounts();
  const citybattle::WatchQueues q = readQueues(getApp(), cityId);
  const double t = now();
  for (int side = 0; side < 2; ++side) {
    const std::vector<core::Value>& queue = side == 0 ? q.attack : q.defence;
    std::vector<engine::Node*>& list = cards_[side];
    // The last card is a hidden spare at the row's end. With four cards, queue entries 0 to 2 are
    // shown; on the next turn the fourth card is drawn with entry 2 and slides into the third
    // place.
    for (std::size_t k = 0; k < list.size(); ++k)
      drawCard(list[k], k + 1 == list.size() ? core::Value() : entry(queue, k));
    const core::Value front = entry(queue, 0);
    // Fatigue is taken now for the team about to fight and kept until pushFatigue shows it after
    // loading.
    tiredVal[side] = front.isNil() ? 0 : citybattle::fatigue(front, t);
  }
  if (combatScene_) combatScene_->SetCombatInfo(field_);
  curStatus = Status::Load;
}

void UIWarBattleWatch::loadState() {
  engine::Node* load = bound(*this, "ndLoad");
  show(load, true);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "pgBar"))) {
    const double loaded = combatScene_ ? combatScene_->resLoaded.value_or(0) : 0;
    const double total = combatScene_ ? combatScene_->resTotal.value_or(1) : 1;
    // 3 of 12 resources give 25 percent. Unset counters read as 0 of 1, and a total of 0 gives 0
    // instead of a division by zero.
    bar->setPercent(total > 0 ? static_cast<float>(std::clamp(100 * loaded / total, 0.0, 100.0)) : 0.0f);
  }
  // Called again each frame until the scene has passed its LOAD status. Without a scene it waits
  // here.
  if (!combatScene_ || combatScene_->sceneStatus() <= combatview::WarSceneBase::LOAD) return;
  show(load, false);
  onAnima = true;
  engine::Node* mid = bound(*this, "ndMid");
  // The callbacks below capture this, so they hold a weak reference to a member of the view and
  // test it before touching anything.
  std::weak_ptr<bool> alive = alive_;
  const auto done = [this, alive] {
    if (alive.expired()) return;
    show(bound(*this, "ndMid"), false);
    onAnima = false;
    curStatus = Status::Combat;
    pushFatigue();
  };
  // With no cover node to fade, the end of loading is run directly; otherwise onAnima would stay
  // set and the machine would stop.
  if (!mid) {
    done();
    return;
  }
  mid->runAction(fadeThen(0, kFade, done));
}

void UIWarBattleWatch::pushFatigue() {
  combatview::UICombat* hud = combatScene_ ? combatScene_->hud() : nullptr;
  for (int side = 0; side < 2; ++side) {
    // Fatigue with no icon of its own is not shown, nor is any when the scene has no HUD. The last
    // argument tells the defender's side from the attacker's.
    const std::optional<int> icon = app::QualityUtil::GetTiredIcon(tiredVal[side]);
    if (!icon || !hud) continue;
    hud->PushCombatEffect(combatview::SkillInfo{core::Table::map({{core::Value("icon"), core::Value(*icon)},
                                                                  {core::Value("quality"), core::Value(0)}}),
                                                1, 0, [] {}},
                          side == 1);
  }
}

void UIWarBattleWatch::combatState() {
  if (!field_ || !combatScene_) return;
  if (combatScene_->sceneStatus() == combatview::WarSceneBase::RESULT) {
    onAnima = true;
    engine::Node* mid = bound(*this, "ndMid");
    // The result is read from the attacker's view: a win crosses the defender's front card (side
    // 1), anything else the attacker's (side 0).
    const int loser = field_->m_nResult == combat::RESULT_WIN ? 1 : 0;
    std::weak_ptr<bool> alive = alive_;
    const auto crossed = [this, alive] {
      if (alive.expired()) return;
      onAnima = false;
      curStatus = Status::NextTurn;
    };
    const auto cross = [this, alive, loser, crossed] {
      if (alive.expired()) return;
      // Index 0 is the team that has just fought, because commitTurn rotates the lists after each
      // turn.
      engine::Node* card = cards_[loser].empty() ? nullptr : cards_[loser][0];
      engine::Node* cha = card ? bound(*card, "imgCha") : nullptr;
      if (!cha) {
        crossed();
        return;
      }
      // drawCard hides the cross but leaves its opacity, so a card crossed before would show it at
      // once without this reset.
      cha->setOpacity(0);
      cha->setVisible(true);
      cha->runAction(fadeThen(255, kFade, crossed));
    };
    if (!mid) {
      cross();
      return;
    }
    // The load fade left this node hidden at opacity 0. It now fades back in for 0.3 seconds and
    // the cross follows for another 0.3.
    mid->setVisible(true);
    mid->runAction(fadeThen(255, kFade, cross));
    return;
  }
  // Compares how far the field has played with how long the fight has really run. A start time of
  // 1000 and a clock of 1020 give 20 real seconds; with 12 played, the picture is 8 behind.
  const double played = citybattle::watchPlayedSeconds(field_->m_nCombatUseTime, field_->m_fCombatUseTime);
  const double real = now() - startTime;
  kLog.debug("combat realTime %f curTime %f", real, played);
  core::Ref<combat::CombatManager> combats = getApp().managerIfAny<combat::CombatManager>();
  // Whether another replay is already waiting also counts towards the speed chosen below.
  const bool waiting = combats && combats->IsWatchCombatExist(cityId);
  const double scale = field_->m_nTimeScale.value_or(1);
  const double next = citybattle::watchTimeScale(scale, real, played, waiting);
  // The scale is written only on a change, as this runs every frame of the fight.
  if (next != scale) field_->SetTimeScale(next);
}

void UIWarBattleWatch::nextTurnState() {
  if (warCityBattle_.isNil()) return;
  if (!recordExists()) {
    const core::Value kept = warCityBattle_;
    // Cleared before the dialog opens, so later steps return at the top and it is opened once. The
    // copy keeps the record for the dialog.
    warCityBattle_ = core::Value();
    openBattleResult(getApp(), kept, std::nullopt);
    return;
  }
  drawCounts();
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  if (!takeReplay()) {
    // While no replay waits, the empty-defence note is shown for a big city with attackers left
    // and no defenders. It is hidden again once a replay is taken.
    const bool empty = app::numberField(warCityBattle_, "defenceAmt") == 0 &&
                       app::numberField(warCityBattle_, "attackAmt") > 0 && war && war->IsWarBigCity(cityId);
    if (empty) show(bound(*this, "lbDefEmpty"), true);
    return;
  }
  show(bound(*this, "lbDefEmpty"), false);
  const citybattle::WatchQueues q = readQueues(getApp(), cityId);
  const double t = now();
  // From here field_ is already the next fight, while the scene still shows the last one until
  // commitTurn hands the new one over.
  onAnima = true;
  std::weak_ptr<bool> alive = alive_;
  for (int side = 0; side < 2; ++side) {
    const std::vector<core::Value>& queue = side == 0 ? q.attack : q.defence;
    std::vector<engine::Node*>& list = cards_[side];
    if (list.empty()) continue;
    // The place and x scale the next moving card takes. Each card that moves passes on its own,
    // read before its move starts.
    engine::Vec2 target = list[0]->getPosition();
    float targetScale = list[0]->getScaleX();
    tiredVal[side] = 0;
    for (std::size_t k = 1; k < list.size(); ++k) {
      engine::Node* card = list[k];
      const core::Value team = entry(queue, k - 1);
      drawCard(card, team);
      // The card after the front one is about to become the front, so its team supplies the side's
      // fatigue for the coming fight.
      if (k == 1) tiredVal[side] = team.isNil() ? 0 : citybattle::fatigue(team, t);
      if (team.isNil()) continue;
      const engine::Vec2 own = card->getPosition();
      const float ownScale = card->getScaleX();
      card->runAction(engine::MoveTo::create(kFade, target));
      card->runAction(engine::ScaleTo::create(kFade, targetScale, card->getScaleY()));
      target = own;
      targetScale = ownScale;
    }
    engine::Node* first = list[0];
    const engine::Vec2 endPlace = list.back()->getPosition();
    const float endScale = list.back()->getScaleX();
    // The beaten or finished front card fades and is hidden before it jumps to the row's end, so
    // the jump is not seen.
    std::vector<engine::ActionRef> seq = {engine::FadeTo::create(kFade, 0), engine::Hide::create(),
                                          engine::MoveTo::create(kJump, endPlace),
                                          engine::ScaleTo::create(kJump, endScale, first->getScaleY())};
    // One side alone carries the commit, so the lists rotate once per turn. It comes after 0.3 +
    // 0.01 + 0.01 + 0.05 = 0.37 seconds, when the 0.3 second moves of both rows have ended.
    if (side == 1) {
      seq.push_back(engine::DelayTime::create(kCommitWait));
      seq.push_back(engine::CallFunc::create([this, alive] {
        if (!alive.expired()) commitTurn();
      }));
    }
    first->runAction(engine::Sequence::create(std::move(seq)));
  }
  // With no defender cards there is no sequence to carry the commit, and onAnima would stay set
  // for good.
  if (cards_[1].empty()) commitTurn();
}

// Ends the turn: brings the list order in line with the screen, gives the scene the new fight and
// lets the machine go on with loading.
void UIWarBattleWatch::commitTurn() {
  // The cards keep their places on screen; the one that left the front
  // is last in the list now.
  for (auto& list : cards_)
    if (!list.empty()) std::rotate(list.begin(), list.begin() + 1, list.end());
  if (combatScene_) combatScene_->SetCombatInfo(field_);
  onAnima = false;
  curStatus = Status::Load;
}

// Leaving waits for the server's answer; the view changes only in the reply. During the guided
// battle a notice is shown instead and nothing is sent.
void UIWarBattleWatch::leave() {
  core::Ref<guide::GuideWarMgr> guide = getApp().managerIfAny<guide::GuideWarMgr>();
  if (guide && guide->isGuide && guide->isEnterByGuide()) {
    app::toasts().show(citybattle::kTutorialNoLeave, false);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  auto reply = core::function([this, alive](core::Args a) {
    if (alive.expired()) return;
    native::ReplyReader r(a);
    // A reply without fields counts as no error, so the text is read only if there is one. A
    // non-empty text keeps the player in the watch.
    const std::string err = r.remaining() > 0 ? r.text() : "";
    if (!r.ok()) {
      kLog.error("the leave reply is refused: %s", r.error().c_str());
      return;
    }
    if (!err.empty()) return;
    // While the battle still runs the player goes back to its view for the same city; once its
    // record is gone, to the bottom of the view stack.
    if (recordExists() && app::hasService<app::SceneEntry>()) {
      // Dropped, not put off, while a scene transition runs.
      if (app::TransitionUtil::SkipWhileInTransition()) return;
      const core::Value city(cityId);
      app::sceneEntry().enterScene(kBattleView, core::Args(&city, 1));
      return;
    }
    app::ViewStack::openBottom();
  });
  const core::Value fields[] = {core::Value(0)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_CityBattleWatchCombat, core::Args(fields, 1), true,
                                             core::Value(reply));
}

namespace {

const core::MemberTable<UIWarBattleWatch>& members() {
  static const auto table = [] {
    core::MemberTable<UIWarBattleWatch> t;
    // Makes the music readable by name, with nil for no music. Names outside this table go on to
    // the base view.
    t.field("BGM", [](UIWarBattleWatch& w) {
      const std::optional<std::string> m = w.BGM();
      return m ? core::Value(*m) : core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIWarBattleWatch::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

void registerUIWarBattleWatch() { app::registerView<UIWarBattleWatch>(UIWarBattleWatch::kViewName); }

}  // namespace war
