/*
 * Draws the HUD over a battle and turns its buttons into calls on the field or the scene. onCreate
 * binds the layout and records where the heads stand, which the later animations return to; Update
 * then redraws queues, panels and models from the field the scene shows. SwitchTo and
 * ShowRoundResult move between the deploy and combat looks by a timeline, whose frame event runs
 * the waiting callback. The heads_ rows remember which team each node shows, so that transitHeads
 * can move nodes to a new queue order. Sides are numbered 1 for the attacker and 2 for the
 * defender throughout.
 */
#include "app/views/combat/hud/uicombat.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace combatview {

namespace rec = combat::records;
using engine::Node;

namespace {

using app::nodebits::setText;
using app::nodebits::show;

core::Ref<engine::Action> seq(std::vector<engine::ActionRef> actions) { return engine::Sequence::create(actions); }
engine::ActionRef then(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

void placeAt(Node* n, const UICombat::Place& p) {
  n->setPosition(p.pos);
  n->setScaleX(p.scaleX);
  n->setScaleY(p.scaleY);
}

UICombat::Place placeOf(const Node& n) { return {n.getPosition(), n.getScaleX(), n.getScaleY()}; }

}  // namespace

void UICombat::onTap(Node* n, std::function<void()> fn) { app::nodebits::onTapSwallowed(n, std::move(fn)); }

UICombat::UICombat(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

UICombat::~UICombat() {
  // The scheduled function holds this, so the timer must not outlive the view. It is still set
  // here only if the Cleanup handler has not run.
  if (refreshTimer_) engine::Director::instance().scheduler().unschedule(*refreshTimer_);
}

Node* UICombat::bound(std::string_view name) const {
  // BoundNode takes a mutable node; the cast lets const methods use the lookup.
  return app::ViewUtil::BoundNode(const_cast<UICombat&>(*this), name);
}
Node* UICombat::bound(std::string_view name, int index) const {
  return app::ViewUtil::BoundNode(const_cast<UICombat&>(*this), name, index);
}
Node* UICombat::boundIn(Node* target, std::string_view name) const {
  // A null target gives null, so lookups can be chained and tested once at the end.
  return target ? app::ViewUtil::BoundNode(*target, name) : nullptr;
}
Node* UICombat::boundIn(Node* target, std::string_view name, int index) const {
  return target ? app::ViewUtil::BoundNode(*target, name, index) : nullptr;
}
Node* UICombat::heroModel(bool isDefend) const { return bound(isDefend ? "ndDefHero" : "ndAtkHero"); }
Node* UICombat::weaponNode(bool isDefend, int pos) const {
  return bound(isDefend ? "ndDefWeapon" : "ndAtkWeapon", pos);
}
Node* UICombat::panelOf(bool isDefend) const { return bound("heroInfo", isDefend ? 2 : 1); }

std::shared_ptr<combat::CombatField> UICombat::field() const {
  return m_sceneCombat ? m_sceneCombat->shownField() : nullptr;
}

// The pointer is borrowed from the field: the caller must hold the field for as long as it uses
// the army.
combat::CombatArmy* UICombat::army(const combat::CombatField& f, bool isDefend) {
  return (isDefend ? f.m_tDefArmy : f.m_tAtkArmy).get();
}

std::string UICombat::heroPath(const combat::CombatTeam& team) {
  const core::Value tmpl = team.m_tHero ? team.m_tHero->tmpl : core::Value();
  const std::string path = "skeleton/hero/" + core::toDisplayText(rec::field(tmpl, "resid"));
  // A hero whose skeleton files are missing is drawn with skeleton 0 instead of leaving the model
  // empty.
  return app::PortraitUtil::IsSkeletonExist(path) ? path : "skeleton/hero/0";
}

std::string UICombat::weaponPath(const core::Value& weapon) {
  const std::string path = "skeleton/weapon/" + core::toDisplayText(rec::field(weapon, "resid"));
  return app::PortraitUtil::IsSkeletonExist(path) ? path : "skeleton/weapon/0";
}

// Matches on the weapon's own "pos", not on its index in the list. An empty slot gives a nil
// value, by which refreshModels hides the node.
core::Value UICombat::weaponAt(const combat::CombatTeam& team, int pos) {
  for (const auto& w : team.m_tWeapons)
    if (w && rec::number(w->info, "pos") == pos) return w->info;
  return {};
}

// ---- creation ----

void UICombat::onCreate(core::Args args) {
  // Comes before the bound() lookups below, which find nodes by their bound names.
  app::ViewUtil::BindComponent(*this);
  const core::Value scene = core::arg(args, 0);
  // A host object that is no HudScene casts to null; field() then gives null and Update draws
  // nothing.
  if (scene.isHost()) m_sceneCombat = dynamic_cast<HudScene*>(&scene.asHost());
  std::shared_ptr<combat::CombatField> f = field();
  keptField_ = f;

  onTap(bound("btnStart"), [this] { onStart(); });
  onTap(bound("btnGiveup"), [this] { onGiveup(); });
  onTap(bound("btnSpeed"), [this] { onSpeed(); });
  onTap(bound("btnSkip"), [this] { onSkip(); });
  app::PortraitUtil::SetSkeletonAnima(bound("ndStartAnima"), std::string("skeleton/ui/combatstart"), "Effect");

  // Only a speed the HUD can set itself is taken back: 0 would freeze a
  // round and a negative one run it backwards.
  const std::optional<double> saved = SavedSpeed(app::BaseUtil::LoadClientCfg(kSpeedKey));
  if (saved && f) f->SetTimeScale(*saved);
  // Read back from the field after the saved speed is set, so the button agrees with the battle; 1
  // when there is no field or no speed set.
  showSpeed(f && f->m_nTimeScale ? *f->m_nTimeScale : 1);

  refreshTimer_ = engine::Director::instance().scheduler().schedule([this](float) { refreshTime(); }, 1.0f, this);
  // Once now as well: the layout's own text would stand for the first second.
  refreshTime();
  addHandler(Event::Cleanup, [this] {
    if (refreshTimer_) engine::Director::instance().scheduler().unschedule(*refreshTimer_);
    // Reset so that the destructor does not unschedule the same timer again.
    refreshTimer_.reset();
  });

  if (f && f->m_tDefArmy && f->m_tDefArmy->m_tTeamList.size() <= 1) {
    roundHidden_ = true;
    show(bound("labelRound"), false);
  }

  timeLine_ = engine::layout::Layout::createTimeline(kViewClass.fields.RESOURCE_FILENAME.value());
  if (timeLine_) {
    runAction(timeLine_);
    timeLine_->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) {
      if (e.name != "onDeployEnd") return;
      // Moved out and cleared before the call: a repeated event finds nothing to run, and a
      // callback that asks for another round result can store a new one without losing it.
      Callback cb = std::move(roundEnd_);
      roundEnd_ = nullptr;
      if (cb) cb();
    });
  }

