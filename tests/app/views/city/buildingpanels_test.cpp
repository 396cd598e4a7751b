// The building detail panels, in a test host: the church's per mille shown
// as whole percent, the troops' team count, the tavern's hero level from
// its level row, the storage's first level at level 0, the top-level
// panel's description, the workshops' currency and gathering raise, the
// schools' next raise, and the castle's list of what its next level reveals.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/controls/component/tableviewutil.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/city/buildingpanels.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

// The tavern model's level rows: heroLevel 5 at tavern level 1, 8 at 2.
constexpr const char* kTavernLevels = "{{tavernLevel = 1, heroLevel = 5}, {tavernLevel = 2, heroLevel = 8}}";

// The castle list depends on the show conditions: 111 and 114 wait for castle level 2, 102 for 3
// and 112 for 4. Building 112 also has a build condition at level 2, which must not move it
// forward. Mine 201 has the template id 2001, the key of its row in the ore table.
constexpr const char* kPanelBuildings = R"({
  [101] = {id = 101, tmplId = 101, name = "城堡", func = 1, type = 0, icon = {"b101_1"}, upgrade = {[1] = {buildTime = 1}}},
  [102] = {id = 102, tmplId = 102, name = "酒馆", func = 2, type = 0, icon = {"b102_1"},
           upgrade = {[0] = {buildTime = 1, condition = {show = {build = 101, level = 3}}}, [1] = {buildTime = 1}}},
  [114] = {id = 114, tmplId = 114, name = "铜钱工坊", desc = "提高铜钱采集", func = 14, type = 2, icon = {"b114_1", "b114_2"},
           upgrade = {[0] = {buildTime = 1, condition = {show = {build = 101, level = 2}}}}},
  [111] = {id = 111, tmplId = 111, name = "步兵学校", desc = "步兵训练", func = 11, type = 0, icon = {"b111_1"},
           upgrade = {[0] = {buildTime = 1, condition = {show = {build = 101, level = 2}}}}},
  [112] = {id = 112, tmplId = 112, name = "弓兵学校", func = 12, type = 0, icon = {"b112_1"},
           upgrade = {[0] = {buildTime = 1, condition = {build = {build = 101, level = 2}, show = {build = 101, level = 4}}}}},
  [107] = {id = 107, tmplId = 107, name = "军营", func = 7, type = 0, upgrade = {[1] = {buildTime = 1}}},
  [108] = {id = 108, tmplId = 108, name = "仓库", func = 8, type = 1, upgrade = {[0] = {buildTime = 1}}},
  [201] = {id = 201, tmplId = 2001, name = "金矿", func = 0, type = 3, param = 2, upgrade = {[0] = {buildTime = 1}}},
  [110] = {id = 110, tmplId = 110, name = "教堂", desc = "保护阵亡士兵", func = 10, type = 0,
           upgrade = {[1] = {buildTime = 1}}}
})";

