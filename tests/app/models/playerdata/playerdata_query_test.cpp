/*
 * Fills a mirror with known rows and asks for them back by id, by field filter, by walking,
 * through a parent row and through a cover table. Filters come either as tables made on the spot
 * or from fieldFilter(), and both kinds must give the same answers. Local deletes are checked
 * through the notices they deliver, under both ways of pausing notices. The tests share the mirror
 * of their fixture, so they take the notices of a set-up sync before looking at those of the step
 * under test. The last test leaves the mirror aside and checks how merged records look up a field.
 */
#include <optional>

#include "app/controls/common/mergeinfo.hpp"
#include "tests/app/models/playerdata/mirror_fixture.hpp"
#include "tests/support/log_capture.hpp"

using namespace pdtest;

namespace {

// Starts each test with three heroes, given as row id, tmplId and name. Heroes 1 and 3 share
// tmplId 101, so one filter can match several rows.
class Query : public MirrorTest {
 protected:
  void SetUp() override {
    MirrorTest::SetUp();
    mirror.OnSyncData(*sync({table("hero", {hero(1, 101, "a"), hero(2, 102, "b"), hero(3, 101, "c")})}));
    // Takes the notice of the set-up sync, so that a test sees the notices of its own steps alone.
    takeDelivered();
  }
};

TEST_F(Query, FiltersCompareNumbersWithNumbersAndTextsWithTexts) {
  auto byNumber = core::Table::map({{"tmplId", 101}});
  // The same digits as a text must match nothing, since the rows hold tmplId as a number.
  auto byText = core::Table::map({{"tmplId", "101"}});
  // All the fields must match: tmplId 101 fits heroes 1 and 3, the name "c" leaves hero 3.
  auto both = core::Table::map({{"tmplId", 101}, {"name", "c"}});
  auto missingField = core::Table::map({{"level", 1}});

  auto all = mirror.GetPlayerDataAll("hero", byNumber.get());
  EXPECT_EQ(all->size(), 2u);
  EXPECT_TRUE(all->has(1.0));
  EXPECT_TRUE(all->has(3.0));
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero", byNumber.get()), 2u);
  EXPECT_EQ(mirror.GetPlayerDataAll("hero", byText.get())->size(), 0u);
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero", byText.get()), 0u);
  EXPECT_FALSE(mirror.GetPlayerDataOne("hero", byText.get()));
  EXPECT_EQ(mirror.GetPlayerDataOne("hero", both.get())->member("dataId"), core::Value(3));
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero", missingField.get()), 0u) << "a row without the field matches nothing";
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero"), 3u);
  // A filter without entries puts no condition on a row, so it counts the same three rows as no
  // filter.
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero", core::Table::make().get()), 3u);
}

// A kept field filter and a walk of the rows answer as a filter made anew
// and the map of all do, whatever the filter asked before.
TEST_F(Query, KeptFieldFiltersAndWalksAnswerAsMadeFiltersAndTheMapOfAll) {
  // The order matters: the wanted value goes from number to text to nil and back to a number, so
  // anything left in the kept filter from the round before would change a count.
  const core::Value wants[] = {core::Value(101), core::Value(102), core::Value("101"), core::Value(), core::Value(7)};
  for (const core::Value& want : wants) {
    SCOPED_TRACE(core::toDisplayText(want));
    const auto made = core::Table::map({{"tmplId", want}});
    // A plain pointer that the test does not own. It is used up before the next call for the same
    // field name, which may change its value.
    const core::Table* kept = playerdata::fieldFilter("tmplId", want);
    EXPECT_EQ(mirror.GetPlayerDataAmount("hero", kept), mirror.GetPlayerDataAmount("hero", made.get()));
    EXPECT_EQ(mirror.GetPlayerDataOne("hero", kept), mirror.GetPlayerDataOne("hero", made.get()));
    const auto all = mirror.GetPlayerDataAll("hero", made.get());
    std::size_t walked = 0;
    // Each walked row must be the one the map holds under that id, and the count after the walk
    // shows that no row was left out.
    mirror.ForEachPlayerData("hero", kept, [&](const core::Value& id, const core::Value& row) {
      ++walked;
      EXPECT_EQ(all->get(id), row) << core::toDisplayText(id);
    });
    EXPECT_EQ(walked, all->size());
  }
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero", playerdata::fieldFilter("tmplId", core::Value())), 3u)
      << "nothing wanted filters nothing, as in a made filter";
}

// The same for a kept filter of two fields, whatever the pair asked before
// and whichever of its fields is nil.
TEST_F(Query, KeptTwoFieldFiltersAnswerAsMadeFilters) {
  // The pair 101 and "b" is there because each value fits some hero but no hero has both. A nil
  // leaves its field out: nil with "a" gives hero 1, and nil twice gives all three.
  const struct {
    core::Value tmplId, name;
    std::size_t rows;
  } cases[] = {
      {core::Value(101), core::Value("c"), 1},   {core::Value(101), core::Value("b"), 0},
      {core::Value(102), core::Value("b"), 1},   {core::Value(101), core::Value(), 2},
      {core::Value(), core::Value("a"), 1},      {core::Value(), core::Value(), 3},
      {core::Value("101"), core::Value("a"), 0}, {core::Value(101), core::Value("a"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(core::toDisplayText(c.tmplId) + " " + core::toDisplayText(c.name));
    const auto made = core::Table::map({{"tmplId", c.tmplId}, {"name", c.name}});
    // Both values are set on every call, a nil one included; otherwise the name "b" from the third
    // case would still narrow the fourth, which expects two rows.
    const core::Table* kept = playerdata::fieldFilter("tmplId", c.tmplId, "name", c.name);
    EXPECT_EQ(mirror.GetPlayerDataAmount("hero", kept), c.rows);
    EXPECT_EQ(mirror.GetPlayerDataAmount("hero", made.get()), c.rows);
    EXPECT_EQ(mirror.GetPlayerDataOne("hero", kept), mirror.GetPlayerDataOne("hero", made.get()));
  }
  // Another pair of names (the same names in the other order too) leaves
  // this filter's values alone.
  const core::Table* kept = playerdata::fieldFilter("tmplId", core::Value(101), "name", core::Value("c"));
  // If this call or the next wrote into the kept filter, it would look for tmplId 102 with "a" or
  // with "c". No hero has either pair, so the read after them would find nothing.
  playerdata::fieldFilter("name", core::Value("a"), "tmplId", core::Value(102));
  playerdata::fieldFilter("tmplId", core::Value(102));
  const auto one = mirror.GetPlayerDataOne("hero", kept);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->member("dataId"), core::Value(3));
}

TEST_F(Query, ATagNeverSentGivesNothingEmptyOrZero) {
  // "item" is a tag the schema knows but that was not sent, while "nosuch" is missing from the
  // schema too; the reads must not differ. GetPlayerDataAll still gives a map that can be used,
  // just an empty one.
  for (const char* t : {"item", "nosuch"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(mirror.GetPlayerDataAmount(t), 0u);
    EXPECT_TRUE(mirror.GetPlayerDataAll(t)->empty());
    EXPECT_FALSE(mirror.GetPlayerDataOne(t));
    EXPECT_FALSE(mirror.GetPlayerData(t, 1));
  }
}

TEST_F(Query, RowsAreLiveAndTheMapOfAllIsTheCallersOwn) {
  auto one = mirror.GetPlayerDataOne("hero", core::Table::map({{"name", "b"}}).get());
  ASSERT_TRUE(one);
  // The push changes the name the row was found by. The reference held from before must still show
  // the new values, because a sync writes into the existing row object.
  mirror.OnSyncData(*sync({table("hero", {hero(2, 222, "bb")})}));
  EXPECT_EQ(one->member("tmplId"), core::Value(222));
  auto all = mirror.GetPlayerDataAll("hero");
  // Setting nil takes the entry out of the returned map; the mirror must still count three rows.
  all->set(1.0, core::Value());
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero"), 3u);
  takeDelivered();
}

// Follows one mirror through a chain of deletes, so each step depends on the rows the earlier ones
// left.
TEST_F(Query, LocalDeletesAnnounceAsAutomaticNoticeSays) {
  mirror.DeletePlayerData("hero", 1);
  EXPECT_EQ(takeDelivered(), std::vector<std::string>{"hero{1=del}"}) << "delivered at once";
  EXPECT_FALSE(mirror.GetPlayerData("hero", 1));

  mirror.DeletePlayerData("hero", 77);
  EXPECT_EQ(takeDelivered(), std::vector<std::string>{}) << "an absent row changes nothing";

  // The pause holds back the notices, not the deletes: hero 2 goes first, then hero 3 with the
  // rest, and the count below is 0. Resuming does not send what was missed.
  mirror.PauseAutoNotify();
  mirror.DeletePlayerData("hero", 2);
  mirror.DeletePlayerDataAll("hero");
  mirror.ResumeAutoNotify();
  EXPECT_EQ(takeDelivered(), std::vector<std::string>{});
  EXPECT_EQ(mirror.GetPlayerDataAmount("hero"), 0u);

  // The tag is still in the set although its rows are gone, which is why it is announced with an
  // empty list. "item" below was not sent in this test and gives no notice.
  mirror.DeletePlayerDataAll("hero");
  EXPECT_EQ(takeDelivered(), std::vector<std::string>{"hero{}"}) << "an empty tag is still announced";

  mirror.DeletePlayerDataAll("item");
  EXPECT_EQ(takeDelivered(), std::vector<std::string>{}) << "a tag the set never had";

  // A tag that the schema lacks is logged as an error, once for each call, unlike a known tag
  // without rows, which is passed over quietly.
  mirror.DeletePlayerData("nosuch", 1);
  mirror.DeletePlayerDataAll("nosuch");
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"data struct nosuch wrong, can't delete data!",
                                                                 "data struct nosuch wrong, can't delete data!"}));
}

