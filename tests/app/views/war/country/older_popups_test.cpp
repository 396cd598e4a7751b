// The force breakdown, the country picker and the noble title table: rows
// by city level without capitals or cities without template, totals of the
// player's country; button ids by capital or by place, the chosen one
// pulsing, the close button and the confirmation; a row per title icon
// without the commoners, amounts per level with the player's column lit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/war/country/uiwarcountrypopups.hpp"
#include "core/callable.hpp"
#include "tests/app/views/war/country/older_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UIWarCountryForce;
using war::country::UIWarCountrySelect;
using war::country::UIWarCountryWork;

// Opens the force breakdown, the country picker and the noble title table over test records, and
// checks them by the text, colour, opacity and position of their nodes. Tests that need particular
// cities, countries or level records put them in place before opening a view, and open a second
// view to see the effect of a later change. Table rows are read from the first child of a cell.
// The picker reports its result through a callback that appends to a vector owned by the test. The
// picture tests skip themselves when no GL context can be made.
class OlderPopups : public OlderViews {
 protected:
  std::vector<std::vector<std::string>> rowTexts(app::UtilTableView* list, std::vector<const char*> names) {
    std::vector<std::vector<std::string>> out;
    for (std::size_t i = 0; list && i < list->getNumberOfCells(); ++i) {
      engine::ui::TableViewCell* cell = list->cellAtIndex(i);
      std::vector<std::string> row;
      engine::Node* view = cell && !cell->getChildren().empty() ? cell->getChildren()[0].get() : nullptr;
      for (const char* n : names) row.push_back(view ? text(bound(*view, n)) : "<none>");
      out.push_back(row);
    }
    return out;
  }
  // The callback keeps the raw pointer, so the vector must outlive the picker. An argument that is
  // no number is recorded as -1, which matches no country and so shows up in a comparison.
  UIWarCountrySelect& picker(double start, bool closable, std::vector<double>* chosen) {
    const Value done(core::function([chosen](core::Args a) {
      chosen->push_back(core::arg(a, 0).numberOr(-1));
      return Value();
    }));
    return make<UIWarCountrySelect>(UIWarCountrySelect::kViewName,
                                    {Value(scene_), Value(start), done, Value(closable)});
  }
  // Widens the channels to int so that colours compare as tuples and a failed check prints
  // numbers.
  static std::tuple<int, int, int> rgb(engine::Color3B c) { return {c.r, c.g, c.b}; }
};

// The second number of a city is the country holding it, and the player belongs to country 1. Of
// its four cities 101 and 999 drop out, leaving one of level 1 and one of level 2: 100 + 200 =
// 300. The force column is the worth of a single city, which is why level 4 shows 400 beside a
// count of 0.
TEST_F(OlderPopups, TheForceBreakdownByCityLevel) {
  // 101 is a capital here; 999 has no war-map template.
  cities({{101, 1, 0}, {1500, 2, 0}, {1303, 1, 0}, {1102, 1, 0}, {1104, 2, 0}, {1203, 2, 0}, {999, 1, 0}});
  UIWarCountryForce& f = make<UIWarCountryForce>(UIWarCountryForce::kViewName, {Value(scene_)});
  EXPECT_EQ(
      rowTexts(f.table(), {"lbLevel", "lbForce", "lbOccupyAmt"}),
      (std::vector<std::vector<std::string>>{{"1级城", "100", "1"}, {"2级城", "200", "1"}, {"4级城", "400", "0"}}));
  EXPECT_EQ(text(bound(f, "lbCityAmt")), "占领城池：2") << "capital and untemplated city left out";
  EXPECT_EQ(text(bound(f, "lbForce")), "国家势力：300");
  // Rows run downwards, so the first has the larger y; the difference is the row height.
  EXPECT_FLOAT_EQ(f.table()->cellAtIndex(0)->getPosition().y - f.table()->cellAtIndex(1)->getPosition().y, 50);

  // Moves the player to country 3, which holds none of the cities; the totals fall to 0 while the
  // rows, built from the cities of every country, remain.
  push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(3)}}}});
  UIWarCountryForce& none = make<UIWarCountryForce>(UIWarCountryForce::kViewName, {Value(scene_)});
  EXPECT_EQ(text(bound(none, "lbCityAmt")), "占领城池：0");
  EXPECT_EQ(text(bound(none, "lbForce")), "国家势力：0");
  EXPECT_EQ(none.table()->getNumberOfCells(), 3u) << "levels held by others keep their rows";
  tap(bound(none, "btClose"));
  frames(30);
  EXPECT_FALSE(none.getParent());
}

