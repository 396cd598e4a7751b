// The team page: the working copy and its freeze, the slot locks, the
// reserve pages, the edits with their checks and requests, the gestures,
// and the one-tap fills.

#include <gtest/gtest.h>

#include "app/controls/component/swapdata.hpp"
#include "app/views/team/uiteampage.hpp"
#include "tests/app/views/team/troops_fixture.hpp"

namespace {

using team::UITeamPage;
namespace tag = native::MSG_TAG;

// Drives a UITeamPage against a scripted server wire and checks what the page holds, shows, sends
// and toasts. SetUp gives every test hero 7 leading team 1 and four owned kinds; a test adds its
// reserve and stack rows, then opens the page. The helpers turn the page's working copy into plain
// maps and lists, so a whole state compares at once. An accepted edit changes that copy
// immediately, raises lockData and sends a request; when lockData is back at 0 the copy matches
// the synced rows again. The table tests reuse one app, so they rebuild the data for each case.
class TeamPage : public troopstest::TroopsFixture {
 protected:
  // The base fixture goes first because the wire, the rows and the scene used here and in open()
  // come from it.
  void SetUp() override {
    TroopsFixture::SetUp();
    wire.serverClockAt(100000);
    heroRow(7, 31);  // cap 500
    teamRow(1, 1, 7);
    // Each row is an id, a kind and a level. 1101, 2101 and 3101 serve as ordinary kinds in the
    // tests below, 5101 as the rare one.
    ownRow(1, 1101, 1);
    ownRow(2, 2101, 1);
    ownRow(3, 5101, 1);
    ownRow(4, 3101, 1);
  }
  // Makes the page for the team at position pos, hangs it in the scene and runs two frames so that
  // the tiles are drawn before a test reads them. Rows a test wants on the first drawing must be
  // synced before this call. Tests that open several pages take the old one out with
  // removeFromParent first.
  UITeamPage& open(double pos = 1) {
    auto& v = make<UITeamPage>(UITeamPage::kViewName, {core::Value(pos)});
    scene_->addChild(core::Ref<engine::Node>(&v));
    frames(2);
    return v;
  }
  // Names a kind and a level with amount 0. The amount that moves comes from the page's own
  // reserves: with 700 in reserve, adding this entry still places 500.
  static core::Value entry(double tmplId, double level) { return stack(tmplId, level, 0); }
  // Slot -> "tmplId:amount" of the page's copy of its team.
  static std::map<int, std::string> slots(const UITeamPage& p) {
    std::map<int, std::string> out;
    auto it = p.tempTeamSoldiers().find(p.teamIdx());
    // A team missing from the copy gives the same empty map as a team without stacks, so a case
    // may expect {} for either.
    if (it == p.tempTeamSoldiers().end()) return out;
    // The level is left out of the text; cases that turn on levels read it from the keys of the
    // reserves.
    for (const auto& [slot, s] : it->second)
      out[slot] = core::formatNumber(s.tmplId) + ":" + core::formatNumber(s.amount);
    return out;
  }
  // The slots' locks (per slot: "" open or filled, else the level shown) of
  // team 1 with stacks of different kinds at those slots, over those troops
  // rows (the fixture's when none) at that office level.
  std::vector<std::string> locksAt(const char* rows, double office, std::vector<int> stackSlots) {
    // Null rows keep the fixture's troops file. A replacement has to be stored before troops() and
    // open() have a chance to read it.
    if (rows) files_[troopstest::kTroopsFile] = rows;
    heroRow(7, 31);
    teamRow(1, 1, 7);
    troops(office);
    const double kinds[] = {1101, 2101, 3101};
    // Every stack gets a kind of its own, so the number of stacks is also the number of kinds. For
    // {1, 3}, ten of 1101 go to slot 1 and ten of 2101 to slot 3; slots past the third entry are
    // ignored because there are no more kinds.
    for (std::size_t i = 0; i < stackSlots.size() && i < 3; ++i)
      stackRow(static_cast<double>(i + 1), 1, stackSlots[i], kinds[i], 1, 10);
    auto& p = open();
    // The locks are read while the page is still in the scene, since their texts live in its
    // nodes.
    std::vector<std::string> seen = locksShown(p);
    p.removeFromParent();
    return seen;
  }
  static std::vector<std::string> locksShown(UITeamPage& p) {
    std::vector<std::string> seen;
    // Slots count from 1, so entry 0 of the result belongs to slot 1.
    for (int i = 1; i <= 5; ++i) {
      engine::Node* lock = at(p, "imgLock", i);
      const std::string text = lock->isVisible() ? textOf(app::ViewUtil::BoundNode(*lock, "lbLock")) : "";
      // Keeps what stands before 级 (level), so a text starting with "6级" gives "6". Without that
      // sign find returns npos and substr keeps the whole text, which also covers the empty text
      // of a hidden lock.
      seen.push_back(text.substr(0, text.find("级")));
    }
    return seen;
  }
  // Keys read "tmplId_level", such as "1101_1". A reserve that is used up has to vanish from the
  // map: a key left behind with amount 0 would not equal the expected {}.
  static std::map<std::string, double> reserves(const UITeamPage& p) {
    std::map<std::string, double> out;
    for (const auto& [k, e] : p.tempHomeSoldiers()) out[k] = e.amount;
    return out;
  }
  // A touch through the dispatcher at screen points.
  static void touch(engine::Vec2 from, std::vector<engine::Vec2> moves, bool cancel = false) {
    auto& events = engine::Director::instance().eventDispatcher();
    // Touch id 0 is used from beginning to end, which ties the calls together as one finger.
    events.touchesBegan({{0, from}});
    for (auto m : moves) events.touchesMoved({{0, m}});
    // The finger lifts at the last move point, or where it went down if it never moved; back()
    // must not be called on an empty vector.
    const engine::Vec2 end = moves.empty() ? from : moves.back();
    if (cancel)
      events.touchesCancelled({{0, end}});
    else
      events.touchesEnded({{0, end}});
  }
  // The bounding box is in the coordinates of the node's parent, so the parent converts its middle
  // to world space. The node therefore needs a parent.
  static engine::Vec2 middle(engine::Node* n) {
    const engine::Rect b = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({b.minX() + b.size.width / 2, b.minY() + b.size.height / 2});
  }
  engine::Vec2 slotPoint(UITeamPage& p, int slot) { return middle(p.slotWidget(slot)->GetTouchNode()); }
  // Places count from 1 on the page shown. As with the slots, the point is taken from the tile's
  // touch node, not from the tile itself.
  engine::Vec2 reservePoint(UITeamPage& p, int place) { return middle(p.reserveList()->nodeAt(place)->GetTouchNode()); }
};

// Each case performs one edit and checks the team copy, the reserves, the toasts, lockData and the
// requests together. An accepted edit has one request and no toast; a refused one has one toast,
// no request and an unchanged copy.
TEST_F(TeamPage, CopyArithmetic) {
  struct Case {
    const char* name;
    // given runs after the common rows and before the page opens, so it can add rows or replace
    // the troops setting; act then works on the open page.
    std::function<void()> given;
    std::function<void(UITeamPage&)> act;
    std::map<int, std::string> slots;
    std::map<std::string, double> reserves;
    std::vector<std::string> toasts;
    // Serves twice: as the expected lockData and as the expected number of requests, because one
    // accepted edit adds one to both.
    std::size_t sent;
  };
  // In the first case 700 meet a cap of 500, so 500 go into the slot and 200 stay under "1101_1".
  // In the second all 300 fit and the reserve key disappears.
  const std::vector<Case> cases = {
      {"700 onto cap 500",
       [this] { reserveRow(11, 1101, 1, 700); },
       [](UITeamPage& p) { p.addSoldier(entry(1101, 1), 1); },
       {{1, "1101:500"}},
       {{"1101_1", 200}},
       {},
       1},
      {"300 leaves no reserve",
       [this] { reserveRow(11, 1101, 1, 300); },
       [](UITeamPage& p) { p.addSoldier(entry(1101, 1), 2); },
       {{2, "1101:300"}},
       {},
       {},
       1},
      {"top-up to the cap",
       [this] {
         // Slot 1 already has 400, so only 100 of the 300 fit under the cap of 500 and 200 stay
         // behind.
         reserveRow(11, 1101, 1, 300);
         stackRow(1, 1, 1, 1101, 1, 400);
       },
       [](UITeamPage& p) { p.addSoldier(entry(1101, 1), 1); },
       {{1, "1101:500"}},
       {{"1101_1", 200}},
       {},
       1},
      {"200 removed into 300",
       [this] {
         // The removed stack joins the reserve of the same kind and level: 300 + 200 = 500 under
         // one key.
         reserveRow(11, 1101, 1, 300);
         stackRow(1, 1, 1, 1101, 1, 200);
       },
       [](UITeamPage& p) {
         p.removeSoldier({1, 1101, 1, 200});
       },
       {},
       {{"1101_1", 500}},
       {},
       1},
      {"a new kind returns the old stack",
       [this] {
         // Slot 1 changes kind, so its 200 of 1101 go back to the reserves while all 100 of 2101
         // move in. The old stack must not be lost in the exchange.
         reserveRow(11, 2101, 1, 100);
         stackRow(1, 1, 1, 1101, 1, 200);
       },
       [](UITeamPage& p) { p.addSoldier(entry(2101, 1), 1); },
       {{1, "2101:100"}},
       {{"1101_1", 200}},
       {},
       1},
      {"a change swaps",
       [this] {
         // Both slots are filled, so moving 1 to 3 exchanges the stacks, amounts included, and the
         // reserves stay out of it.
         stackRow(1, 1, 1, 1101, 1, 200);
         stackRow(2, 1, 3, 2101, 1, 50);
       },
       [](UITeamPage& p) { p.changeSoldier(1, 3); },
       {{1, "2101:50"}, {3, "1101:200"}},
       {},
       {},
       1},
      {"no entry", [] {}, [](UITeamPage& p) { p.addSoldier({}, 1); }, {}, {}, {"兵种数量不足"}, 0},
      {"no such reserve", [] {}, [](UITeamPage& p) { p.addSoldier(entry(1101, 1), 1); }, {}, {}, {"尚未添加英雄"}, 0},
      {"another level in the team",
       [this] {
         // Level 2 of 1101 is aimed at the empty slot 2, but level 1 stands in slot 1. The rule
         // covers the whole team, not only the target slot.
         reserveRow(11, 1101, 2, 100);
         stackRow(1, 1, 1, 1101, 1, 200);
       },
       [](UITeamPage& p) { p.addSoldier(entry(1101, 2), 2); },
       {{1, "1101:200"}},
       {{"1101_2", 100}},
       {"队伍中有同类型不同等级的兵"},
       0},
      {"the kind in another slot",
       [this] {
         // The stack has room for 300 more, but the add names slot 2. A kind keeps to one slot, so
         // it is refused instead of being split or sent on to slot 1.
         reserveRow(11, 1101, 1, 100);
         stackRow(1, 1, 1, 1101, 1, 200);
       },
       [](UITeamPage& p) { p.addSoldier(entry(1101, 1), 2); },
       {{1, "1101:200"}},
       {{"1101_1", 100}},
       {"队伍已经满了"},
       0},
      {"rare kinds full",
       [this] {
         // The team is empty here, so the rare limit alone turns 5101 away, with a toast of its
         // own.
         troops(troopstest::Troops::kNoRareKind);
         reserveRow(11, 5101, 1, 100);
       },
       [](UITeamPage& p) { p.addSoldier(entry(5101, 1), 1); },
       {},
       {{"5101_1", 100}},
       {"您可上阵的稀有兵种种类已满，请提升校场等级"},
       0},
      {"kinds full",
       [this] {
         // The 1101 in slot 1 uses up the single kind allowed, so 2101 is refused although slot 2
         // is empty.
         troops(troopstest::Troops::kOneKind);
         reserveRow(11, 2101, 1, 100);
         stackRow(1, 1, 1, 1101, 1, 200);
       },
       [](UITeamPage& p) { p.addSoldier(entry(2101, 1), 2); },
       {{1, "1101:200"}},
       {{"2101_1", 100}},
       {"您可上阵的兵种种类已满，请提升校场等级"},
       0},
      {"the stack at its cap",
       [this] {
         // At 500 of 500 nothing would move, and the edit ends in a toast instead of a request for
         // zero soldiers.
         reserveRow(11, 1101, 1, 100);
         stackRow(1, 1, 1, 1101, 1, 500);
       },
       [](UITeamPage& p) { p.addSoldier(entry(1101, 1), 1); },
       {{1, "1101:500"}},
       {{"1101_1", 100}},
       {"无法再带更多的这个兵种了"},
       0},
  };
  for (const auto& c : cases) {
    // Data, troops setting, toasts and wire trace all survive from the case before, so each is put
    // back first. resetData also drops the rows SetUp made, which is why they are added again
    // below.
    data().resetData();
    troops(troopstest::Troops::kDefault);
    toasts.shown.clear();
    wire.trace.clear();
    heroRow(7, 31);
    teamRow(1, 1, 7);
    for (double id = 1; id <= 4; ++id)
      ownRow(id, std::vector<double>{1101, 2101, 5101, 3101}[static_cast<std::size_t>(id - 1)], 1);
    c.given();
    auto& p = open();
    c.act(p);
    EXPECT_EQ(slots(p), c.slots) << c.name;
    EXPECT_EQ(reserves(p), c.reserves) << c.name;
    EXPECT_EQ(toastTexts(), c.toasts) << c.name;
    // No reply has been played yet, so the edit still counts as outstanding.
    EXPECT_EQ(p.lockData(), static_cast<int>(c.sent)) << c.name;
    std::size_t n = 0;
    // Adding, removing and moving each have a message of their own; the sum also shows that an
    // edit does not send a second kind of request.
    for (int number : {tag::Team_AddSoldier, tag::Team_RemoteSoldier, tag::Team_ChangePos}) n += sent(number).size();
    EXPECT_EQ(n, c.sent) << c.name;
    p.removeFromParent();
  }
}

// Follows two outstanding edits through their replies. The copy runs ahead of the server until the
// last reply, then gives way to whatever rows have been synced by then.
TEST_F(TeamPage, EditsShowAtOnceAndTheRepliesRebuildTheCopy) {
  reserveRow(11, 1101, 1, 700);
  reserveRow(12, 2101, 1, 40);
  auto& p = open();
  p.addSoldier(entry(1101, 1), 1);
  p.addSoldier(entry(1101, 1), 1);  // at the cap already in the copy
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"无法再带更多的这个兵种了"}));
  p.addSoldier(entry(2101, 1), 2);
  // The kind is the second value and the slot the last. The refused add in between left no
  // request, hence two requests and a lockData of 2.
  EXPECT_EQ(sent(tag::Team_AddSoldier), (std::vector<std::string>{"1011[1,1101,1,1]", "1011[1,2101,1,2]"}));
  EXPECT_EQ(p.lockData(), 2);
  // A push while edits are outstanding redraws the copy as edited.
  reserveRow(13, 3101, 1, 5);
  teamRow(1, 1, 7, 0, 0);
  frames(2);
  // No stack row has been synced yet, so a copy rebuilt from the rows would have empty slots at
  // this point.
  EXPECT_EQ(slots(p), (std::map<int, std::string>{{1, "1101:500"}, {2, "2101:40"}}));
  EXPECT_TRUE(visible(p.slotWidget(1)));
  wire.serverSends(tag::Team_AddSoldier, "");
  // One edit is still unanswered, so the first reply only lowers the count and both stacks stay.
  EXPECT_EQ(p.lockData(), 1);
  EXPECT_EQ(slots(p).size(), 2u);
  // The second reply: the mirror again (the server moved only the first).
  stackRow(1, 1, 1, 1101, 1, 500);
  // The stack row above has to arrive before this reply, because the copy is rebuilt from the rows
  // present when lockData reaches 0. The rows know nothing of 2101 in slot 2, so it disappears.
  wire.serverSends(tag::Team_AddSoldier, "");
  EXPECT_EQ(p.lockData(), 0);
  EXPECT_EQ(slots(p), (std::map<int, std::string>{{1, "1101:500"}}));
}

