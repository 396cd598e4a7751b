// The older country shop: goods from template id 10000 in the two bottom
// slots in record order, the rest in the list by id; a purchase confirmed,
// then counted locally; the count-down to the refresh (0 hours read as 24)
// asking again; errors silent.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/models/shop/specialgoods.hpp"
#include "app/views/shop/registration.hpp"
#include "app/views/shop/uinationmainshop.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/shop/shopview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;
using shop::UINationMainShop;
namespace tag = native::MSG_TAG;

// Builds goods configs as text and runs the country shop window against them, from the request on
// opening through filling, buying and counting down. The goods records are written before the
// window opens, but it shows them only after a successful Shop_Request answer or a direct
// onUpdateShop call. Purchases go from tap to alert to request to answer, and just a successful
// answer raises the bought count. The split between list and bottom slots is also tested alone, on
// plain tables.
std::string goodsFile(double id, double cyValue, double grow, bool two) {
  std::string cost =
      "{cyType = 1, cyValue = " + core::formatNumber(cyValue) + ", valueGrow = " + core::formatNumber(grow) + "}";
  if (two) cost += ", {cyType = 13, cyValue = 5, valueGrow = 5}";
  return "{id = " + core::formatNumber(id) + ", dropType = 4, dropParam = 101, dropAmount = 1, cost = {" + cost + "}}";
}

class NationMainShop : public shoptest::ShopViews {
 protected:
  // 9999 and 10000 lie on either side of the split between list goods and specials. List goods
  // cost 100 growing by 50; specials cost 200 growing by 100, plus a second cost of 5 growing by
  // 5. The player can pay for all of it, so no test here stops at a shortage.
  void SetUp() override {
    for (double id : {9999.0, 3001.0})
      files_["config/shopitem/" + core::formatNumber(id)] = goodsFile(id, 100, 50, false);
    for (double id : {10000.0, 10001.0, 10002.0})
      files_["config/shopitem/" + core::formatNumber(id)] = goodsFile(id, 200, 100, true);
    files_["config/shoptype/shop"] = "{{refreshHour = 0}, {refreshHour = 0}}";
    ShopViews::SetUp();
    writePng("icon/item/101.png");
    row("player", 1, {{"gold", Value(100000)}, {"silver", Value(1000)}});
    row("shop", 2, {{"tmplId", Value(2)}, {"refreshTime", Value(now_ - 3600)}});
  }
  void goods(double id, double tmpl, double bought = 0) {
    row("shopitem", id, {{"tmplId", Value(tmpl)}, {"amount", Value(bought)}, {"shopId", Value(2)}});
  }
  // Hides the fixture's answer to add one frame, so the window has handled the reply before the
  // next check.
  void answer(int number, const std::string& error) {
    ShopViews::answer(number, error);
    frames(1);
  }
  // The view may already have a parent when make returns, and then it must not be added a second
  // time.
  UINationMainShop& window() {
    auto& w = make<UINationMainShop>(UINationMainShop::kViewName);
    if (!w.getParent()) scene_->addChild(&w);
    frames(1);
    return w;
  }
  static double id(const Value& e) { return app::numberField(e, "id"); }
};

// Needs no app, since the split works on plain tables. The input is shuffled in both keys: the
// list comes out by id, 3001 then 9999, and the specials by dataId, so 10000 of record 3 precedes
// 10001 of record 5.
TEST(NationShopGoods, TenThousandIsSpecialAndSpecialsKeepRecordOrder) {
  auto e = [](double dataId, double id) {
    return Value(core::Table::map({{Value("dataId"), Value(dataId)}, {Value("id"), Value(id)}}));
  };
  const shop::SplitGoods g = shop::splitGoods({e(5, 10001), e(1, 9999), e(3, 10000), e(2, 3001)});
  ASSERT_EQ(g.list.size(), 2u);
  EXPECT_EQ(app::numberField(g.list[0], "id"), 3001);
  EXPECT_EQ(app::numberField(g.list[1], "id"), 9999);
  ASSERT_EQ(g.special.size(), 2u);
  EXPECT_EQ(app::numberField(g.special[0], "id"), 10000) << "record 3 before record 5";
}

