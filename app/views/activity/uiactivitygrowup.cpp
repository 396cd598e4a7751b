/*
 * Draws one panel per growth plan tier and handles buying the plan and collecting a tier's reward.
 * Everything shown is derived from two player records, "paygrowplan" (its presence means bought,
 * its "taken" number holds the collected tiers as bits) and "player" (the level), so onUpdate can
 * run at any time and repaint from scratch. buy hands the template to the payment code, and take
 * sends a request. On success take marks the tier in the local record, opens the reward popup and
 * repaints.
 */
#include "app/views/activity/uiactivitygrowup.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

const core::LogDomain kLog("activity");

constexpr const char* kBought = "已经购买过成长计划";
constexpr const char* kRewardTitle = "成长计划奖励";
constexpr const char* kBagGetView = "bag.uibagget";

using PT = ACTIVITY_PAYMENT_TYPE;

}  // namespace

void UIActivityGrowup::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  auto acts = getApp().manager<ActivityManager>();
  const core::Value tmpl = acts->GetPaymentTmpl(std::nullopt, PT::PayType_GrowPlan);
  // Without a template nothing below runs: no price, no click handlers, no data listener and no
  // first draw. Wiring added later belongs after this check if it needs the template.
  if (!tmpl.isTable()) {
    kLog.printError("can't find GrowPlan Tmplate!!!Err！");
    inert_ = true;
    return;
  }
  if (const std::optional<Price> price = acts->GetPaymentCost(tmpl))
    nb::setText(nb::bound(*this, "lbPurchase"), priceText(*price));
  nb::onClick(nb::bound(*this, "btPurchase"), [this] { buy(); });
  const std::vector<engine::Node*> panels = nb::boundList(*this, "panelcomp");
  // Panels are counted from 0 but tiers from 1, so the handler of panels[0] calls take(1). The
  // index is captured by value because the loop variable is gone when the click comes.
  for (std::size_t i = 0; i < panels.size(); ++i)
    nb::onClick(nb::bound(*panels[i], "bntget"), [this, i] { take(static_cast<int>(i) + 1); });
  app::ViewUtil::ListenPlayerDataChange(this, {"paygrowplan"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  // The listener reports only later changes, so the first state has to be drawn by hand.
  onUpdate();
}

// Gives each panel one of four states: no plan (no button), collected (mark only), reachable
// (highlight and button), or level too low (no button). The collected test comes before the level
// test, since a collected tier normally meets its level as well.
void UIActivityGrowup::onUpdate() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto plan = data.GetPlayerDataOne("paygrowplan");
  const double taken = app::numberField(plan, "taken");
  const double level = app::numberField(data.GetPlayerDataOne("player"), "level");
  nb::show(*this, "btPurchase", !plan);
  auto acts = getApp().manager<ActivityManager>();
  const std::vector<engine::Node*> panels = nb::boundList(*this, "panelcomp");
  for (std::size_t i = 0; i < panels.size(); ++i) {
    engine::Node& p = *panels[i];
    const double tier = static_cast<double>(i + 1);
    // Both marks are cleared first because the branches below only switch them on. Otherwise a
    // panel going from reachable to collected would keep its highlight.
    nb::show(p, "hasget", false);
    nb::show(p, "hightlight", false);
    if (!plan) {
      nb::show(p, "bntget", false);
    } else if (bitOn(taken, tier)) {
      nb::show(p, "hasget", true);
      nb::show(p, "bntget", false);
    } else if (level >= app::numberField(acts->growPanTmpl(tier), "playerLv")) {
      nb::show(p, "hightlight", true);
      nb::show(p, "bntget", true);
    } else {
      nb::show(p, "bntget", false);
    }
  }
}

void UIActivityGrowup::buy() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The record is looked up again at click time; a plan that is already there ends in a toast and
  // no payment is started.
  if (data.GetPlayerDataOne("paygrowplan")) return app::toasts().show(app::Localization::GetDescText(kBought), false);
  auto acts = getApp().manager<ActivityManager>();
  acts->DoPaymentBuy(acts->GetPaymentTmpl(std::nullopt, PT::PayType_GrowPlan));
}

// Checks the rules locally first, so a refused tier costs no request. The template row read here
// is also captured by the reply handler, which builds the popup from the same row that was
// checked.
void UIActivityGrowup::take(int tier) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto plan = data.GetPlayerDataOne("paygrowplan");
  const core::Value row = getApp().manager<ActivityManager>()->growPanTmpl(tier);
  const double level = app::numberField(data.GetPlayerDataOne("player"), "level");
  if (const auto refusal = growTakeRefusal(static_cast<bool>(plan), level, app::numberField(row, "playerLv"),
                                           app::numberField(plan, "taken"), tier))
    return app::toasts().show(app::Localization::GetDescText(*refusal), false);
  app::sendWaiting(
      *this, native::MSG_TAG::Activity_PayGrowPlan, {core::Value(tier)}, [this, tier, row](const std::string& err) {
        // A failed request leaves the record and the panels as they were, so the tier can be tried
        // again.
        if (!err.empty()) return app::toasts().show(err, false);
        // Taken at once; the server's push follows.
        if (auto plan = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("paygrowplan"))
          plan->setMember("taken", core::Value(withBit(app::numberField(plan, "taken"), tier)));
        // The popup expects rows with type, param and amount, so each normalised drop is copied
        // into that shape under the new key names.
        auto drops = core::Table::make();
        for (const core::Value& d : app::listRows(app::recordField(row, "dropList"))) {
          const core::Value v = bag::normaliseDrop(d);
          drops->push(core::Value(core::Table::map({{core::Value("type"), app::recordField(v, "droptype")},
                                                    {core::Value("param"), app::recordField(v, "dropparam")},
                                                    {core::Value("amount"), app::recordField(v, "dropamount")}})));
        }
        const core::Value args[] = {core::Value(drops), core::Value(app::Localization::GetDescText(kRewardTitle)),
                                    core::Value(false)};
        app::sceneViews().open(kBagGetView, core::Args(args, 3));
        // Runs after "taken" was changed above, so the panel shows the tier as collected without
        // waiting for the push.
        onUpdate();
      });
}

void registerUIActivityGrowup() { app::registerView<UIActivityGrowup>(UIActivityGrowup::kViewName); }

}  // namespace activity
