/*
 * Fills a smaller battle HUD in two variants, told apart by the view's name: one sets up its own
 * hero and weapon models, the war variant takes over model nodes that the scene offers. Creation
 * stores the scene and draws once through Update, which has to be called again when the fighting
 * teams change. Time and round refresh themselves through a per-frame callback on the time label.
 * Nodes taken over get the name or binding of those they replace, so the inherited animation calls
 * find them.
 */
#include "app/views/combat/hud/uicombattiny.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "engine/ui/text.hpp"

namespace combatview {

namespace rec = combat::records;
using engine::Node;

UICombatTiny::UICombatTiny(app::MyApp& app, std::string name, core::Args args)
    : UICombat(app, std::move(name), args), war_(getName() == kWarView) {}

void UICombatTiny::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value scene = core::arg(args, 0);
  // Set before Update, which reaches the scene's model nodes through it. Any other argument leaves
  // it null.
  if (scene.isHost()) m_sceneCombat = dynamic_cast<HudScene*>(&scene.asHost());
  // The label's own update: it goes with the label.
  if (Node* time = bound("lbTime")) time->scheduleUpdate([this](float) { refreshLabels(); });
  Update();
}

void UICombatTiny::refreshLabels() {
  // Read anew each frame: a new battle on the same scene is picked up.
  std::shared_ptr<combat::CombatField> f = field();
  // Remaining gives whole seconds, so although this runs each frame the labels are written only
  // when the second changes.
  if (!f || shownTime_ == Remaining(*f)) return;
  shownTime_ = Remaining(*f);
  showTimeAndRound(*f, "lbTime", "lbRound");
}

void UICombatTiny::Update() {
  std::shared_ptr<combat::CombatField> f = field();
  // Both armies must be there before either side is drawn, as the loop uses them unchecked.
  if (!f || !f->m_tAtkArmy || !f->m_tDefArmy) return;
  app::HintBase::CloseHint();
  for (int side : {1, 2}) {
    std::shared_ptr<combat::CombatTeam> team = army(*f, side == 2)->GetCombatTeam();
    Node* panel = bound("heroInfo", side);
    // A side without a fighting team keeps what it showed before; the other side is still drawn.
    if (!team || !panel) continue;
    refreshSkills(panel, *team, "ndIcon", "imgQuality", nullptr);
    if (war_) {
      refreshWarModels(side == 2, *team);
    } else {
      refreshWatchPanel(side, *team);
      refreshModels(heroModel(side == 2), side == 2, *team);
    }
  }
  clearEffects();
}

void UICombatTiny::refreshWatchPanel(int side, const combat::CombatTeam& team) {
  Node* panel = bound("heroInfo", side);
  const core::Value info = team.m_tHero ? team.m_tHero->info : core::Value();
  const core::Value tmpl = team.m_tHero ? team.m_tHero->tmpl : core::Value();
  drawFace(panel, team, {"imgQuality", "ndIcon", "lbStar", "lyStar", "ndStar"});
  if (auto* name = dynamic_cast<engine::ui::Text*>(boundIn(panel, "lbName")))
    name->setString(core::toDisplayText(rec::field(tmpl, "name")));
  // The player's label takes heroName from the hero's info, while the hero's own name comes from
  // the template. Without a heroName the label keeps its text.
  const core::Value player = rec::field(info, "heroName");
  if (auto* label = dynamic_cast<engine::ui::Text*>(boundIn(panel, "lbPlayerName")); label && !player.isNil())
    label->setString(core::toDisplayText(player));
}

// Scene nodes are looked up by skeleton path. Where none is offered, the HUD's own node is used,
// so this also works without a scene.
void UICombatTiny::refreshWarModels(bool isDefend, const combat::CombatTeam& team) {
  const HudScene::OutSprites* outside = m_sceneCombat ? m_sceneCombat->OutSprs(isDefend) : nullptr;
  // The war view's node for the path, taken off its parent without a
  // cleanup (its actions go on) unless it already is the current one.
  auto take = [outside](const std::string& path, Node* current) -> core::Ref<Node> {
    if (!outside) return nullptr;
    auto it = outside->find(path);
    if (it == outside->end() || !it->second || it->second.get() == current) return nullptr;
    core::Ref<Node> n = it->second;
    if (n->getParent()) n->removeFromParent(false);
    return n;
  };
  if (Node* model = heroModel(isDefend)) {
    playRing(model, team);
    const std::string path = heroPath(team);
    Node* hero = model->getChildByName("heroNode");
    if (core::Ref<Node> theirs = take(path, hero)) {
      if (hero) hero->removeFromParent();
      // PlayHeroSkeleton and the next refresh look the model up by this name.
      theirs->setName("heroNode");
      // Scale and position still are those of its former parent.
      theirs->setScaleX(1);
      theirs->setPosition({0, 0});
      model->addChild(theirs);
      hero = theirs.get();
    } else {
      // Also reached when the scene's node is already in place from an earlier refresh; it is then
      // found by name and kept.
      hero = childNamed(model, "heroNode");
    }
    app::PortraitUtil::SetSkeletonAnima(hero, path, "idle");
  }
  // The loop ends at the first missing node, not at the first empty position: with weapons at 1
  // and 3, node 2 is hidden and 3 still drawn.
  for (int p = 1; Node* w = weaponNode(isDefend, p); ++p) {
    const core::Value weapon = weaponAt(team, p);
    w->setVisible(!weapon.isNil());
    if (weapon.isNil()) continue;
    const std::string path = weaponPath(weapon);
    Node* icon = boundIn(w, "ndIcon");
    if (core::Ref<Node> theirs = take(path, icon)) {
      if (icon) {
        // The place has to be read before the old icon is removed.
        theirs->setPosition(icon->getPosition());
        icon->removeFromParent();
      }
      w->addChild(theirs);
      // Without the new binding, PlayWeaponSkeleton would go on animating the removed icon.
      app::ViewUtil::SetBoundField(*w, "ndIcon", core::Value(core::Ref<core::HostObject>(theirs.get())));
      icon = theirs.get();
    }
    if (icon) app::PortraitUtil::SetSkeletonAnima(icon, path, "idle");
  }
}

// Unlike the base version, this centres the effect on the skill's icon, or on the node's origin if
// there is none.
void UICombatTiny::PlayHeroSkillUseEffect(int effect, bool isDefend, int index) {
  Node* skill = boundIn(panelOf(isDefend), "nodeSkill", index);
  Node* icon = boundIn(skill, "ndIcon");
  playSkillUse(effect, skill, icon ? icon->getPosition() : engine::Vec2{0, 0});
  PlayHeroSkeleton(isDefend, "attack");
}

}  // namespace combatview
