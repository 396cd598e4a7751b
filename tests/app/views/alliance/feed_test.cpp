// The alliance feed: its rows and separators, the older talk in waves,
// posting, and the cells with their checks.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/views/alliance/feedrows.hpp"
#include "app/views/alliance/uifeedcells.hpp"
#include "app/views/alliance/uimaincommunicate.hpp"
#include "core/callable.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"

namespace allianceviewtest {
namespace {

namespace feed = alliance::feed;
namespace MSG_TAG = native::MSG_TAG;
using alliance::UIMainCommunicate;
using Toasts = std::vector<std::pair<std::string, bool>>;

// Checks the alliance feed from its data up to its buttons. The first tests call feed::build and
// feed::withSeparators on stored records and compare the rows as pairs of type and time. The next
// ones open the feed page and play the server: they read what the page sent, feed a reply back and
// look at the toasts, opened views and load state that follow. The last ones draw single cells
// from stored records and press them. Time stands still at kNow unless a test moves it, so ages
// and end times can be checked to the second.
std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

// Builds the text under which the test connection lists a sent message: the tag number, then the
// fields joined by commas in brackets. Tag 12 with the fields "22,0" gives "12[22,0]".
std::string sent(int tag, const std::string& fields) { return std::to_string(tag) + "[" + fields + "]"; }

// Holds short makers for each kind of feed record. Calls with different ids add up in the same
// table, so a test can build its feed line by line. Speaker, asker and borrower default to 602,
// who is not the player, so a test has to pass kPlayer to get a record of the player's own.
class Feed : public AllianceViewFixture {
 protected:
  // The server clock is set to the same second as kNow, because the cells compare end times with a
  // clock while feed::build is handed its time as an argument.
  void SetUp() override {
    AllianceViewFixture::SetUp();
    wire.serverClockAt(static_cast<std::int64_t>(kNow));
    member(kPlayer, kPlayer, 0);
  }
  // Type 1 marks a line spoken by a player; type 0 is a system line, which is laid out
  // differently.
  void talk(double id, double at, double guild = kGuild, double speaker = 602) {
    rows("guildtalk", {{id,
                        {{"guildId", Value(guild)},
                         {"time", Value(at)},
                         {"type", Value(1)},
                         {"talkPlayerId", Value(speaker)},
                         {"talkPlayerName", Value("Rook")},
                         {"content", Value("line " + std::to_string(static_cast<int>(id)))}}}});
  }
  void red(double id, double at, double guild = kGuild) {
    rows("guildred", {{id, {{"guildId", Value(guild)}, {"time", Value(at)}, {"sendPlayerName", Value("Rook")}}}});
  }
  // endsAt is a point in time and not a duration. wanted is the number of helpers at which the
  // request counts as full; the helpers themselves are rows of another table.
  void help(double id, double at, double wanted, double endsAt, double asker = 602) {
    rows("guildbuildinghelp", {{id,
                                {{"guildId", Value(kGuild)},
                                 {"helpPlayerId", Value(asker)},
                                 {"helpPlayerName", Value("Rook")},
                                 {"helpBuilding", Value(119)},
                                 {"helpBuildLv", Value(4)},
                                 {"helpTime", Value(at)},
                                 {"endTime", Value(endsAt)},
                                 {"helpTotleAmount", Value(wanted)}}}});
  }
  // A lender of 0 leaves the loan an open request, dated by asked. With a lender set the feed
  // shows it as a talk line dated by lentAt, so both have to be given together.
  void loan(double id, double asked, double lender = 0, double lentAt = 0, double borrower = 602) {
    rows("guildborrow", {{id,
                          {{"guildId", Value(kGuild)},
                           {"borrowTime", Value(asked)},
                           {"borrowPlayerId", Value(borrower)},
                           {"borrowPlayerName", Value("Rook")},
                           {"borrowAmt", Value(500)},
                           {"borrowType", Value(2)},
                           {"lendPlayerId", Value(lender)},
                           {"lendPlayerName", Value("Ashen")},
                           {"lendTime", Value(lentAt)}}}});
  }
  // (type, time) of each row, newest first.
  static std::vector<std::pair<int, double>> shape(const std::vector<Value>& rows) {
    std::vector<std::pair<int, double>> out;
    for (const Value& r : rows)
      out.emplace_back(static_cast<int>(app::numberField(r, "type")), app::numberField(r, "time"));
    return out;
  }
  std::vector<std::pair<int, double>> built(bool complete = false, double guild = kGuild) {
    return shape(feed::build(*app_, guild, now, complete).rows);
  }
  UIMainCommunicate& open() { return make<UIMainCommunicate>(UIMainCommunicate::kViewName); }
  // Answers a request for older talk. The last number is the count of lines in the wave and
  // decides whether more will be asked; the reply carries no lines, so a test stores them with
  // talk() first.
  void waveReply(double lines) {
    auto m = native::QelNetMsg::create();
    m->WriteType(MSG_TAG::Guild_TalkRequest);
    m->WriteNumber(1);
    m->WriteNumber(8);
    m->WriteNumber(lines);
    wire.serverSends(m);
  }
};

constexpr int T = feed::TIME;

// A separator carries the time of the row it dates and follows it in the list, which on a
// newest-first feed puts it on the older side. The oldest row gets one, and so does each row more
// than 300 s after the one before it. For 1000, 900, 500, 100 the walk starts at 100, then marks
// 500 and 900 after gaps of 400, and leaves 1000 unmarked after a gap of 100.
TEST_F(Feed, SeparatorsWalkOldestToNewest) {
  struct Case {
    std::vector<double> times;  // newest first
    std::vector<std::pair<int, double>> rows;
  };
  const Case cases[] = {
      {{1000, 900, 500, 100}, {{1, 1000}, {1, 900}, {T, 900}, {1, 500}, {T, 500}, {1, 100}, {T, 100}}},
      {{400, 100}, {{1, 400}, {1, 100}, {T, 100}}},                                // 300 s apart: one separator
      {{401, 100}, {{1, 401}, {T, 401}, {1, 100}, {T, 100}}},                      // 301 s apart: two
      {{900, 700, 500, 300}, {{1, 900}, {1, 700}, {1, 500}, {1, 300}, {T, 300}}},  // a run
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Value> rows;
    // The rows carry no record, since separators depend on the row times alone.
    for (double t : c.times) rows.push_back(feed::row(feed::TALK, Value(), t));
    EXPECT_EQ(shape(feed::withSeparators(rows)), c.rows) << c.times.size();
  }
}

// While older talk can still arrive, a record older than the oldest talk line held is left out;
// otherwise it would stand at the end of the list and talk would later slip in around it.
TEST_F(Feed, OlderRecordsWaitForTheTalkHistory) {
  // No talk: the earliest time is 0 and everything shows under its rules.
  red(1, kNow - 5000);
  EXPECT_EQ(built(), (std::vector<std::pair<int, double>>{{2, kNow - 5000}, {T, kNow - 5000}}));
  // This line moves the limit from 0 to kNow - 1000, so packet 1, shown a moment ago, drops out
  // again.
  talk(10, kNow - 1000);
  red(2, kNow - 1001);  // a second before the oldest talk held
  red(3, kNow - 999);
  EXPECT_EQ(built(), (std::vector<std::pair<int, double>>{{2, kNow - 999}, {1, kNow - 1000}, {T, kNow - 1000}}));
  // Four records make six rows: the gap of 3999 s between packets 1 and 2 gives a separator at
  // each of them, while packet 2, the talk line and packet 3 are one second apart.
  EXPECT_EQ(built(true).size(), 6u) << "complete: both older packets join";
}

// Each record sits close to the edge of its own rule, so a changed comparison shows up as a
// missing or extra row. No talk is stored, so nothing is held back for being older than the
// history.
TEST_F(Feed, RowsFollowTheirOwnRules) {
  help(1, kNow - 60, 3, kNow + 600);  // open
  help(2, kNow - 50, 2, kNow + 600);  // full
  // Two helpers are linked to request 2, which wants two, so it is full and gets no row although
  // its end is still 600 s away.
  rows("guildbuildinghelpmember", {{20, {{"guildbuildinghelpId", Value(2)}, {"memPlayerId", Value(700)}}},
                                   {21, {{"guildbuildinghelpId", Value(2)}, {"memPlayerId", Value(701)}}}});
  // An end time equal to now already counts as over, so the end has to lie strictly ahead for the
  // row to show.
  help(3, kNow - 40, 3, kNow);             // done now
  loan(4, kNow - 86399);                   // open a second short of a day
  loan(5, kNow - 86401);                   // too old
  loan(6, kNow - 900000, 603, kNow - 30);  // lent: a green line at its lend time
  rows("guildraidinvite", {{7, {{"guildId", Value(kGuild)}, {"time", Value(kNow - 20)}}}});
  rows("guildraiddefinvite", {{8, {{"guildId", Value(kGuild)}, {"time", Value(kNow - 10)}}}});
  red(9, kNow - 5, kGuild + 1);  // another alliance
  const feed::Feed f = feed::build(*app_, kGuild, now, false);
  EXPECT_EQ(shape(f.rows), (std::vector<std::pair<int, double>>{{feed::ASSIST_DEF, kNow - 10},
                                                                {feed::ASSIST_RAID, kNow - 20},
                                                                {feed::TALK, kNow - 30},
                                                                {feed::HELP, kNow - 60},
                                                                {T, kNow - 60},
                                                                {feed::INVEST, kNow - 86399},
                                                                {T, kNow - 86399}}));
  // Row 2 is the lent loan, turned into a talk record that no one stored: type 0 makes it a system
  // line, talkType 2 tells it from other system lines, and dataId leads back to loan 6.
  const Value line = app::recordField(f.rows[2], "data");
  EXPECT_EQ(app::numberField(line, "type"), 0);
  EXPECT_EQ(app::numberField(line, "talkType"), 2);
  EXPECT_EQ(app::numberField(line, "dataId"), 6);
  EXPECT_EQ(app::textField(line, "content").rfind("Ashen借给了Rook500", 0), 0u) << app::textField(line, "content");
  // Passing true for complete rules out the history limit as the reason for the empty result.
  EXPECT_TRUE(feed::build(*app_, 0, now, true).rows.empty()) << "no alliance: only records of alliance 0";
  EXPECT_EQ(feed::ownGuildId(*app_), kGuild);
}

TEST_F(Feed, OlderTalkComesInWavesUntilAShortOne) {
  // Ids and times run against each other: id 20 is the newest and id 22, 200 s back, the oldest.
  // The request below must therefore carry 22, which picks the oldest line by time and not by the
  // smallest id.
  for (int i = 0; i < 3; ++i) talk(20 + i, kNow - 100 * i);
  UIMainCommunicate& f = open();
  frames(3);
  ASSERT_EQ(wire.sent(MSG_TAG::Guild_TalkRequest), std::vector<std::string>{sent(MSG_TAG::Guild_TalkRequest, "22,0")})
      << "the far end in view asks once, from the oldest line held";
  frames(3);
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_TalkRequest).size(), 1u) << "one load between refreshes";
  // The lines are stored before the reply, so the list is already longer when the load is marked
  // as done. The oldest is now id 17, at kNow - 1070, and the next request starts from it.
  for (int i = 0; i < 8; ++i) talk(10 + i, kNow - 1000 - 10 * i);
  waveReply(8);
  EXPECT_FALSE(f.loadComplete());
  frames(3);
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_TalkRequest).size(), 1u) << "the wave pushed the far end out of view";
  // The minimum offset is the older end of the list. Bringing it back into view is what triggers
  // the second request; no button or direct call is involved.
  f.list()->setContentOffset(f.list()->minContainerOffset());
  frames(3);
  ASSERT_EQ(wire.sent(MSG_TAG::Guild_TalkRequest).size(), 2u);
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_TalkRequest).back(), sent(MSG_TAG::Guild_TalkRequest, "17,0"));
  // A count of 8 left the history open, 3 closes it. No lines are stored this time, so the total
  // stays at 3 + 8 = 11.
  waveReply(3);
  EXPECT_TRUE(f.loadComplete());
  frames(3);
  f.loadMore();
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_TalkRequest).size(), 2u) << "complete: nothing more is asked";
  EXPECT_EQ(f.talk().size(), 11u);
}

