// The season gates: the country choice, the allocation wait and the two
// notices, alone and through the war gate.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/views/war/uiwarseasonnotice.hpp"
#include "app/views/war/uiwarselectcountry.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "tests/app/views/war/season/season_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace seasontest;
using war::UIWarSelectCountry;
using war::UIWarWaitSeason;

// The numeric fields of a tag's records in a shipped scenario, by dataId.
std::vector<std::pair<double, campaignmaptest::Fields>> scenarioRows(const std::string& scenario, const char* tag) {
  // The macro is a string literal joined to the path when compiling, so the file is found whatever
  // directory the test runs in.
  std::ifstream in(GAME_SOURCE_DIR "/tools/localserver/scenarios/" + scenario);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const core::Decoded<core::Document> doc = core::readJson(text, scenario);
  std::vector<std::pair<double, campaignmaptest::Fields>> out;
  // ADD_FAILURE records the failure and goes on, because the fatal ASSERT macros cannot be used in
  // a function that returns a value. The caller gets an empty list and has to check its size.
  if (!doc.ok()) {
    ADD_FAILURE() << doc.errorText();
    return out;
  }
  const core::Value rows = app::recordField(app::recordField(app::recordField(doc->root, "playerdata"), "rows"), tag);
  // A tag the scenario does not have gives an empty list and no failure.
  if (!rows.isTable()) return out;
  for (const core::Value& row : rows.asTable().arrayPart()) {
    campaignmaptest::Fields fields;
    row.asTable().forEach([&](const core::Value& k, const core::Value& v) {
      if (v.isNumber()) fields[core::toDisplayText(k)] = v;
    });
    out.push_back({app::numberField(row, "dataId"), fields});
  }
  return out;
}

// Opens the gates' views straight from the app and feeds them records and replies. The views get
// the scene and closer(), so the inherited closed counts how often a gate ran its close function.
class SeasonGates : public SeasonViews {
 protected:
  // The reference is good while the popup is in the scene; after CloseAll and its frames it must
  // not be used. No counts have arrived at this point, so the slots still show their first state.
  UIWarSelectCountry& choice() {
    const Value args[] = {sceneValue(), closer()};
    core::Ref<app::ViewBase> v = app_->createView(UIWarSelectCountry::kViewName, core::Args(args, 2));
    frames(30);
    return *dynamic_cast<UIWarSelectCountry*>(v.get());
  }
  // The counts arrive as records, then the info reply.
  void counts(const std::vector<std::pair<double, double>>& amounts) {
    // The record ids run from 1 in the order given and have nothing to do with the country. Tests
    // that clear the counts between cases delete by these ids.
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    double id = 1;
    for (const auto& [country, amount] : amounts)
      rows.push_back({id++, {{"countryId", Value(country)}, {"amount", Value(amount)}}});
    push("camCountryInfo", rows);
    // The reply carries no fields. It tells the popup to read the records, so it has to come after
    // them.
    reply(native::MSG_TAG::War_SelectCountryInfo, {});
  }
  // One value per slot in slot order: index 0 is slot 1.
  std::vector<bool> selectable(const UIWarSelectCountry& v) {
    std::vector<bool> out;
    for (const auto& s : v.slots()) out.push_back(s.selectable);
    return out;
  }
  std::vector<double> ids(const UIWarSelectCountry& v) {
    std::vector<double> out;
    for (const auto& s : v.slots()) out.push_back(s.countryId);
    return out;
  }
  // Four home places naming their capitals 101 to 401; capital k00 + 1
  // is country k % 4 + 1.
  void fourCapitals() {
    // With the capitals turned by one, slots 1 to 4 get the countries 2, 3, 4 and 1. No slot
    // number equals its country, so code that mixes up the two fails.
    file("config/place/pkplace",
         R"({[1] = {name = "青龙国", city = 101}, [2] = {name = "白虎国", city = 201},
             [3] = {name = "朱雀国", city = 301}, [4] = {name = "玄武国", city = 401}})");
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    for (int k = 1; k <= 4; ++k)
      rows.push_back({static_cast<double>(k), {{"countryId", Value(k % 4 + 1.0)}, {"homeCity", Value(k * 100 + 1.0)}}});
    push("warcountry", rows);
  }
  std::vector<bool> shownSlots(const UIWarSelectCountry& v) {
    std::vector<bool> out;
    for (const auto& s : v.slots()) out.push_back(s.shown);
    return out;
  }
  // Gives null when the view was not made or is of another type, so callers assert before using
  // it. The scene, not this pointer, keeps the view alive.
  UIWarWaitSeason* wait() {
    const Value args[] = {sceneValue(), closer()};
    core::Ref<app::ViewBase> v = app_->createView(UIWarWaitSeason::kViewName, core::Args(args, 2));
    frames(30);
    return dynamic_cast<UIWarWaitSeason*>(v.get());
  }
};

