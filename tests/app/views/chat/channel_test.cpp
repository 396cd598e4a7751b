// The chat window and its channel page: the window opens on the world
// channel and drains the ticker queue, a reselected tab keeps its page and
// another tab makes a new one; the broadcast list lists every notice; the
// page's sending rules, its time labels, its banner and the developer
// commands.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/chat/uichatmain.hpp"
#include "app/views/chat/uichatnode.hpp"
#include "app/views/chat/uichatworld.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/views/chat/chat_fixture.hpp"
#include "tests/support/touches.hpp"

namespace chattest {
namespace {

using app::nodebits::bound;
using chat::UIChatMain;
using chat::UIChatNotice;
using chat::UIChatWorld;
namespace tag = native::MSG_TAG;

// Builds the window or a single page and types into it. ChatFaces and ChatCommands add their own
// setup on top.
class ChatWindow : public ChatViews {
 protected:
  // The window receives the scene as an argument. make() adds a view to the scene only if it has
  // no parent yet, so a window that attached itself is not added twice.
  UIChatMain& window() {
    const Value parent{core::Ref<engine::Node>(scene_)};
    return make<UIChatMain>(UIChatMain::kViewName, {parent});
  }
  // The arguments go by position: channel, cell kind, level limit, refusal text and close
  // callback. A missing limit or text is passed as nil, and the callback is nil here, so a test
  // that counts closings makes its page itself.
  UIChatWorld& page(double channel, std::optional<double> level = std::nullopt, const char* levelText = nullptr) {
    const char* cell = channel == 2 ? chat::UIChatCountryNode::kViewName : chat::UIChatGuildNode::kViewName;
    return make<UIChatWorld>(UIChatWorld::kViewName, {Value(channel), Value(cell), level ? Value(*level) : Value(),
                                                      levelText ? Value(levelText) : Value(), Value()});
  }
  // Runs no frame and sends no reply. Two calls in a row therefore reach send() while the first
  // request is still open, which the test of the waiting second line relies on.
  void typeAndSend(UIChatWorld& p, const std::string& text) {
    p.box()->setText(text);
    p.send();
  }
};

TEST_F(ChatWindow, OpensOnTheWorldChannelAndDrainsTheQueue) {
  me("白石", 10);
  chat::ChatMgr& chats = *app_->manager<chat::ChatMgr>();
  // Negative ages place the lines after kNoon, here by 5 and 6 seconds. One belongs to channel 1
  // and the other to channel 2, and both enter the queue.
  talk({{1, 1, -5, 7, "早"}, {2, 2, -6, 7, "好"}});
  frames(1);
  // The queue must be seen filled first, or finding it empty after the window opens would prove
  // nothing.
  ASSERT_EQ(chats.queue().size(), 2u);
  UIChatMain& w = window();
  EXPECT_TRUE(chats.queue().empty());
  auto* world = dynamic_cast<UIChatWorld*>(w.page());
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->talkType(), 1);
  EXPECT_EQ(w.tab(), 1);
  talk({{3, 1, -7, 7, "又一句"}});
  frames(1);
  EXPECT_TRUE(chats.queue().empty()) << "a line while the window is open never reaches the ticker";
  // Of the three lines, ids 1 and 3 are of type 1. Id 2 belongs to the nations channel and is left
  // out.
  EXPECT_EQ(world->entries().size(), 2u) << "the page shows its own channel only";
}

TEST_F(ChatWindow, AReselectedTabKeepsItsPageAnotherTabMakesANewOne) {
  me("白石", 10);
  UIChatMain& w = window();
  auto* first = dynamic_cast<UIChatWorld*>(w.page());
  ASSERT_NE(first, nullptr);
  const core::Ref<app::ViewBase> kept(first);  // its address is not reused
  // The half-written text marks this page: it must survive a press on the same tab and be gone
  // from the page made after a change of tabs.
  first->box()->setText("写了一半");
  w.pressTab(1);
  EXPECT_EQ(w.page(), first);
  EXPECT_EQ(first->box()->getText(), "写了一半");
  w.pressTab(2);
  auto* nations = dynamic_cast<UIChatWorld*>(w.page());
  ASSERT_NE(nations, nullptr);
  EXPECT_EQ(nations->talkType(), 2);
  w.pressTab(1);
  auto* again = dynamic_cast<UIChatWorld*>(w.page());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->box()->getText(), "") << "a new page, an empty input";
  w.pressTab(4);
  EXPECT_NE(dynamic_cast<UIChatNotice*>(w.page()), nullptr);
}