// Sets its own building and level tables over those of the scene fixture, so the numbers in the
// tests can be followed from the rows in this file. Panels are made one by one on the root node,
// without opening the scene.
class BuildingPanels : public citytest::CitySceneFixture {
 protected:
  void registerMore() override {
    CitySceneFixture::registerMore();
    more_.manager(tavern::TavernMgr::kKey, [](app::MyApp& app, const std::string& key) {
      tavern::TavernMgr::Options o;
      // Serves the level rows as the tavern's level file and answers that any other file is
      // missing.
      o.reader = [](std::string_view name) -> std::optional<std::string> {
        if (name == tavern::TavernMgr::kTavernLevelFile) return std::string(kTavernLevels);
        return std::nullopt;
      };
      return core::Ref<app::ManagerBase>(new tavern::TavernMgr(app, key, std::move(o)));
    });
  }
  void SetUp() override {
    CitySceneFixture::SetUp();
    // In the tables the first row is level 1 and the second level 2. A building at level 1 thus
    // has a next value and one at level 2 has none.
    files({{city::CityMgr::kBuildingFile, kPanelBuildings},
           {"config/home/church", "{{protect = 155}, {protect = 209}}"},
           {"config/home/troops", "{{team = 2}, {team = 3}}"},
           {"config/home/storage", "{{coin = 1000}, {coin = 2500}}"},
           {"config/home/currencyincrease2", "{{value = 20}, {value = 45}}"},
           {"config/home/soldierschooltp1", "{{attack = 3}, {attack = 2, defence = 4}}"},
           {"config/home/ore",
            "{[2001] = {{buildAmt = 2, buildTime = 60, storage = 500}, {buildAmt = 4, buildTime = 60, storage = "
            "900}}}"}});
    city::registerBuildingPanels();
    app::registerHintViews();
  }
  void TearDown() override {
    for (auto& p : made_) p->removeFromParent();
    made_.clear();
    CitySceneFixture::TearDown();
  }
  // Makes the detail panel of a building by the last part of its view name. Records are set before
  // the call, and a test that changes the level makes a new panel. made_ keeps the view alive and
  // lets TearDown take it off the root.
  app::ViewBase& panel(const std::string& module, double id) {
    const core::Value b = city().GetBuildingTmpl(id);
    made_.push_back(app_->createView("city.building." + module, core::Args(&b, 1)));
    root_->addChild(made_.back());
    return *made_.back();
  }
  static std::string text(app::ViewBase& v, std::string_view name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(v, name));
    return t ? t->getString() : "<none>";
  }
  // Looks at the node's own flag, not at its parents; a missing node counts as not shown.
  static bool shown(app::ViewBase& v, std::string_view name) {
    engine::Node* n = app::ViewUtil::BoundNode(v, name);
    return n && n->isVisible();
  }
  std::vector<core::Ref<app::ViewBase>> made_;

 private:
  testsupport::StandIns more_;
};

// The church's per mille is cut to whole percent, not rounded: 155 gives 15 and 209 gives 20,
// where rounding would give 16 and 21. The other values are taken from the rows of level 1 and 2
// as they stand.
TEST_F(BuildingPanels, EachPanelShowsItsLevelAndTheNext) {
  record(110, 1);
  record(107, 1);
  record(102, 1);
  struct Case {
    const char* module;
    double id;
    const char* node;
    const char* text;
  } cases[] = {
      {"uichurchinfo", 110, "buildAmount", "阵亡保护：15%"},  // 155 per mille
      {"uichurchinfo", 110, "buildNextAmount", "→ 20%"},     {"uichurchmaxlv", 110, "buildDesc", "保护阵亡士兵"},
      {"uiteaminfo", 107, "buildAmount", "队伍数量：2"},     {"uiteaminfo", 107, "buildNextAmount", "→ 3"},
      {"uitaverninfo", 102, "buildAmount", "英雄等级：5"},   {"uitaverninfo", 102, "buildNextAmount", "→ 8"},
      {"uimaxlv", 110, "buildDesc", "保护阵亡士兵"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(panel(c.module, c.id), c.node), c.text) << c.module << " " << c.node;
}

// The hourly figure is worked out from the row: 2 in 60 seconds is 120 an hour, and the next
// level's 4 is 240. Without a record the panel shows the same first row as at level 1, so the next
// amount is what tells the two apart.
TEST_F(BuildingPanels, AMineNotBuiltShowsItsFirstLevelAndNoNext) {
  struct Case {
    double level;  // -1: no record
    const char *amount, *storage;
    bool next;
  } cases[] = {{-1, "每小时：120", "存储：500", false}, {1, "每小时：120", "存储：500", true}};
  for (const Case& c : cases) {
    data().resetData();
    if (c.level >= 0) record(201, c.level);
    app::ViewBase& p = panel("uioreinfo", 201);
    EXPECT_EQ(text(p, "buildAmount"), c.amount) << c.level;
    EXPECT_EQ(text(p, "buildStorage"), c.storage) << c.level;
    EXPECT_EQ(shown(p, "buildNextAmount"), c.next) << c.level;
    if (c.next) {
      EXPECT_EQ(text(p, "buildNextAmount"), "→ 240");
    }
  }
}

// The first panel is made with no record and the second after the storage reaches level 1. Both
// show 1000, but the second also has 2500 as its next value.
TEST_F(BuildingPanels, AStorageNotBuiltShowsItsFirstLevelAndNoNext) {
  app::ViewBase& p = panel("uistorageinfo", 108);
  EXPECT_EQ(text(p, "buildStorage"), "金币容量：1000");
  EXPECT_FALSE(shown(p, "buildNextStorage"));
  record(108, 1);
  app::ViewBase& q = panel("uistorageinfo", 108);
  EXPECT_EQ(text(q, "buildStorage"), "金币容量：1000");
  EXPECT_EQ(text(q, "buildNextStorage"), "→ 2500");
}

}  // namespace

