/*
 * Lets the player choose an amount of an owned item and passes it to the caller's OK function.
 * onCreate wraps the caller's functions, works out the maximum and builds the slider, whose
 * changes run through onAmountChange. That method alone sets amount, and onOk reads it, so an
 * amount whose wording was refused is never the one confirmed.
 */
#include "app/views/base/uiconfirmitem.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

namespace {

// Rounds down to a whole number and keeps it inside int range before the cast: 2.7 gives 2, 5e12
// gives 1000000000. NaN and negative infinity give 0, positive infinity gives 1 << 30.
int wholeAmount(double n) {
  if (!std::isfinite(n)) return n > 0 ? 1 << 30 : 0;
  return static_cast<int>(std::clamp(std::floor(n), -1e9, 1e9));
}

}  // namespace

// Puts the tooltip on a separate holder beside the icon in the same parent, moved left by half the
// icon's drawn width: an icon at x 100 that is 80 wide gives a holder at x 60. The box must
// already have its final size here.
void UIConfirmItem::addIconHint(double tmplId) {
  engine::Node* icon = node("ndIcon");
  if (!icon || !icon->getParent()) return;
  const engine::Rect box = icon->getCascadeBoundingBox();
  auto holder = engine::Node::create();
  holder->setPosition(icon->getPosition().x - box.size.width / 2, icon->getPosition().y);
  icon->getParent()->addChild(holder);
  auto costs = getApp().manager<cost::CostMgr>();
  costs->AddHint(*holder, cost::Cost{cost::CostType::Item, tmplId, 0}, box.size, box.size.width / 2, true);
}

void UIConfirmItem::onCreate(core::Args args) {
  bind(args);
  const double tmplId = core::arg(args, 1).numberOr(0);
  const core::Value textFn = core::arg(args, 2);
  const core::Value maxFn = core::arg(args, 3);
  const core::Value okFn = core::arg(args, 4);
  // A nil answer becomes nullopt, which onAmountChange takes as a refusal. Without a text function
  // no amount is ever accepted, so amount stays 0 and onOk refuses.
  if (textFn.isCallable())
    text_ = [f = textFn.callableRef()](int n) -> std::optional<std::string> {
      const core::Value v(n);
      const core::Value t = f->call(core::Args(&v, 1));
      if (t.isNil()) return std::nullopt;
      return core::toDisplayText(t);
    };
  if (okFn.isCallable())
    ok_ = [f = okFn.callableRef()](int n) {
      const core::Value v(n);
      f->call(core::Args(&v, 1));
    };

  auto items = getApp().managerIfAny<item::ItemManager>();
  const core::Value tmpl = items ? items->GetItemTemplate(tmplId) : core::Value();
  hasTmpl_ = !tmpl.isNil();
  if (hasTmpl_) {
    // At once: the tooltip's touch area is measured on the drawn icon.
    PortraitUtil::IconOptions now;
    now.sync = true;
    PortraitUtil::SetIcon(node("ndIcon"), core::Value("item/" + core::toDisplayText(recordField(tmpl, "icon"))), now);
    addIconHint(tmplId);
  } else {
    // No icon and no tooltip for it; OK refuses (onOk).
    core::printError("item tmpl %s not exist", core::formatNumber(tmplId).c_str());
  }

  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto filter = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)}});
  core::Ref<core::HostObject> record = data.GetPlayerDataOne("item", filter.get());
  // No record counts as 0 owned, and no maximum function as 0 asked. With 3 owned and 8 asked,
  // max_ is 3.
  const int owned = record ? wholeAmount(record->member("stack").numberOr(0)) : 0;
  const int asked = maxFn.isCallable() ? wholeAmount(maxFn.asCallable().call({}).numberOr(0)) : 0;
  max_ = std::min(owned, asked);

  slider_ = UISliderBar::create(
      *this, dynamic_cast<engine::ui::Widget*>(node("btnMinus")), dynamic_cast<engine::ui::Widget*>(node("btnPlus")),
      dynamic_cast<engine::ui::Slider*>(node("sliderBuy")), nullptr, max_, [this](int n) { onAmountChange(n); },
      dynamic_cast<engine::ui::Widget*>(node("btnMax")));
  // Called directly so that text and amount are filled before the dialog opens, without relying on
  // the slider to report its first value. asked may exceed max_; onAmountChange cuts it down.
  onAmountChange(asked);
  slider_->setCurAmount(asked);
  onClick("btOk", [this] { onOk(); });
  onClick("btClose", [this] { doClose(); });
  open();
}

void UIConfirmItem::onAmountChange(int n) {
  // The order of the two limits matters: with max_ 0, an n of 0 is first raised to 1 and then cut
  // to 0, so amount never exceeds max_.
  if (n <= 0) n = 1;
  if (n > max_) n = max_;
  const std::optional<std::string> words = text_ ? text_(n) : std::nullopt;
  if (!words) return;
  engine::ui::Text* desc = text("lbDesc");
  engine::Node* bgDesc = node("bgDesc");
  engine::Node* bgImg = node("bgImg");
  engine::Node* top = node("ndTop");
  // The layout's own sizes are taken once, before the first text is set. Later growth is measured
  // from them, so repeated changes do not add up.
  if (!measured_) {
    measured_ = true;
    if (desc) descHeight_ = desc->getContentSize().height;
    if (bgDesc) bgDescSize_ = bgDesc->getContentSize();
    if (bgImg) bgImgSize_ = bgImg->getContentSize();
    if (top) topY_ = top->getPosition().y;
  }
  if (desc) desc->setString(*words);
  if (engine::Node* label = node("lbAmount")) {
    const core::Value fill[] = {core::Value(n), core::Value(max_)};
    ViewUtil::SetLocalString(label, core::Args(fill, 2));
  }
  amount = n;
  // If the text was 40 high and is now 70, d is 30: both backgrounds grow by 30 and ndTop moves up
  // by 30. A return to 40 restores the original layout.
  const float d = desc ? desc->getContentSize().height - descHeight_ : 0;
  if (bgDesc) bgDesc->setContentSize({bgDescSize_.width, bgDescSize_.height + d});
  if (bgImg) bgImg->setContentSize({bgImgSize_.width, bgImgSize_.height + d});
  if (top) top->setPosition(top->getPosition().x, topY_ + d);
}

void UIConfirmItem::onOk() {
  // Nothing owned, or an item the game does not know: nothing to use.
  if (amount <= 0 || !hasTmpl_) {
    toasts().show(Localization::GetDescText(kNoItemText), false);
    return;
  }
  // Copied so that the callback gets the amount confirmed at the click.
  const int n = amount;
  closeThen(ok_ ? std::function<void()>([this, n] { ok_(n); }) : std::function<void()>());
}

}  // namespace app