  for (int side : {1, 2}) {
    Node* row = bound("nodeHero", side);
    std::vector<Place> places;
    // Heads are numbered from 1 without gaps, since the first missing index ends the loop. The
    // places are taken now, before an animation has moved a head.
    for (int k = 1; Node* head = boundIn(row, "nodeHead", k); ++k) {
      // Lets a fade of the head reach its pictures and labels as well.
      head->setCascadeOpacityEnabled(true);
      heads_[side - 1].push_back({core::Ref<Node>(head), std::nullopt, k});
      places.push_back(placeOf(*head));
    }
    INIT_HEAD_POS[side] = places;
    if (Node* rr = bound("roundResHead", side)) {
      rr->setCascadeOpacityEnabled(true);
      INIT_ROUNDRES_HEAD_POS[side] = placeOf(*rr);
      rr->setVisible(false);
    }
  }
  show(bound("ndSprResult"), false);
  // Runs after the loop because refreshQueue fills the heads_ rows built there.
  Update();
}

// ---- speeds ----

std::optional<double> UICombat::SavedSpeed(const core::Value& saved) {
  if (!saved.isNumber()) return std::nullopt;
  const double v = saved.asNumber();
  // Exact matches only: a saved 3 gives nothing, and the field then keeps the speed it has.
  if (v == 1 || v == 2 || v == 4) return v;
  return std::nullopt;
}

