// The offices tab: the king's panel, the officer slots, the election with
// and without a king and its playback, the apply button, the king's term
// and the appointment list it opens; the dot the panel asks.

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/country/offices_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountryOffice;
namespace tag = native::MSG_TAG;

class Offices : public OfficeViews {
 protected:
  // Each call makes a further tab. Earlier ones stay in the scene, held by made_ until TearDown,
  // so several tabs can react to the same push or reply.
  UICountryOffice& tab() { return make<UICountryOffice>(UICountryOffice::kViewName); }
  // The election's reply: result, then the replay's pieces.
  void fightReply(const std::string& error, double result, const std::vector<std::string>& pieces) {
    // The layout depends on its own content: an error text ends the message, and a result of 0
    // ends it after the result. Only a result above 0 is followed by the piece count and the
    // pieces. In these tests 0 is a throne taken without a battle, 1 a won battle and 2 a lost
    // one.
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::War_ServantFight);
    m->WriteString(error);
    if (error.empty()) {
      m->WriteNumber(result);
      if (result > 0) {
        m->WriteNumber(static_cast<double>(pieces.size()));
        for (const std::string& p : pieces) m->WriteString(p);
      }
    }
    wire.serverSends(m);
    frames(1);
  }
  // The king is whoever holds office 1, so this is a single servants row.
  void king(double player, double hero = 101, double endTime = 0) { servants({{1, player, "老王", hero, endTime}}); }
  combat::CombatManager& battles() { return *app_->manager<combat::CombatManager>(); }
};

TEST_F(Offices, TheKingsPanelByHisRecord) {
  struct Case {
    const char* what;
    std::vector<Holder> held;
    std::string heroName, kingName;
    bool quality;
    std::optional<std::string> skeleton, still;
  };
  // Hero 9999 has no template and falls back to the head of 311, which is animated. Hero 101 has a
  // template but no skeleton, so a still picture is used. Exactly one of skeleton and still is set
  // when somebody holds the throne, and neither when it is vacant.
  const std::vector<Case> cases = {
      {"vacant", {}, "", "空缺", false, std::nullopt, std::nullopt},
      {"a hero without template: 311's animated head",
       {{1, kOther, "老王", 9999}},
       "阿托",
       "老王",
       true,
       "skeleton/herohead/b311",
       std::nullopt},
      {"a hero without skeleton: the still head",
       {{1, kOther, "老王", 101}},
       "阿尔文",
       "老王",
       true,
       std::nullopt,
       "icon/head/b101.png"},
  };
  for (const Case& c : cases) {
    servants(c.held);
    UICountryOffice& t = tab();
    EXPECT_EQ(text(bound(t, "heroName")), c.heroName) << c.what;
    EXPECT_EQ(text(bound(t, "lbKingName")), c.kingName) << c.what;
    EXPECT_EQ(shown(bound(t, "heroQuality")), c.quality) << c.what;
    // The portrait may sit inside a clip or directly in heroIcon, so the clip is tried first and
    // then the first child. A node is required in every case, the vacant throne included.
    engine::Node* clip = app::PortraitUtil::PortraitClip(bound(t, "heroIcon"));
    engine::Node* head = clip ? clip
                         : bound(t, "heroIcon")->getChildren().empty()
                             ? nullptr
                             : bound(t, "heroIcon")->getChildren().front().get();
    ASSERT_TRUE(head) << c.what;
    EXPECT_EQ(app::PortraitUtil::SkeletonPath(head), c.skeleton) << c.what;
    if (c.still) {
      EXPECT_EQ(app::PortraitUtil::PortraitName(head), c.still) << c.what;
    }
    // These parts of the shared hero widget stay hidden whoever holds the throne.
    for (const char* part : {"imgTick", "imgBell", "imgDot", "ndStar", "lbLevel", "imgLevelBg"})
      EXPECT_FALSE(shown(bound(t, part))) << part;
  }
}

