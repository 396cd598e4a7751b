/*
 * Opens the server-selection popup on a running scene and checks what it shows and what it reports
 * back. A test hands its servers and last ids to open(), which also plays the opening animation;
 * row(), rowNames() and tabShots() then turn the bound nodes of the list cells into plain values
 * to compare. Presses go through the event dispatcher as taps, and the popup's callback gathers
 * the picks in picked_. The last test renders a frame instead and compares pixels, so it is
 * skipped where no GL context can be made.
 */
#include "app/views/login/uiloginselectserver.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/errors.hpp"

namespace {

using app::SecondaryView;
using core::Value;
using engine::Director;
using engine::ui::Color4B;
using login::UILoginSelectServer;

// Title colour expected of a server shown under its own name; the opening-soon text is expected in
// kWhite. Having two colours lets a test see whether a reused cell got its colour back.
constexpr Color4B kLayoutColour{120, 230, 120, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
// The current time handed to the popup. Opening times are written relative to it, so kNow and kNow
// + 1 sit on either side of the opening-soon limit.
constexpr double kNow = 1000;

// Field order matters, because the cases use positional braces: {7, -1, kNow + 1} is id, payload,
// opening time. In these tests a payload of -1 makes a server closed, while 0 and 3 leave it open.
struct Server {
  double id;
  double payload = 0;
  double openTime = 0;
};

// What one slot of a row shows.
struct SlotShot {
  bool shown = false;
  // name is the zone label from lbName, such as "107区"; title is the lbTitle text, which is the
  // server's own name, such as "S7", or the opening-soon text.
  std::string name, title;
  Color4B colour;
  bool grey = false;
  bool enabled = false;
};

// For a row with no cell in sight only height is filled in; the rest keeps these defaults and
// reads as an untitled row with two hidden slots.
struct RowShot {
  float height = 0;
  bool titled = false;
  std::string title;
  SlotShot slots[2];
};

// A null node or one of another type gives the marker string, so the mistake turns up in the
// compared text instead of crashing the test.
std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<not a text>";
}

class LoginSelectServerTest : public mvctest::MvcTest {
 protected:
  // The view has to be registered before open() can create it by kViewName, and the scene has to
  // be running because the popup becomes its child and receives taps through the Director.
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    login::registerLoginSelectServer();
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }
  // Undoes the fixture's own part before the base class's, the reverse of SetUp().
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }

  // Records keyed by id, each named "S<id>" with serial id id + 100.
  static core::Ref<core::Table> table(const std::vector<Server>& servers) {
    auto t = core::Table::make();
    for (const Server& s : servers) {
      // The serial id differs from the id so that a test can tell which one was used: id 7 gives
      // the name "S7" and serial 107. The cast to int keeps decimals out of the name, since
      // std::to_string on a double would give "7.000000".
      auto r = core::Table::map({{"lsServerId", Value(s.id)},
                                 {"lsServerSerialId", Value(s.id + 100)},
                                 {"lsServerName", Value("S" + std::to_string(static_cast<int>(s.id)))},
                                 {"lsServerPayload", Value(s.payload)},
                                 {"lsServerOpenTime", Value(s.openTime)}});
      t->set(Value(s.id), Value(r));
    }
    return t;
  }
  // Keeps the given order, which the rows of the last-login tab are expected to follow.
  static Value ids(const std::vector<double>& list) {
    auto t = core::Table::make();
    for (double id : list) t->push(Value(id));
    return Value(t);
  }

  // Opens the popup; the callback records the ids and gives answer.
  core::Ref<UILoginSelectServer> open(const std::vector<Server>& servers, const std::vector<double>& last,
                                      bool answer = false) {
    // Argument order is parent node, server table, last ids, current time, callback. An empty list
    // is passed here for no last ids; the nil form is covered by ArgumentsAreChecked.
    const Value args[] = {Value(core::Ref<engine::Node>(scene_)), Value(table(servers)), ids(last), Value(kNow),
                          Value(core::function([this, answer](core::Args a) {
                            picked_.push_back(core::arg(a, 0));
                            return Value(answer);
                          }))};
    auto view = app_->createView(UILoginSelectServer::kViewName, core::Args(args, 5));
    auto* popup = dynamic_cast<UILoginSelectServer*>(view.get());
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns one.
    EXPECT_NE(popup, nullptr);
    // Twelve steps of 1/60 make 0.2 seconds. The tests that close the popup step the same span
    // before checking that it has left the scene.
    step(12, 1.0f / 60);  // the pop-in
    // The returned reference keeps the popup alive after it leaves the scene, so a test can still
    // ask for its parent.
    return core::Ref<UILoginSelectServer>(popup);
  }

  // The cell view of the list's row idx (null when not in sight).
  static app::ViewBase* cellView(engine::ui::TableView* list, std::size_t idx) {
    engine::ui::TableViewCell* cell = list->cellAtIndex(idx);
    if (!cell || cell->getChildren().empty()) return nullptr;
    return dynamic_cast<app::ViewBase*>(cell->getChildren().front().get());
  }

  static RowShot row(UILoginSelectServer& popup, std::size_t idx) {
    RowShot shot;
    engine::ui::TableView* list = popup.serverList();
    // Taken from the distance between two cell starts, so it needs no visible cell. For the last
    // row, idx + 1 is the end of the list.
    shot.height = list->getCellStart(idx + 1) - list->getCellStart(idx);
    app::ViewBase* v = cellView(list, idx);
    if (!v) return shot;
    shot.titled = app::ViewUtil::BoundNode(*v, "ndTitle")->isVisible();
    shot.title = textOf(app::ViewUtil::BoundNode(*v, "lbTitle"));
    for (int i = 0; i < 2; ++i) {
      // Bound indices count from 1 while slots counts from 0: slots[0] is lyServer 1. The texts
      // are then looked up from the box, because both boxes use the same names inside.
      engine::Node* box = app::ViewUtil::BoundNode(*v, "lyServer", i + 1);
      auto* title = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*box, "lbTitle"));
      SlotShot& s = shot.slots[i];
      s.shown = box->isVisible();
      s.name = textOf(app::ViewUtil::BoundNode(*box, "lbName"));
      s.title = title->getString();
      s.colour = title->getTextColor();
      // Greyness is read from the whole box, but enabledness from the button inside it.
      s.grey = dynamic_cast<engine::ui::Widget*>(box)->isGrey();
      s.enabled = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*box, "btServer"))->isEnabled();
    }
    return shot;
  }

  // Flattens the rows into titles, two per row, with "-" for a hidden slot: servers 1 to 5 give
  // S5, S4, S3, S2, S1, "-". A row out of sight also reads as two "-".
  static std::vector<std::string> rowNames(UILoginSelectServer& popup) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < popup.rows().size(); ++i) {
      const RowShot r = row(popup, i);
      for (const SlotShot& s : r.slots) out.push_back(s.shown ? s.title : "-");
    }
    return out;
  }

  // Taps the node's centre through the dispatcher rather than calling a handler, so a disabled
  // button gets the chance to refuse. A failed ASSERT here leaves only this helper; the calling
  // test runs on.
  static void press(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    const engine::Size s = n->getContentSize();
    Director::instance().eventDispatcher().tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // rowIdx counts from 0, but slot counts from 1 like the bound index.
  static void pressServer(UILoginSelectServer& popup, std::size_t rowIdx, int slot) {
    app::ViewBase* v = cellView(popup.serverList(), rowIdx);
    ASSERT_NE(v, nullptr);
    press(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*v, "lyServer", slot), "btServer"));
  }
  static void pressTab(UILoginSelectServer& popup, std::size_t idx) {
    app::ViewBase* v = cellView(popup.tabList(), idx);
    ASSERT_NE(v, nullptr);
    press(app::ViewUtil::BoundNode(*v, "btTab"));
  }
  // Each tab's title and whether it shows as current (its title disabled
  // and dimmed, its button dimmed).
  static std::vector<std::pair<std::string, bool>> tabShots(UILoginSelectServer& popup) {
    std::vector<std::pair<std::string, bool>> out;
    for (std::size_t i = 0; i < popup.tabs().size(); ++i) {
      app::ViewBase* v = cellView(popup.tabList(), i);
      auto* title = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*v, "lbTitle"));
      auto* button = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*v, "btTab"));
      // Dimmed means both disabled and not bright. The next check rejects a mix of the two, which
      // would otherwise pass as "not current".
      const bool dim = !title->isEnabled() && !title->isBright();
      EXPECT_TRUE(dim || (title->isEnabled() && title->isBright())) << "tab " << i;
      EXPECT_EQ(button->isBright(), !dim) << "tab " << i;
      // The current tab's button only looks dimmed and stays enabled, so it can be pressed again.
      EXPECT_TRUE(button->isEnabled()) << "tab " << i;
      out.emplace_back(textOf(title), dim);
    }
    return out;
  }

  core::Ref<engine::Node> scene_;
  // One entry per callback call, in order, holding the callback's first argument.
  std::vector<Value> picked_;
};

