// The barrack shop popup: the shop use over shop type 1 (the list and
// request of the academy's exchange, goods of items and soul stones bought
// through the item dialog, the others after a confirmation, "购买成功" on
// success, a refused confirmation silent) and the read-only show use, whose
// tabs sort the academy's offer at the player's level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/registration.hpp"
#include "app/views/barrack/registration.hpp"
#include "app/views/barrack/uibarrackshop.hpp"
#include "app/views/base/alertview.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/shop/shopview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using barrack::UIBarrackShop;
using core::Value;
namespace tag = native::MSG_TAG;

// Fixture for both uses of the popup. The config texts define the goods, SetUp adds the player,
// and each test adds the shop and goods rows it needs before opening the popup, so a test can also
// open it with no shop record at all.
class BarrackShopPopup : public shoptest::ShopViews {
 protected:
  void SetUp() override {
    // Assigned before the base SetUp runs, so the texts are already there for anything it loads.
    // The three goods differ in dropType, which decides how a tap buys them: 4 and 23 open the
    // item dialog, 1 asks for a confirmation.
    files_ = {
        // an item, a hero's soul stones and a currency
        {"config/shopitem/4101",
         "{id = 4101, dropType = 4, dropParam = 201, dropAmount = 1, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 50, valueGrow = 10}}}"},
        {"config/shopitem/4102",
         "{id = 4102, dropType = 23, dropParam = 101, dropAmount = 5, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 40, valueGrow = 0}}}"},
        {"config/shopitem/4103",
         "{id = 4103, dropType = 1, dropParam = 2, dropAmount = 100, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 30, valueGrow = 5}}}"},
        {"config/shoptype/shop", "{{refreshHour = 0, refreshCost = 20, refreshCostGrow = 10}}"},
    };
    ShopViews::SetUp();
    app::registerUIAlert();
    barrack::registerBarrackViews();
    for (const char* icon : {"icon/item/201.png", "icon/head/101.png", "icon/herosoul/q2.png", "icon/item/5301.png",
                             "icon/item/5302.png", "icon/item/5303.png", "icon/item/5304.png", "icon/item/5305.png"})
      writePng(icon);
    hero::registerHeroModels();  // the soul stones' look
    // The level matters to the show use: the count of 33 entries holds for level 30.
    row("player", 1, {{"gold", Value(1000)}, {"level", Value(30)}});
  }
  void shopRecord() { row("shop", 1, {{"tmplId", Value(1)}, {"refreshTime", Value(now_)}}); }
  // id is the row's own key and the number a buy request carries, while tmpl picks the config
  // entry. bought is the count the price grows with, and shopId 1 ties the row to the one
  // shopRecord adds.
  void goods(double id, double tmpl, double bought = 0) {
    row("shopitem", id, {{"tmplId", Value(tmpl)}, {"amount", Value(bought)}, {"shopId", Value(1)}});
  }
  UIBarrackShop& popup(std::vector<Value> args = {}) { return make<UIBarrackShop>(UIBarrackShop::kViewName, args); }
  // Gives the position counted from 1, as tapGoods takes it, or 0 when the goods aren't listed.
  // Looking it up keeps the tests free of the popup's sort order.
  int indexOf(const UIBarrackShop& p, double tmpl) {
    for (std::size_t i = 0; i < p.items().size(); ++i)
      if (app::recordField(p.items()[i], "id").numberOr(0) == tmpl) return static_cast<int>(i) + 1;
    return 0;
  }
};

TEST_F(BarrackShopPopup, WithoutArgumentsItIsTheShopOverTheRunningScene) {
  auto& p = popup();
  EXPECT_EQ(p.useType(), UIBarrackShop::BARRACK_SHOP);
  EXPECT_EQ(p.listType(), 1);
  EXPECT_EQ(p.getParent(), engine::Director::instance().getRunningScene());
  EXPECT_EQ(sent(tag::Shop_Request), (std::vector<std::string>{std::to_string(tag::Shop_Request) + "[1]"}));
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(p, "bottomNode")));
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(p, "nddesc")));
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(p, "btnRefresh")));
  // Before the shop record arrives: nothing listed, the refresh does nothing.
  EXPECT_TRUE(p.items().empty());
  p.pressRefresh();
  EXPECT_TRUE(sent(tag::Shop_Refresh).empty());
  EXPECT_FALSE(UIBarrackShop::IsHaveDot());
}