// Doubles the speed and wraps past 4: 1, 2, 4, then 1 again. Below kFastLevel the step to 4 is
// refused: from 2, n becomes 4, falls back to 1 and toast is set. From 4, n is 8 and wraps to 1
// without a toast at any level. toast may be null.
double UICombat::NextSpeed(double current, double level, bool* toast) {
  double n = 2 * current;
  if (toast) *toast = false;
  if (n > 4) {
    n = 1;
  } else if (n > 2 && level < kFastLevel) {
    n = 1;
    if (toast) *toast = true;
  }
  return n;
}

void UICombat::showSpeed(double speed) {
  // The speed is part of the picture's name, so a new speed needs a frame of its own.
  speedFrame_ = "uicombat/btn_play_" + core::formatNumber(speed) + ".png";
  app::ViewUtil::SetSpriteFrame(bound("sprSpeed"), speedFrame_);
}

// ---- controls ----

void UICombat::onStart() {
  // The scene owns the status; a tap in any state other than DEPLOY is ignored.
  if (m_sceneCombat && m_sceneCombat->sceneStatus() == HudScene::DEPLOY)
    m_sceneCombat->SwitchSceneStatus(HudScene::COMBAT);
}

void UICombat::onGiveup() {
  std::shared_ptr<combat::CombatField> f = kept();
  // The editor build goes back to its page bar; a running round stays as it is.
  if (app::globalSettings().get("IS_EDITOR").truthy()) {
    if (f && f->m_nFieldStatus == combat::IDLE) f->Reset();
    getApp().enterScene("editor.MainScene");
    return;
  }
  // A battle can be given up only while the field is idle, not in the middle of a round.
  if (!f || f->m_nFieldStatus != combat::IDLE) return;
  f->BattleEnd(true);
}

void UICombat::onSpeed() {
  std::shared_ptr<combat::CombatField> f = kept();
  const double current = f && f->m_nTimeScale ? *f->m_nTimeScale : 1;
  // Without player data the level stays 0, and NextSpeed judges by that.
  double level = 0;
  if (core::Ref<playerdata::PlayerDataMgr> data = getApp().managerIfAny<playerdata::PlayerDataMgr>())
    if (core::Ref<core::HostObject> player = data->GetPlayerDataOne("player"))
      level = app::recordField(core::Value(player), "level").numberOr(0);
  bool toast = false;
  const double n = NextSpeed(current, level, &toast);
  if (toast) app::BaseFloatMsg::FloatMsg(kSpeedToast, core::Value(false));
  if (f) f->SetTimeScale(n);
  // Saved even when there is no field; onCreate of the next HUD reads it back through SavedSpeed.
  app::BaseUtil::SaveClientCfg(kSpeedKey, core::Value(n));
  showSpeed(n);
}

void UICombat::onSkip() {
  std::shared_ptr<combat::CombatField> f = kept();
  // An open pause view blocks a second one, and there is nothing to pause unless a round is being
  // fought.
  if (pauseView || !f || f->m_nFieldStatus != combat::COMBAT) return;
  f->Pause();
  const core::Value layout(kPauseLayout);
  pauseView = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
  if (!pauseView) return;
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  pauseView->setPosition({screen.width / 2, screen.height / 2});
  addChild(pauseView);
  onTap(app::ViewUtil::BoundNode(*pauseView, "btnContinue"), [this] { onContinue(); });
  onTap(app::ViewUtil::BoundNode(*pauseView, "btnRestart"), [this] { onRestart(); });
}

void UICombat::onContinue() {
  // A second tap finds the view already gone and does not resume again. Clearing pauseView below
  // is what lets onSkip open it anew.
  if (!pauseView) return;
  if (std::shared_ptr<combat::CombatField> f = kept()) f->Resume();
  pauseView->removeFromParent();
  pauseView = nullptr;
}

