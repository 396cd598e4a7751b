/*
 * Reads the site's templates once on opening and derives everything that changes in refresh, which
 * runs at creation and on each change of the listened player data. refresh leaves held, level,
 * atMax and allowed behind, and onUpgrade decides from these without reading the records again. An
 * upgrade only sends a request and reports the reply; the new level appears when changed player
 * data calls refresh. A viewer without a fief is offered the way to one instead, and taking it
 * closes the panel.
 */
#include "app/views/campaignmap/uiwarcitypersonalbuilding.hpp"

#include <algorithm>
#include <cstdlib>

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
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/campaignmap/upgradeinfo.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

constexpr int kSilver = currency::CURRENCY_TYPE::Silver;

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

}  // namespace

// The id may come as text or as a number: "17" gives 17, while a missing id or text that does not
// start with a number gives 0.
double UIWarCityPersonalBuilding::cityId() const {
  const core::Value id = app::recordField(site, "cityId");
  if (id.isText()) return std::strtod(std::string(id.asText()).c_str(), nullptr);
  return id.numberOr(0);
}

void UIWarCityPersonalBuilding::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = war::parentArg(args, 0);
  site = core::arg(args, 1);
  auto& war = *getApp().manager<CampaignMapMgr>();
  const core::Value tmplId = app::recordField(site, "tmplid");
  tmpl = war.GetWarCityBuildingTmpl(tmplId, cityId());
  levels = war.GetWarCityBuildingUpgradeTmpl(tmplId, cityId());
  onClick(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  app::PortraitUtil::SetIcon(bound(*this, "ndIcon"), core::Value("#" + app::textField(site, "icon")));
  setText(bound(*this, "labelFunction"), app::textField(tmpl, "desc"));
  onTap(bound(*this, "btUpgrade"), [this] { onUpgrade(); });
  onTap(bound(*this, "btBecome"), [this] { onBecome(); });
  // Needs tmpl and levels from above, and fills the panel before it is opened on its parent.
  refresh();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  app::ViewUtil::ListenPlayerDataChange(this, {"warPrivateBuild", "player", "warcity", "warjoiner"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
}

void UIWarCityPersonalBuilding::refresh() {
  auto& data = dataOf(getApp());
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto& cy = *getApp().manager<currency::CurrencyManager>();
  auto rec = recordWhere(data, "warPrivateBuild", "tmplId", app::recordField(site, "tmplid"));
  const playerdata::WarCountry side = playerdata::warCountry(data);
  held = static_cast<bool>(rec);
  // Without a fief the panel previews level 1, both in the title line and in the effects.
  level = rec ? app::numberField(rec, "level") : 1;
  const core::Value cur = levels.isTable() ? levels.asTable().get(core::Value(level)) : core::Value();
  const bool hasNext = levels.isTable() && levels.asTable().get(core::Value(level + 1)).isTable();
  // The table's length serves as the top level, so its rows must run from 1 without gaps.
  const double maxLevel = levels.isTable() ? static_cast<double>(levels.asTable().length()) : 0;
  const double limit = app::numberField(war.GetWarTitleTmpl(side.joiner ? app::numberField(side.joiner, "workId") : 0),
                                        "privatebuildlvlimit");
  // The cap shown is the lower of the title's limit and the table's top: of 10 levels, a limit of
  // 5 shows 5 and a limit of 12 shows 10.
  const core::Value lv[] = {core::Value(app::textField(tmpl, "name")), core::Value(level),
                            core::Value(std::min(limit, maxLevel))};
  setFormat(bound(*this, "lbLevel"), core::Args(lv, 3));
  // atMax looks at the table alone, not at the title. At level 5 of 10 with a limit of 5 it is
  // false and allowed is false too, so lbWorkNotMatch shows.
  atMax = !hasNext;
  // A level above the table has no current row: no price and no upgrade.
  allowed = hasNext && cur.isTable() && level < limit;
  engine::ui::Button* upgrade = boundButton(*this, "btUpgrade");
  // Both branches set the same nodes, since a later refresh may find that the viewer has gained or
  // lost the fief.
  if (held) {
    show(bound(*this, "lbNotCountry"), false);
    show(bound(*this, "btBecome"), false);
    show(bound(*this, "lbBecome"), false);
    show(upgrade, true);
    show(bound(*this, "ndCost"), !atMax);
    show(bound(*this, "lbMaxLevel"), atMax);
    show(bound(*this, "lbWorkMatch"), !atMax && allowed);
    show(bound(*this, "lbWorkNotMatch"), !atMax && !allowed);
    show(bound(*this, "currency"), !atMax);
    if (!atMax) {
      const double price = app::numberField(cur, "costVal");
      engine::ui::Text* amount = boundText(*this, "lbCostVal");
      cy.SetCurrency(kSilver, price, bound(*this, "currency"), amount, nullptr);
      const bool enough = cy.CheckCurrency(kSilver, price);
      // White when the silver covers the price, pure red when it does not.
      setColour(amount, 255, enough ? 255 : 0, enough ? 255 : 0);
    }
    // Grey only when an upgrade exists but is not allowed. At the top level the button keeps its
    // colour, because a tap there is answered with a message.
    if (upgrade) app::ColorUtil::GrayNode(*upgrade, !atMax && !allowed);
  } else {
    for (const char* name : {"lbWorkNotMatch", "lbWorkMatch", "ndCost", "lbMaxLevel", "currency", "btUpgrade"})
      show(bound(*this, name), false);
    auto city = recordWhere(data, "warcity", "cityId", core::Value(cityId()));
    // Without a warcity record the city counts as not the viewer's own.
    const bool own = city && side.is(app::numberField(city, "countryId"));
    show(bound(*this, "lbNotCountry"), !own);
    show(bound(*this, "lbBecome"), own);
    show(bound(*this, "btBecome"), own);
  }
  // Lines count from 1 up to the first one the layout lacks, so the layout decides how many
  // effects are shown.
  for (int i = 1;; ++i) {
    engine::Node* line = bound(*this, "upgradeEffect", i);
    if (!line) break;
    setRich(line, GetUpgradeInfo(tmpl, level, i));
  }
}

void UIWarCityPersonalBuilding::onUpgrade() {
  if (!held) return;
  // Tested before allowed, which is false at the top level too; in the other order the message
  // would never show.
  if (atMax) {
    app::toasts().show(app::Localization::GetDescText(kMaxLevelText), true);
    return;
  }
  if (!allowed) return;
  // allowed holds only if levels is a table with a row for this level, so neither needs checking
  // here.
  const core::Value cur = levels.asTable().get(core::Value(level));
  // No request goes out while the silver does not cover the price.
  if (!getApp()
           .manager<cost::CostMgr>()
           ->CheckCost(cost::CostType::Currency, kSilver, app::numberField(cur, "costVal"), true)
           .first)
    return;
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([](core::Args a) {
                                            const std::string error = war::replyError(war::replyOf(a));
                                            if (error.empty())
                                              app::toasts().show(app::Localization::GetDescText(kUpgradedText), true);
                                            else
                                              app::toasts().show(error, false);
                                            return core::Value();
                                          }));
  const core::Value fields[] = {dataOf(getApp()).m_nPlayerID, core::Value(cityId()), app::recordField(site, "tmplid")};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_UpgradeCityBuilding, core::Args(fields, 3), true,
                                             core::Value(reply));
}

void UIWarCityPersonalBuilding::onBecome() {
  // The city id and the app are fetched before the popup closes, and no member is used after that,
  // since closing may end this panel's life.
  const double city = cityId();
  app::MyApp& game = getApp();
  war::closePopup(*this);
  game.manager<CampaignMapMgr>()->triggerWarCityOpt(CampaignMapMgr::CityOpt::CITYPOWER, city);
}

void registerUIWarCityPersonalBuilding() {
  app::registerView<UIWarCityPersonalBuilding>(UIWarCityPersonalBuilding::kViewName);
}

}  // namespace campaignmap
