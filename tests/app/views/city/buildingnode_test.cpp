// A building node's bubble and taps over the scene fixture's buildings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/views/city/uicitymainuicurrency.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_nodes.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using city::CollectStyle;

// The buildings of an opened scene, driven by pushed records and checked by what the node shows,
// what goes out on the wire and which toasts appear. Tests set the starting records, call open(),
// then push changes and run a frame so that the nodes follow.
class BuildingNode : public citytest::CitySceneFixture {
 protected:
  // Player 501 is the id that country() writes to and that the help request carries. The currency
  // view is registered here because openWithReadyMineAndBar() makes it by name.
  void SetUp() override {
    CitySceneFixture::SetUp();
    city::registerCityMainUiCurrency();
    data().m_nPlayerID = core::Value(501);
    // The camera memory keeps the scene from gliding in.
    city().lastBgInfo = core::Value(core::Table::map({{core::Value("scX"), core::Value(0.7)},
                                                      {core::Value("scY"), core::Value(0.7)},
                                                      {core::Value("x"), core::Value(-300)},
                                                      {core::Value("y"), core::Value(-300)}}));
  }
  // Needs an open scene that has this building. The expectation names the id when it is missing
  // but does not stop the test before the view is used.
  city::UICityMainBuilding& node(double id) {
    auto* v = city_->buildingView(id);
    EXPECT_NE(v, nullptr) << id;
    return *v;
  }
  // The requests sent since the trace was last cleared, without the "sent " prefix, so that an
  // entry reads as the message number followed by its arguments in brackets. The list is built
  // anew from the trace at each call.
  std::vector<std::string> sentLines() {
    std::vector<std::string> out;
    for (const auto& l : wire.trace)
      if (l.rfind("sent ", 0) == 0) out.push_back(l.substr(5));
    return out;
  }
  // Puts the player's own record in the mirror with the given country; 0 stands for no country.
  void country(double id) { sync("dsplayerinfo", {{501, {core::Value(501), core::Value(id)}}}); }
  // The bar comes off the root before the base fixture is taken down. It is null in the tests that
  // never open it.
  void TearDown() override {
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    CitySceneFixture::TearDown();
  }
  // A gold mine with 50 coins ready beside the storage, and the currency bar.
  city::UICityMainUiCurrency& openWithReadyMineAndBar() {
    record(108, 1);
    record(201, 1, 0, now());
    produced(50);
    coin(10);
    open();
    bar_ = app_->createView(city::UICityMainUiCurrency::kViewName);
    root_->addChild(bar_);
    return *dynamic_cast<city::UICityMainUiCurrency*>(bar_.get());
  }
  // Sends the collect reply field by field with no check, so a test can leave out a count or put
  // text where a number belongs. A good reply holds a text, then two groups, each a count followed
  // by that many pairs of currency type and amount: 1, 2, 50, 0 is one pair, 50 of type 2, and an
  // empty second group.
  void collectReply(std::vector<native::QelNetMsg::Field> fields) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Home_CollectAll);
    m->fields() = std::move(fields);
    wire.serverSends(m);
  }
  core::Ref<app::ViewBase> bar_;
  void produced(double amount) { sync("calcore", {{2, {core::Value(2), core::Value(amount)}}}); }
  void coin(double amount) { balances(0, amount, 0); }
  static std::string num(int tag) { return std::to_string(tag); }
  double now() const { return static_cast<double>(economytest::kNoon); }
};

