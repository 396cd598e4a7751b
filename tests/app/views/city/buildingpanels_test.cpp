// The building detail panels, in a test host: the church's per mille shown
// as whole percent, the troops' team count, the tavern's hero level from
// its level row, the storage's first level at level 0, and the top-level
// panel's description.

#include <gtest/gtest.h>

#include "app/views/city/buildingpanels.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"

namespace {

// The tavern model's level rows: heroLevel 5 at tavern level 1, 8 at 2.
class TavernStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "TavernMgr"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "GetTavernLvTmpl") return ManagerBase::call(method, a);
    const double l = core::arg(a, 0).numberOr(0);
    if (l < 1 || l > 2) return {};
    return core::Value(core::Table::map({{core::Value("heroLevel"), core::Value(l == 1 ? 5 : 8)}}));
  }
};

constexpr const char* kPanelBuildings = R"({
  [101] = {id = 101, tmplId = 101, name = "城堡", func = 1, type = 0, upgrade = {[1] = {buildTime = 1}}},
  [102] = {id = 102, tmplId = 102, name = "酒馆", func = 2, type = 0, upgrade = {[1] = {buildTime = 1}}},
  [107] = {id = 107, tmplId = 107, name = "军营", func = 7, type = 0, upgrade = {[1] = {buildTime = 1}}},
  [108] = {id = 108, tmplId = 108, name = "仓库", func = 8, type = 1, upgrade = {[0] = {buildTime = 1}}},
  [201] = {id = 201, tmplId = 2001, name = "金矿", func = 0, type = 3, param = 2, upgrade = {[0] = {buildTime = 1}}},
  [110] = {id = 110, tmplId = 110, name = "教堂", desc = "保护阵亡士兵", func = 10, type = 0,
           upgrade = {[1] = {buildTime = 1}}}
})";

class BuildingPanels : public citytest::CitySceneFixture {
 protected:
  void registerMore() override {
    CitySceneFixture::registerMore();
    more_.manager<TavernStandIn>("tavern.tavernmgr");
  }
  void SetUp() override {
    CitySceneFixture::SetUp();
    files({{city::CityMgr::kBuildingFile, kPanelBuildings},
           {"config/home/church", "{{protect = 155}, {protect = 209}}"},
           {"config/home/troops", "{{team = 2}, {team = 3}}"},
           {"config/home/storage", "{{coin = 1000}, {coin = 2500}}"},
           {"config/home/ore",
            "{[2001] = {{buildAmt = 2, buildTime = 60, storage = 500}, {buildAmt = 4, buildTime = 60, storage = "
            "900}}}"}});
    city::registerBuildingPanels();
  }
  void TearDown() override {
    for (auto& p : made_) p->removeFromParent();
    made_.clear();
    CitySceneFixture::TearDown();
  }
  app::ViewBase& panel(const std::string& module, double id) {
    const core::Value b = city().GetBuildingTmpl(id);
    made_.push_back(app_->createView("city.building." + module, core::Args(&b, 1)));
    return *made_.back();
  }
  static std::string text(app::ViewBase& v, std::string_view name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(v, name));
    return t ? t->getString() : "<none>";
  }
  static bool shown(app::ViewBase& v, std::string_view name) {
    engine::Node* n = app::ViewUtil::BoundNode(v, name);
    return n && n->isVisible();
  }
  std::vector<core::Ref<app::ViewBase>> made_;

 private:
  testsupport::StandIns more_;
};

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
