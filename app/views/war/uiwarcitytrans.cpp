/*
 * Shows the player's base city beside the target and sends the move on request. Creation draws the
 * two cards, then the cooldown, and opens the popup last. The cooldown display calls itself again
 * when its countdown ends, so the dialog turns ready without being reopened. The move button
 * checks the cooldown afresh, sends the message and closes at once without waiting for a reply.
 */
#include "app/views/war/uiwarcitytrans.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

void UIWarCityTrans::onCreate(core::Args args) {
  parent_ = parentArg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { close(); });
  onClick(bound(*this, "btTrans"), [this] { onTrans(); });
  auto joiner = playerdata::ownRecord(*getApp().manager<playerdata::PlayerDataMgr>(), "warjoiner", "warPlayerId");
  // Card 1 is the home city named by the map manager; when that gives no number, the city in the
  // player's own "warjoiner" record is used.
  drawCard(1, getApp().manager<campaignmap::CampaignMapMgr>()->GetPlayerHomeCityId().numberOr(
                  app::numberField(joiner, "cityId")));
  drawCard(2, cityId);
  drawCooldown();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIWarCityTrans::drawCard(int card, double city) {
  engine::Node* node = bound(*this, "city", card);
  if (!node) return;
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  // Looked up inside the card. The dialog has an "ndIcon" of its own, which drawCooldown uses for
  // the hourglass.
  if (engine::Node* icon = bound(*node, "ndIcon")) {
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    // The config names the whole file: no extension is added.
    app::PortraitUtil::SetIcon(icon, core::Value("#" + app::textField(war.GetCityConfig(city), "icon")), o);
  }
  const core::Value tmpl = war.GetWarMapTmpl(city);
  const core::Value v[] = {core::Value(app::textField(tmpl, "name")), core::Value(app::numberField(tmpl, "level"))};
  setFormat(bound(*node, "cityName"), core::Args(v, 2));
  show(bound(*node, "lyRes"), false);
}

// Read from the player's record on every call and not cached, so a cooldown that changes while the
// dialog is open counts in the next check.
double UIWarCityTrans::moveCdTime() const {
  auto joiner = playerdata::ownRecord(*getApp().manager<playerdata::PlayerDataMgr>(), "warjoiner", "warPlayerId");
  return app::numberField(joiner, "moveCdTime");
}

void UIWarCityTrans::drawCooldown() {
  engine::Node* time = bound(*this, "lbTime");
  engine::Node* icon = bound(*this, "ndIcon");
  const double until = moveCdTime();
  // Both are times on the server's clock, and the comparison is strict: an end of 1000 is still
  // cooling at 990 and over at 1000.
  const bool cooling = until > serverNow();
  show(time, cooling);
  show(bound(*this, "lbTitle"), !cooling);
  if (icon) {
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    app::PortraitUtil::SetIcon(icon, cooling ? core::Value(kCooldownIcon) : core::Value(), o);
  }
  if (!time) return;
  // When the countdown ends, drawCooldown runs again and reads the record anew; once the time has
  // passed it takes the other branch, which stops the timer and brings the title back.
  if (cooling)
    app::TimeUtil::SetTimeCountDown(*time, std::string("hh:mm:ss"), until,
                                    app::ViewUtil::SafeAckFunc(this, [this] { drawCooldown(); }));
  else
    app::TimeUtil::StopTimeCountDown(*time);
}

void UIWarCityTrans::onTrans() {
  // The same strict test as in drawCooldown, so the button refuses just while the countdown
  // applies. The dialog stays open after a refusal.
  if (moveCdTime() > serverNow()) {
    app::toasts().show(app::Localization::GetDescText(kCooldownText), false);
    return;
  }
  const core::Value field(cityId);
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_MoveCity, core::Args(&field, 1));
  close();
}

void UIWarCityTrans::close() { app::SecondaryView::CloseSecondaryView(getParent(), this); }

void registerUIWarCityTrans() { app::registerView<UIWarCityTrans>(UIWarCityTrans::kViewName); }

}  // namespace war
