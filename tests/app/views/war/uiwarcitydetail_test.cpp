// The detail of the player's big city 201 (country 2) and of two other
// cities of its country: the fief line with and without a limit, before
// and after the server's count, zero maxima, the garrison, the castellan
// block with the achievement income, the challenge through the line-up
// (no fief, the other post's question, garrison, protection, own post), the
// phantom button by season stage, and the army row's title; one table of
// cases each; a picture of the detail.

#include "app/views/war/uiwarcitydetail.hpp"

#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/team/wartunables.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/castellan_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
using war::UIWarCityDetail;

// Fixture for the city detail. Windows the detail opens are recorded in views instead of being
// built, so a test can read their names and arguments and call the functions passed to them.
class CityDetail : public CastellanViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    CastellanViews::registerMore(s);
    s.service<app::SceneViews>(views);
  }
  // Gives three cities of country 2 whose fief maxima cover the cases: 1102 has no limit, 1103 has
  // 9999999, and 201 has the 4 of its level plus 2 from its mansion, so 6.
  void SetUp() override {
    CastellanViews::SetUp();
    // Level 1 offers fiefs without limit, level 2 just below it, level 3 four.
    file("config/war/citylevel/1",
         "{\n  [1] = {allpowernum = 10000000},\n  [2] = {allpowernum = 9999999},\n  [3] = {allpowernum = 4},\n}\n");
    // Only the big city gets durability and a team amount; the other two rows leave them out, so
    // opening those cities also covers missing values.
    push("warcity",
         {{kBigCity,
           {{"cityId", Value(kBigCity)}, {"countryId", Value(2)}, {"durable", Value(1500)}, {"teamAmt", Value(6)}}},
          {1102, {{"cityId", Value(1102)}, {"countryId", Value(2)}}},
          {1103, {{"cityId", Value(1103)}, {"countryId", Value(2)}}}});
    // The lord's mansion of 201 at level 2 adds 2 fiefs, of 1103 at 1 one.
    push("warPublicBuild", {{1, {{"warcityId", Value(kBigCity)}, {"tmplId", Value(2010005)}, {"level", Value(2)}}}});
    frames(1);
  }
  // The scene goes in as the first argument and the test does not add the view itself. detail_
  // keeps a reference, so a test can still ask the window about its parent after it has closed;
  // the next open() lets go of the old one.
  UIWarCityDetail& open(double city = kBigCity) {
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(city)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarCityDetail::kViewName, core::Args(args, 2));
    detail_ = core::Ref<UIWarCityDetail>(dynamic_cast<UIWarCityDetail*>(v.get()));
    frames(5);
    return *detail_;
  }
  // The answer to the fief request: first the error, empty for success, then the count. The detail
  // reads them by position, so the order of the two writes matters. It must follow open(), as the
  // open window is what takes the answer.
  void fiefReply(const std::string& error, double count) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_ReqPublicBuild);
    m->WriteString(error);
    m->WriteNumber(count);
    wire.serverSends(m);
    frames(1);
  }
  // Returns -1 for a missing node or one that is no loading bar, so that neither can pass for an
  // empty bar at 0.
  static double percentOf(engine::Node* bar) {
    auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar);
    return b ? b->getPercent() : -1;
  }
  // Gives the player a fief in the city, without which the castellan's post cannot be challenged.
  void fief(double city) {
    push("warplyPowerCity", {{city, {{"cityId", Value(city)}}}});
    frames(1);
  }
  // castellanCity is the city whose castellan the player already is, 0 for none. The row has a
  // fixed key, so each call replaces the last one.
  void joiner(double castellanCity) {
    push("warjoiner", {{1,
                        {{"warPlayerId", Value(kPlayer)},
                         {"countryId", Value(2)},
                         {"cityId", Value(201)},
                         {"castellanCityId", Value(castellanCity)}}}});
    frames(1);
  }
  void tap(const char* name) {
    testsupport::tapMiddle(*bound(*detail_, name));
    frames(2);
  }
  // Texts of the toasts shown since the list was last cleared, in order, not just the newest.
  std::vector<std::string> lastToasts() const {
    std::vector<std::string> out;
    for (const auto& t : toasts.shown) out.push_back(t.first);
    return out;
  }
  testsupport::RecordingSceneViews views;
  core::Ref<UIWarCityDetail> detail_;
};