// An edit must not stay locked when its real reply never comes. Dropping the awaited message and
// resetting the delegate both bring lockData to 0 and the copy back to the synced rows.
TEST_F(TeamPage, ADroppedReplyCountsAsTheEditsReply) {
  reserveRow(11, 1101, 1, 300);
  auto& p = open();
  p.addSoldier(entry(1101, 1), 1);
  EXPECT_EQ(p.lockData(), 1);
  EXPECT_TRUE(visible(p.slotWidget(1)) || slots(p).size() == 1u);
  app::MessageDelegate::UnWaitMsg(tag::Team_AddSoldier);  // as MsgError does
  EXPECT_EQ(p.lockData(), 0);
  // No stack row was ever synced, so the slot empties and all 300 are in reserve again.
  EXPECT_TRUE(slots(p).empty());
  EXPECT_FALSE(visible(p.slotWidget(1)));
  EXPECT_EQ(reserves(p), (std::map<std::string, double>{{"1101_1", 300}}));
  // A reset forgets the other edits the same way.
  p.removeSoldier({1, 1101, 1, 0});  // no stack in the copy: nothing
  stackRow(1, 1, 2, 1101, 1, 100);
  // Gives the open page a frame to take in the new stack row before the edit below works on slot
  // 2.
  frames(1);
  p.changeSoldier(2, 4);
  EXPECT_EQ(p.lockData(), 1);
  app::MessageDelegate::Reset();
  EXPECT_EQ(p.lockData(), 0);
  // The move to slot 4 existed only in the copy; after the reset the stack is back in slot 2.
  EXPECT_EQ(slots(p), (std::map<int, std::string>{{2, "1101:100"}}));
  // A send lock keeps the request from going out: the copy is the mirror.
  app::MessageDelegate::LockSendMsg("battle");
  p.addSoldier(entry(1101, 1), 1);
  EXPECT_EQ(p.lockData(), 0);
  EXPECT_EQ(slots(p), (std::map<int, std::string>{{2, "1101:100"}}));
  EXPECT_EQ(reserves(p), (std::map<std::string, double>{{"1101_1", 300}}));
  // The lock is set through a static call and is not tied to this page, so it is released under
  // the same name before the test ends.
  app::MessageDelegate::UnLockSendMsg("battle");
}