void UICombat::onRestart() {
  if (!pauseView) return;
  // A running transition would drop the new scene's entry: the battle must
  // not restart (nor the server hear of it) before it can be shown.
  if (app::TransitionUtil::current()) {
    core::printInfo("combat restart refused: a transition runs");
    return;
  }
  std::shared_ptr<combat::CombatField> f = kept();
  if (!f) return;
  f->Resume();
  f->ReStart(!f->m_bSyncRecord);
  if (f->m_bSyncRecord) {
    // Cleared before the manager's BattleEnd, so whatever reads the result during that call finds
    // 0 and not an earlier outcome.
    f->m_nResult = 0;
    if (core::Ref<combat::CombatManager> mgr = getApp().managerIfAny<combat::CombatManager>()) mgr->BattleEnd();
  }
  app::TransitionUtil::TransitionScene(kDoor, kCombatScene);
}

// ---- time ----

double UICombat::Remaining(const combat::CombatField& f) {
  // Rounds up, so 0 appears only once the time is used up: with a limit of 90, a logic time of
  // 30.2 leaves 59.8 and shows 60, while 95 would give -5 and is held at 0.
  return std::max(0.0, std::ceil(f.m_fMaxTime - f.m_fCombatLogicTime));
}

std::string UICombat::TimeText(double maxTime, double logicTime) {
  const double remaining = std::max(0.0, std::ceil(maxTime - logicTime));
  return app::TimeUtil::FormatTime(kTimeFormat, remaining);
}

// Touches a label only when its value has changed. Each cache holds one value, not one per label
// name, so calling this with a second pair of names would skip labels that still need the text.
void UICombat::showTimeAndRound(const combat::CombatField& f, const char* time, const char* round) {
  if (const double remaining = Remaining(f); shownRemaining_ != remaining) {
    shownRemaining_ = remaining;
    setText(bound(time), app::TimeUtil::FormatTime(kTimeFormat, remaining));
  }
  const auto curRound = static_cast<double>(f.m_nCurRound);
  if (shownRound_ == curRound) return;
  shownRound_ = curRound;
  if (Node* label = bound(round)) {
    const core::Value arg(curRound);
    app::ViewUtil::SetLocalString(label, core::Args(&arg, 1));
  }
}

void UICombat::refreshTime() {
  if (std::shared_ptr<combat::CombatField> f = kept()) showTimeAndRound(*f, "labelTime", "labelRound");
}

// ---- full refresh ----

void UICombat::Update() {
  std::shared_ptr<combat::CombatField> f = field();
  // Without a field and both armies nothing is touched, and what was drawn before stays.
  if (!f || !f->m_tAtkArmy || !f->m_tDefArmy) return;
  // An open hint may describe a skill of a team about to be replaced.
  app::HintBase::CloseHint();
  show(bound("lyDeployDown"), f->m_bSyncRecord);
  refreshQueue(1);
  refreshQueue(2);
  refreshPanel(1);
  refreshPanel(2);
  clearEffects();
}

void UICombat::clearEffects() {
  for (int side : {1, 2}) {
    // The counters, the slots' visibility and active_ describe the same effects and have to be
    // emptied together.
    effectCount_[side - 1] = speEffectCount_[side - 1] = 0;
    Node* panel = bound("heroInfo", side);
    for (int i = 1; Node* slot = boundIn(panel, "lyEffect", i); ++i) slot->setVisible(false);
  }
  active_.clear();
}

void UICombat::refreshHead(Node* head, const combat::CombatTeam& team) {
  if (!head) return;
  // A team without a hero passes nil values on, so the drawing below needs no separate case for
  // it.
  const core::Value info = team.m_tHero ? team.m_tHero->info : core::Value();
  const core::Value tmpl = team.m_tHero ? team.m_tHero->tmpl : core::Value();
  drawFace(head, team, {"heroQuality", "nodeIcon", "labelStar", "starPanel", "nodeStar"});
  show(boundIn(head, "cha"), team.isOut);
  setText(boundIn(head, "labelName"), core::toDisplayText(rec::field(tmpl, "name")));
  if (Node* power = boundIn(head, "labelFightPower")) {
    const core::Value arg = rec::field(info, "fightpower");
    app::ViewUtil::SetLocalString(power, core::Args(&arg, 1));
  }
  std::shared_ptr<combat::CombatField> f = field();
  // Wins are marked under the BO3 rules only, and from the team's first win on.
  show(boundIn(head, "winIcon"), f && f->m_rules == combat::RULES_BO3 && team.winTimes > 0);
}

