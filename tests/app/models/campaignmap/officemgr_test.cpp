// The office manager over fixture records and cost files: the appointment
// order, the day's assembly price, the assembly city, the king's army and
// the office templates.

#include "app/models/campaignmap/officemgr.hpp"

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/whole.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace campaignmaptest {
namespace {

// Seconds in a day, for moving a refresh time back by whole days.
constexpr double kDay = 86400;

class OfficeTest : public CampaignMapFixture {
 protected:
  void registerMore(testsupport::StandIns&) override { combatteam::registerCombatTeamModels(); }
  campaignmap::OfficeMgr& offices() { return *app_->manager<campaignmap::OfficeMgr>(); }

  // Office holders {record id, player, office} and applicants {record id, player, contribution}.
  void servants(const std::vector<std::tuple<double, double, double>>& rows) {
    // The army id is ten times the player id, so player 900 leads army 9000. The army test relies
    // on this.
    std::vector<std::pair<double, Fields>> out;
    for (const auto& [id, player, office] : rows)
      out.push_back({id,
                     {{"warPlayerId", core::Value(player)},
                      {"tmplId", core::Value(office)},
                      {"dsArmyId", core::Value(player * 10)}}});
    push("warCountryServant", out);
  }
  // The record says nothing about an office. Whether an applicant holds one is found through the
  // servants by the same warPlayerId.
  void applicants(const std::vector<std::tuple<double, double, double>>& rows) {
    std::vector<std::pair<double, Fields>> out;
    for (const auto& [id, player, devote] : rows)
      out.push_back({id, {{"warPlayerId", core::Value(player)}, {"totalDevote", core::Value(devote)}}});
    push("warCountryServantApply", out);
  }
  // "player/office" per entry, "-" for no office.
  std::vector<std::string> order(double filling) {
    // An entry without a servant prints "-". The king prints it too, although he has a servant
    // record.
    std::vector<std::string> out;
    for (const auto& e : offices().getAppointList(filling))
      out.push_back(core::formatNumber(app::numberField(e.apply, "warPlayerId")) + "/" +
                    (e.servant ? core::formatNumber(app::numberField(e.servant, "tmplId")) : std::string("-")));
    return out;
  }
  // Country 1 with the day's assembly count and its last change, in war status `status`.
  void country(double count, double refreshedAt, std::optional<double> status = 5) {
    // The country is reached in two steps: the player's record names country 1, and that country's
    // record holds the assembly. Passing no status leaves the season record out altogether.
    push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", core::Value(kPlayer)}, {"countryId", core::Value(1)}}}});
    push("warcountry", {{1,
                         {{"countryId", core::Value(1)},
                          {"assembleCount", core::Value(count)},
                          {"assembleRefreshTime", core::Value(refreshedAt)},
                          {"assembleCityId", core::Value(103)},
                          {"assembleEndTime", core::Value(static_cast<double>(kNoon) + 60)}}}});
    if (status) push("wartime", {{1, {{"warTmplId", core::Value(1)}, {"warStatus", core::Value(*status)}}}});
  }
  void costRows(double status, const std::vector<double>& counts) {
    std::string text = "{\n";
    // The price follows the position, 100, 200, 300 and so on, so a price tells which row was
    // chosen whatever its count is.
    for (std::size_t i = 0; i < counts.size(); ++i)
      text += "  {count = " + core::formatNumber(counts[i]) +
              ", costtype = 1, costparam = 1, costvalue = " + std::to_string(100 * (i + 1)) + "},\n";
    file("config/war/warservantassemblecost/" + core::formatNumber(status), text + "}\n");
  }
  // Gives -1 when no row applies, which is no price in these lists.
  double price() { return app::numberField(offices().getAssembleCost(), "costvalue", -1); }
};

TEST_F(OfficeTest, TheAppointmentOrder) {
  servants({{1, 900, 1}, {2, 902, 2}, {3, 903, 3}, {4, 904, 4}});
  applicants(
      {{11, 902, 10}, {12, 903, 500}, {13, 904, 300}, {14, 905, 700}, {15, 906, 700}, {16, 907, 100}, {17, 900, 1000}});
  const struct {
    double filling;
    std::vector<std::string> order;
  } cases[] = {
      // The holder of the office being filled first, however little he gave;
      // then the other offices by id; the king among those without an office;
      // equal contributions by the higher id.
      {2, {"902/2", "903/3", "904/4", "900/-", "906/-", "905/-", "907/-"}},
      {4, {"904/4", "902/2", "903/3", "900/-", "906/-", "905/-", "907/-"}},
  };
  // With office 4 being filled, 904 moves ahead of 902 and 903, and the rest keep their places.
  // Among those without an office, 900 leads with 1000, then come 906 and 905 with 700 each, then
  // 907 with 100.
  for (const auto& c : cases) EXPECT_EQ(order(c.filling), c.order) << c.filling;
}

// The list is built from the applicants; office holders alone add nothing to it.
TEST_F(OfficeTest, NoApplicantsNoList) {
  servants({{1, 900, 1}, {2, 902, 2}});
  EXPECT_TRUE(offices().getAppointList(2).empty());
}

TEST_F(OfficeTest, OfficesOfThePlayer) {
  EXPECT_FALSE(offices().getSelfOffice());
  EXPECT_FALSE(offices().SelfInApplyList());
  servants({{1, 900, 1}, {2, kPlayer, 3}});
  applicants({{11, kPlayer, 5}});
  // The records are already there and only the id is taken away, so a nil id must not match
  // anything.
  data().m_nPlayerID = core::Value();
  EXPECT_FALSE(offices().getSelfOffice()) << "no player id matches no record";
  EXPECT_FALSE(offices().SelfInApplyList());
  data().m_nPlayerID = core::Value(kPlayer);
  ASSERT_TRUE(offices().getSelfOffice());
  EXPECT_EQ(app::numberField(offices().getSelfOffice(), "tmplId"), 3);
  EXPECT_TRUE(offices().SelfInApplyList());
  // The map is keyed by office, not by record id or player, and an office without a holder is nil.
  const core::Ref<core::Table> map = offices().getOfficerMap();
  EXPECT_EQ(app::numberField(map->get(core::Value(1)), "warPlayerId"), 900);
  EXPECT_EQ(app::numberField(map->get(core::Value(3)), "warPlayerId"), kPlayer);
  EXPECT_TRUE(map->get(core::Value(2)).isNil());
}

TEST_F(OfficeTest, TheDaysAssemblyPriceStepsByCount) {
  costRows(5, {1, 2, 4});
  // k = today's assemblies + 1: rows apply from their count on.
  const double rowOf[] = {100, 200, 200, 300, 300, 300};
  for (int count = 0; count <= 5; ++count) {
    country(count, kNoon - 3600);
    EXPECT_EQ(price(), rowOf[count]) << count << " assemblies today";
  }
  // The stored count of 3 belongs to another day, so it is taken as 0, k is 1 and the first row
  // applies. Comparing the day without its year would not be enough.
  country(3, kNoon - 365 * kDay);
  EXPECT_EQ(price(), 100) << "the same day a year earlier is another day";
  country(3, kNoon - kDay);
  EXPECT_EQ(price(), 100) << "yesterday's count";
}

TEST_F(OfficeTest, ThePriceListIsReadAtEveryCall) {
  country(0, kNoon);
  costRows(5, {2, 3});
  // No assemblies yet gives k = 1, below both counts of 2 and 3; the first row is the fallback.
  EXPECT_EQ(price(), 100) << "a first row above k still applies";
  costRows(5, {1});
  // Here k is 7, and past the last count the last row goes on applying.
  country(6, kNoon);
  EXPECT_EQ(price(), 100) << "a single row applies to every assembly";
  file("config/war/warservantassemblecost/5", "{}\n");
  EXPECT_TRUE(offices().getAssembleCost().isNil()) << "an empty list gives nothing";
}

TEST_F(OfficeTest, WithoutASeasonRecordStatusZeroApplies) {
  costRows(0, {1, 2});
  costRows(5, {1, 2, 3});
  // No season record is pushed, so the status falls back to 0. One assembly today gives k = 2, the
  // second row of that list.
  country(1, kNoon, std::nullopt);
  EXPECT_EQ(price(), 200);
  EXPECT_EQ(app::numberField(offices().getAssembleCost(), "count"), 2);
}

TEST_F(OfficeTest, WithoutACountryThereIsNoPriceAndNoAssemblyCity) {
  costRows(5, {1});
  EXPECT_TRUE(offices().getAssembleCost().isNil()) << "no dsplayerinfo";
  EXPECT_FALSE(offices().isAssembleCity(103));
  // Now the player has a country, but that country still has no record, so the second step of the
  // lookup is the one that fails.
  push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", core::Value(kPlayer)}, {"countryId", core::Value(1)}}}});
  EXPECT_TRUE(offices().getAssembleCost().isNil()) << "no warcountry";
  EXPECT_FALSE(offices().isAssembleCity(103));
}

TEST_F(OfficeTest, TheAssemblyCityUntilItsEnd) {
  country(0, kNoon);  // the assembly at 103 ends at noon + 60
  // The end is exclusive: at noon + 59 the assembly still runs, at noon + 60 it is over.
  const struct {
    std::int64_t at;
    double city;
    bool assembling;
  } cases[] = {{kNoon, 103, true}, {kNoon + 59, 103, true}, {kNoon + 59, 104, false}, {kNoon + 60, 103, false}};
  for (const auto& c : cases) {
    // The end is measured against the server's clock, so moving that clock is enough; the country
    // record stays the same.
    wire.serverClockAt(c.at);
    EXPECT_EQ(offices().isAssembleCity(c.city), c.assembling) << c.at - kNoon << " s, city " << c.city;
  }
}

TEST_F(OfficeTest, TheKingsArmy) {
  EXPECT_TRUE(offices().getKingArmy().empty()) << "no king";
  servants({{2, 902, 2}});
  EXPECT_TRUE(offices().getKingArmy().empty()) << "other offices only";
  servants({{1, 900, 1}});  // the king's army is 9000
  // The army of the holder of office 2 is present as well, so picking up teams without regard to
  // the army would give three instead of two.
  push("dsArmy", {{9000, {{"armyPlayerId", core::Value(900)}}}, {9020, {{"armyPlayerId", core::Value(902)}}}});
  // The records stand against the order of pos on purpose: record 2 has pos 1 and hero 101, so it
  // must come out first.
  push("dsArmyteam", {{1, {{"armyId", core::Value(9000)}, {"pos", core::Value(2)}, {"heroTmplId", core::Value(102)}}},
                      {2, {{"armyId", core::Value(9000)}, {"pos", core::Value(1)}, {"heroTmplId", core::Value(101)}}},
                      {3, {{"armyId", core::Value(9020)}, {"pos", core::Value(1)}, {"heroTmplId", core::Value(103)}}}});
  const std::vector<core::Value> teams = offices().getKingArmy();
  ASSERT_EQ(teams.size(), 2u);
  EXPECT_EQ(app::numberField(teams[0], "playerId"), 900);
  EXPECT_EQ(app::numberField(app::recordField(teams[0], "heroInfo"), "tmplId"), 101) << "in team order";
}

TEST_F(OfficeTest, OfficeTemplatesAreReadOnceAndKept) {
  const core::Value king = offices().getOfficeTmpl(core::Value(1));
  EXPECT_EQ(app::textField(king, "name"), "国王");
  EXPECT_EQ(app::numberField(offices().getOfficeTmpl(core::Value(4)), "icon"), 4);
  // Ids on either side of the range 1 to 4, and a nil id, give nil.
  for (const core::Value& id : {core::Value(0), core::Value(5), core::Value()})
    EXPECT_TRUE(offices().getOfficeTmpl(id).isNil());
  // The king and the office below him may edit the announcement.
  const core::Value announce(team::LogicGlobalDef::WarServant_Authority_ChangeDesc);
  for (double office : {1, 2, 3, 4}) {
    // Authority is a set of bits. A missing or non-whole value reads as 0, meaning no rights, so
    // the test below finds the bit only where the template really has it.
    const auto bits =
        core::wholeOr<std::int64_t>(app::recordField(offices().getOfficeTmpl(core::Value(office)), "authority"), 0);
    EXPECT_EQ((bits & core::wholeOr<std::int64_t>(announce, 0)) != 0, office <= 2) << office;
  }
  // The file now names office 1 differently, but the templates have been read already and the
  // first name stays. The price lists behave the other way and follow a changed file.
  file("config/war/warservant", "{[1] = {name = \"x\", icon = 9, authority = 0}}\n");
  EXPECT_EQ(app::textField(offices().getOfficeTmpl(core::Value(1)), "name"), "国王");
}

}  // namespace
}  // namespace campaignmaptest
