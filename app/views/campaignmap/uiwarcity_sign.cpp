// The war-city marker's command sign (over the country's marked city and
// its assembly city) and the treasure bubble over the city of the player's
// current small box.

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/campaignmap/warcityrules.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/campaignmap/uiwarcity.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

// Server time as a double, so it compares directly with record fields such as assembleEndTime.
double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

double num(const core::Ref<core::HostObject>& r, std::string_view f) { return app::numberField(r, f); }

void badNews(const char* text) { app::toasts().show(app::Localization::GetDescText(text), false); }

}  // namespace

// Skips an animation that is already shown, so redraws do not start it again. signAnimation has to
// match what the skeleton shows, which is why drawSign clears it when it takes the sign away:
// otherwise the same animation would be skipped on its return and the sign would stay empty.
void UIWarCity::playSign(const std::string& animation) {
  if (animation == signAnimation) return;
  signAnimation = animation;
  app::PortraitUtil::SetSkeletonAnima(node("ndSign"), std::string(kSignSkeleton), animation);
}

// Picks the sign's look from the country's marked city, its assembly city and the city's owner,
// then sets animation, countdown and tap to match. It runs again on record changes and when the
// assembly ends, so each path must undo what an earlier look left behind.
void UIWarCity::drawSign() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Registered once, since the listener calls drawSign again. It comes before the return for a
  // missing country record, so the sign is still drawn when that record arrives.
  if (!signCityChangeListening) {
    signCityChangeListening = true;
    app::ViewUtil::ListenPlayerDataChange(this, {"warcountry", "warcity"},
                                          [this](const core::Value&, const core::Value&) {
                                            if (!cityConfig.isNil()) drawSign();
                                          });
  }
  // Without its country's record (the country is gone) the sign stays as it is.
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  if (!mine.record) return;
  const double assembleEnd = num(mine.record, "assembleEndTime");
  const bool signCity = num(mine.record, "signCityId") == cityId;
  // The end time itself no longer counts: with an end of 1000, the city is an assembly city at 999
  // and not at 1000. The redraw at the countdown's end therefore drops the assembly look.
  const bool assemblyCity = now() < assembleEnd && num(mine.record, "assembleCityId") == cityId;
  auto rec = warCityRecord(data, cityId);
  const bool mineOwns = num(rec, "countryId") == mine.id;
  auto frames = app::ViewUtil::extendEnterFrame(this);
  // An alternation from an earlier draw would keep replacing the animation chosen below, and with
  // the colour it captured then.
  frames->removeEnterFrame(kSignSwitch);
  engine::Node* sign = node("ndSign");
  engine::Node* tap = node("lySign");
  const SignLook look = signLookOf(getApp().manager<guide::GuideWarMgr>()->isGuide, signCity, assemblyCity, mineOwns);
  if (look == SignLook::None) {
    signAnimation.clear();
    app::PortraitUtil::SetSkeletonAnima(sign, std::nullopt);
    if (sign) app::TimeUtil::StopTimeCountDown(*sign);
    show(tap, false);
    return;
  }
  const std::string own = mineOwns ? "blue" : "red";
  if (look == SignLook::Alternating) {
    signClock = 0;
    signShowsAssembly.reset();
    // Reads the clock before adding dt, so the first frame is judged at 0. The colour is captured
    // by value because the handler outlives this call.
    frames->addEnterFrame(kSignSwitch, [this, own](float dt) {
      const bool assembly = alternatingShowsAssembly(signClock);
      signClock += dt;
      // The empty optional equals neither true nor false, so the first frame after a reset gets
      // through; later frames pass just when the phase flips.
      if (signShowsAssembly == assembly) return;
      signShowsAssembly = assembly;
      playSign(assembly ? "jijie" : own);
    });
  } else {
    playSign(look == SignLook::Assembly ? "jijie" : own);
  }
  if (sign) {
    // Stopping matters when an earlier draw started a countdown and the city has since ceased to
    // be the assembly city.
    if (assemblyCity)
      app::TimeUtil::SetTimeCountDown(*sign, {}, assembleEnd, [this] {
        if (!cityConfig.isNil()) drawSign();
      });
    else
      app::TimeUtil::StopTimeCountDown(*sign);
  }
  show(tap, true);
  // Reads the city's owner and attacker at the tap, so the operation follows the records of that
  // moment and not those of the last draw.
  onTap(tap, [this] {
    if (cityConfig.isNil()) return;
    auto& d = *getApp().manager<playerdata::PlayerDataMgr>();
    auto city = warCityRecord(d, cityId);
    const bool owned = playerdata::warCountry(d).is(num(city, "countryId"));
    getApp().manager<CampaignMapMgr>()->triggerWarCityOpt(signOperation(owned, num(city, "attackCountry") != 0),
                                                          cityId);
  });
}

