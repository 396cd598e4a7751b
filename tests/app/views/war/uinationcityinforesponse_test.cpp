// The castellan fight's dialog: its forms and buttons, the success form,
// and the fight driven by the war map's manager through it (the answer to
// War_CastellanFight, give up, confirm, the confirm's reply) as one table
// of cases; a picture of the decision form.

#include "app/views/war/uinationcityinforesponse.hpp"

#include <functional>
#include <string>
#include <vector>

#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/castellan_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
using war::UINationCityInfoResponse;

// Keeps its own reference in dialog_, so a test can still ask for isOpen and form after the dialog
// has left the scene.
class FightDialog : public CastellanViews {
 public:
  // The dialog as the challenge leaves it: waiting, with actions that
  // count their runs, kept by the manager.
  UINationCityInfoResponse& open() {
    const Value hero(
        core::Table::map({{Value("tmplId"), Value(101)}, {Value("level"), Value(12)}, {Value("star"), Value(3)}}));
    // In order: the scene, the hero, form 1 for waiting, then the give-up and the confirm action.
    // The scene is passed in and nothing here calls addChild.
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), hero, Value(1), counter(giveUps),
                          counter(confirms)};
    core::Ref<app::ViewBase> v = app_->createView(UINationCityInfoResponse::kViewName, core::Args(args, 5));
    dialog_ = core::Ref<UINationCityInfoResponse>(dynamic_cast<UINationCityInfoResponse*>(v.get()));
    // The manager has to know the dialog, the hero and the city before an answer comes, since
    // answer() reaches the dialog only through the manager.
    war().SetFightWaitView(Value(core::Ref<core::HostObject>(dialog_)));
    war().SetFightHero(hero, Value(kBigCity));
    frames(20);
    return *dialog_;
  }
  // Captures the counter by reference, so the int must outlive the function value. The callers
  // pass members of the fixture, which last for the whole test.
  static Value counter(int& runs) {
    return Value(core::function([&runs](core::Args) {
      ++runs;
      return Value();
    }));
  }
  void press(const char* button) {
    engine::Node* b = bound(*dialog_, button);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(b, nullptr) << button;
    testsupport::tapMiddle(*b);
    frames(30);
  }
  // An empty string is success and other text is an error; this message carries nothing else.
  void answer(const std::string& error) {
    wire.serverSends(native::MSG_TAG::War_CastellanFight, error);
    frames(1);
  }
  void confirmReply(const std::string& error, double count) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_CastellanFightConfirm);
    m->WriteString(error);
    // The count follows the error string only on success, so a refusal is a message with the
    // string alone.
    if (error.empty()) m->WriteNumber(count);
    wire.serverSends(m);
    frames(1);
  }
  std::vector<std::string> confirmsSent() const { return wire.sent(native::MSG_TAG::War_CastellanFightConfirm); }
  bool onScreen() const { return dialog_->getParent() != nullptr; }
  std::vector<std::string> buttons() const {
    // Collected from left to right, so the expected lists must name the buttons in that order.
    std::vector<std::string> out;
    for (const char* b : {"btnLeft", "btnMiddle", "btnRight"})
      if (shown(bound(*dialog_, b))) out.push_back(b);
    return out;
  }
  int giveUps = 0, confirms = 0;
  core::Ref<UINationCityInfoResponse> dialog_;
};

TEST_F(FightDialog, FormsAndButtons) {
  UINationCityInfoResponse& d = open();
  EXPECT_EQ(buttons(), (std::vector<std::string>{"btnMiddle"}));
  EXPECT_EQ(headOf(bound(d, "heroHead")).second, "Lv.12");
  d.onUpdate(d.hero(), Value(2), counter(giveUps), counter(confirms));
  EXPECT_EQ(buttons(), (std::vector<std::string>{"btnLeft", "btnRight"}));
  // Form 7 keeps the buttons of form 2 but comes with empty actions, which is why the next call
  // hands the counters in again before a button is pressed.
  d.onUpdate(d.hero(), Value(7), Value(), Value());
  EXPECT_EQ(buttons(), (std::vector<std::string>{"btnLeft", "btnRight"})) << "another number leaves them";
  d.onUpdate(d.hero(), Value(2), counter(giveUps), counter(confirms));
  press("btnRight");
  press("btnRight");
  // Two presses run the action twice: the dialog itself does not hold back a repeat. Sending only
  // once is checked with the manager's own actions further down.
  EXPECT_EQ(confirms, 2);
  EXPECT_TRUE(onScreen() && d.isOpen()) << "confirm stays";
  press("btnLeft");
  EXPECT_EQ(giveUps, 1);
  EXPECT_FALSE(onScreen());
  EXPECT_FALSE(d.isOpen());
}

