/*
 * Shows one war city and starts the contest for its castellan post. Creation draws what the
 * mirrored records and templates already hold, then asks the server for the fief count, whose
 * reply redraws the city part. Changes to the city, castellan and player records each redraw their
 * own part. A tap on the castellan button passes through the fief check and, if the player holds
 * another city's post, a question, before the line-up view opens with the opponent's hero. The row
 * class at the end draws one joiner with an army.
 */
#include "app/views/war/uiwarcitydetail.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/castellanrules.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/citykit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
using campaignmap::CampaignMapMgr;

namespace {

constexpr core::LogDomain kLog("war");

// A null node or one that is not a loading bar is passed over, as the cast then gives null.
void setPercent(engine::Node* bar, double percent) {
  if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar)) b->setPercent(static_cast<float>(percent));
}

}  // namespace

void UIWarCityDetail::onCreate(core::Args args) {
  parent_ = parentArg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  onClick(bound(*this, "btClose"), [this] { close(); });
  const core::Value tmpl = war.GetWarMapTmpl(cityId);
  if (engine::Node* icon = bound(*this, "ndIcon")) {
    app::PortraitUtil::SetIcon(icon, core::Value("#" + app::textField(war.GetCityConfig(cityId), "icon")));
    war.SetWarCityIconScale(cityId, *icon);
  }
  fillText(bound(*this, "lbName"), {app::recordField(tmpl, "name"), app::recordField(tmpl, "level")});
  fillText(bound(*this, "lbForce"), {core::Value(app::numberField(tmpl, "force"))});

  drawCity();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcity"},
                                        [this](const core::Value&, const core::Value&) { drawCity(); });
  // The block has to exist before the listener below is set, because the listener uses it
  // unchecked.
  block_.emplace(*this, cityId, app::numberField(tmpl, "achieve"), currency::CURRENCY_TYPE::Achieve);
  block_->draw();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcastellan"},
                                        [this](const core::Value&, const core::Value&) { block_->draw(); });

  // The wrapper ties the reply to this view, which the handler needs since it uses this. The reply
  // holds an error text, followed by the count when that text is empty.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            native::ReplyReader r(a);
                                            const std::string error = r.text();
                                            const double count = error.empty() ? r.number() : 0;
                                            // Checked after the reads and before the values are
                                            // used, so a malformed reply is logged and changes
                                            // nothing.
                                            if (!r.ok()) {
                                              kLog.error("the fief count is refused: %s", r.error().c_str());
                                              return core::Value();
                                            }
                                            // A refusal keeps the count: nothing to tell.
                                            if (!error.empty()) return core::Value();
                                            // The count has to be stored before the redraw, which
                                            // takes its power bar from it.
                                            fiefCount = count;
                                            drawCity();
                                            return core::Value();
                                          }));
  const core::Value field(cityId);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ReqPublicBuild, core::Args(&field, 1), true,
                                             core::Value(reply));
  // Sent with no reply handler, so nothing in this view waits for it.
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_VisitCity, core::Args(&field, 1));

  // Noted once: a fief opened meanwhile counts from the next opening.
  hasFief_ = static_cast<bool>(campaignmap::recordWhere(data, "warplyPowerCity", "cityId", core::Value(cityId)));
  if (engine::Node* bt = bound(*this, "btCastellan")) {
    // The grey is a look only: the tap stays wired, and challenge then tells the player why it is
    // refused.
    if (!hasFief_) app::ColorUtil::GrayNode(*bt, true);
    onTap(bt, [this] { challenge(); });
  }
  drawShadow();
  // Whether phantoms are barred can change with the player's record, so the button is greyed or
  // restored on each change.
  app::ViewUtil::ListenPlayerDataChange(this, {"player"},
                                        [this](const core::Value&, const core::Value&) { drawShadow(); });
  onTap(bound(*this, "btShadow"), [this] { shadow(); });
  // Done last, when the content is drawn and the taps are wired.
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Run at creation, on city record changes and when the fief count arrives, so it reads its sources
// anew each time. Current durability and team count come from the city record, the maximum from
// the template.
void UIWarCityDetail::drawCity() {
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Ref<core::HostObject> rec = campaignmap::warCityRecord(data, cityId);
  const double durable = app::numberField(rec, "durable");
  const double maxDurable = app::numberField(war.GetWarMapTmpl(cityId), "durable");
  setPercent(bound(*this, "pgDurable"), campaignmap::barPercent(durable, maxDurable));
  fillText(bound(*this, "lbDurable"), {core::Value(durable), core::Value(maxDurable)});

  const double offered = app::numberField(war.GetWarCityBuildingPowerTmpl(cityId), "allpowernum");
  // An offer at or above the limit constant means there is no cap: the plain layout replaces the
  // bar, and no share is worked out.
  const bool noLimit = offered >= kNoLimit;
  show(bound(*this, "lyPower"), !noLimit);
  show(bound(*this, "lyPowerNoLimit"), noLimit);
  if (!noLimit) {
    // Public builds add to the template's offer. An offer of 300 with builds adding 50 gives a
    // maximum of 350, and a count of 70 then fills a fifth of the bar.
    const double max = offered + war.SumWarCityPublicBuild(cityId, 5, "amount");
    setPercent(bound(*this, "pgPower"), campaignmap::barPercent(fiefCount, max));
    fillText(bound(*this, "lbPower"), {core::Value(fiefCount), core::Value(max)});
  }
  // The army shown is the city's own troops plus those its public builds add.
  fillText(bound(*this, "lbArmyAmt"),
           {core::Value(war.GetCityNpcAmount(cityId) + war.SumWarCityPublicBuild(cityId, 1, "armyAmt"))});
  fillText(bound(*this, "lbArmyLv"), {core::Value(war.GetCityNpcLv(cityId))});
  fillText(bound(*this, "lbPlayerArmyAmt"), {core::Value(app::numberField(rec, "teamAmt"))});
}