// A reply with missing or wrongly typed fields has to close the history. If the load stayed open,
// the far end in view would send the same request again and again. Fields are counted from 1 in
// the log text, so two fields and a missing third read as "field 3 ... (2 fields)".
TEST_F(Feed, AWaveReplyThatCannotBeReadEndsTheHistory) {
  struct Case {
    const char* what;
    std::vector<native::QelNetMsg::Field> fields;
    const char* error;  // "": read
    bool complete;
  };
  const Case cases[] = {
      {"no numbers", {}, "read of field 1 as a number past the end (0 fields)", true},
      {"no count", {1.0, 8.0}, "read of field 3 as a number past the end (2 fields)", true},
      {"a text for the last id", {1.0, std::string("8"), 8.0}, "field 2 is a string, read as a number", true},
      {"a text for the count", {1.0, 8.0, std::string("8")}, "field 3 is a string, read as a number", true},
      {"ids sent whole", {std::int64_t{1}, std::int64_t{8}, 8.0}, "", false},
  };
  for (const Case& c : cases) {
    UIMainCommunicate& f = open();
    f.loadMore();
    // With no talk held the request starts from 0. The list of sent messages grows over the cases,
    // hence the look at the last one.
    EXPECT_EQ(wire.sent(MSG_TAG::Guild_TalkRequest).back(), sent(MSG_TAG::Guild_TalkRequest, "0,0")) << c.what;
    auto m = native::QelNetMsg::create();
    m->WriteType(MSG_TAG::Guild_TalkRequest);
    // The field list is set directly, which lets a case hold too few fields or a text where a
    // number belongs.
    m->fields() = c.fields;
    wire.serverSends(m);
    EXPECT_EQ(f.loadComplete(), c.complete) << c.what;
    // Taking the errors empties the log, so each case sees just its own.
    const std::vector<std::string> errors = testsupport::takeErrors();
    if (*c.error)
      EXPECT_EQ(errors, std::vector<std::string>{"[alliance] reply not read: message " +
                                                 std::to_string(MSG_TAG::Guild_TalkRequest) + ": " + c.error})
          << c.what;
    else
      EXPECT_TRUE(errors.empty()) << c.what;
    f.removeFromParent();
  }
}

