// The academy item lists and the exchange popup: rows by the academy
// building's level or the items held, the page filter, the sortid order,
// the redraw on bag changes, and the exchange's picker, total and test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/barrack/barracklist.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/barrack/barrack_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using barrack::BarrackExchange;
using barrack::BarrackList;
using core::Value;
namespace tag = native::MSG_TAG;

// Checks the academy's two item lists and its exchange popup against the game's own item and
// academy tables. One list offers the rows that the building's level allows, the other the held
// items that can be broken down. Tests put player, building and item records in first, make the
// view, and read its entries or the requests it sent. The last test draws both views to a picture.
class AcademyLists : public barracktest::AcademyViews {
 protected:
  // The level is read from the building's record, so a test sets it before making the exchange
  // list.
  void academyLevel(double level) { row("homebuilding", 103, {{"tmplId", Value(103)}, {"level", Value(level)}}); }
  BarrackList& list(int type) {
    auto& l = make<BarrackList>(BarrackList::kViewName, {Value(scene_), Value(type)});
    return l;
  }
  // Type 1 entries are academy rows and carry the item's id as id. The other type lists bag
  // records, whose item is under tmplId, so the key depends on the list.
  static std::vector<double> ids(const BarrackList& l) {
    std::vector<double> out;
    for (const Value& e : l.entries()) out.push_back(app::numberField(e, l.listType() == 1 ? "id" : "tmplId"));
    return out;
  }
  // Sortid is looked up in the item's template, since the order of both lists is checked against
  // it and not against the ids.
  double sortid(double id) {
    return app::numberField(app_->manager<item::ItemManager>()->GetItemTemplate(id), "sortid");
  }
  barrack::BarrackMgr& academy() { return *app_->manager<barrack::BarrackMgr>(); }
};

TEST_F(AcademyLists, TheExchangeListsTheRowsOfTheBuildingsLevelByPage) {
  academyLevel(0);
  auto& none = list(BarrackList::LIST_TYPE::EXCHANGE);
  EXPECT_TRUE(none.entries().empty()) << "every row needs level 1 or more";
  academyLevel(3);
  // A second list is made after the level is raised; the first one was built at level 0.
  auto& l = list(BarrackList::LIST_TYPE::EXCHANGE);
  ASSERT_FALSE(l.entries().empty());
  // At least one row of page 0 must be listed here. Otherwise the later check that page 1 leaves
  // such rows out would prove nothing.
  bool page0 = false;
  for (const Value& e : l.entries()) {
    EXPECT_LE(app::numberField(e, "buildinglv"), 3);
    page0 = page0 || app::numberField(e, "page") == 0;
  }
  EXPECT_TRUE(page0);
  const std::vector<double> all = ids(l);
  // Each entry is compared with the one before it. Equal sortids are allowed, so ties may stand in
  // either order.
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(sortid(all[i - 1]), sortid(all[i])) << all[i];
  l.setFilter(1);
  ASSERT_FALSE(l.entries().empty());
  for (const Value& e : l.entries()) EXPECT_EQ(app::numberField(e, "page"), 1) << "page 0 only under btAll";
  // Filter -1 brings back the whole list, in the same order as before.
  l.setFilter(-1);
  EXPECT_EQ(ids(l), all);
}

TEST_F(AcademyLists, TheDecompositionListShowsTheItemsHeldAndFollowsTheBag) {
  // Record 1 holds 1105 and record 2 holds 1101, yet the list gives 1101 first: it is sorted and
  // does not keep record order.
  row("item", 1, {{"tmplId", Value(1105)}, {"stack", Value(5)}});
  row("item", 2, {{"tmplId", Value(1101)}, {"stack", Value(2)}});
  row("item", 3, {{"tmplId", Value(101)}, {"stack", Value(9)}});  // not an academy item
  auto& l = list(BarrackList::LIST_TYPE::DECOMPOSE);
  EXPECT_EQ(ids(l), (std::vector<double>{1101, 1105}));
  row("item", 4, {{"tmplId", Value(1205)}, {"stack", Value(1)}});
  frames(2);
  // Four records are held, but 101 stays out, which leaves three.
  EXPECT_EQ(ids(l).size(), 3u);
  // Entries are counted from 1, so this taps 1101, and the popup gets that bag record.
  l.tapEntry(1);
  ASSERT_EQ(opened(), std::vector<std::string>{BarrackList::kDecomposePopup});
  EXPECT_EQ(app::numberField(views.opened[0].args[0], "tmplId"), 1101);
}

TEST_F(AcademyLists, TheExchangeBuysUpTo99AndTestsTheTotal) {
  const Value row = academy().itemRow(1104);  // price 1
  struct Case {
    double held;
    int set, amount;
    bool sent;
  };
  // At price 1, an amount of 150 is cut to 99 and costs 99 of 1000 held. With 98 held the picker
  // still allows 99, and the purchase is stopped at the total.
  for (const Case& c : {Case{1000, 150, 99, true}, Case{1000, 3, 3, true}, Case{98, 99, 99, false}}) {
    // The local variable row hides the fixture's method of that name, hence this->.
    this->row("player", 1, {{"soldierium", Value(c.held)}});
    // Requests of the case before would otherwise be counted in this one.
    wire.trace.clear();
    auto& p = make<BarrackExchange>(BarrackExchange::kViewName, {Value(scene_), row});
    p.slider()->setCurAmount(c.set);
    EXPECT_EQ(p.amount(), c.amount) << c.set;
    p.pressBuy();
    EXPECT_EQ(sent(tag::Home_BarrackExchange).size(), c.sent ? 1u : 0u) << c.held;
    if (c.sent) {
      EXPECT_EQ(sent(tag::Home_BarrackExchange)[0],
                std::to_string(tag::Home_BarrackExchange) + "[1104," + std::to_string(c.amount) + "]");
      EXPECT_FALSE(app::MessageDelegate::isWaiting(tag::Home_BarrackExchange));
    }
    // Closing takes some frames, so the parent is checked only after them. A refused purchase must
    // leave the popup open.
    frames(30);
    EXPECT_EQ(p.getParent() == nullptr, c.sent) << "closed only when sent";
  }
}

// As the player sees it: the exchange popup over the decomposition list.
TEST_F(AcademyLists, PictureOfTheListAndTheExchange) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  this->row("player", 1, {{"soldierium", Value(50)}});
  // Templates 1101 to 1106 with stacks of 3, 6, up to 18.
  for (double i = 1; i <= 6; ++i) this->row("item", i, {{"tmplId", Value(1100 + i)}, {"stack", Value(i * 3)}});
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  scene_->setPosition({screen.width / 2, screen.height / 2});
  auto& l = list(BarrackList::LIST_TYPE::DECOMPOSE);
  frames(40);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "barrack_list.png"), l)) << "the list";
  auto& p = make<BarrackExchange>(BarrackExchange::kViewName, {Value(scene_), academy().itemRow(1104)});
  p.slider()->setCurAmount(60);
  frames(40);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "barrack_exchange_popup.png"), p)) << "the popup";
}

}  // namespace
