// The member popup, the devote chest popup and the flag widget and editor.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/alliance/hintmember.hpp"
#include "app/views/alliance/uialliancereward.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/alliance/uiflagedit.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace allianceviewtest {
namespace {

using alliance::AllianceManager;
using alliance::HintMember;
using alliance::MemberActions;
using alliance::UIAllianceReward;
using alliance::UIAllianceRewardNode;
using alliance::UIFlag;
using alliance::UIFlagEdit;
namespace MSG_TAG = native::MSG_TAG;

std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : std::string("<none>");
}

class MemberPopup : public AllianceViewFixture {
 protected:
  // Takes the id of the guildmember row, not the player's id, so the row must be stored before the
  // call. The mode goes in as a second view argument only when given. The view is kept in made_ so
  // that the returned reference outlives the local handle, and it is shown here because creating
  // it does not show it.
  HintMember& popup(double targetId, std::optional<int> mode = {}) {
    std::vector<Value> args{Value(data().GetPlayerData("guildmember", targetId))};
    if (mode) args.push_back(Value(*mode));
    core::Ref<app::ViewBase> v = app_->createView(HintMember::kViewName, core::Args(args.data(), args.size()));
    made_.push_back(v);
    auto& h = dynamic_cast<HintMember&>(*v);
    h.ShowHint({300, 300}, app::HintBase::RIGHT);
    return h;
  }
};

// Authority is not ordered by its number: 0 stands highest, then 3, then 2, then 1. A viewer is
// offered something only against a target lower in that order, so equals and superiors give an
// empty set, and 1 can act on nobody.
TEST_F(MemberPopup, TheViewerAndTargetTable) {
  struct Case {
    double viewer, target;
    MemberActions offered;
  };
  const Case cases[] = {
      {0, 3, {true, false, true, true}},
      {0, 2, {false, true, true, true}},
      {0, 1, {false, true, false, true}},
      {3, 2, {false, true, true, true}},
      {3, 1, {false, true, false, true}},
      {3, 0, {}},
      {3, 3, {}},
      {2, 1, {false, false, false, true}},
      {2, 0, {}},
      {2, 3, {}},
      {2, 2, {}},
      {1, 1, {}},
      {1, 0, {}},
  };
  for (const Case& c : cases) {
    // Each pass overwrites the same two rows, so a case sees only its own pair of authorities.
    member(1, kPlayer, c.viewer);
    member(2, 602, c.target);
    auto& h = popup(2);
    EXPECT_EQ(h.actions(), c.offered) << c.viewer << " over " << c.target;
    // The buttons must follow the computed actions, while the profile button stays visible even
    // when nothing else is offered.
    EXPECT_EQ(app::nodebits::bound(h, "btnKick")->isVisible(), c.offered.expel);
    EXPECT_TRUE(app::nodebits::bound(h, "btnViewInfo")->isVisible());
    // The popup is put away and given frames to finish before the next pass rewrites the rows,
    // since an open popup reacts to member changes.
    h.HideHint();
    frames(30);
  }
  member(1, kPlayer, 0);
  // The viewer holds the highest authority here, so only the rule about the own row can empty the
  // set.
  EXPECT_EQ(popup(1).actions(), MemberActions{}) << "the own row";
  rows("guildmember", {{9, {{"memPlayerId", Value(609)}, {"guildId", Value(99)}, {"authority", Value(1)}}}});
  // Authority 1 would be open to this viewer within the alliance; the different guildId alone
  // takes the actions away.
  EXPECT_EQ(popup(9).actions(), MemberActions{}) << "another alliance";
}

// No row for the viewer is stored. A full popup closes itself in that state, but the view-only
// mode needs no own record, so it stays open with just the profile button.
TEST_F(MemberPopup, ViewOnlyOffersTheProfileAloneEvenWithoutAnAlliance) {
  rows("guildmember", {{9, {{"memPlayerId", Value(609)}, {"guildId", Value(99)}, {"authority", Value(3)}}}});
  auto& h = popup(9, HintMember::kViewOnly);
  EXPECT_EQ(h.state(), app::HintBase::State::Shown);
  EXPECT_EQ(h.actions(), MemberActions{});
  EXPECT_TRUE(app::nodebits::bound(h, "btnViewInfo")->isVisible());
  EXPECT_FALSE(app::nodebits::bound(h, "btnUp")->isVisible());
}

