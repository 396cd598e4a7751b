/*
 * Feeds sync messages to a mirror and checks the rows they leave, the notices they cause and the
 * errors they log. The main test is a table of cases, each run on an emptied mirror: earlier
 * messages are applied, their notices are dropped, then one act is judged. Other tests cover the
 * second data set that a sync can fill while the first is being read, and the report of a slow
 * sync. The last test builds messages field by field, so that their counts and kinds can be wrong,
 * and expects the rows held before to be the same objects with the same values.
 */
#include <cmath>
#include <functional>

#include "native/msgtag.hpp"

#include "tests/app/controls/common/recording_session.hpp"
#include "tests/app/models/playerdata/mirror_fixture.hpp"
#include "tests/support/log_capture.hpp"

using namespace pdtest;
using playerdata::PlayerDataMirror;

namespace {

// The expected texts are compact. "hero{1=row,3=del}" is one notice in which row 1 is present and
// row 3 deleted, with a semicolon between tags; "hero[1:101,a]" is a held row with its id, tmplId
// and name.
struct SyncCase {
  const char* name;
  // The loop passes these to OnSyncData, so a message with filters does not belong here.
  std::vector<core::Ref<native::QelNetMsg>> before;  // applied first; their notices are dropped
  std::function<void(PlayerDataMirror&)> act;
  std::vector<std::string> delivered;  // PLAYERDATA_CHANGE delivered at once
  std::vector<std::string> queued;     // PLAYERDATA_CHANGE queued for the next frame
  std::string state;                   // visible set afterwards
  std::vector<std::string> errors;
  // Extra checks given the rows held before the act.
  std::function<void(PlayerDataMirror&, const std::vector<core::Ref<playerdata::PlayerDataRow>>&)> check;
};

class Sync : public MirrorTest {};

TEST_F(Sync, MessagesApplyAndAnnounceAsTheCaseSays) {
  // These messages are shared by many cases and applied again in each, so reading one must not use
  // it up.
  const auto heroes12 = sync({table("hero", {hero(1, 101, "a"), hero(2, 102, "b")})});
  const auto heroes123 = sync({table("hero", {hero(1, 101, "a"), hero(2, 102, "b"), hero(3, 103, "c")})});
  // The message type picks the handler, so a case can give either kind. The lambda keeps its own
  // reference to the message, which lets a case build one in place.
  auto apply = [](core::Ref<native::QelNetMsg> m) {
    return [m](PlayerDataMirror& p) {
      if (m->type() == native::MSG_TAG::MsgTpLogicSyncData)
        p.OnSyncData(*m);
      else
        p.OnSyncDataByFilter(*m);
    };
  };
  // One off from the right struct tag, which is enough to make the mirror refuse the block.
  auto badTag = table("item", {{1, {5.0}}});
  badTag.structTag = tagOf("item") + 1;
  // Id 5 is in no case that uses this, so the notice must list row 1 alone.
  wire::SyncDelete delHero{"hero", tagOf("hero"), {1, 5}};
  wire::SyncDelete delAbsentTag{"item", tagOf("item"), {9}};

  // In the filtered cases an empty filter list and an absent one are opposites: the empty list
  // clears the tag before the new rows go in, the absent one deletes nothing. The filter block's
  // tag can also appear in a notice with no rows, as "hero{}", when another block did change
  // something.
  const std::vector<SyncCase> cases =
      {
          {"new rows are stored and announced in one notice",
           {},
           apply(heroes12),
           {"hero{1=row,2=row}"},
           {},
           "hero[1:101,a 2:102,b]",
           {},
           nullptr},
          {"a row sent again keeps its row object and shows the new values",
           {heroes12},
           apply(sync({table("hero", {hero(1, 111, "z")})})),
           {"hero{1=row}"},
           {},
           "hero[1:111,z 2:102,b]",
           {},
           [](PlayerDataMirror& p, const auto& held) {
             // held[0] is the object of hero 1 from before the push. Screens that keep a row
             // depend on it staying the same object with fresh values.
             EXPECT_EQ(p.GetPlayerData("hero", 1).get(), held[0].get()) << "same row object";
             EXPECT_EQ(held[0]->get("tmplId"), core::Value(111)) << "the held row sees the push";
           }},
          {"filter count 0 replaces all rows of the tag; the others show as deleted",
           {heroes123},
           apply(syncByFilter(
               {filtered("hero", std::vector<wire::SyncFilterEntry>{}, {hero(2, 202, "B"), hero(4, 104, "d")})})),
           {"hero{1=del,2=row,3=del,4=row}"},
           {},
           "hero[2:202,B 4:104,d]",
           {},
           [](PlayerDataMirror& p, const auto& held) {
             EXPECT_EQ(p.GetPlayerData("hero", 2).get(), held[1].get()) << "a row sent again is put back as itself";
             // The held reference keeps the object of hero 1 alive after its removal, so it has to
             // give up its owner.
             EXPECT_EQ(held[0]->owner(), nullptr) << "a removed row no longer belongs to the set";
           }},
          {"a negative filter count deletes nothing; only the rows sent are announced",
           {heroes12},
           apply(syncByFilter({filtered("hero", std::nullopt, {hero(3, 103, "c")})})),
           {"hero{3=row}"},
           {},
           "hero[1:101,a 2:102,b 3:103,c]",
           {},
           nullptr},
          {"a filter by the number 101 removes the matching row only",
           {heroes12},
           apply(syncByFilter({filtered("hero", std::vector<wire::SyncFilterEntry>{{"tmplId", 101}}, {})})),
           {"hero{1=del}"},
           {},
           "hero[2:102,b]",
           {},
           nullptr},
          {"a filter by the text \"101\" matches no number",
           {heroes12},
           apply(syncByFilter({filtered("hero", std::vector<wire::SyncFilterEntry>{{"tmplId", "101"}}, {}),
                               table("item", {{1, {3.0}}})})),
           {"hero{};item{1=row}"},
           {},
           "hero[1:101,a 2:102,b] item[1:3]",
           {},
           nullptr},
          {"a filtered message that changes nothing sends no notice",
           {heroes12},
           apply(syncByFilter({filtered("hero", std::vector<wire::SyncFilterEntry>{{"tmplId", 999}}, {})})),
           {},
           {},
           "hero[1:101,a 2:102,b]",
           {},
           nullptr},
          {"delete blocks remove held rows; ids not held announce nothing",
           {heroes12},
           apply(sync({}, {delHero, delAbsentTag})),
           {"hero{1=del}"},
           {},
           "hero[2:102,b]",
           {},
           nullptr},
          {"a struct-tag mismatch in the second block keeps the first and stops reading",
           {},
           apply(sync({table("hero", {hero(1, 101, "a")}), badTag, table("hero", {hero(2, 102, "b")})}, {delHero})),
           {"hero{1=row}"},
           {},
           "hero[1:101,a] item[]",
           {"client data struct item wrong, stop sync data!"},
           [](PlayerDataMirror& p, const auto&) {
             // The early stop must switch the automatic notice back on; otherwise later changes
             // would go unannounced.
             EXPECT_TRUE(p.autoNotifyChange()) << "notice resumes after a stop";
           }},
          {"a tag the schema lacks stops the sync and is named",
           {heroes12},
           apply(sync({table("nosuch", {{1, {}}}), table("hero", {hero(1, 5, "x")})})),
           {},
           {},
           "hero[1:101,a 2:102,b]",
           {"client data struct nosuch wrong, stop sync data!"},
           nullptr},
          {"with the lock on a sync applies silently and ResumeNotify sends nothing either",
           {},
           [&](PlayerDataMirror& p) {
             p.PauseNotify();
             p.OnSyncData(*heroes12);
             // The sync must leave the lock as it found it, since it is the caller who opened it.
             EXPECT_TRUE(p.lockNotifyChange());
             p.ResumeNotify();
           },
           {},
           {},
           "hero[1:101,a 2:102,b]",
           {},
           nullptr},
          {"two writes into a row in one frame queue two notices, each listing the row",
           {heroes12},
           [](PlayerDataMirror& p) {
             auto r = p.GetPlayerData("hero", 1);
             r->setMember("tmplId", core::Value(7));
             // Writing the value already there still queues a notice: the new value is not
             // compared with the old, and two notices for one row are not joined.
             r->setMember("tmplId", core::Value(7));
           },
           {},
           {"hero{1=row}", "hero{1=row}"},
           "hero[1:7,a 2:102,b]",
           {},
           nullptr},
          {"a write between PauseAutoNotify and ResumeAutoNotify is stored and announced nowhere",
           {heroes12},
           [](PlayerDataMirror& p) {
             p.PauseAutoNotify();
             p.GetPlayerData("hero", 2)->setMember("name", core::Value("q"));
             p.ResumeAutoNotify();
             // Asks for a notice outright, after the pause has ended, to show that the paused
             // write left nothing waiting.
             p.NotifyChange();
           },
           {},
           {},
           "hero[1:101,a 2:102,q]",
           {},
           nullptr},
          {"writing an identity name logs and changes nothing",
           {heroes12},
           [](PlayerDataMirror& p) {
             auto r = p.GetPlayerData("hero", 1);
             // Both names tell which record this is, so a write is refused with a logged line and
             // no notice. The check afterwards reads the two values again.
             r->setMember("dataId", core::Value(9));
             r->setMember("tag", core::Value("item"));
           },
           {},
           {},
           "hero[1:101,a 2:102,b]",
           {"field dataId is not allow to change", "field tag is not allow to change"},
           [](PlayerDataMirror& p, const auto&) {
             EXPECT_EQ(p.GetPlayerData("hero", 1)->member("dataId"), core::Value(1));
             EXPECT_EQ(p.GetPlayerData("hero", 1)->member("tag"), core::Value("hero"));
           }},
      };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mirror.resetData();
    for (const auto& m : c.before) mirror.OnSyncData(*m);
    std::vector<core::Ref<playerdata::PlayerDataRow>> held;
    // Ids 1 to 3 fill places 0 to 2, and an id without a row still takes its place, so held[n] is
    // hero n + 1. A check should look only at ids that its earlier messages sent.
    for (double id : {1, 2, 3}) held.push_back(row("hero", id));
    // Both lists are emptied just before the act, so that what is compared below comes from the
    // act alone.
    takeDelivered();
    takeQueued();
    c.act(mirror);
    EXPECT_EQ(takeDelivered(), c.delivered);
    EXPECT_EQ(takeQueued(), c.queued);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(testsupport::takeErrors(), c.errors);
    if (c.check) c.check(mirror, held);
  }
}

