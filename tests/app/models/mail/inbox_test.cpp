// The inbox's rules: unread scans and their dots, the entries of each tab
// and their order, row kinds and heights, page requests and marks, the
// taken state, invitation numbers and the contacts of the alliance.

#include "app/models/mail/inbox.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "native/msgtag.hpp"
#include "tests/support/mail_markers.hpp"
#include "tests/support/player_records_test.hpp"

namespace {

using core::Value;
using Fields = std::map<std::string, Value>;

// Fixture for the inbox rules: a test pushes player records, calls the mail functions on data(),
// and compares the entries by key or id. The player's own id is set first, because the status
// records of server-wide mail and the alliance members are matched against it.
class Inbox : public testsupport::PlayerRecordsTest {
 protected:
  void SetUp() override {
    PlayerRecordsTest::SetUp();
    data().m_nPlayerID = Value(kMe);
  }
  // 2^32 + 1, which a double holds exactly. Cut to 32 bits it would become 1, and as a float
  // 4294967296, so a narrowed id would no longer match.
  static constexpr double kMe = 4294967297.0;

  void markers(const std::map<int, bool>& unread) { testsupport::pushMailMarkers(data(), unread); }
  // Fields of one personal mail. The defaults describe an untaken mail without a sort id or exTag,
  // so a test spells out just what matters to it.
  static Fields mail(double type, double time, double status = 0, double sortId = 0, const char* exTag = "") {
    return {{"type", Value(type)},
            {"time", Value(time)},
            {"status", Value(status)},
            {"sortId", Value(sortId)},
            {"exTag", Value(exTag)}};
  }
  // An entry's tag joins the record kind and the id, as in "dsmail_20", so personal, server-wide
  // and temporary mail stay distinguishable in one list.
  static std::vector<std::string> keys(const std::vector<Value>& entries) {
    std::vector<std::string> out;
    for (const Value& e : entries) out.push_back(app::textField(e, "tag"));
    return out;
  }
  // Reads the id from the record under "data", not from the entry itself. The record kind is lost,
  // so the ids used in a test must not clash between kinds.
  static std::vector<double> ids(const std::vector<Value>& entries) {
    std::vector<double> out;
    for (const Value& e : entries) out.push_back(app::numberField(app::recordField(e, "data"), "dataId"));
    return out;
  }
};

// Both scans read the same markers but differ on category 3. With 2 and 3 unread, the inbox opens
// tab 1 and the older list tab 2, and the dot of category 3 goes to tab 1 or tab 3 respectively.
TEST_F(Inbox, TheScansFindTheFirstUnreadCategoryAndPlaceItsDot) {
  const struct {
    std::map<int, bool> unread;
    int inboxTab, olderTab;
    // Dots by tab 1..4: 1 shown, 0 hidden, -1 left as laid out.
    std::vector<int> inboxDots, olderDots;
  } cases[] = {
      // A category without a marker record counts as read.
      {{}, 1, 1, {-1, 0, 0, 0}, {-1, 0, 0, 0}},
      {{{2, false}, {3, false}, {4, false}}, 1, 1, {-1, 0, 0, 0}, {-1, 0, 0, 0}},
      {{{2, true}, {3, false}, {4, true}}, 2, 2, {-1, 1, 0, 1}, {-1, 1, 0, 1}},
      // System mail's dot is on tab 1 in the inbox, on tab 3 in the older list.
      {{{2, true}, {3, true}, {4, false}}, 1, 2, {1, 1, -1, 0}, {-1, 1, 1, 0}},
      {{{3, true}, {4, true}}, 1, 1, {1, 0, -1, 1}, {-1, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    // Clears the previous case's markers. Case three leaves 2 and 4 unread, and a later case that
    // names no marker for one of them would inherit it.
    data().DeletePlayerDataAll("playermail");
    markers(c.unread);
    const mail::UnreadScan inbox = mail::scanInbox(data()), older = mail::scanOlderList(data());
    EXPECT_EQ(inbox.initialTab, c.inboxTab);
    EXPECT_EQ(older.initialTab, c.olderTab);
    for (int t = 1; t <= 4; ++t) {
      // An empty optional means the scan does not touch that dot, which is different from hiding
      // it, so the two get separate codes.
      auto code = [](const std::optional<bool>& d) { return d ? (*d ? 1 : 0) : -1; };
      // The scan's dots are indexed by the tab number itself, while the expected lists start at 0,
      // hence t against t - 1.
      EXPECT_EQ(code(inbox.dots[static_cast<std::size_t>(t)]), c.inboxDots[static_cast<std::size_t>(t - 1)]) << t;
      EXPECT_EQ(code(older.dots[static_cast<std::size_t>(t)]), c.olderDots[static_cast<std::size_t>(t - 1)]) << t;
    }
    std::size_t unread = 0;
    // A bool adds 0 or 1, so this counts the unread categories. The scan must return one marker
    // for each of them and none for a read one.
    for (auto [cat, u] : c.unread) unread += u;
    EXPECT_EQ(inbox.markers.size(), unread);
  }
}

// One set of records serves all the tabs. Mails 1 to 3 are category 3, 4 to 6 are category 2 and 7
// to 9 are category 4; extra bits in the type of 3 and 7 test how each list matches types.
TEST_F(Inbox, EntriesOfEachTabInTheirOrder) {
  push("mail", {{1, mail(3, 100, 1)},
                {2, mail(3, 200)},
                {3, mail(3 + (1 << 16), 300)},
                {4, mail(2, 50, 0, 0, "")},
                {5, mail(2, 60, 3, 0, "fight")},
                {6, mail(2, 70, 1)},
                {7, mail(4 + (2 << 8), 10)},
                {8, mail(4, 10, 0, 5)},
                {9, mail(4, 10, 0, 5)}});
  push("dsmail", {{20, {{"type", Value(1)}, {"time", Value(250)}}}, {21, {{"type", Value(1)}, {"time", Value(400)}}}});
  // Status 4 marks server-wide mail 21 as deleted and status 1 marks mail 20 as taken. Mail 20 is
  // newer than mail_2 (250 against 200) but comes after it in the inbox because it is taken.
  push("dsmailstatus", {{1, {{"mailId", Value(21)}, {"mailPlayerId", Value(kMe)}, {"status", Value(4)}}},
                        {2, {{"mailId", Value(20)}, {"mailPlayerId", Value(kMe)}, {"status", Value(1)}}}});
  push("tempmail", {{30, {{"type", Value(2)}}}, {31, {{"type", Value(1)}}}});

  double largest = 0;
  // Untaken first, then newer; a deleted server-wide mail is not listed.
  EXPECT_EQ(keys(mail::inboxEntries(data(), 1, {}, largest)),
            (std::vector<std::string>{"mail_3", "mail_2", "dsmail_20", "mail_1"}));
  // The largest id counts personal mail: server-wide mail 20 is on the tab, yet the result is 3.
  EXPECT_EQ(largest, 3);
  // The temporary report above all; the combined one sorts as status 0.
  EXPECT_EQ(keys(mail::inboxEntries(data(), 2, {}, largest)),
            (std::vector<std::string>{"tempmail_30", "mail_5", "mail_4", "mail_6"}));
  // Tab 3 lists the personal mails of category 3 without the server-wide ones that tab 1 adds.
  EXPECT_EQ(keys(mail::inboxEntries(data(), 3, {}, largest)), (std::vector<std::string>{"mail_3", "mail_2", "mail_1"}));
  // Equal sta, time and sortId: the larger id first.
  EXPECT_EQ(keys(mail::inboxEntries(data(), 4, {}, largest)), (std::vector<std::string>{"mail_9", "mail_8", "mail_7"}));
  // Mail 7 has the same status and time as 8 and 9, but its sortId 0 is below their 5, so it comes
  // last.
  EXPECT_EQ(largest, 9);

  // The older list: exact types, deleted server-wide mail too, tab 1 by time alone.
  double older = 0;
  // Mail 3 is missing because its type carries bit 16. The rest go by times 400, 250, 200 and 100,
  // so being taken does not push mail 20 down. On tab 4, mail 7 is still listed in spite of its
  // sub-type bits.
  EXPECT_EQ(ids(mail::olderEntries(data(), 1, {}, older)), (std::vector<double>{21, 20, 2, 1}));
  EXPECT_EQ(ids(mail::olderEntries(data(), 3, {}, older)), (std::vector<double>{2, 1}));
  EXPECT_EQ(ids(mail::olderEntries(data(), 4, {}, older)), (std::vector<double>{9, 8, 7}));
}

// The two lists treat the previous entries passed to them differently. The inbox builds new
// tables, so a stored row height is lost; the older list reuses the table of a mail that is still
// there, and the height survives.
TEST_F(Inbox, ARefreshMakesNewEntriesButTheOlderListKeepsItsOwn) {
  push("mail", {{1, mail(4, 10)}, {2, mail(4, 20)}});
  double largest = 0;
  const std::vector<Value> first = mail::inboxEntries(data(), 4, {}, largest);
  // curContainerH is the field laidOutHeight reads. Setting it stands for a row that has been laid
  // out at 300.
  first[0].asTable().set("curContainerH", Value(300));
  const std::vector<Value> again = mail::inboxEntries(data(), 4, first, largest);
  ASSERT_EQ(again.size(), 2u);
  // Compares table identity, not content. Both lists are still alive here, so a new table cannot
  // have landed at an old address.
  EXPECT_NE(&again[0].asTable(), &first[0].asTable());
  EXPECT_EQ(mail::laidOutHeight(again[0]), mail::kRowHeight) << "a new entry has not been laid out";

  const std::vector<Value> kept = mail::olderEntries(data(), 4, {}, largest);
  kept[0].asTable().set("curContainerH", Value(300));
  // Removes the older mail (time 10). kept[0] is mail 2 with time 20, so the surviving row is the
  // one whose height was set.
  data().DeletePlayerData("mail", 1);
  const std::vector<Value> after = mail::olderEntries(data(), 4, kept, largest);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(&after[0].asTable(), &kept[0].asTable());
  EXPECT_EQ(mail::laidOutHeight(after[0]), 300);
}

// The row kind depends on the tab as well as the entry: mail 1 is a battle log row on tab 2 and a
// plain mail row on tab 1. An exTag or a temporary record selects the tempmail row instead.
TEST_F(Inbox, RowKindsAndHeights) {
  push("mail", {{1, mail(2, 1)}, {2, mail(2, 1, 0, 0, "tag")}, {3, mail(4, 1)}, {4, mail(2, 1)}});
  push("tempmail", {{5, {{"type", Value(2)}}}});
  push("mailexitemparam",
       {{1,
         {{"mailId", Value(1)},
          {"val", Value("{fieldId=1,atkTeam={{playerId=4294967297},{playerId=4294967297},{playerId=7}},"
                        "defTeam={{playerId=4294967297}},atkDead={}}")}}}});
  double largest = 0;
  std::map<double, Value> byId;
  // Keyed by id alone, so the temporary mail uses 5, apart from the personal ids 1 to 4, or one
  // entry would overwrite the other.
  for (const Value& e : mail::inboxEntries(data(), 2, {}, largest))
    byId[app::numberField(app::recordField(e, "data"), "dataId")] = e;
  EXPECT_STREQ(mail::inboxRowKind(2, byId[1]), "mail.uimailinboxbattlelognode");
  EXPECT_STREQ(mail::inboxRowKind(2, byId[2]), "mail.uimailnodetempmail");
  EXPECT_STREQ(mail::inboxRowKind(2, byId[5]), "mail.uimailnodetempmail");
  EXPECT_STREQ(mail::inboxRowKind(1, byId[1]), "mail.uimailnode");
  EXPECT_STREQ(mail::olderRowKind(2), "mail.uimailinboxbattlelognode");
  EXPECT_STREQ(mail::olderRowKind(4), "mail.uimailnode");

  // Two own attacking teams with losses; the defending one has no losses.
  EXPECT_EQ(mail::inboxRowHeight(data(), 2, byId[1], 40.0f), 215 + 2 * 25);
  EXPECT_EQ(mail::inboxRowHeight(data(), 2, byId[4], std::nullopt), 215) << "no ex item";
  EXPECT_EQ(mail::inboxRowHeight(data(), 2, byId[2], 123.0f), 123) << "the row's own measure";
  EXPECT_EQ(mail::inboxRowHeight(data(), 2, byId[5], std::nullopt), std::nullopt) << "the list's default";
  // Mail 3 is the sole category 4 record, so it is entry 0. Its height comes from curContainerH
  // once that is set and is 170 before; the measured 40 plays no part.
  const Value personal = mail::inboxEntries(data(), 4, {}, largest)[0];
  EXPECT_EQ(mail::inboxRowHeight(data(), 4, personal, 40.0f), 170);
  personal.asTable().set("curContainerH", Value(260));
  EXPECT_EQ(mail::inboxRowHeight(data(), 4, personal, 40.0f), 260);
}

// A page request names a message number, a category and a cursor to continue from. Tab 1 asks for
// category 3, while tabs 2 and 4 ask for their own number.
TEST_F(Inbox, PageRequestsAndMarks) {
  push("mail", {{11, mail(4, 30)}, {12, mail(4, 20)}});
  double largest = 0;
  const std::vector<Value> entries = mail::inboxEntries(data(), 4, {}, largest);
  const struct {
    int tab;
    bool older;
    int number;
    double category, cursor;
  } cases[] = {
      {1, false, native::MSG_TAG::Mail_Request, 3, 12},   // the largest listed id
      {1, true, native::MSG_TAG::Mail_DsRequest, 3, 12},  // the older list
      {4, false, native::MSG_TAG::Mail_Request, 4, 12},   // the last row: id 12 is older
      {2, false, native::MSG_TAG::Mail_Request, 2, 0},    // an empty tab starts at 0
  };
  for (const auto& c : cases) {
    // Tab 2 gets an empty list while largest is still 12. Its cursor must be 0, so on such a tab
    // it comes from the rows and not from largest.
    const mail::PageRequest r = mail::pageRequest(c.tab, largest, c.tab == 2 ? std::vector<Value>{} : entries, c.older);
    EXPECT_EQ(r.number, c.number) << c.tab;
    EXPECT_EQ(r.category, c.category) << c.tab;
    EXPECT_EQ(r.cursor, c.cursor) << c.tab;
  }

  // A set mark means the tab has asked and may not ask again. A reply of 8 mails lifts it, since
  // more may follow; 7 or no count leaves it set. Tabs 0 and 5 lie outside 1 to 4 and read as
  // unset.
  mail::PageMarks marks;
  marks.set(1, true);
  marks.onReply(1, 8);
  EXPECT_FALSE(marks.isSet(1)) << "a whole page: the asking tab may ask again, whatever category the reply names";
  marks.set(4, true);
  marks.onReply(4, 7);
  EXPECT_TRUE(marks.isSet(4)) << "a short page was the last";
  marks.set(2, true);
  marks.onReply(2, std::nullopt);
  EXPECT_TRUE(marks.isSet(2)) << "no count: no more pages";
  EXPECT_FALSE(marks.isSet(3));
  EXPECT_FALSE(marks.isSet(0));
  EXPECT_FALSE(marks.isSet(5));
}

// Personal mail keeps its taken state in its own status field, server-wide mail in a separate
// dsmailstatus record. Without such a record it counts as untaken, as mail 20 does.
TEST_F(Inbox, TakenStateAndAlreadyTaken) {
  push("mail", {{1, mail(3, 0, 0)}, {2, mail(3, 0, 1)}, {3, mail(3 + (1 << 16), 0, 0)}});
  push("dsmail", {{20, {{"type", Value(1)}}}, {21, {{"type", Value(1)}}}});
  push("dsmailstatus", {{1, {{"mailId", Value(21)}, {"mailPlayerId", Value(kMe)}, {"status", Value(1)}}}});
  auto rec = [&](const char* tag, double id) { return Value(data().GetPlayerData(tag, id)); };
  EXPECT_EQ(mail::takenState(data(), rec("mail", 1), true), 0);
  // The last argument tells whether the mail has anything to take. With false the state is 1 even
  // though mail 1 has status 0.
  EXPECT_EQ(mail::takenState(data(), rec("mail", 1), false), 1) << "nothing above 0 to take";
  EXPECT_EQ(mail::takenState(data(), rec("mail", 2), true), 1);
  EXPECT_EQ(mail::takenState(data(), rec("dsmail", 20), true), 0) << "no status record";
  EXPECT_EQ(mail::takenState(data(), rec("dsmail", 21), true), 1);
  EXPECT_FALSE(mail::alreadyTaken(data(), rec("mail", 1)));
  EXPECT_TRUE(mail::alreadyTaken(data(), rec("mail", 2)));
  EXPECT_FALSE(mail::alreadyTaken(data(), rec("dsmail", 20)));
  EXPECT_TRUE(mail::alreadyTaken(data(), rec("dsmail", 21)));
}

// The text must be exactly two whole numbers around one comma. Negative values and ids beyond 32
// bits pass; a space, a fraction, a missing part or a third part refuses the whole text, as do nan
// and inf, which some number parsers accept.
TEST_F(Inbox, InvitationsCarryTwoWholeNumbers) {
  const struct {
    const char* param;
    bool ok;
    double a, b;
  } cases[] = {
      {"3,7", true, 3, 7},    {"4294967297,12", true, 4294967297.0, 12},
      {"-2,0", true, -2, 0},  {"3", false, 0, 0},
      {"3,7,9", false, 0, 0}, {"", false, 0, 0},
      {",", false, 0, 0},     {"3,", false, 0, 0},
      {"a,7", false, 0, 0},   {"nan,1", false, 0, 0},
      {"1.5,2", false, 0, 0}, {"3, 7", false, 0, 0},
      {"inf,1", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto parts = mail::invitationParts(c.param);
    // A mismatch ends the test here, so parts is not read when it is unexpectedly empty.
    ASSERT_EQ(parts.has_value(), c.ok) << c.param;
    if (!parts) continue;
    EXPECT_EQ(parts->first, c.a) << c.param;
    EXPECT_EQ(parts->second, c.b) << c.param;
  }
}

// No membership record gives an empty optional; an alliance with no one else in it gives an empty
// list. A caller can thus tell the two apart.
TEST_F(Inbox, ContactsAreTheOtherMembersByRankThenId) {
  EXPECT_FALSE(mail::contactMembers(data()).has_value()) << "in no alliance";
  auto member = [](double player, double guild, double authority) {
    return Fields{{"memPlayerId", Value(player)}, {"guildId", Value(guild)}, {"authority", Value(authority)}};
  };
  push("guildmember", {{1, member(kMe, 5, 2)}});
  ASSERT_TRUE(mail::contactMembers(data()).has_value());
  EXPECT_TRUE(mail::contactMembers(data())->empty()) << "the player alone";
  // These join the player's own record, which still names alliance 5. Record 6 belongs to alliance
  // 9 and is dropped despite its rank 3.
  push("guildmember", {{2, member(20, 5, 0)},
                       {3, member(21, 5, 1)},
                       {4, member(22, 5, 1)},
                       {5, member(23, 5, 3)},
                       {6, member(24, 9, 3)}});
  std::vector<double> order;
  // Kept in a local because the loop below walks the list inside the optional; a temporary could
  // be gone before the first step.
  const auto members = mail::contactMembers(data());
  ASSERT_TRUE(members.has_value());
  // These are record ids, not player ids. Rank 3 gives 5, rank 1 gives 4 and 3 with the larger id
  // first, and rank 0 gives 2.
  for (const Value& m : *members) order.push_back(app::numberField(m, "dataId"));
  EXPECT_EQ(order, (std::vector<double>{5, 4, 3, 2})) << "the leader (rank 0) last; another alliance left out";
}

}  // namespace
