// The city info of city 1103 (level 2: works 1 城主 40, 2 守将 20, 3 谋士 10)
// held by the player's guild: the members' order, the player's own stay
// with its buttons and income, the rows' labels, the explanation of the
// works and War_ImmigrantCity with its toasts.

#include <functional>

#include "app/models/campaignmap/guildwar.hpp"
#include "app/views/war/uiwarcityinfo.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/guildwar_fixture.hpp"
#include "tests/support/touches.hpp"

namespace guildwartest {
namespace {

using war::UIWarCityInfo;
using war::UIWarCityInfoNode;

// The tests seed stays, members and holds into the player data, open the view on the city and
// compare its bound nodes with the expected text and visibility. The fixture puts the player into
// the guild that holds the city before each test, so a test adds just the records that matter to
// it. Changes made while the view is open need a frame before they can be read back. Requests are
// read from the recorded wire, and the server's answers are fed in by hand.
constexpr double kCity = 1103;

class CityInfo : public GuildWarViews {
 protected:
  void SetUp() override {
    GuildWarViews::SetUp();
    guild(kGuild, 2);
    member(kPlayer, kGuild);
    hold(kCity, kGuild, 2);
  }
  UIWarCityInfo& openInfo() { return open<UIWarCityInfo>(UIWarCityInfo::kViewName, kCity); }
  // Reads the view's member list, not its nodes; rows() below covers what is really laid out.
  static std::vector<double> order(const UIWarCityInfo& w) {
    std::vector<double> out;
    for (const Value& m : w.members) out.push_back(app::numberField(m, "dataId"));
    return out;
  }
  // Collects the visible rows depth first, so their order is that of the children in the node
  // tree. A row's own visibility is tested, not that of its ancestors.
  std::vector<UIWarCityInfoNode*> rows(UIWarCityInfo& w) {
    std::vector<UIWarCityInfoNode*> out;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      for (auto& c : n.getChildren()) {
        if (auto* row = dynamic_cast<UIWarCityInfoNode*>(c.get()); row && row->isVisible()) out.push_back(row);
        walk(*c);
      }
    };
    walk(w);
    return out;
  }
};

TEST_F(CityInfo, MembersWithAWorkFirstAscendingEqualWorksByDataIdDescending) {
  struct Case {
    std::vector<std::pair<double, double>> members;  // dataId, work
    std::vector<double> order;
  };
  // In the first case 14 and 11 share work 1 and the higher id leads, 12 follows with work 3, and
  // 13 comes last because 0 means no work, not the smallest one.
  const Case cases[] = {
      {{{11, 1}, {12, 3}, {13, 0}, {14, 1}}, {14, 11, 12, 13}},
      {{{13, 0}, {21, 0}, {15, 0}}, {21, 15, 13}},
      {{{5, 2}, {6, 0}, {7, 1}}, {7, 5, 6}},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so stays of the case before would otherwise turn up in this
    // one's list.
    data().DeletePlayerDataAll("dsplayercity");
    for (const auto& [id, work] : c.members) stay(id, kCity, 900 + id, work);
    std::vector<double> got;
    // The order is checked on the model function itself, without a view.
    for (const auto& m : campaignmap::guildwar::cityMembers(data(), kCity))
      got.push_back(app::numberField(m, "dataId"));
    EXPECT_EQ(got, c.order);
  }
}

struct StayCase {
  const char* name;
  // An empty optional and 0 differ: 0 still stores a stay, which is enough to swap the move-in
  // button for the dismiss button.
  std::optional<double> work;  // the player's own stay's work; none: no stay
  bool dismiss, trans, income;
  const char* incomeText;
};

TEST_F(CityInfo, TheOwnStayDecidesTheButtonsAndTheIncome) {
  const StayCase cases[] = {
      {"not living here", std::nullopt, false, true, false, ""},
      {"living here without a work", 0.0, true, false, false, ""},
      {"a work without a template entry", 9.0, true, false, false, ""},
      {"the lord's work", 1.0, true, false, true, "职位收入：40/小时"},
  };
  // Another player's stay with a paid work. It must affect neither the buttons nor the income, and
  // it is the one resident counted when the player has no stay.
  stay(20, kCity, 900, 2);
  for (const StayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the player's stay of the previous case; the first case finds nothing to drop.
    data().DeletePlayerData("dsplayercity", 21);
    if (c.work) stay(21, kCity, kPlayer, *c.work);
    UIWarCityInfo& w = openInfo();
    EXPECT_EQ(shown(bound(w, "btDismiss")), c.dismiss);
    EXPECT_EQ(shown(bound(w, "btTrans")), c.trans);
    EXPECT_EQ(shown(bound(w, "lbWorkIncome")), c.income);
    EXPECT_EQ(shown(bound(w, "btWorkInfo")), c.income);
    if (c.income) {
      EXPECT_EQ(text(bound(w, "lbWorkIncome")), c.incomeText);
    }
    EXPECT_EQ(text(bound(w, "lbMemAmt")), c.work ? "居民：2" : "居民：1");
    w.removeFromParent(true);
  }
}

TEST_F(CityInfo, TheHeaderTheRowsAndTheirMissingRecords) {
  stay(11, kCity, 900, 1);
  stay(12, kCity, 901, 0);
  stay(13, kCity, 902, 7);  // a work without an entry
  member(900, kGuild, "甲", 41, 350);
  member(902, kGuild, "丙", 12, 5);
  UIWarCityInfo& w = openInfo();
  EXPECT_EQ(text(bound(w, "lbCityName")), "东林");
  EXPECT_EQ(text(bound(w, "lbCityLevel")), "等级：2");
  EXPECT_EQ(text(bound(w, "lbForce")), "势力：200");
  // Work 7 has no entry but still sorts as a work, so 13 stands before 12, whose work is 0.
  EXPECT_EQ(order(w), (std::vector<double>{11, 13, 12}));
  const std::vector<UIWarCityInfoNode*> r = rows(w);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(text(bound(*r[0], "lbWork")), "城主");
  EXPECT_EQ(text(bound(*r[0], "lbIncome")), "40");
  EXPECT_EQ(text(bound(*r[0], "lbName")), "甲");
  EXPECT_EQ(text(bound(*r[0], "lbLevel")), "Lv.41");
  EXPECT_EQ(text(bound(*r[0], "lbDevote")), "350");
  engine::Node* name = bound(*r[0], "lbName");
  // The level label is placed by the width of the name, so it has to be set after the name's text.
  EXPECT_FLOAT_EQ(bound(*r[0], "lbLevel")->getPosition().x, name->getPosition().x + name->getContentSize().width);
  // work 7 has no entry; 901 has no member record: their labels as laid out
  EXPECT_EQ(text(bound(*r[1], "lbWork")), "无");
  EXPECT_EQ(text(bound(*r[1], "lbName")), "丙");
  EXPECT_EQ(text(bound(*r[2], "lbWork")), "无");
  EXPECT_EQ(text(bound(*r[2], "lbName")), "");
  EXPECT_EQ(text(bound(*r[2], "lbDevote")), "");

  // a new member redraws the list at once
  stay(14, kCity, 903, 2);
  frames(1);
  // The new stay has work 2 and lands between works 1 and 7.
  EXPECT_EQ(order(w), (std::vector<double>{11, 14, 13, 12}));
}

TEST_F(CityInfo, TheWorksAreExplainedAboveTheButton) {
  stay(21, kCity, kPlayer, 1);
  UIWarCityInfo& w = openInfo();
  // One line per work in the order of its index, below a fixed heading.
  EXPECT_EQ(war::cityWorkText(war().GetCityWorkTmpl(2)), "城市职位每小时的收入：\n城主：40\n守将：20\n谋士：10");
  testsupport::tapMiddle(*bound(w, "btWorkInfo"));
  // Gives the hint time to open before the scene's direct children are searched for it.
  frames(30);
  app::HintBase* hint = nullptr;
  for (auto& c : scene_->getChildren())
    if (auto* h = dynamic_cast<app::HintBase*>(c.get())) hint = h;
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->showDirection, app::HintBase::UP);
  EXPECT_EQ(hint->getName(), UIWarCityInfo::kHintView);
}