TEST_F(MemberPopup, ExpelledWhileOpenItCloses) {
  member(1, kPlayer, 2);
  member(2, 602, 1);
  auto& h = popup(2);
  EXPECT_EQ(h.state(), app::HintBase::State::Shown);
  // The popup listens to the table itself: it has left the Shown state as soon as the row is gone,
  // with no frame run in between.
  data().DeletePlayerData("guildmember", 2);
  EXPECT_NE(h.state(), app::HintBase::State::Shown);
}

TEST_F(MemberPopup, WithoutAnOwnRecordTheFullPopupClosesRightAfterShowing) {
  member(2, 602, 1);
  auto& h = popup(2);
  // The closing comes after the showing and not inside it, so frames have to pass before the state
  // is read.
  frames(2);
  EXPECT_NE(h.state(), app::HintBase::State::Shown);
}

// The order matters: the popup closes on the tap, the member row changes next, and the reply comes
// last. The toast therefore has to be put together after the popup is closed, from the row as it
// stands when the reply arrives.
TEST_F(MemberPopup, APromotionToastsTheTitleReadAtTheReply) {
  member(1, kPlayer, 0);
  member(2, 602, 1, {{"name", Value("Rook")}});
  auto& h = popup(2);
  h.tapPromote(true);
  EXPECT_NE(h.state(), app::HintBase::State::Shown) << "closed at once";
  // The request names the target by player id, 602, and not by the row id 2 used to open the
  // popup.
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_Member),
            std::vector<std::string>{std::to_string(MSG_TAG::Guild_Member) + "[602,2]"});
  // Stored before the reply on purpose: a title read at the time of the tap would still be that of
  // authority 1.
  member(2, 602, 2, {{"name", Value("Rook")}});
  // An empty text in the reply means success, and only then is the promotion announced.
  wire.serverSends(MSG_TAG::Guild_Member, "");
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"成功将Rook提升为官员", true}}));
}

TEST_F(MemberPopup, HandOverAndExpelConfirmFirstAndExpectNoReply) {
  member(1, kPlayer, 0);
  member(2, 602, 3, {{"name", Value("Rook")}});
  auto& h = popup(2);
  h.tapHandOver();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "确定要转让盟主吗？");
  // Nothing may be sent while the question is open; the request goes out from the alert's ok
  // callback.
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Member).empty());
  alerts.shown[0].ok();
  // Tapped on the same popup with no server reply in between, so the second action must not wait
  // for an answer to the first.
  h.tapExpel();
  ASSERT_EQ(alerts.shown.size(), 2u);
  EXPECT_EQ(alerts.shown[1].text, "确定要踢掉Rook吗？");
  alerts.shown[1].ok();
  const std::string n = std::to_string(MSG_TAG::Guild_Member);
  // A hand-over sends the same number, 2, as a promotion does, so the two differ only in the
  // target's authority; expelling sends 1. The list keeps both requests in the order they were
  // confirmed.
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_Member), (std::vector<std::string>{n + "[602,2]", n + "[602,1]"}));
}

// The error text, then the first `fields` of a profile; the field at
// `odd` (from 0) of the other kind.
core::Ref<native::QelNetMsg> profileReply(int fields, int odd = -1) {
  auto m = native::QelNetMsg::create();
  m->WriteType(MSG_TAG::Base_ReqOtherPlayerInfo);
  m->WriteString("");
  // Marks which of the sixteen fields are texts: the second, and the eleventh to the thirteenth.
  // The rest are numbers.
  const bool texts[] = {false, true,  false, false, false, false, false, false,
                        false, false, true,  true,  true,  false, false, false};
  for (int i = 0; i < fields; ++i) {
    // The comparison works as an exclusive or: at the odd index the kind is flipped, elsewhere it
    // is kept. With the default of -1 no index matches, so the reply is well formed.
    if (texts[i] != (i == odd))
      m->WriteString(i == 1 ? "Rook" : "x");
    else
      m->WriteNumber(i == 0 ? 602 : 3);
  }
  return m;
}