// The text leaves the box when the reply accepts it and not when it is sent, so a refused post can
// be sent again without typing. The bracketed emoticon code goes out as typed.
TEST_F(Feed, PostingAndTheButtons) {
  UIMainCommunicate& f = open();
  ASSERT_NE(f.box(), nullptr);
  f.post();
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_TalkCreate).empty()) << "empty: nothing sent";
  f.box()->setText("集合[3]");
  f.post();
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_TalkCreate),
            std::vector<std::string>{sent(MSG_TAG::Guild_TalkCreate, "0,集合[3]")});
  wire.serverSends(MSG_TAG::Guild_TalkCreate, "发言太快");
  // The flag beside a toast's text is false for refusals and notices and true for successes in
  // these tests.
  EXPECT_EQ(toasts.shown, (Toasts{{"发言太快", false}}));
  EXPECT_EQ(f.box()->getText(), "集合[3]") << "refused: the text stays";
  f.post();
  wire.serverSends(MSG_TAG::Guild_TalkCreate, "");
  EXPECT_EQ(f.box()->getText(), "");

  toasts.shown.clear();
  // A failed ASSERT in here leaves just the lambda and not the test, so the checks after the taps
  // still run.
  auto tap = [&](const char* name) {
    engine::Node* bt = app::nodebits::bound(f, name);
    ASSERT_NE(bt, nullptr) << name;
    testsupport::tapMiddle(*bt);
  };
  tap("btnLoan");
  EXPECT_EQ(toasts.shown, (Toasts{{"功能暂未开启", false}}));
  tap("btnRed");
  tap("btnHelp");
  // Two views after three taps also shows that the loan button opened nothing and stopped at its
  // toast.
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[0].name, "alliance.uired");
  EXPECT_EQ(views.opened[1].name, "alliance.uihelp");
}

