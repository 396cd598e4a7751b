// The academy draw result popup: the entries laid out and revealed one by
// one (by the shipped reveal skeleton) with the button row hidden meanwhile, the two buttons' prices and
// requests, a reply's drops shown in place of the earlier ones, and the
// logs and dead buttons without the academy record.

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/barrack/barrackdrawresult.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/barrack/barrack_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/touches.hpp"

namespace {

using barrack::BarrackDrawResult;
using core::Value;
namespace tag = native::MSG_TAG;

class DrawResult : public barracktest::AcademyViews {
 protected:
  void SetUp() override {
    AcademyViews::SetUp();
    for (const char* icon : {"icon/currency/gold.png", "icon/currency/crystal.png", "icon/currency/coin.png"})
      writePng(icon);
    row("player", 1, {{"gold", Value(10000)}, {"crystal", Value(10000)}, {"level", Value(30)}});
  }
  static Value drops(std::vector<std::tuple<double, double, double>> list) {
    auto t = core::Table::make();
    for (const auto& [type, param, amount] : list)
      t->push(Value(core::Table::map({{"type", Value(type)}, {"param", Value(param)}, {"amount", Value(amount)}})));
    return Value(t);
  }
  BarrackDrawResult& popup(Value first, int currency = currency::CURRENCY_TYPE::RMB) {
    return make<BarrackDrawResult>(BarrackDrawResult::kViewName,
                                   {Value(scene_), first, Value(3), Value(currency), Value(257), Value(2400)});
  }
  static bool rowShown(BarrackDrawResult& p) { return visible(app::ViewUtil::BoundNode(p, "ndButton")); }
};

TEST_F(DrawResult, EntriesAreRevealedOneByOneWithTheButtonsHidden) {
  row("barrack", 1, {{"freeTime", Value(0)}, {"halfChance", Value(0)}});
  auto& p =
      popup(drops({{4, 1101, 1}, {4, 1501, 1}, {1, 2, 500}, {4, 1102, 2}, {4, 1103, 1}, {4, 1104, 1}, {4, 1105, 1}}));
  const auto nodes = p.nodes();
  ASSERT_EQ(nodes.size(), 7u);
  // The first entry is being revealed: the others and the buttons wait.
  EXPECT_EQ(p.waiting(), 6u);
  EXPECT_FALSE(rowShown(p));
  EXPECT_TRUE(nodes[0]->isVisible());
  for (std::size_t i = 1; i < nodes.size(); ++i) EXPECT_FALSE(nodes[i]->isVisible()) << i;
  EXPECT_EQ(app::PortraitUtil::SkeletonName(app::ViewUtil::BoundNode(*nodes[0], "nodeskeleton")), "Effect01")
      << "an item of quality 2";
  std::size_t waited = p.waiting();
  for (int i = 0; i < 2000 && p.waiting() > 0; ++i) {
    // The skeleton and its picture load on workers: both land before the frame.
    testsupport::settleLoads();
    frames(1);
    ASSERT_LE(p.waiting(), waited) << "one after another";
    waited = p.waiting();
  }
  for (int i = 0; i < 200; ++i) {
    // The skeleton and its picture load on workers: both land before the frame.
    testsupport::settleLoads();
    frames(1);
  }
  EXPECT_EQ(p.waiting(), 0u);
  EXPECT_TRUE(rowShown(p)) << "once every entry is shown";
  for (auto* n : nodes) EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(app::PortraitUtil::SkeletonName(app::ViewUtil::BoundNode(*nodes[1], "nodeskeleton")), "Effect02")
      << "an item of quality 3";
  EXPECT_EQ(app::PortraitUtil::SkeletonName(app::ViewUtil::BoundNode(*nodes[2], "nodeskeleton")), "Effect03")
      << "a currency";
  // Five a row, the second row under the first two columns.
  EXPECT_LT(nodes[0]->getPosition().x, nodes[4]->getPosition().x);
  EXPECT_EQ(nodes[5]->getPosition().x, nodes[0]->getPosition().x);
  EXPECT_GT(nodes[0]->getPosition().y, nodes[5]->getPosition().y);
  EXPECT_EQ(nodes[0]->getPosition().x, -nodes[4]->getPosition().x) << "centred";
  // A currency shows its amount, an item its name.
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*nodes[2], "labelAmount")), "x500");
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(*nodes[2], "labelName")));
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(*nodes[0], "labelName")));
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(*nodes[0], "labelAmount")));
}