TEST_F(ChatWindow, TheBroadcastListShowsEveryNoticeAsWritten) {
  // One notice ended an hour before kNoon, one starts an hour after it, and one has no times at
  // all. None may be filtered out, and the typed font tag must stay in the text.
  push("notice",
       {{1, {{"startTime", Value(kNoon - 7200)}, {"endTime", Value(kNoon - 3600)}, {"content", Value("已结束")}}},
        {2, {{"startTime", Value(kNoon + 3600)}, {"content", Value("<font>未开始</font>")}}},
        {3, {{"content", Value("一条很长的公告，" + std::string(30, 'x'))}}}});
  UIChatNotice& n = make<UIChatNotice>(UIChatNotice::kViewName);
  std::vector<std::string> texts;
  for (const Value& row : n.notices()) texts.push_back(app::textField(row, "content"));
  // The order of the list is not under test. Sorting by bytes puts the text with the leading '<'
  // before the Chinese ones, which is the order of the expected list.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts,
            (std::vector<std::string>{"<font>未开始</font>", "一条很长的公告，" + std::string(30, 'x'), "已结束"}));
  EXPECT_GT(n.rowHeight("一行"), UIChatNotice::kRowPad);
  // A new view is made for each count, so the number comes from the records as they are at that
  // moment and not from an earlier list.
  EXPECT_EQ(make<UIChatNotice>(UIChatNotice::kViewName).notices().size(), 3u);
  data().DeletePlayerDataAll("notice");
  EXPECT_TRUE(make<UIChatNotice>(UIChatNotice::kViewName).notices().empty());
}

