/*
 * Builds an event page's vertical row list and refills it from the top.
 */
#include "app/views/activity/pagelist.hpp"

#include "app/controls/component/nodebits.hpp"

namespace activity {

core::Ref<app::UtilTableView> pageList(app::ViewBase& page, const char* area, engine::Size fallback,
                                       const char* cellView, float cellWidth, float cellHeight,
                                       app::ListUpdateFn update, app::ListTouchFn touch) {
  engine::Node* box = app::nodebits::bound(page, area);
  // The same test decides size and parent: the area node supplies both, or the fallback size goes
  // with the page itself.
  const engine::Size size = box ? box->getContentSize() : fallback;
  core::Ref<app::UtilTableView> list = app::TableViewUtil::CreateTableView(
      size.width, size.height, {cellView}, app::TableViewUtil::CellSize(cellWidth),
      app::TableViewUtil::CellSize(cellHeight), {}, std::move(update), std::move(touch));
  list->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  if (box) {
    box->addChild(list);
  } else {
    page.addChild(list);
  }
  return list;
}

void showRows(app::UtilTableView& list, std::vector<core::Value> rows) {
  app::TableViewUtil::UpdateData(list, std::move(rows));
  // Must follow the update, since the offset depends on the new content height: 1000 of rows in a
  // view of 400 gives -600, which shows the first row.
  list.setContentOffset({0, list.minContainerOffset().y});
}

}  // namespace activity