// For city 201 the maximum is 4 + 2 = 6, so a count of 3 fills half the bar. In city 1103 a count
// of 3 out of 9999999 must read exactly 0 percent. Until the server answers, the count shows as 0.
TEST_F(CityDetail, FiefsGarrisonAndDurability) {
  struct Case {
    const char* what;
    double city;
    std::optional<double> reply;  // the server's fief count, none: not yet
    bool noLimit;
    std::string power;
    double percent;
  };
  const Case cases[] = {
      {"no limit", 1102, 3, true, "", -1},
      {"just below: the count, the bar and the maximum", 1103, 3, false, "3/9999999", 0},
      {"before the reply: 0 of the maximum with the mansion's two", kBigCity, std::nullopt, false, "0/6", 0},
      {"after the reply", kBigCity, 3, false, "3/6", 50},
  };
  for (const Case& c : cases) {
    UIWarCityDetail& d = open(c.city);
    if (c.reply) fiefReply("", *c.reply);
    EXPECT_EQ(shown(bound(d, "lyPowerNoLimit")), c.noLimit) << c.what;
    EXPECT_EQ(shown(bound(d, "lyPower")), !c.noLimit) << c.what;
    if (!c.noLimit) {
      EXPECT_EQ(text(bound(d, "lbPower")), c.power) << c.what;
      EXPECT_EQ(percentOf(bound(d, "pgPower")), c.percent) << c.what;
    }
    // Clears the window and the message handlers so that the next round's reply reaches only the
    // next window; the default handler has to be added again after the reset.
    scene_->removeAllChildren();
    app::MessageDelegate::resetAll();
    app::MessageDelegate::AddDefaultHandler();
    frames(1);
  }
  // Cleared before the window opens, so the single visit request counted at the end belongs to
  // this opening.
  wire.trace.clear();
  UIWarCityDetail& d = open();
  // The reply carries a count of 4 next to its error, to show that the count is not taken over
  // when there is one.
  fiefReply("0x9", 4);
  EXPECT_EQ(d.fiefCount, 0) << "a refused count changes nothing";
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_EQ(text(bound(d, "lbName")), "白虎城 Lv.3");
  EXPECT_EQ(text(bound(d, "lbDurable")), "1500/3000");
  // 1500 of 3000 is half.
  EXPECT_EQ(percentOf(bound(d, "pgDurable")), 50);
  EXPECT_EQ(text(bound(d, "lbPlayerArmyAmt")), "城内部队 6");
  EXPECT_EQ(text(bound(d, "ndRwdVal")), "30") << "achievement 30 an hour";
  // With no castellan row pushed, the post belongs to the garrison and shows its general's name.
  EXPECT_EQ(text(bound(d, "lbCastellanName")), "守城将领");
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_VisitCity).size(), 1u);
}