// Reusing the inner view matters because a list hands the same cell to row after row. The same
// kind keeps the node and gives it new data; another kind replaces it, and the old one has to be
// removed.
TEST_F(Feed, TheWrapperRemakesItsViewOnlyForANewKind) {
  EXPECT_EQ(alliance::UIBaseNode::CalculateCellH(feed::row(feed::RED, Value(), 0)), 100);
  EXPECT_EQ(alliance::UIBaseNode::CalculateCellH(feed::row(feed::TIME, Value(), 0)), 34);
  EXPECT_EQ(alliance::UIBaseNode::CalculateCellH(feed::row(feed::LOADING, Value(), 0)), 0);
  red(1, kNow);
  red(2, kNow);
  auto& cell = make<alliance::UIBaseNode>(alliance::UIBaseNode::kViewName);
  cell.onUpdate(feed::row(feed::RED, Value(data().GetPlayerData("guildred", 1)), kNow), Value());
  engine::Node* first = cell.inner();
  ASSERT_NE(dynamic_cast<alliance::UINodeRed*>(first), nullptr);
  cell.onUpdate(feed::row(feed::RED, Value(data().GetPlayerData("guildred", 2)), kNow), Value());
  EXPECT_EQ(cell.inner(), first);
  cell.onUpdate(feed::row(feed::TIME, Value(), kNow), Value());
  EXPECT_NE(dynamic_cast<alliance::UINodeTime*>(cell.inner()), nullptr);
  // One child means the packet view was taken out and does not lie under the separator.
  EXPECT_EQ(cell.getChildrenCount(), 1u);
}