// Shows the bubble while the player's treasure record names this city and its small box is not yet
// taken. The collect view is made on first need and kept; later draws only show or hide the box
// around it.
void UIWarCity::drawTreasure() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (!treasureChangeListening) {
    treasureChangeListening = true;
    app::ViewUtil::ListenPlayerDataChange(this, {"wartreasure"}, [this](const core::Value&, const core::Value&) {
      if (!cityConfig.isNil()) drawTreasure();
    });
  }
  engine::Node* box = node("ndBox");
  auto treasure = playerdata::ownRecord(data, "wartreasure", "warPlayerId");
  const bool here = treasure && num(treasure, "cityId") == cityId && num(treasure, "smallIsGet") == 0;
  show(box, here);
  if (!here || !box) return;
  if (!collectView) {
    const core::Value arg(kTreasureLayout);
    collectView = getApp().createView(app::UIEmptyView::kViewName, core::Args(&arg, 1));
    if (collectView) box->addChild(collectView);
  }
  if (collectView)
    onTapSwallowed(app::ViewUtil::BoundNode(*collectView, "collectContainer"), [this] { onTreasureTap(); });
}

// Checks in order that the box's city is not fought over, that the box is not taken and that the
// player has troops there; the first check to fail gives its message and ends the tap. Nothing is
// claimed here: success opens the season view.
void UIWarCity::onTreasureTap() {
  if (cityConfig.isNil()) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto treasure = playerdata::ownRecord(data, "wartreasure", "warPlayerId");
  if (!treasure) return;
  const double boxCity = num(treasure, "cityId");
  if (num(warCityRecord(data, boxCity), "attackCountry") != 0) return badNews("交战中无法领取宝箱");
  if (num(treasure, "smallIsGet") > 0) return badNews("已经领取奖励");
  bool present = false;
  const double smallNum = num(treasure, "smallNum");
  // A tutorial box looks for troops in the city mapped to its number, among the guide armies. That
  // city may differ from the record's cityId, so its fighting state is checked too. With no mapped
  // city, present stays false and the tap ends in the message about troops.
  if (isTutorialBox(smallNum, num(treasure, "status"), num(data.GetPlayerDataOne("player"), "warGuide"))) {
    const auto& list = campaignmap::LogicGlobalDef::War_Guide_Mapping_FirstBoxCityId;
    const std::optional<double> city = firstBoxCity(std::vector<double>(list.begin(), list.end()), smallNum);
    if (city) {
      if (num(warCityRecord(data, *city), "attackCountry") != 0) return badNews("交战中无法领取宝箱");
      core::Table filter;
      filter.set("armyPlayerId", data.m_nPlayerID);
      filter.set("cityId", core::Value(*city));
      filter.set("moveEndTime", core::Value(0));
      present = data.GetPlayerDataAmount("warguidearmy", &filter) > 0;
    }
  } else {
    core::Table filter;
    filter.set("armyPlayerId", data.m_nPlayerID);
    filter.set("cityId", core::Value(boxCity));
    present = data.GetPlayerDataAmount("wararmy", &filter) > 0;
  }
  if (!present) return badNews("需派遣部队到此城，才可开启宝箱");
  const core::Value tab(6);
  app::sceneViews().open("war.season.uiseason", core::Args(&tab, 1));
}

}  // namespace campaignmap