// Each case in an app of its own: the city model keeps the troops rows it
// read first, and the rows decide the level a lock shows (the lowest level
// of that slot limit, 0 without one).
TEST_F(TeamPage, LocksFollowTheSlotLimit) {
  using troopstest::Troops;
  // The {} becomes a null rows pointer. Three kinds are allowed, so slots 1 to 3 show no lock, and
  // slots 4 and 5 show the levels 6 and 8.
  EXPECT_EQ(locksAt({}, Troops::kThreeKinds, {1, 3}), (std::vector<std::string>{"", "", "", "6", "8"}));
}

// Office level 13 allows one kind while two stacks stand in slots 1 and 3. Filled slots never show
// a lock here, so the locks fall on 2, 4 and 5. Slot 2 asks for a limit of 2, which none of these
// rows has, and shows 0.
TEST_F(TeamPage, MoreStacksThanTheLimitLockTheRest) {
  const char* rows =
      "{[6] = {team = 3, tSoldierTmplLimit = 4}, [8] = {team = 3, tSoldierTmplLimit = 5},"
      " [13] = {team = 3, tSoldierTmplLimit = 1}}";
  EXPECT_EQ(locksAt(rows, 13, {1, 3}), (std::vector<std::string>{"", "0", "", "6", "8"}));
}