TEST_F(SeasonGates, SlotsShowCapitalsThenTheCountriesWhoseCapitalTheyAre) {
  // Country 0 is a player without a country, the state in which the choice is offered.
  info(0, 0);
  fourCapitals();
  UIWarSelectCountry& v = choice();
  EXPECT_EQ(ids(v), (std::vector<double>{1, 2, 3, 4})) << "slot k is country k before the reply";
  EXPECT_FALSE(v.chosen());
  // Opening the popup asks for the counts once.
  EXPECT_EQ(sent(native::MSG_TAG::War_SelectCountryInfo), 1u);
  counts({{2, 5}, {3, 2}, {4, 4}, {1, 3}});
  // The reply makes the slots follow the capitals: slot 1 holds city 101, which belongs to country
  // 2.
  EXPECT_EQ(ids(v), (std::vector<double>{2, 3, 4, 1}));
  EXPECT_EQ(v.chosen(), 3) << "the least chosen is preselected";
  EXPECT_EQ(selectable(v), (std::vector<bool>{true, true, true, true})) << "14 choices: all open";
  // ndFlag goes by slot and chosen() by country: country 3 sits in slot 2, so the mark is on the
  // second flag.
  EXPECT_TRUE(shown(bound(*bound(v, "ndFlag", 2)->getChildren()[0], "imgSel")));
  EXPECT_FALSE(shown(bound(*bound(v, "ndFlag", 1)->getChildren()[0], "imgSel")));
}

// The season map's scenario over the shipped home places: the capitals
// 101, 201 and 301 fill the first three slots with their countries, the
// fourth has none; the least chosen shown country is the one sent.
TEST_F(SeasonGates, TheChoiceOverTheShippedSeasonMapsRecords) {
  info(0, 0);
  const auto countries = scenarioRows("warseason.json", "warcountry");
  // Also stops the test when the scenario could not be read, since the list is then empty.
  ASSERT_EQ(countries.size(), 3u);
  push("warcountry", countries);
  UIWarSelectCountry& v = choice();
  push("camCountryInfo", scenarioRows("warseason.json", "camCountryInfo"));
  reply(native::MSG_TAG::War_SelectCountryInfo, {});
  EXPECT_EQ(shownSlots(v), (std::vector<bool>{true, true, true, false}));
  // The hidden fourth slot keeps its first id 4, so the ids alone do not tell which slots are in
  // use; the shown flags do.
  EXPECT_EQ(ids(v), (std::vector<double>{1, 2, 3, 4}));
  for (double k = 1; k <= 3; ++k) {
    EXPECT_TRUE(shown(bound(v, "lyCountry", k))) << k;
    EXPECT_TRUE(shown(bound(v, "ndFlag", k))) << k;
  }
  EXPECT_FALSE(shown(bound(v, "lyCountry", 4)));
  // The slot's name comes from the home place, not from the country record, which was pushed with
  // numbers alone.
  EXPECT_EQ(text(bound(*bound(v, "lyCountry", 2), "lbName")), "白虎国");
  EXPECT_EQ(v.chosen(), 2) << "5, 2 and 4 choices";
  testsupport::tapMiddle(*bound(v, "btSelect"));
  frames(2);
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_SelectCountry), std::vector<std::string>{"2301[501,2]"});
}