// The lists' positions are values a list may be handed again; one that is
// no index of the rows (negative, fractional, NaN, huge, past the end)
// leaves its cell undrawn instead of reading past the rows.
TEST_F(OlderPopups, APositionThatIsNoRowIndexLeavesItsCellUndrawn) {
  cities({{1500, 2, 0}, {1303, 1, 0}});
  countries({{1, 2, 0, 101}});
  UIWarCountryForce& f = make<UIWarCountryForce>(UIWarCountryForce::kViewName, {Value(scene_)});
  UIWarCountryWork& w = make<UIWarCountryWork>(UIWarCountryWork::kViewName, {Value(scene_)});
  // Only 0 is a usable index. NaN and values as large as 1e300 have no defined conversion to an
  // integer in C++, so the range has to be checked before any cast, not after it.
  const std::vector<Value> hostile = {Value(0),     Value(-1),     Value(2.5), Value(std::nan("")),
                                      Value(1e300), Value(-1e300), Value(1e6)};
  // Copied before UpdateData replaces the positions, to compare with the same row drawn again.
  const std::vector<std::string> firstForce = rowTexts(f.table(), {"lbLevel", "lbForce"})[0];
  const std::string firstTitle = text(bound(*w.table()->cellAtIndex(0)->getChildren()[0], "lbName"));
  app::TableViewUtil::UpdateData(*f.table(), hostile);
  app::TableViewUtil::UpdateData(*w.table(), hostile);
  // A position that is no index still gets a cell; it is only left undrawn, so the count equals
  // the number of positions.
  ASSERT_EQ(f.table()->getNumberOfCells(), hostile.size());
  EXPECT_EQ(rowTexts(f.table(), {"lbLevel", "lbForce"})[0], firstForce) << "position 0 is still drawn";
  EXPECT_EQ(text(bound(*w.table()->cellAtIndex(0)->getChildren()[0], "lbName")), firstTitle);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

TEST_F(OlderPopups, ThePickersButtonsByCapitalOrByPlace) {
  std::vector<double> chosen;
  // With three records for three buttons, button i takes the country whose homeCity is i: capital
  // 1 belongs to country 2, capital 2 to country 3 and capital 3 to country 1.
  countries({{1, 1, 0, 3}, {2, 1, 0, 1}, {3, 1, 0, 2}});
  EXPECT_EQ(picker(1, false, &chosen).ids(), (std::vector<double>{2, 3, 1})) << "as many records as buttons";
  // A fourth record breaks the match in number, so the buttons fall back to ids 1, 2, 3, although
  // capital 1 is now claimed twice.
  push("warcountry", {{4, {{"countryId", Value(4)}, {"homeCity", Value(1)}}}});
  UIWarCountrySelect& p = picker(1, false, &chosen);
  EXPECT_EQ(p.ids(), (std::vector<double>{1, 2, 3})) << "another count: by place";
  EXPECT_EQ(text(bound(*bound(p, "lyCountry", 2), "lbName")), "白虎国");
  EXPECT_TRUE(bound(*bound(p, "lyCountry", 2), "ndFlag")->getChildByName("alliance.uiflag"));
}

TEST_F(OlderPopups, TheChosenCountryPulsesAndTheConfirmationCallsBack) {
  std::vector<double> chosen;
  UIWarCountrySelect& p = picker(2, false, &chosen);
  auto bg = [&](int i) { return bound(*bound(p, "lyCountry", i), "imgBg"); };
  EXPECT_FALSE(shown(bound(p, "btnClose"))) << "no close button unless asked";
  // A pulse rises for 30 frames and falls for 30, so after 15 the opacity lies strictly between
  // the ends.
  frames(15);  // a quarter of a pulse
  EXPECT_GT(bg(2)->getOpacity(), 0);
  EXPECT_LT(bg(2)->getOpacity(), 255);
  EXPECT_EQ(bg(1)->getOpacity(), 0);
  EXPECT_EQ(text(bound(p, "lbNationName")), "白虎国");
  tap(bound(p, "lyCountry", 3));
  EXPECT_EQ(p.chosen(), 3);
  // tap() has already run one frame, so these 29 complete the 30 of the rise.
  frames(29);
  EXPECT_EQ(bg(2)->getOpacity(), 0) << "the old choice stops";
  EXPECT_GT(bg(3)->getOpacity(), 200) << "the new one at full after 0.5 s";
  frames(30);
  EXPECT_LT(bg(3)->getOpacity(), 50) << "and back";
  EXPECT_EQ(text(bound(p, "lbNationName")), "朱雀国");
  tap(bound(p, "btnSelect"));
  // Checked before the closing frames: the callback runs with the tap, not when the picker has
  // gone.
  EXPECT_EQ(chosen, (std::vector<double>{3}));
  frames(30);
  EXPECT_FALSE(p.getParent());

  // 7 matches none of the three buttons, so nothing pulses and the name label shows its fallback
  // text.
  UIWarCountrySelect& odd = picker(7, true, &chosen);
  frames(15);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(bound(*bound(odd, "lyCountry", i), "imgBg")->getOpacity(), 0) << i;
  EXPECT_EQ(text(bound(odd, "lbNationName")), "黑暗军团");
  ASSERT_TRUE(shown(bound(odd, "btnClose")));
  tap(bound(odd, "btnClose"));
  frames(30);
  EXPECT_FALSE(odd.getParent());
  // The same vector served the first picker, so its single 3 must still be the only entry.
  EXPECT_EQ(chosen, (std::vector<double>{3})) << "closing calls nothing";
}

TEST_F(OlderPopups, TheTitleTableByIconWithThePlayersLevelLit) {
  // Country 1, the player's, stands at level 2, so column 2 is the one to be lit.
  countries({{1, 2, 0, 101}});
  UIWarCountryWork& w = make<UIWarCountryWork>(UIWarCountryWork::kViewName, {Value(scene_)});
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < w.table()->getNumberOfCells(); ++i) {
    engine::Node* view = w.table()->cellAtIndex(i)->getChildren()[0].get();
    std::vector<std::string> row{text(bound(*view, "lbName"))};
    // Amount l belongs to country level l; a level without titles for the icon reads "0", not an
    // empty text.
    for (int l = 1; l <= 6; ++l) row.push_back(text(bound(*view, "lbAmt", l)));
    rows.push_back(row);
  }
  // Icon 4 holds 伯爵 at 3 and, at 5, 公爵 replaced by 大公; levels 4 and 6
  // have no titles but the commoners.
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                      {"伯爵", "0", "0", "1", "0", "2", "0"},
                      {"子爵", "0", "1", "2", "0", "0", "0"},
                      {"男爵", "1", "2", "3", "0", "0", "0"},
                  }));
  // Header 1's layout colour lights the player's level, header 2's is the
  // others'.
  const auto lit = std::make_tuple(255, 230, 80);
  const auto plain = std::make_tuple(200, 200, 210);
  EXPECT_EQ(rgb(colour(bound(w, "lbTitle", 2))), lit) << "the player's level";
  // Header 1 starts out in the lit colour from the layout, so it has to be repainted when the
  // player's level is another.
  EXPECT_EQ(rgb(colour(bound(w, "lbTitle", 1))), plain) << "header 1 is not the player's";
  EXPECT_EQ(rgb(colour(bound(w, "lbTitle", 3))), plain);
  engine::Node* row = w.table()->cellAtIndex(0)->getChildren()[0].get();
  EXPECT_EQ(rgb(colour(bound(*row, "lbAmt", 2))), lit);
  EXPECT_EQ(rgb(colour(bound(*row, "lbAmt", 1))), std::make_tuple(255, 255, 255)) << "the amounts' own colour";
  // The first row is icon 4: the rows run from the highest icon down.
  EXPECT_EQ(app::PortraitUtil::PortraitName(bound(*row, "ndIcon")).value_or(""), "icon/nation/noble4.png");
  EXPECT_FLOAT_EQ(w.table()->cellAtIndex(0)->getPosition().y - w.table()->cellAtIndex(1)->getPosition().y, 54);

  // Country 3 has no record here and so no level. All 11 headers must turn plain, header 1
  // included, and the amounts keep their own white.
  push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(3)}}}});
  UIWarCountryWork& none = make<UIWarCountryWork>(UIWarCountryWork::kViewName, {Value(scene_)});
  for (int l = 1; l <= 11; ++l) EXPECT_EQ(rgb(colour(bound(none, "lbTitle", l))), plain) << l;
  engine::Node* first = none.table()->cellAtIndex(0)->getChildren()[0].get();
  EXPECT_EQ(rgb(colour(bound(*first, "lbAmt", 2))), std::make_tuple(255, 255, 255)) << "no column lit";
}