TEST_F(CityInfo, ALevelWithoutCityWorksGivesNoIncomeAndNoExplanation) {
  // The replaced config describes level 1 alone, so the city's level 2 finds no works although
  // both stays carry work 1.
  file("config/war/citywork/1", "{[1] = {work = {[1] = {income = 20, name = \"城主\"}}}}");
  stay(21, kCity, kPlayer, 1);
  member(900, kGuild, "甲", 41, 350);
  stay(22, kCity, 900, 1);
  UIWarCityInfo& w = openInfo();
  EXPECT_TRUE(shown(bound(w, "btDismiss")));
  EXPECT_FALSE(shown(bound(w, "lbWorkIncome")));
  EXPECT_FALSE(shown(bound(w, "btWorkInfo")));
  // Called directly because the hidden button cannot be tapped; the handler itself must cope with
  // a level that has no works.
  w.onWorkInfo();
  frames(5);
  for (auto& c : scene_->getChildren()) EXPECT_EQ(dynamic_cast<app::HintBase*>(c.get()), nullptr);
  const std::vector<UIWarCityInfoNode*> r = rows(w);
  ASSERT_EQ(r.size(), 2u);
  // Both stays have work 1, so the higher id 22 comes first: this is the row of player 900, with a
  // name but neither work nor income.
  EXPECT_EQ(text(bound(*r[0], "lbWork")), "无");
  EXPECT_EQ(text(bound(*r[0], "lbIncome")), "");
  EXPECT_EQ(text(bound(*r[0], "lbName")), "甲");
}

