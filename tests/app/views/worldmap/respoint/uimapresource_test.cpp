// The held-mines window: the entries of a tab (held first, then by id,
// highest first; only points the player has a record of), the totals and
// the quota texts, the marks set by a tab's selection only, the quota toast,
// the day's give-ups, and the city button inside and outside the city; its
// picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/respoint/registration.hpp"
#include "app/views/worldmap/respoint/uimapresource.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/source_files.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::UIMapResouce;

// Counts how often the city view is made. The count is static and outlives a test, so a test that
// reads it sets it to 0 first.
class CityStandIn final : public app::ViewBase {
 public:
  CityStandIn(app::MyApp& app, std::string name, core::Args a) : ViewBase(app, std::move(name), a) { ++made; }
  static inline int made = 0;
};

// Held and merely known points differ by the status of their building record; a point that has
// only a resource record is to stay out of the list. The records go in unsorted, so the order seen
// in the tests is the window's own work.
class HeldMinesTest : public worldmaptest::WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    // The player's own id, against which the city button looks up the name.
    data().m_nPlayerID = core::Value(501);
    for (const char* l : {"ui/worldmap/map_Mine.json", "ui/worldmap/map_Mine_node.json"})
      file(std::string("res/") + l, shipped(l));
    for (const char* p : {"ui/city/btn_blue.png", "ui/city/btn_red.png", "ui/city/btn_green.png"}) file(p, shipped(p));
    for (const char* t : {"treasuredesc", "explorepoint", "explorebox"})
      file(std::string("config/worldmap/") + t, "{}");
    file("config/worldmap/transfer", "{{mapId = 3, buildId = 3060001, name = \"晨曦平原\"}}");
    // 100 per 3000 s make 120 an hour for each point of this kind.
    file("config/worldmap/respoint/11", "{id = 11, yieldType = 2, yield = 100, yieldPeriod = 3000}");
    // 10 per 7 s do not divide evenly: 36000 / 7 = 5142.857..., which shows whether a total gets
    // rounded.
    file("config/worldmap/respoint/12", "{id = 12, yieldType = 3, yield = 10, yieldPeriod = 7}");
    file("config/worldmap/respoint/13", "{id = 13, yieldType = 2, yield = 0, yieldPeriod = 60}");
    // Coin: 3000101 and 3000105 held, 3000109 known, 3000111 never seen; wood: 4000201 held.
    for (double id : {3000101.0, 3000105.0, 3000109.0, 3000111.0})
      building(id, "respoint", "name = \"金矿\", param = 11");
    building(4000201, "respoint", "name = \"林场\", param = 12");
    // A coin point without any record: it has to stay out of the coin tab.
    building(3000120, "respoint", "name = \"枯矿\", param = 13");
    point(1, 3000101, true);
    point(2, 3000109, false);
    point(3, 3000105, true);
    point(4, 4000201, true);
    // A resource record alone, with no building record beside it.
    push("respoint", {{5, {{"buildId", core::Value(3000111)}}}});
    worldmap::registerWorldMapResPointViews();
    standIns_.view<CityStandIn>("city.uicity");
    engine::Director::instance().setFrameSize({1136, 640});
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
    // Comes last, once the configs and records are in place.
    buildings().init();
  }
  void TearDown() override {
    app::SecondaryView::CloseAll();
    window_ = nullptr;
    root_ = nullptr;
    WorldMapFixture::TearDown();
  }
  static std::string shipped(const std::string& name) { return testsupport::sourceText("res/" + name); }
  // Writes both records under the same key: the building record with status 1 or 0, and the
  // resource record that names the point. With held false the point is still known and gets
  // listed. A second call with the same key changes the point, which is how a give-up is played.
  void point(double record, double id, bool held) {
    occupation(record, id, held ? 1 : 0);
    push("respoint", {{record, {{"buildId", core::Value(id)}}}});
  }
  // The scene root is the only argument. window_ keeps the view alive after it has left the scene,
  // so a test can still ask for its parent.
  UIMapResouce& open() {
    const core::Value a[] = {core::Value(root_)};
    window_ = app_->createView(UIMapResouce::kViewName, core::Args(a, 1));
    for (int i = 0; i < 10; ++i) engine::Director::instance().step(0.05f);
    return dynamic_cast<UIMapResouce&>(*window_);
  }
  // Reads the window's entries and not the drawn rows, so the order is checked apart from the
  // layout.
  std::vector<double> ids() {
    std::vector<double> out;
    for (const core::Value& e : dynamic_cast<UIMapResouce&>(*window_).entries())
      out.push_back(e.asTable().get("tmpl").asTable().get("id").numberOr(0));
    return out;
  }
  engine::Node* at(const std::string& name, double index = 0) {
    return index ? app::ViewUtil::BoundNode(*window_, name, index) : app::ViewUtil::BoundNode(*window_, name);
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "?";
  }
  // The row views shown by the list, top first.
  std::vector<worldmap::UIMapResourceNode*> rows() {
    // The rows are collected from the whole tree below the list, without descending into a row
    // once found, and sorted by their height in world space, since the order of children need not
    // be the order on screen. A redraw may replace the rows, so call this again after each push.
    std::vector<worldmap::UIMapResourceNode*> out;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      for (const auto& c : n.getChildren()) {
        if (auto* r = dynamic_cast<worldmap::UIMapResourceNode*>(c.get()))
          out.push_back(r);
        else
          walk(*c);
      }
    };
    walk(*at("scrollViewTab"));
    std::sort(out.begin(), out.end(), [](engine::Node* a, engine::Node* b) {
      return a->convertToWorldSpace({0, 0}).y > b->convertToWorldSpace({0, 0}).y;
    });
    return out;
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent ", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
  // Looks into the models' set of marked points, which the window fills.
  bool marked(double id) { return buildings().m_tHasOpenRes->has(core::Value(id)); }

  testsupport::StandIns standIns_;
  core::Ref<engine::Node> root_;
  core::Ref<app::ViewBase> window_;
};

