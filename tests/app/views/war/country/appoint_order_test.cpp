// The king's appointment list and the officers' orders on a city.

#include <gtest/gtest.h>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/base/secondaryview.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/country/offices_fixture.hpp"
#include "tests/support/touches.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountryOfficeAppoint;
using war::country::UICountryOfficeAppointNode;
using war::country::UICountryOfficeOrder;
namespace tag = native::MSG_TAG;

// Drives both windows by their buttons and compares the exact requests sent. In servants() a row
// is office, player and name. Office 1 is the king, who may appoint; the order tests give the
// player office 3.
class AppointAndOrders : public OfficeViews {
 protected:
  // Applicants: (player, name, devote) as records 1 on.
  void applicants(const std::vector<std::tuple<double, std::string, double>>& rows) {
    // Record ids follow the order of the rows, while the tests expect the list sorted by office
    // and devote. An empty input is pushed too, and that is how a test gets a list without
    // applicants.
    std::vector<std::pair<double, campaignmaptest::Fields>> out;
    double id = 1;
    for (const auto& [player, name, devote] : rows)
      out.push_back(
          {id++, {{"warPlayerId", Value(player)}, {"playerName", Value(name)}, {"totalDevote", Value(devote)}}});
    push("warCountryServantApply", out);
  }
  UICountryOfficeAppoint& appoint(double office) {
    return make<UICountryOfficeAppoint>(UICountryOfficeAppoint::kViewName, {Value(scene_), Value(office)});
  }
  // The rows the list shows, top first.
  std::vector<UICountryOfficeAppointNode*> rows(UICountryOfficeAppoint& d) {
    // Walks the whole tree under the window and does not look inside a row once it is found.
    // Hidden row nodes are left out, so cells that are not in use do not count.
    std::vector<std::pair<float, UICountryOfficeAppointNode*>> found;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
      if (auto* r = dynamic_cast<UICountryOfficeAppointNode*>(n); r && r->isVisible()) {
        // World y grows upwards, so the negated value makes the ascending sort put the top row
        // first.
        found.emplace_back(-r->convertToWorldSpace({0, 0}).y, r);
        return;
      }
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    walk(&d);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UICountryOfficeAppointNode*> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }
  std::vector<std::string> names(UICountryOfficeAppoint& d) {
    std::vector<std::string> out;
    for (auto* r : rows(d)) out.push_back(text(bound(*r, "lbName")));
    return out;
  }
  UICountryOfficeOrder& order(double city) {
    return make<UICountryOfficeOrder>(UICountryOfficeOrder::kViewName, {Value(scene_), Value(city)});
  }
  void gold(double amount) {
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"gold", Value(amount)}}}});
  }
};

// ---- the appointment list

TEST_F(AppointAndOrders, TheOfficesHolderFirstThenTheOtherOfficesThenByDevote) {
  // Devote counts only among applicants without an office: 丙 has 1 and still leads as holder of
  // office 3, ahead of 己 with 900. 己 and 戊 tie at 900, and id 60 goes before 50.
  servants({{1, kPlayer, "我"}, {3, 30, "丙"}, {2, 20, "乙"}, {4, 40, "丁"}});
  applicants({{50, "戊", 900}, {40, "丁", 10}, {20, "乙", 5}, {30, "丙", 1}, {60, "己", 900}, {70, "庚", 100}});
  UICountryOfficeAppoint& d = appoint(3);
  EXPECT_EQ(names(d), (std::vector<std::string>{"丙", "乙", "丁", "己", "戊", "庚"}))
      << "office 3's holder, offices 2 and 4, then devote, ties by the larger id";
  std::vector<UICountryOfficeAppointNode*> r = rows(d);
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_TRUE(shown(bound(*r[0], "office", 2))) << "marker 2 is office 3";
  EXPECT_FALSE(shown(bound(*r[0], "office", 1)));
  EXPECT_FALSE(shown(bound(*r[0], "office", 3)));
  EXPECT_TRUE(shown(bound(*r[0], "btRenmingCancel")));
  EXPECT_FALSE(shown(bound(*r[0], "btRenming")));
  // Marker i stands for office i + 1, so the holder of office 2 shows marker 1. The king's office
  // has none among the three.
  EXPECT_TRUE(shown(bound(*r[1], "office", 1)));
  // Row 3 is 己, who holds no office: no marker, and the appoint button in place of the cancel
  // button.
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(shown(bound(*r[3], "office", i)));
  EXPECT_TRUE(shown(bound(*r[3], "btRenming")));
  EXPECT_EQ(text(bound(*r[3], "lbDevote")), "900");
}

