// The gift-card exchange page (running row, piece counts and masks, the
// button and its request, the period ending at the tap, the dot before and
// after the first visit, the bag's piece question) and the gift-code page
// (what is sent, every refusal's one toast, the gift's popup and the box
// cleared), with pictures of both.

#include <gtest/gtest.h>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/views/activity/uiactivitycode.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/activity/uicardjingdong.hpp"
#include "app/views/bag/itemuse.hpp"
#include "engine/ui/edit_box.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/activity/eventpages_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using activity::UIActivityCode;
using activity::UICardJingdong;
using core::Value;
namespace tag = native::MSG_TAG;

constexpr double kNoon = activityviewtest::kNoon;

// Runs both gift pages on a clock the test can move, with an exchange table of its own, so the
// period can end in the middle of a test.
class EventGiftsTest : public activityviewtest::EventPageFixture {
 protected:
  // The base SetUp fixes the device clock, so the movable one must be installed after it. Row 5
  // opens at noon less 100 seconds, stops collecting at noon and accepts exchanges until noon plus
  // 100.
  void SetUp() override {
    EventPageFixture::SetUp();
    login::registerLoginManager();
    // The table tests run SetUp again on the same object, so a time moved by an earlier case has
    // to be put back.
    now = kNoon;
    // Reads now at every call, so a test moves the time simply by assigning to it.
    engine::setDeviceClock([this] { return static_cast<std::int64_t>(now); });
    // Row 5 runs round noon; row 2 is malformed and never runs; row 9 ran
    // long ago. Piece 4 is the premium currency.
    files["config/specialactivity/jingdongcard"] =
        "{[9] = {startDate = \"2018/3/1 0:0:0\", endDate = \"2018/3/2 0:0:0\", exchangeDate = \"2018/3/3 0:0:0\","
        "  costList = {{type = 4, param = 2201}}},"
        " [2] = {startDate = \"yesterday\", endDate = 0, exchangeDate = " +
        core::formatNumber(kNoon + 1e6) +
        ","
        "  costList = {{type = 4, param = 2201}}},"
        " [5] = {startDate = " +
        core::formatNumber(kNoon - 100) + ", endDate = " + core::formatNumber(kNoon) +
        ", exchangeDate = " + core::formatNumber(kNoon + 100) +
        ","
        "  costList = {{type = 4, param = 2201}, {type = 4, param = 2202}, {type = 4, param = 2203},"
        "   {type = 1, param = 1, value = 1}}}}";
  }
  // The visit flag and the remembered row are static and outlive the app. Left alone, they would
  // hide the dot, or supply a row, in whichever test runs next.
  void TearDown() override {
    UICardJingdong::firstEnter() = false;
    UICardJingdong::preActivity().reset();
    EventPageFixture::TearDown();
  }
  // Sets the stock by template and the premium balance together. A piece not listed gets no
  // record, which the page shows as 0.
  void pieces(std::vector<std::pair<double, double>> held, double gold) {
    std::vector<std::pair<double, std::map<std::string, Value>>> rows;
    // One record per template, as the server keeps them.
    for (const auto& [tmpl, stack] : held) rows.push_back({tmpl, {{"tmplId", Value(tmpl)}, {"stack", Value(stack)}}});
    // The page listens to items only: the balance comes first.
    player(0, gold);
    testsupport::syncRecords(mirror(), "item", rows);
  }
  // Looks only at the grey state, not at visibility; a name the view doesn't have gives false.
  static bool greyed(engine::Node& v, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(v, name);
    return n && app::ColorUtil::isGray(*n);
  }
  // The cast to a reference throws if the node is no edit box, so a changed layout fails the test
  // at this point.
  static engine::ui::EditBox& box(UIActivityCode& p) {
    return dynamic_cast<engine::ui::EditBox&>(*app::ViewUtil::BoundNode(p, "editTalk"));
  }
  // Builds the reply in the order the page reads it: the error text first, then the id, which is
  // left out when none is given.
  void codeReply(const std::string& error, std::optional<Value> id) {
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Activity_GiftCode);
    m->WriteString(error);
    if (id) m->Write(*id);
    wire->serverSends(m);
  }

  double now = kNoon;
};