// However many capitals the season has, the shown slots stand in slot
// order at the layout's pitch, centred on the popup, each large flag over
// its slot.
TEST_F(SeasonGates, TheShownSlotsStandEvenlyAboutThePopupsCentre) {
  struct Case {
    const char* what;
    std::vector<double> places;  // the home places whose capitals have a country
    std::vector<bool> shown;
  };
  // The case with four capitals comes first because the pitch is taken from its first gap and the
  // later cases are held to it. The case with a gap shows that the slots close up: 3 stands one
  // pitch after 1, not two.
  const Case cases[] = {
      {"four capitals", {1, 2, 3, 4}, {true, true, true, true}},
      {"the shipped season map's three", {1, 2, 3}, {true, true, true, false}},
      {"a gap inside the row", {1, 3, 4}, {true, false, true, true}},
      {"two at the ends", {1, 4}, {true, false, false, true}},
      {"one", {2}, {false, true, false, false}},
  };
  file("config/place/pkplace",
       R"({[1] = {name = "青龙国", city = 101}, [2] = {name = "白虎国", city = 201},
           [3] = {name = "朱雀国", city = 301}, [4] = {name = "玄武国", city = 401}})");
  std::optional<float> layoutPitch;
  for (const Case& c : cases) {
    info(0, 0);
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    std::vector<std::pair<double, double>> amounts;
    for (double place : c.places) {
      // Here each place's country has the place's own number, so place 3 is country 3 with the
      // capital 301.
      rows.push_back({place, {{"countryId", Value(place)}, {"homeCity", Value(place * 100 + 1)}}});
      // One choice for each country keeps the sum at 4 or less, far from the limit at which
      // countries close.
      amounts.push_back({place, 1});
    }
    push("warcountry", rows);
    UIWarSelectCountry& v = choice();
    counts(amounts);
    ASSERT_EQ(shownSlots(v), c.shown) << c.what;
    engine::Node* area = bound(v, "lyTouch");
    ASSERT_TRUE(area);
    const engine::Size areaSize = area->getContentSize();
    // Both the area and the slots are measured in world space, so their centres can be compared
    // whatever parents they have.
    const float middle = area->convertToWorldSpace({areaSize.width / 2, areaSize.height / 2}).x;
    std::vector<float> centres;
    for (double k = 1; k <= 4; ++k) {
      if (!c.shown[static_cast<std::size_t>(k - 1)]) continue;
      engine::Node* slot = bound(v, "lyCountry", k);
      const engine::Size size = slot->getContentSize();
      centres.push_back(slot->convertToWorldSpace({size.width / 2, size.height / 2}).x);
      // The flag node's own origin, not the middle of its size, is what has to lie over the slot's
      // centre.
      EXPECT_NEAR(bound(v, "ndFlag", k)->convertToWorldSpace({0, 0}).x, centres.back(), 0.5f)
          << c.what << ": the large flag over slot " << k;
    }
    // Slots at equal distance from the two ends must mirror each other about the middle, so their
    // centres add up to twice the middle. In an odd row the middle slot is paired with itself.
    for (std::size_t j = 0; j < centres.size(); ++j)
      EXPECT_NEAR(centres[j] + centres[centres.size() - 1 - j], 2 * middle, 0.5f) << c.what << ", slot " << j + 1;
    // A single slot has no gap, so this loop does not run for the last case.
    for (std::size_t j = 1; j < centres.size(); ++j) {
      const float gap = centres[j] - centres[j - 1];
      if (!layoutPitch) layoutPitch = gap;
      EXPECT_NEAR(gap, *layoutPitch, 0.5f) << c.what << ": the gap before shown slot " << j + 1;
    }
    app::SecondaryView::CloseAll();
    frames(30);
    // A country record left behind would keep its slot shown in the next case, where fewer
    // capitals are expected.
    for (const auto& row : rows) data().DeletePlayerData("warcountry", row.first);
    for (double id = 1; id <= static_cast<double>(amounts.size()); ++id) data().DeletePlayerData("camCountryInfo", id);
  }
  ASSERT_TRUE(layoutPitch);
  // Equal gaps alone would also fit a row that runs from right to left, with a negative pitch.
  EXPECT_GT(*layoutPitch, 0.f) << "slot order is kept, left to right";
}