TEST_F(TeamPage, ALockWithoutALevelOfItsLimitShowsZero) {
  // The only row allows three kinds, which leaves slots 1 to 3 open even without stacks; limits 4
  // and 5 have no row, hence the two zeros.
  EXPECT_EQ(locksAt("{[14] = {team = 3, tSoldierTmplLimit = 3}}", 14, {}),
            (std::vector<std::string>{"", "", "", "0", "0"}));
}

TEST_F(TeamPage, ThePowerLineWithoutSoldiers) {
  auto& p = open(2);  // no team at 2
  // The bracketed note says that no soldiers are set up yet; it must appear even though there is
  // no team to read a power from.
  EXPECT_NE(textOf(at(p, "lbTeamFightPower")).find("(尚未配置士兵)"), std::string::npos);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(visible(p.slotWidget(i)));
}

TEST_F(TeamPage, ReservesByLevelDownThenKindUpInPagesOfTwelve) {
  reserveRow(1, 2101, 3, 10);
  reserveRow(2, 3101, 5, 10);
  reserveRow(3, 1101, 3, 10);
  auto& p = open();
  std::vector<double> order;
  for (int i = 1; i <= 3; ++i) order.push_back(soldier::num(p.reserveList()->nodeAt(i)->homeSoldierData(), "tmplId"));
  // 3101 leads with level 5; 1101 and 2101 share level 3 and follow by kind number.
  EXPECT_EQ(order, (std::vector<double>{3101, 1101, 2101}));
  // With three entries the fourth place stays hidden, and a single page needs neither arrow.
  EXPECT_FALSE(visible(p.reserveList()->nodeAt(4)));
  EXPECT_FALSE(visible(at(*p.reserveList(), "btSwapLeft")));
  EXPECT_FALSE(visible(at(*p.reserveList(), "btSwapRight")));
  // The levels 10 to 34 all differ, so each row is an entry of its own under its kind and level.
  // With the first three that makes 28 entries, or three pages, and the page shown must still be
  // the first.
  for (int i = 0; i < 25; ++i) reserveRow(100 + i, 1101, 10 + i, 5);
  frames(2);
  EXPECT_EQ(p.homeSoldierPage(), 1);
  EXPECT_FALSE(visible(at(*p.reserveList(), "btSwapLeft")));
  EXPECT_TRUE(visible(at(*p.reserveList(), "btSwapRight")));
}