TEST_F(AppointAndOrders, AppointingClosesTheListCancellingKeepsItOpen) {
  // The list is opened for office 4 while 乙 holds office 2, so the cancel button must also work
  // for an office other than the list's own.
  servants({{1, kPlayer, "我"}, {2, 20, "乙"}});
  applicants({{20, "乙", 5}, {60, "己", 900}});
  UICountryOfficeAppoint& d = appoint(4);
  std::vector<UICountryOfficeAppointNode*> r = rows(d);
  ASSERT_EQ(r.size(), 2u);
  tap(bound(*r[0], "btRenmingCancel"));
  // The fields are player and office; office 0 takes the player's office away.
  EXPECT_EQ(sent(tag::War_ServantAppoint), (std::vector<std::string>{"1922[20,0]"})) << "another office's holder";
  reply(tag::War_ServantAppoint, "");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"已成功取消任命！"}));
  EXPECT_TRUE(d.getParent()) << "stays open";
  // The reply alone does not move the rows. The new servant records do: without an office 乙 has
  // only devote 5 and falls below 己 with 900.
  servants({{1, kPlayer, "我"}});
  frames(1);
  // The rows are fetched again because a refill may give the nodes to other applicants.
  r = rows(d);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(names(d), (std::vector<std::string>{"己", "乙"})) << "refilled from the top";
  wire.trace.clear();
  tap(bound(*r[0], "btRenming"));
  // An appointment sends the office the list was opened for, here 4.
  EXPECT_EQ(sent(tag::War_ServantAppoint), (std::vector<std::string>{"1922[60,4]"}));
  reply(tag::War_ServantAppoint, "官职已满");
  EXPECT_EQ(toastTexts().back(), "官职已满");
  EXPECT_TRUE(d.getParent()) << "an error changes nothing";
  // The same row is tapped again without fetching it, since a refused appointment leaves the list
  // as it was.
  tap(bound(*r[0], "btRenming"));
  reply(tag::War_ServantAppoint, "");
  EXPECT_EQ(toastTexts().back(), "任命成功！");
  // Closing takes some frames, so the parent is checked only after them.
  frames(40);
  EXPECT_FALSE(d.getParent()) << "the list closes itself";
}

TEST_F(AppointAndOrders, NoApplicantsAnEmptyListOnlyTheKingSends) {
  servants({{1, kOther, "王"}});
  applicants({});
  UICountryOfficeAppoint& d = appoint(2);
  EXPECT_TRUE(rows(d).empty());
  // The window is already open, so this also shows that an empty list fills when records arrive.
  applicants({{60, "己", 900}});
  frames(1);
  ASSERT_EQ(rows(d).size(), 1u);
  tap(bound(*rows(d)[0], "btRenming"));
  EXPECT_TRUE(sent(tag::War_ServantAppoint).empty()) << "not the king: nothing goes out";
  tap(bound(d, "btClose"));
  frames(40);
  EXPECT_FALSE(d.getParent());
}

// ---- the orders