TEST_F(SeasonGates, ACountryNoSlotShowsIsNeverChosenNorSent) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> counts;  // country, choices
    std::optional<int> touchedFirst;                // a slot chosen before the counts
    std::optional<double> chosen;
  };
  // In the first case country 3 has the fewest choices but no slot, so country 2 wins with 4
  // against 5. In the third the touch on slot 3 is lost with the slot. In the last the touched
  // country 1 stays, although the default would have been 2.
  const Case cases[] = {
      {"the least chosen has no capital", {{1, 5}, {2, 4}, {3, 1}}, std::nullopt, 2},
      {"only a country without a capital is counted", {{3, 1}}, std::nullopt, std::nullopt},
      {"a choice whose slot the counts hide gives way to the default", {{1, 5}, {2, 4}}, 3, 2},
      {"a choice the counts keep", {{1, 5}, {2, 4}}, 1, 1},
  };
  for (const Case& c : cases) {
    info(0, 0);
    // Countries 1 and 2 hold the capitals 101 and 201; country 3 none.
    push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}}},
                        {2, {{"countryId", Value(2)}, {"homeCity", Value(201)}}}});
    // The messages of earlier cases stay in the trace, so the check below looks only at what was
    // added after this count.
    const std::size_t before = wire.sent(native::MSG_TAG::War_SelectCountry).size();
    UIWarSelectCountry& v = choice();
    // Before the counts slot k stands for country k and all four are open, so slot 3 can still be
    // touched here.
    if (c.touchedFirst) v.touchSlot(*c.touchedFirst);
    counts(c.counts);
    EXPECT_EQ(shownSlots(v), (std::vector<bool>{true, true, false, false})) << c.what;
    EXPECT_EQ(v.chosen(), c.chosen) << c.what;
    testsupport::tapMiddle(*bound(v, "btSelect"));
    frames(2);
    const std::vector<std::string> sentNow = wire.sent(native::MSG_TAG::War_SelectCountry);
    // With no shown country to choose, the button must send nothing at all, not a 0, which is what
    // the random button sends.
    EXPECT_EQ(std::vector<std::string>(sentNow.begin() + static_cast<std::ptrdiff_t>(before), sentNow.end()),
              c.chosen ? std::vector<std::string>{"2301[501," + core::formatNumber(*c.chosen) + "]"}
                       : std::vector<std::string>{})
        << c.what;
    if (c.chosen) reply(native::MSG_TAG::War_SelectCountry, {Value("国家已满")});  // the wait lock lifts
    app::SecondaryView::CloseAll();
    frames(30);
    // The cases bring up to three count records, so the three ids are cleared. The country records
    // can stay, being the same in each case.
    data().DeletePlayerData("camCountryInfo", 3);
    data().DeletePlayerData("camCountryInfo", 2);
    data().DeletePlayerData("camCountryInfo", 1);
  }
}

