/*
 * Fills the feed rows that carry an action button and turns a press into a request or another
 * view. onUpdate stores the row in data_ and calls the kind's draw(), which also works out flags
 * such as helped_, robbable_ and atLimit_. press() relies on those flags, so a draw has to come
 * first. A refused press ends in a toast from refuse(). The two assist cells share one flow and
 * differ by the AssistKind they return; there a press opens a team picker, whose choice comes back
 * through send().
 */
#include "app/views/alliance/uifeedcells.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancerules.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/alliance/uihelp.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

using app::numberField;
using app::recordField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::show;
using listbits::format;

// Used for the shown figures only; whether a packet is used up is decided by redPacketUsedUp.
constexpr double kRobTimes = team::LogicGlobalDef::Country_RedTotleRobTime;
constexpr const char* kP2PView = "alliance.uip2p";

void setIcon(engine::Node* n, const std::string& name) {
  if (!n) return;
  app::PortraitUtil::IconOptions now;
  now.sync = true;
  app::PortraitUtil::SetIcon(n, core::Value(name), now);
}

// parts / whole as a bar percent; an empty bar for no whole.
void setBar(engine::Node* n, double parts, double whole) {
  // Testing whole first avoids a division by zero. The clamp keeps the bar in range: 7 parts of 5
  // would be 140 and is shown as 100.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(n))
    bar->setPercent(whole > 0 ? static_cast<float>(std::clamp(parts * 100 / whole, 0.0, 100.0)) : 0.0f);
}

void setTitle(engine::Node* n, const char* text) {
  if (auto* bt = dynamic_cast<engine::ui::Button*>(n)) bt->setTitleText(app::Localization::GetDescText(text));
}

}  // namespace

// ---- shared

void FeedActionCell::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Optional callback for reloading the feed; it is tested with isCallable before use.
  refresh_ = core::arg(args, 0);
  app::nodebits::onTap(bound(*this, "btnAction"), [this] { press(); });
}

void FeedActionCell::onUpdate(const core::Value& cellData) {
  // Stored before draw(), which takes no argument and reads data_. The same cell can be given
  // another row, so each draw has to set its flags and visibility both ways, not just switch them
  // on.
  data_ = recordField(cellData, "data");
  setContentSize({UIMainCommunicate::kListWidth, kHeight});
  draw();
}

void FeedActionCell::drawHead(const char* icon, double officeId, const std::string& name) {
  setIcon(bound(*this, "nodeIcon"), icon);
  // Stays empty for id 0, without an office manager or for an unknown id, and the icon is then
  // hidden. Otherwise an icon field of 3 gives "nation/servant3".
  core::Value office;
  if (officeId != 0)
    if (auto offices = getApp().managerIfAny<campaignmap::OfficeMgr>())
      office = offices->getOfficeTmpl(core::Value(officeId));
  engine::Node* officeIcon = bound(*this, "iconOffice");
  show(officeIcon, office.isTable());
  if (office.isTable()) setIcon(officeIcon, "nation/servant" + core::toDisplayText(recordField(office, "icon")));
  app::nodebits::setText(bound(*this, "labelName"), name);
}

// grey_ only records the look. The press() methods do not read it but run their own checks, which
// is how a grey button can still name its reason.
void FeedActionCell::setGrey(bool grey) {
  grey_ = grey;
  app::nodebits::grey(bound(*this, "btnAction"), grey);
}

void FeedActionCell::refuse(const std::string& text) {
  app::toasts().show(app::Localization::GetDescText(text), false);
}

// ---- help

