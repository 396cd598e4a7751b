// The claim guide on the world map through the real guide manager: while
// its quest is unfinished the map shows the guide's target marker and no
// step view opens; once finished the marker goes and the step view points
// at the quest button.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/views/guide/registration.hpp"
#include "tests/integration/guides_fixture.hpp"

namespace guidestest {
namespace {

// The world map as the guide manager reaches it: the marker it shows.
class MapStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  static inline std::vector<core::Value> sets;
  core::Value target;
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "GetPlayerTarget") return target;
    if (method == "SetPlayerTarget") {
      target = core::arg(args, 0);
      sets.push_back(target);
      return {};
    }
    return ViewBase::call(method, args);
  }
};

// Quest 10002 names guide 50004.
std::optional<std::string> claimQuest(std::string_view name) {
  if (name == "config/tasks/10002") return "{id = 10002, name = \"q\", value = 1, sort = 1, guide = 50004}";
  return questTemplate(name);
}

class ClaimGuideOnTheMap : public GuidesFixture {
 protected:
  void SetUp() override {
    GuidesFixture::SetUp();
    MapStandIn::sets.clear();
    standIns_.manager(task::TaskMgr::kKey, [](app::MyApp& app, const std::string& key) {
      task::TaskMgr::Options o;
      o.reader = claimQuest;
      o.flight = [](const app::DropFlight&, engine::Node*) {};
      return core::Ref<app::ManagerBase>(new task::TaskMgr(app, key, std::move(o)));
    });
    standIns_.view<MapStandIn>("worldmap.mapscene");
    guide::registerGuideViews();
    start();
  }
};

TEST_F(ClaimGuideOnTheMap, TheMarkerWhileUnfinishedThenTheQuestButton) {
  MapStandIn& map = top<MapStandIn>("worldmap.mapscene");
  quest(10002, Quest::Open);
  guides().runPass();
  ASSERT_TRUE(guides().playerTarget());
  EXPECT_EQ(guides().playerTarget()->x, 1200);
  EXPECT_EQ(guides().playerTarget()->y, 900);
  ASSERT_EQ(MapStandIn::sets.size(), 1u);
  EXPECT_TRUE(map.target.isTable()) << "the map shows the marker";
  EXPECT_EQ(guides().guideView(), nullptr) << "no step view for the marker";
  guides().runPass();
  EXPECT_EQ(MapStandIn::sets.size(), 1u) << "the same point is not set again";

  quest(10002, Quest::Finished);
  EXPECT_EQ(shown(50004), 2) << "the quest button";
  guides().runPass();
  EXPECT_FALSE(guides().playerTarget());
  ASSERT_EQ(MapStandIn::sets.size(), 2u);
  EXPECT_TRUE(map.target.isNil()) << "the marker goes";
  ASSERT_NE(guides().guideView(), nullptr);
  EXPECT_EQ(guides().guideView()->getName(), guide::kStepViewName);
}

}  // namespace
}  // namespace guidestest