TEST_F(SeasonGates, AChoiceReplyThatDoesNotReadIsLoggedAndKeepsThePopup) {
  struct Case {
    const char* what;
    std::vector<Value> fields;
    const char* error;
  };
  // The reply's first field has to be a string. Both ways of failing are covered: the field is not
  // there, or it has another type.
  const Case cases[] = {
      {"no field", {}, "field 1 as a string past the end"},
      {"a number where the error goes", {Value(0)}, "field 1 is a number, read as a string"},
  };
  for (const Case& c : cases) {
    info(0, 0);
    UIWarSelectCountry& v = choice();
    // The random button needs no chosen slot, so it is the shortest way to a popup that waits for
    // a reply.
    testsupport::tapMiddle(*bound(v, "btRand"));
    frames(2);
    reply(native::MSG_TAG::War_SelectCountry, c.fields);
    // Takes the errors out of the log as well, so the next case again finds exactly one.
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("the country choice's reply is refused: message "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
    // An unreadable reply counts neither as success nor as a refusal: the close function does not
    // run, the popup stays and no toast appears.
    EXPECT_EQ(closed, 0) << c.what;
    EXPECT_TRUE(find<UIWarSelectCountry>()) << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    app::SecondaryView::CloseAll();
    frames(30);
  }
}

TEST_F(SeasonGates, PastFifteenChoicesACountryNeedsLessThanAQuarter) {
  info(0, 0);
  fourCapitals();
  // Country 4 is destroyed and also has no choices, so being full cannot be the reason its slot is
  // closed.
  push("warCountryDead", {{1, {{"countryId", Value(4)}}}});
  UIWarSelectCountry& v = choice();
  // 16 choices: 4 is a quarter, 3 is not; the destroyed country is closed.
  counts({{2, 9}, {3, 4}, {4, 0}, {1, 3}});
  // In slot order the countries are 2, 3, 4 and 1 with 9, 4, 0 and 3 choices. A quarter of 16 is
  // 4, so 2 and 3 are full, 4 is destroyed and only country 1 in the last slot is open.
  EXPECT_EQ(selectable(v), (std::vector<bool>{false, false, false, true}));
  // Country 4 is preselected for its 0 choices although its slot cannot be touched.
  EXPECT_EQ(v.chosen(), 4) << "the default comes from the counts alone";
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(v, "lyCountry", 3)));
  // Slot 3 is the destroyed country 4 and slot 2 the full country 3, so the two toasts come in
  // this order.
  v.touchSlot(3);
  v.touchSlot(2);
  ASSERT_EQ(toasts.shown.size(), 2u);
  EXPECT_EQ(toasts.shown[0].first, UIWarSelectCountry::kDestroyedToast);
  EXPECT_EQ(toasts.shown[1].first, UIWarSelectCountry::kFullToast);
  v.touchSlot(4);
  // The refused touches left the choice alone; this one moves it to country 1, which sits in slot
  // 4.
  EXPECT_EQ(v.chosen(), 1);
}

TEST_F(SeasonGates, ADestroyedCountryIsRefusedUnderFifteenAndTheRestOpen) {
  info(0, 0);
  push("warCountryDead", {{1, {{"countryId", Value(2)}}}});
  UIWarSelectCountry& v = choice();
  // No counts are sent in this test, so slot 2 is still country 2 and the destroyed mark alone
  // closes it.
  EXPECT_EQ(selectable(v), (std::vector<bool>{true, false, true, true}));
  v.touchSlot(2);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, UIWarSelectCountry::kDestroyedToast);
  v.touchSlot(4);
  EXPECT_EQ(v.chosen(), 4);
}

TEST_F(SeasonGates, SelectSendsTheChoiceRandomSendsZeroAndNothingWithoutAChoice) {
  info(0, 0);
  UIWarSelectCountry& v = choice();
  // Without the counts' reply there is no default, so the choice is still empty here.
  testsupport::tapMiddle(*bound(v, "btSelect"));
  frames(2);
  EXPECT_EQ(sent(native::MSG_TAG::War_SelectCountry), 0u) << "nothing chosen: nothing sent";
  v.touchSlot(3);
  testsupport::tapMiddle(*bound(v, "btSelect"));
  frames(2);
  ASSERT_EQ(wire.sent(native::MSG_TAG::War_SelectCountry).size(), 1u);
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_SelectCountry)[0], "2301[501,3]");
  // The refusal also ends the waiting, without which the random button below could not send.
  reply(native::MSG_TAG::War_SelectCountry, {Value("国家已满")});
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "国家已满");
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(v.chosen(), 3) << "a refusal keeps the choice";
  testsupport::tapMiddle(*bound(v, "btRand"));
  frames(2);
  // The random button sends 0 even though country 3 is still chosen.
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_SelectCountry).back(), "2301[501,0]");
}

