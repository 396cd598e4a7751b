// The older nation window and its my-country tab: the pages of the tabs,
// the country's rank, level, progress and cities, the member part filled
// from one request held for 900 s at one country level, a refused or
// unreadable reply keeping the cache, the own title and the rewards
// dialog's arguments, a level whose `work` is no list, and the member row.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/war/country/uiwarcountryinfo.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/country/older_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UIWarCountryInfo;
using war::country::UIWarCountryMine;
using war::country::UIWarCountryMineNode;

// Fixture for the older window and its my-country tab. A test seeds the records first and makes
// the view after, since a tab is judged by what it was built from; the helpers then read the built
// nodes and the recorded calls back.
class OlderWindow : public OlderViews {
 protected:
  // An empty list is filled with the scene alone, so the window gets no tab index; a test that
  // names a tab has to pass the scene itself as the first argument.
  UIWarCountryInfo& window(std::vector<Value> args = {}) {
    if (args.empty()) args = {Value(scene_)};
    return make<UIWarCountryInfo>(UIWarCountryInfo::kViewName, std::move(args));
  }
  UIWarCountryMine& mine() { return make<UIWarCountryMine>(UIWarCountryMine::kViewName); }
  // Country 1 at that level and force among two others, two cities, the
  // capital 101 among them.
  void myCountry(double level, double force) {
    // Each row is record id, level, force and capital. The fixed forces 500 and 20 decide the
    // rank: above 500 country 1 is first, between 20 and 500 it is second.
    countries({{1, level, force, 101}, {2, 1, 500, 201}, {3, 1, 20, 301}});
    // 101 and 1102 belong to country 1 and 201 to country 2, hence the city count of 2 the tab
    // shows.
    cities({{101, 1, 0}, {1102, 1, 0}, {201, 2, 0}});
  }
  // Gives -1 for a null node or one that is no loading bar. No expected percentage is negative, so
  // a missing bar fails the comparison instead of crashing the test.
  static float percent(engine::Node* n) {
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(n);
    return bar ? bar->getPercent() : -1;
  }
  // One entry per table cell, in cell order. Callers check each pointer before they use it.
  std::vector<UIWarCountryMineNode*> rows(UIWarCountryMine& tab) {
    std::vector<UIWarCountryMineNode*> out;
    for (std::size_t i = 0; i < tab.table()->getNumberOfCells(); ++i)
      out.push_back(cellAt<UIWarCountryMineNode>(tab.table(), i));
    return out;
  }
  // Names in the order the views were opened. The record grows until a test clears views.opened,
  // so a test that runs several cases has to clear it for each.
  std::vector<std::string> opened() {
    std::vector<std::string> out;
    for (const auto& o : views.opened) out.push_back(o.name);
    return out;
  }
};

