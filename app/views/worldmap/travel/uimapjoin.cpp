/*
 * Builds the popup that shows who joined, from a drop list that joinersOf turns into one hero or a
 * row of soldiers. UIMapJoin::onCreate creates the cards, hands each an info table made on the
 * spot, and only then opens itself as a secondary view on parent_. A soldier cell records its star
 * positions in onCreate, and onUpdate works from them. The touch layer and the close button both
 * end in Close, which uses the same parent_ the view was opened on.
 */
#include "app/views/worldmap/travel/uimapjoin.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/music.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/worldmap/travel.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

void UIMapJoinNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (auto* bg = dynamic_cast<engine::ui::Widget*>(bound(*this, "bgContainer"))) app::ButtonPressAction::create(*bg);
  // onUpdate moves the stars, so the layout's positions are kept here; working from these and not
  // from the current ones keeps repeated updates from drifting. A missing star leaves its entry at
  // 0.
  for (int i = 1; i <= kStars; ++i)
    if (engine::Node* s = bound(*this, "nodeStar", i)) starX_[static_cast<std::size_t>(i) - 1] = s->getPosition().x;
}

void UIMapJoinNode::onUpdate(const core::Value& info, bool showNew) {
  auto soldiers = getApp().manager<soldier::SoldierManager>();
  const double id = app::numberField(info, "tmplId");
  const core::Value tmpl = soldiers->GetSoldierTemplate(id);
  // The icon and the name need the template, so an unknown id raises before any node of the cell
  // is changed.
  if (!tmpl.isTable()) core::raise("can't find soldier tmpl " + core::formatNumber(id));
  app::PortraitUtil::IconOptions sync;
  sync.sync = true;
  app::PortraitUtil::SetIcon(bound(*this, "iconNode"),
                             core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "resid"))), sync);
  soldiers->SetSoldierLevelTag(id, app::numberField(info, "level"), bound(*this, "soldierLevel"),
                               bound(*this, "lbSubLevel"), nullptr);
  // Kept within 0 and kStars because star also divides the sum of the lit positions below; a
  // larger count would pull that average off.
  const int star = core::clampWhole(app::numberField(info, "star"), 0, {0, kStars});
  float all = 0, lit = 0;
  for (int i = 0; i < kStars; ++i) {
    all += starX_[static_cast<std::size_t>(i)];
    if (i < star) lit += starX_[static_cast<std::size_t>(i)];
  }
  for (int i = 1; i <= kStars; ++i) {
    engine::Node* s = bound(*this, "nodeStar", i);
    if (!s) continue;
    s->setVisible(i <= star);
    // The lit stars shift by the average of all positions less the average of the lit ones, which
    // keeps them centred: at -20, 0 and 20 with two lit, the averages are 0 and -10, so the stars
    // land on -10 and 10. With none lit nothing moves and nothing is divided by zero.
    if (star > 0 && i <= star)
      s->setPosition(starX_[static_cast<std::size_t>(i) - 1] + (all / kStars - lit / static_cast<float>(star)),
                     s->getPosition().y);
  }
  // The info tables made in UIMapJoin carry no name, so for them it has to come from the template.
  const core::Ref<app::MergedRecord> merged = app::MergeInfo(info, tmpl);
  const core::Value a[] = {merged->member("name"), core::Value(app::numberField(info, "amount"))};
  app::ViewUtil::SetLocalString(bound(*this, "labelAmount"), core::Args(a, 2));
  show(*this, "sprDot", false);
  show(*this, "sprNew", showNew);
}

void UIMapJoin::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  const Joiners joiners = joinersOf(core::arg(args, 1));
  engine::Node* holder = bound(*this, "ndItem");
  if (joiners.hero) {
    core::Ref<app::ViewBase> card = getApp().createView(kHeroHead);
    card->setScale(kHeroScale);
    if (holder) holder->addChild(card);
    if (auto* head = dynamic_cast<heroview::UIHeroHead*>(card.get())) {
      const core::Value hero(core::Table::map({{core::Value("tmplId"), core::Value(joiners.hero->tmplId)},
                                               {core::Value("level"), core::Value(joiners.hero->level)},
                                               {core::Value("star"), core::Value(0)},
                                               {core::Value("amount"), core::Value(joiners.hero->amount)}}));
      head->Update(hero, core::Value(), {});
    }
    entries_.push_back(card);
    app::nodebits::setText(bound(*this, "title"), app::Localization::GetDescText(kHeroTitle));
  } else {
    app::nodebits::setText(bound(*this, "title"), app::Localization::GetDescText(kSoldierTitle));
    engine::Node* space = bound(*this, "ndItemSpace");
    // The distance between the two layout markers is the step from cell to cell; if either is
    // missing it is 0 and the cells lie on top of each other.
    const float s = holder && space ? space->getPosition().x - holder->getPosition().x : 0;
    const std::size_t n = std::min<std::size_t>(joiners.soldiers.size(), kMostSoldiers);
    for (std::size_t i = 0; i < n; ++i) {
      const Joiner& j = joiners.soldiers[i];
      core::Ref<app::ViewBase> cell = getApp().createView(UIMapJoinNode::kViewName);
      // Centres the n cells on the holder's origin: three cells at a step of 100 stand at -100, 0
      // and 100, and a single one at 0.
      cell->setPosition(-(static_cast<float>(n) - 1) * s / 2 + static_cast<float>(i) * s, 0);
      if (holder) holder->addChild(cell);
      const core::Value info(core::Table::map({{core::Value("tmplId"), core::Value(j.tmplId)},
                                               {core::Value("star"), core::Value(0)},
                                               {core::Value("level"), core::Value(j.level)},
                                               {core::Value("new"), core::Value(0)},
                                               {core::Value("dataId"), core::Value(j.tmplId)},
                                               {core::Value("keyId"), core::Value(j.tmplId)},
                                               {core::Value("istmpl"), core::Value(0)},
                                               {core::Value("amount"), core::Value(j.amount)}}));
      if (auto* node = dynamic_cast<UIMapJoinNode*>(cell.get())) node->onUpdate(info, false);
      entries_.push_back(cell);
    }
  }
  if (engine::Node* touch = bound(*this, "lyTouch")) {
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    touch->setContentSize(screen);
    // Moved back by half the screen so that, with its anchor at the lower left, the touch area is
    // centred on its parent's origin.
    touch->setPosition(-screen.width / 2, -screen.height / 2);
    app::nodebits::onTap(touch, [this] { Close(); });
  }
  app::nodebits::onClick(bound(*this, "btnClose"), [this] { Close(); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIMapJoin::Close() {
  // Two controls can call this, so the flag lets the closing and its sound happen only once.
  if (closing_) return;
  closing_ = true;
  app::SecondaryView::CloseSecondaryView(parent_, this);
  if (app::hasService<app::Music>()) app::music().playEffect(kSound);
}

}  // namespace worldmap