// All open, as payload defaults to 0. Listed highest id first they fill three rows: 5 4, 3 2, and
// 1 beside a hidden slot.
const std::vector<Server> kFive = {{1}, {2}, {3}, {4}, {5}};

// name becomes the test's suffix, so it must be unique within the suite and made of letters and
// digits.
struct TabCase {
  const char* name;
  std::vector<double> last;
  std::vector<std::pair<std::string, bool>> tabs;
};

class LoginSelectServerTabs : public LoginSelectServerTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(LoginSelectServerTabs, MyServersOnlyWithLastIdsAndTheFirstTabIsCurrent) {
  auto popup = open(kFive, GetParam().last);
  EXPECT_EQ(popup->getParent(), scene_.get());
  EXPECT_EQ(tabShots(*popup), GetParam().tabs);
  EXPECT_EQ(popup->currentTab(), 0u);
  for (std::size_t i = 0; i < popup->tabs().size(); ++i) {
    // Positions count from 1, the vector index from 0.
    EXPECT_EQ(popup->tabs()[i].position, static_cast<int>(i) + 1);
    EXPECT_FLOAT_EQ(popup->tabList()->getCellStart(i + 1) - popup->tabList()->getCellStart(i), 72);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginSelectServerTabs,
                         ::testing::Values(TabCase{"NoLastIds", {}, {{"推荐服务器", true}}},
                                           TabCase{"OneLastId", {3}, {{"我的服务器", true}, {"推荐服务器", false}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MyRowsCase {
  const char* name;
  std::vector<double> last;
  std::vector<std::string> names;  // two per row; "-" a hidden slot
};

class LoginSelectServerMyRows : public LoginSelectServerTest, public ::testing::WithParamInterface<MyRowsCase> {};

TEST_P(LoginSelectServerMyRows, LastIdsTwoToARowFirstTitled) {
  auto popup = open(kFive, GetParam().last);
  EXPECT_EQ(rowNames(*popup), GetParam().names);
  for (std::size_t i = 0; i < popup->rows().size(); ++i) {
    const RowShot r = row(*popup, i);
    EXPECT_EQ(r.titled, i == 0) << "row " << i;
    // The title adds 46 to the first row: 63 + 46 = 109.
    EXPECT_FLOAT_EQ(r.height, i == 0 ? 109 : 63) << "row " << i;
  }
  EXPECT_EQ(row(*popup, 0).title, "上次登录");
}

// In the last case 9, 8 and 7 are not among the five servers. They still take up slots, so 9 and 2
// share the first row and 8 and 7 make a second one with nothing shown.
INSTANTIATE_TEST_SUITE_P(Cases, LoginSelectServerMyRows,
                         ::testing::Values(MyRowsCase{"One", {3}, {"S3", "-"}},
                                           MyRowsCase{"Five", {5, 1, 4, 2, 3}, {"S5", "S1", "S4", "S2", "S3", "-"}},
                                           MyRowsCase{
                                               "UnknownIdsLeaveTheirSlotEmpty", {9, 2, 8, 7}, {"-", "S2", "-", "-"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
  const char* name;
  Server server;
  std::string title;
  Color4B colour;
  bool closed;
};

class LoginSelectServerStates : public LoginSelectServerTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LoginSelectServerStates, ClosedServersAreGreyAndCannotBePicked) {
  const StateCase& c = GetParam();
  // With a single server and no last ids, the one tab lists it in the first row's first slot.
  auto popup = open({c.server}, {});
  const SlotShot s = row(*popup, 0).slots[0];
  EXPECT_TRUE(s.shown);
  EXPECT_EQ(s.name, "107区") << "the layout text with the serial id";
  EXPECT_EQ(s.title, c.title);
  EXPECT_EQ(s.colour, c.colour);
  EXPECT_EQ(s.grey, c.closed);
  EXPECT_EQ(s.enabled, !c.closed);
  // Pressed in the closed cases too, where the tap must leave picked_ empty.
  pressServer(*popup, 0, 1);
  EXPECT_EQ(picked_.size(), c.closed ? 0u : 1u);
}

// The payload decides first: an open server keeps its name even with an opening time ahead. For a
// closed one the soon text needs an opening time strictly later than now, so 1000 against 1000
// still shows "S7" and 1001 shows "即将开启".
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginSelectServerStates,
    ::testing::Values(StateCase{"Open", {7, 3, kNow + 50}, "S7", kLayoutColour, false},
                      StateCase{"ClosedAfterItsOpeningTime", {7, -1, kNow - 50}, "S7", kLayoutColour, true},
                      StateCase{"ClosedAtItsOpeningTime", {7, -1, kNow}, "S7", kLayoutColour, true},
                      StateCase{"ClosedBeforeItsOpeningTime", {7, -1, kNow + 1}, "即将开启", kWhite, true}),
    [](const auto& info) { return std::string(info.param.name); });

class LoginSelectServerAnswer : public LoginSelectServerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoginSelectServerAnswer, OnlyATrueAnswerClosesThePopup) {
  const bool answer = GetParam();
  auto popup = open(kFive, {}, answer);
  pressServer(*popup, 1, 2);  // the rows run 5 4 / 3 2 / 1
  ASSERT_EQ(picked_.size(), 1u);
  EXPECT_EQ(picked_[0], Value(2)) << "the server's lsServerId";
  // Closing starts during the press itself, but the popup keeps its parent until the animation has
  // run, hence the steps before the next check.
  EXPECT_EQ(SecondaryView::isClosing(popup.get()), answer);
  step(12, 1.0f / 60);
  EXPECT_EQ(popup->getParent() != nullptr, !answer);
  if (!answer) {
    pressServer(*popup, 0, 1);
    EXPECT_EQ(picked_.size(), 2u) << "still open and answering";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginSelectServerAnswer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "True" : "False"; });

// The ids mix one and two digits to prove the order is numeric; compared as text, 9 would come
// before 30. Seven servers need four rows, with the last slot hidden.
TEST_F(LoginSelectServerTest, AllServersHighestIdFirstTwoToARow) {
  auto popup = open({{4}, {12}, {1}, {30}, {7}, {2}, {9}}, {});
  EXPECT_EQ(rowNames(*popup), (std::vector<std::string>{"S30", "S12", "S9", "S7", "S4", "S2", "S1", "-"}));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(row(*popup, i).titled);
    EXPECT_FLOAT_EQ(row(*popup, i).height, 63);
  }
}

TEST_F(LoginSelectServerTest, PressingATabMakesItCurrentAndRefillsTheList) {
  auto popup = open(kFive, {2});
  EXPECT_EQ(rowNames(*popup), (std::vector<std::string>{"S2", "-"}));
  pressTab(*popup, 1);
  EXPECT_EQ(popup->currentTab(), 1u);
  EXPECT_EQ(tabShots(*popup), (std::vector<std::pair<std::string, bool>>{{"我的服务器", false}, {"推荐服务器", true}}));
  EXPECT_EQ(rowNames(*popup), (std::vector<std::string>{"S5", "S4", "S3", "S2", "S1", "-"}));
  EXPECT_FALSE(row(*popup, 0).titled);
  // Rows and current tab must survive a press on the tab that is already current.
  pressTab(*popup, 1);  // the current one again: the same list
  EXPECT_EQ(popup->currentTab(), 1u);
  EXPECT_EQ(rowNames(*popup), (std::vector<std::string>{"S5", "S4", "S3", "S2", "S1", "-"}));
  pressTab(*popup, 0);
  EXPECT_EQ(popup->currentTab(), 0u);
  EXPECT_EQ(tabShots(*popup), (std::vector<std::pair<std::string, bool>>{{"我的服务器", true}, {"推荐服务器", false}}));
  EXPECT_EQ(rowNames(*popup), (std::vector<std::string>{"S2", "-"}));
  EXPECT_TRUE(row(*popup, 0).titled);
  // Switching tabs must not reach the selection callback.
  EXPECT_TRUE(picked_.empty());
}

TEST_F(LoginSelectServerTest, AReusedRowShowsEachServerAfresh) {
  // My servers: a closed one opening later beside a hidden slot; all
  // servers: open ones in the same cells.
  auto popup = open({{3, -1, kNow + 60}, {8}, {9}}, {3});
  // Remembered so that the check after the switch can prove the same cell object is shown again,
  // not a new one.
  engine::ui::TableViewCell* first = popup->serverList()->cellAtIndex(0);
  const SlotShot soon = row(*popup, 0).slots[0];
  EXPECT_EQ(soon.title, "即将开启");
  EXPECT_EQ(soon.colour, kWhite);
  EXPECT_FALSE(row(*popup, 0).slots[1].shown);

  // Highest id first puts 9 and 8 in the first row and moves the closed 3 to the second, so the
  // reused cell must lose its title, soon text, white colour and greyness, and show its second
  // slot again.
  popup->selectTab(1);
  EXPECT_EQ(popup->serverList()->cellAtIndex(0), first) << "the row was reused";
  const RowShot reused = row(*popup, 0);
  EXPECT_FALSE(reused.titled);
  for (const SlotShot& s : reused.slots) {
    EXPECT_TRUE(s.shown);
    EXPECT_EQ(s.colour, kLayoutColour);
    EXPECT_FALSE(s.grey);
    EXPECT_TRUE(s.enabled);
  }
  EXPECT_EQ(reused.slots[0].title, "S9");
  EXPECT_EQ(reused.slots[0].name, "109区");
  pressServer(*popup, 0, 1);
  ASSERT_EQ(picked_.size(), 1u);
  EXPECT_EQ(picked_[0], Value(9)) << "the slot picks the server it shows now";
}

TEST_F(LoginSelectServerTest, TextsGoThroughTheTextLookup) {
  app::Localization::LoadLanguageText(
      R"({"我的服务器": "Mine", "推荐服务器": "All", "上次登录": "Last", "即将开启": "Soon", "{1}区": "Zone {1}"})");
  // A layout cached earlier could still carry texts from before the new language was loaded, so
  // the cache is emptied before the popup is built.
  engine::layout::Layout::clearCache();
  auto popup = open({{3, -1, kNow + 60}}, {3});
  EXPECT_EQ(tabShots(*popup), (std::vector<std::pair<std::string, bool>>{{"Mine", true}, {"All", false}}));
  const RowShot r = row(*popup, 0);
  EXPECT_EQ(r.title, "Last");
  EXPECT_EQ(r.slots[0].title, "Soon");
  // The serial id 3 + 100 fills the {1} of the translated pattern.
  EXPECT_EQ(r.slots[0].name, "Zone 103");
}

TEST_F(LoginSelectServerTest, TheCloseButtonClosesWithoutAPick) {
  auto popup = open(kFive, {1});
  press(app::ViewUtil::BoundNode(*popup, "btClose"));
  EXPECT_TRUE(SecondaryView::isClosing(popup.get()));
  step(12, 1.0f / 60);
  EXPECT_EQ(popup->getParent(), nullptr);
  EXPECT_TRUE(picked_.empty());
}

TEST_F(LoginSelectServerTest, ArgumentsAreChecked) {
  const Value node{core::Ref<engine::Node>(scene_)};
  const Value servers(table(kFive));
  const Value pick(core::function([](core::Args) { return Value(true); }));
  struct Case {
    std::vector<Value> args;
    std::string error;
  };
  // Each case spoils one argument and keeps the others valid, so the error can only come from that
  // one.
  const std::vector<Case> cases = {
      {{node, Value("servers"), Value(), Value(kNow), pick}, "the server table is not a table (got string)"},
      {{node, servers, Value(3), Value(kNow), pick}, "the last ids are not a list (got number)"},
      {{node, servers, Value(), Value(), pick}, "the current time is not a number (got nil)"},
      {{node, servers, Value(), Value(kNow), Value(true)}, "the selection callback is not a function (got boolean)"},
  };
  for (const Case& c : cases) {
    const std::string error = testsupport::errorOf(
        [&] { app_->createView(UILoginSelectServer::kViewName, core::Args(c.args.data(), c.args.size())); });
    // Searches within the message, leaving room for other text around the expected part.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // A refused creation must not leave a view recorded as opening.
  EXPECT_TRUE(SecondaryView::openingView().empty());

  // Absent last ids are none.
  const Value absent[] = {node, servers, Value(), Value(kNow), pick};
  auto view = app_->createView(UILoginSelectServer::kViewName, core::Args(absent, 5));
  // A cast to a reference throws on a wrong type, so no null check is needed.
  auto& popup = dynamic_cast<UILoginSelectServer&>(*view);
  ASSERT_EQ(popup.tabs().size(), 1u);
  EXPECT_EQ(popup.tabs()[0].title, "推荐服务器");
}

}  // namespace

// ---- picture ----

class LoginSelectServerPicture : public LoginSelectServerTest {};

TEST_F(LoginSelectServerPicture, AClosedServerDrawsGrey) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::render::SceneRenderer& scenes = *made.scenes;
  // Highest id first puts the closed server 2 in slot 1 and the open server 1 in slot 2, side by
  // side in one frame.
  auto popup = open({{2, -1, kNow + 60}, {1}}, {});
  scenes.renderFrame({0, 0, 0, 255});
  engine::render::Image shot = engine::render::screenshot(*made.renderer);
  const engine::Size visible = Director::instance().getVisibleSize();
  // A point of each box's ground below its texts, as a screen pixel.
  auto ground = [&](int slot) {
    engine::Node* box = app::ViewUtil::BoundNode(*cellView(popup->serverList(), 0), "lyServer", slot);
    const engine::Vec2 p = box->convertToWorldSpace({10, 8});
    // Scales from the Director's visible size to the screenshot's pixels, which may differ. World
    // y grows upwards while image rows count from the top, so y = 0 reads row height - 1.
    const int x = static_cast<int>(p.x * shot.width / visible.width);
    const int y = static_cast<int>(p.y * shot.height / visible.height);
    return shot.at(x, shot.height - 1 - y);
  };
  const auto closed = ground(1), open = ground(2);
  // The open box is measured first as a reference: it must be clearly blue, with a gap above 20,
  // or the closed box's near-equal channels would prove nothing.
  EXPECT_GT(open.b - open.r, 20) << "the box's own slate blue";
  EXPECT_LT(std::abs(closed.b - closed.r), 6) << "grey";
  EXPECT_LT(std::abs(closed.g - closed.r), 6) << "grey";
}