TEST_F(HeldMinesTest, TabsListHeldFirstThenByIdAndTheTotals) {
  open();
  // The held 3000105 and 3000101 come first, and 3000109 last although its id is the highest.
  EXPECT_EQ(ids(), (std::vector<double>{3000105, 3000101, 3000109})) << "3000111 has no building record";
  // Two held points at 120 each; the known 3000109 adds nothing.
  EXPECT_EQ(text(app::ViewUtil::BoundNode(*at("ndgate", 1), "lbYield")), "240/时");
  EXPECT_EQ(text(app::ViewUtil::BoundNode(*at("ndgate", 2), "lbYield")), "5142.8571428571/时") << "unrounded";
  EXPECT_EQ(text(app::ViewUtil::BoundNode(*at("ndgate", 3), "lbYield")), "0/时");
  // The quota runs over all currencies: two coin points and one of wood make three.
  EXPECT_EQ(text(at("lbcanGet")), "已占领：3/3");
  EXPECT_EQ(text(at("lbGiveupTimes")), "每日最多放弃3次");
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(text(app::ViewUtil::BoundNode(*shown[0], "lbYield")), "产量：120/时");
  EXPECT_EQ(text(app::ViewUtil::BoundNode(*shown[0], "mapname")), "晨曦平原") << "3000105 lies on map 3";
  // A held row offers the give-up, and one not held offers the occupation.
  EXPECT_TRUE(app::ViewUtil::BoundNode(*shown[0], "btnGiveup")->isVisible());
  EXPECT_FALSE(app::ViewUtil::BoundNode(*shown[0], "btnGet")->isVisible());
  EXPECT_TRUE(app::ViewUtil::BoundNode(*shown[2], "btnGet")->isVisible());
  EXPECT_TRUE(app::ViewUtil::BoundNode(*shown[2], "notGet")->isVisible());
  testsupport::tapMiddle(*at("btnTab", 2));
  EXPECT_EQ(ids(), std::vector<double>{4000201});
  // Tab n shows currency n + 1, as coin (2) in tab 1 and wood (3) in tab 2.
  testsupport::tapMiddle(*at("btnTab", 4));
  EXPECT_TRUE(ids().empty()) << "no iron point";
}

TEST_F(HeldMinesTest, OnlyATabsSelectionMarksItsPoints) {
  // Opening counts as selecting the first tab, so the coin points are marked without a tap.
  open();
  for (double id : {3000101.0, 3000105.0, 3000109.0}) EXPECT_TRUE(marked(id)) << id;
  EXPECT_FALSE(marked(4000201)) << "wood's tab was not selected";
  // A new known coin point arrives: listed by the redraw, not marked.
  point(6, 3000111, false);
  // Three coin points and the new one. Its resource records 5 and 6 both name 3000111, which is
  // still listed once.
  EXPECT_EQ(ids().size(), 4u);
  EXPECT_FALSE(marked(3000111));
  // Coin has to be left and chosen again for its new point to be marked; the way through wood
  // marks that tab's point too.
  testsupport::tapMiddle(*at("btnTab", 2));
  testsupport::tapMiddle(*at("btnTab", 1));
  EXPECT_TRUE(marked(3000111));
  EXPECT_TRUE(marked(4000201));
}

