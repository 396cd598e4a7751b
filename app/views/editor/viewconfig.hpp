#pragma once
// The layout constants of every editor page and widget.

#include "engine/geometry.hpp"

namespace editor::ViewConfig {

inline constexpr float ButtonFontSize = 20;      // text buttons of the record and map lists
inline constexpr float FontSize = 20;            // labels, edit boxes, list rows
inline constexpr float PropHeight = 30;          // one property row, list row or popup row
inline constexpr engine::Size TabSize{100, 30};  // one tab of a page's own sub-tab bar
inline constexpr const char* Font = "Helvetica";
// Popups and structured-edit panels stand on the running scene this high.
inline constexpr int PopUpZOrder = 9999;

}  // namespace editor::ViewConfig
