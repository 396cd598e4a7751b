// The cost widget: a price drawn into a container's named children (icon,
// amount, held amount, touch area), reused by later calls, or into widgets
// a layout already has. Items are drawn by the item manager and heroes by
// their template's head image, the item manager through its header.

#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace cost {
namespace {

const core::LogDomain kLog("cost");

constexpr engine::ui::Color4B kWhite{255, 255, 255, 255};
constexpr engine::ui::Color4B kRed{255, 0, 0, 255};
constexpr engine::ui::Color4B kHeldColour{0x28, 0xEE, 0x28, 255};
constexpr float kIconX = 21;
constexpr float kIconScale = 0.4375f;
// Left edge of the amount, and also the part of the widget's width that lies before the text;
// drawCost adds it to the measured text width.
constexpr float kAmountX = 42;
constexpr float kAmountY = -4;
constexpr float kFontSize = 22;
constexpr float kHeight = 42;
constexpr int kHintUp = 3;

// These types go to SetSpeCurrency with the type itself and no param. The CheckCost of this class
// does not pass them, so their amount is red unless checkHave is false.
bool isPseudoCurrency(int type) { return type == 13 || type == 20 || type == 21 || type == 26 || type == 1001; }

core::Ref<engine::ui::Text> newLabel() {
  auto label = engine::ui::Text::create("", app::Localization::GetUserFont(), kFontSize);
  // Anchored at the middle of the left edge, so a longer text grows to the right from its x and
  // the width sum in drawCost holds.
  label->setAnchorPoint({0, 0.5f});
  return label;
}

engine::Node* slot(engine::Node& container, const char* name) { return container.getChildByName(name); }

// Packs the price under the same keys that costOf reads, as the argument of the hint view.
core::Value costValue(const Cost& cost) {
  return core::Value(core::Table::map({{core::Value("type"), core::Value(cost.type)},
                                       {core::Value("param"), core::Value(cost.param)},
                                       {core::Value("value"), core::Value(cost.value)}}));
}

std::string timesText(double value) { return "x" + core::formatNumber(value); }

}  // namespace

std::optional<Cost> costOf(const core::Value& record) {
  const core::Value type = app::recordField(record, "type");
  const std::optional<int> code = core::wholeIn<int>(type);
  if (!code) return std::nullopt;
  core::Value value = app::recordField(record, "value");
  // A numeric value wins and amount is only the substitute: {type 4, param 7, amount 3} becomes an
  // item price of 3. With neither the price is 0. A type such as 2.5 has already been turned away
  // above.
  if (!value.isNumber()) value = app::recordField(record, "amount");
  return Cost{*code, app::recordField(record, "param").numberOr(0), value.numberOr(0)};
}

void CostMgr::colourAmount(engine::ui::Text& amount, const Cost& cost, std::optional<bool> checkHave) {
  // An explicit false ends the test before CheckCost runs; unset and true both ask it. The hint
  // flag is false so that drawing a price the player cannot pay shows no toast or popup.
  const bool white = (checkHave && !*checkHave) || CheckCost(cost.type, cost.param, cost.value, false).first;
  amount.setTextColor(white ? kWhite : kRed);
}

void CostMgr::drawItem(double tmplId, const std::string& amountText, engine::Node* icon, engine::ui::Text* amount,
                       engine::ui::Text* name, engine::Node* quality) {
  if (core::Ref<item::ItemManager> items = getApp().managerIfAny<item::ItemManager>()) {
    items->SetItemInfo(tmplId, core::Value(amountText), icon, amount, name, quality);
    return;
  }
  // Without the item manager the amount still reads right.
  if (amount) amount->setString(amountText);
}

// Fills in the icon and amount by type and returns the space used. The colour must be set by the
// caller. A null container means there is nowhere to put the held amount, so showCurValue is then
// ignored.
std::optional<engine::Size> CostMgr::drawCost(engine::Node* icon, engine::ui::Text& amount, engine::Node* container,
                                              const Cost& cost, bool showCurValue) {
  auto currencies = getApp().manager<currency::CurrencyManager>();
  float extra = 0;
  if (isPseudoCurrency(cost.type)) {
    currencies->SetSpeCurrency(cost.type, cost.value, icon, &amount, nullptr);
  } else if (cost.type == CostType::Currency) {
    currencies->SetCurrency(currency::currencyCode(cost.param), cost.value, icon, &amount, nullptr, false);
  } else if (cost.type == CostType::Item) {
    drawItem(cost.param, timesText(cost.value), icon, &amount);
    if (showCurValue && container) {
      auto* held = dynamic_cast<engine::ui::Text*>(slot(*container, kHeldSlot));
      if (!held) {
        core::Ref<engine::ui::Text> label = newLabel();
        label->setName(kHeldSlot);
        label->setTextColor(kHeldColour);
        // Placed at the end of the amount text, which is why drawItem has to set that text first.
        label->setPosition(amount.getContentSize().width + kAmountX, kAmountY);
        container->addChild(label);
        held = label.get();
      }
      // An item the player has no record of shows as (0).
      held->setString(app::Localization::GetDescText("({1})", itemStack(cost.param).value_or(0)));
      extra = held->getContentSize().width;
    }
  } else if (cost.type == CostType::Hero || cost.type == CostType::HeroSoul) {
    core::Value tmpl;
    if (app::HeroTemplates* heroes = app::heroTemplates()) tmpl = heroes->heroTemplate(cost.param);
    const core::Value head = app::recordField(tmpl, "icon");
    // Without a template or head image the icon node keeps whatever it showed before.
    if (icon && !head.isNil()) {
      app::PortraitUtil::IconOptions sync;
      sync.sync = true;
      app::PortraitUtil::SetIcon(icon, core::Value("head/" + core::toDisplayText(head)), sync);
    }
    // A hero price without an amount means one hero: 0 is shown as x1, 3 as x3.
    amount.setString(timesText(cost.value == 0 ? 1 : cost.value));
  } else {
    kLog.info("Unknown Cost Type:%d", cost.type);
    // Leaves before any text is set, so a reused amount label keeps its former text.
    return std::nullopt;
  }
  // An amount 30 wide with a held text 25 wide gives 30 + 42 + 25 = 97 by 42. Without the held
  // text it is 72 by 42.
  return engine::Size(amount.getContentSize().width + kAmountX + extra, kHeight);
}