// A reply is taken as a profile only if all sixteen fields are there and of the right kind. Each
// broken reply must open nothing and log one error that names the field at fault. Fifteen fields
// plus the error text make 16 in the message, so reading field 17 runs past the end.
TEST_F(MemberPopup, TheProfileOpensWithSixteenFieldsOfTheirKindsOnly) {
  member(1, kPlayer, 0);
  member(2, 602, 1);
  auto& h = popup(2);
  struct Case {
    const char* what;
    core::Ref<native::QelNetMsg> reply;
    const char* error;
  };
  const Case cases[] = {
      {"fifteen fields", profileReply(15), "read of field 17 as a number past the end (16 fields)"},
      {"a number for the name", profileReply(16, 1), "field 3 is a number, read as a string"},
      {"a text for the last", profileReply(16, 15), "field 17 is a string, read as a number"},
  };
  for (const Case& c : cases) {
    // The profile is asked for again in each pass, so every broken reply answers a request of its
    // own and a failure must not block the next attempt.
    h.tapProfile();
    EXPECT_EQ(wire.sent(MSG_TAG::Base_ReqOtherPlayerInfo).back(),
              std::to_string(MSG_TAG::Base_ReqOtherPlayerInfo) + "[602]");
    wire.serverSends(c.reply);
    EXPECT_TRUE(views.opened.empty()) << c.what;
    // Taking the errors also empties the log, so the next case is compared with its own line
    // alone.
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[alliance] the profile reply is not a profile: message " +
                                       std::to_string(MSG_TAG::Base_ReqOtherPlayerInfo) + ": " + c.error})
        << c.what;
  }
  h.tapProfile();
  auto whole = profileReply(16);
  // Index 1 is the first profile field, as index 0 holds the error text. The id is put in as an
  // integer where WriteNumber was used before, and it must still be read as a number.
  whole->fields()[1] = std::int64_t{602};  // an id sent whole
  wire.serverSends(whole);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "player.uiotherplayerprofile");
  // These three fields show that the values land under the right names: the id from the first
  // field, the name from the second, and a plain number further on.
  EXPECT_EQ(app::recordField(views.opened[0].args[0], "playerId"), Value(602));
  EXPECT_EQ(app::recordField(views.opened[0].args[0], "name"), Value("Rook"));
  EXPECT_EQ(app::recordField(views.opened[0].args[0], "guildFEmblem"), Value(3));
}

class ChestPopup : public AllianceViewFixture {
 protected:
  Value tiers(double level) { return app_->manager<AllianceManager>()->GetDevoteRewardTmpl(level); }
  // position is the viewer's place in the ranking and chooses the page shown first; most is the
  // highest place there can be, which matters for the text of the last, open tier.
  UIAllianceReward& open(const Value& list, double position, double most) {
    return make<UIAllianceReward>(UIAllianceReward::kViewName, {Value(scene_), list, Value(position), Value(most)});
  }
  // Compares red and green only, and a group without a background counts as not green. Green marks
  // the tier that holds the viewer's position.
  static bool green(engine::Node* group) {
    engine::Node* bg = app::nodebits::bound(*group, "imageBG");
    return bg && bg->getColor().r == UIAllianceRewardNode::COLOR_GREEN.r &&
           bg->getColor().g == UIAllianceRewardNode::COLOR_GREEN.g;
  }
};

TEST_F(ChestPopup, SevenTiersMakePagesOfThreeThreeAndOne) {
  auto list = core::Table::make();
  // The tiers go in from the highest rank down, the reverse of the order on the pages, so the
  // check on the first tier below shows that pagesOf sorts or reverses them.
  for (double r : {40.0, 30.0, 20.0, 10.0, 3.0, 2.0, 1.0}) {
    auto t = core::Table::make();
    t->set("rank", r);
    list->push(Value(t));
  }
  const auto pages = UIAllianceReward::pagesOf(Value(list));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 3u);
  EXPECT_EQ(pages[2].size(), 1u);
  EXPECT_EQ(app::numberField(pages[0][0], "rank"), 1);
  guild();
  member(1, kPlayer, 0);
  auto& popup = open(Value(list), 1, 30);
  frames(2);
  // A negative step moves forward: from the first page, where position 1 belongs, two pages on to
  // the third.
  popup.ScrollBy(-2);
  UIAllianceRewardNode* last = popup.pageView(3);
  ASSERT_NE(last, nullptr);
  // The last page holds one tier but still has three groups. The two spare ones must be blank,
  // with no mark, no range and no button.
  for (int g : {2, 3}) {
    EXPECT_FALSE(green(last->group(g)));
    EXPECT_FALSE(app::nodebits::bound(*last->group(g), "labelRank")->isVisible());
    EXPECT_FALSE(app::nodebits::bound(*last->group(g), "btGetReward")->isVisible());
  }
}