// The limit is 300 seconds, and that value itself is still free. From 301 on, help is offered to a
// player in a country who has not asked yet, and otherwise the paid finish. The scene is opened
// once, so each case also checks that the bubble changes from the case before it.
TEST_F(BuildingNode, TheBubbleFollowsTheTimeLeftAndHelp) {
  record(119, 1);
  struct Case {
    const char* what;
    double left;
    double countryId;
    const char* csKey;
    CollectStyle style;
  } cases[] = {
      {"301 s, in a country: help", 301, 7, "", CollectStyle::Style_UpgradeHelp},
      {"301 s, no country: paid", 301, 0, "", CollectStyle::Style_UpgradeGold},
      {"301 s, help already asked: paid", 301, 7, "asked", CollectStyle::Style_UpgradeGold},
      {"300 s: free", 300, 7, "", CollectStyle::Style_UpgradeFree},
  };
  open();
  for (const Case& c : cases) {
    country(c.countryId);
    // The last argument marks help as already asked; an empty key means it was not.
    record(101, 1, now() + c.left, 0, c.csKey);
    frames(1);
    EXPECT_EQ(node(101).collectStyle(), c.style) << c.what;
    EXPECT_TRUE(node(101).bubbleShown()) << c.what;
    EXPECT_TRUE(node(101).countdownShown()) << c.what;
  }
}

// Help is asked of the player's own country: another player's war-side
// record in the mirror, in a country, offers none.
TEST_F(BuildingNode, HelpGoesByThePlayersOwnCountry) {
  record(119, 1);
  sync("dsplayerinfo", {{400, {core::Value(777), core::Value(3)}}});
  country(0);
  open();
  record(101, 1, now() + 301);
  frames(1);
  EXPECT_EQ(node(101).collectStyle(), CollectStyle::Style_UpgradeGold);
  // No building record is pushed here: the change of the player's own country alone must turn the
  // paid bubble into the help bubble.
  country(7);
  frames(1);
  EXPECT_EQ(node(101).collectStyle(), CollectStyle::Style_UpgradeHelp);
}

TEST_F(BuildingNode, BubbleTapsSendTheirRequests) {
  record(119, 1);
  country(7);
  open();
  record(101, 1, now() + 200);
  frames(1);
  // With 200 seconds left the step is free, and the request names building 101 and the level it
  // goes to, 2.
  node(101).collectClickFunc();
  EXPECT_EQ(sentLines().back(), num(native::MSG_TAG::Home_BuildingUpgrade) + "[101,1,2]") << "the free finish";

  // A new end time turns the same bubble into the help action, whose request carries the player
  // and the building.
  record(101, 1, now() + 4000);
  frames(1);
  node(101).collectClickFunc();
  EXPECT_EQ(sentLines().back(), num(native::MSG_TAG::Country_HelpCreate) + "[501,101]");
  // A reply with an empty text counts as success and brings the toast.
  wire.serverSends(native::MSG_TAG::Country_HelpCreate, "");
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(city::UICityMainBuilding::kHelpSent), true));
}

// The error text of the reply has to be readable before it can be shown, so a bad one goes to the
// log and not to a toast. The same node is tapped again in each round, which works only if the
// refused reply has ended the wait of the last request.
TEST_F(BuildingNode, AHelpReplyThatDoesNotReadIsLoggedAndShowsNoToast) {
  const auto& cases = testsupport::unreadableErrorTexts();
  record(119, 1);
  country(7);
  open();
  record(101, 1, now() + 4000);
  frames(1);
  for (const testsupport::UnreadableReply& c : cases) {
    toasts.shown.clear();
    node(101).collectClickFunc();
    ASSERT_EQ(sentLines().back(), num(native::MSG_TAG::Country_HelpCreate) + "[501,101]") << c.what;
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::Country_HelpCreate, c.fields));
    // Clears the trace so that the next round cannot take this round's request for its own.
    wire.trace.clear();
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[city] the help request's reply is refused: message " +
                                       num(native::MSG_TAG::Country_HelpCreate) + ": " + c.error})
        << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
  }
}

// The bubble still offers the collect when 1000 coins fill the store; the check comes at the tap.
// The number of requests is compared before and after, so whatever opening the scene sent does not
// matter.
TEST_F(BuildingNode, ACollectOnAFullStoreSendsNothing) {
  record(108, 1);
  record(201, 1, 0, now());
  produced(50);
  coin(1000);
  open();
  EXPECT_EQ(node(201).collectStyle(), CollectStyle::Style_CollectCurrency);
  const std::size_t before = sentLines().size();
  node(201).collectClickFunc();
  EXPECT_EQ(sentLines().size(), before);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("仓库已满"), false));
}