// Heights are worked out from a row alone, before any cell exists, so the height for a wrapped
// text has to agree with what the cell later draws. One cell is then reused for own, foreign and
// system lines, which shows that each update undoes what the one before it set.
TEST_F(Feed, TalkLines) {
  // Builds the talk record as a loose table with no stored row behind it, which is enough because
  // the cell reads its fields from the row's data.
  auto line = [](double type, double speaker, const std::string& content, double talkType = 0) {
    auto t = core::Table::make();
    t->set(Value("type"), Value(type));
    t->set(Value("talkPlayerId"), Value(speaker));
    t->set(Value("talkPlayerName"), Value("Rook"));
    t->set(Value("content"), Value(content));
    t->set(Value("talkType"), Value(talkType));
    return feed::row(feed::TALK, Value(t), kNow);
  };
  using alliance::UINodeTalk;
  EXPECT_EQ(UINodeTalk::CalculateCellH(line(0, 0, std::string(400, 'x'))), 50) << "a system line whatever its length";
  const float one = UINodeTalk::CalculateCellH(line(1, 602, "hi"));
  const float many = UINodeTalk::CalculateCellH(line(1, 602, std::string(300, 'w')));
  EXPECT_GT(one, 81);
  EXPECT_GT(many, one + 20) << "wrapped lines";

  auto& cell = make<UINodeTalk>(UINodeTalk::kViewName, {Value()});
  cell.onUpdate(line(1, kPlayer, "mine"));
  engine::Node* bubble = app::nodebits::bound(cell, "imgBubble");
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->getAnchorPoint().x, 1) << "own lines stand right";
  EXPECT_GT(bubble->getPosition().x, 0);
  EXPECT_EQ(bubble->getColor(), (engine::Color3B{0x6F, 0x9B, 0xD3}));
  EXPECT_GT(cell.bubbleWidth(), 40);
  EXPECT_LT(cell.bubbleWidth(), 200);
  // 300 wide letters would run far past the limit on one line, so the bubble has to wrap. A width
  // between 600 and 660 shows that it uses the room it has before it does.
  cell.onUpdate(line(1, kPlayer, std::string(300, 'w')));
  EXPECT_GT(cell.bubbleWidth(), 600);
  EXPECT_LE(cell.bubbleWidth(), 660) << "kept within 660";
  // The same bubble node has to turn around: anchor, side and colour all change back from the
  // player's own line.
  cell.onUpdate(line(1, 602, "theirs"));
  EXPECT_EQ(bubble->getAnchorPoint().x, 0);
  EXPECT_LT(bubble->getPosition().x, 0);
  EXPECT_EQ(bubble->getColor(), (engine::Color3B{0xDF, 0x60, 0x60}));
  // A system line hides the talk part and shows its text with the tags left in, so markup in it
  // has no effect. Its talkType picks the colour.
  cell.onUpdate(line(0, 0, "<b>x</b>", 1));
  EXPECT_FALSE(app::nodebits::bound(cell, "nodeTalk")->isVisible());
  EXPECT_EQ(textOf(app::nodebits::bound(cell, "labelSystem")), "<b>x</b>") << "plain text";
  EXPECT_EQ(app::nodebits::bound(cell, "labelSystem")->getColor(), (engine::Color3B{0xFF, 0x8E, 0xB2}));
}

// The day word follows the calendar day and not the hours passed. The first two cases are both 23
// hours apart, yet one is today and the other yesterday. In the third, 47 hours is less than two
// full days but crosses two midnights, so the date is written out.
TEST_F(Feed, SeparatorDayWords) {
  struct Case {
    double now, t;
    const char* day;
  };
  const double midnight = 1773100800;  // a day's start, zone 0
  const Case cases[] = {
      {midnight + 23.5 * 3600, midnight + 1800, "今天"},          // 23 h ago, same day
      {midnight + 12 * 3600, midnight - 11 * 3600, "昨天"},       // 23 h ago, the day before
      {midnight + 1 * 3600, midnight - 46 * 3600, "2026-03-08"},  // 47 h ago, two days back
      {midnight + 3600, midnight - 3600 * 24 * 3, "2026-03-07"},
  };
  for (const Case& c : cases) {
    const auto [day, clock] = alliance::UINodeTime::words(c.t, c.now);
    EXPECT_EQ(day, c.day) << c.t;
  }
  // The second part is the clock time of the row, here 9 h 5 min after midnight, with both numbers
  // padded to two digits.
  EXPECT_EQ(alliance::UINodeTime::words(midnight + 9 * 3600 + 5 * 60, midnight + 10 * 3600).second, "09:05");
}

