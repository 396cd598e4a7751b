/*
 * Draws one stage row and its reward cells. The row keeps its layout measurements from onCreate,
 * while everything belonging to a stage lives in the state table handed to onUpdate, so a row can
 * be reused for another stage. A tap records a new style and a start time in that table and marks
 * the panel dirty; the panel's redraw calls onUpdate again, and animate derives the height for
 * that moment. This repeats until the stored height equals the target.
 */
#include "app/views/worldmap/panel/uibrushnode.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/battles.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/panel/uibrush.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "engine/clock.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onTapSwallowed;
using app::nodebits::show;

namespace {

constexpr const char* kHeadSkeleton = "skeleton/herohead/";
constexpr const char* kHeadIcon = "head/";
constexpr int kItem = 4;

// Writes into the table shared with the panel, which is how the list learns the row's height.
void setNumber(const core::Value& state, const char* field, double v) { state.asTable().set(field, core::Value(v)); }

}  // namespace

// ---- the row ----

void UIBrushNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  panel_ = p.isHost() ? dynamic_cast<UIBrush*>(&p.asHost()) : nullptr;
  buildId_ = core::arg(args, 1).numberOr(0);
  close_ = core::arg(args, 2);
  engine::Node* ly = bound(*this, "lyBrush");
  engine::Node* drop = bound(*this, "lyBrushDrop");
  // Two sample positions in the layout define the reward grid: the first is its origin, and their
  // horizontal distance is the step.
  engine::Node* first = bound(*this, "ndDropPos", 1);
  engine::Node* second = bound(*this, "ndDropPos", 2);
  dropH_ = drop ? drop->getContentSize().height : 0;
  // The layout is drawn expanded with one reward line, so what remains without the reward area is
  // the collapsed height. A row 260 high with a reward area of 130 collapses to 130.
  collapsedH_ = (ly ? ly->getContentSize().height : 0) - dropH_;
  if (first) {
    origin_ = first->getPosition();
    dropScale_ = {first->getScaleX(), first->getScaleY()};
  }
  pitch_ = first && second ? second->getPosition().x - first->getPosition().x : 0;
  // The caption and the line are remembered by their distance from the area's top edge, so that
  // rewards can put them back there when the area grows.
  if (engine::Node* caption = bound(*this, "lbDrop")) captionGap_ = dropH_ - caption->getPosition().y;
  if (engine::Node* line = bound(*this, "line")) lineGap_ = dropH_ - line->getPosition().y;
  onTapSwallowed(bound(*this, "btBrush"), [this] { fight(); });
}

// Runs for new stages, for reused rows and for each step of an animation. Both branches therefore
// set every style node, the grey state and canSpread, and rely on nothing left from the previous
// stage.
void UIBrushNode::onUpdate(const core::Value& state, double progress) {
  state_ = state;
  progress_ = progress;
  const core::Value stage = state.asTable().get("stage");
  // With progress 3, stage 4 is still open and stage 5 is locked. Must be set before portrait,
  // which picks the kind of picture by it.
  locked_ = numberField(state, "index") > progress + 1;
  portrait(stage);
  app::nodebits::setText(bound(*this, "brushName"), core::toDisplayText(app::recordField(stage, "enemyDesc")));
  const core::Value level = app::recordField(stage, "level");
  app::ViewUtil::SetLocalString(bound(*this, "brushLevel"), core::Args(&level, 1));

  engine::Node* gray = bound(*this, "lyGray");
  if (locked_) {
    show(bound(*this, "noStyle"), true);
    show(bound(*this, "showStyle"), false);
    show(bound(*this, "hideStyle"), false);
    show(bound(*this, "lyBrushDrop"), false);
    state.asTable().set("canSpread", core::Value(false));
    if (gray) app::ColorUtil::GrayNode(*gray, true);
    const core::Value cur = state.asTable().get("curContentH");
    // Compares with the stored height before it is overwritten below. A locked row that already
    // has its height asks for nothing, otherwise the list would be measured again without end.
    if ((!cur.isNumber() || cur.asNumber() != collapsedH_) && panel_) panel_->markDirty();
    setNumber(state, "curContentH", collapsedH_);
    size(collapsedH_);
    return;
  }
  const bool expanded = numberField(state, "style") == 1;
  show(bound(*this, "noStyle"), false);
  show(bound(*this, "hideStyle"), expanded);
  show(bound(*this, "showStyle"), !expanded);
  // Shown in both styles: while the row shrinks its rewards are still needed, and size brings the
  // area's height down to 0.
  show(bound(*this, "lyBrushDrop"), true);
  state.asTable().set("canSpread", core::Value(true));
  if (gray) app::ColorUtil::GrayNode(*gray, false);
  // Lays out the rewards first, because the expanded target needs the height this returns. It runs
  // for collapsed rows too, so the cells are in place before the row opens.
  fullDropH_ = rewards(stage);
  animate(expanded ? collapsedH_ + fullDropH_ : collapsedH_);
}

