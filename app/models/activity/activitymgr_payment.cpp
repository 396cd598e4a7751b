// Payment templates and the purchase flow: the templates of
// "config/payment/payment.json" by kind, prices in the channel's currency,
// and the way from a buy button through the confirmation to the login
// manager's channel payment. The client grants nothing: the server credits
// a purchase and pushes the changed records.

#include <algorithm>
#include <limits>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/platparam.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/data_error.hpp"
#include "core/json.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace {

const core::LogDomain kLog("activity");

constexpr const char* kTextConfirm = "是否确认花费{1}{2}购买{3}";
constexpr const char* kTextBuy = "确定购买";
constexpr const char* kTextCancel = "取消";

using PT = ACTIVITY_PAYMENT_TYPE;

// A template's id when it is a whole number from 1.
std::optional<std::int64_t> idOf(const core::Value& tmpl) {
  // The cap of 2^40 keeps the id exactly representable as a double, so the map key that
  // readPayments makes from it loses nothing. A missing, fractional or out-of-range id gives none.
  return core::wholeIn<std::int64_t>(app::recordField(tmpl, "id"), {1, std::int64_t{1} << 40});
}

// Templates without a valid id get the largest key and go to the end. The sort is stable, so these
// and templates with equal ids stay in the order they had before.
void sortById(std::vector<core::Value>& list) {
  std::stable_sort(list.begin(), list.end(), [](const core::Value& a, const core::Value& b) {
    return idOf(a).value_or(std::numeric_limits<std::int64_t>::max()) <
           idOf(b).value_or(std::numeric_limits<std::int64_t>::max());
  });
}

std::string decimal(double n) { return core::toDisplayText(core::Value(n)); }

}  // namespace

// Appends to the card and purchase lists without clearing them, so both must be empty when it
// runs. If the file can't be read or parsed, it logs the reason and leaves the templates as they
// were.
void ActivityManager::readPayments() {
  const std::optional<std::string> text = reader_(kPaymentFile);
  if (!text) {
    kLog.printError("can't read the table \"%s\"", kPaymentFile);
    return;
  }
  auto doc = core::readJson(*text, kPaymentFile);
  if (!doc) {
    kLog.printError("%s", doc.errorText().c_str());
    return;
  }
  const core::Value& root = doc->root;
  // Length and size differ when there are keys outside the sequence 1 to length, so such a table
  // is refused whole. An empty table passes and adds nothing.
  if (!root.isTable() || root.asTable().length() != root.asTable().size()) {
    kLog.printError("%s: expected an array of payment templates", kPaymentFile);
    return;
  }
  for (std::size_t i = 1; i <= root.asTable().length(); ++i) {
    const core::Value tmpl = root.asTable().get(static_cast<double>(i));
    if (!tmpl.isTable()) {
      kLog.printError("%s: [%zu]: expected a payment template, found %s", kPaymentFile, i, core::describeKind(tmpl));
      continue;
    }
    // A template without a valid id can't be looked up by id but is still sorted by kind below.
    // When an id repeats, the later template replaces the earlier one in this map, while the card
    // and purchase lists keep both.
    if (const auto id = idOf(tmpl)) m_paymentTmpl[static_cast<double>(*id)] = tmpl;
    const double kind = app::numberField(tmpl, "type");
    // There is a single slot for the growth plan, so the last template of that kind wins.
    if (kind == PT::PayType_GrowPlan)
      m_growupTmplate = tmpl;
    else if (kind == PT::PayType_Monthly)
      m_cardTmplate.push_back(tmpl);
    else
      m_purchaseTmplate.push_back(tmpl);
  }
  // Only the cards are sorted here; GetPaymentAry sorts the purchase packs on each call.
  sortById(m_cardTmplate);
}

// The growth plan and monthly kinds are answered first and ignore the id: the former gives one
// template, the latter the whole card list. With any other kind, or none, the id decides, and a
// missing or unknown id gives nil.
core::Value ActivityManager::GetPaymentTmpl(std::optional<double> id, std::optional<double> kind) const {
  if (kind == PT::PayType_GrowPlan) return m_growupTmplate;
  if (kind == PT::PayType_Monthly) return app::rowsValue(m_cardTmplate);
  if (!id) return {};
  auto it = m_paymentTmpl.find(*id);
  return it == m_paymentTmpl.end() ? core::Value() : it->second;
}

std::vector<core::Value> ActivityManager::GetPaymentAry() const {
  // Sorting a copy leaves the member list in file order.
  std::vector<core::Value> list = m_purchaseTmplate;
  sortById(list);
  return list;
}

