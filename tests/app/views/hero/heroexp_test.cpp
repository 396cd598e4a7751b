// The experience popup: short experience texts, a tap that uses one book,
// a hold that counts up to the stock, the stop one level below the lord,
// the lord's level greying every slot, and slot 3 hidden without stock.

#include <gtest/gtest.h>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/hero/uiherocommonnode.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace {

using core::Value;
using heroview::UIHeroCommonNode;

// Drives the popup by press(), release() and frames. What it sends is read from the wire, and what
// it reports while counting from previews.
class HeroExp : public heroviewtest::HeroViewFixture {
 protected:
  void TearDown() override {
    if (popup) popup->removeFromParent();
    popup = nullptr;
    HeroViewFixture::TearDown();
  }
  // Hero 1 of quality 3 at level, the lord at lord, stock of each book
  // (2101, 2102, 2103).
  UIHeroCommonNode& open(double level, double lord, std::array<double, 3> stock, double exp = 0) {
    // The rows are written before the popup is made and told its hero, so its first drawing
    // already sees the lord's level and the stock.
    row("player", 1, {{"level", Value(lord)}});
    row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(level)}, {"exp", Value(exp)}});
    // A stock of 0 writes no item row at all, so an empty slot is tested as a missing item and not
    // as a stack of 0. Index 2 becomes item 3 of template 2103.
    for (int i = 0; i < 3; ++i)
      if (stock[i] > 0) row("item", i + 1, {{"tmplId", Value(2101 + i)}, {"stack", Value(stock[i])}});
    auto onPreview = core::function([this](core::Args a) {
      // Arguments 1 and 2 are the previewed level and the experience within it, kept as a pair in
      // that order.
      previews.push_back({core::arg(a, 1).numberOr(0), core::arg(a, 2).numberOr(0)});
      return Value();
    });
    popup = &make<UIHeroCommonNode>(UIHeroCommonNode::kViewName, {Value(), Value(onPreview), Value(), Value()});
    // Making the popup does not choose a hero; this call does, by data id and quality.
    popup->OnUpdae(heroviewtest::table({{"dataId", Value(1)}, {"quality", Value(3)}}));
    return *popup;
  }
  std::vector<std::string> sent() const {
    // Drops the leading "sent ", so "sent 912[1,2101,1]" is compared as "912[1,2101,1]".
    std::vector<std::string> out;
    for (const auto& t : wire.trace)
      if (t.starts_with("sent 912[")) out.push_back(t.substr(5));
    return out;
  }
  bool grey(int slot) {
    // A slot that is not bound, or is no widget, counts as not grey.
    auto* w = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*popup, "panel", slot));
    return w && w->getLook() == engine::render::Look::Grey;
  }
  testsupport::Wire wire;
  UIHeroCommonNode* popup = nullptr;
  std::vector<std::pair<double, double>> previews;
};

TEST(HeroExpText, ShortExperience) {
  // The text is cut and not rounded: 1500 stays 1k and 999999 stays 999k, and the M begins exactly
  // at 1000000.
  const std::pair<double, const char*> cases[] = {{999, "999"},     {1000, "1k"},    {1500, "1k"},
                                                  {999999, "999k"}, {1000000, "1M"}, {2500000, "2M"}};
  for (const auto& [e, text] : cases) EXPECT_EQ(UIHeroCommonNode::shortExp(e), text) << e;
}

TEST_F(HeroExp, ATapSendsOneBook) {
  auto& p = open(2, 20, {5, 0, 0});
  p.press(1);
  p.release();
  // The message carries the hero, the book's template and the number of books. No frame runs
  // between press and release, so the press itself accounts for the one book.
  EXPECT_EQ(sent(), (std::vector<std::string>{"912[1,2101,1]"}));
  EXPECT_EQ(p.count(), 0);
}

TEST_F(HeroExp, AHoldCountsUpToTheStockOnePerTick) {
  auto& p = open(2, 20, {3, 0, 0});
  p.press(1);
  frames(7, 0.05f);  // 0.35 s: three ticks
  EXPECT_EQ(p.count(), 3);
  // The third tick takes the last of the three books, and the slot greys while the finger is still
  // down.
  EXPECT_TRUE(grey(1));
  // Another half second of holding must not count past the stock.
  frames(10, 0.05f);
  EXPECT_EQ(p.count(), 3);
  p.release();
  // The whole hold goes out as one message with the total. The item row still says 3, as no reply
  // arrives here, so the slot has its colour back after the release.
  EXPECT_EQ(sent(), (std::vector<std::string>{"912[1,2101,3]"}));
  EXPECT_FALSE(grey(1));
}

TEST_F(HeroExp, OneLevelBelowTheLordThePreviewStopsOneShort) {
  // Level 4 needs 640, level 5 800: a 5000 book fills 4, then 5 to 799.
  auto& p = open(4, 5, {0, 0, 3});
  p.press(3);
  // Read before a frame has run, so the press alone previews one book. Of 5000, 640 finish level
  // 4; the 4360 left would pass level 5 as well, so the preview is held at 800 - 1 = 799.
  EXPECT_EQ(p.previewLevel(), 5);
  EXPECT_EQ(p.previewExp(), 799);
  frames(10, 0.05f);
  // Half a second of holding adds nothing although three books are in stock: the level limit stops
  // the count here, not the stock.
  EXPECT_EQ(p.count(), 1);
  ASSERT_FALSE(previews.empty());
  EXPECT_EQ(previews.back(), (std::pair<double, double>{5, 799}));
  EXPECT_TRUE(grey(1) && grey(2) && grey(3));
}

TEST_F(HeroExp, AtTheLordsLevelEverySlotIsGreyAndTouchesDoNothing) {
  auto& p = open(5, 5, {3, 3, 3});
  EXPECT_TRUE(grey(1) && grey(2));
  // Slot 3 is checked for being hidden and not for being grey: it is not shown here even with
  // three books in stock.
  EXPECT_FALSE(shown(p, "panel_3"));
  EXPECT_TRUE(shown(p, "lblimitText"));
  EXPECT_FALSE(shown(p, "lbinfo"));
  p.press(1);
  p.release();
  EXPECT_TRUE(sent().empty());
}

TEST_F(HeroExp, SlotThreeWithoutStockHidesAndTheOthersShift) {
  auto& p = open(2, 20, {1, 1, 0});
  engine::Node* first = app::ViewUtil::BoundNode(p, "panel", 1);
  // Taken while slot 3 is hidden, so it is the shifted place; the last check expects the slot to
  // move back by kShift from here.
  const float x = first->getPosition().x;
  EXPECT_FALSE(app::ViewUtil::BoundNode(p, "panel", 3)->isVisible());
  // The stock has to be written before the hero row, because the redraw that the hero row sets off
  // is what reads it.
  row("item", 3, {{"tmplId", Value(2103)}, {"stack", Value(1)}});
  row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(2)}});  // the hero table redraws
  EXPECT_TRUE(app::ViewUtil::BoundNode(p, "panel", 3)->isVisible());
  EXPECT_FLOAT_EQ(first->getPosition().x, x - UIHeroCommonNode::kShift);
}

}  // namespace