void UINodeHelp::draw() {
  const double me = listbits::playerId(getApp());
  drawHead(UIHelpNode::kHammer, numberField(data_, "helpPlayerWorkId"), textField(data_, "helpPlayerName"));
  // One row per help given to this request, so the row count is the progress. The count and the
  // own-help flag are kept for failing().
  const Records helps = helpsOf(getApp(), numberField(data_, "dataId"));
  helps_ = static_cast<double>(helps.size());
  helped_ =
      std::any_of(helps.begin(), helps.end(), [me](const Record& h) { return numberField(h, "helpPlayerId") == me; });
  const double wanted = numberField(data_, "helpTotleAmount");
  const core::Value building = getApp().manager<city::CityMgr>()->GetBuildingTmpl(numberField(data_, "helpBuilding"));
  format(bound(*this, "labelInfo"), {core::Value(textField(building, "name")), recordField(data_, "helpBuildLv")});
  setBar(bound(*this, "barProgress"), helps_, wanted);
  format(bound(*this, "labelAmount"), {core::Value(helps_), core::Value(wanted)});
  // Has to follow the assignments of helps_ and helped_, which failing() reads.
  setGrey(!failing().empty());

  // The row leaves the feed once the building is done: one refresh on the
  // frame after the server time passes the end.
  expired_ = false;
  // The end time is captured by value, so the update compares against the request drawn here. The
  // comparison is strict: with an end of 100, nothing happens at 100 and the refresh is asked for
  // at the first update after it.
  const double end = numberField(data_, "endTime");
  scheduleUpdate([this, end](float) {
    if (expired_ || !(app::serverTime() > end)) return;
    // Set before the call so that later updates return early; the next draw() clears it again.
    expired_ = true;
    // The delayed call holds its own copy of the callback and not the cell, so it does not depend
    // on the cell still being there.
    if (refresh_.isCallable()) app::ViewUtil::CallLater([refresh = refresh_] { refresh.callableRef()->call({}); });
  });
}

// Gives the first reason that blocks helping, or "" if there is none; the order decides which
// message the player sees. With 5 helps wanted, the fifth one makes it kFull. The server time is
// read on each call, so a press can find the building done although the button was drawn active.
std::string UINodeHelp::failing() const {
  if (numberField(data_, "helpPlayerId") == listbits::playerId(getApp())) return kOwn;
  if (helped_) return kHelped;
  if (helps_ >= numberField(data_, "helpTotleAmount")) return kFull;
  if (numberField(data_, "endTime") < app::serverTime()) return kDone;
  return "";
}

void UINodeHelp::press() {
  if (const std::string why = failing(); !why.empty()) return refuse(why);
  app::sendWaiting(*this, native::MSG_TAG::Country_HelpMember,
                   {recordField(data_, "helpPlayerId"), recordField(data_, "dataId")}, [](const std::string& error) {
                     // Captures nothing: refuse() is static, so the answer can be shown without
                     // touching the cell.
                     if (error.empty())
                       app::toasts().show(app::Localization::GetDescText(kContribution, 1), true);
                     else
                       refuse(error);
                   });
}

// ---- red packet

void UINodeRed::draw() {
  const double me = listbits::playerId(getApp());
  drawHead("other/redpack", numberField(data_, "sendPlayerWorkId"), textField(data_, "sendPlayerName"));
  // One row per share taken; the same rows tell whether the player already has one.
  const Records takes = listbits::mirrorRows(getApp(), "countryRedTaken", "countryRedId", numberField(data_, "dataId"));
  const double taken = static_cast<double>(takes.size());
  const bool mine =
      std::any_of(takes.begin(), takes.end(), [me](const Record& t) { return numberField(t, "takePlayerId") == me; });
  const bool soldOut = redPacketUsedUp(taken);
  show(bound(*this, "labelRobOut"), soldOut);
  show(bound(*this, "labelAmount"), !soldOut);
  if (!soldOut) format(bound(*this, "labelAmount"), {core::Value(taken), core::Value(kRobTimes)});
  setBar(bound(*this, "barProgress"), taken, kRobTimes);
  show(bound(*this, "labelHaveGet"), mine);
  // Decides both the button's title and what press() does: take a share, or just open the record.
  robbable_ = !mine && !soldOut;
  setTitle(bound(*this, "btnAction"), robbable_ ? kRob : kRecord);
  // Never grey, since a press has something to do in both states.
  setGrey(false);
}

