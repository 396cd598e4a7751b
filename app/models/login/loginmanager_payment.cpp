// Channel payments: the order from the channel's order backend, the SDK's
// pay operation and its answer, and the watch that commits the pending
// temporary orders of the channel that confirms payments in two stages.

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/globalsettings.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "app/models/login/platparam.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "native/platforminterface.hpp"

namespace login {

using namespace detail;
using core::Value;

namespace {

constexpr const char* kMorvant = "morvant";
constexpr const char* kTextOrderFailed = "获取充值订单失败";
// In seconds, the shortest pause between two commits of the same order.
constexpr double kTempPayMinWait = 15;

// The reply's JSON object, or nil when the reply is not one.
Value jsonReply(const Msg& reader) {
  // A missing reader, nothing left to read or a failed read leaves the body empty, which ends as
  // nil like any other text that is no JSON object.
  std::string body;
  if (reader && reader->remaining()) core::guarded([&] { body = reader->ReadString(); });
  return jsonObject(body);
}

// Gives 0 when there is no data manager or the id is nil.
double playerIdOf(app::MyApp& app) {
  auto pd = app.manager<playerdata::PlayerDataMgr>();
  return pd ? pd->m_nPlayerID.numberOr(0) : 0;
}

}  // namespace

// The pause is an eighth of the order's age, but at least 15 seconds: up to an age of 120 it stays
// 15, at 240 it is 30, at 800 it is 100.
double LoginManager::TempPayWait(double ageSeconds) { return std::max(kTempPayMinWait, ageSeconds / 8); }

// Writes into the caller's table, which in Payment is payInfo itself. Currency codes are counted
// up from 1 until currencyInfo finds none, so a gap in the codes would cut off those behind it.
void LoginManager::addRoleFields(core::Table& record) {
  record.set("playerId", Value(playerIdOf(getApp())));
  if (auto cm = getApp().managerIfAny<currency::CurrencyManager>()) {
    for (int code = 1; currency::currencyInfo(code); ++code) {
      record.set("currency_" + std::to_string(code), Value(cm->GetCurrency(code)));
      record.set("currencyName_" + std::to_string(code), Value(cm->GetCurrencyName(code)));
    }
  }
  // Without the soldier feature the fight power is left out.
  auto soldiers = getApp().managerIfAny<soldier::SoldierManager>();
  auto pd = getApp().manager<playerdata::PlayerDataMgr>();
  if (!soldiers || !pd) return;
  double power = 0;
  // The teams are keyed by their ids, which the fight power takes.
  if (auto teams = pd->GetPlayerDataAll("team"))
    teams->forEach([&](const Value& id, const Value&) {
      // Entries whose key is no number cannot name a team and add nothing to the sum.
      if (id.isNumber()) power += soldiers->GetTeamFightPower(id.asNumber());
    });
  record.set("totalFightPower", Value(power));
}

// Fills payInfo in place and may run twice for one purchase. Without a cpOrderId the first pass
// asks the order backend and returns; the reply stores the id and calls this again, and the second
// pass reaches the SDK. A channel with no order endpoint goes to the SDK at once. The early tests
// end the payment silently.
void LoginManager::Payment(const core::Ref<core::Table>& payInfo) {
  if (!payInfo || !IsUsePlatform()) return;
  const std::string channel = platName();
  if (channel.empty()) return;
  const Value payData = app::channelEntry("PLATFORM_PAYDATA", channel);
  if (payData.isNil()) return;
  // An absent status counts as not signed in. The status is held as a number, hence the cast.
  if (!platformInfo.status || *platformInfo.status != static_cast<double>(PlatSta::Sta_PlatLogined)) return;

  // A price of 6 gives 600 cents. A priceCent set by the caller is kept, and a missing price
  // counts as 0.
  if (payInfo->get("priceCent").isNil()) payInfo->set("priceCent", Value(payInfo->get("price").numberOr(0) * 100));
  if (payInfo->get("accountId").isNil()) {
    const double id = playerIdOf(getApp());
    // Keeps the low 31 bits, so the result is never negative and fits a signed 32-bit integer: an
    // id of 2147483653 becomes 5.
    payInfo->set("accountId", Value(static_cast<double>(core::wholeOr<std::int64_t>(std::trunc(id), 0) & 0x7fffffff)));
    // Tied to the missing accountId, so the second pass does not collect the role fields again.
    addRoleFields(*payInfo);
  }
  if (payInfo->get("cpOrderId").isNil()) {
    if (auto url = app::channelEndpoint("PLATFORM_PAYURL", channel)) {
      auto fields =
          ResolvePlatParam(app::channelEntry("PLATFORM_PAYURLPARAM", channel), {payInfo, platformInfo.params});
      // The closure holds its own reference to payInfo, which keeps the table alive until the
      // reply comes.
      DoHttpReq(*url, Value(fields), whileAlive([this, payInfo](int status, const Msg& reader) {
        const Value reply = status == 200 ? jsonReply(reader) : Value();
        const Value result = reply.isTable() ? reply.asTable().get("result") : Value();
        const Value orderId = reply.isTable() ? reply.asTable().get("cpOrderId") : Value();
        if (result == Value(0) && !orderId.isNil()) {
          // Storing the id is what ends the recursion, since the next pass then skips the order
          // request.
          payInfo->set("cpOrderId", orderId);
          payInfo->set("sign", reply.asTable().get("sign"));
          Payment(payInfo);
        } else if (result.isNil() || result == Value(0)) {
          // No answer, no JSON, or an order without its id: ordering
          // again would repeat for ever.
          showToast(kTextOrderFailed, false);
        } else {
          showToast(std::string(kTextOrderFailed) + " " + core::toDisplayText(reply.asTable().get("msg")), false);
        }
      }));
      return;
    }
  }
  lastPlatInfo.payInfo = payInfo;
  // Payments skip the busy check: the SDK queues its own pay screen.
  sendPlatformMsg(PlatOpt::OptTp_Pay, Value(ResolvePlatParam(payData, {payInfo, platformInfo.params})));
}

// Tells the game server of a payment only when the SDK left no error and the channel is the one
// with two-stage confirmation. payInfo must not be null. A productId given as text is parsed, and
// a text with no leading number becomes 0.
void LoginManager::onPayAnswer(const core::Ref<core::Table>& payInfo) {
  if (!platformInfo.lastErr.empty()) return;
  if (platName() != kMorvant) return;
  const Value product = payInfo->get("productId");
  const double productId =
      product.isNumber() ? product.asNumber() : std::strtod(core::toDisplayText(product).c_str(), nullptr);
  const Value fields[] = {Value(productId), Value(payInfo->get("priceCent").numberOr(0))};
  app::MessageDelegate::SendSimpleWaitingMsg(tag::Activity_TempPay, fields, true);
}

// Adds the unfinished temppay records to the queue. tempPayMap holds the ids already queued, so
// running this again over the same records adds nothing, and tempPayAry holds the order in which
// they are handled.
void LoginManager::takeInTempPay() {
  auto pd = getApp().manager<playerdata::PlayerDataMgr>();
  if (!pd) return;
  if (auto rows = pd->GetPlayerDataAll("temppay")) {
    rows->forEach([&](const Value& key, const Value& row) {
      if (!row.isHost() || !key.isNumber()) return;
      auto& r = row.asHost();
      const double id = key.asNumber();
      if (r.member("complete").numberOr(0) != 0 || tempPayMap.count(id)) return;
      TempPayOrder order{id, r.member("orderId"), r.member("money").numberOr(0), r.member("tmplId").numberOr(0)};
      tempPayMap[id] = order;
      tempPayAry.push_back(order);
      // Smallest dataId first, because _checkTempPay works only on the front of the array.
      std::sort(tempPayAry.begin(), tempPayAry.end(),
                [](const TempPayOrder& a, const TempPayOrder& b) { return a.dataId < b.dataId; });
    });
  }
  // False only starts or stops the watch, or drops a finished head; no commit is sent from here.
  _checkTempPay(false);
}

// Handles the head order only. When its record is gone or complete it leaves both containers, and
// the zeroed wait lets the next order follow without a pause. Otherwise, with doReq, the commit is
// sent again and the next wait is set.
void LoginManager::_checkTempPay(bool doReq) {
  if (!tempPayAry.empty()) {
    // A copy, because the erase below removes the element whose dataId is still needed for the
    // map.
    const TempPayOrder head = tempPayAry.front();
    auto pd = getApp().manager<playerdata::PlayerDataMgr>();
    auto rec = pd ? pd->GetPlayerData("temppay", head.dataId) : core::Ref<core::HostObject>();
    if (!rec || rec->member("complete").numberOr(0) == 1) {
      tempPayAry.erase(tempPayAry.begin());
      tempPayMap.erase(head.dataId);
      tempPayCheckTime = 0;
    } else if (doReq) {
      commitTempPay(head);
      const double now = app::serverTime();
      // The age counts from the first commit of this head, not from the order's creation. A new
      // head restarts the clock, so its first wait is 15 seconds.
      if (!tempPayCheckDataId || *tempPayCheckDataId != head.dataId) {
        tempPayCheckDataId = head.dataId;
        tempPayCheckDataTime = now;
      }
      tempPayCheckTime = TempPayWait(now - tempPayCheckDataTime);
    }
  }
  if (!tempPayScheduleId && !tempPayAry.empty()) {
    tempPayCheckTime = 0;
    // The task counts tempPayCheckTime down by the elapsed time. Starting from 0, the first tick
    // with a positive dt already sends a commit.
    tempPayScheduleId = engine::Director::instance().scheduler().schedule(whileAlive([this](float dt) {
                                                                            tempPayCheckTime -= dt;
                                                                            if (tempPayCheckTime < 0)
                                                                              _checkTempPay(true);
                                                                          }),
                                                                          0);
  } else if (tempPayScheduleId && tempPayAry.empty()) {
    stopTempPayTask();
  }
}

// Ends the watch but leaves the queue as it is, so the next _checkTempPay can start it again.
void LoginManager::stopTempPayTask() {
  if (!tempPayScheduleId) return;
  engine::Director::instance().scheduler().unschedule(*tempPayScheduleId);
  tempPayScheduleId.reset();
}

// Asks the channel backend to confirm one order. The order is not dequeued here: a good answer
// only tells the game server, and the order leaves the queue once its temppay record is complete
// or gone. A failed answer needs no handling, because the watch sends the commit again.
void LoginManager::commitTempPay(const TempPayOrder& order) {
  const std::string channel = platName();
  auto url = app::channelEndpoint("PLATFORM_PAYCOMMITURL", channel);
  if (!url) return;
  auto record = core::Table::make();
  record->set("cpOrderId", order.orderId);
  record->set("priceCent", Value(order.money));
  record->set("playerId", Value(playerIdOf(getApp())));
  record->set("productId", core::toDisplayText(Value(order.tmplId)));
  auto fields = ResolvePlatParam(app::channelEntry("PLATFORM_PAYCOMMITPARAM", channel), {record, platformInfo.params});
  // Copied out so the callback does not refer to the order, which may be gone when the reply
  // comes.
  const double dataId = order.dataId;
  DoHttpReq(*url, Value(fields), whileAlive([dataId](int status, const Msg& reader) {
    const Value reply = status == 200 ? jsonReply(reader) : Value();
    // Only the text "0" counts: a number 0 is some other answer.
    if (!reply.isTable() || !(reply.asTable().get("result") == Value("0"))) return;
    const Value fields[] = {Value(dataId)};
    app::MessageDelegate::SendSimpleWaitingMsg(tag::Activity_TempPayComplete, fields, true);
  }));
}

}  // namespace login