// A reply whose fields are missing or of the wrong type must leave the shown 0/6 alone, raise no
// toast and log exactly one error that names the field. Nothing is converted: the text "3" is not
// accepted as the number 3.
TEST_F(CityDetail, AFiefCountThatDoesNotReadIsLoggedAndChangesNothing) {
  struct Case {
    const char* what;
    std::vector<native::QelNetMsg::Field> fields;
    const char* error;
  };
  const Case cases[] = {
      {"no field", {}, "field 1 as a string past the end"},
      {"a count where the error goes", {3.0}, "field 1 is a number, read as a string"},
      {"no count", {std::string()}, "field 2 as a number past the end"},
      {"a text for the count", {std::string(), std::string("3")}, "field 2 is a string, read as a number"},
  };
  for (const Case& c : cases) {
    UIWarCityDetail& d = open();
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_ReqPublicBuild);
    // The field list is set directly, because the typed writers used in fiefReply() could not be
    // left half done or mixed up so freely.
    m->fields() = c.fields;
    wire.serverSends(m);
    frames(1);
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("the fief count is refused: message "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
    EXPECT_EQ(d.fiefCount, 0) << c.what;
    EXPECT_EQ(text(bound(d, "lbPower")), "0/6") << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    scene_->removeAllChildren();
    app::MessageDelegate::resetAll();
    app::MessageDelegate::AddDefaultHandler();
    frames(1);
  }
}

// The challenge checks in turn whether the player has a fief, whose post it is and whether it is
// protected, and whether the player would give up another post. Only when all of that passes does
// the line-up open, with kind 1 against the garrison and kind 2 against a player.
TEST_F(CityDetail, ChallengeCases) {
  const double protectedEnd = termEndAfter(60);
  // One more than the protection time, so this castellan can just be challenged, while the 60
  // above is still well inside it.
  const double openEnd = termEndAfter(team::LogicGlobalDef::War_CastellanProtectTime + 1);
  struct Case {
    const char* what;
    bool fief;
    double otherPost;
    std::optional<double> holder;  // none: the garrison
    double endTime;
    std::vector<std::string> toasts;
    int alerts;
    std::optional<double> kind;  // the line-up opened, of that kind
    double heroTmpl;
  };
  const Case cases[] = {
      {"no fief: only the toast", false, 0, std::nullopt, 0, {"领主才能争夺城主"}, 0, std::nullopt, 0},
      {"the garrison: kind 1", true, 0, std::nullopt, 0, {}, 0, 1, 321},
      {"the same post held before: no question", true, kBigCity, std::nullopt, 0, {}, 0, 1, 321},
      {"another player, protected", true, 0, 9, protectedEnd, {"保护期内无法争夺"}, 0, std::nullopt, 0},
      {"another player: kind 2", true, 0, 9, openEnd, {}, 0, 2, 101},
      {"the own post: nothing", true, 0, kPlayer, openEnd, {}, 0, std::nullopt, 0},
      {"castellan of another city: asked first", true, 1102, std::nullopt, 0, {}, 1, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    toasts.shown.clear();
    alerts.shown.clear();
    views.opened.clear();
    // Forgets the hero of the round before; otherwise the later check that the hero is set could
    // pass on an old value.
    war().SetFightHero(Value(), war().fightCity());
    if (c.fief) fief(kBigCity);
    joiner(c.otherPost);
    if (c.holder) castellan(*c.holder, "城主", c.endTime, {{1, 101, 12, 3}});
    UIWarCityDetail& d = open();
    // The button is grey without a fief, yet challenge() still answers with a toast; the test
    // calls it directly.
    EXPECT_EQ(app::ColorUtil::isGray(*bound(d, "btCastellan")), !c.fief) << c.what;
    d.challenge();
    EXPECT_EQ(lastToasts(), c.toasts) << c.what;
    EXPECT_EQ(static_cast<int>(alerts.shown.size()), c.alerts) << c.what;
    if (c.kind) {
      // Stops the test here if nothing opened, since the lines below index into the list.
      ASSERT_EQ(views.opened.size(), 1u) << c.what;
      EXPECT_EQ(views.opened[0].name, "combat.uipreparemanypeople") << c.what;
      ASSERT_EQ(views.opened[0].args.size(), 4u) << c.what;
      EXPECT_EQ(field(views.opened[0].args[0], "tmplId"), c.heroTmpl) << c.what;
      EXPECT_EQ(views.opened[0].args[1], Value(kBigCity)) << c.what;
      EXPECT_EQ(views.opened[0].args[2], Value(*c.kind)) << c.what;
      // The hero kept in the war model must be the one handed to the line-up, and the city must be
      // set along with it.
      EXPECT_EQ(war().fightHero(), views.opened[0].args[0]) << c.what << ": set before opening";
      EXPECT_EQ(war().fightCity(), Value(kBigCity)) << c.what;
      // The line-up's back function closes the window.
      views.opened[0].args[3].asCallable().call({});
      // Gives the window time to close; detail_ still holds it, so its missing parent can be
      // checked.
      frames(30);
      EXPECT_EQ(detail_->getParent(), nullptr) << c.what;
    } else {
      EXPECT_TRUE(views.opened.empty()) << c.what;
    }
    scene_->removeAllChildren();
    // The fief and the castellan would otherwise carry over to a case that expects neither. The
    // joiner row needs no such step, as each round rewrites it.
    data().DeletePlayerData("warplyPowerCity", kBigCity);
    data().DeletePlayerData("warcastellan", 5);
    frames(1);
  }
}

// Here the button that reports true means "think again" and the one that reports false gives up
// the old post. Swapping them back would make the player lose a post by declining.
TEST_F(CityDetail, TheOtherPostsQuestionHasItsButtonsSwapped) {
  fief(kBigCity);
  joiner(1102);
  UIWarCityDetail& d = open();
  d.challenge();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "确定放弃先前占领的东关城的城主吗");
  alerts.shown[0].press(true);  // "再想想"
  EXPECT_TRUE(views.opened.empty());
  // Declining changes nothing, so a second challenge asks again and its question is the second in
  // the list.
  d.challenge();
  alerts.shown[1].press(false);  // "确定放弃"
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].args[2], Value(1));
}