// Takes the node names from the caller, so lists with differently named nodes can share it. A
// number label has precedence over the star panel; with neither, no stars are drawn.
void UICombat::drawFace(Node* target, const combat::CombatTeam& team, const FaceNames& names) {
  const core::Value info = team.m_tHero ? team.m_tHero->info : core::Value();
  const core::Value tmpl = team.m_tHero ? team.m_tHero->tmpl : core::Value();
  if (Node* q = boundIn(target, names.frame)) app::QualityUtil::SetHeroImageQuality(*q, rec::number(tmpl, "quality"));
  app::PortraitUtil::SetIcon(boundIn(target, names.portrait),
                             core::Value("hero1/" + core::toDisplayText(rec::field(tmpl, "icon"))));
  const int star = core::clampWhole(rec::number(info, "star"), 0);
  if (Node* label = boundIn(target, names.starText)) {
    setText(label, std::to_string(star));
  } else if (Node* panel = boundIn(target, names.starPanel)) {
    panel->setVisible(star >= 1);
    // The stars bind onto the list entry, not onto their panel.
    for (int i = 1; Node* s = boundIn(target, names.star, i); ++i) s->setVisible(i <= star);
  }
}

// Puts the k-th queued team on the k-th head without animation and hides the heads left over.
// teamIndex is the team's 0-based place in m_tTeamList, which identifies it when the queue shifts;
// posIndex is the 1-based place in the row. A queue of the teams at 2 and 0 on three heads gives
// teamIndex 2, 0 and none.
void UICombat::refreshQueue(int side) {
  std::shared_ptr<combat::CombatField> f = field();
  combat::CombatArmy* a = f ? army(*f, side == 2) : nullptr;
  if (!a) return;
  auto& row = heads_[side - 1];
  for (std::size_t k = 0; k < row.size(); ++k) {
    Head& h = row[k];
    h.posIndex = static_cast<int>(k + 1);
    if (k < a->m_tCombatQueue.size()) {
      const auto& team = a->m_tCombatQueue[k];
      const auto it = std::find(a->m_tTeamList.begin(), a->m_tTeamList.end(), team);
      // A queued team has to be in m_tTeamList too, because transitHeads uses such an index to
      // read that list.
      h.teamIndex = static_cast<int>(it - a->m_tTeamList.begin());
      h.node->setVisible(true);
      refreshHead(h.node.get(), *team);
    } else {
      h.teamIndex.reset();
      h.node->setVisible(false);
    }
  }
}

void UICombat::refreshPanel(int side) {
  std::shared_ptr<combat::CombatField> f = field();
  combat::CombatArmy* a = f ? army(*f, side == 2) : nullptr;
  std::shared_ptr<combat::CombatTeam> team = a ? a->GetCombatTeam() : nullptr;
  Node* panel = bound("heroInfo", side);
  if (!team || !panel) return;
  refreshHead(panel, *team);
  // Must follow refreshHead, which shows this mark for a team that is out; the panel does without
  // it.
  show(boundIn(panel, "cha"), false);
  refreshSkills(panel, *team, "skillIcon", "skillQuality", "touchPanel");
  Node* model = heroModel(side == 2);
  refreshModels(model, side == 2, *team);
  if (Node* badge = model ? model->getChildByName("winTimesBg") : nullptr) {
    const bool bo3 = f->m_rules == combat::RULES_BO3;
    badge->setVisible(bo3);
    if (Node* label = bo3 ? badge->getChildByName("winTimesText") : nullptr) {
      // This is the army's total, whereas the win icon on a head goes by the single team's
      // winTimes.
      const core::Value arg(static_cast<double>(a->GetWinTimes()));
      app::ViewUtil::SetLocalString(label, core::Args(&arg, 1));
    }
  }
}

