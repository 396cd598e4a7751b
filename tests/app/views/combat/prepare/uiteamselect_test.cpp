// The team picker: the centred row of cards, a card's snapshot of its team
// (short counts, greyed empty stacks, an empty card for a team gone), a
// card's pick then close, the cancel button, and taps outside it.

#include <gtest/gtest.h>

#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/prepare/uiteamselect.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "tests/app/views/combat/prepare/prepare_fixture.hpp"
#include "tests/support/touches.hpp"

namespace {

using combatprepare::UITeamSelect;
using combatprepare::UITeamSelectNode;

// The unit changes only above a limit: 1000 stays "1000" and 1001 becomes "1.0K"; 1000000 is still
// "1000.0K" and 1000001 becomes "1.0M".
TEST(ShortCount, BothLimitsAreStrict) {
  struct Case {
    double count;
    const char* text;
  } cases[] = {{999, "999"}, {1000, "1000"}, {1001, "1.0K"}, {1000000, "1000.0K"}, {1000001, "1.0M"}, {0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(soldier::amountText(c.count), c.text) << c.count;
}

// Opens the picker directly with a list of team ids and a pick function that records its argument,
// so a test can tell a pick from a mere close.
class TeamPicker : public preparetest::PrepareFixture {
 protected:
  // Ids go in unchecked, so a test can pass one that has no team. A pick without a number would be
  // recorded as 0.
  UITeamSelect& openPicker(std::vector<double> ids) {
    std::vector<core::Value> list;
    for (double id : ids) list.push_back(core::Value(id));
    core::Value pick(core::function([this](core::Args a) {
      picked.push_back(core::arg(a, 0).numberOr(0));
      return core::Value();
    }));
    auto& v = make<UITeamSelect>(UITeamSelect::kViewName, {core::Value(core::Ref<core::HostObject>(scene_.get())),
                                                           combatprepare::listValue(list), pick});
    frames(30);
    return v;
  }
  static bool closing(UITeamSelect& v) { return app::SecondaryView::isClosing(&v); }
  std::vector<double> picked;
};

TEST_F(TeamPicker, CardsStandCentredTheirBackgroundWidthAndTenApart) {
  for (double id : {11, 12, 13}) team(id, id - 10, 50);
  // Cards are 210 wide with a gap of 10, so their centres stand 220 apart around 0: two cards at
  // -110 and 110, three at -220, 0 and 220.
  struct Case {
    std::vector<double> ids;
    std::vector<float> xs;
  } cases[] = {{{11}, {0}}, {{11, 12}, {-110, 110}}, {{11, 12, 13}, {-220, 0, 220}}};
  for (const Case& c : cases) {
    UITeamSelect& v = openPicker(c.ids);
    ASSERT_EQ(v.cards().size(), c.xs.size());
    ASSERT_EQ(at(*v.cards()[0], "panelBG")->getContentSize().width, 210);
    for (std::size_t i = 0; i < c.xs.size(); ++i) EXPECT_EQ(v.cards()[i]->getPosition().x, c.xs[i]) << i;
    v.close();
    frames(30);
  }
}

TEST_F(TeamPicker, ACardShowsItsTeamAndAGoneTeamIsEmpty) {
  team(11, 1, 1000001);
  // A stack of 0 still exists, so it shows "0" in grey. Slot 4 has no stack at all and its count
  // is hidden.
  stackRow(111, 11, 2, 2101, 1, 0);
  stackRow(112, 11, 3, 3101, 1, 1001);
  // Id 99 has no team; it still gets a card, with its information hidden.
  UITeamSelect& v = openPicker({11, 99});
  ASSERT_EQ(v.cards().size(), 2u);
  UITeamSelectNode& card = *v.cards()[0];
  EXPECT_TRUE(visible(at(card, "nodeInfo")));
  EXPECT_EQ(textOf(at(*at(card, "nodeSoldier", 1), "labelCount")), "1.0M");
  EXPECT_EQ(textOf(at(*at(card, "nodeSoldier", 2), "labelCount")), "0");
  EXPECT_EQ(textOf(at(*at(card, "nodeSoldier", 3), "labelCount")), "1.0K");
  EXPECT_TRUE(app::ColorUtil::isGray(*at(card, "nodeSoldier", 2)));
  EXPECT_FALSE(app::ColorUtil::isGray(*at(card, "nodeSoldier", 3)));
  EXPECT_FALSE(visible(at(*at(card, "nodeSoldier", 4), "labelCount")));
  EXPECT_EQ(textOf(at(card, "labelLevel")), "Lv.3");
  EXPECT_FALSE(visible(at(*v.cards()[1], "nodeInfo")));
}

TEST_F(TeamPicker, ACardPicksThenClosesCancelOnlyClosesOutsideDoesNothing) {
  team(11, 1, 50);
  team(12, 2, 50);
  UITeamSelect& v = openPicker({11, 12});
  // The point lies outside the cards and must neither pick nor close.
  engine::Director::instance().eventDispatcher().tap({5, 5});
  frames(30);
  EXPECT_FALSE(closing(v));
  EXPECT_TRUE(picked.empty());
  tap(at(*v.cards()[1], "panelBG"));
  // The card hands over its own team id, and the picker is closing by the time the tap returns.
  EXPECT_EQ(picked, std::vector<double>{12});
  EXPECT_TRUE(closing(v));

  UITeamSelect& w = openPicker({11});
  tap(at(w, "btnCancel"));
  EXPECT_TRUE(closing(w));
  // Still just the pick from the first picker: cancelling closes without calling the pick
  // function.
  EXPECT_EQ(picked, std::vector<double>{12});
}

}  // namespace