TEST_F(SeasonGates, APushWhileTheReplyTravelsClosesOnce) {
  info(0, 0);
  UIWarSelectCountry& v = choice();
  testsupport::tapMiddle(*bound(v, "btRand"));
  frames(2);
  // The player's record now has a country, which is enough to close the popup before the server
  // answers the choice itself.
  info(12, 0);
  frames(2);
  EXPECT_EQ(closed, 1);
  reply(native::MSG_TAG::War_SelectCountry, {Value("")});
  frames(30);
  EXPECT_EQ(closed, 1) << "the reply after the push closes nothing more";
}

TEST_F(SeasonGates, TheCloseButtonNeverRunsTheCloseFunction) {
  info(0, 0);
  UIWarSelectCountry& v = choice();
  testsupport::tapMiddle(*bound(v, "btClose"));
  frames(30);
  // Leaving by the button is not a placement, so whatever waits on the close function must not go
  // on.
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(find<UIWarSelectCountry>());
}

TEST_F(SeasonGates, TheWaitCountsToTheNextHourAndPollsOnlyOnceAllocating) {
  // Noon is an allocation hour: 12:00:00 exactly is the target itself.
  info(0, 1, {{"warWait", Value(1)}});
  UIWarWaitSeason* v = wait();
  ASSERT_TRUE(v);
  // The target may equal the present time: at noon sharp it is today's 12:00 and not the next hour
  // on the list.
  EXPECT_EQ(v->nextAllocation(), kMidnight + 12 * 3600);
  EXPECT_TRUE(v->polling()) << "zero left: the count-down starts the polling";
  EXPECT_TRUE(shown(bound(*v, "ndWait")));
  const std::size_t first = sent(native::MSG_TAG::War_WaitPlayerAmount);
  EXPECT_EQ(first, 1u) << "one request for the count; the poll waits for it";
  // The first field tells whether allocation is under way, the second is the number the label
  // shows.
  reply(native::MSG_TAG::War_WaitPlayerAmount, {Value(0), Value(7)});
  EXPECT_EQ(text(bound(*v, "lbWaitPlayerAmt")), "等待人数：7");
}

TEST_F(SeasonGates, PollingStartsAtOnceAndAgainAfterFiveSecondsNotWhileAwaited) {
  // With warWait 0 the view opens in the allocating state, so it asks for the count without any
  // count-down.
  info(0, 1, {{"warWait", Value(0)}});
  UIWarWaitSeason* v = wait();
  ASSERT_TRUE(v);
  EXPECT_TRUE(shown(bound(*v, "ndAlloc")));
  EXPECT_FALSE(shown(bound(*v, "ndWait")));
  EXPECT_EQ(sent(native::MSG_TAG::War_WaitPlayerAmount), 1u);
  // Six seconds are past the poll's interval of five, so only the missing reply holds the next
  // request back.
  advance(6);
  EXPECT_EQ(sent(native::MSG_TAG::War_WaitPlayerAmount), 1u) << "still awaited: not sent again";
  reply(native::MSG_TAG::War_WaitPlayerAmount, {Value(3), Value(2)});
  // A first field other than 0 keeps the view allocating.
  EXPECT_TRUE(v->allocating());
  advance(5.5);
  EXPECT_EQ(sent(native::MSG_TAG::War_WaitPlayerAmount), 2u) << "past 5 s the poll goes again, once";
}