TEST_F(EventGiftsTest, CountsMasksAndTheGreyedButton) {
  pieces({{2201, 1}, {2203, 4}}, 0);
  auto& p = page<UICardJingdong>();
  ASSERT_TRUE(p.activity());
  EXPECT_EQ(p.activity()->id, 5);
  // In the order of the cost list: one of 2201, no 2202, four of 2203 and no premium currency. The
  // mask covers exactly the pieces whose count is 0.
  const std::pair<const char*, bool> expect[] = {{"1", false}, {"0", true}, {"4", false}, {"0", true}};
  // The nodes are numbered from 1 and the array from 0, hence the i - 1.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(label(p, "lbCostNum", i), expect[i - 1].first) << i;
    EXPECT_EQ(shown(p, "mask", i), expect[i - 1].second) << i;
  }
  // Noon less 100 seconds is 11:58:20. The exchange deadline on the second line lies 100 seconds
  // after collecting ends, at 12:01:40.
  EXPECT_EQ(label(p, "lbTime", 1), "收集时间：26.03.10 11:58:20 - 26.03.10 12:00:00");
  EXPECT_EQ(label(p, "lbTime", 2), "兑换截止：26.03.10 12:01:40");
  EXPECT_TRUE(greyed(p, "btLingqu"));
  tap(*app::ViewUtil::BoundNode(p, "btLingqu"));
  EXPECT_TRUE(wire->sent(tag::Activity_JingDongCard).empty()) << "a greyed button ignores taps";

  // Supplies the missing 2202 and 30 of the currency, so every cost is met. The last label then
  // shows the balance of 30, not the 1 that is needed.
  pieces({{2201, 1}, {2202, 1}, {2203, 4}}, 30);
  step(0.1f);
  EXPECT_EQ(label(p, "lbCostNum", 2), "1") << "item changes refresh the counts";
  EXPECT_EQ(label(p, "lbCostNum", 4), "30") << "a currency piece counts what the cost check counts";
  EXPECT_FALSE(greyed(p, "btLingqu"));
  tap(*app::ViewUtil::BoundNode(p, "btLingqu"));
  // The request carries the id of the running row, 5.
  EXPECT_EQ(wire->sent(tag::Activity_JingDongCard), (std::vector<std::string>{"1214[5]"}));
  wire->serverSends(tag::Activity_JingDongCard, "");
  // Possible because the first reply ended the wait. The refusal is floated in the server's words
  // with the flag false.
  p.exchange();
  wire->serverSends(tag::Activity_JingDongCard, "碎片不足");
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"兑换成功", true}, {"碎片不足", false}}));
}

TEST_F(EventGiftsTest, TheWindowIsInclusiveAndOneSecondLaterEverythingAnswersNo) {
  pieces({{2201, 1}, {2202, 1}, {2203, 1}}, 5);
  // Marks the page as visited, so the dot below depends on the pieces alone and not on the
  // first-visit rule.
  UICardJingdong::firstEnter() = true;
  // Exactly the exchange deadline, and already 100 seconds after collecting ended: the event
  // counts as running until exchanges close.
  now = kNoon + 100;
  EXPECT_TRUE(UICardJingdong::IsShowing());
  EXPECT_TRUE(UICardJingdong::IsHaveDot());
  EXPECT_TRUE(UICardJingdong::IsCostItem(2202));
  EXPECT_TRUE(UICardJingdong::IsCostItem(1)) << "param only: the premium currency's number";
  EXPECT_FALSE(UICardJingdong::IsCostItem(2204));
  // One second past the deadline, with all pieces still held, so each no comes from the time
  // alone.
  now = kNoon + 101;
  EXPECT_FALSE(UICardJingdong::IsShowing());
  EXPECT_FALSE(UICardJingdong::IsHaveDot());
  EXPECT_FALSE(UICardJingdong::IsCostItem(2202));
}

TEST_F(EventGiftsTest, TheDotShowsUntilTheFirstVisitThenOnlyWithEveryPiece) {
  EXPECT_TRUE(UICardJingdong::IsHaveDot()) << "no pieces, page never opened";
  // Making the page is what counts as the visit. With no pieces held, the dot then goes out, and
  // it returns once the whole set is there.
  page<UICardJingdong>();
  EXPECT_TRUE(UICardJingdong::firstEnter());
  EXPECT_FALSE(UICardJingdong::IsHaveDot());
  pieces({{2201, 1}, {2202, 1}, {2203, 1}}, 5);
  EXPECT_TRUE(UICardJingdong::IsHaveDot());
}

TEST_F(EventGiftsTest, ThePeriodOverAtTheTapClosesTheWindowAndSendsNothing) {
  pieces({{2201, 1}, {2202, 1}, {2203, 1}}, 5);
  const Value argv[] = {Value(core::Ref<core::HostObject>(scene_.get()))};
  auto window = app_->createView(activity::UIActivityMain::kViewName, core::Args(argv, 1));
  step(0.5f);
  // The page is made while the period still runs and holds its row; only then does the clock pass
  // the deadline. The tap must therefore check the time again instead of relying on what the page
  // found when it opened.
  auto& p = page<UICardJingdong>();
  now = kNoon + 101;
  p.exchange();  // the window's shield lies over the page made beside it
  step(1);
  EXPECT_TRUE(wire->sent(tag::Activity_JingDongCard).empty());
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"活动已结束", true}}));
  EXPECT_EQ(window->getParent(), nullptr) << "the event window closed";
}