TEST_F(AppointAndOrders, TheMarkSendsTheOldAndTheNewCity) {
  servants({{1, kOther, "王"}, {3, kPlayer, "我"}});
  cities({{101, 1, 0}, {1102, 1, 0}, {201, 2, 0}});
  struct Case {
    double marked, city;
    bool asks;
    std::string caption, sent, toast;
  };
  // The request holds the old mark and the new one, with 0 for none. Marking 101 while 1102 is
  // marked gives [1102,101]; pressing on the marked city itself gives [101,0]. Only replacing
  // another city's mark asks first.
  const std::vector<Case> cases = {
      {0, 101, false, "标记该城", "1923[0,101]", "已标记该城！"},
      {101, 101, false, "取消标记", "1923[101,0]", "已经取消标记"},
      {1102, 101, true, "标记该城", "1923[1102,101]", "已标记该城！"},
      {0, 201, false, "标记该城", "1923[0,201]", "已标记该城！"},
  };
  for (const Case& c : cases) {
    // The mark is pushed before the window is made, because the caption is checked right after
    // opening.
    countryOrders(3, c.marked);
    wire.trace.clear();
    toasts.shown.clear();
    alerts.shown.clear();
    UICountryOfficeOrder& o = order(c.city);
    EXPECT_EQ(text(bound(o, "lbSign")), c.caption) << c.city;
    tap(bound(o, "btSign"));
    if (c.asks) {
      ASSERT_EQ(alerts.shown.size(), 1u);
      EXPECT_EQ(alerts.shown[0].text, "标记该城会取消其他城市的标记，是否确认？");
      EXPECT_TRUE(sent(tag::War_ServantSignCity).empty()) << "asks first";
      // Confirms the question; the request may go out only now.
      alerts.shown[0].press(true);
    } else {
      EXPECT_TRUE(alerts.shown.empty());
    }
    EXPECT_EQ(sent(tag::War_ServantSignCity), (std::vector<std::string>{c.sent}));
    reply(tag::War_ServantSignCity, "");
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{c.toast}));
    EXPECT_TRUE(o.getParent()) << "never closes itself";
  }
}

TEST_F(AppointAndOrders, AnAssemblyElsewhereGreysEveryOwnCityUntilItEnds) {
  servants({{3, kPlayer, "我"}});
  cities({{101, 1, 0}, {1102, 1, 0}, {201, 2, 0}});
  gold(1000);
  // The third argument is the moment the running assembly ends, 3 seconds after noon, which gives
  // the countdown 00:00:03.
  countryOrders(3, 0, static_cast<double>(kNoon) + 3);
  UICountryOfficeOrder& o = order(1102);
  EXPECT_TRUE(shown(bound(o, "ndDefence")));
  EXPECT_FALSE(shown(bound(o, "ndAttack")));
  EXPECT_TRUE(greyed(bound(o, "btAssemble")));
  EXPECT_TRUE(shown(bound(o, "lbAssembleTime")));
  EXPECT_EQ(text(bound(o, "lbAssembleTime")), "集结中 00:00:03");
  EXPECT_TRUE(shown(bound(o, "lbFree"))) << "the day's first is free (status 0)";
  tap(bound(o, "btAssemble"));
  EXPECT_TRUE(sent(tag::War_ServantAssembleCity).empty());
  // The test's own time and the server's clock move together to the end moment, and the frames
  // then let the window notice that nothing is left.
  now += 3;
  wire.serverClockAt(now);
  frames(3);
  EXPECT_FALSE(greyed(bound(o, "btAssemble"))) << "enabled again at zero";
  EXPECT_FALSE(shown(bound(o, "lbAssembleTime")));
  tap(bound(o, "btAssemble"));
  // The earlier tap on the grey button left nothing behind, so the trace holds this one request
  // without being cleared.
  EXPECT_EQ(sent(tag::War_ServantAssembleCity), (std::vector<std::string>{"1924[1102]"}));
  reply(tag::War_ServantAssembleCity, "");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"成功开启快速集结！"}));
}

