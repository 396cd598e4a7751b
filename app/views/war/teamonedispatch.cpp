#include "app/views/war/teamonedispatch.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "engine/ui/scroll_view.hpp"

namespace war {

using namespace app::nodebits;

void TeamOneDispatch::bindFrame(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parent_ = core::Ref<engine::Node>(parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr);
  onClick(bound(*this, "btClose"), [this] { close(); });
  // The frame's auto-fill has no work in a one-team dispatch.
  show(bound(*this, "btAutoAdd"), false);
}

void TeamOneDispatch::close() { app::SecondaryView::CloseSecondaryView(getParent(), this); }

void TeamOneDispatch::buildList(const std::string& cardView, app::ListUpdateFn update, app::ListTouchFn touch) {
  engine::Node* area = bound(*this, "lyTeamList");
  if (!area) return;
  listX = area->getPosition().x;
  const engine::Size size = area->getContentSize();
  table = app::TableViewUtil::CreateTableView(
      size.width, size.height, cardView, app::TableViewUtil::CellSize(kCardWidth),
      app::TableViewUtil::CellSize(size.height), entries, std::move(update), std::move(touch));
  table->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  area->addChild(table);
}

void TeamOneDispatch::reload() {
  show(bound(*this, "ndTrans"), false);
  show(bound(*this, "lbCost"), false);
  if (engine::Node* normal = bound(*this, "ndNormal")) normal->setPosition({0, normal->getPosition().y});
  if (table) app::TableViewUtil::UpdateData(*table, entries);
  if (engine::Node* area = bound(*this, "lyTeamList"); area && listX) {
    const float shift = entries.size() == 1 ? kCardWidth : entries.size() == 2 ? kCardWidth / 2 : 0;
    area->setPosition({*listX + shift, area->getPosition().y});
    // The shifted list ends where the area did, so no part of it that takes
    // touches lies past the dialog's edge; a resize lays the cards out
    // again, so only when the width changes.
    const float width = area->getContentSize().width - shift;
    if (table && table->getViewSize().width != width) table->setViewSize({width, table->getViewSize().height});
  }
}

void TeamOneDispatch::open() {
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_.get(), core::Ref<engine::Node>(this));
}

}  // namespace war