// Follows the stage's monster to a team, the team's hero and that hero's template. If a manager or
// a template on the way is missing it returns early and leaves the picture as it was.
void UIBrushNode::portrait(const core::Value& stage) {
  engine::Node* icon = bound(*this, "heroIcon");
  auto teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  auto heroes = getApp().managerIfAny<hero::HeroManager>();
  if (!teams || !heroes) return;
  const core::Value monster = teams->GetMonsterTemplate(numberField(stage, "monsterId"));
  if (!monster.isTable()) return;
  // The last filled team wins: with team1 = 11, team2 = 12 and team3 = 0 the result is 12.
  double teamId = 0;
  for (const char* f : {"team1", "team2", "team3"})
    if (const double t = numberField(monster, f); t > 0) teamId = t;
  if (teamId <= 0) return;
  const core::Value team = teams->GetTeamTemplate(teamId);
  const core::Value hero = app::recordField(team, "hero");
  if (!hero.isTable()) return;
  const core::Value heroTmpl = heroes->GetHeroTemplate(numberField(hero, "tmplId"));
  if (!heroTmpl.isTable()) return;
  const std::string name = core::toDisplayText(app::recordField(heroTmpl, "icon"));
  const std::string skeleton = kHeadSkeleton + name;
  // An open stage gets the animated head if its skeleton exists; a locked one, or one without a
  // skeleton, gets the still picture. Each branch also empties the other kind, which a reused row
  // might still be showing.
  if (!locked_ && app::PortraitUtil::IsSkeletonExist(skeleton)) {
    app::PortraitUtil::SetSkeletonAnima(icon, skeleton, "idle");
    app::PortraitUtil::SetIcon(icon, core::Value());
  } else {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value(kHeadIcon + name), now);
    app::PortraitUtil::SetSkeletonAnima(icon, std::nullopt);
  }
  if (engine::Node* q = bound(*this, "heroQuality")) app::QualityUtil::SetQuality(*q, numberField(heroTmpl, "quality"));
}

// Returns the height of the reward area with all its lines. With a one-line area of 130 and a step
// of 75, 8 rewards take 2 lines and 205, which with 130 collapsed makes the 335 of
// brushFirstHeight.
float UIBrushNode::rewards(const core::Value& stage) {
  const core::Value list = app::recordField(stage, "dropList");
  const std::size_t n = list.isTable() ? list.asTable().length() : 0;
  const int lines = brushLines(n);
  const float full = dropH_ + static_cast<float>(lines - 1) * pitch_;
  engine::Node* panel = bound(*this, "lyBrushDrop");
  // Cells are kept between updates, and only the difference in number is created or removed.
  // Without the reward area none are added.
  while (cells_.size() < n && panel) {
    core::Ref<app::ViewBase> cell = getApp().createView(kDropView);
    panel->addChild(cell);
    cells_.push_back(cell);
  }
  while (cells_.size() > n) {
    cells_.back()->removeFromParent();
    cells_.pop_back();
  }
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const int column = static_cast<int>(i) % kBrushPerLine;
    const int line = static_cast<int>(i) / kBrushPerLine;
    app::ViewBase& cell = *cells_[i];
    cell.setPosition(origin_.x + static_cast<float>(column) * pitch_,
                     origin_.y + static_cast<float>(lines - 1 - line) * pitch_);
    cell.setScale(dropScale_.x, dropScale_.y);
    if (auto* d = dynamic_cast<UIBrushDropNode*>(&cell)) d->onUpdate(list.asTable().get(static_cast<double>(i + 1)));
  }
  if (engine::Node* caption = bound(*this, "lbDrop"))
    caption->setPosition(caption->getPosition().x, full - captionGap_);
  if (engine::Node* line = bound(*this, "line")) line->setPosition(line->getPosition().x, full - lineGap_);
  return full;
}