TEST_F(OlderPopups, TheGamesOwnLevelRecordsGiveNoTitleRows) {
  // The shipped records hold a number in `work`.
  std::ifstream in(GAME_SOURCE_DIR "/config/war/countrywork/1");
  std::stringstream shipped;
  shipped << in.rdbuf();
  // Replaces the fixture text that SetUp put under the same path, before the view is opened.
  file("config/war/countrywork/1", shipped.str());
  countries({{1, 3, 0, 101}});
  UIWarCountryWork& w = make<UIWarCountryWork>(UIWarCountryWork::kViewName, {Value(scene_)});
  // A number where a list is expected counts as no titles: the table comes up empty, and nothing
  // is logged as an error.
  EXPECT_EQ(w.table()->getNumberOfCells(), 0u);
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(OlderPopups, PictureOfTheTitleTable) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  countries({{1, 3, 0, 101}});
  UIWarCountryWork& w = make<UIWarCountryWork>(UIWarCountryWork::kViewName, {Value(scene_)});
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "older_title_table.png");
  // Checks that the list left something in the picture; the image is not compared with a stored
  // one.
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(w, "lyList")));
}

}  // namespace
}  // namespace countryviewtest

namespace countryviewtest {
namespace {

using app::nodebits::bound;

// Opens four screens by their registered names, through the common base type, so that one loop can
// picture them all.
TEST_F(OlderPopups, PicturesOfTheRewardsSeasonForceAndPicker) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  countries({{1, 3, 0, 1}, {2, 1, 0, 2}, {3, 1, 0, 3}});
  cities({{1102, 1, 0}, {1103, 1, 0}, {1500, 2, 0}});
  struct Shot {
    const char* view;
    std::vector<Value> args;
    const char* file;
    // Name of the node that must have left something in the picture.
    const char* drawn;
  };
  std::vector<double> chosen;
  // The picker is never confirmed here, so its callback does nothing.
  const Value done(core::function([](core::Args) { return Value(); }));
  // The level 3 template is fetched while this list is built, after the records above are in
  // place.
  const std::vector<Shot> shots = {
      {"war.uiwarcountryreward",
       {Value(scene_), war().GetCountryWorkTmpl(3), Value(2), Value(1), Value("dropId"), Value("dropList")},
       "older_rewards.png",
       "lyList"},
      {"war.uinationmainreward", {Value(scene_)}, "older_season.png", "skName"},
      {"war.uiwarcountryforce", {Value(scene_)}, "older_force.png", "lyList"},
      {"war.uiwarcountryselect", {Value(scene_), Value(2), done, Value(true)}, "older_select.png", "btnSelect"},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.view);
    auto& v = make<app::ViewBase>(s.view, s.args);
    frames(30);
    const engine::render::Image shot = testsupport::shootPicture(made, s.file);
    EXPECT_TRUE(testsupport::drawnOver(shot, *bound(v, s.drawn)));
    // The view is removed and a frame run before the next opens, so that no picture shows two
    // screens.
    v.removeFromParent();
    frames(1);
  }
}

}  // namespace
}  // namespace countryviewtest