TEST_F(Sync, TheChangeListEntryIsTheRowItself) {
  mirror.OnSyncData(*sync({table("hero", {hero(1, 101, "a")})}));
  ASSERT_EQ(delivered.size(), 1u);
  // Compares identity, not values: a listener gets the mirror's own row, not a copy.
  const core::Value entry = delivered[0].asTable().get("hero").asTable().get(1.0);
  EXPECT_EQ(entry.identity(), mirror.GetPlayerData("hero", 1).get());
}

TEST_F(Sync, SyncFillsTheSwapSetWhileTheScreensReadTheVisibleOne) {
  mirror.OnSyncData(*sync({table("hero", {hero(1, 101, "a")})}));
  mirror._createSwap();
  // Once the swap set exists, the sync goes into it, and the visible set keeps hero 1 alone.
  mirror.OnSyncData(*sync({table("hero", {hero(2, 102, "b")})}));
  EXPECT_EQ(state(), "hero[1:101,a]");
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero"), 1u);
  mirror._setUseSwap(true);
  // Both sets hold one row, so the count cannot tell them apart; the ids in the next two checks
  // do.
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero"), 1u);
  EXPECT_TRUE(mirror.GetPlayerData("hero", 2));
  EXPECT_FALSE(mirror.GetPlayerData("hero", 1));
  mirror._setUseSwap(false);
  mirror._doSwap();
  EXPECT_EQ(state(), "hero[2:102,b]");
  // After the swap both members point to one set, so the swap set no longer stands apart from the
  // visible one.
  EXPECT_EQ(mirror.m_tPlayerData.get(), mirror.m_tPlayerDataSwap.get());
}