// ---- the cells with buttons

class FeedCells : public Feed {
 protected:
  // Makes a cell with the refresh callback and draws it once from a stored record, so the record
  // has to be stored before the call. The row type is 0 because the test names the cell class
  // itself and no wrapper has to choose one.
  template <class C>
  C& cell(const char* name, const char* tag, double id) {
    auto& c = make<C>(name, {refresh});
    c.onUpdate(feed::row(0, Value(data().GetPlayerData(tag, id)), kNow));
    return c;
  }
  int refreshes = 0;
  // Stands in for the feed's own refresh and just counts the calls, so a test can tell one request
  // from several.
  Value refresh{core::function([this](core::Args) {
    ++refreshes;
    return Value();
  })};
};

// A greyed cell still takes a press and answers with the reason. The first case breaks two rules
// at once, own request and already helped, and the toast shows that the own request is tested
// first. The later cases each break a single rule.
TEST_F(FeedCells, HelpChecksInOrder) {
  struct Case {
    double asker, wanted, endsIn;
    bool helpedByMe;
    const char* toast;  // nullptr: sent
  };
  const Case cases[] = {
      {kPlayer, 3, 600, true, "不能协助自己"},
      {602, 3, 600, true, "已经协助过该玩家了"},
      {602, 1, 600, false, "已经到达协助上限"},
      {602, 3, -1, false, "已经建造完成了"},
      {602, 3, 600, false, nullptr},
  };
  double id = 1;
  for (const Case& c : cases) {
    toasts.shown.clear();
    rows("countryBuildingHelp", {{id,
                                  {{"helpPlayerId", Value(c.asker)},
                                   {"helpTotleAmount", Value(c.wanted)},
                                   {"helpBuilding", Value(119)},
                                   {"endTime", Value(kNow + c.endsIn)}}}});
    // Each request gets one helper, either the player or 700. That single helper fills the third
    // case, which wants one, and leaves room in those that want three.
    rows("countryBuildingHelpmember",
         {{id * 10, {{"countryBuildingHelpId", Value(id)}, {"helpPlayerId", Value(c.helpedByMe ? kPlayer : 700)}}}});
    auto& h = cell<alliance::UINodeHelp>(alliance::UINodeHelp::kViewName, "countryBuildingHelp", id);
    EXPECT_EQ(h.greyed(), c.toast != nullptr) << id;
    h.press();
    if (c.toast) {
      EXPECT_EQ(toasts.shown, (Toasts{{c.toast, false}})) << id;
    } else {
      EXPECT_EQ(wire.sent(MSG_TAG::Country_HelpMember),
                std::vector<std::string>{sent(MSG_TAG::Country_HelpMember, "602,5")});
      wire.serverSends(MSG_TAG::Country_HelpMember, "");
      EXPECT_EQ(toasts.shown, (Toasts{{"国家贡献：+1", true}}));
      // The 1 is helper 700 from the stored row. The reply brings the toast but adds no helper
      // record, so the count stays.
      EXPECT_EQ(textOf(app::nodebits::bound(h, "labelAmount")), "1/3");
    }
    ++id;
  }
  // Counted over all five cases, so the four refused presses sent nothing.
  EXPECT_EQ(wire.sent(MSG_TAG::Country_HelpMember).size(), 1u);
}

// The cell watches its end time on each frame, asks for a refresh once and then waits. Without
// that latch a past end would ask again on every frame until the row was gone.
TEST_F(FeedCells, AHelpRowAsksOneRefreshOnceItsEndPasses) {
  rows("countryBuildingHelp",
       {{1, {{"helpPlayerId", Value(602)}, {"helpTotleAmount", Value(0)}, {"endTime", Value(kNow + 2)}}}});
  auto& h = cell<alliance::UINodeHelp>(alliance::UINodeHelp::kViewName, "countryBuildingHelp", 1);
  frames(3);
  EXPECT_EQ(refreshes, 0);
  // Fixture time and server clock are separate and are moved together, one second past the end at
  // kNow + 2.
  now = kNow + 3;
  wire.serverClockAt(static_cast<std::int64_t>(now));
  frames(1);
  EXPECT_TRUE(h.expiryAsked());
  frames(3);
  EXPECT_EQ(refreshes, 1) << "once, on a later frame";
  // The record still has its past end, so a new draw arms the watch again and leads to a second
  // request.
  h.onUpdate(feed::row(0, Value(data().GetPlayerData("countryBuildingHelp", 1)), kNow));
  frames(2);
  EXPECT_EQ(refreshes, 2) << "re-armed by the next draw";
  h.removeFromParent();
  frames(3);
  EXPECT_EQ(refreshes, 2) << "cleaned up: the watch stops";
}