namespace {

TEST_F(BuildingPanels, AWorkshopShowsItsCurrencyAndRaiseWithTheNextOneRightOfIt) {
  record(114, 1);
  app::ViewBase& p = panel("uicurrencyincreaseinfo", 114);
  EXPECT_EQ(text(p, "buildAmount"), "铜钱采集加成：20‰");
  EXPECT_EQ(text(p, "buildNextAmount"), "→ 45‰");
  engine::Node* now = app::ViewUtil::BoundNode(p, "buildAmount");
  engine::Node* next = app::ViewUtil::BoundNode(p, "buildNextAmount");
  const engine::Rect a = now->getBoundingBox(), b = next->getBoundingBox();
  // The next value starts 10 to the right of where the current text ends and shares its vertical
  // middle, so its place depends on how wide the current text is.
  EXPECT_FLOAT_EQ(b.minX(), a.maxX() + 10);
  EXPECT_FLOAT_EQ(b.minY() + b.size.height / 2, a.minY() + a.size.height / 2);

  // The panel for the top level keeps the description and the current raise.
  app::ViewBase& top = panel("uicurrencyincreasemaxlv", 114);
  EXPECT_EQ(text(top, "buildDesc"), "提高铜钱采集");
  EXPECT_EQ(text(top, "buildAmount"), "铜钱采集加成：20‰");
}

// A school shows the row of the level to come, not of the one it has. At level 0 that is row 1
// with attack 3; at level 1 it is row 2 with attack 2 and defence 4, of which 4 is shown.
TEST_F(BuildingPanels, ASchoolShowsItsKindAndTheNextLevelsRaise) {
  struct Case {
    double level;
    const char *kind, *attr;
  } cases[] = {
      {0, "步兵", "攻击加成：+3"},  // level 1's row: one attribute
      {1, "步兵", "防御加成：+4"},  // level 2 raises two: the larger is shown
      {2, "{1}", "{1}加成：+{2}"},  // no row for level 3: the layout's texts stay
  };
  for (const Case& c : cases) {
    data().resetData();
    // Level 0 is tested as a school with no record at all.
    if (c.level > 0) record(111, c.level);
    app::ViewBase& p = panel("uisoldierschoolinfo", 111);
    EXPECT_EQ(text(p, "buildAmount"), c.kind) << c.level;
    EXPECT_EQ(text(p, "attrVal"), c.attr) << c.level;
  }
}

// A building is listed when its show condition asks for exactly the castle's next level. At castle
// level 2 the list holds 102, which waits for 3, and no longer 111 and 114, which were revealed
// before.
TEST_F(BuildingPanels, TheCastleListsWhatItsNextLevelReveals) {
  struct Case {
    double hallLevel;
    std::vector<double> ids;
  } cases[] = {
      {1, {111, 114}},  // by id; the school's build condition does not count
      {2, {102}},
      {3, {112}},
      {5, {}},  // the last level: nothing waits on level 6
  };
  for (const Case& c : cases) {
    record(101, c.hallLevel);
    app::ViewBase& castle = panel("uicastleinfo", 101);
    auto* list = dynamic_cast<app::UtilTableView*>(
        app::ViewUtil::BoundNode(castle, "buildingListNode")->getChildByName("buildingList"));
    ASSERT_NE(list, nullptr);
    // Reads the ids from the data behind the list rather than from its cells, so the order is
    // checked without drawing. A row without an id would come out as 0.
    std::vector<double> ids;
    for (const core::Value& row : list->cellDataAry) ids.push_back(row.asTable().get("id").numberOr(0));
    EXPECT_EQ(ids, c.ids) << c.hallLevel;
  }
}

TEST_F(BuildingPanels, ACastleCellShowsTheFirstIconAndItsTapTheDescription) {
  record(101, 1);
  app::ViewBase& castle = panel("uicastleinfo", 101);
  // The tap below is given in world coordinates, so the panel is first put at the middle of the
  // screen.
  castle.setPosition(screen().width / 2, screen().height / 2);
  engine::Node* holder = app::ViewUtil::BoundNode(castle, "buildingListNode");
  auto* list = dynamic_cast<app::UtilTableView*>(holder->getChildByName("buildingList"));
  ASSERT_NE(list, nullptr);
  // At castle level 1 the list is 111, 114, so the cell at index 1 is the workshop, whose
  // description is expected in the hint.
  auto* second = dynamic_cast<app::ListCell*>(list->cellAtIndex(1));
  ASSERT_NE(second, nullptr);
  auto* cell = dynamic_cast<city::CastleInfoNode*>(second->cellView());
  ASSERT_NE(cell, nullptr);
  engine::Node* icon = app::ViewUtil::BoundNode(*cell, "buildIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->getChildren().empty()) << "the icon b114_1 is drawn";

  // The middle of the second 96-pixel cell.
  const engine::Vec2 mid = second->convertToWorldSpace(engine::Vec2{48, 48});
  auto& events = engine::Director::instance().eventDispatcher();
  events.touchesBegan({{0, mid}});
  events.touchesEnded({{0, mid}});
  // The hint is looked for on the root by its tag, not inside the panel. It is not in made_, so
  // the test removes it at the end.
  auto* hint = dynamic_cast<app::HintBase*>(root_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->placedDirection(), app::HintBase::DOWN);
  EXPECT_EQ(text(*hint, "strDesc"), "提高铜钱采集");
  hint->removeFromParent();
}

}  // namespace

namespace {

// The castle panel as drawn: the revealed buildings' icons stand in their
// cells on the list's dark strip.
TEST_F(BuildingPanels, TheCastleCellsDrawTheirIcons) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Castle level 1 gives a list of two cells. The records of 114 and 111 do not take them off it;
  // they let the two panels below show a current level.
  record(101, 1);
  record(114, 1);
  record(111, 1);
  const engine::Size visible = screen();
  app::ViewBase& castle = panel("uicastleinfo", 101);
  castle.setPosition(visible.width / 2, visible.height / 2 + 90);
  panel("uicurrencyincreaseinfo", 114).setPosition(visible.width / 2, visible.height / 2 - 60);
  panel("uisoldierschoolinfo", 111).setPosition(visible.width / 2, visible.height / 2 - 190);
  const engine::render::Image shot = testsupport::shootPicture(made, "buildingpanels.png");
  // Turns a point of the screen into a pixel of the picture. The point is scaled, as the picture
  // may have another size, and y is flipped, because it grows upwards on the screen while the
  // picture's rows count from the top.
  auto pixel = [&](engine::Vec2 p) {
    const float sx = static_cast<float>(shot.width) / visible.width;
    const float sy = static_cast<float>(shot.height) / visible.height;
    return shot.at(static_cast<int>(p.x * sx), shot.height - 1 - static_cast<int>(p.y * sy));
  };
  auto* list = dynamic_cast<app::UtilTableView*>(
      app::ViewUtil::BoundNode(castle, "buildingListNode")->getChildByName("buildingList"));
  ASSERT_NE(list, nullptr);
  for (std::size_t i = 0; i < 2; ++i) {
    auto* cell = list->cellAtIndex(i);
    ASSERT_NE(cell, nullptr) << i;
    // A point 8 pixels in from the cell's corner lies beside the icon, so the bare plate must show
    // there.
    const auto plate = pixel(cell->convertToWorldSpace(engine::Vec2{8, 8}));
    EXPECT_EQ(plate.r, 58) << i << ": the cell's plate";
    // The middle of the 96-pixel cell must differ from the plate colour in at least one channel.
    // An icon that failed to load would leave the plain plate here.
    const auto icon = pixel(cell->convertToWorldSpace(engine::Vec2{48, 48}));
    EXPECT_FALSE(icon.r == 58 && icon.g == 66 && icon.b == 84) << i << ": the icon over the plate";
  }
  // Two cells of 96 end at 192, so x 300 lies well to the right of them, where the strip itself
  // must show.
  const auto past = pixel(list->convertToWorldSpace(engine::Vec2{300, 48}));
  EXPECT_EQ(past.r, 24) << "no third cell: the strip";
}

}  // namespace
