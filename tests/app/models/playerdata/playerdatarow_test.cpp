// A row's write count: what a reader that skips comparing records relies on.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/models/playerdata/mirror_fixture.hpp"
#include "tests/support/log_capture.hpp"

using namespace pdtest;
using playerdata::PlayerDataMirror;

namespace {

// Adds no state of its own. One mirror serves all the cases of a test, so the loops below clear it
// and its leftovers themselves.
class RowWrites : public MirrorTest {};

struct WriteCase {
  const char* name;
  std::function<void(PlayerDataMirror&)> act;
  std::uint64_t hero1;  // writes of hero 1 (held before the act, 1 write) afterwards
  std::uint64_t hero2;  // of hero 2, the same
};

// Each case starts with heroes 1 and 2 written once. The count follows writes, not changed values,
// so a reader may compare again needlessly but can't miss a write.
TEST_F(RowWrites, EveryWriteIntoTheRecordCountsAndNothingElseDoes) {
  const std::vector<WriteCase> cases = {
      {"a push of the row", [](auto& m) { m.OnSyncData(*sync({table("hero", {hero(1, 101, "a")})})); }, 2, 1},
      {"a push with the same values still writes",
       [](auto& m) {
         // Hero 1 comes twice in a single push with the values it already has, and both count: 1 +
         // 2 = 3.
         m.OnSyncData(*sync({table("hero", {hero(1, 101, "a"), hero(1, 101, "a")})}));
       },
       3, 1},
      {"a field set by client code", [](auto& m) { m.GetPlayerData("hero", 1)->setMember("name", "z"); }, 2, 1},
      {"a field set while notice is paused",
       [](auto& m) {
         // Pausing holds back notices only; the write is counted at once.
         m.PauseAutoNotify();
         m.GetPlayerData("hero", 1)->setMember("extra", 5.0);
         m.ResumeAutoNotify();
       },
       2, 1},
      {"an identity field refused",
       [](auto& m) {
         // dataId and tag identify the row, so both writes are turned away and the count stays at
         // 1.
         m.GetPlayerData("hero", 1)->setMember("dataId", 9.0);
         m.GetPlayerData("hero", 1)->setMember("tag", "x");
       },
       1, 1},
      {"reads",
       [](auto& m) {
         m.GetPlayerDataAll("hero")->size();
         m.GetPlayerData("hero", 1)->member("name");
       },
       1, 1},
      {"another tag's push",
       [](auto& m) {
         m.OnSyncData(*sync({table("item", {{1, {3.0}}})}));
       },
       1, 1},
      {"a filtered reply taking hero 1 out and sending it back",
       [](auto& m) { m.OnSyncDataByFilter(*syncByFilter({filtered("hero", {{}}, {hero(1, 101, "b")})})); }, 2, 1},
      {"a deletion of hero 2",
       [](auto& m) {
         // Taking a row out is no write into its record, so hero 2, still held by the test, keeps
         // its count of 1.
         m.OnSyncData(*sync({}, {{"hero", tagOf("hero"), {2}}}));
       },
       1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the mirror so that the push below stores new rows whose counts start over; otherwise
    // counts would add up from case to case.
    mirror.resetData();
    mirror.OnSyncData(*sync({table("hero", {hero(1, 101, "a"), hero(2, 102, "b")})}));
    // Held from before the act, so the counts can still be read when the act removes a row from
    // the mirror.
    const auto one = row("hero", 1), two = row("hero", 2);
    ASSERT_TRUE(one && two);
    ASSERT_EQ(one->writes(), 1u);
    c.act(mirror);
    // Read from the row object held earlier. In the filtered reply case this also proves that the
    // returning hero 1 is written into the same object: a new one would leave this count at 1.
    EXPECT_EQ(one->writes(), c.hero1);
    EXPECT_EQ(two->writes(), c.hero2);
    // An unchanged count means nothing if the row was swapped for another object, so a case
    // without writes must still find the old one in place.
    if (c.hero1 == 1) {
      EXPECT_EQ(row("hero", 1).get(), one.get()) << "unwritten and still the same row";
    }
    // Refused writes log errors and pushes leave notices; both are dropped so that they don't pile
    // up over the cases.
    testsupport::takeErrors();
    app::NotifyDispatch::s_NotificationList.clear();
    delivered.clear();
  }
}

// The stored rows' filter test finds fields by the key's hash; it must give
// what the generic test (every record's member) gives, identity fields,
// child tags and client-written fields included.
TEST_F(RowWrites, TheRowsFilterTestAgreesWithTheGenericOne) {
  // Team 7 and its soldier row 70 give the child tag filter something to meet: the soldier's first
  // value, 7, is its teamId and the second, 3, its num.
  mirror.OnSyncData(*sync({table("hero", {hero(1, 101, "a"), hero(2, 102, "b")}), table("team", {{7, {1.0}}}),
                           table("teamsoldier", {{70, {7.0, 3.0}}})}));
  // Only hero 2 gets this field, which did not come with the push, so a filter on it can tell the
  // two heroes apart.
  mirror.GetPlayerData("hero", 2)->setMember("extra", 5.0);
  // Covers numeric and text ids, several keys at once, an unknown key, a numeric key and a child
  // tag. No expected rows are listed, because the generic test supplies them.
  const std::vector<std::pair<std::string, core::Ref<core::Table>>> filters = {
      {"hero", core::Table::map({{"dataId", 2}})},
      {"hero", core::Table::map({{"dataId", "2"}})},
      {"hero", core::Table::map({{"tag", "hero"}})},
      {"hero", core::Table::map({{"tag", "hero"}, {"tmplId", 101}})},
      {"hero", core::Table::map({{"struct", 1}})},
      {"hero", core::Table::map({{"extra", 5}})},
      {"hero", core::Table::map({{"name", "b"}, {"extra", 5}})},
      {"hero", core::Table::map({{"nosuch", 0}})},
      {"hero", core::Table::map({{1, 101}})},
      {"team", core::Table::map({{"teamsoldier", 1}})},
      {"team", core::Table::map({{"teamPos", 1}})},
      {"teamsoldier", core::Table::map({{"teamId", 7}, {"num", 3}})},
  };
  for (const auto& [tag, filter] : filters) {
    const core::Ref<core::Table>& f = filter;  // lambdas here take no structured binding (clang)
    SCOPED_TRACE(tag + " " + describeChanges(core::Value(core::Table::map({{tag, core::Value(f)}}))));
    std::vector<double> generic, stored;
    // The reference answer: walk all rows of the tag and ask the generic test about each.
    mirror.m_tPlayerData->find(tag)->forEach([&](const core::Value& id, const core::Value& row) {
      if (PlayerDataMirror::matches(row.asHost(), f.get())) generic.push_back(id.asNumber());
    });
    mirror.GetPlayerDataAll(tag, f.get())->forEach([&](const core::Value& id, const core::Value&) {
      stored.push_back(id.asNumber());
    });
    // Only the set of ids has to agree, not the order in which the two walks meet them.
    std::sort(generic.begin(), generic.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, generic);
    // The count and the single-row query must agree with the list as well, including 0 and no row
    // when nothing fits.
    EXPECT_EQ(mirror.GetPlayerDataAmount(tag, f.get()), generic.size());
    EXPECT_EQ(static_cast<bool>(mirror.GetPlayerDataOne(tag, f.get())), !generic.empty());
  }
  // Two empty answers would agree too, so these fix real counts: one hero has dataId 2, one has
  // extra 5, and both have the tag.
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero", core::Table::map({{"dataId", 2}}).get()), 1u) << "not vacuous";
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero", core::Table::map({{"extra", 5}}).get()), 1u);
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero", core::Table::map({{"tag", "hero"}}).get()), 2u);
}

// A tag's count of changes moves with every change to its rows and only
// then: what lets a reader skip a tag whose count it saw last.
TEST_F(RowWrites, ATagsChangesCountEveryChangeToItsRowsAndNothingElse) {
  // Unlike WriteCase, which holds totals, the number here is the difference the act makes.
  struct Case {
    const char* name;
    std::function<void(PlayerDataMirror&)> act;
    std::uint64_t hero;  // changes to "hero" the act makes
  };
  // Storing a row and writing it count separately, so a new hero adds 2 and a held one 1. Deleting
  // the whole tag adds 1 although two rows go.
  const std::vector<Case> cases = {
      {"a push of a held row", [](auto& m) { m.OnSyncData(*sync({table("hero", {hero(1, 101, "a")})})); }, 1},
      {"a push of a new row", [](auto& m) { m.OnSyncData(*sync({table("hero", {hero(3, 103, "c")})})); }, 2},
      {"a field set", [](auto& m) { m.GetPlayerData("hero", 2)->setMember("name", "z"); }, 1},
      {"an identity field refused", [](auto& m) { m.GetPlayerData("hero", 2)->setMember("dataId", 9.0); }, 0},
      {"a deletion",
       [](auto& m) {
         m.OnSyncData(*sync({}, {{"hero", tagOf("hero"), {2}}}));
       },
       1},
      {"a deletion of no held row",
       [](auto& m) {
         // Row 77 was never pushed; a deletion that removes nothing must not move the count.
         m.OnSyncData(*sync({}, {{"hero", tagOf("hero"), {77}}}));
       },
       0},
      {"a local delete of the tag", [](auto& m) { m.DeletePlayerDataAll("hero"); }, 1},
      {"a filtered reply taking both out and sending one back",
       [](auto& m) {
         // Two rows taken out make 2, and hero 1 stored again and written makes 2 more, hence 4.
         m.OnSyncDataByFilter(
             *syncByFilter({filtered("hero", std::vector<wire::SyncFilterEntry>{}, {hero(1, 1, "b")})}));
       },
       4},
      {"another tag's push and reads",
       [](auto& m) {
         m.OnSyncData(*sync({table("item", {{1, {3.0}}})}));
         m.GetPlayerDataAll("hero");
       },
       0},
      {"a write into a row after it was deleted",
       [](auto& m) {
         // The row is fetched before the deletion and written after it. The deletion counts 1; the
         // late write goes to a row the tag no longer has and adds nothing.
         auto two = m.GetPlayerData("hero", 2);
         m.DeletePlayerData("hero", 2);
         two->setMember("name", "gone");
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mirror.resetData();
    mirror.OnSyncData(*sync({table("hero", {hero(1, 101, "a"), hero(2, 102, "b")})}));
    // The count is not assumed to restart at zero for the act, so the check below works on the
    // difference from here.
    const std::uint64_t before = mirror.m_tPlayerData->changes("hero");
    EXPECT_EQ(before, 4u) << "two rows stored, each written once";
    const std::uint64_t items = mirror.m_tPlayerData->changes("item");
    c.act(mirror);
    EXPECT_EQ(mirror.m_tPlayerData->changes("hero") - before, c.hero);
    // The one case that pushes items is told by its name, so renaming it means changing this text
    // too. Everywhere else the item count must stand still.
    if (std::string(c.name) != "another tag's push and reads") {
      EXPECT_EQ(mirror.m_tPlayerData->changes("item"), items);
    }
    testsupport::takeErrors();
    app::NotifyDispatch::s_NotificationList.clear();
    delivered.clear();
  }
}

}  // namespace
