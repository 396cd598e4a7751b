#pragma once
// Two small resource views nothing opens yet. The resource cell
// ("worldmap.ui.noderesource", arguments: a drop {type, param, amount},
// with amount): one reward as an icon and a label; a currency amount gets
// the bonus of its city workshop as "+" and the bonus. The currency bar
// ("worldmap.uiresourceinfo"): the player's coin, diamonds, wood and stone,
// redrawn on every player-data change, and where each label sits on screen
// for a currency fly-in.

#include <optional>
#include <string>

#include "core/bound.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class MapScene;

// The cell's second argument: "+" and the bonus floor(amount x b / 1000)
// when that is above 0, else the empty text.
std::string bonusText(double amount, double perMille);

class NodeResource final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.noderesource";
  static inline const app::ViewClass<NodeResource> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/node_resource"}};

  NodeResource(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "NodeResource"; }

 protected:
  void onCreate(core::Args args) override;
};

class UIResourceInfo final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.uiresourceinfo";
  static inline const app::ViewClass<UIResourceInfo> kViewClass{
      {.RESOURCE_FILENAME = "ui/uiresourceinfo",
       .RESOURCE_BINDING = std::map<std::string, app::ViewBinding>{{"label_coin", {.varname = "m_labelCoin"}},
                                                                   {"label_gold", {.varname = "m_labelGold"}},
                                                                   {"label_wood", {.varname = "m_labelWood"}},
                                                                   {"label_stone", {.varname = "m_labelStone"}}},
       .AUTO_LAYOUT = true}};

  UIResourceInfo(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIResourceInfo"; }

  void UpdateData();
  void initByMap(MapScene* scene) { m_mapScene = scene; }
  // The world point of the currency's label; none for other names.
  std::optional<engine::Vec2> GetResDestPos(std::string_view field) const;

  CORE_BOUND_MEMBERS(UIResourceInfo, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  MapScene* m_mapScene = nullptr;
};

void registerResourceViews();

}  // namespace worldmap