void UINodeRed::press() {
  // Captured by value so that the late reply opens the record of the packet that was pressed,
  // whatever row the cell shows by then.
  const core::Value packet = data_;
  auto openRecord = [packet] { app::sceneViews().open(UIRedRecord::kViewName, core::Args(&packet, 1)); };
  // Nothing left to take for this player, so the record opens without a request.
  if (!robbable_) return openRecord();
  const core::Value id = recordField(data_, "dataId");
  // Whatever the reply says, the record shows whether a share came.
  auto reply = core::function([openRecord](core::Args) {
    openRecord();
    return core::Value();
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Country_RedRob, core::Args(&id, 1), true,
                                             core::Value(reply));
}

// ---- investment

void UINodeInvest::draw() {
  // Passes 0 to leave out the office icon; the borrower's post is written as text in labelTitle
  // instead.
  drawHead("other/invest", 0, textField(data_, "borrowPlayerName"));
  const double work = numberField(data_, "borrowPlayerWorkId");
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  app::nodebits::setText(bound(*this, "labelTitle"), war && work > 0 ? war->GetCountryWorkName(work) : "");
  // Empty if the field is not a whole number that fits an int. The currency name is then left
  // blank, and press() stops without sending.
  const std::optional<int> type = core::wholeIn<int>(numberField(data_, "borrowType"));
  auto currencies = getApp().managerIfAny<currency::CurrencyManager>();
  format(bound(*this, "labelInfo"),
         {recordField(data_, "borrowAmt"), core::Value(currencies && type ? currencies->GetCurrencyName(*type) : "")});
  // The same two conditions that press() tests first. The purse is not part of it, so an active
  // button can still be turned down for lack of funds.
  setGrey(numberField(data_, "borrowPlayerId") == listbits::playerId(getApp()) ||
          numberField(data_, "lendPlayerId") != 0);
}

void UINodeInvest::press() {
  const double me = listbits::playerId(getApp());
  if (numberField(data_, "borrowPlayerId") == me) return refuse(kOwn);
  if (numberField(data_, "lendPlayerId") != 0) return refuse(kLent);
  const std::optional<int> type = core::wholeIn<int>(numberField(data_, "borrowType"));
  // The type is tested first because CheckCost dereferences it. The player lends the money, so the
  // own purse has to cover the borrowed amount.
  if (!type || !getApp()
                    .manager<cost::CostMgr>()
                    ->CheckCost(cost::CostType::Currency, *type, numberField(data_, "borrowAmt"), true)
                    .first)
    return;
  // Lender, borrower, then the id of the loan row.
  const core::Value fields[] = {core::Value(me), recordField(data_, "borrowPlayerId"), recordField(data_, "dataId")};
  // Handled even when the row has left the feed by then.
  auto reply = app::errorTextReply([](const std::string& error) {
    if (!error.empty()) return refuse(error);
    app::toasts().show(app::Localization::GetDescText(kDone), true);
    app::sceneViews().open(kP2PView);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Country_BorrowLend, core::Args(fields, 3), true,
                                             core::Value(reply));
}

// ---- assists

const AssistKind& UINodeAssistDef::kind() const {
  // Built once and returned by reference. The values are matched by position with the fields of
  // AssistKind, and most are plain strings, so two swapped ones would still compile and read the
  // wrong field.
  static const AssistKind k{"guildraiddefinvite",
                            "defPlayerId",
                            "defPlayerName",
                            "defPlayerTitle",
                            "assistDefenceTimes",
                            "已经超过协防次数上限",
                            native::MSG_TAG::Raid_AssistDefend};
  return k;
}

const AssistKind& UINodeAssistRaid::kind() const {
  static const AssistKind k{"guildraidinvite",
                            "raidPlayerId",
                            "raidPlayerName",
                            "raidPlayerTitle",
                            "assistDispatchTimes",
                            "已经超过助攻次数上限",
                            native::MSG_TAG::Raid_AssistDispatch};
  return k;
}

void UINodeAssist::draw() {
  const AssistKind& k = kind();
  const double me = listbits::playerId(getApp());
  drawHead(UIHelpNode::kHammer, 0, textField(data_, k.callerName));
  app::nodebits::setText(bound(*this, "labelTitle"), textField(data_, k.callerTitle));
  // Without a raid record (or an embassy template) the server decides.
  const Records raid = listbits::mirrorRows(getApp(), "raid", "raidPlayerId", me);
  const core::Value embassy = getApp().manager<city::CityMgr>()->GetEmbassyTmpl();
  // One field name serves both sides: the raid record holds the times used, the embassy template
  // the times allowed. With 3 allowed, 2 used passes and 3 used is the limit. The emptiness test
  // must come before front().
  atLimit_ = !raid.empty() && embassy.isTable() && numberField(raid.front(), k.count) >= numberField(embassy, k.count);
  setGrey(numberField(data_, k.callerId) == me || atLimit_);
}

void UINodeAssistRaid::draw() {
  // The shared part draws the head, title and grey state; only the target line is added for a
  // raid.
  UINodeAssist::draw();
  format(bound(*this, "labelInfo"),
         {recordField(data_, "targetPlayerGuildTinyName"), recordField(data_, "targetPlayerName")});
}

void UINodeAssist::press() {
  const AssistKind& k = kind();
  if (numberField(data_, k.callerId) == listbits::playerId(getApp())) return refuse(UINodeHelp::kOwn);
  // Taken from the last draw(), not worked out again.
  if (atLimit_) return refuse(k.limitText);
  auto idle = core::Table::make();
  double n = 0;
  // Collects the idle teams for the picker. n is raised before each insert, so the table's keys
  // run from 1 without gaps, and a final 0 means there is nothing to pick from.
  for (const Record& t : listbits::mirrorRows(getApp(), "team"))
    if (team::LogicGlobalDef::RootStatus(numberField(t, "status")) == team::LogicGlobalDef::TEAM_STATUS_IDLE)
      idle->set(++n, core::Value(t));
  if (n == 0) return refuse(kNoIdle);
  // The counted reference keeps the cell alive while the picker is open. A bare this could dangle
  // if the feed dropped the row before a team was chosen.
  core::Ref<engine::Node> self(this);
  const core::Value pick(core::function([self](core::Args a) {
    // The reference is held as a plain node, hence the cast to reach send(). The picker hands back
    // the team's row, of which only the id is needed.
    if (auto* cell = dynamic_cast<UINodeAssist*>(self.get())) cell->send(numberField(core::arg(a, 0), "dataId"));
    return core::Value();
  }));
  const core::Value args[] = {core::Value(idle), pick};
  app::sceneViews().open(kPicker, core::Args(args, 2));
}

// Called with the picked team's id. Only a failure is reported; success shows nothing here.
void UINodeAssist::send(double teamId) {
  const double me = listbits::playerId(getApp());
  app::sendWaiting(*this, kind().request, {core::Value(me), core::Value(teamId), recordField(data_, "dataId")},
                   [](const std::string& error) {
                     if (!error.empty()) refuse(error);
                   });
}

// Makes the cells known under their view names. UINodeAssist is left out because it is abstract;
// its two subclasses are registered instead.
void registerFeedCells() {
  app::registerView<UINodeHelp>(UINodeHelp::kViewName);
  app::registerView<UINodeRed>(UINodeRed::kViewName);
  app::registerView<UINodeInvest>(UINodeInvest::kViewName);
  app::registerView<UINodeAssistDef>(UINodeAssistDef::kViewName);
  app::registerView<UINodeAssistRaid>(UINodeAssistRaid::kViewName);
}

}  // namespace alliance