std::optional<Price> ActivityManager::GetPaymentCost(const core::Value& tmpl) const {
  // Without a valid id there is no price, which also makes ExecutePaymentBuy stop before it asks
  // anything.
  if (!idOf(tmpl)) return std::nullopt;
  std::string channel;
  // channelName_ takes precedence when set; otherwise the name comes from the login manager's
  // platform parameters. If neither supplies one, the channel stays empty and ChannelPayCurrency
  // is still asked for the key into "costmoney".
  if (channelName_)
    channel = channelName_();
  else if (auto login = getApp().managerIfAny<login::LoginManager>(); login && login->platformInfo.params)
    if (const core::Value name = login->platformInfo.params->get("platName"); name.isText()) channel = name.asText();
  const core::Value costs = app::recordField(tmpl, "costmoney");
  return priceOf(app::recordField(costs, login::ChannelPayCurrency(channel)));
}

void ActivityManager::DoPaymentBuy(const core::Value& tmpl) {
  // Stored before the branch because ExecutePaymentBuy takes no argument and reads the template
  // from here, possibly much later when a pre-pay step comes first.
  payTmpl = tmpl;
  if (needsPrePay_()) {
    // The SDK's answer "prepay_succ" comes back through the login manager.
    if (platformOpt_)
      platformOpt_(login::PlatOpt::OptTp_PrePay);
    else if (auto login = getApp().managerIfAny<login::LoginManager>())
      login->DoPlatformOpt(login::PlatOpt::OptTp_PrePay);
    // Nothing has been asked or paid yet. The purchase goes on only when ExecutePaymentBuy is
    // called, and that call uses whichever template was stored last.
    return;
  }
  ExecutePaymentBuy();
}

void ActivityManager::ExecutePaymentBuy() {
  if (!payTmpl.isTable()) return;
  const std::optional<Price> price = GetPaymentCost(payTmpl);
  if (!price) return;
  const std::string question = app::Localization::GetDescText(kTextConfirm, price->symbol, amountText(price->value),
                                                              app::textField(payTmpl, "title"));
  // The callback gets its own copies, since another DoPaymentBuy may replace payTmpl while the
  // question is open. The player therefore pays for the template and price that the question
  // named.
  const core::Value tmpl = payTmpl;
  const Price p = *price;
  app::alerts().confirm(
      question,
      [this, tmpl, p, alive = std::weak_ptr<bool>(alive_)] {
        // The dialog can outlive this manager, so the token must be tested before any member is
        // touched.
        if (alive.expired()) return;
        // Built at confirmation, so the role's name and level are those of that moment, while the
        // template and price are those of the question.
        const core::Ref<core::Table> info = buildPayInfo(tmpl, p);
        if (pay_)
          pay_(info);
        else if (auto login = getApp().managerIfAny<login::LoginManager>())
          login->Payment(info);
      },
      {}, app::Localization::GetDescText(kTextBuy), app::Localization::GetDescText(kTextCancel));
}

core::Ref<core::Table> ActivityManager::buildPayInfo(const core::Value& tmpl, const Price& price) const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto player = data.GetPlayerDataOne("player");
  const std::string title = app::textField(tmpl, "title");
  auto info = core::Table::make();
  // GetPaymentCost has already refused templates without a valid id on the way from
  // ExecutePaymentBuy, so the 0 is only a fallback for other callers.
  info->set("productId", core::Value(decimal(static_cast<double>(idOf(tmpl).value_or(0)))));
  info->set("productName", core::Value(title));
  info->set("productDesc", core::Value(title));
  // Integer division drops the fraction: 650 hundredths give price 6, while priceCent keeps 650.
  info->set("price", core::Value(static_cast<double>(price.value / 100)));
  info->set("priceCent", core::Value(static_cast<double>(price.value)));
  info->set("ratio", core::Value(0));
  info->set("buyNum", core::Value(1));
  info->set("coinNum", app::recordField(tmpl, "currencyValue"));
  info->set("serverId", core::Value(core::toDisplayText(data.m_nServerID)));
  info->set("serverName", core::Value(data.m_sServerName));
  info->set("roleId", core::Value(core::toDisplayText(data.m_nPlayerID)));
  // Without a player record the name and level are set to nil and the rest is still filled in.
  info->set("roleName", player ? player->member("name") : core::Value());
  info->set("roleLevel", player ? player->member("level") : core::Value());
  info->set("iosProductId", app::recordField(tmpl, "iosProductId"));
  return info;
}

}  // namespace activity
