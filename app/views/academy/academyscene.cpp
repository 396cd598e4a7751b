/*
 * Shows the skills on offer as a scrolling list and the running researches as a row of slots, both
 * taken from SkillManager. Creating the scene binds its nodes, builds list and slots, and draws
 * them once; after that a change in the "skill" player data redraws both. The scene keeps the
 * listed skills so that a tapped row can be traced back to its data, while each slot keeps its own
 * research and picks the view to open when tapped.
 */
#include "app/views/academy/academyscene.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/academy/academyutil.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace academy {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

namespace {

// Either node may be null, and a label that is no Text is skipped, as the cast then gives null.
void qualityColour(engine::Node* frame, engine::Node* label, std::optional<double> quality) {
  if (frame) app::QualityUtil::SetQuality(*frame, quality);
  if (auto* t = dynamic_cast<engine::ui::Text*>(label)) {
    const engine::Color3B c = app::QualityUtil::GetQualityColor(quality);
    t->setTextColor({c.r, c.g, c.b, 255});
  }
}

}  // namespace

// ---- a cell of the list ----

void UISkillNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UISkillNode::Update(const core::Value& info) {
  drawSkillIcons(info, bound(*this, "nodeIcon"), bound(*this, "schoolNode"));
  qualityColour(bound(*this, "spriteQuality"), bound(*this, "labelName"), numberField(info, "quality"));
  app::nodebits::setText(bound(*this, "labelName"), core::toDisplayText(app::recordField(info, "name")));
  engine::Node* mark = bound(*this, "nodeLabel");
  // Only a skill for exactly one learner is marked: a heroId other than 0 picks "other/battle", 0
  // or none picks "other/recruit".
  const bool single = numberField(info, "learnAmt") == 1;
  // Cells are reused: a skill of many learners clears the mark.
  iconNow(mark,
          single ? core::Value(numberField(info, "heroId") != 0 ? "other/battle" : "other/recruit") : core::Value());
}

// ---- a research slot ----

void UIDevNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Without a sprite here radial_ stays null; progress() then gives 0 and Update leaves the ring
  // out.
  if (auto* sprite = dynamic_cast<engine::render::SpriteNode*>(bound(*this, "spriteProgress")))
    radial_ = app::ViewUtil::CreateRadialProgress(*sprite);
  app::nodebits::onTap(bound(*this, "button"), [this] { tap(); });
  // Draws the slot as free until the scene hands it a research; it comes after the ring is made so
  // that the ring is set to 0 as well.
  Update({});
}

double UIDevNode::progress() const { return radial_ ? radial_->getPercentage() : 0; }

void UIDevNode::Update(const core::Value& info) {
  // Kept for tap(), which tells a free slot from a busy one by whether this is nil.
  info_ = info;
  const bool has = !info.isNil();
  qualityColour(bound(*this, "spriteQuality"), nullptr,
                has ? std::optional(numberField(info, "quality")) : std::nullopt);
  // The field is used directly as a percentage: 40 sets the ring to 40 and the label to "40%".
  const double exp = has ? numberField(info, "exp") : 0;
  if (radial_) radial_->setPercentage(static_cast<float>(exp));
  engine::Node* icon = bound(*this, "nodeIcon");
  engine::Node* school = bound(*this, "schoolNode");
  show(icon, has);
  if (has) {
    drawSkillIcons(info, icon, school);
  } else {
    // Clears what the last research left behind. The school node is not hidden above as the icon
    // is, so emptying its picture is what removes it.
    if (icon) app::PortraitUtil::SetIcon(icon, core::Value());
    if (school) app::PortraitUtil::SetIcon(school, core::Value());
  }
  engine::Node* label = bound(*this, "labelProgress");
  show(label, has);
  if (has) app::nodebits::setText(label, core::formatNumber(exp) + "%");
}

void UIDevNode::tap() {
  if (info_.isNil()) {
    app::sceneViews().open(kGetNewView);
    return;
  }
  app::sceneViews().open(kDevView, core::Args(&info_, 1));
}

// ---- the scene ----