TEST_F(Offices, OfficerSlotsShowTheirHoldersOrVacancy) {
  // Slots are shifted by one against offices: slot 1 is office 2 and slot 2 is office 3. The
  // holder of office 3 therefore appears in slot 2, and slot 1 is vacant.
  servants({{1, kOther, "老王", 101}, {3, 8, "阿三", 9999}});
  UICountryOffice& t = tab();
  EXPECT_EQ(text(bound(*bound(t, "lyOffice", 1), "lbName")), "空缺");
  EXPECT_EQ(text(bound(*bound(t, "lyOffice", 2), "lbName")), "阿三");
  EXPECT_EQ(app::PortraitUtil::PortraitName(bound(*bound(t, "lyOffice", 2), "heroIcon")),
            std::optional<std::string>("icon/hero1/311.png"));
  EXPECT_FALSE(app::PortraitUtil::PortraitName(bound(*bound(t, "lyOffice", 1), "heroIcon")));
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(shown(bound(*bound(t, "lyOffice", i), "btRenming"))) << "not the king";
  EXPECT_FALSE(shown(bound(t, "lyKingTime")));
}

TEST_F(Offices, TwoTeamsOfSomePowerOpenTheElection) {
  teams({{11, 0}, {12, 0}});
  // Two teams exist but only one has power, so the count that matters is one and the button stays
  // grey.
  TeamsStandIn::power = {{11, 500}, {12, 0}};
  UICountryOffice& t = tab();
  engine::Node* run = bound(t, "btJingxuan");
  EXPECT_TRUE(greyed(run));
  EXPECT_TRUE(shown(bound(t, "lbJingxuan")));
  EXPECT_EQ(text(bound(t, "lbJingxuan")), "需要至少2支部队才可竞选");
  tap(run);
  EXPECT_TRUE(sent(tag::War_ServantFight).empty()) << "a grey election button ignores taps";
  // Changing the map tells the tab nothing by itself. The push of team 12 that follows is what
  // makes it count again and light the button.
  TeamsStandIn::power[12] = 300;
  teams({{12, 0}});  // the second team gains soldiers
  frames(1);
  EXPECT_FALSE(greyed(run));
  EXPECT_FALSE(shown(bound(t, "lbJingxuan")));
}

TEST_F(Offices, AnEmptyThroneIsTakenWithEveryTeamOfPower) {
  teams({{11, 0}, {12, 3}, {13, 0}});  // team 12 is busy
  // Power alone decides who goes: busy team 12 is sent with its 300, free team 13 is left out with
  // 0. The message gives the number of teams and then their ids.
  TeamsStandIn::power = {{11, 500}, {12, 300}, {13, 0}};
  UICountryOffice& t = tab();
  tap(bound(t, "btJingxuan"));
  EXPECT_EQ(sent(tag::War_ServantFight), (std::vector<std::string>{"405[2,11,12]"}));
  fightReply("", 0, {});
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"恭喜你成为国王"}));
  EXPECT_TRUE(views.opened.empty()) << "no preparation without a king";
}

TEST_F(Offices, AgainstAKingThePreparationSendsTheChosenTeamsInOrder) {
  king(kOther);
  // With a king to fight, the choice differs from the empty throne: busy team 12 is not offered
  // although it has power.
  teams({{11, 0}, {12, 3}, {13, 0}});
  TeamsStandIn::power = {{11, 500}, {12, 300}, {13, 200}};
  UICountryOffice& t = tab();
  tap(bound(t, "btJingxuan"));
  EXPECT_TRUE(sent(tag::War_ServantFight).empty());
  ASSERT_EQ(views.opened.size(), 1u);
  const auto& opened = views.opened[0];
  EXPECT_EQ(opened.name, "combat.uimultiprepare");
  ASSERT_EQ(opened.args.size(), 6u);
  std::vector<double> free;
  for (const Value& team : combat::records::listOf(opened.args[0])) free.push_back(app::numberField(team, "teamId"));
  EXPECT_EQ(free, (std::vector<double>{11, 13})) << "the free teams only";
  EXPECT_TRUE(opened.args[1].isTable()) << "the king's army";
  EXPECT_TRUE(combat::records::listOf(opened.args[2]).empty()) << "no entry costs";
  EXPECT_TRUE(opened.args[4].isNil()) << "no exit callback";
  EXPECT_TRUE(opened.args[5].truthy()) << "war mode";
  // The chosen teams are handed over in the reverse of the offered order, 13 before 11. The
  // request must keep the chosen order rather than sort the ids.
  const Value chosen(core::Table::map({{Value(1), Value(core::Table::map({{Value("teamId"), Value(13)}}))},
                                       {Value(2), Value(core::Table::map({{Value("teamId"), Value(11)}}))}}));
  opened.args[3].asCallable().call(core::Args(&chosen, 1));
  EXPECT_EQ(sent(tag::War_ServantFight), (std::vector<std::string>{"405[2,13,11]"}));
}