TEST_F(AppointAndOrders, AForeignCityWarnsAndGreysTheAssemblyButMarks) {
  servants({{3, kPlayer, "我"}});
  // City 201 belongs to country 2. That rules out an assembly there but not a mark, so the two
  // buttons of one window must behave differently.
  cities({{201, 2, 0}});
  countryOrders(3, 0);
  UICountryOfficeOrder& o = order(201);
  EXPECT_TRUE(shown(bound(o, "ndAttack")));
  EXPECT_TRUE(shown(bound(o, "lbAssembleWarn")));
  EXPECT_TRUE(greyed(bound(o, "btAssemble")));
  tap(bound(o, "btAssemble"));
  EXPECT_TRUE(sent(tag::War_ServantAssembleCity).empty());
  tap(bound(o, "btSign"));
  EXPECT_EQ(sent(tag::War_ServantSignCity), (std::vector<std::string>{"1923[0,201]"}));
}

TEST_F(AppointAndOrders, ThePriceOfTheDaysAssembliesAndWhatCannotBePaid) {
  servants({{3, kPlayer, "我"}});
  cities({{101, 1, 0}});
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"warStatus", Value(2)}, {"startTime", Value(kNoon - 3600)}}}});
  // 100 gold lies between the two prices: enough for 50, too little for 200.
  gold(100);
  // Status 2: 50 gold from the first, 200 from the third of the day.
  countryOrders(3, 0, 0, 1, kNoon);
  UICountryOfficeOrder& o = order(101);
  EXPECT_FALSE(shown(bound(o, "lbFree")));
  EXPECT_TRUE(shown(bound(o, "lbCost")));
  EXPECT_EQ(text(bound(o, "lbCost")), "50") << "the second of the day";
  // The fourth argument counts the assemblies already made, so 2 prices the third. The window
  // stays open and must follow the new record.
  countryOrders(3, 0, 0, 2, kNoon);
  frames(1);
  EXPECT_EQ(text(bound(o, "lbCost")), "200") << "the third";
  tap(bound(o, "btAssemble"));
  EXPECT_TRUE(sent(tag::War_ServantAssembleCity).empty()) << "short of gold: the hint, nothing sent";
  // Nine assemblies would cost 200, but their time is a day back. The count is taken as 0, the
  // price is 50 again, and 100 gold pays for it.
  countryOrders(3, 0, 0, 9, kNoon - 86400);
  frames(1);
  EXPECT_EQ(text(bound(o, "lbCost")), "50") << "yesterday's count starts afresh";
  tap(bound(o, "btAssemble"));
  EXPECT_EQ(sent(tag::War_ServantAssembleCity), (std::vector<std::string>{"1924[101]"}));
}

TEST_F(AppointAndOrders, WithoutACostRowOrRecordsOrAnOfficeNothingIsSent) {
  servants({{3, kPlayer, "我"}});
  cities({{101, 1, 0}});
  countryOrders(3, 0);
  // The status 0 table is emptied before the window opens. With no price row the button is grey,
  // and neither the free label nor a cost is shown.
  file("config/war/warservantassemblecost/0", "{}");
  UICountryOfficeOrder& o = order(101);
  EXPECT_TRUE(greyed(bound(o, "btAssemble")));
  EXPECT_FALSE(shown(bound(o, "lbFree")));
  EXPECT_FALSE(shown(bound(o, "lbCost")));
  tap(bound(o, "btAssemble"));
  // City 999 has no record, which must also leave the assembly grey.
  UICountryOfficeOrder& unknown = order(999);
  EXPECT_TRUE(greyed(bound(unknown, "btAssemble")));
  // The office is taken away while the window is open, so the right to give orders has to be
  // judged at the tap and not only on opening.
  servants({});
  frames(1);
  tap(bound(unknown, "btSign"));
  EXPECT_TRUE(sent(tag::War_ServantAssembleCity).empty());
  EXPECT_TRUE(sent(tag::War_ServantSignCity).empty()) << "no office: no orders";
}

}  // namespace
}  // namespace countryviewtest