// Decides whether the player may go on and whether to ask first, then leaves the rest to
// startChallenge.
void UIWarCityDetail::challenge() {
  if (!hasFief_) return badNews("领主才能争夺城主");
  app::MyApp& app = getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  const double other = app::numberField(playerdata::ownRecord(data, "warjoiner", "warPlayerId"), "castellanCityId");
  // 0 means no post is held. A castellan of city 7 who opens city 9 is asked first; one who opens
  // city 7 goes straight on, as there is no other post to give up.
  if (other == 0 || other == cityId) return startChallenge();
  const std::string name = app::textField(app.manager<CampaignMapMgr>()->GetWarMapTmpl(other), "name");
  // The buttons are swapped: staying is the confirm, giving up the cancel.
  app::alerts().confirm("确定放弃先前占领的" + name + "城的城主吗", {},
                        app::ViewUtil::SafeAckFunc(this, [this] { startChallenge(); }), std::string("再想想"),
                        std::string("确定放弃"));
}

// Picks the opponent by who holds the post: the garrison (kind 1), the player, for whom nothing
// happens, or another player (kind 2). The garrison is tested first, so the other two cases deal
// with a player's hold.
void UIWarCityDetail::startChallenge() {
  app::MyApp& app = getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  auto& war = *app.manager<CampaignMapMgr>();
  const core::Ref<core::HostObject> castellan = campaignmap::castellanOf(data, cityId);
  core::Value hero;
  double kind = 1;
  if (campaignmap::garrisonHolds(castellan)) {
    hero = garrisonHero(app, cityId);
  } else if (app::numberField(castellan, "armyPlayerId") == data.m_nPlayerID.numberOr(0)) {
    return;
  } else {
    // The protection end itself is no longer protected: with an end of 500 the fight is refused at
    // 499 and allowed at 500.
    if (serverNow() < campaignmap::castellanProtectEnd(app::numberField(castellan, "endTime")))
      return badNews("保护期内无法争夺");
    hero = campaignmap::castellanHeroData(campaignmap::castellanFaceTeam(data, castellan));
    kind = 2;
  }
  war.SetFightHero(hero, core::Value(cityId));
  // Handed to the line-up view as its last argument. Calling it closes this view, and the wrapper
  // ties it to this view's life.
  const core::Value back(app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) {
                                                      close();
                                                      return core::Value();
                                                    })));
  const core::Value args[] = {hero, core::Value(cityId), core::Value(kind), back};
  app::sceneViews().open(kLineUpView, core::Args(args, 4));
}

// The state is passed as a flag, so the same call both greys the button and restores it.
void UIWarCityDetail::drawShadow() {
  if (engine::Node* bt = bound(*this, "btShadow")) app::ColorUtil::GrayNode(*bt, phantomsBarred(getApp()));
}

void UIWarCityDetail::shadow() { openShadow(getApp(), cityId); }

void UIWarCityDetail::close() { closePopup(*this); }

void UIWarCityDetailNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// Fills the row from an entry that pairs a joiner with an army. The title depends on the level of
// the joiner's country, so that is looked up first.
void UIWarCityDetailNode::onUpdate(const core::Value& entry) {
  app::MyApp& app = getApp();
  auto& war = *app.manager<CampaignMapMgr>();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  const core::Value joiner = app::recordField(entry, "joiner");
  const core::Value army = app::recordField(entry, "army");
  const double countryLevel = app::numberField(
      campaignmap::recordWhere(data, "warcountry", "countryId", app::recordField(joiner, "countryId")), "level");
  // The lambda lets the title lookup fetch the work list of whichever country level it needs.
  const std::optional<campaignmap::WorkTitle> title = campaignmap::workTitleOf(
      app::numberField(joiner, "workId"), countryLevel,
      [&war](double level) { return app::recordField(war.GetCountryWorkTmpl(level), "work"); });
  if (title) setText(bound(*this, "lbTitle"), title->name);
  // An icon number of 3 gives "nation/noble3". With no title, or one whose icon is not a number,
  // the row falls back to "nation/noble1", while the title label keeps its text.
  const std::string icon = title && title->icon.isNumber() ? core::formatNumber(title->icon.asNumber()) : "1";
  app::PortraitUtil::SetIcon(bound(*this, "ndIcon"), core::Value("nation/noble" + icon));
  fillText(bound(*this, "labelLevel"), {app::recordField(joiner, "name"), app::recordField(joiner, "level")});
  const core::Value hero = app.manager<hero::HeroManager>()->GetHeroTemplate(app::numberField(army, "heroTmplId"));
  // With no template for the army's hero the label is left as it was.
  if (!hero.isNil())
    fillText(bound(*this, "labelDevote"), {app::recordField(hero, "name"), app::recordField(army, "fightPower")});
  // Exactly one of the two backgrounds shows, which marks the player's own army in the list.
  const bool mine = app::numberField(army, "armyPlayerId") == data.m_nPlayerID.numberOr(0);
  show(bound(*this, "bgSelf"), mine);
  show(bound(*this, "bgOther"), !mine);
}

// The row is registered under its own name beside the view, so it can be created separately.
void registerUIWarCityDetail() {
  app::registerView<UIWarCityDetail>(UIWarCityDetail::kViewName);
  app::registerView<UIWarCityDetailNode>(UIWarCityDetailNode::kViewName);
}

}  // namespace war
