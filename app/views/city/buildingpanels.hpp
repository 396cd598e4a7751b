#pragma once
// Building detail panels: small views of what one kind of building gives
// now and at its next level, or, at the top level, its description and
// current value. Each is created with the building record ("city.building."
// and the module name) and fills its texts once. No screen opens them.
//
// Each text's layout text is the template its values fill. The castle
// panel lists the buildings the hall's next level reveals; a tap on a cell
// shows that building's description.

#include <functional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

class BuildingPanel final : public app::ViewBase {
 public:
  // Fills the panel from the building record and its level.
  using Fill = std::function<void(BuildingPanel& panel, const core::Value& building, int level)>;

  BuildingPanel(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "BuildingPanel"; }

  // The panel's node text filled with value, or hidden when there is none.
  void put(std::string_view node, const core::Value& value);
  // The node's text filled with two values.
  void put2(std::string_view node, const core::Value& first, const core::Value& second);

 protected:
  void onCreate(core::Args args) override;
};

// A cell of the castle panel's list: the building's first icon.
class CastleInfoNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.building.uicastleinfonode";
  CastleInfoNode(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "CastleInfoNode"; }
  void onUpdate(const core::Value& building);

 protected:
  void onCreate(core::Args args) override;
};

// module -> layout and fill, for the panels built.
struct PanelKind {
  const char* module;
  const char* layout;
  BuildingPanel::Fill fill;
};
const std::vector<PanelKind>& buildingPanelKinds();

void registerBuildingPanels();

}  // namespace city