TEST_F(DrawResult, TheButtonsShowAndSendTheirPricesAndFlags) {
  struct Case {
    const char* what;
    int currency;
    double freeTime, halfChance;
    const char* single;
    const char* flags;  // premium, half
  } cases[] = {
      {"premium within the half time", currency::CURRENCY_TYPE::RMB, -600, 1, "129", "1,1"},
      {"premium without a chance", currency::CURRENCY_TYPE::RMB, -600, 0, "257", "1,0"},
      {"crystal", currency::CURRENCY_TYPE::Crystal, -600, 1, "257", "0,0"},
  };
  for (const Case& c : cases) {
    wire.trace.clear();
    row("barrack", 1, {{"freeTime", Value(now_ + c.freeTime)}, {"halfChance", Value(c.halfChance)}});
    auto& p = popup(drops({{4, 1101, 1}}), c.currency);
    engine::Node* ten = app::ViewUtil::BoundNode(p, "btnDraw", 1);
    engine::Node* one = app::ViewUtil::BoundNode(p, "btnDraw", 2);
    ASSERT_TRUE(ten && one);
    EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*ten, "labelPrice")), "2400") << c.what;
    EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*one, "labelPrice")), c.single) << c.what;
    p.pressDraw(false);
    p.pressDraw(true);  // the first is still awaited: nothing more is sent
    EXPECT_EQ(sent(tag::Home_BarrackDraw), (std::vector<std::string>{std::to_string(tag::Home_BarrackDraw) + "[3," +
                                                                     std::string(c.flags).substr(0, 1) + ",0," +
                                                                     std::string(c.flags).substr(2) + "]"}))
        << c.what;
    // The reply's drops take the place of the earlier ones.
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Home_BarrackDraw);
    for (double f : {2.0, 4.0, 1102.0, 1.0, 4.0, 1103.0, 1.0}) m->WriteNumber(f);
    wire.serverSends(m);
    frames(1);
    EXPECT_EQ(p.nodes().size(), 2u) << c.what;
    testsupport::tapMiddle(*app::ViewUtil::BoundNode(p, "btnClose"));
    frames(30);
  }
}

TEST_F(DrawResult, AReplyOfNoEntriesEmptiesTheGridAndKeepsTheButtons) {
  row("barrack", 1, {{"freeTime", Value(0)}, {"halfChance", Value(0)}});
  auto& p = popup(drops({{4, 1101, 1}, {4, 1102, 1}}));
  p.pressDraw(true);
  EXPECT_EQ(sent(tag::Home_BarrackDraw),
            (std::vector<std::string>{std::to_string(tag::Home_BarrackDraw) + "[3,1,1,0]"}));
  auto m = native::QelNetMsg::create();
  m->WriteType(tag::Home_BarrackDraw);
  m->WriteNumber(0);
  wire.serverSends(m);
  frames(1);
  EXPECT_TRUE(p.nodes().empty());
  EXPECT_TRUE(rowShown(p));
}

TEST_F(DrawResult, WithoutTheAcademyRecordNothingShowsAndTheButtonsDoNothing) {
  auto& p = popup(drops({{4, 1101, 1}}));
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("can't find barrack level:3 data"), std::string::npos) << errors[0];
  EXPECT_TRUE(p.nodes().empty());
  p.pressDraw(false);
  EXPECT_TRUE(sent(tag::Home_BarrackDraw).empty());
}

TEST_F(DrawResult, PictureOfSevenEntries) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  row("barrack", 1, {{"freeTime", Value(now_ - 600)}, {"halfChance", Value(1)}});
  auto& p =
      popup(drops({{4, 1101, 1}, {4, 1501, 1}, {1, 2, 500}, {4, 1102, 2}, {4, 1103, 1}, {4, 1104, 1}, {4, 1105, 1}}));
  for (int i = 0; i < 2000 && (p.waiting() > 0 || !rowShown(p)); ++i) {
    // The skeleton and its picture load on workers: both land before the frame.
    testsupport::settleLoads();
    frames(1);
  }
  frames(30);
  const auto shot = testsupport::shootPicture(made, "barrack_draw_result.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *p.nodes().front()));
}

}  // namespace