// A tier is known by its first place, and its range ends one before the next tier starts. With
// tiers starting at 4 and 11, the first group of page two reads 4-10, and position 5 falls inside
// it. The tier starting at 21 has none after it, so it is left open with a plus sign.
TEST_F(ChestPopup, PositionFiveOpensOnTheSecondPageWithOnlyTheLeftArrow) {
  guild();
  member(1, kPlayer, 0);
  auto& popup = open(tiers(3), 5, 30);
  frames(2);
  EXPECT_EQ(popup.pageCount(), 2);
  EXPECT_EQ(popup.shownPage(), 2);
  EXPECT_TRUE(app::nodebits::bound(popup, "btSwapLeft")->isVisible());
  EXPECT_FALSE(app::nodebits::bound(popup, "btSwapRight")->isVisible());
  UIAllianceRewardNode* page = popup.pageView(2);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(green(page->group(1)));
  EXPECT_EQ(textOf(app::nodebits::bound(*page->group(1), "labelRank")), "第4-10名");
  // The member row carries no chest, so being in the marked tier is not enough to show the button.
  EXPECT_FALSE(app::nodebits::bound(*page->group(1), "btGetReward")->isVisible()) << "no chest waits";
  EXPECT_FALSE(green(page->group(2)));
  EXPECT_EQ(textOf(app::nodebits::bound(*page->group(3), "labelRank")), "第21名+");
  // A positive step goes back a page, and the arrows swap, since there is nothing before the first
  // page or after the second.
  popup.ScrollBy(1);
  EXPECT_EQ(popup.shownPage(), 1);
  EXPECT_FALSE(app::nodebits::bound(popup, "btSwapLeft")->isVisible());
  EXPECT_TRUE(app::nodebits::bound(popup, "btSwapRight")->isVisible());
  EXPECT_TRUE(testsupport::loggedInfo("show devote reward cur rank 5 initPage 2"));
}

TEST_F(ChestPopup, TheOpenTierReadsAsOnePlaceWhenTheMostMembersEqualItsRank) {
  const Value list = tiers(3);
  // The table from the manager lists the highest tier first, so entry 1 is the open one.
  const Value open = list.asTable().get(1.0);
  EXPECT_EQ(UIAllianceRewardNode::rangeText(open, 30), "第21名+");
  // With 21 places at most, the tier starting at 21 can hold a single place, so the plus sign
  // goes.
  EXPECT_EQ(UIAllianceRewardNode::rangeText(open, 21), "第21名");
}

TEST_F(ChestPopup, AWaitingChestIsTakenAndClosesEvenAfterAMemberChange) {
  guild({{"level", Value(4)}});
  // The chest number packs two values: 3 above the low 16 bits and 12 within them, 3 * 65536 + 12
  // = 196620. They are the same 3 and 12 that pick the tiers and the position below, while the
  // alliance itself is now at level 4.
  member(1, kPlayer, 0, {{"chest", Value((3 << 16) | 12)}});
  auto& popup = open(tiers(3), 12, 30);
  frames(2);
  UIAllianceRewardNode* page = popup.pageView(popup.shownPage());
  ASSERT_NE(page, nullptr);
  // Position 12 lies in the tier that starts at 11, the second group of the second page.
  engine::Node* rank11 = page->group(2);
  EXPECT_TRUE(green(rank11));
  EXPECT_TRUE(app::nodebits::bound(*rank11, "btGetReward")->isVisible());
  // The redraw must leave the page able to take the chest; a handler lost in it would send
  // nothing.
  member(2, 602, 1);  // any member change redraws
  page->tapTake();
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_TakeDevoteChest).size(), 1u);
  member(1, kPlayer, 0, {{"chest", Value(0)}});
  // The button goes as soon as the row says the chest is gone, before the server has answered the
  // request.
  EXPECT_FALSE(app::nodebits::bound(*rank11, "btGetReward")->isVisible());
  // The empty reply is what closes the popup. The frames let the closing finish, after which it
  // has no parent.
  wire.serverSends(MSG_TAG::Guild_TakeDevoteChest, "");
  frames(40);
  EXPECT_EQ(popup.getParent(), nullptr) << "closed";
}