TEST_F(BuildingNode, ACollectWhosePopupCannotOpenReleasesTheBalances) {
  city::UICityMainUiCurrency& currency = openWithReadyMineAndBar();
  node(201).collectClickFunc();
  EXPECT_EQ(sentLines().back(), num(native::MSG_TAG::Home_CollectAll) + "[]");
  // One pair, 50 of currency 2, is a good reply that asks for the popup. The errors that follow
  // are taken and dropped, as this test is about the lock: the coin figure held back for the popup
  // must be released when none opens.
  collectReply({std::string(), 1.0, 2.0, 50.0, 0.0});
  (void)testsupport::takeErrors();
  const auto* slot = currency.display().slot(2);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->lock.has_value()) << "no popup: nothing holds the coin figure";
}

TEST_F(BuildingNode, ACollectReplyThatCannotBeReadTakesTheErrorRoad) {
  using F = native::QelNetMsg::Field;
  struct Case {
    const char* what;
    std::vector<F> fields;
    const char* error;
  };
  const std::string none;
  // Fields are counted from 1. In the first case field 5 opens the second group with a count of 2,
  // which needs 4 fields where 2 are left. In the second the reply stops after field 4, before
  // that count. In the third the amount in field 4 is the text "50", which is not turned into a
  // number.
  const Case cases[] = {
      {"a field count past the pairs", {none, 1.0, 2.0, 50.0, 2.0, 3.0, 9.0}, "field 5: count 2 needs 4 fields"},
      {"no field count", {none, 1.0, 2.0, 50.0}, "read of field 5 as a number past the end"},
      {"an amount of text", {none, 1.0, 2.0, F("50"), 0.0}, "field 4 is a string, read as a number"},
  };
  city::UICityMainUiCurrency& currency = openWithReadyMineAndBar();
  for (const Case& c : cases) {
    node(201).collectClickFunc();
    const std::size_t toasted = toasts.shown.size();
    collectReply(c.fields);
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    const std::string head =
        "collect reply: message " + std::to_string(native::MSG_TAG::Home_CollectAll) + ": " + c.error;
    // A search from the end limited to position 0 tests for a prefix, so what the log adds after
    // the reason is left open.
    EXPECT_EQ(errors[0].rfind(head, 0), 0u) << errors[0];
    EXPECT_EQ(toasts.shown.size(), toasted) << c.what;
    const auto* slot = currency.display().slot(2);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->lock.has_value()) << "a refused reply holds no balance: " << c.what;
  }
}

// A currency type that is no whole number is the server's, not a fault of
// the client: that pair is left out as information, with no error road and
// no toast (the reader's test shows the other pairs kept).
TEST_F(BuildingNode, ACollectPairWithoutAWholeCurrencyTypeIsLeftOut) {
  using F = native::QelNetMsg::Field;
  struct Case {
    const char* what;
    std::vector<F> fields;
    const char* found;
  };
  const std::string none;
  // The NaN type stands in the first group; the other two stand in the second, after a first count
  // of 0. The last value is one below the smallest 32-bit int, so it is a whole number and still
  // out of range.
  const Case cases[] = {
      {"a huge currency type", {none, 0.0, 1.0, 1e300, 9.0}, "1e+300"},
      {"a NaN currency type", {none, 1.0, std::numeric_limits<double>::quiet_NaN(), 9.0, 0.0}, "nan"},
      {"a currency type below int", {none, 0.0, 1.0, -2147483649.0, 9.0}, "-2147483649"},
  };
  openWithReadyMineAndBar();
  for (const Case& c : cases) {
    // Empties the log first, so the information line found below belongs to this case.
    testsupport::clearLog();
    node(201).collectClickFunc();
    const std::size_t toasted = toasts.shown.size();
    collectReply(c.fields);
    EXPECT_TRUE(testsupport::loggedInfo("collect reply: message " + std::to_string(native::MSG_TAG::Home_CollectAll) +
                                        ": currency type: expected a whole number from -2147483648 to 2147483647, "
                                        "found " +
                                        c.found + ", the pair is left out"))
        << c.what;
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(toasts.shown.size(), toasted) << c.what;
  }
}