void UICombat::refreshSkills(Node* panel, const combat::CombatTeam& team, const char* icon, const char* quality,
                             const char* touch) {
  const auto* skills = team.m_tHero ? &team.m_tHero->skills : nullptr;
  for (int i = 1; Node* node = boundIn(panel, "nodeSkill", i); ++i) {
    // Node i shows skills[i - 1]; a place past the end of the list or a null entry hides the node.
    const bool has = skills && static_cast<std::size_t>(i) <= skills->size() && (*skills)[i - 1];
    node->setVisible(has);
    if (!has) continue;
    const core::Value tmpl = rec::skillValue((*skills)[i - 1]->m_tTmpl);
    app::PortraitUtil::SetIcon(boundIn(node, icon),
                               core::Value("skill/" + core::toDisplayText(rec::field(tmpl, "icon"))));
    if (Node* q = boundIn(node, quality)) app::QualityUtil::SetQuality(*q, rec::number(tmpl, "quality"));
    // Without a touch name the whole skill node takes the tap.
    Node* at = touch ? boundIn(node, touch) : node;
    if (!at) continue;
    // tmpl is captured by value, so the hint shows the skill drawn here even if the team changes
    // later. The point lies half a height below the touch node's position: at y 10 with height 80
    // it is -30 in the skill node's space, then converted to world space.
    onTap(at, [this, tmpl, at, node, touch] {
      const float half = at->getContentSize().height / 2;
      const engine::Vec2 point = touch ? node->convertToWorldSpace({at->getPosition().x, at->getPosition().y - half})
                                       : node->convertToWorldSpace({0, -half});
      openSkillHint(tmpl, point, std::nullopt, false);
    });
  }
}

void UICombat::refreshModels(Node* model, bool isDefend, const combat::CombatTeam& team) {
  if (model) {
    playRing(model, team);
    app::PortraitUtil::SetSkeletonAnima(childNamed(model, "heroNode"), heroPath(team), "idle");
  }
  // Runs even when the model node is missing, since the weapons are bound separately from it.
  for (int p = 1; Node* w = weaponNode(isDefend, p); ++p) {
    const core::Value weapon = weaponAt(team, p);
    w->setVisible(!weapon.isNil());
    if (weapon.isNil()) continue;
    const std::string path = weaponPath(weapon);
    app::PortraitUtil::SetSkeletonAnima(boundIn(w, "ndIcon"), path, "idle");
  }
}

// Creates the child on first use and finds it again later, so repeated refreshes do not pile up
// nodes. The parent keeps the new node alive after made goes out of scope.
Node* UICombat::childNamed(Node* parent, const char* name) {
  if (Node* n = parent->getChildByName(name)) return n;
  core::Ref<Node> made = Node::create();
  made->setName(name);
  parent->addChild(made);
  return made.get();
}

void UICombat::playRing(Node* model, const combat::CombatTeam& team) {
  const double quality = rec::number(team.m_tHero ? team.m_tHero->tmpl : core::Value(), "quality");
  // Made before the hero, so drawn behind it.
  app::PortraitUtil::SetSkeletonAnima(childNamed(model, "ringNode"), std::string("skeleton/ui/herorings"),
                                      "quality" + core::formatNumber(quality));
}

// ---- looks ----

std::optional<bool> UICombat::SwitchTo(const std::string& look, Callback callback) {
  // Set even when the look does not change, so AnimaComplete cannot stay false because of a
  // refused call. Such a call, for the current or an unknown look, returns nothing and never runs
  // the callback.
  uiAnimaComplete = true;
  if (look == status) return std::nullopt;
  if (look != UI_STATUS::COMBAT && look != UI_STATUS::DEPLOY) return std::nullopt;
  status = look;
  if (look == UI_STATUS::COMBAT) {
    // The callback is not used on this path, and the change counts as complete at once.
    if (timeLine_) timeLine_->play("tocombat", false);
    return true;
  }
  for (int side : {1, 2})
    if (Node* rr = bound("roundResHead", side))
      rr->runAction(seq({engine::FadeTo::create(kHeadTime, 0), then([rr] {
                           rr->setOpacity(255);
                           rr->setVisible(false);
                         })}));
  uiAnimaComplete = false;
  // The heads have to move before Update runs: refreshQueue would rewrite teamIndex at once, and
  // the old order needed for the animation would be lost.
  transitHeads(1);
  transitHeads(2);
  Node* row = bound("nodeHero", 1);
  // Waits kHeadTime, the length of the longest head animation, then lets Update set the final
  // state before the caller is told.
  auto done = [this, callback] {
    Update();
    uiAnimaComplete = true;
    if (callback) callback();
  };
  if (row) {
    row->runAction(seq({engine::DelayTime::create(kHeadTime), then(done)}));
  } else {
    runAction(seq({engine::DelayTime::create(kHeadTime), then(done)}));
  }
  return true;
}