TEST_F(Offices, AWonBattlePlaysBackThenTheReopenedTabToastsOnceAfterAMoment) {
  king(kOther);
  teams({{11, 0}, {12, 0}});
  TeamsStandIn::power = {{11, 500}, {12, 300}};
  UICountryOffice& t = tab();
  tap(bound(t, "btJingxuan"));
  // Confirms with the offered list itself, so both free teams are sent in the order they were
  // offered.
  views.opened[0].args[3].asCallable().call(core::Args(&views.opened[0].args[0], 1));
  // The replay arrives as three table texts that together describe one battle; the lost battle
  // below sends the same kind of data in a single piece. The battle must start from either form.
  fightReply("", 1,
             {"{source = 257, fieldId = 1001, maxTime = 30, seed = 8}", "{atkTeam = {}, defTeam = {}}",
              "{f = function() end}"});
  ASSERT_TRUE(battles().field) << "the replay plays";
  EXPECT_TRUE(battles().field->isCamera);
  EXPECT_TRUE(toastTexts().empty());
  ASSERT_TRUE(battles().callback.isCallable());
  // Calling the manager's callback stands for the end of the playback. It enters the panel again
  // at tab 7 and leaves the toast in a static, because the tab that asked for the battle does not
  // outlive the scene change in play.
  battles().callback.asCallable().call({});
  ASSERT_FALSE(entries.entered.empty());
  EXPECT_EQ(entries.entered.back().first, "war.country.uicountry");
  EXPECT_EQ(entries.entered.back().second, Value(7));
  EXPECT_EQ(UICountryOffice::pendingToast(), "恭喜你成为国王");

  // The panel's scene runs again (the recorded entry entered nothing).
  if (engine::Director::instance().getRunningScene() != scene_.get()) engine::Director::instance().runWithScene(scene_);
  frames(1);
  tab();  // the reopened panel's tab
  // With the two frames from make this is 14 frames, about 0.23 seconds, so the toast is not yet
  // due.
  frames(12);
  EXPECT_TRUE(toastTexts().empty()) << "not before 0.3 s";
  tab();  // a second tab made meanwhile
  // The first reopened tab is now 26 frames old, about 0.43 seconds, and has shown the toast. The
  // second is only 12 frames old, 0.2 seconds. When its own moment comes it must find the text
  // already taken, which the longer run below checks.
  frames(10);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"恭喜你成为国王"})) << "once";
  tab();
  frames(30);
  EXPECT_EQ(toastTexts().size(), 1u);
}

TEST_F(Offices, ALostBattleReopensTheTabWithoutAToast) {
  // No king is set, so the tap sends the request without the preparation view. The reply still
  // carries a battle, and its result of 2 is a loss.
  teams({{11, 0}, {12, 0}});
  TeamsStandIn::power = {{11, 500}, {12, 300}};
  UICountryOffice& t = tab();
  tap(bound(t, "btJingxuan"));  // no king: straight to the server
  fightReply("", 2, {"{source = 257, fieldId = 1001, maxTime = 30, seed = 8, atkTeam = {}, defTeam = {}}"});
  ASSERT_TRUE(battles().callback.isCallable());
  battles().callback.asCallable().call({});
  // The panel returns to the offices tab after a loss as well; only the pending toast is missing.
  EXPECT_EQ(entries.entered.back().second, Value(7));
  EXPECT_TRUE(UICountryOffice::pendingToast().empty());
  tab();
  frames(40);
  EXPECT_TRUE(toastTexts().empty());
}

TEST_F(Offices, AReplayThatDoesNotReadPlaysNothingButAWinIsToasted) {
  teams({{11, 0}, {12, 0}});
  TeamsStandIn::power = {{11, 500}, {12, 300}};
  UICountryOffice& t = tab();
  tap(bound(t, "btJingxuan"));
  // The first piece reads but holds no battle, and the second is not a table. The win still
  // counts, and with no playback to wait for it is toasted at once instead of being left pending.
  fightReply("", 1, {"{f = function() end}", "not a table"});
  EXPECT_FALSE(battles().field);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"恭喜你成为国王"}));
  EXPECT_TRUE(infoContains("did not read"));
  toasts.shown.clear();
  tap(bound(t, "btJingxuan"));
  fightReply("队伍不足", 0, {});
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"队伍不足"}));
  // The message holds only the empty error text, so reading the result runs off its end. The toast
  // count stays at the one from the refused election before it.
  auto m = native::QelNetMsg::create();  // a reply cut short changes nothing
  m->WriteType(tag::War_ServantFight);
  tap(bound(t, "btJingxuan"));
  m->WriteString("");
  wire.serverSends(m);
  frames(1);
  EXPECT_EQ(toastTexts().size(), 1u);
  EXPECT_TRUE(errorsContain("past the end")) << "reported, not shown";
}