TEST_F(Query, DeleteAllAnnouncesEveryRowAndASyncBringsRowsBack) {
  mirror.DeletePlayerDataAll("hero");
  EXPECT_EQ(takeDelivered(), std::vector<std::string>{"hero{1=del,2=del,3=del}"});
  // A delete leaves no mark behind that would keep a later push of the same id out.
  mirror.OnSyncData(*sync({table("hero", {hero(2, 102, "b")})}));
  EXPECT_TRUE(mirror.GetPlayerData("hero", 2));
  takeDelivered();
}

TEST_F(Query, DeleteWithTheLockOnIsDroppedNotHeld) {
  mirror.PauseNotify();
  // This is the other switch, PauseNotify, rather than PauseAutoNotify. The notice that the delete
  // would have given is lost, and ResumeNotify does not make up for it.
  mirror.DeletePlayerData("hero", 1);
  mirror.ResumeNotify();
  EXPECT_EQ(takeDelivered(), std::vector<std::string>{});
}

TEST_F(Query, ChildTablesFollowTheirParentRow) {
  // The first value of a "teamsoldier" row names its team: 70 and 71 belong to team 7, and 80 to
  // team 8. The child rows are sent as a table of their own, not inside the team.
  mirror.OnSyncData(*sync({table("team", {{7, {1.0}}, {8, {2.0}}}),
                           table("teamsoldier", {{70, {7.0, 10.0}}, {71, {7.0, 20.0}}, {80, {8.0, 5.0}}})}));
  auto team7 = mirror.GetPlayerData("team", 7);
  core::Value kids = team7->member("teamsoldier");
  ASSERT_TRUE(kids.isTable());
  EXPECT_EQ(kids.asTable().size(), 2u);
  EXPECT_TRUE(kids.asTable().has(70.0));
  EXPECT_TRUE(kids.asTable().has(71.0));
  // The team row itself is not sent again. Reading the child tag on the row held since before must
  // still find the third soldier.
  mirror.OnSyncData(*sync({table("teamsoldier", {{72, {7.0, 1.0}}})}));
  EXPECT_EQ(team7->member("teamsoldier").asTable().size(), 3u) << "read again, the new child shows";
  EXPECT_TRUE(team7->member("nosuchchild").isNil());
  takeDelivered();
}

