/*
 * Draws the season's daily devote ranking from a list that is kept for a limited time. redraw asks
 * for a new list when there is none or the old one has expired, yet goes on drawing what it has;
 * the reply stores the new list and calls redraw again. Changes to warjoiner or wartime also lead
 * to redraw. The own reward and those of the top slots are filled by the same method, from the war
 * manager's templates.
 */
#include "app/views/war/season/uiseasondailyrank.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/war/season/uiseasontarget.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace warseason {

using namespace app::nodebits;

void UISeasonDailyRank::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warjoiner", "wartime"},
                                        [this](const core::Value&, const core::Value&) { redraw(); });
  onClick(bound(*this, "btDevote"), [this] {
    // A tap does nothing until the first list has arrived.
    if (list_) openRewardRank(getApp(), 2, *list_);
  });
  redraw();
}

void UISeasonDailyRank::request() {
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            std::optional<std::vector<DevoteRow>> rows = rankingReply(a, true);
                                            // A reply without usable rows leaves the list and its
                                            // expiry as they were, so the next redraw asks again
                                            // if they are still missing or too old.
                                            if (!rows) return;
                                            list_ = devoteList(std::move(*rows), ownRow(getApp()));
                                            // The new expiry must be set before redraw, which
                                            // would otherwise find the list expired and send
                                            // another request at once.
                                            expiry_ = war::serverNow() + kRankingSeconds;
                                            redraw();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ReqDevoteRank, {}, true, core::Value(reply));
}

void UISeasonDailyRank::redraw() {
  const double now = war::serverNow();
  if (!list_ || now > expiry_) request();
  // Without a list or an own rank, kOwnRank stands in, both for this text and for choosing the
  // reward at the end.
  setText(bound(*this, "lbRank"), list_ && list_->ownRank ? core::formatNumber(*list_->ownRank) : rankText(kOwnRank));
  core::Ref<core::HostObject> joiner =
      playerdata::ownRecord(*getApp().manager<playerdata::PlayerDataMgr>(), "warjoiner", "warPlayerId");
  setText(bound(*this, "lbDevote"), core::formatNumber(app::numberField(joiner, "devote")));

  for (int k = 1; k <= kTopSlots; ++k) {
    engine::Node* slot = bound(*this, "lyCar", k);
    // Only received entries fill the top: the own row appended is not one.
    const bool has = list_ && static_cast<std::size_t>(k) <= list_->received;
    // With two entries received and the own row appended as a third, the third slot stays hidden.
    // The same test keeps the row index below in range.
    show(slot, has);
    if (has && slot) fillTop(*slot, list_->rows[static_cast<std::size_t>(k) - 1]);
  }

  if (engine::Node* time = bound(*this, "lbTime")) {
    target_ = dailyRankTarget(now, war::midnightOf(now));
    app::TimeUtil::SetTimeCountDown(*time, {}, target_);
  }
  fillRewards(*this, list_ && list_->ownRank ? *list_->ownRank : kOwnRank);
}

// The rank selects a template and the season's state selects one of its two drop lists:
// secdropList while warStatus is 2, dropList otherwise. The holder is the page itself for the own
// reward, or one top slot.
void UISeasonDailyRank::fillRewards(engine::Node& holder, double rank) {
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value band = war ? war->GetWarDevoteRankTmpl(2, rank) : core::Value();
  core::Ref<core::HostObject> season = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("wartime");
  const bool second = app::numberField(season, "warStatus") == 2;
  war::fillRewardSlots(getApp(), holder, war::rewardsOf(app::recordField(band, second ? "secdropList" : "dropList")),
                       "imgQuality");
}

void UISeasonDailyRank::fillTop(engine::Node& slot, const DevoteRow& row) {
  if (engine::Node* level = bound(slot, "lbLevel")) {
    const core::Value v[] = {core::Value(row.name), core::Value(row.level)};
    app::ViewUtil::SetLocalString(level, core::Args(v, 2));
  }
  if (engine::Node* devote = bound(slot, "lbDevote")) {
    const core::Value v(row.devote);
    app::ViewUtil::SetLocalString(devote, core::Args(&v, 1));
  }
  // The reward follows the rank stored in the row, not the slot's position.
  fillRewards(slot, row.rank);
  auto heroes = getApp().managerIfAny<hero::HeroManager>();
  const std::vector<engine::Node*> heroSlots = boundList(slot, "lyHero");
  for (std::size_t j = 0; j < heroSlots.size(); ++j) {
    engine::Node* h = heroSlots[j];
    const core::Value tmpl =
        heroes && j < row.heroes.size() ? heroes->GetHeroTemplate(row.heroes[j].first) : core::Value();
    // A hero without a template is not shown.
    show(h, tmpl.isTable());
    // Past this point the template is a table, which happens only when j is within the row's
    // heroes, so reading the star count below stays in range.
    if (!h || !tmpl.isTable()) continue;
    if (engine::Node* quality = bound(*h, "imgQuality"))
      app::QualityUtil::SetQuality(*quality, app::numberFieldIf(tmpl, "quality"));
    const double stars = row.heroes[j].second;
    // A hero with 0 stars hides the star node; the label is written all the same.
    show(bound(*h, "ndStar"), stars > 0);
    setText(bound(*h, "lbStar"), core::formatNumber(stars));
    app::PortraitUtil::SetIcon(bound(*h, "ndIcon"),
                               core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "icon"))));
  }
}

void registerSeasonDailyRank() { app::registerView<UISeasonDailyRank>(UISeasonDailyRank::kViewName); }

}  // namespace warseason