// Carries the heads over to the new queue order, keeping a team on the node that already shows it.
// If heads A, B, C show teams 0, 1, 2 and the queue is now 1, 2, then B takes place 1, C place 2,
// and A is left for place 3 and fades out.
void UICombat::transitHeads(int side) {
  std::shared_ptr<combat::CombatField> f = field();
  combat::CombatArmy* a = f ? army(*f, side == 2) : nullptr;
  if (!a) return;
  std::vector<Head>& row = heads_[side - 1];
  const std::size_t n = row.size();
  // p counts from 1; a place past the end of the queue has no team.
  auto teamAt = [a](std::size_t p) -> std::optional<int> {
    if (p > a->m_tCombatQueue.size()) return std::nullopt;
    const auto it = std::find(a->m_tTeamList.begin(), a->m_tTeamList.end(), a->m_tCombatQueue[p - 1]);
    return static_cast<int>(it - a->m_tTeamList.begin());
  };
  std::map<int, std::size_t> indexed;
  std::vector<std::size_t> spare;
  for (std::size_t i = 0; i < n; ++i) {
    if (row[i].teamIndex) {
      indexed[*row[i].teamIndex] = i;
    } else {
      spare.push_back(i);
    }
  }
  std::vector<std::optional<std::size_t>> assigned(n);
  for (std::size_t p = 1; p <= n; ++p) {
    const std::optional<int> t = teamAt(p);
    if (!t) continue;
    if (auto it = indexed.find(*t); it != indexed.end()) {
      assigned[p - 1] = it->second;
      indexed.erase(it);
    }
  }
  // Nodes of teams that left come after the empty ones, so a new team takes a hidden node first
  // and a leaving head is reused only when none is free.
  for (const auto& [team, i] : indexed) spare.push_back(i);
  // As long as no two heads carry the same teamIndex, spare holds exactly as many nodes as there
  // are open places, so next stays within it.
  std::size_t next = 0;
  for (std::size_t p = 1; p <= n; ++p)
    if (teamAt(p) && !assigned[p - 1]) assigned[p - 1] = spare[next++];
  for (std::size_t p = 1; p <= n; ++p)
    if (!assigned[p - 1]) assigned[p - 1] = spare[next++];

  // A copy, because row is overwritten place by place while the old heads are still being read.
  const std::vector<Head> old = row;
  const std::vector<Place>& places = INIT_HEAD_POS[side];
  const float F = kHeadFade, T = kHeadTime;
  for (std::size_t p = 1; p <= n; ++p) {
    Head h = old[*assigned[p - 1]];
    Node* node = h.node.get();
    const std::optional<int> was = h.teamIndex;
    const std::optional<int> now = teamAt(p);
    const Place place = p <= places.size() ? places[p - 1] : placeOf(*node);
    // Captured by refresh below, which keeps the team alive until the delayed redraw has run.
    std::shared_ptr<combat::CombatTeam> team = now ? a->m_tTeamList[static_cast<std::size_t>(*now)] : nullptr;
    // Redraws and moves the node while it cannot be seen; each use is followed by a fade in.
    auto refresh = [this, node, team, place] {
      refreshHead(node, *team);
      node->setOpacity(0);
      placeAt(node, place);
    };
    if (was && !now) {
      node->runAction(seq({engine::FadeTo::create(F, 0), engine::Hide::create()}));
    } else if (!was && now) {
      refresh();
      node->setVisible(true);
      // Waits first so that the fade in ends at T, together with the other heads.
      node->runAction(seq({engine::DelayTime::create(T - F), engine::FadeTo::create(F, 255)}));
    } else if (was && now && *was != *now) {
      node->setVisible(true);
      // One node changes teams: out for F, redrawn, held for T - 2F, in for F, which adds up to T.
      // T must be at least 2F for this to hold.
      node->runAction(seq({engine::FadeTo::create(F, 0), then(refresh), engine::DelayTime::create(T - 2 * F),
                           engine::FadeTo::create(F, 255)}));
    } else if (was && now && static_cast<int>(p) > h.posIndex) {
      // A head going back in the row fades out and jumps to its place instead of sliding over the
      // others.
      node->runAction(seq({engine::FadeTo::create(F, 0), then([node, place] { placeAt(node, place); }),
                           engine::DelayTime::create(T - 2 * F), engine::FadeTo::create(F, 255)}));
    } else if (was && now && static_cast<int>(p) < h.posIndex) {
      // A head moving up slides and scales to its new place; one that keeps its place needs no
      // action.
      node->runAction(engine::Spawn::create(
          {engine::MoveTo::create(T, place.pos), engine::ScaleTo::create(T, place.scaleX, place.scaleY)}));
    }
    // Recorded at once, ahead of the animations, so the row already describes the new order.
    h.teamIndex = now;
    h.posIndex = static_cast<int>(p);
    row[p - 1] = h;
  }
}

