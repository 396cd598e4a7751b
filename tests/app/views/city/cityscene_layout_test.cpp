// The shipped city at its entry camera on the design screen: every building
// on screen, its level badge and its bubble stay clear of the bottom bar,
// of the notice strip and of the upper bar's work buttons.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "app/views/worldmap/ui/workbuttons.hpp"
#include "engine/file_utils.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/support/node_boxes.hpp"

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

class CityEntryView : public citytest::CitySceneFixture {};

TEST_F(CityEntryView, AtTheEntryCameraNothingOfTheCityLiesUnderTheBars) {
  shipped();
  const engine::Size screen = this->screen();
  ASSERT_EQ(screen.width, 1136);
  ASSERT_EQ(screen.height, 640);
  // Every building built (the castle at 6 shows them all), the castle
  // upgrading and gold ready in the mines: badges and both kinds of bubble.
  for (double id : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
                    117, 119, 120, 121, 122, 123, 124, 125, 201, 202, 203, 204, 205, 206, 207})
    record(id, id == 101 ? 6 : 1, id == 101 ? economytest::kNoon + 3000 : 0);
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
  for (double id : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
                    117, 119, 120, 121, 122, 123, 124, 125, 201, 202, 203, 204, 205, 206, 207}) {
    city::UICityMainBuilding* v = s.buildingView(id);
    ASSERT_NE(v, nullptr) << id;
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
  EXPECT_GE(onScreen, 24) << "the city opens on most of its buildings";
  EXPECT_GE(badges, 24);
  EXPECT_GE(bubbles, 2) << "the castle's upgrade and the gold mine's harvest";
}

}  // namespace
