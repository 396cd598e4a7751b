// The opening guide files as shipped, matched against a city of stand-in
// buildings: which step applies for the quest row and the building's
// bubble, and when the camera flight starts.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/guide/guidematch.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "tests/app/models/guide/guide_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

// A building view: its bubble kind (unset until set) and its bubble.
class BuildingStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::optional<double> style;
  core::Ref<app::ViewBase> collect;
  core::Value member(std::string_view name) override {
    if (name == "collectStyle") return style ? core::Value(*style) : core::Value();
    if (name == "collectView") return collect ? core::Value(core::Ref<engine::Node>(collect.get())) : core::Value();
    return ViewBase::member(name);
  }
};

// The bubble part, holding its button.
class CollectStandIn final : public app::ViewBase {
 public:
  CollectStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    button = engine::Node::create();
    addChild(button);
  }
  core::Ref<engine::Node> button;
  core::Value member(std::string_view name) override {
    return name == "collectContainer" ? core::Value(button) : ViewBase::member(name);
  }
};

// "city.uicity": one entry in buildUi per building given; the camera rests
// on `focused`, and IsFocusToBuilding records the flights it starts.
class CityStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::map<double, core::Ref<BuildingStandIn>> buildings;
  std::optional<double> focused;
  std::vector<double> flights;
  core::Value member(std::string_view name) override {
    if (name != "buildUi") return ViewBase::member(name);
    auto t = core::Table::make();
    for (const auto& [id, b] : buildings)
      t->set(core::Value(id), core::Value(core::Table::map({{"view", core::Value(core::Ref<engine::Node>(b.get()))},
                                                            {"tmpl", core::Value(core::Table::make())}})));
    return core::Value(t);
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "IsFocusToBuilding") return ViewBase::call(method, args);
    const double id = core::arg(args, 0).numberOr(0);
    if (focused == id) return core::Value(true);
    if (core::arg(args, 1).truthy()) flights.push_back(id);
    return core::Value(false);
  }
};

class OpeningGuidesTest : public guidetest::GuideFixture {
 protected:
  void SetUp() override {
    GuideFixture::SetUp();
    more_.view<CityStandIn>("city.uicity")
        .view<BuildingStandIn>("city.uicitymainbuilding")
        .view<CollectStandIn>("city.uicitymainbuildingcollect");
  }
  core::Value file(double id) {
    return app::readRecord(app::gameFileReader(), "config/guides/" + std::to_string(static_cast<int>(id)));
  }
  CityStandIn& city() {
    if (!city_) city_ = core::Ref<CityStandIn>(dynamic_cast<CityStandIn*>(show("city.uicity").get()));
    return *city_;
  }
  void building(double id, std::optional<double> style, bool bubble) {
    auto b =
        core::Ref<BuildingStandIn>(dynamic_cast<BuildingStandIn*>(app_->createView("city.uicitymainbuilding").get()));
    b->style = style;
    if (bubble) b->collect = core::Ref<app::ViewBase>(app_->createView("city.uicitymainbuildingcollect").get());
    city().buildings[id] = b;
  }
  // The index of the step of the city view that applies, 0 for none.
  int cityStep(double fileId) {
    const core::Value tmpl = file(fileId);
    const std::optional<guide::Match> m = guide::matchGuide(tmpl, *scene_, 0);
    if (!m) return 0;
    const core::Value steps = tmpl.asTable().get("city.uicity");
    for (double i = 1; i <= static_cast<double>(steps.asTable().length()); ++i)
      if (steps.asTable().get(i) == m->info) return static_cast<int>(i);
    return -1;
  }

  testsupport::StandIns more_;
  core::Ref<CityStandIn> city_;
};

constexpr double kNoStyle = -1;
enum class Row { None, Open, Finished };