// A player who holds the post without any team has no hero to show: the head stays empty and the
// line-up gets nil for the hero. It still opens, with kind 2, because the post is a player's.
TEST_F(CityDetail, APlayerPostWithoutTeamsGivesEmptyHeroData) {
  fief(kBigCity);
  castellan(9, "城主", termEndAfter(team::LogicGlobalDef::War_CastellanProtectTime + 1), {});
  UIWarCityDetail& d = open();
  EXPECT_EQ(headOf(bound(d, "ndCastellanHead")), (std::pair<std::string, std::string>{"", ""}));
  d.challenge();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_TRUE(views.opened[0].args[0].isNil());
  EXPECT_EQ(views.opened[0].args[2], Value(2));
}

// Only stage 2 blocks the phantom. A missing player row counts like stage 1, so the button works
// before that data has arrived.
TEST_F(CityDetail, ThePhantomButtonBySeasonStage) {
  struct Case {
    std::optional<double> warstatus;
    bool grey;
    std::vector<std::string> toasts;
    std::size_t opened;
  };
  const Case cases[] = {{std::nullopt, false, {}, 1}, {1, false, {}, 1}, {2, true, {"灭国阶段无法施放幻影"}, 0}};
  for (const Case& c : cases) {
    toasts.shown.clear();
    views.opened.clear();
    if (c.warstatus)
      push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warstatus", Value(*c.warstatus)}}}});
    else
      data().DeletePlayerData("player", kPlayer);
    frames(1);
    UIWarCityDetail& d = open();
    EXPECT_EQ(app::ColorUtil::isGray(*bound(d, "btShadow")), c.grey);
    // Called directly, so the toast is also checked while the button is grey.
    d.shadow();
    EXPECT_EQ(lastToasts(), c.toasts);
    ASSERT_EQ(views.opened.size(), c.opened);
    if (c.opened) {
      EXPECT_EQ(views.opened[0].name, "war.uicityshadow");
    }
    // A stage change while open greys it again.
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warstatus", Value(2)}}}});
    frames(2);
    EXPECT_TRUE(app::ColorUtil::isGray(*bound(d, "btShadow")));
    scene_->removeAllChildren();
    frames(1);
  }
}

