// The option ring, in a test host: the button set and places by upgrading
// and function, the level text, the speed-up's tested and shown prices,
// and the closing order (the last opened button first).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/views/city/uicitymainbuildingopt.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using city::UICityMainBuildingOpt;
using citytest::BuyDialogStandIn;
namespace tag = native::MSG_TAG;

// Opens option rings on the root node with no city scene behind them. A test may make several in a
// loop; they stay on the root until TearDown takes them off, before the base fixture goes.
class BuildingOpt : public citytest::UpgradeFixture {
 protected:
  void SetUp() override {
    UpgradeFixture::SetUp();
    city::registerCityMainBuildingOpt();
    lord(0, 0, 0);
  }
  void TearDown() override {
    for (auto& r : rings_) r->removeFromParent();
    rings_.clear();
    UpgradeFixture::TearDown();
  }
  // The ring gets the building's template and the root for both of its node arguments. It is not
  // opened here: the caller does that with onUpdate(1), after the records are set.
  UICityMainBuildingOpt& ring(double id) {
    std::vector<core::Value> a{city().GetBuildingTmpl(id), core::Value(root_), core::Value(root_)};
    rings_.push_back(app_->createView(UICityMainBuildingOpt::kViewName, core::Args(a.data(), a.size())));
    root_->addChild(rings_.back());
    return *dynamic_cast<UICityMainBuildingOpt*>(rings_.back().get());
  }
  // The bound names of the buttons in the order they were opened, with "?" for one that has no
  // name.
  std::vector<std::string> names(const UICityMainBuildingOpt& r) {
    std::vector<std::string> out;
    for (engine::Node* b : r.openButtons()) out.push_back(app::ViewUtil::BindName(*b).value_or("?"));
    return out;
  }
  std::vector<core::Ref<app::ViewBase>> rings_;
};

// The expected lists give the opening order as well as the set. Speed-up depends on a running
// step, and the function button is missing at level 0: 102 has none both without a record and
// during its first construction, while 124 has one at level 1 with no record.
TEST_F(BuildingOpt, TheButtonSetFollowsTheUpgradeAndTheLevel) {
  struct Case {
    const char* what;
    double id, level, endsIn;  // level -1: no record
    std::vector<std::string> buttons;
    int shownLevel;
  } cases[] = {
      {"a site not built: Info alone", 102, -1, 0, {"btInfo"}, 0},
      {"open by default: level 1, with its smithy function", 124, -1, 0, {"btFunc", "btInfo"}, 1},
      {"a first construction: Speed-up and Info", 102, 0, 600, {"btSpeedUp", "btInfo"}, 0},
      {"the hall's upgrade from 3: all three", 101, 3, 600, {"btSpeedUp", "btFunc", "btInfo"}, 3},
  };
  for (const Case& c : cases) {
    data().resetData();
    lord(0, 0, 0);
    if (c.level >= 0) upgrading(c.id, c.level, c.endsIn);
    UICityMainBuildingOpt& r = ring(c.id);
    r.onUpdate(1);
    EXPECT_EQ(names(r), c.buttons) << c.what;
    EXPECT_EQ(r.level(), c.shownLevel) << c.what;
    // A button on its own stands in the middle, at x 0. This is the site at level 0, so the title
    // is the bare name.
    if (c.buttons.size() == 1) {
      EXPECT_EQ(at(r, "btInfo")->getPosition().x, 0) << c.what;
      EXPECT_EQ(textOf(at(r, "buildName")), "酒馆") << "no level part at level 0";
    }
  }
}