void AcademyScene::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  if (engine::Node* panel = bound(*this, "panelSkillTable")) {
    const engine::Size s = panel->getContentSize();
    list_ = app::TableViewUtil::CreateTableView(
        s.width, s.height, UISkillNode::kViewName, kCellWidth, kCellHeight, {},
        [](engine::Node& cell, const core::Value& info, int) {
          if (auto* n = dynamic_cast<UISkillNode*>(&cell)) n->Update(info);
        },
        [this](const core::Value&, int idx, engine::Node&) { tapSkill(static_cast<std::size_t>(idx - 1)); });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    // The list is added beside the panel and not inside it, so it takes the panel's position,
    // which is given in the parent's coordinates.
    list_->setPosition(panel->getPosition());
    panel->getParent()->addChild(list_);
  }
  // Stops at the first number without a node, so the holders must be numbered from 1 without gaps;
  // one after a gap gets no slot.
  for (int i = 1; engine::Node* holder = bound(*this, "nodeResearch", i); ++i) {
    core::Ref<app::ViewBase> slot = app.createView(UIDevNode::kViewName);
    holder->addChild(slot);
    slots_.push_back(core::Ref<UIDevNode>(dynamic_cast<UIDevNode*>(slot.get())));
  }
  app::nodebits::onTap(bound(*this, "btnClose"), [] { app::ViewStack::openBottom(); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"skill"},
                                        [this](const core::Value&, const core::Value&) { redrawList(); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"skill"},
                                        [this](const core::Value&, const core::Value&) { redrawSlots(); });
  // The listeners answer later changes only, so the first drawing is done here, once the list and
  // the slots exist.
  redrawList();
  redrawSlots();
}

// The pointers are borrowed from slots_ and are good only as long as the scene holds those slots.
std::vector<UIDevNode*> AcademyScene::slots() const {
  std::vector<UIDevNode*> out;
  for (const auto& s : slots_) out.push_back(s.get());
  return out;
}

void AcademyScene::redrawList() {
  // Rebuilt even when there is no panel and so no list; tapSkill indexes this same vector, so it
  // must match what the list shows.
  listed_.clear();
  for (const auto& m :
       getApp().manager<skill::SkillManager>()->GetAvailableHeroSkill(skill::SkillManager::academyOrder))
    listed_.push_back(core::Value(m));
  if (!list_) return;
  app::TableViewUtil::UpdateData(*list_, listed_);
  // Each redraw returns the player to the top, as the old scroll position may no longer fit the
  // new rows.
  list_->jumpToTop();
}

void AcademyScene::redrawSlots() {
  const auto researches = getApp().manager<skill::SkillManager>()->GetResearchHeroSkill();
  // With two researches and three slots the third is drawn free; researches beyond the last slot
  // are not shown.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    slots_[i]->Update(i < researches.size() ? core::Value(researches[i]) : core::Value());
}

void AcademyScene::tapSkill(std::size_t index) {
  // A row number of 0 would wrap to a huge index after the step down, and this bound turns it away
  // too.
  if (index >= listed_.size() || !list_) return;
  engine::Node* at = nullptr;
  // Looks among the visible cells for the one showing the tapped row, where index 2 is dataIdx 3.
  // If none is found, the hint opens at 0, 0 with an empty size.
  for (const auto& cell : list_->getCellsInSight())
    if (auto* c = dynamic_cast<app::ListCell*>(cell.get()); c && c->dataIdx == static_cast<int>(index) + 1)
      at = c->cellView() ? bound(*c->cellView(), "nodeIcon") : nullptr;
  const engine::Vec2 w = at ? at->convertToWorldSpace({0, 0}) : engine::Vec2{};
  const core::Value a[] = {listed_[index], core::Value(1)};
  app::sceneViews().showHint(kSkillHint, core::Args(a, 2), w.x, w.y, std::nullopt,
                             at ? at->getContentSize() : engine::Size{});
}

// The scene creates its cells and slots by view name, so both node views have to be registered
// along with it before it is opened.
void registerAcademyScene() {
  app::registerView<AcademyScene>(AcademyScene::kViewName);
  app::registerView<UISkillNode>(UISkillNode::kViewName);
  app::registerView<UIDevNode>(UIDevNode::kViewName);
}

}  // namespace academy