// A reply with text keeps the popup in the scene and shows no toast from here. It runs the same 40
// frames as the successful take, so a popup that was merely slow to close would be noticed.
TEST_F(ChestPopup, ARefusedTakeLeavesThePopupOpen) {
  guild();
  member(1, kPlayer, 0, {{"chest", Value((3 << 16) | 2)}});
  auto& popup = open(tiers(3), 2, 30);
  frames(2);
  popup.pageView(1)->tapTake();
  wire.serverSends(MSG_TAG::Guild_TakeDevoteChest, "taken already");
  frames(40);
  EXPECT_NE(popup.getParent(), nullptr);
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(ChestPopup, OnlyCurrencyAndItemRewardsShow) {
  guild();
  member(1, kPlayer, 0);
  auto list = core::Table::make();
  auto tier = core::Table::make();
  tier->set("rank", 1.0);
  auto drops = core::Table::make();
  // The middle reward is of the kind that is not shown. Its slot is hidden in place and the third
  // reward keeps the third slot, so the visible ones do not close up.
  for (double type : {1.0, 5.0, 4.0}) {
    auto d = core::Table::make();
    d->set("type", type);
    d->set("param", type == 4 ? 101.0 : 2.0);
    d->set("amount", 10.0);
    drops->push(Value(d));
  }
  tier->set("dropList", Value(drops));
  list->push(Value(tier));
  auto& popup = open(Value(list), 1, 30);
  frames(2);
  engine::Node* g = popup.pageView(1)->group(1);
  const std::vector<engine::Node*> slots = app::nodebits::boundList(*g, "nodeRwd");
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_TRUE(slots[0]->isVisible());
  EXPECT_FALSE(slots[1]->isVisible());
  EXPECT_TRUE(slots[2]->isVisible());
  testsupport::takeErrors();
}

class Flag : public AllianceViewFixture {};

// Colours count from 1 to 7: 0, negative numbers and no value at all give the first tint, and 9
// gives the same one as 7. A colour within the range, such as 4, is used as it is.
TEST_F(Flag, TheTintIsClampedAndNoneIsTheFirst) {
  const std::pair<Value, engine::Color3B> cases[] = {{Value(0), {82, 82, 82}},  {Value(-3), {82, 82, 82}},
                                                     {Value(), {82, 82, 82}},   {Value(4), {52, 138, 255}},
                                                     {Value(7), {255, 0, 255}}, {Value(9), {255, 0, 255}}};
  for (const auto& [colour, tint] : cases) {
    const engine::Color3B got = UIFlag::tintOf(colour);
    EXPECT_EQ(std::make_tuple(got.r, got.g, got.b), std::make_tuple(tint.r, tint.g, tint.b))
        << core::toDisplayText(colour);
  }
}

// loads() counts the pictures fetched, which is how the test tells a reload from a mere change of
// tint. The flag number picks both the back and the colour shape, the colour number only tints,
// and the emblem has its own layer.
TEST_F(Flag, LayersChangeOnlyWhereTheChoiceDid) {
  auto& flag = make<UIFlag>(UIFlag::kViewName);
  flag.onUpdate({100, 100}, Value(2), Value(3), Value(5));
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.backLayer()), "icon/allnflag/flag_bg_2.png");
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.colourLayer()), "icon/allnflag/flag_color_2.png");
  // Half of the width of 100 given to onUpdate, so the layers are centred in the cell.
  EXPECT_EQ(flag.colourLayer()->getPosition().x, 50);
  const int loads = flag.loads();
  flag.onUpdate({100, 100}, Value(2), Value(6), Value(5));
  EXPECT_EQ(flag.loads(), loads) << "a new colour only tints";
  auto* tinted = app::PortraitUtil::PortraitSprite(flag.colourLayer());
  ASSERT_NE(tinted, nullptr);
  // A tint without blue shows that colour 6 was applied to the sprite already loaded.
  EXPECT_EQ(tinted->getColor().b, 0);
  flag.onUpdate({100, 100}, Value(3), Value(6), Value(5));
  // Two and not three: the emblem did not change, so it is not loaded again.
  EXPECT_EQ(flag.loads(), loads + 2) << "a new flag reloads both shapes";
  flag.onUpdate({100, 100}, Value(3), Value(), Value(5));
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.colourLayer()), std::nullopt) << "no colour: no colour layer";
}