TEST_F(Offices, AFightReplyThatDoesNotReadIsLoggedAndPlaysNothing) {
  const std::string piece = "{source = 257, fieldId = 1001, maxTime = 30, seed = 8, atkTeam = {}, defTeam = {}}";
  struct Case {
    const char* what;
    std::vector<native::QelNetMsg::Field> fields;
    const char* error;
  };
  // Fields are counted from 1: the error text, the result, the piece count, then the pieces. Each
  // case breaks one of them. The count must be a whole number from 0 to 1000 and no larger than
  // the fields left, so 3 with one piece behind it is refused before any piece is read.
  const Case cases[] = {
      {"no field", {}, "field 1 as a string past the end"},
      {"a result where the error goes", {1.0}, "field 1 is a number, read as a string"},
      {"a text for the result", {std::string(), std::string("1")}, "field 2 is a string, read as a number"},
      {"more pieces than sent", {std::string(), 1.0, 3.0, piece}, "field 3: count 3 needs 3 fields, 1 are left"},
      {"a huge piece count", {std::string(), 1.0, 1e6, piece}, "is not a whole number from 0 to 1000"},
      {"a fractional piece count", {std::string(), 2.0, 0.5}, "count 0.5 is not a whole number"},
      {"a number for a piece", {std::string(), 1.0, 1.0, 7.0}, "field 4 is a number, read as a string"},
  };
  teams({{11, 0}, {12, 0}});
  TeamsStandIn::power = {{11, 500}, {12, 300}};
  UICountryOffice& t = tab();
  for (const Case& c : cases) {
    tap(bound(t, "btJingxuan"));
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::War_ServantFight);
    // The fields are set directly because the Write calls in fightReply could only produce a
    // well-formed order.
    m->fields() = c.fields;
    wire.serverSends(m);
    frames(1);
    // The errors are taken in each round, so every case has to produce exactly one of its own.
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("the king battle's reply is refused: message "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
    EXPECT_FALSE(battles().field) << c.what;
    EXPECT_TRUE(toastTexts().empty()) << c.what;
    EXPECT_TRUE(UICountryOffice::pendingToast().empty()) << c.what;
  }
  // A refused reply must not block the button: seven cases give seven requests.
  EXPECT_EQ(sent(tag::War_ServantFight).size(), std::size(cases)) << "each tap asked once";
}

TEST_F(Offices, TheApplyButtonAnswersEvenWhenGrey) {
  struct Case {
    const char* what;
    std::vector<Holder> held;
    bool applied;
    bool bright, appliedCaption;
    std::string toast;
  };
  // In all four cases the button is grey, yet a tap explains why through a toast. This is unlike
  // the election button, which ignores taps while grey. Holding any office rules out an
  // application, and so does an empty throne.
  const std::vector<Case> cases = {
      {"the king", {{1, kPlayer, "我"}}, false, false, false, "您已经是国王了"},
      {"another office", {{1, kOther, "王"}, {2, kPlayer, "我"}}, false, false, false, "您已经是丞相了"},
      {"no king", {}, false, false, false, "需要拥有国王才可申请官职"},
      {"applied", {{1, kOther, "王"}}, true, false, true, "您已经申请官职成功，请等待国王任命"},
  };
  for (const Case& c : cases) {
    servants(c.held);
    // When the player has not applied, the record belongs to another player, so the mere presence
    // of an application must not change the caption.
    push("warCountryServantApply", {{1, {{"warPlayerId", Value(c.applied ? kPlayer : kOther)}}}});
    toasts.shown.clear();
    UICountryOffice& t = tab();
    engine::Node* apply = bound(t, "btZijian");
    EXPECT_EQ(greyed(apply), !c.bright) << c.what;
    EXPECT_EQ(shown(bound(t, "lbBtZijian2")), c.appliedCaption) << c.what;
    EXPECT_EQ(shown(bound(t, "lbBtZijian1")), !c.appliedCaption) << c.what;
    tap(apply);
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{c.toast})) << c.what;
  }
  EXPECT_TRUE(sent(tag::War_ServantApply).empty());
  // A king exists, the player holds no office and the only application is someone else's: together
  // these are what lights the button and lets the request go out.
  servants({{1, kOther, "王"}});
  push("warCountryServantApply", {{1, {{"warPlayerId", Value(kOther)}}}});
  toasts.shown.clear();
  UICountryOffice& t = tab();
  EXPECT_FALSE(greyed(bound(t, "btZijian")));
  tap(bound(t, "btZijian"));
  EXPECT_EQ(sent(tag::War_ServantApply), (std::vector<std::string>{"1921[]"}));
  reply(tag::War_ServantApply, "");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"您已经申请官职成功，请等待国王任命"}));
}