TEST_F(CityInfo, NoMovingIntoACityWithoutItsHold) {
  // Removes the hold stored in SetUp. The button depends on the player's own stay and remains
  // visible, so the tap does reach the handler.
  forget("warmap");
  UIWarCityInfo& w = openInfo();
  ASSERT_TRUE(shown(bound(w, "btTrans")));
  testsupport::tapMiddle(*bound(w, "btTrans"));
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_ImmigrantCity).empty());
}

struct MoveCase {
  const char* name;
  bool living;
  const char* button;
  const char* sent;
  const char* toast;
};

TEST_F(CityInfo, MovingInAndGivingUpSendTheirRequestsAndClose) {
  const MoveCase cases[] = {
      {"move in", false, "btTrans", "[501,1103]", "+迁移成功"},
      {"give up", true, "btDismiss", "[501,0]", "+放弃成功"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    data().DeletePlayerDataAll("dsplayercity");
    // The stay decides which of the two buttons can be tapped in this case.
    if (c.living) stay(21, kCity, kPlayer, 0);
    toasts.shown.clear();
    wire.trace.clear();
    UIWarCityInfo& w = openInfo();
    testsupport::tapMiddle(*bound(w, c.button));
    // Both buttons send the same message; giving up puts 0 in the place of the city.
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_ImmigrantCity),
              (std::vector<std::string>{std::to_string(native::MSG_TAG::War_ImmigrantCity) + c.sent}));
    // A non-empty answer is a refusal: its text is toasted and the view stays open. The empty
    // answer further down means success.
    wire.serverSends(native::MSG_TAG::War_ImmigrantCity, "城市已满");
    frames(5);
    EXPECT_TRUE(isOpen(w));
    // A second tap must send again, so a refusal may not leave the button locked.
    testsupport::tapMiddle(*bound(w, c.button));
    wire.serverSends(native::MSG_TAG::War_ImmigrantCity, "");
    // Enough frames for the view to finish closing.
    frames(40);
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"-城市已满", c.toast}));
    EXPECT_FALSE(isOpen(w));
  }
}

}  // namespace
}  // namespace guildwartest