TEST_F(BarrackShopPopup, ItemsAndSoulStonesGoThroughTheItemDialogTheRestThroughAConfirmation) {
  shopRecord();
  goods(11, 4101);
  goods(12, 4102);
  goods(13, 4103, 2);
  auto& p = popup({Value(scene_)});
  ASSERT_EQ(p.items().size(), 3u);
  // tmpl finds the row to tap and dataId is expected in the request. An empty reply means success
  // and any other text is the refusal. Each expected toast pairs its text with true for success or
  // false for a refusal.
  struct Case {
    const char* what;
    double tmpl, dataId;
    bool dialog;
    std::string reply;
    std::vector<std::pair<std::string, bool>> toasts;
  };
  const Case cases[] = {
      {"an item, bought", 4101, 11, true, "", {{UIBarrackShop::kBought, true}}},
      {"soul stones, refused", 4102, 12, true, "售罄", {{"售罄", false}}},
      {"a currency, bought", 4103, 13, false, "", {{UIBarrackShop::kBought, true}}},
      {"a currency, refused", 4103, 13, false, "售罄", {}},
  };
  for (const Case& c : cases) {
    // All cases share one popup, so the records are emptied first; otherwise the exact counts
    // below would include the earlier cases.
    views.opened.clear();
    alerts.shown.clear();
    toasts.shown.clear();
    wire.trace.clear();
    p.tapGoods(indexOf(p, c.tmpl));
    // formatNumber writes the double 11 as "11", where std::to_string would give "11.000000" and
    // never match.
    const std::string buy = std::to_string(tag::Shop_Buy) + "[" + core::formatNumber(c.dataId) + "]";
    if (c.dialog) {
      ASSERT_EQ(opened(), (std::vector<std::string>{UIBarrackShop::kItemDialog})) << c.what;
      EXPECT_TRUE(alerts.shown.empty()) << c.what;
      const auto& args = views.opened[0].args;
      ASSERT_EQ(args.size(), 2u);
      EXPECT_EQ(app::recordField(args[0], "tmplId").numberOr(0), c.tmpl) << "the goods' own record";
      EXPECT_TRUE(sent(tag::Shop_Buy).empty()) << "nothing before the dialog answers";
      // The second argument is the callback through which the dialog reports the purchase. Calling
      // it here stands in for the player confirming, and only then may the request go out.
      ASSERT_TRUE(args[1].isCallable());
      args[1].asCallable().call({});
    } else {
      EXPECT_TRUE(opened().empty()) << c.what;
      ASSERT_EQ(alerts.shown.size(), 1u) << c.what;
      // The row has 2 bought already. Both currency cases expect 40, since the reply alone leaves
      // the row's amount as it was.
      EXPECT_NE(alerts.shown[0].text.find("花费40"), std::string::npos) << "30 + 2 x 5: " << alerts.shown[0].text;
      alerts.shown[0].ok();
    }
    // Both paths must end in the same single request, naming the row and not its template.
    EXPECT_EQ(sent(tag::Shop_Buy), (std::vector<std::string>{buy})) << c.what;
    answer(tag::Shop_Buy, c.reply);
    frames(1);
    EXPECT_EQ(toasts.shown, c.toasts) << c.what;
  }
}

TEST_F(BarrackShopPopup, TheShowUseListsTheAcademysOfferByTabAndSellsNothing) {
  auto& p = popup({Value(scene_), Value(UIBarrackShop::SHOP_SHOW)});
  EXPECT_EQ(p.useType(), UIBarrackShop::SHOP_SHOW);
  EXPECT_TRUE(sent(tag::Shop_Request).empty());
  for (const char* hidden : {"btnRefresh", "refText", "timeDesc", "refreshtime", "bottomNode"})
    EXPECT_FALSE(visible(app::ViewUtil::BoundNode(p, hidden))) << hidden;
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(p, "nddesc")));
  ASSERT_NE(p.tab(), nullptr);
  ASSERT_EQ(p.tab()->m_btAry.size(), 3u);
  EXPECT_EQ(p.tab()->GetIdx(), 1);
  // The shipped offer at level 30: 33 entries, all of sort 1.
  struct Case {
    // The list starts on tab 1, so the clicks begin with tab 2. With every entry of sort 1, tab 2
    // lists as many as tab 1 and tab 3 lists none. Ending on tab 1 also checks that the list fills
    // again after being empty.
    int tab;
    std::size_t entries;
  } cases[] = {{2, 33}, {3, 0}, {1, 33}};
  EXPECT_EQ(p.showItems().size(), 33u);
  for (const Case& c : cases) {
    // Tabs count from 1 and the button vector from 0.
    p.tab()->ClickTabButton(p.tab()->m_btAry[static_cast<std::size_t>(c.tab) - 1].bt.get());
    EXPECT_EQ(p.showItems().size(), c.entries) << "tab " << c.tab;
  }
  // Relies on the last case having gone back to tab 1: after tab 3 there would be no first entry
  // to read.
  EXPECT_EQ(app::recordField(p.showItems()[0], "tmplId").numberOr(0), 1501);
  p.tapGoods(1);
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(sent(tag::Shop_Buy).empty());
}

TEST_F(BarrackShopPopup, PicturesOfBothUses) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  shopRecord();
  goods(11, 4101);
  goods(12, 4102);
  goods(13, 4103, 2);
  for (int use : {UIBarrackShop::BARRACK_SHOP, UIBarrackShop::SHOP_SHOW}) {
    auto& p = popup({Value(scene_), Value(use)});
    frames(30);
    const auto shot =
        testsupport::shootPicture(made, use == UIBarrackShop::SHOP_SHOW ? "barrack_shop_show.png" : "barrack_shop.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(p, "panelTable")));
    // Closed and given frames to go before the next use opens, so the second picture isn't taken
    // with the first popup still up.
    p.close();
    frames(30);
  }
}

}  // namespace