TEST_F(EventGiftsTest, APageOpenedAfterThePeriodTakesTheRememberedRowElseShowsNothing) {
  // No one has asked about the event while it ran, so there is no remembered row. The page must
  // still open, with zero counts, a grey button and an exchange that sends nothing.
  now = kNoon + 101;
  auto& none = page<UICardJingdong>();
  EXPECT_FALSE(none.activity());
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(label(none, "lbCostNum", i), "0") << i;
  EXPECT_TRUE(greyed(none, "btLingqu"));
  none.exchange();
  EXPECT_TRUE(wire->sent(tag::Activity_JingDongCard).empty());

  now = kNoon;
  // More than a check: asking while the period runs is what stores row 5, which the late page
  // below then takes. Without this call it would open empty like the first one.
  ASSERT_TRUE(UICardJingdong::IsShowing());
  now = kNoon + 101;
  auto& late = page<UICardJingdong>();
  ASSERT_TRUE(late.activity());
  EXPECT_EQ(late.activity()->id, 5);
  EXPECT_EQ(label(late, "lbTime", 2), "兑换截止：26.03.10 12:01:40");
}

TEST_F(EventGiftsTest, TheBagAsksAboutAPieceOnlyWhileAnExchangeRuns) {
  app::MessageDelegate::AddDefaultHandler();
  // The bag reaches the exchange through this hook, so it must be set, or no use would raise the
  // question.
  ASSERT_TRUE(bag::giftCardPieceCheck());
  // Rewrites the same record, 40, with another template each time and uses it as the bag would.
  const auto use = [&](double tmplId) {
    testsupport::syncRecord(mirror(), "item", 40, {{"tmplId", Value(tmplId)}, {"stack", Value(1)}});
    bag::UseChest(*app_, Value(mirror().GetPlayerData("item", 40)));
  };
  // The piece raises the question and sends nothing. Item 101 goes out directly, and the reply
  // ends its wait. After the deadline the same piece goes out too, which makes one question and
  // two requests.
  use(2201);
  use(101);
  wire->serverSends(tag::Item_UseItem, "");
  now = kNoon + 101;
  use(2201);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, bag::kGiftCardText);
  EXPECT_EQ(wire->sent(tag::Item_UseItem).size(), 2u) << "the others go at once";
}

TEST_F(EventGiftsTest, CodesSentAsTypedAndEveryRefusalReadsTheSame) {
  auto& p = page<UIActivityCode>();
  EXPECT_EQ(box(p).getReturnType(), engine::ui::EditBox::KeyboardReturnType::Send);
  EXPECT_EQ(box(p).getInputMode(), engine::ui::EditBox::InputMode::SingleLine);
  struct Case {
    const char* what;
    std::string typed;
    // Blanks alone are passed on, since only empty, multi-line and overlong texts are refused
    // here.
    bool sent;
  } cases[] = {
      {"empty", "", false},
      {"a line break", "ab\ncd", false},
      {"too long", std::string(65, 'x'), false},
      {"blanks only", "   ", true},
  };
  for (const Case& c : cases) {
    // All cases share one page, so the toasts must be emptied between them.
    toasts.shown.clear();
    box(p).setText(c.typed);
    tap(*app::ViewUtil::BoundNode(p, "btJoin"));
    // The wire keeps all requests of the test, so the one case that sends has to stay last in the
    // table for these counts to hold.
    EXPECT_EQ(wire->sent(tag::Activity_GiftCode).size(), c.sent ? 1u : 0u) << c.what;
    EXPECT_EQ(toastTexts(), c.sent ? std::vector<std::string>{} : std::vector<std::string>{"请输入正确的兑换码"})
        << c.what;
  }
  EXPECT_EQ(wire->sent(tag::Activity_GiftCode), (std::vector<std::string>{"1215[   ]"}));
  // The server's own wording is dropped in favour of the page's single text, so a player can't
  // tell a used code from a wrong one.
  codeReply("兑换码已使用", std::nullopt);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"请输入正确的兑换码"}));
  EXPECT_EQ(box(p).getText(), "   ") << "a refusal keeps the text";
  EXPECT_TRUE(opened().empty());

  box(p).setText("Pr5tV9jKd");
  p.redeem();
  p.redeem();
  // One request from the blanks above and one from the first redeem here; the second is held back
  // while the first waits.
  EXPECT_EQ(wire->sent(tag::Activity_GiftCode).size(), 2u) << "one outstanding redeem at a time";
}