TEST_F(TeamPage, TheGestures) {
  reserveRow(11, 2101, 1, 100);
  stackRow(1, 1, 1, 1101, 1, 200);
  auto& p = open();
  // Taken once while the stack is at rest; the later touches start from this same point.
  const engine::Vec2 s1 = slotPoint(p, 1);
  // Exactly 10 units is a tap: the hint opens, nothing is sent.
  touch(s1, {{s1.x + 10, s1.y}});
  ASSERT_EQ(views.hints.size(), 1u);
  EXPECT_EQ(views.hints[0].name, "hint.hintsoldier");
  EXPECT_EQ(views.hints[0].direction, 2);  // slot 1 points right
  // A cancelled tap opens nothing.
  touch(s1, {}, true);
  EXPECT_EQ(views.hints.size(), 1u);
  // A drag of the stack onto slot 3 moves it.
  touch(s1, {{s1.x + 40, s1.y}, slotPoint(p, 3)});
  EXPECT_EQ(sent(tag::Team_ChangePos), (std::vector<std::string>{"1013[1,1,3]"}));
  EXPECT_EQ(p.dragNode(), nullptr);
  // A reserve entry dragged onto slot 2.
  const engine::Vec2 r1 = reservePoint(p, 1);
  touch(r1, {{r1.x, r1.y + 30}, slotPoint(p, 2)});
  EXPECT_EQ(sent(tag::Team_AddSoldier), (std::vector<std::string>{"1011[1,2101,1,2]"}));
  // A reserve entry released off the slots sends nothing.
  touch(r1, {{r1.x, r1.y + 30}, {5, 5}});
  EXPECT_EQ(sent(tag::Team_AddSoldier).size(), 1u);
}