TEST_F(OpeningGuidesTest, CityStepsByQuestRowBubbleAndCamera) {
  struct Case {
    double file, quest, building;
    Row row;
    double style;  // kNoStyle: unset
    bool focused, bubble;
    int step;     // 0: none
    bool flight;  // the camera flight starts
  };
  const Case cases[] = {
      // The upgrade family: the strip once finished, whatever the building shows.
      {50010, 50010, 302, Row::Finished, 1, false, true, 1, false},
      {50010, 50010, 302, Row::Open, 5, true, true, 2, false},
      {50010, 50010, 302, Row::Open, 5, false, true, 0, true},
      // The flight starts even when the bubble step then matches.
      {50010, 50010, 302, Row::Open, 1, false, true, 3, true},
      {50010, 50010, 302, Row::Open, 1, true, true, 3, false},
      {50010, 50010, 302, Row::Open, 1, true, false, 0, false},  // no bubble: the step does not apply
      {50010, 50010, 302, Row::Open, 3, true, true, 0, false},   // a gold speed-up: no hand
      {50010, 50010, 302, Row::Open, kNoStyle, true, true, 0, false},
      // 50009 tests quest 11001 and any kind but 1, unset included.
      {50009, 11001, 301, Row::Open, kNoStyle, true, true, 2, false},
      {50009, 11001, 301, Row::Finished, 5, true, true, 1, false},
      {50011, 50011, 101, Row::Open, 5, true, true, 2, false},
      // 50013 has no bubble step.
      {50013, 50013, 311, Row::Open, 1, true, true, 0, false},
      {50030, 50030, 303, Row::Open, 1, true, true, 3, false},
      // Idle buildings: the strip while the building shows no button.
      {50012, 50012, 121, Row::Open, 4, false, true, 1, false},
      {50012, 50012, 121, Row::Open, 1, false, true, 0, false},
      {50016, 50016, 106, Row::Open, 4, false, true, 0, false},
      {50016, 50016, 106, Row::None, 5, false, true, 0, false},
      {50017, 50017, 127, Row::Open, 5, false, true, 1, false},
      // Claims only.
      {50015, 50015, 0, Row::Finished, 5, false, true, 1, false},
      {50032, 50032, 0, Row::Open, 5, false, true, 0, false},
      // The soldier level: the strip once finished, else the soldier button.
      {50023, 50023, 0, Row::Finished, 5, false, true, 1, false},
      {50023, 50023, 0, Row::Open, 5, false, true, 2, false},
      {50023, 50023, 0, Row::None, 5, false, true, 2, false},
      {50019, 50019, 0, Row::Open, 5, false, true, 1, false},
      {50019, 50019, 0, Row::None, 5, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.file)) + " row " + std::to_string(static_cast<int>(c.row)) +
                 " style " + std::to_string(c.style));
    data().resetData();
    if (c.row != Row::None) row(1, c.quest, c.row == Row::Finished ? -1 : 0);
    city().buildings.clear();
    city().flights.clear();
    if (c.building > 0)
      building(c.building, c.style == kNoStyle ? std::nullopt : std::optional<double>(c.style), c.bubble);
    city().focused = c.focused ? std::optional<double>(c.building) : std::nullopt;
    EXPECT_EQ(cityStep(c.file), c.step);
    EXPECT_EQ(!city().flights.empty(), c.flight);
  }
  // The building without its bubble: the bubble step's target is missing.
  for (const std::string& e : testsupport::takeErrors())
    EXPECT_NE(e.find("can't find subView"), std::string::npos) << e;
}

TEST_F(OpeningGuidesTest, ABuildingWithoutAnEntryMatchesNoBuildingStep) {
  row(1, 50010, 0);
  city().focused = 302.0;
  EXPECT_EQ(cityStep(50010), 0) << "no entry for 302: neither the building nor the bubble step";
  EXPECT_TRUE(city().flights.empty());
}

TEST_F(OpeningGuidesTest, EveryFileReadsAndEveryTouchAreaLiesInsideItsHole) {
  const double ids[] = {50004, 50005, 50009, 50010, 50011, 50012, 50013, 50014,
                        50015, 50016, 50017, 50019, 50023, 50030, 50031, 50032};
  auto num = [](const core::Value& t, const char* k) { return t.asTable().get(k).numberOr(0); };
  for (double id : ids) {
    SCOPED_TRACE(id);
    const core::Value tmpl = file(id);
    ASSERT_TRUE(tmpl.isTable());
    tmpl.asTable().forEach([&](const core::Value& view, const core::Value& entry) {
      for (double i = 1; entry.isTable() && !entry.asTable().get(i).isNil(); ++i) {
        const core::Value step = entry.asTable().get(i);
        const core::Value rect = step.asTable().get("rect"), touch = step.asTable().get("touchArea");
        if (rect.isNil()) {
          EXPECT_FALSE(step.asTable().get("target").isNil()) << core::toDisplayText(view);
          continue;
        }
        EXPECT_GE(num(touch, "x"), num(rect, "x"));
        EXPECT_GE(num(touch, "y"), num(rect, "y"));
        EXPECT_LE(num(touch, "x") + num(touch, "width"), num(rect, "x") + num(rect, "width"));
        EXPECT_LE(num(touch, "y") + num(touch, "height"), num(rect, "y") + num(rect, "height"));
      }
    });
  }
}

}  // namespace
