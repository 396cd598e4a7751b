// The war declaration on city 201 (level 3, force 300; held by guild 8)
// for the player's guild 7: the three conditions with their rows and marks,
// the give-up block, the holder, the output with the blessing, the grey
// and inert button and the request with its toasts.

#include "app/views/war/uiwardeclare.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/guildwar_fixture.hpp"
#include "tests/support/touches.hpp"

namespace guildwartest {
namespace {

using war::UIWarDeclare;

// Each test arranges guild, holds and declarations, opens the declaration view and reads its rows,
// marks and texts. The conditions combine into allPass, which decides whether the button sends
// anything. Record changes made while the view is open are picked up on the next frame. The free
// force that runs through the tests is the guild's force less that of its held cities and of the
// cities it has declared on.
constexpr double kTarget = 201;

class Declaration : public GuildWarViews {
 protected:
  void SetUp() override {
    GuildWarViews::SetUp();
    guild(kOther, 1);
    hold(kTarget, kOther, 3);
  }
  UIWarDeclare& openDeclaration() { return open<UIWarDeclare>(UIWarDeclare::kViewName, kTarget); }
  engine::Node* mark(UIWarDeclare& d, const char* key, bool right) {
    // The key is the middle of the node name: "Force" with right set gives imgForceLimitRight.
    return bound(d, std::string("img") + key + (right ? "LimitRight" : "LimitWrong"));
  }
  // "pass", "fail" or "hidden" per row key.
  std::string state(UIWarDeclare& d, const char* key) {
    // The label stands for the whole row, so its marks are not looked at when it is hidden.
    if (!shown(bound(d, std::string("lb") + key + "Limit"))) return "hidden";
    // A pass needs the right mark shown and the wrong one hidden; both or neither count as a fail.
    return shown(mark(d, key, true)) && !shown(mark(d, key, false)) ? "pass" : "fail";
  }
};

struct ConditionCase {
  const char* name;
  double level;                                 // the player's guild level (0: in no guild)
  std::vector<std::pair<double, double>> held;  // city, retreat
  std::vector<double> declared;                 // other cities declared on
  std::pair<double, double> made;               // warDeclareAmt, and the days since its reset
  const char* marks;                            // the three rows: held cities, declarations, force
  const char* forceText;
  const char* left;
  // The shown controls joined by spaces in the order need, names, button; empty when the whole
  // block is hidden.
  const char* block;  // the give-up controls shown
  bool grey;
};

TEST_F(Declaration, ConditionsRowsAndTheGiveUpBlock) {
  // The force figures fit a level 2 guild with 600, and cities 1103, 1102 and 1104 costing 200,
  // 100 and 100. Holding 1103 and 1102 leaves 600 - 200 - 100 = 300, just enough for the target. A
  // declaration on 1104 lowers that to 200, and marking 1102 adds its 100 back as the second
  // number. At level 1 nothing is left, and giving up 1103 would return just 200 of the 300
  // needed, so the block stays hidden.
  const ConditionCase cases[] = {
      {"all pass",
       2,
       {{1103, 0}, {1102, 0}},
       {},
       {0, 0},
       "pass pass pass",
       "势力：300+0/300",
       "今日剩余宣战次数：2",
       "",
       false},
      {"no city of level 2",
       2,
       {{1102, 0}, {1104, 0}},
       {},
       {0, 0},
       "fail pass pass",
       "势力：400+0/300",
       "今日剩余宣战次数：2",
       "",
       true},
      {"a running declaration takes force",
       2,
       {{1103, 0}, {1102, 0}},
       {1104},
       {0, 0},
       "pass pass fail",
       "势力：200+0/300",
       "今日剩余宣战次数：2",
       "need button",
       true},
      {"a marked city counts at once",
       2,
       {{1103, 0}, {1102, 1}},
       {1104},
       {0, 0},
       "pass pass pass",
       "势力：200+100/300",
       "今日剩余宣战次数：2",
       "names button",
       false},
      {"no giving up can help",
       1,
       {{1103, 0}},
       {1104},
       {0, 0},
       "pass pass fail",
       "势力：0+0/300",
       "今日剩余宣战次数：1",
       "",
       true},
      {"today's declarations made",
       2,
       {{1103, 0}},
       {},
       {2, 0},
       "pass fail pass",
       "势力：400+0/300",
       "今日剩余宣战次数：0",
       "",
       true},
      {"a new server day gives the whole count",
       2,
       {{1103, 0}},
       {},
       {2, 1},
       "pass pass pass",
       "势力：400+0/300",
       "今日剩余宣战次数：2",
       "",
       false},
      {"in no guild", 0, {}, {}, {0, 0}, "fail fail fail", "势力：0+0/300", "今日剩余宣战次数：0", "", true},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the membership is what makes the last case guildless, since the guild record of
    // earlier cases remains.
    forget("guildmember");
    data().DeletePlayerDataAll("wardeclare");
    // This drops the target's hold as well, so it is stored again on the next line.
    forget("warmap");
    hold(kTarget, kOther, 3);
    if (c.level > 0) {
      guild(kGuild, c.level,
            {{"warDeclareAmt", Value(c.made.first)},
             {"refreshTime", Value(static_cast<double>(campaignmaptest::kNoon) - 86400 * c.made.second)}});
      member(kPlayer, kGuild);
    }
    // Each held city is stored with the same 1, yet 1103 alone satisfies the first row: that
    // condition does not go by the stored value.
    for (const auto& [city, retreat] : c.held) hold(city, kGuild, 1, retreat);
    for (std::size_t i = 0; i < c.declared.size(); ++i) declare(static_cast<double>(i + 1), c.declared[i], kGuild);
    frames(1);
    UIWarDeclare& d = openDeclaration();
    EXPECT_EQ(state(d, "Occupy") + " " + state(d, "Declare") + " " + state(d, "Force"), c.marks);
    EXPECT_EQ(text(bound(d, "lbForceLimit")), c.forceText);
    EXPECT_EQ(text(bound(d, "lbDeclareLimit")), c.left);
    std::string block;
    // The order of these pairs fixes the order of the words in the expected block.
    for (const auto& [node, word] : {std::pair{"lbNeedSelRetreat", "need"}, std::pair{"lbSelRetreat", "names"},
                                     std::pair{"btSelRetreat", "button"}})
      if (shown(bound(d, node))) block += (block.empty() ? "" : " ") + std::string(word);
    EXPECT_EQ(block, c.block);
    // The expected grey state is the exact opposite of allPass.
    EXPECT_EQ(d.allPass, !c.grey);
    d.removeFromParent(true);
  }
}

TEST_F(Declaration, ALevelZeroTemplateHidesTheFirstRowAndMovesTheOthersUp) {
  guild(kGuild, 2);
  member(kPlayer, kGuild);
  hold(1202, kOther, 1);  // template level 0: no held-city condition
  UIWarDeclare& high = openDeclaration();
  // The rows' heights are taken from a view that shows all three, as the reference for the shifted
  // layout.
  const float row1 = bound(high, "lbOccupyLimit")->getPosition().y;
  const float row2 = bound(high, "lbDeclareLimit")->getPosition().y;
  high.removeFromParent(true);
  UIWarDeclare& low = open<UIWarDeclare>(UIWarDeclare::kViewName, 1202);
  EXPECT_FALSE(shown(bound(low, "lbOccupyLimit")));
  EXPECT_FALSE(shown(bound(low, "ndOccupyLimit")));
  // With the first row gone, the second takes its height and the third takes the second's.
  EXPECT_FLOAT_EQ(bound(low, "lbDeclareLimit")->getPosition().y, row1);
  EXPECT_FLOAT_EQ(bound(low, "lbForceLimit")->getPosition().y, row2);
  // The hidden condition counts as met and does not block the declaration.
  EXPECT_TRUE(low.allPass);
  // the mark sits right after its label's text
  engine::Node* label = bound(low, "lbDeclareLimit");
  engine::Node* holder = bound(low, "ndDeclareLimit");
  // The mark's place depends on the text width, so it has to be set again whenever the text
  // changes.
  EXPECT_GT(holder->getPosition().x, label->getPosition().x + label->getContentSize().width);
  EXPECT_FLOAT_EQ(holder->getPosition().y, label->getPosition().y);
}

TEST_F(Declaration, MarkedNamesShowTheFirstTwoAndThenEtc) {
  guild(kGuild, 3);
  member(kPlayer, kGuild);
  struct Case {
    std::vector<double> marked;
    const char* shown;
  };
  const Case cases[] = {
      {{1102}, "放弃：东关"}, {{1102, 1103}, "放弃：东关,东林"}, {{1102, 1103, 1104}, "放弃：东关,东林等"}};
  for (const Case& c : cases) {
    // All three cities are stored again in each case, with mark 1 or 0, which wipes the marks of
    // the case before.
    for (double city : {1102.0, 1103.0, 1104.0})
      hold(city, kGuild, 1, std::find(c.marked.begin(), c.marked.end(), city) != c.marked.end() ? 1 : 0);
    UIWarDeclare& d = openDeclaration();
    EXPECT_EQ(text(bound(d, "lbSelRetreat")), c.shown);
    d.removeFromParent(true);
  }
}

TEST_F(Declaration, RemovingTheLastMarkLeavesAnEmptyNameLine) {
  guild(kGuild, 3);
  member(kPlayer, kGuild);
  hold(1102, kGuild, 1, 1);
  UIWarDeclare& d = openDeclaration();
  EXPECT_EQ(text(bound(d, "lbSelRetreat")), "放弃：东关");
  hold(1102, kGuild, 1, 0);
  frames(1);
  // The changed hold redraws the names but does not decide again whether the block is shown; that
  // is left to refresh().
  EXPECT_TRUE(shown(bound(d, "lbSelRetreat")));
  EXPECT_EQ(text(bound(d, "lbSelRetreat")), "");
  // the next refresh with nothing marked and enough force hides the block
  d.refresh();
  EXPECT_FALSE(shown(bound(d, "lbSelRetreat")));
}

TEST_F(Declaration, TheHolderTheGarrisonAndTheOutput) {
  guild(kGuild, 2);
  member(kPlayer, kGuild);
  stay(1, kTarget, 900);
  stay(2, kTarget, 901, 0, 1103);  // moving on: not counted
  UIWarDeclare& d = openDeclaration();
  EXPECT_EQ(text(bound(d, "lbGuildName")), "[虎]白虎堂");
  EXPECT_FALSE(shown(bound(d, "lbGuildEmptyName")));
  EXPECT_EQ(text(bound(d, "lbArmyAmt")), "驻守人数：1");
  // Two stays are stored for the city, but the one with 1103 as its destination is left out.
  EXPECT_EQ(text(bound(*bound(d, "ndIncome", 1), "lbValue")), "25");
  EXPECT_EQ(text(bound(*bound(d, "ndIncome", 2), "lbValue")), "40");
  // No holycity record exists yet, so none of the four outputs has a bonus.
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(shown(bound(*bound(d, "ndIncome", i), "lbHolyValue"))) << i;

  push("holycity", {{1, {{"cityId", Value(kTarget)}}}});
  // Guild 0 means that nobody holds the city. The blessing and the lost holder are both applied by
  // the one frame below.
  hold(kTarget, 0, 3);
  frames(1);
  // The blessing adds half of the base output: 25 gives 12.5 and 40 gives 20.
  EXPECT_EQ(text(bound(*bound(d, "ndIncome", 1), "lbHolyValue")), "+12.5");
  EXPECT_EQ(text(bound(*bound(d, "ndIncome", 2), "lbHolyValue")), "+20");
  EXPECT_FALSE(shown(bound(d, "lbGuildName")));
  EXPECT_TRUE(shown(bound(d, "lbGuildEmptyName")));
  // Without a holder the flag is redrawn with zeros, so the former guild's emblem does not remain.
  EXPECT_EQ(flagsIn(bound(d, "ndGuildFlag")).back(), "onUpdate(0, 0, 0)");
}

TEST_F(Declaration, TheGreyButtonIgnoresTapsAndTheRequestToasts) {
  guild(kGuild, 2);
  member(kPlayer, kGuild);
  hold(1103, kGuild, 2);
  hold(1102, kGuild, 1);
  declare(1, 1104, kGuild);  // force short
  UIWarDeclare& d = openDeclaration();
  // The free force is 600 - 200 - 100 - 100 = 200, below the 300 needed, so this tap must send
  // nothing.
  testsupport::tapMiddle(*bound(d, "btDeclare"));
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_DeclareWar).empty());