TEST_F(TeamPage, ABusyTeamDropsNothingAndLeavesNoDragImage) {
  stackRow(1, 1, 1, 1101, 1, 200);
  auto& p = open();
  const engine::Vec2 s1 = slotPoint(p, 1);
  // The dispatcher is used directly because the team row has to change between two moves of the
  // same touch, which touch() cannot do.
  auto& events = engine::Director::instance().eventDispatcher();
  events.touchesBegan({{0, s1}});
  events.touchesMoved({{0, {s1.x + 30, s1.y}}});
  ASSERT_NE(p.dragNode(), nullptr);
  // The tile hides while the drag image stands in for it, so ending the drag has to bring it back.
  EXPECT_FALSE(visible(p.slotWidget(1)));
  teamRow(1, 1, 7, 2);  // marches off mid-drag
  // No frame runs after the row change, so this move itself must find the team busy, drop the
  // image, show the tile and clear the highlights.
  events.touchesMoved({{0, slotPoint(p, 3)}});
  EXPECT_EQ(p.dragNode(), nullptr);
  EXPECT_TRUE(visible(p.slotWidget(1)));
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(visible(at(p, "imageHighlight", i)));
  // The finger still lifts over a valid slot, but the drag is already over: no request goes out
  // and the toast is not repeated.
  events.touchesEnded({{0, slotPoint(p, 3)}});
  EXPECT_TRUE(sent(tag::Team_ChangePos).empty());
  EXPECT_TRUE(sent(tag::Team_RemoteSoldier).empty());
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"队伍正在忙碌中"}));
}

