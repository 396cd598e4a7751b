// The assassin dispatch over sample map 1's city 201: the teams standing in
// the city, the choice by taps (the chosen card clears it), the grey look,
// the fatigue cap and the gate's end refusing before anything is sent, and
// War_Assasin with its refused reply.

#include "app/controls/common/recordfields.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/uiwardispatchteambayonet.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/dispatch_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"

namespace wartest {
namespace {

using campaignmaptest::Fields;
using campaignmaptest::kNoon;
using war::UIWarDispatchTeamBayonet;
using war::UIWarDispatchTeambeForeNode;
namespace tag = native::MSG_TAG;

// Fatigue is given as an end time, so each point is worth R seconds: an end (kCap - 1) * R after
// noon stands for 99 points, one below the cap.
const double R = team::LogicGlobalDef::War_TiredReduceTime;
// Passed as the dialog's third argument and expected back unchanged as the last field of the
// request, "[501,11,9001]".
constexpr double kTarget = 9001;
constexpr double kCap = 100;  // the sample's war-city constants

// SetUp leaves a state in which a dispatch goes out: a gate with durability left and no inner
// battle recorded. A test then takes away one condition through gate() or teams(), and pushes the
// records the dialog is to judge before calling open().
class BayonetDispatch : public DispatchViews {
 protected:
  void SetUp() override {
    DispatchViews::SetUp();
    gate(500, false);
  }
  // This can only add the inner battle's record. Passing false leaves an earlier one in place, so
  // a loop that has passed true must empty "warcitybattle" itself before its next case.
  void gate(double durable, bool inner) {
    cities({{kCity, 2, 1}});
    push("warcity", {{kCity, {{"cityId", Value(kCity)}, {"countryId", Value(2)}, {"durable", Value(durable)}}}});
    if (inner) push("warcitybattle", {{3, {{"cityId", Value(kCity)}}}});
    frames(1);
  }
  // The local Ref ends with this function, so the returned reference relies on the scene holding
  // the dialog as a child. It must not be used after close() and the frames that follow it.
  UIWarDispatchTeamBayonet& open() {
    const Value args[] = {Value(core::Ref<engine::Node>(scene_)), Value(kCity), Value(kTarget)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarDispatchTeamBayonet::kViewName, core::Args(args, 3));
    frames(40);
    return *dynamic_cast<UIWarDispatchTeamBayonet*>(v.get());
  }
  UIWarDispatchTeambeForeNode* card(UIWarDispatchTeamBayonet& d, double teamId) {
    return cardOf<UIWarDispatchTeambeForeNode>(d, teamId);
  }
  // A missing button also gives false, the same answer as a bright one.
  static bool greyed(UIWarDispatchTeamBayonet& d) {
    auto* b = dynamic_cast<engine::ui::Button*>(bound(d, "btDispatch"));
    return b && !b->isBright();
  }
  // The base's name is spelled out because this overload hides the inherited listed().
  std::vector<double> listed(const UIWarDispatchTeamBayonet& d) { return DispatchViews::listed(d.entries); }
};

TEST_F(BayonetDispatch, TeamsStandingInTheCityTheFirstChosenAndTapsThatChooseClearOrMove) {
  // Only 11 and 12 are expected: 13 carries a time 30 seconds past noon and 14 is in city 1202.
  // Team 12 comes before 11 because its second value, 1 against 2, decides the order and not the
  // id.
  teams({{11, 2, kCity}, {12, 1, kCity}, {13, 3, kCity, kNoon + 30}, {14, 4, 1202}});
  auto& d = open();
  EXPECT_EQ(listed(d), (std::vector<double>{12, 11}));
  EXPECT_EQ(d.selTeamId, std::optional<double>(12));
  EXPECT_FALSE(greyed(d));
  EXPECT_FALSE(shown(bound(d, "btAutoAdd")));
  EXPECT_FALSE(shown(bound(d, "ndTrans")));
  // listX is dereferenced here, so the dialog must have set it by the time open() returns.
  EXPECT_FLOAT_EQ(bound(d, "lyTeamList")->getPosition().x, *d.listX + 165);
  ASSERT_TRUE(card(d, 12));
  // A chosen card has its ndSel at y 0; a card that is not chosen keeps it at its own selY.
  EXPECT_FLOAT_EQ(bound(*card(d, 12), "ndSel")->getPosition().y, 0);
  EXPECT_FALSE(shown(bound(*card(d, 12), "lbLocate")));
  EXPECT_FALSE(shown(bound(*card(d, 12), "lbTimeBg")));
  EXPECT_FALSE(shown(bound(*card(d, 12), "imgBusy")));
  struct Tap {
    double on;
    std::optional<double> chosen;
  };
  // The steps build on each other, starting with 12 chosen: a tap on 11 moves the choice, a second
  // tap on 11 clears it, and a tap on 12 chooses from nothing.
  const Tap taps[] = {{11, 11}, {11, std::nullopt}, {12, 12}};
  for (const Tap& t : taps) {
    testsupport::tapMiddle(*bound(*card(d, t.on), "heroQuality"));
    frames(2);
    EXPECT_EQ(d.selTeamId, t.chosen) << t.on;
    EXPECT_EQ(greyed(d), !t.chosen) << t.on;
    // An empty optional equals no id, so after the clearing tap both cards must be back at selY.
    for (double id : {11.0, 12.0})
      EXPECT_FLOAT_EQ(bound(*card(d, id), "ndSel")->getPosition().y, t.chosen == id ? 0 : card(d, id)->selY) << id;
  }
}

TEST_F(BayonetDispatch, RefusalsBeforeSendingAndTheRequest) {
  struct Case {
    const char* what;
    double tiredLeft;  // seconds of fatigue of the chosen team
    double durable;
    bool inner;
    bool empty;
    std::string toast;  // "" sends
  };
  // The first two rows stand on either side of the cap: 100 points refuse and 99 send. The last
  // row has no toast either, yet nothing goes out, because its only team is elsewhere.
  const Case cases[] = {
      {"fatigue at the cap", kCap * R, 500, false, false, UIWarDispatchTeamBayonet::kTiredText},
      {"one point below the cap", (kCap - 1) * R, 500, false, false, ""},
      {"the inner battle has begun", 0, 500, true, false, UIWarDispatchTeamBayonet::kGateOverText},
      {"the gate has fallen", 0, 0, false, false, UIWarDispatchTeamBayonet::kGateOverText},
      {"no team in the city: the gate test only", 0, 500, false, true, ""},
  };
  for (const Case& c : cases) {
    gate(c.durable, c.inner);
    // The sixth value is the moment the fatigue ends. Without fatigue it is 0 and not kNoon.
    teams({{11, 1, c.empty ? 1202.0 : kCity, 0, 0, c.tiredLeft ? kNoon + c.tiredLeft : 0}});
    // Cleared before the dialog opens, so the request count and the last toast below belong to
    // this case alone.
    wire.trace.clear();
    toasts.shown.clear();
    auto& d = open();
    testsupport::tapMiddle(*bound(d, "btDispatch"));
    const bool sends = c.toast.empty() && !c.empty;
    EXPECT_EQ(wire.sent(tag::War_Assasin).size(), sends ? 1u : 0u) << c.what;
    if (!c.toast.empty()) {
      ASSERT_FALSE(toasts.shown.empty()) << c.what;
      EXPECT_EQ(toasts.shown.back().first, c.toast);
      EXPECT_FALSE(toasts.shown.back().second);
    }
    if (sends) {
      EXPECT_EQ(wire.sent(tag::War_Assasin)[0], std::to_string(tag::War_Assasin) + "[501,11,9001]");
      // A reply with a text is the server's refusal: the text is shown as it came and the dialog
      // stays on the scene.
      wire.serverSends(tag::War_Assasin, "目标已不在");
      frames(2);
      EXPECT_EQ(toasts.shown.back().first, "目标已不在");
      EXPECT_TRUE(d.getParent());
    }
    // The closing dialog gets its 40 frames before the next case opens another, and the inner
    // battle's record is emptied because gate() would leave it.
    d.close();
    frames(40);
    push("warcitybattle", {});
  }
}

TEST_F(BayonetDispatch, AReplyThatDoesNotReadIsLoggedAndLeavesTheDialogAsItWas) {
  using Fields = std::vector<native::QelNetMsg::Field>;
  const std::string piece = "{source = 257, fieldId = 1001, atkTeam = {}}";
  struct Case {
    const char* what;
    Fields fields;
    const char* error;
  };
  // The reply is read in order: error text, time, piece count, pieces. Each row breaks it one step
  // later or differently. In the last row the count of 2 matches the two fields left, so only
  // reading field 5 as a string fails.
  const Case cases[] = {
      {"no field", {}, "field 1 as a string past the end"},
      {"a number where the error goes", {1.0}, "field 1 is a number, read as a string"},
      {"no time", {std::string()}, "field 2 as a number past the end"},
      {"no piece count", {std::string(), kNoon + 5.0}, "field 3 as a number past the end"},
      {"more pieces than sent",
       {std::string(), kNoon + 5.0, 3.0, piece},
       "field 3: count 3 needs 3 fields, 1 are left"},
      {"a huge piece count", {std::string(), kNoon + 5.0, 1e12, piece}, "is not a whole number from 0 to 1000"},
      {"a number for a piece", {std::string(), kNoon + 5.0, 2.0, piece, 4.0}, "field 5 is a number, read as a string"},
  };
  teams({{11, 1, kCity}});
  for (const Case& c : cases) {
    auto& d = open();
    testsupport::tapMiddle(*bound(d, "btDispatch"));
    ASSERT_EQ(wire.sent(tag::War_Assasin).size(), 1u) << c.what;
    auto reply = native::QelNetMsg::create();
    reply->WriteType(tag::War_Assasin);
    // The fields are set as a whole, which allows lists the normal writers would not produce, such
    // as none at all.
    reply->fields() = c.fields;
    wire.serverSends(reply);
    frames(2);
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("the assassination reply is refused: message "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
    // A dialog that is closing can still have its parent, so both conditions are needed to show
    // that it stays.
    EXPECT_TRUE(d.getParent() && !app::SecondaryView::isClosing(&d)) << c.what << ": the dialog stays";
    EXPECT_TRUE(wire.sent(tag::War_CityBattleEnter).empty()) << c.what << ": no battle watched";
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    d.close();
    frames(40);
    // The check after the tap expects exactly one request, so this case's must be gone before the
    // next.
    wire.trace.clear();
  }
}

// The combat scene and the gate battle's: they only exist.
struct CombatSceneStandIn final : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "CombatSceneStandIn"; }
};

TEST_F(BayonetDispatch, ASuccessPlaysTheMergedReplayWatchedAndItsEndEntersTheCitysBattle) {
  testsupport::StandIns more;
  testsupport::RecordingSceneEntry entry;
  // Both views can then be made by name, and the scene entry only records the names it is asked
  // for.
  more.view<CombatSceneStandIn>(combat::CombatManager::kCombatScene)
      .view<CombatSceneStandIn>("war.uiwaroutwardmain")
      .service<app::SceneEntry>(entry);
  teams({{11, 1, kCity}});
  auto& d = open();
  testsupport::tapMiddle(*bound(d, "btDispatch"));
  ASSERT_EQ(wire.sent(tag::War_Assasin).size(), 1u);
  auto reply = native::QelNetMsg::create();
  reply->WriteType(tag::War_Assasin);
  reply->WriteString("");
  reply->WriteNumber(kNoon + 5);
  reply->WriteNumber(2);
  // Each piece carries different keys, so the field can have protect 4 only if the second was
  // merged into the first.
  reply->WriteString("{source = 257, fieldId = 1001, atkTeam = {}}");
  reply->WriteString("{maxTime = 30, seed = 8, defTeam = {}, protect = 4}");
  wire.serverSends(reply);
  // The replay's scene takes over; the dialog is on its way out.
  EXPECT_TRUE(!d.getParent() || app::SecondaryView::isClosing(&d));
  // No frame has run since the reply, so the watch request must go out while the reply is being
  // handled.
  EXPECT_EQ(wire.sent(tag::War_CityBattleEnter).size(), 1u);
  // The watch brings the gate battle's records fresh.
  wire.serverSends(tag::War_CityBattleEnter, "");
  push("warcitygatebattle", {{4, {{"cityId", Value(kCity)}}}});
  frames(2);
  auto& combats = *app_->manager<combat::CombatManager>();
  ASSERT_TRUE(combats.field);
  EXPECT_TRUE(combats.field->isCamera);
  EXPECT_EQ(combats.field->m_protect, 4);  // from the second piece
  ASSERT_TRUE(combats.callback.isCallable());
  EXPECT_TRUE(wire.sent(tag::War_CityBattleLeave).empty());
  // Calling the stored callback by hand plays the part of the replay's end. Before it no leave
  // request may exist; after it there is exactly one, along with the entry into the city's battle.
  combats.callback.asCallable().call({});
  EXPECT_EQ(entry.entered, (std::vector<std::string>{"war.uiwaroutwardmain"}));
  EXPECT_EQ(wire.sent(tag::War_CityBattleLeave).size(), 1u);
}

}  // namespace
}  // namespace wartest