// The rows also fix the order of the checks. The level toast appears with nothing typed, so that
// check comes before the one for empty text. The command row has neither a city nor level 8 and
// still shows no toast, so commands are picked out before both.
TEST_F(ChatWindow, SendingChecksCityAndLevelAndKeepsTheTextOnARefusal) {
  struct Case {
    const char* name;
    double channel;
    std::string city;
    double level;
    double office;
    std::string text;
    std::vector<std::string> toasts;
    std::vector<std::string> sent;
    std::string left;
  } cases[] = {
      {"world below level 8, nothing typed", 1, "白石", 7, 0, "", {"需领主8级才可在世界频道聊天"}, {}, ""},
      {"world below level 8", 1, "白石", 7, 0, "你好", {"需领主8级才可在世界频道聊天"}, {}, ""},
      {"no city in any channel", 2, "", 30, 0, "你好", {"进入白石城堡后开启聊天功能"}, {}, ""},
      {"no city, own country", 3, "", 30, 0, "你好", {"进入白石城堡后开启聊天功能"}, {}, ""},
      {"world at level 8 with a face", 1, "白石", 8, 0, "你好[3]", {}, {"2800[1,,你好[3]]"}, "你好[3]"},
      {"nations with an office", 2, "白石", 1, 2, "集合", {}, {"2800[2,2,集合]"}, "集合"},
      {"an empty text sends nothing", 3, "白石", 1, 0, "", {}, {}, ""},
      {"an unknown command is never sent", 1, "", 1, 0, "Vemo:Hello", {}, {}, "Vemo:Hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorders keep growing over the whole test, so they are emptied before each row to leave
    // only that row's packets and toasts.
    wire.trace.clear();
    toasts.shown.clear();
    me(c.city, c.level);
    if (c.office > 0) office(c.office);
    std::optional<double> limit;
    // Only the world channel gets a limit. The other pages receive nil, which lets the level 1
    // player send in channel 2.
    if (c.channel == 1) limit = 8;
    UIChatWorld& p = page(c.channel, limit, c.channel == 1 ? "需领主8级才可在世界频道聊天" : nullptr);
    typeAndSend(p, c.text);
    EXPECT_EQ(toastTexts(), c.toasts);
    // A packet carries channel, office and text. The office is empty without a post, and a face
    // travels as the typed [3], not as markup.
    EXPECT_EQ(sent(tag::Talk_Send), c.sent);
    // After a successful send the text is still in the input, because it is cleared by the reply
    // and not by sending.
    EXPECT_EQ(p.box()->getText(), c.left);
    // This has to follow the comparison above, since an empty reply clears the input.
    if (!c.sent.empty()) reply(tag::Talk_Send, "");
    // Removes the office of this row. Left in place, it could turn up in the packets of later
    // rows, which expect none.
    data().DeletePlayerDataAll("warCountryServant");
  }
}

// The page as the client shows it: every bound button has the press
// feedback, which lets its touches through to what lies under it (the
// panel's shield lies under the faces).
class ChatFaces : public ChatWindow {
 protected:
  void SetUp() override {
    ChatWindow::SetUp();
    app::registerBtPressAction();
  }
  void TearDown() override {
    // The press setup is installed through a static call and belongs to no fixture object, so it
    // is emptied here to keep it from reaching tests that did not ask for it.
    app::ViewUtil::SetButtonPressSetup({});
    ChatWindow::TearDown();
  }
};

TEST_F(ChatFaces, TappedFacesAppendAndKeepThePanelOpenItsShieldClosesIt) {
  me("白石", 10);
  // The player has a city and the page has no level limit, so nothing but the shield can stop the
  // tap on the send button further down.
  UIChatWorld& p = page(1);
  engine::Node* panel = bound(p, "facePanel");
  ASSERT_NE(panel, nullptr);
  engine::Node* faces = panel->getChildByName("panel_hint")->getChildByName("Panel_11");
  testsupport::tapMiddle(*bound(p, "faceButton"));
  frames(2);
  ASSERT_TRUE(shown(panel));
  // The names are neither in rising nor in falling order, so the text [3][41][1] shows that faces
  // are appended in the order of the taps.
  for (const char* face : {"Button_3", "Button_41", "Button_1"}) {
    SCOPED_TRACE(face);
    testsupport::tapMiddle(*faces->getChildByName(face));
    frames(2);
    EXPECT_TRUE(shown(panel)) << "a face leaves the panel open";
  }
  EXPECT_EQ(p.box()->getText(), "[3][41][1]");
  // Between the faces the panel is still the panel; only the shield closes it.
  engine::Director::instance().eventDispatcher().tap(faces->getParent()->convertToWorldSpace({2, 2}));
  frames(2);
  EXPECT_TRUE(shown(panel));
  engine::Director::instance().eventDispatcher().tap(bound(p, "btSend")->convertToWorldSpace({4, 4}));
  frames(2);
  EXPECT_FALSE(shown(panel)) << "a tap beside the panel lands on its shield";
  // The input holds three faces at this point, so a tap that reached the button would have left a
  // packet in the trace.
  EXPECT_TRUE(sent(tag::Talk_Send).empty()) << "the shield takes the tap from the button under it";
  EXPECT_EQ(p.box()->getText(), "[3][41][1]");
}

TEST_F(ChatWindow, TheReplyClearsOrKeepsTheTextAndASecondSendWaits) {
  me("白石", 10);
  office(3);
  UIChatWorld& p = page(3);
  typeAndSend(p, "第一句");
  // The new text replaces the first one in the input, but send() does nothing while the first
  // request is unanswered.
  typeAndSend(p, "第二句");
  EXPECT_EQ(sent(tag::Talk_Send), (std::vector<std::string>{"2800[3,3,第一句]"})) << "the second waits for the reply";
  EXPECT_EQ(p.box()->getText(), "第二句");
  // A reply that is not empty is an error text. It is shown as a toast and also ends the waiting,
  // so the send() below goes out.
  reply(tag::Talk_Send, "发言太快");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"发言太快"}));
  EXPECT_EQ(p.box()->getText(), "第二句") << "an error keeps the text";
  data().DeletePlayerDataAll("warCountryServant");
  // The office record is gone by now, yet the packet still carries office 3: the page keeps what
  // it found for the first line.
  p.send();
  EXPECT_EQ(sent(tag::Talk_Send).back(), "2800[3,3,第二句]") << "the office found before stays";
  reply(tag::Talk_Send, "");
  EXPECT_EQ(p.box()->getText(), "");
}

