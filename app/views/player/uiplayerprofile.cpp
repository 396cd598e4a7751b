/*
 * Gathers the player's own figures from several managers and draws them with the same helpers as
 * another player's profile. PlayerDataMgr is required here; the war map, hero and soldier managers
 * may be absent, and a fallback name, an empty title or zeros are then drawn.
 */
#include "app/views/player/uiplayerprofile.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/player/profilebits.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace player {

using namespace app::nodebits;

namespace {

constexpr const char* kNoCountry = "黑暗军团";

}  // namespace

double UIPlayerProfile::totalFightPower(app::MyApp& app) {
  auto data = app.managerIfAny<playerdata::PlayerDataMgr>();
  auto soldiers = app.managerIfAny<soldier::SoldierManager>();
  // Both managers are needed, one for the list of teams and one for their power; without either
  // the total is 0.
  if (!data || !soldiers) return 0;
  double sum = 0;
  // The team ids are the table's keys, and the values are not used. Two teams of 1200 and 800 give
  // 2000; a key that is not a number is skipped.
  data->GetPlayerDataAll("team")->forEach([&](const core::Value& id, const core::Value&) {
    if (id.isNumber()) sum += soldiers->GetTeamFightPower(id.asNumber());
  });
  return sum;
}

std::string UIPlayerProfile::countryName(app::MyApp& app, double countryId) {
  auto war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  if (!war) return app::Localization::GetDescText(kNoCountry);
  return core::toDisplayText(war->GetHomePlaceName(core::Value(countryId)));
}

void UIPlayerProfile::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  auto& app = getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  const core::Value player(data.GetPlayerDataOne("player"));
  drawLevel(app, *this, player);
  wireHints(*this, player);

  const double country = playerdata::myCountry(data).id;
  // The picture's name is the prefix followed by the country's number, so country 3 asks for
  // "nation/flag3". The flag is drawn for country 0 as well, while the name below needs an id
  // above 0.
  drawFlag(app, *this, core::Value(kFlagPrefix + core::formatNumber(country)), {}, {});
  show(bound(*this, "lbNationName"), country > 0);
  if (country > 0) setText(bound(*this, "lbNationName"), countryName(app, country));

  // A null record means the player has no war entry, and the title label is hidden.
  core::Ref<core::HostObject> joiner = playerdata::ownRecord(data, "warjoiner", "warPlayerId");
  show(bound(*this, "lbGuildName"), static_cast<bool>(joiner));
  if (joiner) {
    auto war = app.managerIfAny<campaignmap::CampaignMapMgr>();
    const core::Value title(war ? war->GetCountryWorkName(app::numberField(joiner, "workId")) : std::string());
    setFormat(bound(*this, "lbGuildName"), core::Args(&title, 1));
  }

  std::array<double, 4> attrs{};
  if (auto heroes = app.managerIfAny<hero::HeroManager>()) {
    const char* tags[] = {"attack", "defence", "magic", "soldiers"};
    // The tags stand in the order drawAttrs takes: attack, defence, magic, soldiers. Without the
    // hero manager the four values stay 0.
    for (std::size_t i = 0; i < attrs.size(); ++i) attrs[i] = heroes->GetPlayerAttr(tags[i]);
  }
  drawAttrs(*this, attrs);
  const core::Value power(totalFightPower(app));
  setFormat(bound(*this, "lbPlayerFightPower"), core::Args(&power, 1));
}

}  // namespace player
