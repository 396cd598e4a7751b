/*
 * Fills the three kinds of result cell and plays the entry of the hero and drop cells. Each Fill
 * binds the layout's nodes first, since the lookups after it depend on that, and then writes
 * icons, texts and quality from the records it is given. The hero cell works in two steps: Fill
 * prepares the experience bar and a per-frame entry, which stays idle until Show sets
 * progressing_, at once or on a timeline event. The drop cell hides itself in Show and reappears
 * after its delay.
 */
#include "app/views/combat/result/resultcells.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/views/combat/result/viewbits.hpp"
#include "core/format.hpp"
#include "engine/action.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatresult {

using namespace app::nodebits;
using namespace viewbits;

namespace {

// Icons under "icon/", loaded at once so the row is whole when it shows.
void icon(engine::Node* node, const std::string& name, std::optional<std::string> stencil = std::nullopt) {
  if (!node) return;
  app::PortraitUtil::IconOptions o;
  o.sync = true;
  o.stencil = std::move(stencil);
  app::PortraitUtil::SetIcon(node, core::Value(name), o);
}

// The layout decides how many slots there are: k counts up until no slot of that number is bound,
// so slots must be numbered without gaps and stacks beyond the last slot are not shown. With three
// stacks and five slots, slots 1 to 3 are filled, while 4 and 5 lose their icon and have their
// count hidden.
void fillSlots(engine::Node& block, const char* slotName, const char* iconName, const char* countName,
               const char* countShown, const std::vector<StackCount>& stacks) {
  for (int k = 1;; ++k) {
    engine::Node* slot = bound(block, slotName, k);
    if (!slot) break;
    const bool used = static_cast<std::size_t>(k) <= stacks.size();
    engine::Node* iconNode = bound(*slot, iconName);
    if (used) {
      const StackCount& s = stacks[static_cast<std::size_t>(k - 1)];
      icon(iconNode, s.icon);
      setText(bound(*slot, countName), FormatCount(s.count));
    } else if (iconNode) {
      app::PortraitUtil::SetIcon(iconNode, core::Value());
    }
    // countShown may be the label itself or a panel around it, so that the background disappears
    // together with the number.
    show(bound(*slot, countShown), used);
  }
}

// The hero's head inside a round mask: its animated head when one exists,
// else its picture.
void fillHead(engine::Node* node, const std::string& icon) {
  if (!node) return;
  app::PortraitUtil::IconOptions o;
  o.sync = true;
  // The portrait goes into the clipping node returned here, not into the original node, so that
  // the mask applies to it.
  engine::Node* clip = app::PortraitUtil::CreateClipping(node, core::Value("clipping/herohead"), o);
  app::PortraitUtil::SetHeroHead(clip, icon);
}

}  // namespace

void NodeResultSoldier::Fill(const LossRow& row, double levelCap) {
  app::ViewUtil::BindComponent(*this);
  fillBlock(1, row.atk.get());
  fillBlock(2, row.def.get());
  engine::Node* church = bound(*this, "nodeChurch");
  const combat::CombatTeam* prot = nullptr;
  // Protection needs a known side and a positive percentage or amount. isAttack then picks the
  // team: with protVal 500 and isAttack false, the defender's saved soldiers are shown. In all
  // other cases prot stays null and the block is hidden.
  if (row.isAttack && (row.protPercent > 0 || row.protVal > 0)) prot = *row.isAttack ? row.atk.get() : row.def.get();
  show(church, prot != nullptr);
  if (!prot || !church) return;
  // The block is a plain field: its slots and label bind to the row.
  fillSlots(*this, "churchSoldier", "ndIcon", "lbAmt", "lbAmt",
            ChurchSaves(*prot, row.protPercent, row.protVal, levelCap));
  setText(bound(*this, "labelChurch"), core::formatNumber(row.protVal));
}

void NodeResultSoldier::fillBlock(int side, const combat::CombatTeam* team) {
  engine::Node* block = bound(*this, "nodeTeam", side);
  if (!block) return;
  // A missing team still passes through with an empty list, so its slots are cleared instead of
  // keeping the layout's contents.
  fillSlots(*block, "nodeSoldier", "nodeIcon", "labelCount", "panelCount",
            team ? TeamLosses(*team) : std::vector<StackCount>{});
  engine::Node* hero = bound(*block, "lyHero");
  show(hero, team != nullptr);
  if (!team || !hero) return;
  // From the team's record: a team that never came on has no hero unit.
  const core::Value tmpl = app::recordField(app::recordField(team->info, "heroInfo"), "template");
  icon(bound(*block, "ndHeroIcon"), "hero1/" + core::toDisplayText(app::recordField(tmpl, "icon")));
  if (engine::Node* q = bound(*block, "imgHeroQuality"))
    app::QualityUtil::SetQuality(*q, app::recordField(tmpl, "quality").numberOr(1));
}

