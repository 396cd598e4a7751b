/*
 * Connects one item record to an amount slider, a value label and a send button. The academy row
 * is fetched before the slider is built, because slider changes arrive in onAmount, which needs
 * row_ to work out the value. onAmount stores the amount, and pressDecompose sends what is stored
 * there.
 */
#include "app/views/barrack/barrackdecompose.hpp"

#include <limits>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "core/whole.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace barrack {

using app::nodebits::bound;
using app::nodebits::boundText;

BarrackDecompose::BarrackDecompose(app::MyApp& app, std::string name, core::Args args)
    : AcademyPopup(app, std::move(name), args) {}
// Defined here, where UISliderBar is a complete type; the header only declares it, and the
// unique_ptr must be able to delete it.
BarrackDecompose::~BarrackDecompose() = default;

void BarrackDecompose::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  takeParent(args);
  record_ = core::arg(args, 1);
  const double tmplId = app::numberField(record_, "tmplId");
  row_ = getApp().manager<BarrackMgr>()->itemRow(tmplId);
  app::nodebits::onClick(bound(*this, "btnClose"), [this] { close(); });
  getApp().manager<item::ItemManager>()->SetItemInfo(tmplId, app::recordField(record_, "stack"),
                                                     bound(*this, "nodeIcon"), boundText(*this, "labelAmount"),
                                                     boundText(*this, "labelName"), nullptr);
  // A stack beyond int is clamped; a NaN or negative one counts as none.
  const int stack = core::clampWhole(app::recordField(record_, "stack"), 0, {0, std::numeric_limits<int>::max()});
  // The callback may hold a plain this because the view owns the slider bar. Controls missing from
  // the layout are passed as null.
  slider_ = app::UISliderBar::create(*this, dynamic_cast<engine::ui::Widget*>(bound(*this, "btnMinus")),
                                     dynamic_cast<engine::ui::Widget*>(bound(*this, "btnPlus")),
                                     dynamic_cast<engine::ui::Slider*>(bound(*this, "sliderAmount")),
                                     bound(*this, "labelSellAmount"), stack, [this](int n) { onAmount(n); });
  slider_->setCurAmount(stack);
  app::nodebits::onClick(bound(*this, "btnDecompose"), [this] { pressDecompose(); });
  // Opened last, when the labels and the slider are filled.
  openPopup(kDimOpacity);
}

void BarrackDecompose::onAmount(int amount) {
  // Returning before the assignment leaves amount_ empty, and that is what keeps pressDecompose
  // from sending for an item without a row.
  if (!row_.isTable()) return;
  amount_ = amount;
  // The value is the row's yield per item times the amount: a yield of 20 and an amount of 5 show
  // 100.
  getApp().manager<currency::CurrencyManager>()->SetCurrency(
      currency::CURRENCY_TYPE::SkillExp, app::numberField(row_, "decompose") * amount, bound(*this, "iconPrice"),
      boundText(*this, "labelPrice"), nullptr);
}

void BarrackDecompose::pressDecompose() {
  // Without an academy row there is no amount to send.
  if (amount_ && *amount_ > 0) {
    const core::Value fields[] = {core::Value(1), core::Value(app::numberField(record_, "tmplId")),
                                  core::Value(*amount_)};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Home_BarrackDecompose, core::Args(fields, 3));
  }
  // Outside the condition, so the button closes the popup even when nothing was sent.
  close();
}

void registerBarrackDecompose() { app::registerView<BarrackDecompose>(BarrackDecompose::kViewName); }

}  // namespace barrack