TEST_F(Offices, TheKingSeesHisTermAndTheAppointButtons) {
  // 3723 seconds are one hour, two minutes and three seconds, shown as 01:02:03.
  servants({{1, kPlayer, "我", 101, static_cast<double>(kNoon) + 3723}, {2, 8, "甲"}});
  UICountryOffice& t = tab();
  EXPECT_FALSE(shown(bound(t, "btJingxuan")));
  EXPECT_FALSE(shown(bound(t, "lbJingxuan")));
  EXPECT_TRUE(shown(bound(t, "lyKingTime")));
  EXPECT_EQ(text(bound(t, "lbKingTime")), "01:02:03");
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(shown(bound(*bound(t, "lyOffice", i), "btRenming"))) << i;
  // The tap only asks for the applicants. The list opens on the reply, so it is not shown with old
  // records.
  tap(bound(*bound(t, "lyOffice", 3), "btRenming"));
  EXPECT_EQ(sent(tag::War_ServantRequestApply), (std::vector<std::string>{"1920[]"}));
  EXPECT_TRUE(views.opened.empty()) << "the list waits for the applicants";
  reply(tag::War_ServantRequestApply, "");
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "war.country.uicountryofficeappoint");
  EXPECT_EQ(views.opened[0].args, (std::vector<Value>{Value(4)})) << "slot 3 is office 4";
  EXPECT_TRUE(UICountryOffice::IsDot()) << "office 3 and 4 are vacant";
}

TEST_F(Offices, APassedTermEndRedrawsEachSecondUntilTheRecordChanges) {
  // The term ended five seconds ago. The label must stop at 00:00:00 instead of going below zero.
  servants({{1, kPlayer, "我", 101, static_cast<double>(kNoon) - 5}});
  UICountryOffice& t = tab();
  engine::Node* name = bound(t, "lbKingName");
  // Writes a marker into the king's name and moves both clocks. Only a full redraw puts the real
  // name back, so a surviving marker means the tab left the panel alone. It is called twice in a
  // row below to show that the redraw repeats.
  auto redrawnAfter = [&](int seconds) {
    app::nodebits::setText(name, "x");
    now += seconds;
    wire.serverClockAt(now);
    frames(3);
    return text(name) != "x";
  };
  EXPECT_EQ(text(bound(t, "lbKingTime")), "00:00:00");
  EXPECT_TRUE(redrawnAfter(1));
  EXPECT_TRUE(redrawnAfter(1));
  // The new end lies 600 seconds ahead. After one more second the label reads 00:09:59 and the
  // marker survives, as an ordinary tick changes only the time.
  servants({{1, kPlayer, "我", 101, static_cast<double>(now) + 600}});
  frames(1);
  EXPECT_FALSE(redrawnAfter(1)) << "a new term counts down again";
  EXPECT_EQ(text(bound(t, "lbKingTime")), "00:09:59");
}

TEST_F(Offices, TheDotReachesThePanelByName) {
  // The page class is found by the view's name, so the dot can be asked before any office tab or
  // panel exists.
  const app::Tab::PageClass* cls = app::Tab::pageClass(UICountryOffice::kViewName);
  ASSERT_TRUE(cls && cls->IsHaveDot);
  EXPECT_TRUE(cls->IsHaveDot()) << "an empty throne";
  servants({{1, kOther, "王"}});
  EXPECT_FALSE(cls->IsHaveDot());
  war::country::UICountry& p = panel();
  EXPECT_FALSE(p.dotShown(7));
  // Emptying the offices while the panel is open must bring the dot up on tab 7 without reopening
  // the panel.
  servants({});
  frames(1);
  EXPECT_TRUE(p.dotShown(7));
}

}  // namespace
}  // namespace countryviewtest
