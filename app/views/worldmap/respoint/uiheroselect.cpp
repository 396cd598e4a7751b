/*
 * Builds the gather panel for one point and opens it as a secondary view on its parent. The steps
 * in build run in order: templates, yields, record, picture, buttons, tokens, listener and last
 * the opening; a failure before that leaves the panel hidden and due for removal. Once it is open,
 * changes to the respoint or player data redraw just the token row. The currency read from the
 * point template feeds both the estimate and the collection panel.
 */
#include "app/views/worldmap/respoint/uiheroselect.hpp"

#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/gathering.hpp"
#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/respoint/respointparts.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::onTapSwallowed;
using app::nodebits::setFormat;

namespace {

constexpr int kToken = currency::CURRENCY_TYPE::Token;

// The cast gives null for a null node and for one that is not a widget, and such nodes get no
// hint.
void tip(engine::Node* node, const std::string& text) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(node)) app::BaseUtil::SetHintString(w, text, w, app::HintBase::UP);
}

}  // namespace

void UIHeroSelect::onCreate(core::Args args) {
  if (!build(args)) stopUnseen();
}

// The failure arises inside onCreate, while the node is still being set up, so removal is put off
// to a later call and hiding covers the time between.
void UIHeroSelect::stopUnseen() {
  setVisible(false);
  app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(this, [this] { removeFromParent(); }));
}

// False means the templates or the map scene are missing; the caller must then discard the panel,
// which has not been opened.
bool UIHeroSelect::build(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  // A plain pointer that does not own the parent; it stays null when the argument is not a node.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  buildId_ = core::arg(args, 1).numberOr(0);
  onClick(bound(*this, "btnClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  onClick(bound(*this, "btnShow"), [] { app::sceneViews().open(kHeldMinesView); });

  const std::optional<ResPointTemplates> both = resPointTemplates(getApp(), buildId_);
  if (!both) return false;
  const core::Value& tmpl = both->building;
  const core::Value& point = both->point;
  yieldType_ = currency::currencyCode(numberField(point, "yieldType"));
  // A point without a positive yield skips the icons and both amounts, which keep what the layout
  // gave them.
  if (numberField(point, "yield") > 0) {
    auto& money = *getApp().manager<currency::CurrencyManager>();
    for (const char* icon : {"ndYield", "ndGatherType"})
      if (engine::Node* n = bound(*this, icon)) money.SetCurrency(yieldType_, std::nullopt, n, nullptr, nullptr);
    const core::Value perHour[] = {core::Value(hourlyYield(point))};
    setFormat(bound(*this, "lbYield"), core::Args(perHour, 1));
    const core::Value estimate[] = {core::Value(CalculateComData(yieldType_))};
    setFormat(bound(*this, "lbGatherAmt"), core::Args(estimate, 1));
  }
  app::ViewUtil::UpdateComponent(*this, "tmpl", core::Value(app::MergeInfo(tmpl, point)));
  const core::Ref<core::HostObject> record = recordWhere(getApp(), "building", "tmplId", buildId_);
  // Without a record the data part is still updated, with an empty value.
  app::ViewUtil::UpdateComponent(*this, "data", record ? core::Value(record) : core::Value());
  tip(bound(*this, "btGatherHelp"), app::Localization::GetDescText(kHelpText));
  tip(bound(*this, "hintToken"), app::Localization::GetDescText("token_desc"));
  // The picture comes before the listener and the opening, so a missing map scene stops the panel
  // with neither done.
  if (!picture()) return false;
  onTapSwallowed(bound(*this, "btBuyToken"),
                 [this] { getApp().manager<actpoint::ActPointMgr>()->BuyActPoint(kToken); });
  onClick(bound(*this, "btGather"), [this] {
    // The collection panel highlights the row whose currency code equals this value.
    const core::Value kind[] = {core::Value(yieldType_)};
    app::sceneViews().open(kCollectionView, kind);
    app::SecondaryView::CloseSecondaryView(parent_, this);
  });
  refreshTokens();
  app::ViewUtil::ListenPlayerDataChange(this, {"respoint", "player"},
                                        [this](const core::Value&, const core::Value&) { refreshTokens(); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  // Set only here, so opened() stays false for a panel that stopped unseen.
  opened_ = true;
  return true;
}

// The two failures differ: no map scene ends the build, while a missing entry merely leaves the
// icon empty.
bool UIHeroSelect::picture() {
  bool scene = false;
  const BuildingEntry* entry = loadedEntry(buildId_, &scene);
  if (!scene) return false;
  // Out of sight: no picture, the rest works.
  if (entry) showBuildingPicture(*this, bound(*this, "ndBuildIcon"), *entry, buildId_);
  return true;
}

// This differs from the collection panel's hourly figures: the rule does not limit the estimate to
// held points, and its span is the gather time constant instead of 3600. The bonus is applied to
// the finished total.
double UIHeroSelect::CalculateComData(int currencyType) {
  const IncomeRule every{.span = LogicGlobalDef::BuildingCurrencyGatherTime, .heldOnly = false, .countOnce = false};
  return withWorkshopBonus(getApp(), currencyType, incomeEstimate(getApp(), currencyType, every).total());
}

void UIHeroSelect::refreshTokens() {
  // Without a record the whole token row is left as it was, whether or not the point counts as
  // occupied; the occupation decides just the log line.
  if (!recordWhere(getApp(), "respoint", "buildId", buildId_)) {
    // A point given up while its panel is open has no record, rightly: only
    // a point still held without one is a fault.
    if (getApp().manager<BuildingManager>()->IsBuildingOccupied(buildId_))
      core::printError("occupied respoint %s no data!!!", core::formatNumber(buildId_).c_str());
    return;
  }
  app::nodebits::show(bound(*this, "lyGatherCd"), false);
  app::nodebits::show(bound(*this, "lyGather"), true);
  auto& pools = *getApp().manager<actpoint::ActPointMgr>();
  auto& money = *getApp().manager<currency::CurrencyManager>();
  // The action point pool comes first and the currency balance fills in when the pool gives no
  // value. A pool value of 0 is a value, so it is shown as 0.
  const double held = pools.GetCurrentActPoint(kToken).value_or(money.GetCurrency(kToken));
  const actpoint::RecoverTmpl* refill = pools.GetRecoverTmpl(kToken);
  // Without a refill row the maximum is left out.
  const core::Value line[] = {core::Value(held), refill ? core::Value(refill->maxPoint) : core::Value("-")};
  setFormat(bound(*this, "lbToken"), core::Args(line, 2));
  if (engine::Node* n = bound(*this, "ndToken")) money.SetCurrency(kToken, std::nullopt, n, nullptr, nullptr);
  // The price of one collection is a constant shared with the collection panel, which tests the
  // same amount before it sends.
  money.SetCurrency(kToken, LogicGlobalDef::BuildingCurrencyGatherToken, bound(*this, "ndGatherCostType"),
                    app::nodebits::boundText(*this, "lbGatherCostAmt"), nullptr);
}

void registerUIHeroSelect() { app::registerView<UIHeroSelect>(UIHeroSelect::kViewName); }

}  // namespace worldmap