// Each read of the device clock moves it on by 2 s, so every message takes
// 2 s: slow enough to be reported.
class SlowSync : public MirrorTest {
 protected:
  void SetUp() override {
    MirrorTest::SetUp();
    // The clock goes forward by being read, with no real waiting. If it is read once before and
    // once after the work, it gives 1002 and then 1004, the "long time 2" of the report.
    engine::setDeviceClock([this] { return now += 2; });
  }
  void syncTwoTables() {
    // Clears earlier log lines, because one test compares all the info lines with the report.
    testsupport::clearLog();
    mirror.OnSyncData(*sync({table("hero", {hero(1, 101, "a"), hero(2, 102, "b")}), table("item", {{5, {3.0}}})}));
    EXPECT_EQ(takeDelivered(), std::vector<std::string>{"hero{1=row,2=row};item{5=row}"});
  }
  std::int64_t now = 1000;
  // One line for the time, then one for each changed tag in the order of the blocks: two heroes
  // and one item.
  const std::vector<std::string> report = {"OnSyncData use long time 2", "data hero changed amt 2",
                                           "data item changed amt 1"};
};

TEST_F(SlowSync, ASlowSyncIsLoggedWithoutASession) {
  // The condition for this case: with no session to report through, the same lines must go to the
  // log.
  ASSERT_EQ(app::session(), nullptr);
  syncTwoTables();
  EXPECT_EQ(testsupport::infoLines(), report) << "the lines the login manager would have logged and sent";
}

