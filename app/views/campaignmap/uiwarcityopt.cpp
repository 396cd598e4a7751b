/*
 * Fills the ring's buttons from the entry list, spreads those in use over a fan and plays the
 * animation of style 1. Positions depend on how many buttons are in use, so they are set in a
 * second pass, after the filling. shown and places run in parallel, one place for each shown
 * button.
 */
#include "app/views/campaignmap/uiwarcityopt.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrules.hpp"
#include "core/callable.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

void UIWarCityOpt::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  optBtInfo = core::arg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  // Any other argument leaves closeFunc_ empty, and a tap then only runs the operation.
  if (core::arg(args, 2).isCallable()) closeFunc_ = [fn = core::arg(args, 2).callableRef()] { fn->invoke(); };
  auto& war = *getApp().manager<CampaignMapMgr>();
  const std::vector<engine::Node*> buttons = boundList(*this, "btOpt");
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Node* bt = buttons[i];
    // Entries count from 1: button 0 takes entry 1.
    const core::Value entry = optBtInfo.isTable() ? optBtInfo.asTable().get(core::Value(double(i + 1))) : core::Value();
    if (!entry.isTable()) {
      bt->setVisible(false);
      continue;
    }
    const core::Value type = app::recordField(entry, "type");
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setSwallowTouches(true);
    setText(app::ViewUtil::BoundNode(*bt, "lbTitle"), app::textField(type, "title"));
    app::PortraitUtil::SetIcon(app::ViewUtil::BoundNode(*bt, "ndIcon"), app::recordField(type, "icon"));
    if (app::recordField(entry, "isGray").truthy()) app::ColorUtil::GrayNode(*bt, true);
    const std::optional<CampaignMapMgr::CityOpt> opt = war.cityOptOf(type);
    // The operation runs before the host is told. A type without a known operation still closes
    // the ring.
    onTap(bt, [this, opt] {
      if (opt) getApp().manager<CampaignMapMgr>()->triggerWarCityOpt(*opt, cityId);
      if (closeFunc_) closeFunc_();
    });
    shown.push_back(bt);
  }
  const std::vector<RingPlace> fan = ringPlaces(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A button beyond the fan's places keeps its layout position, which is recorded all the same.
    if (i < fan.size()) shown[i]->setPosition(static_cast<float>(fan[i].x), static_cast<float>(fan[i].y));
    places.push_back(shown[i]->getPosition());
  }
  watchCleanup();
  style = 1;
  playStyleAnimation();
}

void registerUIWarCityOpt() { app::registerView<UIWarCityOpt>(UIWarCityOpt::kViewName); }

}  // namespace campaignmap