void NodeResultHero::Fill(const core::Value& hero, const core::Value& tmpl, double gained,
                          std::optional<double> levelMax) {
  app::ViewUtil::BindComponent(*this);
  if (engine::Node* q = bound(*this, "heroQuality"))
    app::QualityUtil::SetQuality(*q, app::recordField(tmpl, "quality").numberOr(1));
  fillHead(bound(*this, "nodeIcon"), core::toDisplayText(app::recordField(tmpl, "icon")));
  setText(bound(*this, "labelStar"), core::formatNumber(app::recordField(hero, "star").numberOr(0)));
  setText(bound(*this, "labelLevel"), core::formatNumber(app::recordField(hero, "level").numberOr(1)));
  setText(bound(*this, "labelExp"), core::formatNumber(gained));
  // The bar's target comes from the hero's own experience and the level's maximum; gained is only
  // written as text. bar_ must be set before the frame entry below, which reads it without a
  // check.
  bar_.emplace(ExpBar::Target(app::recordField(hero, "exp").numberOr(0), levelMax));
  show(bound(*this, "loadingbarExp"), false);
  // The entry runs from Fill onwards but does nothing until progressing_ is set. The bar stays
  // hidden until the first step that yields a value, and a step without a value leaves it as it
  // is.
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("expBar", [this](float) {
    if (!progressing_) return;
    if (std::optional<double> p = bar_->Step()) {
      auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "loadingbarExp"));
      if (!bar) return;
      bar->setVisible(true);
      bar->setPercent(static_cast<float>(*p));
    }
  });
}

void NodeResultHero::Show() {
  engine::layout::Timeline* t = getResourceTimeline();
  if (!t) {
    // With no timeline there is no frame event to start the bar, so it starts at once.
    progressing_ = true;
    return;
  }
  // The timeline is an action that must run on the resource node before it can play. One that
  // already has a target is attached, so a repeated Show only replays it.
  if (!t->getTarget()) getResourceNode()->runAction(core::Ref<engine::Action>(t));
  // The callback is set before play so that the "showProgress" event cannot be missed; the bar
  // starts to fill at that frame of the animation.
  t->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) {
    if (e.name == "showProgress") progressing_ = true;
  });
  t->play("show", false);
}

void NodeResultDrop::Fill(const drop::Drop& d) {
  app::ViewUtil::BindComponent(*this);
  core::Ref<drop::DropManager> drops = getApp().manager<drop::DropManager>();
  auto* name = dynamic_cast<engine::ui::Text*>(bound(*this, "labelName"));
  auto* amount = dynamic_cast<engine::ui::Text*>(bound(*this, "labelAmount"));
  // A currency's icon names it: the figure goes where a name would.
  if (drop::GetRootDropType(d.type) == drop::DROP_TYPE::Currency) {
    // No labels are passed, because this branch writes the amount into the name label itself.
    if (drops) drops->SetDrop(d, bound(*this, "nodeIcon"), nullptr, nullptr, nullptr);
    if (name) name->setString(core::formatNumber(d.amount));
    show(amount, false);
    return;
  }
  // Shows the label again in case an earlier currency reward hid it.
  show(amount, true);
  if (drops) drops->SetDrop(d, bound(*this, "nodeIcon"), amount, name, nullptr);
}

// The delay is recorded even when there is no timeline; in that case the cell simply stays as it
// is, with no hiding and no wait.
void NodeResultDrop::Show(double delay) {
  shownAfter_ = delay;
  engine::layout::Timeline* t = getResourceTimeline();
  if (!t) return;
  // Hidden for the length of the delay, so the cell does not stand there in its final state before
  // its animation begins.
  setVisible(false);
  core::Ref<engine::Node> self(this);
  runAction(
      engine::Sequence::create({engine::DelayTime::create(static_cast<float>(delay)), engine::CallFunc::create([this] {
                                  setVisible(true);
                                  engine::layout::Timeline* tl = getResourceTimeline();
                                  if (!tl->getTarget()) getResourceNode()->runAction(core::Ref<engine::Action>(tl));
                                  tl->play("show", false);
                                })}));
}

void registerResultCells() {
  app::registerView<NodeResultSoldier>(NodeResultSoldier::kViewName);
  app::registerView<NodeResultHero>(NodeResultHero::kViewName);
  app::registerView<NodeResultDrop>(NodeResultDrop::kViewName);
}

}  // namespace combatresult