TEST_F(EventGiftsTest, ARedeemReplyThatCannotBeReadIsARefusal) {
  using Case = testsupport::UnreadableReply;
  // Each reply breaks at its first field, where the error text should be: missing, a plain number,
  // or a 64-bit number. The last column is the reason the log must give.
  const Case cases[] = {
      {"empty", {}, "read of field 1 as a string past the end (0 fields)"},
      {"an id without its error text", {1006.0}, "field 1 is a number, read as a string"},
      {"a 64-bit number first", {std::int64_t{1006}}, "field 1 is a 64-bit number, read as a string"},
  };
  auto& p = page<UIActivityCode>();
  for (const Case& c : cases) {
    toasts.shown.clear();
    box(p).setText("Pr5tV9jKd");
    p.redeem();
    wire->serverSends(testsupport::replyMessage(tag::Activity_GiftCode, c.fields));
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"请输入正确的兑换码"})) << c.what;
    EXPECT_EQ(box(p).getText(), "Pr5tV9jKd") << c.what << ": the text stays";
    EXPECT_TRUE(opened().empty()) << c.what;
    // Besides the player's toast, exactly one log entry is expected per case, naming the message
    // and why it could not be read.
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[activity] Activity_GiftCode reply not read: message " +
                                       std::to_string(tag::Activity_GiftCode) + ": " + c.error})
        << c.what;
  }
}

TEST_F(EventGiftsTest, ASuccessOpensTheGiftsRewardsAndClearsTheBoxWhateverTheId) {
  struct Case {
    const char* what;
    Value id;
    // Each entry is type, param and amount. A hero has no amount, which reads as 0.
    std::vector<std::array<double, 3>> drops;  // none: no popup
  } cases[] = {
      {"gift 1006 with its hero", Value(1006), {{1, 1, 388}, {1, 2, 300000}, {2, 441, 0}}},
      {"a 64-bit id", Value(std::int64_t{1}), {{1, 2, 20000}, {4, 174, 1}}},
      {"no file for the id", Value(77), {}},
      {"not a whole id", Value(2.5), {}},
      {"a negative id", Value(-1004), {}},
      {"a text", Value("../../res/config.json"), {}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    auto& p = page<UIActivityCode>();
    box(p).setText("Pr5tV9jKd");
    p.redeem();
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Activity_GiftCode);
    m->WriteString("");
    // Written with its own call so that the id travels as a 64-bit number. Comparing with a
    // std::string compares the text, not the two pointers.
    if (c.what == std::string("a 64-bit id")) {
      m->WriteLLong(1);
    } else {
      m->Write(c.id);
    }
    wire->serverSends(m);
    // Checked before the drops, because the code is used up even when the id leads to no gift; the
    // box is cleared in both cases.
    EXPECT_EQ(box(p).getText(), "") << c.what;
    if (c.drops.empty()) {
      EXPECT_TRUE(opened().empty()) << c.what;
      continue;
    }
    // Asserted, since the arguments of the first opened view are read next.
    ASSERT_EQ(opened(), (std::vector<std::string>{"activity.uiactivityget"})) << c.what;
    // The fallback of -1 keeps a missing or non-number style from passing as 0.
    EXPECT_EQ(views.opened[0].args.at(1).numberOr(-1), 0) << "the claim style";
    std::vector<std::array<double, 3>> drops;
    for (const Value& d : app::listRows(views.opened[0].args.at(0)))
      drops.push_back({app::numberField(d, "type"), app::numberField(d, "param"), app::numberField(d, "amount")});
    EXPECT_EQ(drops, c.drops) << c.what;
  }
}

TEST_F(EventGiftsTest, Pictures) {
  struct Shot {
    const char* file;
    // Fills in the state and makes the page in one step, run after the restart so that both belong
    // to the current app.
    std::function<app::ViewBase&()> make;
    const char* button;
  } shots[] = {
      {"activity_card_jingdong.png",
       [this]() -> app::ViewBase& {
         // Incomplete on purpose: 2202 and the currency are missing, so the picture shows masks
         // and the grey button.
         pieces({{2201, 1}, {2203, 2}}, 0);
         return page<UICardJingdong>();
       },
       "btLingqu"},
      {"activity_code.png",
       [this]() -> app::ViewBase& {
         auto& p = page<UIActivityCode>();
         box(p).setText("Fb7kQ2mXa");
         return p;
       },
       "btJoin"},
  };
  for (const Shot& s : shots) {
    TearDown();
    SetUp();
    if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
    app::ViewBase& v = s.make();
    v.setPosition({148, 50});
    testsupport::settleLoads();
    step(0.5f);
    shoot(s.file);
    // Counts white pixels on the button, so a caption that failed to draw is noticed, on the grey
    // button as well.
    EXPECT_GT(count(*app::ViewUtil::BoundNode(v, s.button), {255, 255, 255}), 20) << s.file << ": its caption";
    const engine::Rect b = testsupport::worldBox(v);
    EXPECT_LE(b.maxX(), visible().width) << s.file;
    EXPECT_LE(b.maxY(), visible().height) << s.file;
  }
}

}  // namespace