// A work id packs the level and the place in the list as level * 65536 + index: 3 * 65536 + 2 =
// 196610 is level 3, second title, 将军. The level inside the id counts, not that of the country,
// which is 4 in that case. An id of 0 takes the last title of the country's own level.
TEST_F(CityDetail, ArmyRowTitles) {
  // Country work of level 3 with a list of titles; level 4's work a number.
  file("config/war/countrywork/1",
       "{\n  [3] = {id = 3, work = {{name = \"士兵\", icon = 2}, {name = \"将军\", icon = 5}, {name = \"元帅\"}}},\n"
       "  [4] = {id = 4, work = 7},\n}\n");
  push("warcountry",
       {{2, {{"countryId", Value(2)}, {"level", Value(3)}}}, {3, {{"countryId", Value(3)}, {"level", Value(4)}}}});
  frames(1);
  struct Case {
    const char* what;
    double workId, country, owner;
    std::string title, icon;
  };
  // 元帅 has no icon of its own and falls back to noble1. Level 4's work is the number 7 and not a
  // list, so the title stays empty and the icon falls back the same way.
  const Case cases[] = {
      {"0: the last of the country's level", 0, 2, kPlayer, "元帅", "nation/noble1"},
      {"packed level 3, index 2", 3 * 65536 + 2, 3, 9, "将军", "nation/noble5"},
      {"a work that is a number: no entry", 4 * 65536 + 1, 2, 9, "", "nation/noble1"},
  };
  for (const Case& c : cases) {
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarCityDetailNode::kViewName, core::Args());
    auto* row = dynamic_cast<war::UIWarCityDetailNode*>(v.get());
    ASSERT_NE(row, nullptr);
    // A row is fed from two tables: joiner gives the title, name and level, army gives the hero,
    // the power and the owner. The owner decides which of the two backgrounds is shown.
    const Value entry(
        core::Table::map({{Value("joiner"), Value(core::Table::map({{Value("workId"), Value(c.workId)},
                                                                    {Value("countryId"), Value(c.country)},
                                                                    {Value("name"), Value("甲")},
                                                                    {Value("level"), Value(30)}}))},
                          {Value("army"), Value(core::Table::map({{Value("heroTmplId"), Value(101)},
                                                                  {Value("fightPower"), Value(880)},
                                                                  {Value("armyPlayerId"), Value(c.owner)}}))}}));
    row->onUpdate(entry);
    EXPECT_EQ(text(bound(*row, "lbTitle")), c.title) << c.what;
    // A missing portrait becomes an empty text, so the search below fails with a message instead
    // of reading an empty optional.
    const std::string icon = app::PortraitUtil::PortraitName(bound(*row, "ndIcon")).value_or("");
    EXPECT_NE(icon.find(c.icon), std::string::npos) << c.what << ": " << icon;
    EXPECT_EQ(text(bound(*row, "labelLevel")), "甲 Lv.30") << c.what;
    EXPECT_EQ(shown(bound(*row, "bgSelf")), c.owner == kPlayer) << c.what;
    EXPECT_EQ(shown(bound(*row, "bgOther")), c.owner != kPlayer) << c.what;
  }
}

// Runs the same setup with the game's art loaded, which only the picture needs.
class CityDetailPicture : public CityDetail {
 protected:
  bool withArt() const override { return true; }
};

// The picture screen is made before the window opens, and the test is skipped if there is no GL
// context. A fief, another player as castellan and a count of 3 fill the parts that are checked.
TEST_F(CityDetailPicture, TheDetailOfAnOwnBigCity) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  fief(kBigCity);
  castellan(9, "对手", termEndAfter(600), {{1, 101, 12, 3}});
  UIWarCityDetail& d = open();
  fiefReply("", 3);
  // Lets the window settle before the picture is taken.
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "city_detail.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(d, "lyPower")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(d, "ndCastellanHead")));
}

}  // namespace