TEST_F(ChatWindow, LinesNewestAtTheBottomOwnOnesFlippedWithTimeLabels) {
  me("白石", 10);
  // Oldest first: 100 s ago, 31 s later, 30 s after that, then 1 s.
  talk({{1, 2, 100, 7, "一"},
        {2, 2, 69, kPlayer, "二"},
        {3, 2, 39, 7, "三"},
        {4, 2, 38, 7, "四"},
        {5, 1, 10, 7, "别的频道"}});
  UIChatWorld& p = page(2);
  std::vector<double> ids;
  std::vector<bool> times, flips;
  // A line's time shows if it came more than 30 seconds after the one before it, or if nothing is
  // older. The gaps are 100 - 69 = 31, 69 - 39 = 30 and 39 - 38 = 1, so ids 1 and 2 show it while
  // 3 and 4 do not. The list runs from the newest, hence the reversed result.
  for (const UIChatWorld::Entry& e : p.entries()) {
    ids.push_back(app::numberField(e.talk, "dataId"));
    times.push_back(e.showTime);
    flips.push_back(e.isFlip);
  }
  EXPECT_EQ(ids, (std::vector<double>{4, 3, 2, 1})) << "newest first: the first entry stands at the bottom";
  EXPECT_EQ(times, (std::vector<bool>{false, false, true, true})) << "31 s shows, 30 s does not, the oldest does";
  EXPECT_EQ(flips, (std::vector<bool>{false, false, true, false}));
  // The newest entry shows no time, so its height is calculated with the flag off. The sizes have
  // to agree with showTime, or the rows would not fit their cells.
  EXPECT_EQ(p.entries()[0].size.height, chat::UIChatLineNode::CalculateCellSize("四", false).height);
  ASSERT_NE(p.list(), nullptr);
  EXPECT_EQ(p.list()->getContentSize().height, UIChatWorld::TABLE_VIEW_SIZE.height);
  EXPECT_FALSE(p.scrollButtonDue());
  EXPECT_FALSE(shown(bound(p, "scrollToBottom")));
  // The smallest container offset is the oldest end of the list. A few frames are needed
  // afterwards for the list to notice it and ask for more.
  p.list()->setContentOffset(p.list()->minContainerOffset(), false);
  frames(3);
  EXPECT_TRUE(p.loadComplete()) << "at the oldest end the list asks for more once: all the mirror holds is shown";
  EXPECT_TRUE(p.list()->cellLoadComplete);
}