TEST_F(SeasonGates, AWaitCountThatDoesNotReadIsLoggedAndChangesNothing) {
  struct Case {
    const char* what;
    std::vector<Value> fields;
    const char* error;
  };
  // The third case is the subtle one: its first field is good and would end the allocating.
  // Nothing may be applied until both fields have been read.
  const Case cases[] = {
      {"no field", {}, "field 1 as a number past the end"},
      {"an error text", {Value("稍后再试")}, "field 1 is a string, read as a number"},
      {"no waiting count after a real zero", {Value(0)}, "field 2 as a number past the end"},
      {"a text for the waiting count", {Value(0), Value("9")}, "field 2 is a string, read as a number"},
  };
  for (const Case& c : cases) {
    info(0, 1, {{"warWait", Value(0)}});
    UIWarWaitSeason* v = wait();
    ASSERT_TRUE(v) << c.what;
    // A good reply comes first and sets a state of 3 and 2 that a bad one could spoil; at their
    // starting values the checks below would show less.
    reply(native::MSG_TAG::War_WaitPlayerAmount, {Value(3), Value(2)});
    // Lets the next poll go out, so the bad reply answers a request that is really awaited.
    advance(5.5);
    ASSERT_EQ(sent(native::MSG_TAG::War_WaitPlayerAmount), 2u) << c.what;
    reply(native::MSG_TAG::War_WaitPlayerAmount, c.fields);
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("the season wait count is refused: message "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
    EXPECT_TRUE(v->allocating()) << c.what;
    EXPECT_EQ(v->activeCount(), 2) << c.what;
    EXPECT_TRUE(shown(bound(*v, "ndAlloc"))) << c.what;
    app::SecondaryView::CloseAll();
    frames(30);
    // The check for exactly 2 requests counts from the start of the trace, so each case needs it
    // empty.
    wire.trace.clear();
  }
}

TEST_F(SeasonGates, ARealCountOfZeroWhileWaitingGoesBackToTheCountDown) {
  info(0, 1, {{"warWait", Value(1)}});
  UIWarWaitSeason* v = wait();
  ASSERT_TRUE(v);
  // The view leaves the count-down although warWait is still 1 in the record: the reply decides,
  // not the record.
  reply(native::MSG_TAG::War_WaitPlayerAmount, {Value(5), Value(4)});
  EXPECT_TRUE(shown(bound(*v, "ndAlloc")));
  // The second reply has to answer a second request, which goes out only after five seconds.
  advance(5.5);
  reply(native::MSG_TAG::War_WaitPlayerAmount, {Value(0), Value(4)});
  EXPECT_FALSE(v->allocating());
  EXPECT_TRUE(shown(bound(*v, "ndWait")));
  EXPECT_FALSE(shown(bound(*v, "ndAlloc")));
}

TEST_F(SeasonGates, TheWaitCountsToTonightOrTomorrowAndNotWithoutHours) {
  struct Case {
    std::vector<double> hours;
    std::optional<double> target;
  } cases[] = {
      {{11, 20}, kMidnight + 20 * 3600},
      {{9, 10}, kMidnight + 86400 + 9 * 3600},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The hours belong to the class and not to one view, so they are set before the view is made
    // and hold for views made later too.
    UIWarWaitSeason::allocationHours() = c.hours;
    info(0, 1, {{"warWait", Value(1)}});
    UIWarWaitSeason* v = wait();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->nextAllocation(), c.target);
    EXPECT_EQ(app::TimeUtil::IsCountingDown(*bound(*v, "lbTime")), c.target.has_value());
    // Polling waits for the count-down to reach zero, and none of these cases has a target at the
    // present time.
    EXPECT_FALSE(v->polling());
    if (!c.target) {
      EXPECT_EQ(text(bound(*v, "lbTime")), "距离分配：{1}") << "no hours: the layout's text";
    }
    app::SecondaryView::CloseAll();
    frames(30);
  }
}