// AutoAdd fills free places from the reserves, AutoRecover tops up stacks that already stand. Both
// are judged by the copy and the toast they leave.
TEST_F(TeamPage, AutomaticAddAndRecover) {
  struct Case {
    const char* name;
    std::function<void()> given;
    bool recover;
    std::map<int, std::string> slots;
    std::vector<std::string> toasts;
  };
  const std::vector<Case> cases = {
      {"all full",
       [this] {
         // One kind is allowed and its stack is at 500, so there is neither a free place nor a
         // short stack.
         troops(troopstest::Troops::kOneKind);
         stackRow(1, 1, 1, 1101, 1, 500);
       },
       false,
       {{1, "1101:500"}},
       {"部队已满"}},
      {"a short stack without reserves",
       [this] {
         // 400 soldiers are missing but no reserve row exists, so the toast sends the player to
         // the barracks instead of calling the army full.
         troops(troopstest::Troops::kOneKind);
         stackRow(1, 1, 1, 1101, 1, 100);
       },
       false,
       {{1, "1101:100"}},
       {"当前没有后备兵力，请去兵营造兵"}},
      {"free places, no reserves", [] {}, false, {}, {"当前没有后备兵力，请去兵营造兵"}},
      {"the lowest empty slots",
       [this] {
         // Slots 2 and 4 are taken by full stacks, which leaves room for one more kind. It goes to
         // slot 1, the lowest empty one, and the 60 of 4101 are chosen over the 50 of 3101.
         troops(troopstest::Troops::kThreeKinds);
         stackRow(1, 1, 2, 1101, 1, 500);
         stackRow(2, 1, 4, 2101, 1, 500);
         reserveRow(11, 3101, 1, 50);
         reserveRow(12, 4101, 1, 60);
       },
       false,
       {{1, "4101:60"}, {2, "1101:500"}, {4, "2101:500"}},
       {}},
      {"rare kinds full",
       [this] {
         // 5102 holds the single rare place, so 5101 is passed over despite its 400 and the 10
         // ordinary 3101 get slot 2. A blocked kind must not end the search.
         troops(troopstest::Troops::kOneRareKind);
         stackRow(1, 1, 1, 5102, 1, 500);
         reserveRow(11, 5101, 1, 400);
         reserveRow(12, 3101, 1, 10);
       },
       false,
       {{1, "5102:500"}, {2, "3101:10"}},
       {}},
      {"recover tops up",
       [this] {
         // 400 of the 1000 reserves bring slot 1 to 500. 2101 stays out, because recovering opens
         // no new slot.
         stackRow(1, 1, 1, 1101, 1, 100);
         reserveRow(11, 1101, 1, 1000);
         reserveRow(12, 2101, 1, 10);
       },
       true,
       {{1, "1101:500"}},
       {}},
      {"recover without stacks", [] {}, true, {}, {"部队已满"}},
  };
  for (const auto& c : cases) {
    data().resetData();
    troops(troopstest::Troops::kDefault);
    toasts.shown.clear();
    heroRow(7, 31);
    teamRow(1, 1, 7);
    c.given();
    auto& p = open();
    // With no stacks at all there is nothing to top up, and AutoRecover gives the same toast as a
    // full army.
    if (c.recover)
      p.AutoRecover();
    else
      p.AutoAdd();
    EXPECT_EQ(slots(p), c.slots) << c.name;
    EXPECT_EQ(toastTexts(), c.toasts) << c.name;
    p.removeFromParent();
  }
}

TEST_F(TeamPage, ThePulseStandsOnTheFirstStackBelowTheCap) {
  stackRow(1, 1, 1, 1101, 1, 500);
  stackRow(2, 1, 3, 2101, 1, 100);
  stackRow(3, 1, 4, 3101, 1, 10);
  auto& p = open();
  // Slot 1 is full and is skipped; slot 3 with 100 is taken before slot 4, although slot 4 with 10
  // is emptier.
  p.CheckSoldierAnimation();
  EXPECT_FALSE(p.slotWidget(1)->isPulsing());
  frames(2);
  EXPECT_TRUE(p.slotWidget(3)->isPulsing());
  EXPECT_FALSE(p.slotWidget(4)->isPulsing());
  // The page already shows team 1, and setting the same index must still stop the pulse.
  p.SetTeamIndex(1);
  EXPECT_FALSE(p.slotWidget(3)->isPulsing());
}

TEST_F(TeamPage, SwitchingTheHeroOnlyWhenIdle) {
  auto& p = open();
  p.SwitchHero();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "team.uiteamcreate");
  // The low byte of 0x100 is 0, so a check of that part alone would still find the team idle.
  teamRow(1, 1, 7, 0x100);  // idle with the lock bit: busy here
  p.SwitchHero();
  EXPECT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"队伍正在忙碌中"}));
}

}  // namespace