TEST_F(SlowSync, ASlowSyncIsReportedThroughTheSession) {
  // Must stand before the sync, so that the session is there when the report is made.
  testsupport::ScopedRecordingSession session;
  syncTwoTables();
  EXPECT_EQ(session.reports, report);
}

// Bad pushes: nothing crashes, and rows held before are exactly as they were.
TEST_F(Sync, BadPushesNeverCorruptHeldRows) {
  // Puts the fields in as given, with no counts worked out, so a message can promise more than it
  // carries or hold the wrong kind.
  auto msg = [](int type, std::vector<native::QelNetMsg::Field> fields) {
    auto m = native::QelNetMsg::create();
    m->WriteType(type);
    m->fields() = std::move(fields);
    return m;
  };
  using F = native::QelNetMsg::Field;
  // The correct struct tag, so that a case fails at the field it is about and not earlier at the
  // tag check.
  const double ht = tagOf("hero");
  const int syncTag = native::MSG_TAG::MsgTpLogicSyncData;
  const int filterTag = native::MSG_TAG::MsgTpLogicSyncDataByFilter;
  struct Bad {
    const char* name;
    core::Ref<native::QelNetMsg> m;
    std::string error;  // "" for a push that is simply empty
  };
  // Errors count fields from 1: the leading number, block count, table tag, struct tag, row count,
  // then dataId, tmplId and name of each row. With three rows promised and one sent, row 1 fills
  // fields 6 to 8 and the missing dataId of row 2 is field 9. In a filtered message the filter
  // count comes before the row count, and each filter entry takes three fields.
  const std::vector<Bad> cases = {
      {"empty message", msg(syncTag, {}),
       "sync message 10, field 1 (leading 64-bit number): the message ends here, stop sync data!"},
      {"row count larger than the rows sent",
       msg(syncTag,
           {F(std::int64_t{0}), F(1.0), F(std::string("hero")), F(ht), F(3.0), F(1.0), F(5.0), F(std::string("n"))}),
       "sync message 10, field 9 (table block \"hero\", row 2, dataId): the message ends here, stop sync data!"},
      {"truncated row",
       msg(syncTag, {F(std::int64_t{0}), F(1.0), F(std::string("hero")), F(ht), F(1.0), F(1.0), F(5.0)}),
       "sync message 10, field 8 (table block \"hero\", row 1, name): the message ends here, stop sync data!"},
      {"field of the wrong kind",
       msg(syncTag, {F(std::int64_t{0}), F(1.0), F(std::string("hero")), F(ht), F(1.0), F(1.0), F(std::string("x")),
                     F(std::string("n"))}),
       "sync message 10, field 7 (table block \"hero\", row 1, tmplId): a number was expected, stop sync data!"},
      {"unknown tag", msg(syncTag, {F(std::int64_t{0}), F(1.0), F(std::string("ghost")), F(ht), F(1.0), F(1.0)}),
       "client data struct ghost wrong, stop sync data!"},
      {"huge block count", msg(syncTag, {F(std::int64_t{0}), F(1e300)}),
       "sync message 10, field 3 (table block, table tag): the message ends here, stop sync data!"},
      {"NaN dataId",
       msg(syncTag, {F(std::int64_t{0}), F(1.0), F(std::string("hero")), F(ht), F(1.0), F(std::nan("")), F(5.0),
                     F(std::string("n"))}),
       "sync message 10, field 6 (table block \"hero\", row 1, dataId): NaN is no record id, stop sync data!"},
      {"delete block cut short in its ids",
       msg(syncTag, {F(std::int64_t{0}), F(0.0), F(1.0), F(std::string("hero")), F(ht), F(2.0), F(1.0)}),
       "sync message 10, field 8 (delete block \"hero\", dataId): the message ends here, stop sync data!"},
      {"delete block without its tag", msg(syncTag, {F(std::int64_t{0}), F(0.0), F(1.0)}),
       "sync message 10, field 4 (delete block, table tag): the message ends here, stop sync data!"},
      {"negative and NaN counts read as none", msg(syncTag, {F(std::int64_t{0}), F(-4.0), F(std::nan(""))}), ""},
      {"filter count past the end",
       msg(filterTag, {F(std::int64_t{0}), F(1.0), F(std::string("hero")), F(ht), F(2.0), F(std::string("tmplId")),
                       F(1.0), F(1.0)}),
       "sync message 11, field 9 (table block \"hero\", filter field name): the message ends here, stop sync data!"},
      {"filter that would delete, then a truncated row",
       msg(filterTag, {F(std::int64_t{0}), F(1.0), F(std::string("hero")), F(ht), F(0.0), F(1.0), F(1.0)}),
       "sync message 11, field 8 (table block \"hero\", row 1, tmplId): the message ends here, stop sync data!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mirror.resetData();
    // The broken pushes that carry hero rows use id 1 with other values, so a row applied before
    // the error would show as a changed hero 1.
    mirror.OnSyncData(*sync({table("hero", {hero(1, 101, "a"), hero(2, 102, "b")})}));
    auto held = row("hero", 1);
    takeDelivered();
    if (c.m->type() == syncTag)
      mirror.OnSyncData(*c.m);
    else
      mirror.OnSyncDataByFilter(*c.m);
    // Holds even when the block began well. A complete first row before a missing second one, or a
    // filter count of 0 before a cut row, must leave no trace.
    EXPECT_EQ(state(), "hero[1:101,a 2:102,b]");
    // The same values are not enough: a row removed and made again would read alike but be another
    // object.
    EXPECT_EQ(row("hero", 1).get(), held.get());
    EXPECT_EQ(takeDelivered(), std::vector<std::string>{});
    auto errors = testsupport::takeErrors();
    // An empty text means that no error line is expected at all, as for negative and NaN counts,
    // which are read as zero blocks.
    EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    EXPECT_TRUE(mirror.autoNotifyChange());
  }
}

}  // namespace