TEST_F(Flag, ACountryFlagIsOnePicture) {
  writePng("icon/nation/flag2.png");
  auto& flag = make<UIFlag>(UIFlag::kViewName);
  // A text instead of a number names one picture under icon/. It goes on the back layer, and the
  // colour passed along with it is ignored.
  flag.onUpdate({0, 0}, Value("nation/flag2"), Value(3), Value());
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.backLayer()), "icon/nation/flag2.png");
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.colourLayer()), std::nullopt);
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.emblemLayer()), std::nullopt);
}

TEST_F(Flag, OtherScreensUpdateItByName) {
  writePng("icon/nation/flag1.png");
  auto& flag = make<UIFlag>(UIFlag::kViewName);
  // Called by name, the size comes as a table with width and height, and the colour and emblem may
  // be left out. The width of 40 puts the layer at x 20, the same centring as in the direct call.
  auto cell = core::Table::map({{"width", 40.0}, {"height", 20.0}});
  flag.invoke("onUpdate", Value(cell), "nation/flag1");
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.backLayer()), "icon/nation/flag1.png");
  EXPECT_EQ(flag.backLayer()->getPosition().x, 20);
}

// Emblem 3 is an animated skeleton and 4 a still picture. The layer may hold just one of them, so
// a change between the kinds has to remove the other, and no emblem at all has to empty it.
TEST_F(Flag, ASkeletonEmblemPlaysAndGoesAgain) {
  auto& flag = make<UIFlag>(UIFlag::kViewName);
  flag.onUpdate({0, 0}, Value(1), Value(1), Value(3));
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(flag.emblemLayer()), "icon/allnflag/emblem_3");
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.emblemLayer()), std::nullopt);
  flag.onUpdate({0, 0}, Value(1), Value(1), Value(4));
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(flag.emblemLayer()), std::nullopt);
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.emblemLayer()), "icon/allnflag/emblem_4.png");
  flag.onUpdate({0, 0}, Value(1), Value(1), Value());
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag.emblemLayer()), std::nullopt);
}

TEST_F(Flag, LeavingTheSceneForgetsWhatWasShown) {
  auto& flag = make<UIFlag>(UIFlag::kViewName);
  flag.onUpdate({0, 0}, Value(2), Value(3), Value(5));
  // This reference keeps the flag alive between its removal from the scene and its return.
  core::Ref<engine::Node> keep(&flag);
  flag.removeFromParent(false);
  scene_->addChild(keep);
  const int loads = flag.loads();
  app::PortraitUtil::SetIcon(flag.backLayer(), Value());
  // The same choice as before. If the flag still remembered it, nothing would be loaded and the
  // emptied back layer would stay empty.
  flag.onUpdate({0, 0}, Value(2), Value(3), Value(5));
  EXPECT_GT(flag.loads(), loads);
}

TEST_F(Flag, TheCountsStopAtTheFirstMissingImage) {
  // The order is flag, colour, emblem: six flags, seven colours and eight emblems have their
  // images without a gap from the first on.
  EXPECT_EQ(UIFlagEdit::GetFlagMaxIndex(), (std::array<int, 3>{6, 7, 8}));
}