TEST_F(NationMainShop, FillsOnlyOnASuccessfulRequestAndAThirdSpecialFindsNoSlot) {
  goods(1, 9999);
  goods(2, 3001);
  goods(3, 10000);
  goods(4, 10001);
  goods(5, 10002);
  UINationMainShop& w = window();
  EXPECT_EQ(sent(tag::Shop_Request), (std::vector<std::string>{"601[2]"}));
  EXPECT_TRUE(w.items().empty());
  // A slot is shown or hidden through its parent node, which stays hidden until the first fill.
  EXPECT_FALSE(w.slot(1)->getParent()->isVisible());
  answer(tag::Shop_Request, "商店未开启");
  EXPECT_TRUE(w.items().empty()) << "a failed request leaves the window as it was";
  EXPECT_TRUE(toasts.shown.empty()) << "errors are not shown";
  // Calls the fill directly, in place of a successful answer.
  w.onUpdateShop();
  // Two items, not three: special 10002 has no slot left and does not spill over into the list.
  ASSERT_EQ(w.items().size(), 2u);
  EXPECT_EQ(id(w.items()[0]), 3001);
  EXPECT_EQ(id(w.items()[1]), 9999);
  EXPECT_TRUE(w.slot(1)->getParent()->isVisible());
  EXPECT_TRUE(w.slot(2)->getParent()->isVisible());
  EXPECT_EQ(w.slot(3), nullptr);
}

TEST_F(NationMainShop, FewerSpecialsLeaveTheOtherSlotAsItWas) {
  goods(3, 10000);
  goods(4, 10001, 2);
  UINationMainShop& w = window();
  w.onUpdateShop();
  EXPECT_EQ(w.slot(2)->bought(), 2);
  // Only one special remains, so the next fill writes slot 1 and never reaches slot 2, which keeps
  // its picture and its count.
  data().DeletePlayerData("shopitem", 4);
  w.onUpdateShop();
  EXPECT_TRUE(w.slot(2)->getParent()->isVisible());
  EXPECT_EQ(w.slot(2)->bought(), 2) << "not filled again";
}

TEST_F(NationMainShop, BuyingConfirmsThenCountsLocally) {
  goods(1, 3001);
  goods(3, 10000);
  UINationMainShop& w = window();
  w.onUpdateShop();
  // Two full purchases. No shopitem record is written in between, so the count can rise only in
  // the window's own items.
  for (int n = 0; n < 2; ++n) {
    alerts.shown.clear();
    w.tapGoods(1);
    ASSERT_EQ(alerts.shown.size(), 1u);
    alerts.shown[0].ok();
    answer(tag::Shop_Buy, "");
  }
  EXPECT_EQ(sent(tag::Shop_Buy), (std::vector<std::string>{"600[1]", "600[1]"}));
  EXPECT_EQ(app::numberField(w.items()[0], "buyAmount"), 2);
  alerts.shown.clear();
  // The third tap is not confirmed; it serves to read the next price, 100 + 2 * 50 = 200.
  w.tapGoods(1);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].text.find("花费200"), std::string::npos) << alerts.shown[0].text;
  EXPECT_EQ(toasts.shown.size(), 2u);
  EXPECT_EQ(toasts.shown[0], (std::pair<std::string, bool>{"购买成功", true}));
  // A bottom slot tests both costs and names both.
  alerts.shown.clear();
  // Slot 1 holds special 10000 with nothing bought, so its first cost is the plain 200.
  w.slot(1)->tap();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].text.find("花费200"), std::string::npos);
  alerts.shown[0].ok();
  answer(tag::Shop_Buy, "已售罄");
  EXPECT_EQ(w.slot(1)->bought(), 0) << "a failed purchase changes nothing";
  // Still the two toasts of the successful purchases: the refusal adds none.
  EXPECT_EQ(toasts.shown.size(), 2u);
}

TEST_F(NationMainShop, RefreshHoursZeroCountDownADayAndAskAgain) {
  goods(1, 3001);
  UINationMainShop& w = window();
  // The successful answer both fills the list and starts the count-down.
  answer(tag::Shop_Request, "");
  ASSERT_EQ(w.items().size(), 1u);
  auto* label = dynamic_cast<engine::ui::Text*>(app::nodebits::bound(w, "lbRefreshTime"));
  EXPECT_TRUE(app::TimeUtil::IsCountingDown(*label));
  // The last refresh was 3601 seconds ago after this tick, which leaves 86400 - 3601 = 82799
  // seconds.
  passSeconds(1);
  EXPECT_EQ(label->getString(), "22:59:59") << "24 hours after the last refresh, an hour ago";
  // Moves only the wall clock, to 86401 seconds after the last refresh and so one past the end.
  // The label finds out on the ticks that follow.
  now_ += 23 * 3600;
  passSeconds(2);
  // One request from opening the window and one from the count-down's end.
  EXPECT_EQ(sent(tag::Shop_Request).size(), 2u) << "the count-down ended: asked again";
}

TEST_F(NationMainShop, APicture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  goods(1, 3001);
  goods(2, 9999, 1);
  goods(3, 10000);
  goods(4, 10001);
  UINationMainShop& w = window();
  // Without this answer the slots would stay hidden and the shot would have nothing to show.
  answer(tag::Shop_Request, "");
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_oldshop.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *w.slot(1)));
}

}  // namespace
