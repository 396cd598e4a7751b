// Rows, currencies, rich texts and close buttons as layouts ask for them by
// name, bound in a generic layout view over the real player-data mirror and
// the economy's own managers (the cost tooltip stood in); and a currency
// node over loopback following the sample player's gold.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/autoviewutil.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/login/login_fixture.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/economy_stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using core::Value;
using engine::Node;
using testsupport::HintCostStandIn;

constexpr double kSamplePlayer = 10001;  // the default scenario's player

// Fixture for layouts bound without a server: rows() builds the view, fill() drives a row through
// the updater stored on it, cells() reads back what was built, and setGold() changes the player's
// record that costs and currency nodes read. The currency test over loopback builds on the same
// helpers.
class RowsTest : public logintest::LoginFixture {
 protected:
  // The registrations have to be done before rows() is called, since it creates its view by the
  // registered name and the layout's fields are bound by the registered initialisers.
  void SetUp() override {
    LoginFixture::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/builtininits/", GAME_SOURCE_DIR});
    app::registerUIEmptyView();
    app::ViewUtil::RegisterBuiltinInits();
    app::AutoViewUtil::RegisterInits();
    testsupport::EconomyStandIns::install(standIns);
  }
  // The list of shown tooltips is static and outlives the fixture, so it is emptied here or the
  // next test would count this one's taps.
  void TearDown() override {
    HintCostStandIn::shown.clear();
    LoginFixture::TearDown();
  }

