#pragma once
// The travel and story views over the world-map models' app: the shipped
// layouts, a transfer table of four maps (1 to 4, points 1060001 to
// 4060001; map 4 without an exploration table), the portals 1040000 (map
// 1's entrance), 1040002 (another entrance) and 1040003 (an exit), the
// story building 1020001, the switch 1020002, and the plot manager's
// stand-in recording the plots it is asked to play.

#include <string>
#include <vector>

#include "app/models/plot/plotmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/travel/registration.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"
#include "tests/support/worldmap_stand_ins.hpp"

namespace traveltest {

// The plot manager: ForceOpenPlot (plot id) records the id in `opened` and
// shows nothing.
class PlotStandIn final : public plot::PlotMgr {
 public:
  using PlotMgr::PlotMgr;
  static inline std::vector<double> opened;
  core::Ref<engine::Node> ForceOpenPlot(double id) override {
    opened.push_back(id);
    return {};
  }
};

class TravelFixture : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    using hinttest::shippedText;
    for (const char* l : {"hint_transfer", "map_transfer", "node_transfer", "hint_portal", "hint_simple_building",
                          "hint_transfer_dot", "map_join", "map_join_node"}) {
      const std::string f = std::string("ui/worldmap/") + l + ".json";
      file("res/" + f, shippedText(f));
    }
    for (const char* p : {"ui/bag/star.png", "ui/bag/new.png", "ui/bag/frame.png", "ui/city/bar_fill.png"})
      file(p, shippedText(p));
    file("config/worldmap/transfer",
         "{{mapId = 1, buildId = 1060001, name = \"晨曦平原\", desc = \"平原上的传送阵\"}, "
         "{mapId = 2, buildId = 2060001, name = \"幽暗森林\"}, {mapId = 3, buildId = 3060001, name = \"荒漠\"}, "
         "{mapId = 4, buildId = 4060001, name = \"雪原\"}}");
    for (const char* t : {"treasuredesc", "explorepoint", "explorebox"})
      file(std::string("config/worldmap/") + t, "{}");
    for (int m = 1; m <= 3; ++m) {
      const std::string id = std::to_string(m) + "051001";
      building(std::stod(id), "outpost");
      file("config/worldmap/explore/" + std::to_string(m),
           "{{buildId = " + id + ", icon = 1}, {buildId = " + std::to_string(m) + "051002, icon = 2}}");
      building(std::stod(std::to_string(m) + "051002"), "outpost");
    }
    for (int m = 1; m <= 4; ++m) building(m * 1000000 + 60001, "transfer", "enemyDesc = \"传送阵\"");
    building(1040000, "portal", "param = 1, enemyDesc = \"通往远方的传送门\"");
    building(1040002, "portal", "param = 1, enemyDesc = \"另一道门\"");
    building(1040003, "portal", "param = 0, enemyDesc = \"传送门的出口\"");
    building(1020001, "plot",
             "name = \"古老的石碑\", enemyDesc = \"碑文\", param = 7, "
             "dropList = {{type = 327682, param = 101, amount = 1}, {type = 196611, param = 7, amount = 20}}");
    building(1020002, "switch", "name = \"机关\", enemyDesc = \"一个机关\", param = 8, desc = \"石门打开了\"");
    PlotStandIn::opened.clear();
    if (withPlots()) plots_.manager<PlotStandIn>(plot::PlotMgr::kKey);
    worldmap::registerWorldMapTravelViews();
    mapRecord(1, 700, 1000);
  }
  // A test of the game without the plot feature says false.
  virtual bool withPlots() const { return true; }
  void TearDown() override {
    app::SecondaryView::CloseAll();
    steps(30);
    views_.clear();
    HintFixture::TearDown();
  }
  void reached(std::vector<int> maps) {
    for (int m : maps) push("mapOpen", {{static_cast<double>(m), {{"mapId", core::Value(m)}}}});
  }
  app::ViewBase& make(const char* name, std::vector<core::Value> args) {
    args.insert(args.begin(), core::Value(root_));
    views_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    steps(10);
    return *views_.back();
  }
  static void steps(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
  }
  static engine::Node* node(engine::Node& v, const std::string& name, double index = 0) {
    return index ? app::ViewUtil::BoundNode(v, name, index) : app::ViewUtil::BoundNode(v, name);
  }
  std::vector<std::string> sent(int number) {
    std::vector<std::string> out;
    const std::string head = "sent " + std::to_string(number) + "[";
    for (const std::string& t : wire.trace)
      if (t.rfind(head, 0) == 0) out.push_back(t.substr(5));
    return out;
  }

  std::vector<core::Ref<app::ViewBase>> views_;
  testsupport::StandIns plots_;
};

}  // namespace traveltest