TEST_F(FeedCells, RedPacketTakesAndRecords) {
  rows("guildred", {{1, {{"guildId", Value(kGuild)}, {"sendPlayerName", Value("Rook")}}}});
  // Twenty takers, 700 to 719, empty the packet. The player is not among them, so the cell shows
  // the sold-out label and not the one for a share already taken.
  for (int i = 0; i < 20; ++i)
    rows("countryRedTaken", {{100.0 + i, {{"countryRedId", Value(1)}, {"takePlayerId", Value(700 + i)}}}});
  auto& full = cell<alliance::UINodeRed>(alliance::UINodeRed::kViewName, "guildred", 1);
  EXPECT_TRUE(app::nodebits::bound(full, "labelRobOut")->isVisible());
  EXPECT_FALSE(app::nodebits::bound(full, "labelAmount")->isVisible());
  EXPECT_FALSE(app::nodebits::bound(full, "labelHaveGet")->isVisible());
  EXPECT_EQ(dynamic_cast<engine::ui::Button*>(app::nodebits::bound(full, "btnAction"))->getTitleText(), "红包记录");
  // On an empty packet the button turns into the way to the record, so the press opens the view at
  // once and sends nothing.
  full.press();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "alliance.uiredrecord");
  EXPECT_TRUE(wire.sent(MSG_TAG::Country_RedRob).empty());

  rows("guildred", {{2, {{"guildId", Value(kGuild)}, {"sendPlayerName", Value("Rook")}}}});
  rows("countryRedTaken", {{200, {{"countryRedId", Value(2)}, {"takePlayerId", Value(700)}}}});
  auto& open = cell<alliance::UINodeRed>(alliance::UINodeRed::kViewName, "guildred", 2);
  EXPECT_FALSE(open.greyed());
  EXPECT_EQ(textOf(app::nodebits::bound(open, "labelAmount")), "1/20");
  EXPECT_EQ(dynamic_cast<engine::ui::Button*>(app::nodebits::bound(open, "btnAction"))->getTitleText(), "抢红包");
  open.press();
  EXPECT_EQ(wire.sent(MSG_TAG::Country_RedRob), std::vector<std::string>{sent(MSG_TAG::Country_RedRob, "2")});
  // The reply is a refusal, as when others were faster. The record still opens, with this packet's
  // id, so the player can see who took the shares.
  wire.serverSends(MSG_TAG::Country_RedRob, "红包已经被抢光了");
  ASSERT_EQ(views.opened.size(), 2u) << "the record opens whatever the reply";
  EXPECT_EQ(app::numberField(views.opened[1].args.at(0), "dataId"), 2);
}