void UICombat::roundResultHead(int side) {
  std::shared_ptr<combat::CombatField> f = field();
  combat::CombatArmy* a = f ? army(*f, side == 2) : nullptr;
  Node* head = bound("roundResHead", side);
  // Before a team has fought there is no m_lastTeam, and the head is left as it is.
  if (!a || !a->m_lastTeam || !head) return;
  const combat::CombatTeam& team = *a->m_lastTeam;
  refreshHead(head, team);
  const core::Value tmpl = team.m_tHero ? team.m_tHero->tmpl : core::Value();
  // Overrides the frame refreshHead has just drawn; the portrait is replaced below for the same
  // reason, so this order matters.
  if (Node* q = boundIn(head, "heroQuality")) app::QualityUtil::SetQuality(*q, rec::number(tmpl, "quality"));
  Node* icon = boundIn(head, "nodeIcon");
  const std::string icons = core::toDisplayText(rec::field(tmpl, "icon"));
  const std::string skeleton = "skeleton/herohead/" + icons;
  if (app::PortraitUtil::IsSkeletonExist(skeleton)) {
    // The node is reused from round to round: each branch clears the other kind of portrait, or
    // the last one would remain with the new one.
    app::PortraitUtil::SetIcon(icon, core::Value());
    app::PortraitUtil::SetSkeletonAnima(icon, skeleton, "idle");
  } else {
    app::PortraitUtil::SetSkeletonAnima(icon, std::nullopt);
    app::PortraitUtil::SetIcon(icon, core::Value("head/" + icons));
  }
  show(boundIn(head, "winIcon"), false);
  placeAt(head, INIT_ROUNDRES_HEAD_POS[side]);
  head->setOpacity(255);
  head->setVisible(true);
}

void UICombat::ShowRoundResult(Callback callback) {
  roundResultHead(1);
  roundResultHead(2);
  std::shared_ptr<combat::CombatField> f = field();
  const bool atkOut = f && f->m_tAtkArmy && f->m_tAtkArmy->m_lastTeam && f->m_tAtkArmy->m_lastTeam->isOut;
  const bool defOut = f && f->m_tDefArmy && f->m_tDefArmy->m_lastTeam && f->m_tDefArmy->m_lastTeam->isOut;
  if (Node* sign = bound("ndSprResult")) {
    // The sign appears when exactly one side's team is out; if both or neither are, there is no
    // winner to show. It is mirrored when the attacker is out, so one picture serves both sides.
    sign->setVisible(atkOut != defOut);
    if (Node* spr = bound("sprResult")) spr->setScaleX(atkOut && !defOut ? -1 : 1);
  }
  // With no timeline there is no frame event to run the callback, so it runs here or the caller
  // would wait for good.
  if (!timeLine_) {
    if (callback) callback();
    return;
  }
  // Stored before play so the event can find it; a callback still waiting from an earlier call is
  // dropped without being run.
  roundEnd_ = std::move(callback);
  timeLine_->play("todeploy", false);
}

// Goes straight to the deploy look without animation. As status is set here, a following SwitchTo
// to that look returns nothing.
void UICombat::ReStart() {
  status = UI_STATUS::DEPLOY;
  if (timeLine_) timeLine_->gotoFrameAndStop(1);
  Update();
}

}  // namespace combatview