TEST_F(HeldMinesTest, OccupyWithinTheQuotaAndGiveUpWithinTheDay) {
  open();
  // The last row is 3000109, the only coin point not held.
  auto known = rows().back();
  toasts.shown.clear();
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*known, "btnGet"));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("你的矿场已满，请先放弃已占领的矿场"), false));
  EXPECT_TRUE(sent().empty());
  // The server accepts a give-up of 3000101: the window follows the records.
  push("unoccupytimes", {{1, {{"amount", core::Value(1)}, {"refreshTime", core::Value(static_cast<double>(now))}}}});
  point(1, 3000101, false);
  EXPECT_EQ(text(at("lbcanGet")), "已占领：2/3");
  // 3000101 drops behind 3000109, because both are now merely known and the higher id goes first.
  EXPECT_EQ(ids(), (std::vector<double>{3000105, 3000109, 3000101}));
  // The rows are fetched anew, since the push has redrawn the list; the last one is now 3000101.
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*rows().back(), "btnGet"));
  EXPECT_EQ(sent(), std::vector<std::string>{"304[3000101]"});
  wire.trace.clear();
  // No reply to the occupation arrives in this test, so the message state is reset before the
  // give-ups begin.
  app::MessageDelegate::resetAll();

  // The day's count holds only if its refresh lies on the clock's own date. The ages presuppose a
  // clock between 01:00 and 12:00:00: an hour ago is still today, and 12 h and 1 s ago is already
  // yesterday. 28 days are four whole weeks, so hour and weekday agree while the date does not,
  // and the old count of three no longer binds.
  struct Case {
    const char* what;
    double amount, refreshAgo;
    bool sends;
  } cases[] = {
      {"two today", 2, 3600, true},
      {"three today", 3, 3600, false},
      {"three before midnight", 3, 12 * 3600 + 1, true},
      {"three a month ago, the same day", 3, 28 * 86400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    push(
        "unoccupytimes",
        {{1,
          {{"amount", core::Value(c.amount)}, {"refreshTime", core::Value(static_cast<double>(now) - c.refreshAgo)}}}});
    toasts.shown.clear();
    wire.trace.clear();
    // No case changes the building records, so the first row stays the held 3000105 throughout.
    testsupport::tapMiddle(*app::ViewUtil::BoundNode(*rows().front(), "btnGiveup"));
    EXPECT_EQ(sent(), c.sends ? std::vector<std::string>{"308[3000105]"} : std::vector<std::string>{});
    EXPECT_EQ(toasts.shown.empty(), c.sends);
    if (!c.sends) {
      ASSERT_EQ(toasts.shown.size(), 1u);
      EXPECT_EQ(toasts.shown[0].first, "今日放弃次数用完了");
    }
  }
  // The trace is cleared at the start of each case, so this looks at the last one, which did send
  // its request.
  EXPECT_EQ(std::count(wire.trace.begin(), wire.trace.end(), "StartWait"), 0) << "a give-up does not wait";
}

TEST_F(HeldMinesTest, TheCityButtonInAndOutOfTheCity) {
  open();
  toasts.shown.clear();
  testsupport::tapMiddle(*at("btnEnterCity"));
  ASSERT_EQ(toasts.shown.size(), 1u) << "no player name yet";
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("需要完成进入城堡任务"), false));
  EXPECT_NE(window_->getParent(), nullptr);
  // Inside the city it only closes.
  root_->addChild(app_->createView("city.uicity"));
  testsupport::tapMiddle(*at("btnEnterCity"));
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  EXPECT_EQ(window_->getParent(), nullptr);
  // The name is still missing, yet no second toast came: being in the city is looked at before the
  // name.
  EXPECT_EQ(toasts.shown.size(), 1u);
}

TEST_F(HeldMinesTest, AnotherPlayersNameDoesNotOpenTheCity) {
  // The record belongs to player 7 while the player is 501, so merely having some name on record
  // is not enough.
  push("dsplayerinfo", {{7, {{"infoPlayerId", core::Value(7)}, {"name", core::Value("乙")}}}});
  open();
  toasts.shown.clear();
  CityStandIn::made = 0;
  testsupport::tapMiddle(*at("btnEnterCity"));
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "需要完成进入城堡任务");
  EXPECT_EQ(CityStandIn::made, 0);
}

TEST_F(HeldMinesTest, WithANameTheCityButtonEntersTheCityWithoutClosing) {
  push("dsplayerinfo", {{501, {{"infoPlayerId", core::Value(501)}, {"name", core::Value("甲")}}}});
  open();
  toasts.shown.clear();
  // Reset after opening, so that only the tap can raise the count.
  CityStandIn::made = 0;
  testsupport::tapMiddle(*at("btnEnterCity"));
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_EQ(CityStandIn::made, 1) << "the city scene is entered";
  EXPECT_EQ(window_->getParent(), root_.get()) << "the scene change takes the window, not a close";
}

TEST_F(HeldMinesTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  open();
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  const engine::render::Image shot = testsupport::shootPicture(made, "map_mine.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *at("scrollViewTab")));
}

}  // namespace