TEST_F(OlderWindow, EachTabMakesItsPageAndAnIndexWithoutButtonSelectsNothing) {
  myCountry(2, 100);
  // A missing index falls back to tab 1. Tab 3 can be selected but makes no page, while 9 and 0
  // have no button and leave both the selection at 0 and the page empty.
  struct Case {
    Value index;
    int selected;
    std::string page;
  };
  const std::vector<Case> cases = {{Value(), 1, "UIWarCountryMine"},
                                   {Value(2), 2, "UIWarCountryRank"},
                                   {Value(3), 3, ""},
                                   {Value(4), 4, "UINationMainShop"},
                                   {Value(9), 0, ""},
                                   {Value(0), 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(core::toDisplayText(c.index));
    UIWarCountryInfo& w = window({Value(scene_), c.index});
    EXPECT_EQ(w.tabIndex(), c.selected);
    // A null page is turned into an empty string, which is what the cases without a page expect;
    // otherwise the type name tells which view was made.
    EXPECT_EQ(w.page() ? std::string(dynamic_cast<app::ViewBase*>(w.page())->typeName()) : "", c.page);
    EXPECT_TRUE(shown(bound(w, "btnClose")));
    EXPECT_FALSE(shown(bound(w, "btClose"))) << "the nation panel's own button";
  }
  UIWarCountryInfo& w = window();
  // The reference keeps the first page alive after the window lets go of it. Without it the parent
  // could not be asked below, and a new page might get the same address and spoil the later
  // comparison of pointers.
  core::Ref<engine::Node> first(w.page());
  tap(bound(*bound(w, "btTab", 2), "bt"));
  EXPECT_EQ(w.tabIndex(), 2);
  EXPECT_FALSE(first->getParent()) << "the page shown goes";
  tap(bound(*bound(w, "btTab", 1), "bt"));
  EXPECT_NE(w.page(), first.get()) << "a page is made afresh";
  tap(bound(w, "btnClose"));
  // The parent is checked after 30 frames, so the close may take some frames to finish.
  frames(30);
  EXPECT_FALSE(w.getParent());
}

TEST_F(OlderWindow, TheCountrysRankLevelProgressAndCities) {
  // The bar is the force over the level's next force, held at 100: 90 of 180 gives 50, while 500
  // of 180 stays full. With a next force of 0 the bar is full too. The top level and a level
  // without record show the text for the highest level in place of numbers, and the latter leaves
  // the level label at its layout text. Rank follows the forces 500 and 20: 600 beats both, 30
  // just the 20.
  struct Case {
    double level, force;
    std::string rank, levelText, progress;
    float bar;
  };
  // Country 2 has force 500; equal force ranks the larger record id first.
  const std::vector<Case> cases = {
      {2, 90, "排名：2", "公国(2级)", "90/180", 50},
      {2, 500, "排名：2", "公国(2级)", "500/180", 100},  // past the threshold: full
      {3, 600, "排名：1", "大公国(3级)", "600/280", 100},
      {6, 30, "排名：2", "神国(6级)", "已达到满级", 100},  // the top level
      {4, 30, "排名：2", "王国(4级)", "30/0", 100},        // a next force of 0
      {9, 30, "排名：2", "{1}", "已达到满级", 100},        // a level without record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelText + " " + c.progress);
    // The records change before a new tab is made, so each case reads its own level and force.
    myCountry(c.level, c.force);
    UIWarCountryMine& t = mine();
    EXPECT_EQ(text(bound(t, "lbNationRank")), c.rank);
    EXPECT_EQ(text(bound(t, "lbNationLv")), c.levelText);
    EXPECT_EQ(text(bound(t, "lbCountryExp")), c.progress);
    EXPECT_FLOAT_EQ(percent(bound(t, "countryExpBar")), c.bar);
    EXPECT_EQ(text(bound(t, "lbNationName")), "青龙国");
    EXPECT_EQ(text(bound(t, "lbNationCityAmount")), "城池：2") << "the capital counts";
    EXPECT_TRUE(bound(t, "ndFlag")->getChildByName("alliance.uiflag"));
  }
  countries({{1, 2, 500, 101}, {2, 1, 500, 201}});
  EXPECT_EQ(text(bound(mine(), "lbNationRank")), "排名：2") << "record 2 before record 1 at equal force";
  // Moves the player to country 5, which has no record here. The tab must still build and falls
  // back to the first rank.
  push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(5)}}}});
  EXPECT_EQ(text(bound(mine(), "lbNationRank")), "排名：1") << "a country not among the records";
}

TEST_F(OlderWindow, TheHintAboveTheInfoButton) {
  myCountry(2, 100);
  UIWarCountryMine& t = mine();
  // The hint views are registered before the tap, because the tap is what makes the hint.
  app::registerHintViews();
  tap(bound(t, "btnInfo"));
  // The hint hangs on the scene under its tag and not below the tab, so it is searched for there.
  auto* hint = dynamic_cast<app::HintString*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->placedDirection(), app::HintBase::UP);
  EXPECT_EQ(text(bound(*hint, "strDesc")), "国家等级越高，开放的爵位越多");
}