TEST_F(FightDialog, TheSuccessFormKeepsTheLastHero) {
  UINationCityInfoResponse& d = open();
  // Takes a single action and no hero, so the level read below can only be the one given at
  // opening.
  d.onUpdateTitle(counter(confirms));
  EXPECT_EQ(buttons(), (std::vector<std::string>{"btnMiddle"}));
  EXPECT_EQ(text(bound(d, "titleDesc")), "您已成功获得城主");
  EXPECT_EQ(text(bound(d, "lbMiddle")), "确 定");
  EXPECT_EQ(headOf(bound(d, "heroHead")).second, "Lv.12");
  press("btnMiddle");
  EXPECT_EQ(confirms, 1);
  // The middle button runs the action just given and not the give-up it was opened with.
  EXPECT_EQ(giveUps, 0);
  EXPECT_FALSE(onScreen());
}

TEST_F(FightDialog, TheFightThroughTheManager) {
  // steps drives this same fixture. form is the last form the dialog had, which is still read
  // after it has closed.
  struct Case {
    const char* what;
    std::function<void(FightDialog&)> steps;
    bool open;
    int form;
    std::vector<std::string> confirms;
    std::vector<std::string> toasts;
    bool awaited = false;  // a confirm still waits for its reply
  };
  // The two messages differ in their last number: 0 gives up, 1 confirms.
  const std::string c0 = "406[201,0]", c1 = "406[201,1]";
  const Case cases[] = {
      {"an error answer closes it silently", [](FightDialog& t) { t.answer("0x12"); }, false, 1, {}, {}},
      {"closed while waiting, a success changes nothing",
       [](FightDialog& t) {
         // Closed before the answer arrives, so the late success must neither bring the dialog
         // back nor move it from form 1.
         t.press("btnMiddle");
         t.answer("");
       },
       false,
       1,
       {},
       {}},
      {"closed while waiting, an error changes nothing",
       [](FightDialog& t) {
         t.press("btnMiddle");
         t.answer("0x3");
       },
       false,
       1,
       {},
       {}},
      {"success: the decision form", [](FightDialog& t) { t.answer(""); }, true, 2, {}, {}},
      {"give up sends once and closes at once",
       [](FightDialog& t) {
         // The answer replaces the manager's waiting form with the decision, so the left button
         // now sends a message. The dialog closes without waiting for the reply.
         t.answer("");
         t.press("btnLeft");
       },
       false,
       2,
       {c0},
       {},
       true},
      {"confirming twice quickly sends once",
       [](FightDialog& t) {
         t.answer("");
         // The second press falls while the first confirm is unanswered, so one c1 is all that
         // goes out.
         t.press("btnRight");
         t.press("btnRight");
       },
       true,
       2,
       {c1},
       {},
       true},
      {"a confirm refused: a toast and the form stays",
       [](FightDialog& t) {
         t.answer("");
         t.press("btnRight");
         t.confirmReply("城主争夺已结束", 0);
       },
       true,
       2,
       {c1},
       {"城主争夺已结束"}},
      {"a confirm of no items leaves the form",
       [](FightDialog& t) {
         t.answer("");
         t.press("btnRight");
         // Success with a count of 0 ends the wait but grants nothing, so the press after it sends
         // a second c1. That one is still unanswered, hence awaited.
         t.confirmReply("", 0);
         t.press("btnRight");
       },
       true,
       2,
       {c1, c1},
       {},
       true},
  };
  for (const Case& c : cases) {
    // All cases share one app, so what was sent and shown is emptied before each.
    wire.trace.clear();
    toasts.shown.clear();
    open();
    c.steps(*this);
    EXPECT_EQ(onScreen(), c.open) << c.what;
    EXPECT_EQ(dialog_->isOpen(), c.open) << c.what;
    EXPECT_EQ(dialog_->form, c.form) << c.what;
    EXPECT_EQ(confirmsSent(), c.confirms) << c.what;
    std::vector<std::string> shownToasts;
    for (const auto& t : toasts.shown) shownToasts.push_back(t.first);
    EXPECT_EQ(shownToasts, c.toasts) << c.what;
    if (!c.open) {
      // The manager may hold nothing or a dialog that reports itself closed. The nil test comes
      // first because asHost() is meant for a value that holds an object.
      EXPECT_TRUE(war().fightWaitView().isNil() || !war().fightWaitView().asHost().member("isOpen").truthy()) << c.what;
    }
    // The next case starts afresh: its dialog gone, no reply awaited.
    scene_->removeAllChildren();
    frames(1);
    // "-" counts as an error text and ends the wait, so the next case's confirm is not held back.
    // A toast it may raise is cleared at the top of the loop.
    if (c.awaited) confirmReply("-", 0);
  }
}

// Turns the art on for the picture and takes every helper from the plain fixture.
class FightDialogPicture : public FightDialog {
 protected:
  bool withArt() const override { return true; }
};

TEST_F(FightDialogPicture, TheDecisionForm) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UINationCityInfoResponse& d = open();
  // An empty error moves the waiting dialog to the decision form, the one with both side buttons.
  answer("");
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "castellan_decision.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(d, "btnLeft")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(d, "btnRight")));
}

}  // namespace