  // Without the declaration the force is 300 again; meeting the requirement exactly is enough.
  data().DeletePlayerDataAll("wardeclare");
  frames(1);
  ASSERT_TRUE(d.allPass);
  testsupport::tapMiddle(*bound(d, "btDeclare"));
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_DeclareWar),
            (std::vector<std::string>{std::to_string(native::MSG_TAG::War_DeclareWar) + "[201]"}));
  // A text in the answer is a refusal and leaves the view open for another try; the empty answer
  // below closes it.
  wire.serverSends(native::MSG_TAG::War_DeclareWar, "宣战次数不足");
  frames(1);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"-宣战次数不足"}));
  EXPECT_TRUE(isOpen(d));
  testsupport::tapMiddle(*bound(d, "btDeclare"));
  wire.serverSends(native::MSG_TAG::War_DeclareWar, "");
  frames(40);
  EXPECT_EQ(toastTexts().back(), "+宣战成功");
  EXPECT_FALSE(isOpen(d));
}

TEST_F(Declaration, ACityWithoutItsHoldCannotBeDeclaredOn) {
  guild(kGuild, 2);
  member(kPlayer, kGuild);
  UIWarDeclare& d = open<UIWarDeclare>(UIWarDeclare::kViewName, 1202);  // no warmap record
  // City 1202 has no held-city condition and the guild has force to spare, so it is the absent
  // hold that blocks the declaration.
  EXPECT_FALSE(d.allPass);
  // Without a hold the label is not filled in and keeps its laid-out pattern.
  EXPECT_EQ(text(bound(d, "lbGuildName")), "[{1}]{2}");
  // Called past the button, to show that the handler checks the condition itself.
  d.onDeclare();
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_DeclareWar).empty());
}

TEST_F(Declaration, TheGiveUpButtonOpensTheRetreatDialog) {
  guild(kGuild, 2);
  member(kPlayer, kGuild);
  hold(1103, kGuild, 2);
  hold(1102, kGuild, 1);
  declare(1, 1104, kGuild);
  UIWarDeclare& d = openDeclaration();
  // The force is 100 short and giving up a held city can cover it, which is when the button is
  // offered.
  ASSERT_TRUE(shown(bound(d, "lbNeedSelRetreat")));
  testsupport::tapMiddle(*bound(d, "btSelRetreat"));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "war.uiwarretreatcity");
  // The retreat dialog gets the target of the declaration, not one of the cities to be given up.
  EXPECT_EQ(views.opened[0].args.at(0).numberOr(0), kTarget);
}

}  // namespace
}  // namespace guildwartest