TEST_F(OlderWindow, TheMemberPartFromTheReplyAndTheOwnTitle) {
  joiner(1);  // devote 30 + 70
  // The title is looked up by the player's number in the level's list, which has three titles at
  // level 2. A player missing from the reply counts as number 3, the last title. A number past the
  // list, such as 8, shows that last title as well but is handed to the dialog unchanged.
  struct Case {
    std::string what;
    std::vector<Member> reply;
    std::string title;
    double ownNumber;
  };
  const std::vector<Case> cases = {
      {"the player holds title 2", someMembers(), "我的爵位：男爵", 2},
      {"the player is not in the reply", {{7, "疾风", 30, 1, 900}}, "我的爵位：平民", 3},
      {"no members", {}, "我的爵位：平民", 3},
      {"a title number past the list", {{kPlayer, "我", 20, 8, 0}}, "我的爵位：平民", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cache and records are reset for each case. Otherwise the second case would be served from
    // the first one's reply within the 900 s and send no request.
    nation::memberCache() = {};
    views.opened.clear();
    wire.trace.clear();
    myCountry(2, 100);
    UIWarCountryMine& t = mine();
    EXPECT_EQ(requests(), 1u);
    // Both buttons are tapped before the reply arrives and must open nothing; the same taps work
    // once the member part is filled.
    tap(bound(t, "btnWorkInfo"));
    tap(bound(t, "btnSeasonReward"));
    EXPECT_TRUE(opened().empty()) << "the buttons wait for the member part";
    EXPECT_EQ(text(bound(t, "labelDevoteInfo")), "我的爵位：{1}");
    members(c.reply);
    ASSERT_TRUE(t.memberPartFilled());
    EXPECT_EQ(text(bound(t, "labelDevoteInfo")), c.title);
    // The contribution comes from the joiner's record, 30 + 70, and not from the reply, where the
    // player's own row carries 300 in the first case and 0 in the last.
    EXPECT_EQ(text(bound(t, "labelDevoteValue")), "我的贡献：100");
    EXPECT_EQ(t.table()->getNumberOfCells(), c.reply.size());
    tap(bound(t, "btnWorkInfo"));
    ASSERT_EQ(opened(), (std::vector<std::string>{"war.uiwarcountryreward"}));
    // Read in full before the next tap, which opens another view and may move the records this
    // reference points into. The scene is not among the recorded arguments, so the level's record
    // comes first.
    const std::vector<Value>& args = views.opened[0].args;
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(app::textField(args[0], "name"), "公国(2级)");
    EXPECT_EQ(args[1], Value(c.ownNumber));
    EXPECT_EQ(args[2], Value(1)) << "the season level";
    EXPECT_EQ(args[3], Value("dropId"));
    EXPECT_EQ(args[4], Value("dropList"));
    tap(bound(t, "btnSeasonReward"));
    EXPECT_EQ(opened().back(), "war.uinationmainreward");
  }
}

TEST_F(OlderWindow, TheCacheServesFor900SecondsAtOneCountryLevel) {
  myCountry(2, 100);
  // This tab sends the first request, and the reply to it fills the cache the next tab is built
  // from.
  mine();
  members(someMembers());
  UIWarCountryMine& again = mine();
  EXPECT_EQ(requests(), 1u) << "within 900 s: from the cache";
  EXPECT_TRUE(again.memberPartFilled());
  EXPECT_EQ(again.table()->getNumberOfCells(), 3u);
  // The limit is inclusive: at exactly 900 s the list is still used, and one second more makes the
  // next tab ask again.
  later(900);
  mine();
  EXPECT_EQ(requests(), 1u) << "at the expiry itself the cache still serves";
  later(1);
  mine();
  EXPECT_EQ(requests(), 2u) << "after 900 s";
  // Answers the second request so that the cache is fresh again. The third request can then come
  // from the change from level 2 to 3 alone and not from age.
  members(someMembers());
  myCountry(3, 200);
  mine();
  EXPECT_EQ(requests(), 3u) << "at another country level";
}

TEST_F(OlderWindow, ARefusedOrUnreadableReplyKeepsTheCache) {
  myCountry(2, 100);
  mine();
  members(someMembers());
  // One second past the expiry, so every tab made below sends a request, while the old list of
  // three is still there to be kept or lost.
  later(901);
  using Fields = std::vector<native::QelNetMsg::Field>;
  // A member row takes five fields: player id, name, level, title number and devote.
  const Fields member = {7.0, std::string("疾风"), 30.0, 1.0, 900.0};
  // Takes the head by value and appends that many copies of the row, so the count in the head can
  // disagree with the rows that follow.
  auto with = [&member](Fields head, int rows) {
    for (int i = 0; i < rows; ++i) head.insert(head.end(), member.begin(), member.end());
    return head;
  };
  // Field 1 is the error text, empty on success, field 2 the count, and the rows start at field 3.
  // A count of 2 therefore needs 10 more fields, and the name of the first row is field 4. A
  // refusal shows the server's own text; a reply that cannot be read shows the fixed one.
  struct Case {
    std::string what;
    Fields fields;
    std::string toast;
    std::string error;  // the reader's, "" for a refusal
  };
  const std::vector<Case> cases = {
      {"a refusal", {std::string("国家不存在")}, "国家不存在", ""},
      {"no field", {}, nation::kBadMemberReply, "read of field 1 as a string past the end (0 fields)"},
      {"no error text", {0.0}, nation::kBadMemberReply, "field 1 is a number, read as a string"},
      {"no count", {std::string()}, nation::kBadMemberReply, "read of field 2 as a number past the end (1 fields)"},
      {"a count past the message",
       {std::string(), 2.0, 7.0},
       nation::kBadMemberReply,
       "field 2: count 2 needs 10 fields, 1 are left"},
      {"a huge count", with({std::string(), 1e9}, 1), nation::kBadMemberReply,
       "field 2: count 1000000000 is not a whole number from 0 to 100000"},
      {"a negative count",
       {std::string(), -1.0},
       nation::kBadMemberReply,
       "field 2: count -1 is not a whole number from 0 to 100000"},
      {"a name that is a number",
       {std::string(), 1.0, 7.0, 8.0, 1.0, 1.0, 1.0},
       nation::kBadMemberReply,
       "field 4 is a number, read as a string"},
      {"a 64-bit devote in the second row",
       [&] {
         // Two head fields and two rows of five make 12, so the last one is the second row's
         // devote. The first row reads well, which shows that a reply failing halfway leaves
         // nothing of itself in the cache.
         Fields f = with({std::string(), 2.0}, 2);
         f.back() = std::int64_t{900};
         return f;
       }(),
       nation::kBadMemberReply, "field 12 is a 64-bit number, read as a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toasts.shown.clear();
    // A new tab for each case, so that a request is waiting when the reply comes. The message is
    // built from raw fields because members() takes whole member rows.
    UIWarCountryMine& t = mine();
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::War_VisitCountryWork, c.fields));
    frames(1);
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{c.toast}));
    EXPECT_FALSE(t.memberPartFilled());
    EXPECT_EQ(t.table()->getNumberOfCells(), 0u);
    EXPECT_EQ(text(bound(t, "labelDevoteInfo")), "我的爵位：{1}");
    ASSERT_TRUE(nation::memberCache().list);
    EXPECT_EQ(nation::memberCache().list->size(), 3u) << "the cache keeps what it had";
    // A refusal is an ordinary answer and logs no error, while an unreadable reply logs exactly
    // one, naming the message and the field.
    if (c.error.empty())
      EXPECT_TRUE(testsupport::takeErrors().empty());
    else
      EXPECT_EQ(testsupport::takeErrors(),
                std::vector<std::string>{"[war] the country's member reply is refused: message " +
                                         std::to_string(native::MSG_TAG::War_VisitCountryWork) + ": " + c.error});
  }
}