// The first two rows satisfy every condition, and each later row breaks one: channel, tutorial
// step, mark, office or city. The player is in country 1, so a marked city owned by country 1 is
// defended and one owned by country 2 is attacked.
TEST_F(ChatWindow, TheBannerShowsOnlyWhenEveryPieceIsThere) {
  struct Case {
    const char* name;
    double channel;
    double warGuide;
    double sign;
    double servant;  // the marker's office template
    double owner;    // the marked city's country
    bool banner;
    bool defence;
  } cases[] = {
      {"own country, attack", 3, 3, 101, 2, 2, true, false},  {"own country, defence", 3, 3, 101, 2, 1, true, true},
      {"world channel", 1, 3, 101, 2, 2, false, false},       {"war tutorial not ended", 3, 0, 101, 2, 2, false, false},
      {"nothing marked", 3, 3, 0, 2, 2, false, false},        {"no such office", 3, 3, 101, 99, 2, false, false},
      {"no such war city", 3, 3, 999999, 2, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me("白石", 10, c.warGuide);
    // The mark must be in the data before the page is made, because the page decides about its
    // banner at that moment.
    push("warcountry", {{1,
                         {{"countryId", Value(1)},
                          {"signCityId", Value(c.sign)},
                          {"signCityCountryId", Value(c.owner)},
                          {"signPlayerName", Value("国王甲")},
                          {"signPlayerServantTmplId", Value(c.servant)}}}});
    UIChatWorld& p = page(c.channel);
    EXPECT_EQ(p.hasBanner(), c.banner);
    EXPECT_EQ(shown(bound(p, "ndTop")), c.banner);
    // The banner takes its room from the list, so the list has a second size for this case. Both
    // heights are compared with the page's own constants.
    EXPECT_EQ(p.list()->getContentSize().height,
              (c.banner ? UIChatWorld::TABLE_VIEW_HASTOPSIZE : UIChatWorld::TABLE_VIEW_SIZE).height);
    if (!c.banner) continue;
    // A position of 0 means the label starts with the name, whatever text follows it.
    EXPECT_EQ(text(bound(p, "filterName")).find("国王甲"), 0u);
    EXPECT_EQ(shown(bound(p, "defDesc")), c.defence);
    EXPECT_EQ(shown(bound(p, "atkDesc")), !c.defence);
    const std::string city = text(bound(p, c.defence ? "defName" : "atkName"));
    EXPECT_FALSE(city.empty());
    EXPECT_EQ(city, app::textField(war().GetWarMapTmpl(c.sign), "name"));
  }
}

TEST_F(ChatWindow, TheBannerIsDecidedOnceAndItsButtonGoesThenCloses) {
  me("白石", 10);
  push("warcountry", {{1,
                       {{"countryId", Value(1)},
                        {"signCityId", Value(101)},
                        {"signCityCountryId", Value(2)},
                        {"signPlayerName", Value("国王甲")},
                        {"signPlayerServantTmplId", Value(1)}}}});
  int closed = 0;
  // Built by hand instead of through page(), because the last argument, the close callback, is
  // what this test counts.
  UIChatWorld& p = make<UIChatWorld>(UIChatWorld::kViewName, {Value(3), Value(chat::UIChatGuildNode::kViewName),
                                                              Value(), Value(), Value(core::function([&](core::Args) {
                                                                ++closed;
                                                                return Value();
                                                              }))});
  ASSERT_TRUE(p.hasBanner());
  // Takes the mark away after the page was made. The new talk line then forces a refresh, which
  // must update the list but leave the banner and city 101 as they were.
  push("warcountry", {{1, {{"countryId", Value(1)}, {"signCityId", Value(0)}}}});
  talk({{1, 3, 1, 7, "守住"}});
  frames(1);
  EXPECT_TRUE(p.hasBanner());
  EXPECT_EQ(p.markedCity(), 101);
  EXPECT_EQ(p.entries().size(), 1u) << "the list still refreshes";
  p.moveToMarkedCity();
  // The callback must run exactly once. A page that closed twice would count 2 here.
  EXPECT_EQ(closed, 1);
}

TEST_F(ChatWindow, TheNoAlliancePageLeadsToTheEmbassysScreenThenCloses) {
  struct Case {
    bool member;
    const char* scene;
  } cases[] = {{false, "alliance.uialliancelist"}, {true, "alliance.uialliancemain"}};
  // The row without an alliance has to come first: the membership record pushed for the second row
  // is not removed again.
  for (const Case& c : cases) {
    entries.entered.clear();
    me("白石", 10);
    if (c.member) push("guildmember", {{1, {{"memPlayerId", Value(kPlayer)}, {"guildId", Value(3)}}}});
    int closed = 0;
    auto& page = make<chat::UIChatNoGuild>(chat::UIChatNoGuild::kViewName, {Value(core::function([&](core::Args) {
                                             ++closed;
                                             return Value();
                                           }))});
    page.joinGuild();
    EXPECT_EQ(entries.entered, std::vector<std::string>{c.scene});
    EXPECT_EQ(closed, 1);
  }
}

// The war-map scene by its name, with its HUD layer.
struct WarSceneStandIn : app::ViewBase {
  // The layout named here is written by the SetUp of ChatCommands, so the view can be made only in
  // tests built on that class.
  static inline const app::ViewClass<WarSceneStandIn> kViewClass{{.RESOURCE_FILENAME = "ui/chattest/mapscene"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "WarSceneStandIn"; }
  // Binding makes the layout's "#nodeUi" available as nodeUi, the name the overlay mask test looks
  // up.
  void onCreate(core::Args) override { app::ViewUtil::BindComponent(*this); }
};

class ChatCommands : public ChatWindow {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    ChatWindow::registerMore(s);
    s.view<WarSceneStandIn>("campaignmap.mapscene");
  }
  void SetUp() override {
    ChatWindow::SetUp();
    // Must come after the base SetUp, which sets the same parameter to nil.
    native::G_PARAM().set("DEVELOPER", Value(true));
    file("res/ui/chattest/mapscene.json",
         R"({"version": 1, "size": [200, 100], "root": {"type": "Node", "name": "mapscene", "children": [
              {"type": "Node", "name": "#nodeUi"}]}})");
  }
  // Takes the waiting positions out of the manager until none is left, so a call returns just what
  // was added since the last one. A missing coordinate shows as -1, which no expected target
  // contains.
  std::vector<std::pair<double, double>> blinks() {
    std::vector<std::pair<double, double>> out;
    auto& maps = *app_->manager<worldmap::MapManager>();
    while (auto b = maps.PopBlinkPosition()) out.push_back({b->x.value_or(-1), b->y.value_or(-1)});
    return out;
  }
};