// The first 300 seconds are free. With 301 left the price is 3, so a player with 3 gold gets the
// dialog and one with 2 gets neither dialog nor request. At 300 and 299 the request goes out at
// once, even with no gold.
TEST_F(BuildingOpt, SpeedUpTestsBeyondTheFreePartAndSendsTheNextLevel) {
  struct Case {
    double left, gold;
    bool dialog, sends;
    double asked;
  } cases[] = {{301, 3, true, true, 3}, {301, 2, false, false, 0}, {300, 0, false, true, 0}, {299, 0, false, true, 0}};
  for (const Case& c : cases) {
    wire.trace.clear();
    BuyDialogStandIn::shown.clear();
    lord(0, 0, c.gold);
    upgrading(101, 5, c.left);
    UICityMainBuildingOpt& r = ring(101);
    r.onUpdate(1);
    r.onSpeedUp();
    ASSERT_EQ(BuyDialogStandIn::shown.size(), c.dialog ? 1u : 0u) << c.left;
    // With a price, the request waits for the dialog's button, so it is pressed before the sent
    // messages are counted.
    if (c.dialog) {
      EXPECT_EQ(BuyDialogStandIn::shown[0].amount, c.asked);
      BuyDialogStandIn::shown[0].press();
    }
    EXPECT_EQ(sent(tag::Home_BuildingUpgrade).size(), c.sends ? 1u : 0u) << c.left;
    if (c.sends) {
      // The castle is at level 5, and the request carries the level it goes to, 6.
      EXPECT_EQ(sent(tag::Home_BuildingUpgrade)[0], "100[101,1,6]");
      reply(tag::Home_BuildingUpgrade);
    }
    // The free label has a stricter limit than the price: at exactly 300 nothing is charged, yet
    // the label is not shown until less than 300 is left.
    EXPECT_EQ(visible(at(r, "speedUpCostFree")), c.left < 300) << c.left;
  }
}

// The replies range from no field at all to a huge number, an integer and a text. None of them may
// cause an error or a toast, and each must end the wait, since the same ring is asked to send
// again in the next round.
TEST_F(BuildingOpt, TheSpeedUpsReplyIsNotReadWhateverItHolds) {
  using Fields = std::vector<native::QelNetMsg::Field>;
  const Fields replies[] = {
      {}, {0.0}, {1e300, std::string()}, {std::int64_t{0}}, {std::string("建造队列已满")}, {std::string()}};
  upgrading(101, 5, 200);
  UICityMainBuildingOpt& r = ring(101);
  r.onUpdate(1);
  for (const Fields& fields : replies) {
    wire.trace.clear();
    toasts.shown.clear();
    r.onSpeedUp();
    ASSERT_EQ(sent(tag::Home_BuildingUpgrade).size(), 1u) << fields.size() << " fields: the last reply ended the wait";
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Home_BuildingUpgrade);
    m->fields() = fields;
    wire.serverSends(m);
    EXPECT_TRUE(testsupport::takeErrors().empty()) << fields.size() << " fields";
    EXPECT_TRUE(toasts.shown.empty()) << fields.size() << " fields";
  }
}

TEST_F(BuildingOpt, ClosingStartsWithTheLastOpenedButton) {
  upgrading(101, 3, 600);
  UICityMainBuildingOpt& r = ring(101);
  r.onUpdate(1);
  // Half a second lets the opening finish. The loop below takes an opacity under 255 as the start
  // of closing, which would be wrong while a button is still fading in.
  frames(30, 1.0f / 60);
  ASSERT_EQ(names(r), (std::vector<std::string>{"btSpeedUp", "btFunc", "btInfo"}));
  r.onUpdate(0);
  std::vector<std::string> order;
  std::map<std::string, int> frameOf;
  for (int f = 0; f < 20; ++f) {
    frames(1, 1.0f / 60);
    for (engine::Node* b : r.openButtons()) {
      const std::string n = app::ViewUtil::BindName(*b).value_or("?");
      // Notes a button the first time it is seen fading. Within one frame the buttons are looked
      // at in opening order, so two that began together would be noted with the earlier opened one
      // first. The reverse order expected below therefore needs a separate frame for each.
      if (b->getOpacity() < 255 && std::find(order.begin(), order.end(), n) == order.end()) {
        order.push_back(n);
        frameOf[n] = f;
      }
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"btInfo", "btFunc", "btSpeedUp"}));
  EXPECT_EQ(frameOf["btSpeedUp"] - frameOf["btInfo"], 2) << "2/60 s apart";
  // The closed buttons stay in the ring's list, so they can still be looked at here; what has
  // changed is that they are hidden.
  for (engine::Node* b : r.openButtons()) EXPECT_FALSE(b->isVisible());
}

}  // namespace
