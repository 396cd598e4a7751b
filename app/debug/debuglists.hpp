#pragma once
// What the console and the version tab's lists share: rows of wrapped text
// in the overlay's font, breaking between any two characters, and the
// rebuild that keeps the scroll position.

#include <cstddef>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "engine/text/label.hpp"

namespace appdebug {

inline constexpr float kLineFontSize = 32;

engine::text::TextStyle lineStyle();
// A row holding one wrapped label of that width.
core::Ref<engine::Node> lineCell(float width);
// The label of a lineCell, or null.
engine::text::Label* lineLabel(engine::Node& cell);
// Row values first, first + 1, ... (n of them).
std::vector<core::Value> rowNumbers(std::size_t n, std::size_t first);
// New rows, the view's place in the list kept.
void reloadRows(app::UtilTableView& list, std::vector<core::Value> rows);

}  // namespace appdebug