// A child listed under two parents belongs to the one prepared last, and a
// top-level table listed as a child stays top-level: only the child's own
// struct says whose rows it follows.
class SharedChildren : public MirrorTest {
 protected:
  // "kid" is listed under alpha, bound by aId, and under beta, bound by bId; the tests expect the
  // beta struct to hold. "beta" is listed under alpha as well as at the top level. "grandkid"
  // hangs one level deeper, under kid.
  static constexpr const char* kShared = R"({
    "alpha": {"fields": [{"name": "n", "type": "number"}],
              "subtable": {"kid": {"bind": "aId", "fields": [{"name": "aId", "type": "number"}]},
                           "beta": {"bind": "aId", "fields": [{"name": "aId", "type": "number"}]}}},
    "beta": {"fields": [{"name": "aId", "type": "number"}],
             "subtable": {"kid": {"bind": "bId", "fields": [{"name": "bId", "type": "number"}],
                                  "subtable": {"grandkid": {"bind": "kidId",
                                                            "fields": [{"name": "kidId", "type": "number"}]}}}}}
  })";
  void SetUp() override {
    MirrorTest::SetUp();
    mirror.setDataStruct(wire::parseSchema(kShared, "shared.json"));
    // The ids overlap on purpose. Alpha and beta both have a row 7, and both beta rows carry aId
    // 7, so a lookup that compared ids without checking the parent's tag would give alpha 7
    // children it must not have.
    mirror.OnSyncData(*sync({block("alpha", {{7, {1.0}}}), block("beta", {{7, {7.0}}, {8, {7.0}}}),
                             block("kid", {{70, {7.0}}, {71, {8.0}}}), block("grandkid", {{700, {70.0}}})}));
    takeDelivered();
  }
  wire::SyncTable block(const std::string& t, std::vector<wire::SyncRow> rows) {
    wire::SyncTable out;
    out.tag = t;
    // Read from the schema set just above, so a block matches whichever schema the mirror holds.
    out.structTag = mirror.m_tDataStruct.at(t)->structtag;
    out.rows = std::move(rows);
    return out;
  }
};

