/*
 * Turns the training ground's stages into view-state tables and shows them in a scrolling list
 * whose rows differ in height. The panel and its rows share these tables: a row writes its current
 * height and style there, calls markDirty, and measure has the list read the heights again on a
 * following frame. That redraw updates the visible rows, which may mark the list dirty once more,
 * and so an animation moves on. Until a row has written a height, the free functions below supply
 * an estimate.
 */
#include "app/views/worldmap/panel/uibrush.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/panel/panelparts.hpp"
#include "app/views/worldmap/panel/uibrushnode.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;

// Division rounded up: 6 rewards give (6 + 5) / 6 = 1 line, 7 give 2, and none give 0.
int brushLines(std::size_t rewards) { return static_cast<int>((rewards + kBrushPerLine - 1) / kBrushPerLine); }

// An expanded stage has room for one reward line in kBrushExpandedH, and each further line adds
// kBrushLineH. 8 rewards make 2 lines and 260 + 75 = 335; no rewards make 0 lines and 185. These
// figures must match what UIBrushNode works out from its layout, or the list shifts when the row
// is first drawn.
float brushFirstHeight(const core::Value& state) {
  if (numberField(state, "style") != 1) return kBrushCollapsedH;
  const core::Value drops = app::recordField(state.asTable().get("stage"), "dropList");
  const std::size_t n = drops.isTable() ? drops.asTable().length() : 0;
  return kBrushExpandedH + kBrushLineH * static_cast<float>(brushLines(n) - 1);
}

// Counts each stage at the collapsed height, the expanded one included. Progress 3 of 10 gives 130
// * (3 - 10) + 130 = -780; progress 10 of 10 gives 0.
float brushFirstOffset(double progress, std::size_t stages) {
  const double n = static_cast<double>(stages);
  return static_cast<float>(kBrushCollapsedH * (progress - n) + (n > progress ? kBrushCollapsedH : 0));
}

void UIBrush::onCreate(core::Args args) {
  if (!build(args)) stopPanelUnseen(*this);
}

void UIBrush::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

// A row can report a change while the list is still being created and list_ is empty; the request
// is then kept in pendingDirty_ for build to pass on.
void UIBrush::markDirty() {
  if (list_)
    list_->isDirty = true;
  else
    pendingDirty_ = true;
}

bool UIBrush::build(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  buildId_ = core::arg(args, 1).numberOr(0);
  onClick(bound(*this, "btClose"), [this] { close(); });

  const core::Value tmpl = panelBuildingTemplate(getApp(), buildId_, "brush");
  if (!tmpl.isTable()) return false;
  progress_ = numberField(recordWhere(getApp(), "brush", "buildId", buildId_), "passLv");
  const double brushId = numberField(tmpl, "param");
  const core::Value brush = getApp().manager<BrushMgr>()->GetBrushTmpl(brushId);
  if (!brush.isTable()) {
    core::printError("can't find brush template %s", core::formatNumber(brushId).c_str());
    return false;
  }
  // The manager gives the stages ordered by id.
  for (std::size_t i = 1; i <= brush.asTable().length(); ++i) {
    auto state = core::Table::make();
    state->set("stage", brush.asTable().get(static_cast<double>(i)));
    state->set("index", core::Value(static_cast<double>(i)));
    // Only the stage whose index equals the progress starts expanded. With progress 3 that is the
    // third, while the fourth is open but collapsed; with progress 0 none is expanded.
    state->set("style", core::Value(static_cast<double>(i) == progress_ ? 1 : 0));
    stages_.push_back(core::Value(state));
  }

  engine::Node* area = bound(*this, "lyBrushList");
  const engine::Size size = area ? area->getContentSize() : engine::Size(0, 0);
  // The callbacks below keep a plain pointer to the window, so they must not run after it is gone.
  UIBrush* self = this;
  const core::Value closeFn(core::function([self](core::Args) {
    self->close();
    return core::Value();
  }));
  // The order of these arguments is what UIBrushNode::onCreate reads: panel, building id, close
  // function.
  app::CellViewSource rowView(std::function<core::Ref<engine::Node>()>([self, closeFn] {
    const core::Value a[] = {core::Value(core::Ref<engine::Node>(self)), core::Value(self->buildId_), closeFn};
    return core::Ref<engine::Node>(self->getApp().createView(kRowView, core::Args(a, 3)));
  }));
  // The height a row last wrote wins over the estimate, so a stage scrolled out of sight keeps its
  // size.
  auto height = [](const core::Value& state, std::optional<float>) -> std::optional<float> {
    const core::Value h = state.asTable().get("curContentH");
    return h.isNumber() ? static_cast<float>(h.asNumber()) : brushFirstHeight(state);
  };
  list_ = app::HugeListUtil::Create(
      size.width, size.height, rowView, app::HugeListUtil::InitHeight(height), stages_, true,
      [](const core::Value& state) { return app::recordField(state.asTable().get("stage"), "id"); },
      [self](engine::Node& cell, const core::Value& state, int) {
        if (auto* row = dynamic_cast<UIBrushNode*>(&cell)) row->onUpdate(state, self->progress_);
      },
      [](const core::Value&, int, engine::Node& cell) {
        if (auto* row = dynamic_cast<UIBrushNode*>(&cell)) row->onTouch();
      },
      nullptr, true);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  list_->reloadData();
  list_->isDirty = pendingDirty_;
  if (area) area->addChild(list_);
  // The offset range depends on the measured heights, so it is read after reloadData. If the lower
  // limit lies above the upper one, std::min brings it down, since std::clamp requires ordered
  // bounds; the offset is then hi.
  const float lo = list_->minContainerOffset().y;
  const float hi = list_->maxContainerOffset().y;
  list_->setContentOffset({0, std::clamp(brushFirstOffset(progress_, stages_.size()), std::min(lo, hi), hi)});
  scheduleUpdate([self](float) { self->measure(); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  opened_ = true;
  return true;
}

// Does nothing on frames where no row changed.
void UIBrush::measure() {
  if (!list_ || !list_->isDirty) return;
  // Cleared before the reload, because a row still moving sets it again while being redrawn.
  // Clearing it afterwards would lose that request and halt the animation.
  list_->isDirty = false;
  // Measured again and the visible rows drawn again, the offset kept and
  // clamped into the new range.
  list_->reloadDataInPlace();
}

void registerUIBrush() { app::registerView<UIBrush>(UIBrush::kViewName); }

}  // namespace worldmap
