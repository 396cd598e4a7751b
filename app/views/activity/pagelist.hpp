#pragma once
// The vertical list the event pages show their rows in: one cell view of a
// fixed size, filled from the top inside the layout's area node (the page
// itself when the layout has none, at the fallback size).

#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

core::Ref<app::UtilTableView> pageList(app::ViewBase& page, const char* area, engine::Size fallback,
                                       const char* cellView, float cellWidth, float cellHeight,
                                       app::ListUpdateFn update, app::ListTouchFn touch);
// New rows, scrolled back to the first.
void showRows(app::UtilTableView& list, std::vector<core::Value> rows);

}  // namespace activity