// The checks run on press: own loan, loan already lent, then the player's coin against the 500
// asked. With 100 coin nothing is sent; with 800 the same cell sends, so the coin is read at the
// press and not kept from the draw.
TEST_F(FeedCells, InvestChecksThenLends) {
  loan(1, kNow, 0, 0, kPlayer);
  loan(2, kNow, 603, kNow);
  loan(3, kNow);
  rows("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"coin", Value(100)}}}});
  auto& own = cell<alliance::UINodeInvest>(alliance::UINodeInvest::kViewName, "guildborrow", 1);
  auto& lent = cell<alliance::UINodeInvest>(alliance::UINodeInvest::kViewName, "guildborrow", 2);
  auto& open = cell<alliance::UINodeInvest>(alliance::UINodeInvest::kViewName, "guildborrow", 3);
  EXPECT_TRUE(own.greyed());
  EXPECT_TRUE(lent.greyed());
  EXPECT_FALSE(open.greyed());
  own.press();
  lent.press();
  EXPECT_EQ(toasts.shown, (Toasts{{"不能自己借给自己", false}, {"已经有人投资了", false}}));
  open.press();
  EXPECT_TRUE(wire.sent(MSG_TAG::Country_BorrowLend).empty()) << "500 coin are not held";
  rows("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"coin", Value(800)}}}});
  open.press();
  EXPECT_EQ(wire.sent(MSG_TAG::Country_BorrowLend),
            std::vector<std::string>{sent(MSG_TAG::Country_BorrowLend, "501,602,3")});
  // The row leaves before the reply comes, as happens when the feed is rebuilt. Toast and popup
  // must not depend on the cell that sent the request.
  open.removeFromParent();
  toasts.shown.clear();
  views.opened.clear();
  wire.serverSends(MSG_TAG::Country_BorrowLend, "");
  EXPECT_EQ(toasts.shown, (Toasts{{"投资成功", true}})) << "handled with the row gone";
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "alliance.uip2p");
}

TEST_F(FeedCells, AssistChecksAndThePicker) {
  rows("guildraiddefinvite", {{1, {{"guildId", Value(kGuild)}, {"defPlayerId", Value(kPlayer)}}},
                              {2, {{"guildId", Value(kGuild)}, {"defPlayerId", Value(602)}}}});
  rows("guildraidinvite", {{3,
                            {{"guildId", Value(kGuild)},
                             {"raidPlayerId", Value(602)},
                             {"targetPlayerGuildTinyName", Value("RSL")},
                             {"targetPlayerName", Value("Mira")}}}});
  // Status 2 is a busy team, so at first there is none to send, and the press ends in a toast
  // without opening the picker.
  rows("team", {{41, {{"status", Value(2)}}}});
  auto& own = cell<alliance::UINodeAssistDef>(alliance::UINodeAssistDef::kViewName, "guildraiddefinvite", 1);
  own.press();
  EXPECT_EQ(toasts.shown, (Toasts{{"不能协助自己", false}}));
  toasts.shown.clear();
  auto& def = cell<alliance::UINodeAssistDef>(alliance::UINodeAssistDef::kViewName, "guildraiddefinvite", 2);
  EXPECT_FALSE(def.greyed()) << "no raid record: never limited";
  def.press();
  EXPECT_EQ(toasts.shown, (Toasts{{"没有空闲的队伍", false}}));
  EXPECT_TRUE(views.opened.empty());

  // The status is tested without its higher bits: 0x100 has nothing set in its low byte and counts
  // as idle.
  rows("team", {{42, {{"status", Value(0x100)}}}});  // idle under a mask bit
  toasts.shown.clear();
  def.press();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "raid.uiteamselect");
  ASSERT_EQ(views.opened[0].args.size(), 2u);
  // The picker gets the idle teams and a callback. One entry means that the busy team 41 was left
  // out.
  EXPECT_EQ(views.opened[0].args[0].asTable().size(), 1u);
  const Value chosen(data().GetPlayerData("team", 42));
  // Plays the player's choice by calling the callback with team 42. The argument list points at
  // chosen, which therefore has to live until the call returns.
  views.opened[0].args[1].callableRef()->call(core::Args(&chosen, 1));
  EXPECT_EQ(wire.sent(MSG_TAG::Raid_AssistDefend),
            std::vector<std::string>{sent(MSG_TAG::Raid_AssistDefend, "501,42,2")});
  wire.serverSends(MSG_TAG::Raid_AssistDefend, "对方已经不需要协防");
  EXPECT_EQ(toasts.shown, (Toasts{{"对方已经不需要协防", false}}));

  // The embassy of level 1 allows two raid assists.
  rows("homebuilding", {{119, {{"tmplId", Value(119)}, {"level", Value(1)}}}});
  // Two assists used against a limit of two already refuses, so the limit is reached at equality.
  // Team 42 is still idle, which leaves the limit as the one reason for the toast.
  rows("raid", {{1, {{"raidPlayerId", Value(kPlayer)}, {"assistDispatchTimes", Value(2)}}}});
  toasts.shown.clear();
  auto& raid = cell<alliance::UINodeAssistRaid>(alliance::UINodeAssistRaid::kViewName, "guildraidinvite", 3);
  EXPECT_TRUE(raid.greyed());
  EXPECT_EQ(textOf(app::nodebits::bound(raid, "labelInfo")), "请求助攻：[RSL]Mira");
  raid.press();
  EXPECT_EQ(toasts.shown, (Toasts{{"已经超过助攻次数上限", false}}));
}

}  // namespace
}  // namespace allianceviewtest