// Finds each slot by name and creates it only when absent, so repeated calls on one container
// redraw it and do not pile up children. The slot names are therefore reserved within the
// container.
std::optional<engine::Size> CostMgr::SetCost(engine::Node& container, const Cost& cost, std::optional<bool> checkHave,
                                             bool skipHint, bool showCurValue) {
  engine::Node* icon = slot(container, kIconSlot);
  if (!icon) {
    core::Ref<engine::Node> node = engine::Node::create();
    node->setName(kIconSlot);
    node->setPosition(kIconX, 0);
    node->setScale(kIconScale);
    container.addChild(node);
    // The raw pointer stays usable after the local Ref ends because the container now holds the
    // node.
    icon = node.get();
  }
  auto* amount = dynamic_cast<engine::ui::Text*>(slot(container, kValueSlot));
  if (!amount) {
    core::Ref<engine::ui::Text> label = newLabel();
    label->setName(kValueSlot);
    label->setPosition(kAmountX, kAmountY);
    container.addChild(label);
    amount = label.get();
  }
  // drawCost leaves the held label alone when it is not asked for, so one from an earlier call has
  // to be removed here.
  if (engine::Node* held = slot(container, kHeldSlot); held && !showCurValue) held->removeFromParent();
  colourAmount(*amount, cost, checkHave);
  const std::optional<engine::Size> size = drawCost(icon, *amount, &container, cost, showCurValue);
  // Needs the size just measured, so it comes after drawing; a type that could not be drawn gets
  // no new touch area.
  if (size && !skipHint) AddHint(container, cost, *size, kIconX);
  return size;
}

std::optional<engine::Size> CostMgr::SetCost(const CostWidgets& widgets, const Cost& cost,
                                             std::optional<bool> checkHave) {
  // The amount is required because both steps below take it by reference.
  if (!widgets.costVal) {
    kLog.error("SetCost: the record has no amount widget");
    return std::nullopt;
  }
  colourAmount(*widgets.costVal, cost, checkHave);
  return drawCost(widgets.costIcon, *widgets.costVal, nullptr, cost, false);
}

// Draws into separate layout widgets and measures nothing. Name and quality are used for items
// only. Hero and hero soul prices have no branch here and end in the log line, after the amount
// has been coloured.
void CostMgr::SetCostComp(engine::Node* icon, engine::ui::Text* amount, engine::ui::Text* name, engine::Node* quality,
                          const Cost& cost, std::optional<bool> checkHave) {
  if (amount) colourAmount(*amount, cost, checkHave);
  auto currencies = getApp().manager<currency::CurrencyManager>();
  if (isPseudoCurrency(cost.type)) {
    currencies->SetSpeCurrency(cost.type, cost.value, icon, amount, nullptr);
  } else if (cost.type == CostType::Currency) {
    currencies->SetCurrency(currency::currencyCode(cost.param), cost.value, icon, amount, nullptr, false);
  } else if (cost.type == CostType::Item) {
    drawItem(cost.param, timesText(cost.value), icon, amount, name, quality);
  } else {
    kLog.info("Unknown Cost Type:%d", cost.type);
  }
}

void CostMgr::AddHint(engine::Node& container, const Cost& cost, engine::Size size, float hintX, bool autoDirection) {
  // Sprites, texts, layouts and other widgets get none.
  if (container.typeName() != "Node" && !dynamic_cast<app::ViewBase*>(&container)) return;
  auto* touch = dynamic_cast<engine::ui::Layout*>(slot(container, kTouchSlot));
  if (!touch) {
    core::Ref<engine::ui::Layout> layout = engine::ui::Layout::create();
    layout->setName(kTouchSlot);
    // Half the height below zero centres the area on the container's y of 0: a height of 42 spans
    // -21 to 21. The handler relies on this when it takes size.height / 2 as the top.
    layout->setPosition(0, -size.height / 2);
    container.addChild(layout);
    touch = layout.get();
  }
  touch->setContentSize(size);
  touch->setTouchEnabled(true);
  // The area is the container's child: the container outlives its handler.
  touch->addClickEventListener([owner = &container, cost, size, hintX, autoDirection](engine::ui::Widget*) {
    // cost and size are captured by value, since the arguments of AddHint are long gone when the
    // player taps.
    const core::Value args[] = {costValue(cost)};
    if (autoDirection) {
      // From the area's middle with its size: whichever side the tooltip
      // takes, it starts at the area's edge and never lies over the area.
      const engine::Vec2 at = owner->convertToWorldSpace({hintX, 0});
      app::sceneViews().showHint(kHintView, args, at.x, at.y, std::nullopt, size);
      return;
    }
    // Converted at the tap and not when the area is made, so the hint follows a container that has
    // moved since.
    const engine::Vec2 at = owner->convertToWorldSpace({hintX, size.height / 2});
    app::sceneViews().showHint(kHintView, args, at.x, at.y, std::optional<int>(kHintUp), std::nullopt);
  });
}

}  // namespace cost