TEST_F(SeasonGates, TheWarLevelNameFollowsTheLevelTable) {
  info(0, 1, {{"warWait", Value(1)}, {"warLevel", Value(1)}, {"level", Value(25)}});
  UIWarWaitSeason* v = wait();
  ASSERT_TRUE(v);
  EXPECT_EQ(text(bound(*v, "lbLevelName")), "精兵");
}

TEST_F(SeasonGates, AWaitForAPlacedPlayerShowsNothingAndTakesNoTouch) {
  info(12, 1);
  // As the gate does with a view that did not place itself.
  const Value args[] = {sceneValue(), closer()};
  core::Ref<app::ViewBase> v = app_->createView(UIWarWaitSeason::kViewName, core::Args(args, 2));
  if (v && !v->getParent()) scene_->addChild(v, 2);
  // Counted before a frame has run: the close function is called while the view is being made, not
  // after an animation.
  EXPECT_EQ(closed, 1);
  // The view is still a child of the scene at this point and goes within the next frames, so until
  // then it must not be seen.
  EXPECT_FALSE(v->isVisible());
  frames(2);
  EXPECT_FALSE(v->getParent()) << "gone from the scene";
  EXPECT_TRUE(app::SecondaryView::openingView().empty()) << "no shield, no dim layer";
}

TEST_F(SeasonGates, APlacementWhileWaitingClosesTheWait) {
  info(0, 1, {{"warWait", Value(1)}});
  ASSERT_TRUE(wait());
  // The country changes from 0 to 12 under the open view; the new record alone closes it, without
  // a reply to the poll.
  info(12, 1);
  frames(30);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(find<UIWarWaitSeason>());
}

TEST_F(SeasonGates, TheSeasonOverShowsTheResultOfItsCode) {
  for (double code : {1.0, 2.0, 3.0}) {
    // The second argument is the result's code here, where the other gates take their close
    // function.
    const Value args[] = {sceneValue(), Value(code)};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarSeasonOver::kViewName, core::Args(args, 2));
    frames(20);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(shown(bound(*v, "lbRes", k)), k == code) << code;
    // Codes 1 and 2 differ in their text but share the winning layer; 3 alone shows the losing
    // one.
    EXPECT_EQ(shown(bound(*v, "lyWin")), code != 3);
    EXPECT_EQ(shown(bound(*v, "lyLose")), code == 3);
    testsupport::tapMiddle(*bound(*v, "btClose"));
    frames(30);
    EXPECT_FALSE(v->getParent()) << "no close function: it only closes";
  }
}

TEST_F(SeasonGates, PicturesOfTheChoiceAndTheWait) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // A machine without GL skips the pictures instead of failing.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  info(0, 0);
  fourCapitals();
  UIWarSelectCountry& v = choice();
  // The same 14 choices as in the slot test, so the picture has all slots open and country 3
  // marked.
  counts({{2, 5}, {3, 2}, {4, 4}, {1, 3}});
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "season_choice.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, v));
  app::SecondaryView::CloseAll();
  frames(30);
  info(0, 1, {{"warWait", Value(1)}, {"warLevel", Value(1)}, {"level", Value(10)}});
  // With 20 as the only hour the wait at noon has eight hours to count down. An hour of 12 would
  // be due at once and start the polling.
  UIWarWaitSeason::allocationHours() = {20};
  UIWarWaitSeason* w = wait();
  ASSERT_TRUE(w);
  const engine::render::Image waiting = testsupport::shootPicture(made, "season_wait.png");
  EXPECT_TRUE(testsupport::drawnOver(waiting, *w));
  app::SecondaryView::CloseAll();
  frames(30);
  const Value args[] = {sceneValue(), Value(3)};
  core::Ref<app::ViewBase> over = app_->createView(war::UIWarSeasonOver::kViewName, core::Args(args, 2));
  frames(30);
  const engine::render::Image lost = testsupport::shootPicture(made, "season_over.png");
  // Code 3 gives the picture of the losing result.
  EXPECT_TRUE(testsupport::drawnOver(lost, *over));
}

}  // namespace