// The mark set by a drag blocks the tap. The tap that does go through sets the mark back to nil,
// not to false.
TEST_F(BuildingNode, ATapAfterADragDoesNothing) {
  record(101, 1);
  city::CityScene& s = open();
  city().SetTouchUsed(core::Value(true));
  node(101).onTap();
  EXPECT_FALSE(s.isGliding());
  city().SetTouchUsed(core::Value(false));
  node(101).onTap();
  EXPECT_TRUE(s.isGliding()) << "a plain tap glides to the building";
  EXPECT_TRUE(city().IsTouchUsed().isNil()) << "and clears the mark";
}

TEST_F(BuildingNode, ATouchOnTheBuildingGlidesThereUnlessItDragged) {
  record(108, 1);
  city::CityScene& s = open();
  // Works out where the building's image is on the screen at the moment of the call. It is called
  // again for the last tap because the drag has moved the map, and with it the building.
  auto centre = [&] {
    auto* img = node(108).image();
    const engine::Size sz = img->getContentSize();
    return img->getNodeToWorldTransform().apply(engine::Vec2(sz.width / 2, sz.height / 2));
  };
  auto& events = engine::Director::instance().eventDispatcher();
  const engine::Vec2 at = centre();
  events.touchesBegan({{0, at}});
  // Four moves of 20 pixels make a drag of 80 to the left, with a frame after each so the scene
  // handles them one by one.
  for (int i = 1; i <= 4; ++i) {
    events.touchesMoved({{0, {at.x - 20 * i, at.y}}});
    frames(1);
  }
  events.touchesEnded({{0, {at.x - 80, at.y}}});
  frames(1);
  EXPECT_FALSE(s.isGliding()) << "a drag that began on the building moves only the map";
  events.tap(centre());
  EXPECT_TRUE(s.isGliding()) << "a plain tap glides to the building";
}

}  // namespace

namespace {

// Whether the sprite shows that sheet frame.
bool shows(engine::Node* n, const std::string& frame) {
  // Frames of one sheet share a texture, so the texture alone would not tell two of them apart and
  // the rectangles are compared too. A null node, another kind of node or an unknown frame gives
  // false.
  auto* s = dynamic_cast<engine::render::SpriteNode*>(n);
  auto want = engine::assets::makeSprite(frame);
  if (!s || !want || s->getTexture() != want->getTexture()) return false;
  const auto a = s->getTextureRect(), b = want->getTextureRect();
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Unlike the tests that call collectClickFunc(), this one sends the tap through the event
// dispatcher, so the bubble's own touch area has to be there and be hit.
TEST_F(BuildingNode, TheBubbleOfItsLayoutTakesARealTapAndShowsItsAction) {
  record(119, 1);
  open();
  record(101, 1, now() + 200);
  frames(1);
  city::UICityMainBuilding& b = node(101);
  ASSERT_TRUE(b.bubbleShown());
  EXPECT_TRUE(shows(b.bubbleBackground(), "#citybldg/bubble_action.png"));
  EXPECT_TRUE(shows(b.bubbleIcon(), "#citybldg/buildspeedup.png"));
  // The country is set after the free bubble has been checked. Building 119 with 4000 seconds left
  // then shows help, while 101 with 200 left stays free, as the request after the tap confirms.
  country(7);
  record(119, 1, now() + 4000);
  frames(1);
  EXPECT_TRUE(shows(node(119).bubbleIcon(), "#citybldg/buildhelp.png")) << "help asked of the country";
  // A point 30 above the bubble's origin in its own space, turned into the world space that the
  // dispatcher takes.
  const engine::Vec2 at = b.bubble()->convertToWorldSpace({0, 30});
  engine::Director::instance().eventDispatcher().tap(at);
  frames(1);
  EXPECT_EQ(sentLines().back(), num(native::MSG_TAG::Home_BuildingUpgrade) + "[101,1,2]") << "the bubble's own tap";
}
