/*
 * Lets the player choose how many of a stack to use. At creation the popup draws the item, sets up
 * a slider bar over the stack and opens itself as a secondary view on the parent node it was
 * given. Confirming sends the request and closes at once, without waiting, because the reply is
 * handled by code that does not need this popup.
 */
#include "app/views/bag/itemusemany.hpp"

#include <limits>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/bag/itemuse.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {

ItemUseMany::ItemUseMany(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
ItemUseMany::~ItemUseMany() = default;

void ItemUseMany::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& parent = core::arg(args, 0);
  // The parent stays null when the argument is no host object or is a host object that is not a
  // node; the cast covers the second case.
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  record_ = core::arg(args, 1);
  // A stack beyond int is clamped; a NaN or negative one counts as none.
  const int stack = core::clampWhole(app::recordField(record_, "stack"), 0, {0, std::numeric_limits<int>::max()});
  auto itemMgr = getApp().manager<item::ItemManager>();
  // The manager gets the stack field as it stands in the record, while the slider bar below works
  // with the clamped whole number.
  itemMgr->SetItemInfo(app::recordField(record_, "tmplId").numberOr(0), app::recordField(record_, "stack"),
                       app::ViewUtil::BoundNode(*this, "ndIcon"),
                       dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*this, "lbAmount")),
                       dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*this, "lbName")), nullptr);
  slider_ =
      app::UISliderBar::create(*this, dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*this, "btMinus")),
                               dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*this, "btPlus")),
                               dynamic_cast<engine::ui::Slider*>(app::ViewUtil::BoundNode(*this, "sliderNum")),
                               app::ViewUtil::BoundNode(*this, "lbNum"), stack);
  // Starts at the full stack: with 40 items, confirming without touching the slider uses all 40.
  slider_->setCurAmount(stack);
  if (auto* bt = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*this, "btClose")))
    bt->addClickEventListener([this](engine::ui::Widget*) { close(); });
  if (auto* bt = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*this, "btSure")))
    bt->addClickEventListener([this](engine::ui::Widget*) { onSure(); });
  // Without a parent the view is built but never opened, and close does nothing either, as it
  // tests the same pointer.
  if (!parent_) {
    core::printError("ItemUseMany: no parent node to open on");
    return;
  }
  // The secondary view receives a counted reference to this popup. Closing has to name the same
  // parent, which is why parent_ is kept.
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this), kDimOpacity);
}

void ItemUseMany::onSure() {
  // Reads the amount at the moment of the tap; 1 stands in when there is no slider bar. The
  // request must be sent before close, since it still needs record_ and slider_.
  UseMany(getApp(), record_, slider_ ? slider_->curAmount : 1);
  close();
}

void ItemUseMany::close() {
  if (parent_) app::SecondaryView::CloseSecondaryView(parent_, this);
}

void registerItemUseMany() { app::registerView<ItemUseMany>(ItemUseMany::kViewName); }

}  // namespace bag