TEST_F(SharedChildren, ARowAnswersOnlyTheChildTagsWhoseStructNamesItsTag) {
  struct Case {
    const char* tag;
    double id;
    const char* name;
    std::optional<std::vector<double>> children;  // nothing: the read gives nil
  };
  // Nil and an empty table mean different things: kid 71 may have grandkids but has none, so it
  // gives an empty table, while a tag that is no child of the row gives nil.
  const Case cases[] = {
      {"beta", 7, "kid", std::vector<double>{70}},
      {"beta", 8, "kid", std::vector<double>{71}},
      {"kid", 70, "grandkid", std::vector<double>{700}},
      {"kid", 71, "grandkid", std::vector<double>{}},
      {"alpha", 7, "kid", std::nullopt},      // listed by alpha, but kid follows beta
      {"alpha", 7, "beta", std::nullopt},     // beta is a top-level table
      {"beta", 7, "alpha", std::nullopt},     // a top-level tag, no child at all
      {"beta", 7, "grandkid", std::nullopt},  // a grandchild is no child
      {"alpha", 7, "nosuch", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.name);
    auto r = mirror.GetPlayerData(c.tag, c.id);
    ASSERT_TRUE(r);
    const core::Value got = r->member(c.name);
    if (!c.children) {
      EXPECT_TRUE(got.isNil()) << got.kindName();
      continue;
    }
    ASSERT_TRUE(got.isTable()) << got.kindName();
    std::vector<double> ids;
    got.asTable().forEach([&](const core::Value& id, const core::Value&) { ids.push_back(id.asNumber()); });
    // The order of the walk is not part of what is tested, so the ids are sorted before they are
    // compared.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, *c.children);
  }
}

