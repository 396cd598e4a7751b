/*
 * Shows one soldier kind with its attributes, level and star, and lets the player train a chosen
 * number of it. onCreate merges the record it is given with that kind's template into info_, and
 * the other methods read from that. The slider reports each amount to onAmountChange, which keeps
 * it in chosen_ and prices it; pressTrain sends chosen_ to the server. onUpdate redraws everything
 * and resets the slider's maximum, and it runs at creation, on "soldier" data changes and after a
 * successful training request.
 */
#include "app/views/soldier/uisoldierbase.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using namespace app::nodebits;

namespace {

constexpr float kCostGap = 10;
constexpr const char* kTimeFormat = "%.2hh:%.2mm:%.2ss";

}  // namespace

// Defined here, where the included headers make UISliderBar a complete type.
UISoldierBase::~UISoldierBase() = default;

// Expects the soldier's record as the first argument; its tmplId picks the template to merge in.
// The slider has to exist before the closing onUpdate, which uses slider_ without a null check.
void UISoldierBase::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& record = core::arg(args, 0);
  info_ =
      app::MergeInfo(record, getApp().manager<soldier::SoldierManager>()->GetSoldierTemplate(num(record, "tmplId")));
  // The argument list points at the local info, so it holds only for the duration of the open
  // call.
  const auto open = [this](const char* view) {
    const core::Value info{core::Ref<core::HostObject>(info_)};
    app::sceneViews().open(view, core::Args(&info, 1));
  };
  onClick(boundButton(*this, "btUpgradeLv"), [this, open] {
    const core::Value e{core::Ref<core::HostObject>(info_)};
    // Level and template are looked up at the press, so at a level with no further upgrade row the
    // button does nothing.
    if (getApp().manager<soldier::SoldierManager>()->GetSoldierUpLvTmpl(num(e, "tmplId"), num(e, "level")).isTable())
      open("soldier.uisoldieruplv");
  });
  onClick(boundButton(*this, "btUpgradeStar"), [this, open] {
    const core::Value e{core::Ref<core::HostObject>(info_)};
    if (rowAt(e, "upgradeStar", num(e, "star")).isTable()) open("soldier.uisoldierupstar");
  });
  slider_ = app::UISliderBar::create(*this, dynamic_cast<engine::ui::Widget*>(bound(*this, "btReduce")),
                                     dynamic_cast<engine::ui::Widget*>(bound(*this, "btRise")),
                                     dynamic_cast<engine::ui::Slider*>(bound(*this, "sliderBuy")),
                                     bound(*this, "trainAmt"), 0, [this](int n) { onAmountChange(n); });
  // A maximum of 0 shows an empty bar and nothing to train.
  slider_->curAmount = 0;
  onClick(boundButton(*this, "btTrain"), [this] { pressTrain(); });
  app::ViewUtil::ListenPlayerDataChange(this, "soldier",
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

// Prices n soldiers from the cost row of the current level. Without such a row chosen_ keeps its
// old value, while the time below is still updated.
void UISoldierBase::onAmountChange(int n) {
  const core::Value e{core::Ref<core::HostObject>(info_)};
  const core::Value row = rowAt(e, "buildCost", num(e, "level"));
  if (row.isTable()) {
    chosen_ = n;
    const std::vector<cost::Cost> one = costList(row);
    engine::Node* holder = bound(*this, "costNode");
    auto& costs = *getApp().manager<cost::CostMgr>();
    float x = 0;
    for (std::size_t i = 0; holder && i < one.size(); ++i) {
      // Cost nodes are made on demand and reused on later calls, so dragging the slider doesn't
      // pile up children.
      if (i >= costNodes_.size()) {
        costNodes_.push_back(engine::Node::create());
        holder->addChild(costNodes_.back());
      }
      costNodes_[i]->setVisible(true);
      costNodes_[i]->setPosition({x, 0});
      const std::optional<engine::Size> size =
          costs.SetCost(*costNodes_[i], {one[i].type, one[i].param, one[i].value * n});
      x += (size ? size->width : 0) + kCostGap;
    }
    // Hides nodes left from an earlier, longer cost list.
    for (std::size_t i = one.size(); i < costNodes_.size(); ++i) costNodes_[i]->setVisible(false);
  }
  const core::Value time = rowAt(e, "buildTime", num(e, "level"));
  // Build time also scales per soldier: 30 seconds each for 5 soldiers passes 150 to FormatTime.
  if (time.isNumber()) setText(bound(*this, "trainTime"), app::TimeUtil::FormatTime(kTimeFormat, time.asNumber() * n));
}

void UISoldierBase::onUpdate() {
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Value e{core::Ref<core::HostObject>(info_)};
  const core::Ref<core::Table> attrs = sm.GetSoldierAttrs(num(e, "tmplId"), num(e, "star"), num(e, "level"));
  // Fills one attribute line; a missing row is skipped and an empty icon name leaves the icon as
  // it is.
  const auto row = [&](int i, const char* key, const core::Value& arg, const std::string& icon) {
    engine::Node* r = bound(*this, "soldierAttr", i);
    if (!r) return;
    setText(bound(*r, "attrVal"), app::Localization::GetDescText(key, arg));
    if (engine::Node* n = bound(*r, "nodeIcon"); n && !icon.empty()) app::PortraitUtil::SetIcon(n, core::Value(icon));
  };
  // Race 2, for example, gives the icon "soldiertype/race_2".
  row(1, "soldierRace", app::recordField(e, "race"), "soldiertype/race_" + core::formatNumber(num(e, "race")));
  row(2, "soldierType", app::recordField(e, "type"), "soldiertype/type_" + core::formatNumber(num(e, "type")));
  row(3, "soldierRange", app::recordField(e, "range"), "");
  row(4, "soldierSpeed", attrs ? attrs->get("speed") : core::Value(0), "");
  setText(bound(*this, "soldierDesc"), core::toDisplayText(app::recordField(e, "desc")));
  setText(bound(*this, "soldierLevel"), core::formatNumber(num(e, "level")));
  setText(bound(*this, "soldierStar"), core::formatNumber(num(e, "star")));
  grey(bound(*this, "btUpgradeLv"), !sm.GetSoldierUpLvTmpl(num(e, "tmplId"), num(e, "level")).isTable());
  grey(bound(*this, "btUpgradeStar"), !rowAt(e, "upgradeStar", num(e, "star")).isTable());
  const core::Value costRow = rowAt(e, "buildCost", num(e, "level"));
  if (costRow.isTable()) {
    auto& costs = *getApp().manager<cost::CostMgr>();
    // The maximum is the smallest amount that any single cost allows, capped by the build limit:
    // costs allowing 40 and 25 with a limit of 30 give 25.
    double most = kNoLimit;
    for (const cost::Cost& c : costList(costRow))
      most = std::min(most, costs.GetCanCostAmount(c.type, c.param, c.value));
    most = std::min(most, sm.GetSoldierBuildLimit());
    slider_->setMaxAmount(core::clampWhole(most, 0));
    // Only the first positive maximum fills the slider, so later refreshes don't overwrite the
    // player's choice. While the maximum is 0, filled_ stays false and a later refresh can still
    // fill it.
    if (!filled_ && most > 0) {
      filled_ = true;
      slider_->setCurAmount(core::clampWhole(most, 0));
    }
    // With nothing trainable, this sets chosen_ to 0, which makes pressTrain return early, and
    // shows zero costs.
    if (most <= 0) onAmountChange(0);
  }
  grey(bound(*this, "btTrain"),
       getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAmount("trainsoldier") >= sm.GetSoldierBuildQueue());
}

void UISoldierBase::pressTrain() {
  // Nothing is sent for an amount of zero or an empty slider.
  if (chosen_ <= 0 || !slider_ || slider_->maxAmount <= 0) return;
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  // The same comparison greys btTrain in onUpdate; here a full queue gets a toast instead of a
  // request.
  if (getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAmount("trainsoldier") >= sm.GetSoldierBuildQueue()) {
    app::toasts().show(kQueuesFull, false);
    return;
  }
  const core::Value e{core::Ref<core::HostObject>(info_)};
  sendWaiting(*this, native::MSG_TAG::Soldier_Build, {core::Value(num(e, "tmplId")), core::Value(chosen_)},
              [this](const std::string& error) {
                // On an error the view keeps its state, and this handler shows no message of its
                // own.
                if (!error.empty()) return;
                onUpdate();
                app::toasts().show(kStarted, true);
              });
}

void registerUISoldierBase() { app::registerView<UISoldierBase>(UISoldierBase::kViewName); }

}  // namespace soldier
