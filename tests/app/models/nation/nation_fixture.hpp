#pragma once
// The nation rules' app: the war-map fixture (season 1 of map 1, the
// player in country 1) with the records the nation panel reads written
// in a line each.

#include <string>
#include <vector>

#include "app/models/nation/nationrules.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace nationtest {

using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;

class NationFixture : public campaignmaptest::CampaignMapFixture {
 protected:
  void SetUp() override {
    CampaignMapFixture::SetUp();
    seasonOne();
  }
  // The player's war record.
  void joiner(double workId, double crossbow = 0, double siege = 0, double castellan = 0) {
    push("warjoiner", {{1,
                        {{"warPlayerId", Value(kPlayer)},
                         {"countryId", Value(1)},
                         {"workId", Value(workId)},
                         {"devote", Value(30)},
                         {"totalDevote", Value(70)},
                         {"castellanCityId", Value(castellan)},
                         {"crossbowChariotLv", Value(crossbow)},
                         {"attackCityChariotLv", Value(siege)}}}});
  }
  void silver(double amount) {
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"silver", Value(amount)}}}});
  }
  void office(double tmplId) {
    push("warCountryServant", {{1, {{"warPlayerId", Value(kPlayer)}, {"tmplId", Value(tmplId)}}}});
  }
  // The player's war record for the title: workId, devote (totalDevote 0)
  // and the last salary's time.
  void warTitle(double workId, double devote, double refresh = 0) {
    push("warjoiner", {{1,
                        {{"warPlayerId", Value(kPlayer)},
                         {"countryId", Value(1)},
                         {"workId", Value(workId)},
                         {"devote", Value(devote)},
                         {"totalDevote", Value(0)},
                         {"workRefreshTime", Value(refresh)}}}});
  }
  // Country 1 with its mark and its quick assembly's end and day count.
  void countryOrders(double level, double sign = 0, double assembleEnd = 0, double count = 0, double countAt = 0) {
    push("warcountry", {{1,
                         {{"countryId", Value(1)},
                          {"level", Value(level)},
                          {"signCityId", Value(sign)},
                          {"assembleEndTime", Value(assembleEnd)},
                          {"assembleCount", Value(count)},
                          {"assembleRefreshTime", Value(countAt)}}}});
  }
  // The server deletes records of a tag.
  void remove(const std::string& tag, std::vector<double> ids) {
    const auto& st = *data().m_tDataStruct.at(tag);
    data().OnSyncData(*native::playerdata::encodeSyncData(
        {}, {native::playerdata::SyncDelete{tag, static_cast<double>(st.structtag), std::move(ids)}}));
  }
  void embassy(double level) { push("homebuilding", {{119, {{"tmplId", Value(119)}, {"level", Value(level)}}}}); }
  app::MyApp& app() { return *app_; }
  double t(double secondsAgo) const { return static_cast<double>(kNoon) - secondsAgo; }
};

}  // namespace nationtest