TEST_F(Query, CoverMappingReadsTheCoverRowFirstAndFallsBack) {
  mirror.OnSyncData(*sync({table("wararmy", {{1, {12.0, 1001.0, 5.0}}, {2, {13.0, 1001.0, 6.0}}}),
                           table("warguidearmy", {{50, {12.0, 1001.0, 99.0}}})}));
  takeDelivered();
  // Rows pair up when both named fields are equal. Row 1 (team 12, player 1001) meets cover row 50
  // and reads city 99 instead of 5; row 2 is of team 13 and has no partner.
  mirror.setCoverMapping("wararmy", "warguidearmy", {"teamId", "armyPlayerId"});
  auto covered = mirror.GetPlayerData("wararmy", 1);
  ASSERT_TRUE(covered);
  EXPECT_EQ(covered->member("cityId"), core::Value(99)) << "the tutorial row's value";
  EXPECT_EQ(covered->member("dataId"), core::Value(50)) << "identity of the cover row too";
  auto plain = mirror.GetPlayerData("wararmy", 2);
  EXPECT_EQ(plain->member("cityId"), core::Value(6)) << "no equal-key cover row";
  // Filters look at the merged values too: no "wararmy" row stores city 99, yet one matches.
  EXPECT_EQ(mirror.GetPlayerDataAmount("wararmy", core::Table::map({{"cityId", 99}}).get()), 1u);

  // The write lands in the merged record, not in the stored row. The next query merges again and
  // gives 99, and after the mapping is removed the stored 5 shows untouched.
  covered->setMember("cityId", core::Value(1));
  EXPECT_EQ(mirror.GetPlayerData("wararmy", 1)->member("cityId"), core::Value(99)) << "rebuilt at every query";
  EXPECT_EQ(takeQueued(), std::vector<std::string>{}) << "a write into a merged record is not announced";

  mirror.removeCoverMapping("wararmy");
  EXPECT_EQ(mirror.GetPlayerData("wararmy", 1)->member("cityId"), core::Value(5));
}

TEST_F(Query, CoverMappingWithoutCoverRowsUsesTheStoredRows) {
  mirror.OnSyncData(*sync({table("wararmy", {{1, {12.0, 1001.0, 5.0}}})}));
  // The mapping is set but the cover table was not sent. The query must then hand out the stored
  // row object itself, which the cast below checks, and not a merged record.
  mirror.setCoverMapping("wararmy", "warguidearmy", {"teamId", "armyPlayerId"});
  auto r = mirror.GetPlayerData("wararmy", 1);
  EXPECT_NE(dynamic_cast<playerdata::PlayerDataRow*>(r.get()), nullptr);
  takeDelivered();
}

TEST(MergeInfo, ReadsOwnFieldsThenSourcesInOrderAndWritesOnlyItself) {
  // The flag is false here and true in the template, so a lookup that tested for truth instead of
  // presence would give the wrong one.
  auto record = core::Table::map({{"level", 5}, {"flag", false}});
  auto tmpl = core::Table::map({{"level", 1}, {"name", "hero"}, {"flag", true}});
  auto merged = app::MergeInfo(core::Value(record), core::Value(tmpl));
  EXPECT_EQ(merged->get("level"), core::Value(5));
  EXPECT_EQ(merged->get("name"), core::Value("hero"));
  EXPECT_EQ(merged->get("flag"), core::Value(false)) << "false counts as present";
  merged->set("name", core::Value("mine"));
  EXPECT_EQ(merged->get("name"), core::Value("mine"));
  EXPECT_EQ(tmpl->get("name"), core::Value("hero"));
  // Changed after the merge: the merged record must read 6, so it looks into its sources at each
  // read instead of copying their fields.
  record->set("level", 6);
  EXPECT_EQ(merged->get("level"), core::Value(6)) << "sources are held by reference";
  auto own = merged->ownFields();
  EXPECT_EQ(own->size(), 2u) << "mergeAry and the written field";
  EXPECT_TRUE(merged->get("mergeAry").isTable());

  // The nil in the middle ends the search. The record has no name and the template after the gap
  // does, but it is not reached.
  auto hidden = app::MergeInfo(core::Value(record), core::Value(), core::Value(tmpl));
  EXPECT_TRUE(hidden->get("name").isNil()) << "an absent source hides those after it";
  // A merged record can itself be a source, and its own written "mine" is found before the
  // template's "hero".
  auto nested = app::MergeInfo(core::Value(core::Ref<core::HostObject>(merged)), core::Value(tmpl));
  EXPECT_EQ(nested->get("name"), core::Value("mine"));
}

}  // namespace
