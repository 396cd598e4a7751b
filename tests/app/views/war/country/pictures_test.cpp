// The nation panel as a player sees it: one picture per tab of its own
// (my country, the feed, the chariots), the locked exchange tab's bar, and
// the announcement editor over the panel.

#include <gtest/gtest.h>

#include "app/controls/component/richtext.hpp"
#include "app/views/alliance/uifeedcells.hpp"
#include "app/views/alliance/uimaincommunicate.hpp"
#include "app/views/war/country/uicountrymine.hpp"
#include "tests/app/views/war/country/country_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountry;

// Calls f for each node of type V in the tree, the root included, a parent before its children and
// siblings in child order. V has to be named at each recursive call, since it cannot be deduced. f
// should leave the tree as it is while the walk goes on.
template <class V, class F>
void forEachOf(engine::Node& n, const F& f) {
  if (auto* v = dynamic_cast<V*>(&n)) f(*v);
  for (const core::Ref<engine::Node>& c : n.getChildren()) forEachOf<V>(*c, f);
}
// The first match in the walk's order, or null if there is none. The walk does not stop at a
// match; later ones are passed over because found is already set.
template <class V>
V* firstOf(engine::Node& n) {
  V* found = nullptr;
  forEachOf<V>(n, [&](V& v) { found = found ? found : &v; });
  return found;
}

// Seeds one full set of records before a panel is made, so that each tab has something to draw
// when its picture is taken.
class CountryPictures : public CountryViews {
 protected:
  void SetUp() override {
    // The base is set up first, because the pushes below go through it.
    CountryViews::SetUp();
    push("wartime", {{1, {{"warTmplId", Value(1)}, {"oreLevel", Value(1)}, {"startTime", Value(kNoon - 3600)}}}});
    push("warcountry", {{1,
                         {{"countryId", Value(1)},
                          {"level", Value(3)},
                          {"force", Value(260)},
                          {"homeCity", Value(101)},
                          {"desc", Value("本周六晚八点集合攻打白虎城，请各位将军准时上线，听从国王号令。[3]")}}}});
    // All three cities belong to country 1, and 101 is the home city named in its record above.
    cities({{101, 1, 0}, {103, 1, 0}, {102, 1, 0}});
    joiner(3, 1, 2, 101);
    silver(150);
    embassy(1);
    office(1);
    push("warplyPowerCity", {{1, {{"cityId", Value(101)}}}, {2, {{"cityId", Value(103)}}}});
    push("countryRed", {{1,
                         {{"countryId", Value(1)},
                          {"time", Value(t(4000))},
                          {"sendPlayerName", Value("铁狼")},
                          {"sendPlayerWorkId", Value(1)}}}});
    // Two lines, one by another player and one by the player, which is the number of talk cells
    // the feed test counts.
    push("talk", {{1,
                   {{"type", Value(3)},
                    {"time", Value(t(300))},
                    {"talkPlayerId", Value(7)},
                    {"talkPlayerName", Value("疾风")},
                    {"content", Value("今晚集合<b>攻城</b>[5]")}}},
                  {2,
                   {{"type", Value(3)},
                    {"time", Value(t(120))},
                    {"talkPlayerId", Value(kPlayer)},
                    {"talkPlayerName", Value("我")},
                    {"content", Value("收到，准时上线")}}}});
    push("player", {{kPlayer,
                     {{"playerId", Value(kPlayer)},
                      {"warGuide", Value(3)},
                      {"gold", Value(1200)},
                      {"coin", Value(53000)},
                      {"silver", Value(150)},
                      {"honor", Value(80)}}}});
  }
};

TEST_F(CountryPictures, EachTabOfItsOwn) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // One panel serves all three pictures. tabView() gives the tab shown at the moment, so each
  // picture is checked before the next tab is selected.
  UICountry& p = panel();
  frames(3);
  const engine::render::Image mine = testsupport::shootPicture(made, "nation_mine.png");
  EXPECT_TRUE(testsupport::drawnOver(mine, *bound(*p.tabView(), "lyDescBg")));
  EXPECT_TRUE(testsupport::drawnOver(mine, *bound(p, "resource")));
  p.selectTab(Value(3));
  frames(4);
  // Stops here if the tab did not change, since the lookups below would otherwise search another
  // tab's nodes.
  ASSERT_EQ(p.tabIndex(), 3);
  const engine::render::Image feed = testsupport::shootPicture(made, "nation_communicate.png");
  EXPECT_TRUE(testsupport::drawnOver(feed, *bound(*p.tabView(), "btChat")));
  // The alliance's own cells draw the rows: the packet's button and the
  // talk lines' text.
  auto* red = firstOf<alliance::UINodeRed>(*p.tabView());
  // The next line dereferences the cell, so a missing one has to end the test here.
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(testsupport::drawnOver(feed, *bound(*red, "btnAction")));
  int talks = 0;
  forEachOf<alliance::UINodeTalk>(*p.tabView(), [&](alliance::UINodeTalk& t) {
    ++talks;
    // A failed assertion inside the lambda leaves just this call, not the test. It protects the
    // dereference below, and the cell has been counted already.
    ASSERT_NE(t.text(), nullptr);
    EXPECT_TRUE(testsupport::drawnOver(feed, *t.text()));
  });
  // Without this count a feed with no talk cells would pass, as the checks in the lambda would not
  // have run.
  EXPECT_EQ(talks, 2);
  p.selectTab(Value(5));
  frames(3);
  ASSERT_EQ(p.tabIndex(), 5);
  const engine::render::Image car = testsupport::shootPicture(made, "nation_chariot.png");
  EXPECT_TRUE(testsupport::drawnOver(car, *bound(*bound(*p.tabView(), "lyCar", 2), "btUpgrade")));
}

TEST_F(CountryPictures, TheExchangeTabAndTheEditor) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Opens the function before the panel is made, because the panel goes to tab 8 as it is built.
  testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryWarShop};
  UICountry& p = panel({Value(8)});
  frames(3);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_exchange.png");
  // This tab is judged by its own resource bar, not by the one checked on the my-country tab.
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(p, "resourceExchange")));
  // Returns to the my-country tab first, so the editor is pictured over that page.
  p.selectTab(Value(1));
  frames(1);
  auto& editor = make<war::country::UICountryEditDesc>(war::country::UICountryEditDesc::kViewName,
                                                       {Value(scene_), Value("本周六晚八点集合")});
  // The editor gets 30 frames before its picture, against 3 for a tab, and its confirm button must
  // then be drawn.
  frames(30);
  const engine::render::Image edit = testsupport::shootPicture(made, "nation_editannounce.png");
  EXPECT_TRUE(testsupport::drawnOver(edit, *bound(editor, "btSure")));
}

}  // namespace
}  // namespace countryviewtest
