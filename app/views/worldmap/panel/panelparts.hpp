#pragma once
// What the building panels share: the building template of a kind, each
// missing or wrong one reported ("can't find building template %d",
// "building template %d not <kind>"), and the way a panel that stops at its
// opening goes unseen: hidden now, removed on the next frame.

#include <string_view>

#include "core/value.hpp"

namespace app {
class MyApp;
class ViewBase;
}  // namespace app

namespace worldmap {

// The building template when it is of that kind; nil, reported, otherwise.
core::Value panelBuildingTemplate(app::MyApp& app, double buildId, std::string_view kind);

void stopPanelUnseen(app::ViewBase& panel);

}  // namespace worldmap