TEST_F(ChatCommands, TeleportsFromTheMapPositionAndNothingWithoutIt) {
  // The targets are offsets from the map record at 500,700. GlindWest takes 100 from x and GlindSu
  // adds 100 to y, while "-20,35" gives 500 - 20 = 480 and 700 + 35 = 735. Without a comma, or
  // with a part that is not a number, no position is added.
  struct Case {
    const char* text;
    std::vector<std::pair<double, double>> targets;
  } cases[] = {
      {"Vemo:GlindWest", {{400, 700}}}, {"Vemo:GlindEstra", {{600, 700}}},        {"Vemo:GlindSu", {{500, 800}}},
      {"Vemo:GlindBelo", {{500, 600}}}, {"Vemo:GlindSorvet-20,35", {{480, 735}}}, {"Vemo:GlindSorvet20", {}},
      {"Vemo:GlindSorvetx,1", {}},
  };
  // A level-1 player without a city in the nations channel.
  me("", 1);
  push("map", {{1, {{"mapId", Value(1)}, {"posX", Value(500)}, {"posY", Value(700)}}}});
  UIChatWorld& p = page(2);
  for (const Case& c : cases) {
    typeAndSend(p, c.text);
    EXPECT_EQ(blinks(), c.targets) << c.text;
    EXPECT_EQ(p.box()->getText(), c.text) << "the input keeps the command";
  }
  EXPECT_TRUE(sent(tag::Talk_Send).empty());
  EXPECT_TRUE(toastTexts().empty());
  // With the record deleted there is no starting point to add the offset to, so the command that
  // worked above must now add nothing.
  data().DeletePlayerDataAll("map");
  typeAndSend(p, "Vemo:GlindWest");
  EXPECT_TRUE(blinks().empty()) << "no map record: no teleport";
}

TEST_F(ChatCommands, TheOverlayTheMaskAndTheSounds) {
  me("白石", 10);
  UIChatWorld& p = page(1, 8, "需领主8级才可在世界频道聊天");
  typeAndSend(p, "Vemo:PikTrazo");
  EXPECT_EQ(overlay.opens, 1);
  typeAndSend(p, "Vemo:TorksMep13");
  EXPECT_EQ(app_->_debugKey, Value(13));
  typeAndSend(p, "Vemo:TorksMep");
  EXPECT_EQ(app_->_debugKey, Value(13)) << "no number: nothing";
  // With the war map running, bit 0x1 shows its HUD layer.
  auto& war = make<WarSceneStandIn>("campaignmap.mapscene");
  engine::Node* hud = bound(war, "nodeUi");
  ASSERT_NE(hud, nullptr);
  // 6 is 110 in binary, so bit 0x1 is off and the layer hides. 7 is 111 and brings it back.
  typeAndSend(p, "Vemo:TorksMep6");
  EXPECT_FALSE(hud->isVisible());
  EXPECT_EQ(app_->_debugKey, Value(6));
  typeAndSend(p, "Vemo:TorksMep7");
  EXPECT_TRUE(hud->isVisible());
  typeAndSend(p, "Vemo:FlumBarsk");
  // The sounds are played over the coming frames, and more than one round may fit into them. That
  // is why the first 14 are compared with the list and the total only has to be a multiple of 14.
  frames(7);
  const std::vector<std::string> round = UIChatWorld::soundFiles();
  ASSERT_EQ(round.size(), 14u);
  EXPECT_EQ(round.front(), "audio/sound/base/currency_gold_collect.mp3");
  EXPECT_EQ(round.back(), "audio/sound/base/currency_xp_ding.mp3");
  ASSERT_GE(music.played.size(), round.size());
  EXPECT_EQ(std::vector<std::string>(music.played.begin(), music.played.begin() + 14), round);
  EXPECT_EQ(music.played.size() % round.size(), 0u) << "whole rounds only";
  EXPECT_TRUE(sent(tag::Talk_Send).empty());
}

TEST_F(ChatCommands, OutsideADeveloperBuildACommandDoesNothingAndIsNotSent) {
  // Undoes what SetUp switched on. The rest is left ready to work, including a map position to
  // teleport from, so only this parameter can be what stops the commands.
  native::G_PARAM().set("DEVELOPER", Value());
  me("白石", 10);
  push("map", {{1, {{"mapId", Value(1)}, {"posX", Value(500)}, {"posY", Value(700)}}}});
  UIChatWorld& p = page(3);
  for (const char* text : {"Vemo:PikTrazo", "Vemo:GlindWest", "Vemo:TorksMep5", "Vemo:FlumBarsk"}) {
    typeAndSend(p, text);
    EXPECT_EQ(p.box()->getText(), text);
  }
  // As many frames as in the sound test above, so that a round started by mistake would have had
  // time to show up.
  frames(7);
  EXPECT_EQ(overlay.opens, 0);
  EXPECT_TRUE(blinks().empty());
  EXPECT_TRUE(app_->_debugKey.isNil());
  EXPECT_TRUE(music.played.empty());
  EXPECT_TRUE(sent(tag::Talk_Send).empty());
}

}  // namespace
}  // namespace chattest
