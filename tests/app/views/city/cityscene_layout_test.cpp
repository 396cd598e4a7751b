// The shipped city at its entry camera on the design screen: every building
// on screen, its level badge and its bubble stay clear of the bottom bar,
// of the notice strip and of the upper bar's work buttons, and no two
// buildings of the table overlap (several share a kind).

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "app/views/worldmap/ui/workbuttons.hpp"
#include "engine/file_utils.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

using testsupport::apart;
using testsupport::worldBox;

// A node's rectangle in the bottom bar's layout, which covers the screen.
engine::Rect layoutRect(const nlohmann::json& node, const std::string& name) {
  // Bound nodes carry a "#" before their names.
  if (const std::string n = node.value("name", ""); n == name || n == "#" + name) {
    const auto& p = node.at("position");
    const auto& s = node.at("size");
    return engine::Rect(p[0].get<float>(), p[1].get<float>(), s[0].get<float>(), s[1].get<float>());
  }
  if (node.contains("children"))
    for (const auto& c : node.at("children")) {
      const engine::Rect r = layoutRect(c, name);
      if (r.size.width > 0) return r;
    }
  return {};
}

class CityEntryView : public citytest::CitySceneFixture {
 protected:
  // Every building id of the shipped table, in id order.
  std::vector<double> buildingIds() {
    std::vector<double> ids;
    city().GetBuildingTmpls()->forEach([&](const core::Value& k, const core::Value&) { ids.push_back(k.numberOr(0)); });
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(CityEntryView, AtTheEntryCameraNothingOfTheCityLiesUnderTheBars) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  shipped();
  const engine::Size screen = this->screen();
  ASSERT_EQ(screen.width, 1136);
  ASSERT_EQ(screen.height, 640);
  // Every building built (the castle at 6 shows them all), the castle
  // upgrading and gold ready in the mines: badges and both kinds of bubble.
  const std::vector<double> ids = buildingIds();
  ASSERT_GE(ids.size(), 36u);
  for (double id : ids) record(id, id == 101 ? 6 : 1, id == 101 ? economytest::kNoon + 3000 : 0);
  sync("calcore", {{2, {core::Value(2), core::Value(120)}}});
  city::CityScene& s = open();
  glideOut();
  frames(5);  // the nodes' deferred layouts

  const std::optional<std::string> text = engine::FileUtils::instance().getStringFromFile("ui/worldmap/map_main.json");
  ASSERT_TRUE(text);
  const nlohmann::json bar = nlohmann::json::parse(*text).at("root");
  struct Covered {
    const char* what;
    engine::Rect box;
  };
  std::vector<Covered> hud = {{"the bottom bar", layoutRect(bar, "ndQuickBarBg")},
                              {"the notice strip", layoutRect(bar, "upNdNotice")}};
  ASSERT_GT(hud[0].box.size.height, 0);
  ASSERT_GT(hud[1].box.size.width, 0);
  auto work = worldmap::WorkButtons::create(*app_);
  work->setPosition({city::UICityMainUi::kWorkButtonsX, city::UICityMainUi::kWorkButtonsY});
  root_->addChild(work);
  for (int i = 1; i <= 3; ++i) hud.push_back({"a work button", worldBox(*work->button(i))});

  const engine::Rect whole(0, 0, screen.width, screen.height);
  int onScreen = 0, badges = 0, bubbles = 0;
  // No building stands on another.
  std::vector<std::pair<double, engine::Rect>> images;
  for (double id : ids) {
    city::UICityMainBuilding* v = s.buildingView(id);
    ASSERT_NE(v, nullptr) << id;
    images.emplace_back(id, v->tapArea());
  }
  for (const auto& [id, image] : images) {
    for (const auto& [other, box] : images)
      if (other < id) {
        EXPECT_TRUE(apart(image, box)) << id << " over " << other;
      }
  }
  for (double id : ids) {
    city::UICityMainBuilding* v = s.buildingView(id);
    std::vector<Covered> parts = {{"image", v->tapArea()}};
    if (engine::Node* badge = app::ViewUtil::BoundNode(*v, "lbLevel"); badge && badge->isVisible())
      parts.push_back({"badge", worldBox(*badge)});
    if (v->bubbleShown()) parts.push_back({"bubble", v->bubble()->getCascadeBoundingBox()});
    if (apart(parts[0].box, whole)) continue;  // beyond the entry view
    ++onScreen;
    for (const Covered& p : parts) {
      badges += std::string(p.what) == "badge";
      bubbles += std::string(p.what) == "bubble";
      EXPECT_TRUE(testsupport::insideWithMargin(p.box, whole)) << id << " " << p.what << " cut by the screen";
      for (const Covered& h : hud) EXPECT_TRUE(apart(p.box, h.box)) << id << " " << p.what << " under " << h.what;
    }
  }
  if (made.context) {
    testsupport::shootPicture(made, "city_entry_view.png");
    // The quarter east of the road, beyond the entry view.
    s.SetScaleTo({2250, 820}, 0.7f);
    frames(2);
    testsupport::shootPicture(made, "city_east_quarter.png");
  }
  EXPECT_GE(onScreen, 24) << "the city opens on most of its buildings";
  EXPECT_GE(badges, 24);
  EXPECT_GE(bubbles, 2) << "the castle's upgrade and the gold mine's harvest";
}

}  // namespace
