#include "app/views/war/country/countrybits.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {

app::MyApp* runningApp() { return dynamic_cast<app::MyApp*>(app::appHost()); }

void setMiniCityIcon(app::MyApp& app, engine::Node* node, double cityId) {
  if (!node) return;
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  const double marked = mine.record ? app::numberField(mine.record, "signCityId") : 0;
  const char* name = "#campaign/xiaocheng.png";
  if (marked > 0 && marked == cityId) {
    auto f = core::Table::map({{core::Value("cityId"), core::Value(cityId)}});
    core::Ref<core::HostObject> city = data.GetPlayerDataOne("warcity", f.get());
    name = city && app::numberField(city, "countryId") == mine.id ? "#campaign/dacheng9.png" : "#campaign/dacheng8.png";
  } else if (app.manager<campaignmap::CampaignMapMgr>()->IsWarBigCity(cityId)) {
    name = "#campaign/dacheng8.png";
  }
  app::PortraitUtil::SetIcon(node, core::Value(name));
}

void costHintAt(app::MyApp& app, engine::Node* area, double type, double param) {
  if (!area) return;
  const core::Value cost(core::Table::map({{core::Value("type"), core::Value(type)},
                                           {core::Value("param"), core::Value(param)},
                                           {core::Value("amount"), core::Value(1)}}));
  core::Ref<app::ViewBase> hint = app.createView("hint.hintcost", core::Args(&cost, 1));
  if (auto* h = dynamic_cast<app::HintBase*>(hint.get()))
    h->ShowHint(area->convertToWorldSpace({kHintOffset, 0}), std::nullopt, area->getContentSize());
}

}  // namespace war::country
