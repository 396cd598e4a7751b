// The reset popup's refund (prices paid since the initial level and star,
// merged, each share rounded up once) and request, and the announcement of
// a new kind, which always hands the tutorial's chain on when it goes.

#include <gtest/gtest.h>

#include "app/models/soldier/logicglobaldef.hpp"
#include "app/views/soldier/uinewsoldier.hpp"
#include "app/views/soldier/uisoldierreset.hpp"
#include "core/error.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UINewSoldier;
using soldier::UISoldierReset;
using soldierviewtest::GuideStandIn;
namespace tag = native::MSG_TAG;

// Checks the refund and the request of the reset popup, and the life of the announcement of a new
// kind. Kind 1150 and its level prices are written in SetUp with small round numbers, so that each
// refund can be worked out by hand. Refund() is tested alone first and then through the popup,
// which sends on the press and closes on the reply. The announcement tests add the view to the
// scene themselves and compare GuideStandIn::closedViews with the view's own address.
class SoldierReset : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    // Coins at levels 1 and 2 and at star 0, an item at level 1.
    files_["config/soldier/upgradelevel"] =
        "{[0] = {[1] = {{type = 1, param = 2, value = 100}, {type = 4, param = 9001, value = 1}, lvTag = 1}, [2] = "
        "{{type = 1, param = 2, value = 150}, lvTag = 2}, [3] = {lvTag = 3}}}";
    // Star prices work the same way: 1 coin from star 0 to 1 and one 9001 from star 1 to 2.
    files_["config/soldiers/1150"] =
        "{tmplid = 1150, race = 1, type = 1, name = \"s1150\", resid = \"s1101\", desc = \"新的兵种\", attrId = 1, "
        "skills = {[-1] = {skId = 100}}, upgradeStar = {[0] = {{type = 1, param = 2, value = 1}}, [1] = {{type = 4, "
        "param = 9001, value = 1}}}}";
    write("audio/sound/base/getsoldier.mp3", "ID3");
    soldier::registerUISoldierReset();
  }
  core::Value record(double dataId) { return core::Value(data().GetPlayerData("soldier", dataId)); }
};

TEST_F(SoldierReset, TheRefundSumsEachKindOnceAndRoundsItsShareUp) {
  using drop::Drop;
  struct Case {
    double level, star;
    std::vector<Drop> refund;
  } cases[] = {
      {1, 0, {}},
      // Star prices only: a share of an amount of 1 gives 1.
      {1, 1, {{1, 2, 1}}},
      // Level prices only: the item, then the coins summed (250 × 0.8).
      {3, 0, {{4, 9001, 1}, {1, 2, 200}}},
      // Coins paid at two levels and a star show once: 251 × 0.8 = 200.8 → 201.
      {3, 2, {{4, 9001, 2}, {1, 2, 201}}},
  };
  // In the last case the items add up as well: one for level 1 and one for star 1 make 2, and 2 ×
  // 0.8 = 1.6 is rounded up to 2.
  for (const Case& c : cases) {
    soldierRow(1, 1150, c.level, c.star);
    std::vector<Drop> got =
        UISoldierReset::Refund(soldiers(), record(1), soldier::LogicGlobalDef::SoldierResetRevertCost);
    // Gives the comparison a fixed order, items (type 4) before coins (type 1). No two entries of
    // a refund here share a type, so the order is fully determined.
    std::sort(got.begin(), got.end(), [](const Drop& a, const Drop& b) { return a.type > b.type; });
    EXPECT_EQ(got, c.refund) << c.level << "/" << c.star;
  }
}

TEST_F(SoldierReset, ThePopupShowsTheRefundAndResetsOnTheReply) {
  soldierRow(1, 1150, 3, 1);
  auto& p = make<UISoldierReset>(UISoldierReset::kViewName, {record(1)});
  // Level 3 at star 1 has paid 251 coins and one item, two kinds of drop, so the first two of the
  // four slots are filled and the others hidden.
  EXPECT_EQ(p.refund().size(), 2u);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(visible(at(p, "dropList", n)), n <= 2) << n;
  EXPECT_EQ(textOf(at(p, "lbDesc")), "重置后兵种回到1级0星，返还以下资源");
  ASSERT_EQ(p.getParent(), scene_.get());
  p.pressReset();
  // The request names the kind by its template id, 1150, and not by the record's id, 1.
  EXPECT_EQ(sent(tag::Soldier_Reset), std::vector<std::string>{"1006[1150]"});
  EXPECT_TRUE(toasts.shown.empty()) << "nothing before the reply";
  wire.serverSends(tag::Soldier_Reset, "");
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(UISoldierReset::kDone), true));
  // The popup leaves the scene some frames after the reply, not within it.
  frames(30);
  EXPECT_EQ(p.getParent(), nullptr) << "closed";
}

TEST_F(SoldierReset, TheAnnouncementShowsTheKindAndHandsTheChainOnWhenItGoes) {
  struct Case {
    double tmplId;
    bool desc;
  } cases[] = {{1150, true}, {1101, false}};
  // Row 9 is written again for each kind. 1150 carries a desc in its config, while 1101 shows none
  // and its text node is hidden.
  for (const Case& c : cases) {
    soldierRow(9, c.tmplId);
    GuideStandIn::closedViews.clear();
    auto& v = make<UINewSoldier>(UINewSoldier::kViewName, {core::Value(9)});
    scene_->addChild(core::Ref<engine::Node>(&v), 100);
    EXPECT_FALSE(v.member("ForceClose").truthy());
    EXPECT_EQ(textOf(at(v, "soldierName")), "s" + core::formatNumber(c.tmplId));
    EXPECT_EQ(visible(at(v, "soldierDesc")), c.desc) << c.tmplId;
    EXPECT_FALSE(at(v, "nodeSkeleton")->getChildren().empty()) << "the walking model";
    frames(2);
    // Nothing is handed on while the view stands; the report comes with the tap that removes it,
    // and exactly once.
    EXPECT_TRUE(GuideStandIn::closedViews.empty());
    tap(at(v, "btnClose"));
    EXPECT_EQ(v.getParent(), nullptr);
    EXPECT_EQ(GuideStandIn::closedViews, std::vector<const core::HostObject*>{&v});
  }
}

TEST_F(SoldierReset, AnAnnouncementWhoseRecordWentClosesAtOnce) {
  // There is no row 77. The view knows this as soon as it is made, but is removed within the next
  // frames, and it reports its closing all the same, so that the chain does not stop.
  auto& v = make<UINewSoldier>(UINewSoldier::kViewName, {core::Value(77)});
  scene_->addChild(core::Ref<engine::Node>(&v), 100);
  EXPECT_TRUE(v.gone());
  frames(2);
  EXPECT_EQ(v.getParent(), nullptr);
  EXPECT_EQ(GuideStandIn::closedViews, std::vector<const core::HostObject*>{&v});
}

TEST_F(SoldierReset, AnAnnouncementWithoutTemplateIsAnError) {
  // Here the record exists and its template does not. Unlike a missing record this throws while
  // the view is made.
  soldierRow(9, 4242);
  try {
    make<UINewSoldier>(UINewSoldier::kViewName, {core::Value(9)});
    // FAIL() records the failure and returns from the test without throwing, so the handler below
    // sees just what make() threw.
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("can't find soldier tmpl 4242"), std::string::npos) << e.what();
  }
}

}  // namespace