// Computes the height from the start time and start height instead of adding to it per frame, so
// skipped frames do not slow the movement.
void UIBrushNode::animate(float target) {
  const core::Table& s = state_.asTable();
  const core::Value cur = s.get("curContentH");
  // Tests the height of the previous draw, so the step that arrives at the target still has the
  // list measured; the draw after it finds both equal and stops.
  if (!cur.isNumber() || cur.asNumber() != target)
    if (panel_) panel_->markDirty();
  const double now = engine::processSeconds();
  // On a stage's first draw the start height is the target itself, so it appears at full size
  // without moving.
  if (!s.get("startTime").isNumber()) {
    setNumber(state_, "startTime", now);
    setNumber(state_, "startH", target);
  }
  const double moved = (now - numberField(state_, "startTime")) * kBrushSpeed;
  const double from = numberField(state_, "startH");
  double h = target;
  // From 130 to 335, 0.2 s moves 100 and gives 230. After 0.41 s the distance is covered and h
  // stays exactly the target, which the equality test above relies on.
  if (std::abs(target - from) > moved) h = from + (target > from ? moved : -moved);
  setNumber(state_, "curContentH", h);
  size(static_cast<float>(h));
}

// Keeps the width and gives the reward area whatever exceeds the collapsed height: at 230 with 130
// collapsed it is 100 high, and it does not go below 0. The layout runs last, when the sizes are
// set.
void UIBrushNode::size(float height) {
  auto* ly = dynamic_cast<engine::ui::Layout*>(bound(*this, "lyBrush"));
  if (!ly) return;
  const float width = ly->getContentSize().width;
  ly->setContentSize({width, height});
  if (auto* bg = dynamic_cast<engine::ui::Widget*>(bound(*this, "brushBg"))) bg->setContentSize({width, height});
  if (auto* drop = dynamic_cast<engine::ui::Layout*>(bound(*this, "lyBrushDrop")))
    drop->setContentSize({width, std::max(height - collapsedH_, 0.0f)});
  ly->doLayout();
}

void UIBrushNode::onTouch() {
  // canSpread is missing before the first onUpdate and false on a locked stage, so a tap there is
  // ignored.
  if (!state_.isTable() || !state_.asTable().get("canSpread").truthy()) return;
  const bool expanded = numberField(state_, "style") != 1;
  setNumber(state_, "style", expanded ? 1 : 0);
  show(bound(*this, "showStyle"), !expanded);
  show(bound(*this, "hideStyle"), expanded);
  // From where it stands now, so a tap mid-move turns it back.
  setNumber(state_, "startH", numberField(state_, "curContentH"));
  // Start height and start time belong together, as animate measures the distance from both. The
  // size does not change here; the redraw requested below takes the first step.
  setNumber(state_, "startTime", engine::processSeconds());
  if (panel_) panel_->markDirty();
}

// Sends the building and stage ids and leaves the window open until the reply calls the panel's
// close function.
void UIBrushNode::fight() {
  if (!state_.isTable()) return;
  const core::Value stageId = app::recordField(state_.asTable().get("stage"), "id");
  // The reply captures its own copy of the close function and so reads no member of the row.
  core::Value close = close_;
  core::Ref<core::Callable> reply = app::ViewUtil::SafeAckFunc(this, core::function([close](core::Args) {
                                                                 if (close.isCallable()) close.asCallable().invoke();
                                                                 return core::Value();
                                                               }));
  // The server decides which stages it takes: passed, next or locked.
  if (app::Battles* battles = app::battles())
    battles->startBattle(native::MSG_TAG::Building_BrushCombat, {core::Value(buildId_), stageId}, core::Value(reply));
}

// ---- the reward cell ----

void UIBrushDropNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIBrushDropNode::onUpdate(const core::Value& entry) {
  const drop::Drop d = drop::dropOf(entry);
  auto* amount = app::nodebits::boundText(*this, "lbAmt");
  auto* name = app::nodebits::boundText(*this, "lbName");
  // Drops of the item root type go to the item manager, which also receives the quality node; the
  // others go through the drop manager without one. If the manager is not there the cell keeps its
  // content.
  if (drop::GetRootDropType(d.type) == kItem) {
    if (auto items = getApp().managerIfAny<item::ItemManager>())
      items->SetItemInfo(d.param, core::Value(d.amount), bound(*this, "ndIcon"), amount, name,
                         bound(*this, "itemQuality"));
    return;
  }
  if (auto drops = getApp().managerIfAny<drop::DropManager>())
    drops->SetDrop(d, bound(*this, "ndIcon"), amount, name, nullptr);
}

// Registers both views together, because a row creates its reward cells by view name.
void registerUIBrushNode() {
  app::registerView<UIBrushNode>(UIBrushNode::kViewName);
  app::registerView<UIBrushDropNode>(UIBrushDropNode::kViewName);
}

}  // namespace worldmap