TEST_F(OlderWindow, AReplyAfterTheTabWentIsDropped) {
  myCountry(2, 100);
  mine().removeFromParent();
  // Leaving the parent may not end the tab while the fixture still refers to it through made_, so
  // those references go before the reply is sent.
  made_.clear();
  members(someMembers());
  EXPECT_FALSE(nation::memberCache().list) << "the cache is left as it was";
}

TEST_F(OlderWindow, ALevelWhoseWorkIsNoListHasNoTitles) {
  myCountry(4, 100);  // level 4's work is a number, as in the game's tables
  UIWarCountryMine& t = mine();
  members(someMembers());
  EXPECT_TRUE(t.memberPartFilled());
  EXPECT_EQ(text(bound(t, "labelDevoteInfo")), "我的爵位：{1}") << "the layout text stays";
  // Without a title list every row has an empty title and the lowest icon, whatever number the
  // member holds.
  for (UIWarCountryMineNode* row : rows(t)) {
    ASSERT_TRUE(row);
    EXPECT_EQ(text(bound(*row, "lbTitle")), "");
    EXPECT_EQ(app::PortraitUtil::PortraitName(bound(*row, "ndIcon")).value_or(""), "icon/nation/noble1.png");
  }
  // The dialog still opens at such a level, and it gets the number from the reply, not the
  // fallback used for a player who is missing from it.
  tap(bound(t, "btnWorkInfo"));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].args[1], Value(2)) << "the player's own number";
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(OlderWindow, TheMemberRowTitleIconAndColour) {
  myCountry(2, 100);
  UIWarCountryMine& t = mine();
  members(someMembers());
  // Icons count against the title number: title 1 of three draws noble3 and the last title noble1.
  // The player's own row is yellow, the others white.
  struct Row {
    std::string title, icon, level, devote;
    engine::Color3B colour;
  };
  const std::vector<Row> want = {
      {"子爵", "icon/nation/noble3.png", "疾风 Lv.30", "贡献：900", {0xFF, 0xFF, 0xFF}},
      {"男爵", "icon/nation/noble2.png", "我 Lv.20", "贡献：300", {0xFF, 0xFF, 0x00}},
      {"平民", "icon/nation/noble1.png", "铁狼 Lv.12", "贡献：40", {0xFF, 0xFF, 0xFF}},
  };
  const std::vector<UIWarCountryMineNode*> r = rows(t);
  ASSERT_EQ(r.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    ASSERT_TRUE(r[i]) << i;
    EXPECT_EQ(text(bound(*r[i], "lbTitle")), want[i].title) << i;
    EXPECT_EQ(app::PortraitUtil::PortraitName(bound(*r[i], "ndIcon")).value_or(""), want[i].icon) << i;
    EXPECT_EQ(text(bound(*r[i], "labelLevel")), want[i].level) << i;
    EXPECT_EQ(text(bound(*r[i], "labelDevote")), want[i].devote) << i;
    const engine::Color3B c = colour(bound(*r[i], "labelLevel"));
    EXPECT_EQ(std::make_tuple(c.r, c.g, c.b), std::make_tuple(want[i].colour.r, want[i].colour.g, want[i].colour.b))
        << i;
  }
  // Positions grow upwards, so the first row lies higher and the difference is positive.
  EXPECT_FLOAT_EQ(t.table()->cellAtIndex(0)->getPosition().y - t.table()->cellAtIndex(1)->getPosition().y,
                  UIWarCountryMineNode::kHeight)
      << "rows 71 high from the top";
  // A reused row for a member without title shows the label's own text.
  const Value country = nation::myCountryRecord(app());
  r[0]->onUpdate(country, Value(core::Table::map({{Value("playerId"), Value(3)}, {Value("workLv"), Value(0)}})));
  EXPECT_EQ(text(bound(*r[0], "lbTitle")), "") << "not 子爵 of the member drawn before";
}

TEST_F(OlderWindow, PictureOfTheMyCountryTab) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  joiner(1);
  myCountry(2, 120);
  UIWarCountryInfo& w = window();
  // The list is filled from the reply alone, so it has to arrive before the picture is taken.
  members(someMembers());
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "older_window_mine.png");
  // Checks the area of the member list, which shows that the page was drawn and not just the
  // window's frame.
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*w.page(), "lyList")));
}

}  // namespace
}  // namespace countryviewtest