// Cells lie 172 apart, so value n is centred at -172 * (n - 1), which for 4 is -516. The scale
// falls evenly from 1 at the centre to 0.95 at half a cell, 86, and stays there. valueAt rounds to
// the nearest cell and is held between 1 and the count, so dragging past either end gives the end
// value.
TEST_F(Flag, CarouselGeometry) {
  EXPECT_FLOAT_EQ(UIFlagEdit::cellScale(0), 1);
  EXPECT_FLOAT_EQ(UIFlagEdit::cellScale(43), 0.975f);
  EXPECT_FLOAT_EQ(UIFlagEdit::cellScale(86), 0.95f);
  EXPECT_FLOAT_EQ(UIFlagEdit::cellScale(300), 0.95f);
  EXPECT_FLOAT_EQ(UIFlagEdit::offsetOf(1), 0);
  EXPECT_FLOAT_EQ(UIFlagEdit::offsetOf(4), -516);
  EXPECT_EQ(UIFlagEdit::valueAt(-300, 6), 3) << "nearer to 3 (-344) than to 2 (-172)";
  EXPECT_EQ(UIFlagEdit::valueAt(-250, 6), 2);
  EXPECT_EQ(UIFlagEdit::valueAt(40, 6), 1);
  EXPECT_EQ(UIFlagEdit::valueAt(-5000, 6), 6);
}

TEST_F(Flag, TheEditorWorksOnACopyAndSnapsOnSteppedFrames) {
  std::vector<Value> saved;
  core::Value onSave(core::function([&](core::Args a) { saved.push_back(core::arg(a, 0)); }));
  // With no flag passed in, the choice starts at the first of each kind, and the carousel at
  // offset 0.
  auto& editor = make<UIFlagEdit>(UIFlagEdit::kViewName, {Value(scene_), Value(), onSave});
  EXPECT_EQ(editor.choice(), (std::array<int, 3>{1, 1, 1}));
  app::UtilTableView* flags = editor.carousel(UIFlagEdit::kFlag);
  ASSERT_NE(flags, nullptr);
  EXPECT_FLOAT_EQ(flags->getInnerContainerPosition().x, 0);
  // Released between 2 and 3, nearer 3: it snaps there by itself.
  flags->setInnerContainerPosition({-300, 0});
  EXPECT_TRUE(editor.automatic(UIFlagEdit::kFlag));
  // Read before any frame runs, so the one rebuild checked below can only come from the snap.
  const int colourBuilds = editor.rebuilds(UIFlagEdit::kColour);
  frames(60);
  // The snap ends exactly on the cell's centre, -344, and the carousel then stops counting as
  // automatic.
  EXPECT_FLOAT_EQ(flags->getInnerContainerPosition().x, UIFlagEdit::offsetOf(3));
  EXPECT_EQ(editor.choice()[UIFlagEdit::kFlag], 3);
  EXPECT_FALSE(editor.automatic(UIFlagEdit::kFlag));
  // The colour cells are drawn in the shape of the chosen flag, so a new flag must rebuild them,
  // and just once for the whole movement.
  EXPECT_EQ(editor.rebuilds(UIFlagEdit::kColour), colourBuilds + 1) << "the colours in the new shape";
  EXPECT_EQ(app::PortraitUtil::PortraitName(editor.preview()->backLayer()), "icon/allnflag/flag_bg_3.png");
  // A tap centres the emblem of that cell.
  editor.tapValue(UIFlagEdit::kEmblem, 5);
  frames(60);
  EXPECT_EQ(editor.choice()[UIFlagEdit::kEmblem], 5);
  // Saving hands the callback one table of the three choices. It counts from 1, so entry 1 is the
  // flag and entry 3 the emblem, one more than their places in choice().
  editor.save();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].asTable().get(1.0), Value(3));
  EXPECT_EQ(saved[0].asTable().get(3.0), Value(5));
}

TEST_F(Flag, ClosingWithoutSavingCallsNothing) {
  int saves = 0;
  core::Value onSave(core::function([&](core::Args) { ++saves; }));
  auto table = core::Table::make();
  for (double v : {2.0, 5.0, 4.0}) table->push(Value(v));
  auto& editor = make<UIFlagEdit>(UIFlagEdit::kViewName, {Value(scene_), Value(table), onSave});
  EXPECT_EQ(editor.choice(), (std::array<int, 3>{2, 5, 4}));
  editor.close();
  // Time for the closing to finish, so a save made at its end would be counted too.
  frames(30);
  EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace allianceviewtest