  // The test layout bound in a generic layout view; not yet in the scene.
  core::Ref<app::ViewBase> rows() {
    const Value argv[] = {Value("ui/test/rows")};
    return app_->createView(app::UIEmptyView::kViewName, core::Args(argv, 1));
  }
  static Node* field(Node& target, std::string_view name) { return app::ViewUtil::BoundNode(target, name); }
  // A null node and a node that is no text both end as "<no text>", because dynamic_cast of null
  // is null. A failed lookup therefore shows up as an unequal string and not as a crash.
  static std::string textOf(Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<no text>";
  }
  // Calls the updater the initialiser left in the row's "autoUpdate" field. An empty vector is
  // passed on as an empty table, not as nil.
  static void fill(Node& row, std::vector<Value> records) {
    auto list = core::Table::make();
    for (Value& r : records) list->push(std::move(r));
    app::ViewUtil::BoundField(row, "autoUpdate").asCallable().invoke(Value(list));
  }
  // Returns what "autoData" holds, hidden cells included, so indexes stay comparable between
  // fills. The pointers own nothing: the caller has to keep the view alive while using them.
  static std::vector<Node*> cells(Node& row) {
    std::vector<Node*> out;
    const Value data = app::ViewUtil::BoundField(row, "autoData");
    for (const Value& c : data.asTable().arrayPart()) out.push_back(dynamic_cast<Node*>(&c.asHost()));
    return out;
  }
  static Value drop(double currency, double amount) {
    return Value(core::Table::map({{"type", 1}, {"param", currency}, {"amount", amount}}));
  }
  // The quantity goes under "value" here but under "amount" in drop(), so the two kinds of record
  // cannot stand in for each other.
  static Value cost(double currency, double value) {
    return Value(core::Table::map({{"type", 1}, {"param", currency}, {"value", value}}));
  }
  // The sample player's record as the server would push it, gold set.
  core::Ref<native::QelNetMsg> playerWithGold(double gold) {
    // Starts from the record the client holds now, so the message changes the gold alone. If there
    // is no record yet, the message carries nothing but the gold.
    std::map<std::string, Value> fields;
    if (auto player = data().GetPlayerDataOne("player"))
      for (const auto& f : data().m_tDataStruct.at("player")->fields) fields[f.name] = player->member(f.name);
    // Has to follow the loop, which would otherwise put the old amount back over the new one.
    fields["gold"] = Value(gold);
    return rowMessage("player", kSamplePlayer, fields);
  }
  // Hands the message straight to the player data with no network between, then runs one frame
  // before the caller looks at the labels.
  void setGold(double gold) {
    data().OnSyncData(*playerWithGold(gold));
    frame();
  }
  // The middle is worked out in the node's own space and then converted, so a node of 120 by 42 is
  // tapped at its (60, 21) wherever it stands.
  static void tapCentre(Node& n) {
    const engine::Size s = n.getContentSize();
    engine::Director::instance().eventDispatcher().tap(n.convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  static Value point(Node& n, float x, float y) {
    const engine::Vec2 p = n.convertToWorldSpace({x, y});
    return Value(core::Table::map({{"x", p.x}, {"y", p.y}}));
  }

  testsupport::StandIns standIns;
};

TEST_F(RowsTest, TheInitialisersEdgeCases) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // The cases share one fixture and run in order, so gold set by one is still there for the next;
  // a case that depends on the amount sets it first. A failed ASSERT leaves only its own lambda,
  // and the later cases still run.
  const Case cases[] = {
      {"a reward row filled with three and then one keeps three cells, the first at 0, two hidden",
       [&] {
         auto v = rows();
         Node& row = *field(*v, "ndReward");
         fill(row, {drop(1, 10), drop(2, 20), drop(3, 30)});
         // The shorter list reuses the first cell, which moves to 0 and takes the new amount,
         // while the other two stay as hidden children.
         fill(row, {drop(4, 40)});
         const auto c = cells(row);
         ASSERT_EQ(c.size(), 3u);
         EXPECT_EQ(row.getChildrenCount(), 3u) << "never removed";
         EXPECT_TRUE(c[0]->isVisible());
         EXPECT_EQ(c[0]->getPosition().x, 0);
         EXPECT_EQ(textOf(field(*c[0], "lbAmt")), "40");
         EXPECT_FALSE(c[1]->isVisible());
         EXPECT_FALSE(c[2]->isVisible());
       }},
      {"two rewards stand at -59 and 59, three at -118, 0 and 118",
       [&] {
         auto v = rows();
         Node& row = *field(*v, "ndReward");
         fill(row, {drop(1, 10), drop(2, 20)});
         // Cells stand 118 apart, centred on 0: two give -118/2 and 118/2, three give -118, 0 and
         // 118. Growing the list thus moves the first cell from -59 to -118.
         EXPECT_EQ(cells(row)[0]->getPosition().x, -59);
         EXPECT_EQ(cells(row)[1]->getPosition().x, 59);
         fill(row, {drop(1, 10), drop(2, 20), drop(3, 30)});
         const auto c = cells(row);
         EXPECT_EQ(c[0]->getPosition().x, -118);
         EXPECT_EQ(c[1]->getPosition().x, 0);
         EXPECT_EQ(c[2]->getPosition().x, 118);
         for (Node* cell : c) EXPECT_TRUE(cell->isVisible());
       }},
      {"a cost row filled with nothing after a longer list hides every cell and moves none",
       [&] {
         // Set before the fill, because the colours depend on it: with 100 gold the cost of 50 is
         // white and the cost of 150 red.
         setGold(100);
         auto v = rows();
         Node& row = *field(*v, "ndCost");
         fill(row, {cost(1, 50), cost(1, 150)});
         const auto c = cells(row);
         ASSERT_EQ(c.size(), 2u);
         EXPECT_LT(c[0]->getPosition().x, c[1]->getPosition().x) << "side by side";
         // The player has 100: the second cannot be paid and shows red.
         auto colourOf = [](Node* cell) {
           return dynamic_cast<engine::ui::Text*>(cell->getChildByName("costVal"))->getTextColor().rgb();
         };
         EXPECT_EQ(colourOf(c[0]), (engine::Color3B{255, 255, 255}));
         EXPECT_EQ(colourOf(c[1]), (engine::Color3B{255, 0, 0}));
         const float x0 = c[0]->getPosition().x, x1 = c[1]->getPosition().x;
         fill(row, {});
         EXPECT_FALSE(c[0]->isVisible());
         EXPECT_FALSE(c[1]->isVisible());
         EXPECT_EQ(c[0]->getPosition().x, x0);
         EXPECT_EQ(c[1]->getPosition().x, x1);
       }},
      {"@btCloseSecond inside a popup closes that popup and leaves the view under it",
       [&] {
         auto under = Node::create();
         scene->addChild(under);
         auto v = rows();
         app::SecondaryView::OpenSecondaryView(scene.get(), v);
         // Half a second of frames lets the popup finish opening before its button is tapped.
         frames(30, 1.0f / 60);
         tapCentre(*field(*v, "btClose"));
         // Closing takes time: right after the tap the popup is only marked as closing, and it is
         // checked for having left its parent a second of frames later. The reference in v keeps
         // it alive for that check.
         EXPECT_TRUE(app::SecondaryView::isClosing(v.get()));
         frames(60, 1.0f / 60);
         EXPECT_EQ(v->getParent(), nullptr);
         EXPECT_EQ(under->getParent(), scene.get());
         under->removeFromParent();
       }},
      {"#lbDesc@richText leaves the rich text in the field and the label out of the tree; its rules never run",
       [&] {
         auto v = rows();
         Node* desc = field(*v, "lbDesc");
         auto* rich = dynamic_cast<app::RichText*>(desc);
         ASSERT_NE(rich, nullptr);
         EXPECT_EQ(rich->getString(), "desc");
         EXPECT_EQ(rich->getParent(), v->getResourceNode());
         int labels = 0;
         for (const auto& child : v->getResourceNode()->getChildren())
           labels += dynamic_cast<engine::ui::Text*>(child.get()) != nullptr;
         EXPECT_EQ(labels, 0) << "the label is out of the tree";
         // Offers a new "desc" to the view's update rules; a rule still live on the field would
         // change the text to "changed".
         app::ViewUtil::UpdateComponent(*v, "tmpl", Value(core::Table::map({{"desc", "changed"}})));
         EXPECT_EQ(rich->getString(), "desc");
       }},
      {"@currencygold on a panel shows the gold, follows the player and opens the cost tooltip; "
       "on a plain node it shows the gold without a click",
       [&] {
         setGold(100);
         auto v = rows();
         scene->addChild(v);
         Node& panel = *field(*v, "pnGold");
         Node& plain = *field(*v, "ndGold");
         EXPECT_EQ(app::PortraitUtil::PortraitName(panel.getChildByName("cyType")), "icon/currency/gold.png");
         EXPECT_EQ(textOf(panel.getChildByName("cyValue")), "100");
         EXPECT_EQ(textOf(plain.getChildByName("cyValue")), "100");
         setGold(12345);
         // From the thousands on the amount is shortened to one decimal, 12345 becoming 12.3K,
         // while 100 is written in full.
         EXPECT_EQ(textOf(panel.getChildByName("cyValue")), "12.3K");
         EXPECT_EQ(textOf(plain.getChildByName("cyValue")), "12.3K");

         tapCentre(panel);
         ASSERT_EQ(HintCostStandIn::shown.size(), 1u);
         const HintCostStandIn::Shown& hint = HintCostStandIn::shown[0];
         EXPECT_EQ(hint.entry.asTable().get("type"), Value(1));
         EXPECT_EQ(hint.entry.asTable().get("param"), Value(1));
         // Converted from the panel's own space as the tooltip's point should be, so the check
         // holds wherever the layout puts the panel.
         const Value at = point(panel, 0, app::ViewUtil::kCurrencyHintY);
         EXPECT_EQ(hint.point.asTable().get("x"), at.asTable().get("x"));
         EXPECT_EQ(hint.point.asTable().get("y"), at.asTable().get("y"));
         EXPECT_TRUE(hint.direction.isNil()) << "no preferred direction";

         // Given an area first, so that the tap surely lands inside the node and the unchanged
         // count means it takes no click, not that the tap missed.
         plain.setContentSize({120, 42});
         tapCentre(plain);
         EXPECT_EQ(HintCostStandIn::shown.size(), 1u);
         v->removeFromParent();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a count of one tooltip means one tap within that case.
    HintCostStandIn::shown.clear();
    c.run();
  }
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

class CurrencyOverLoopback : public RowsTest {
 protected:
  void SetUp() override {
    RowsTest::SetUp();
    app::globalSettings().set(login::LoginManager::kReplyTimeoutSetting, 0);
    mgr().lockReset = true;  // the login scene holds the reset, as on a first login
    mgr().platformInfo.loginSta = login::PlatSta::Sta_LsAllocate;
    server = std::make_unique<localserver::LocalServer>(loopback::scenarioOptions());
  }
  // The client's network goes first, while the server still exists, then the server, and the base
  // fixture last. The timeout is a global setting and is put back to nil for later tests.
  void TearDown() override {
    native::NetWork::instance().reset();
    server.reset();
    app::globalSettings().set(login::LoginManager::kReplyTimeoutSetting, Value());
    RowsTest::TearDown();
  }
  // Steps the director by 0.05 s each time the condition is asked, so scheduled work and labels
  // move on along with the network.
  template <class F>
  bool run(F done) {
    return loopback::pumpUntil([&] {
      engine::Director::instance().step(0.05f);
      return done();
    });
  }

  std::unique_ptr<localserver::LocalServer> server;
};

TEST_F(CurrencyOverLoopback, GoldShowsTheSamplePlayersAmountAndFollowsAPush) {
  mgr().Connect("127.0.0.1", server->port());
  mgr().Login("dev", "pw-secret");
  // The view is built only after login completes, so that the sample player's gold is there for
  // the first check.
  ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == login::PlatSta::Sta_LoginComplete; }));

  auto v = rows();
  engine::Director::instance().getRunningScene()->addChild(v);
  Node* amount = field(*v, "pnGold")->getChildByName("cyValue");
  EXPECT_EQ(textOf(amount), "100");

  // Built on the record the login brought, with only the gold changed. It travels over the
  // connection, so the label is waited for instead of read at once.
  server->push(*playerWithGold(250));
  EXPECT_TRUE(run([&] { return textOf(amount) == "250"; }));
  EXPECT_EQ(textOf(field(*v, "ndGold")->getChildByName("cyValue")), "250");
  v->removeFromParent();
}

}  // namespace
