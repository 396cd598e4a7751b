/*
 * Hosts the academy as a scene with two tabbed pages. The scene creates the host view and passes
 * itself as parent along with the default shop type; the host ties its tab buttons to openPage,
 * then clicks the one that matches its shop type, so the first page opens by the same path as a
 * tap. Red dots come from the page classes recorded in registerBarrackScene, which therefore has
 * to run before the dots are asked for.
 */
#include "app/views/barrack/barrackscene.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/barrack/renewalgrid.hpp"
#include "app/views/shop/uibarrackdrawexchange.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace barrack {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

// A page whose class is not registered, or has no dot test, counts as having no dot.
bool pageDot(const char* viewName) {
  const app::Tab::PageClass* cls = app::Tab::pageClass(viewName);
  return cls && cls->IsHaveDot && cls->IsHaveDot();
}

}  // namespace

void BarrackScene::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(this)), core::Value(BarrackDraw::kShopType)};
  core::Ref<app::ViewBase> host = getApp().createView(BarrackDraw::kViewName, core::Args(args, 2));
  // The negative z-order draws the host behind its siblings of order 0 or more, such as a close
  // button placed beside it.
  if (engine::Node* holder = bound(*this, "nodeDraw", 1))
    holder->addChild(host, -1);
  else
    addChild(host, -1);
  app::nodebits::onClick(bound(*this, "btnClose"), [] { app::ViewStack::openBottom(); });
}

double BarrackDraw::GetPreRefreshTime(double interval) { return previousGridPoint(interval, app::serverTime()); }

bool BarrackDraw::IsHaveDot() { return pageDot(kShopPage) || pageDot(kExchangePage); }

void BarrackDraw::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& type = core::arg(args, 1);
  shopType_ = type.isNumber() ? type.asNumber() : kShopType;
  tab_ = app::Tab::create();
  const char* pages[] = {kShopPage, kExchangePage};
  for (int i = 1; i <= 2; ++i) {
    engine::Node* node = bound(*this, "btTab", i);
    auto* bt = dynamic_cast<engine::ui::Button*>(node);
    // A tab missing from the layout is skipped, and the other one still works.
    if (!bt) continue;
    tab_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this, i](int) {
      openPage(i);
      return true;
    });
    show(bound(*bt, "imgDot"), pageDot(pages[i - 1]));
  }
  // Shop type 3 gives tab 1 and 4 gives tab 2. Type 5 would give 3, outside the range, so no tab
  // is clicked and no page is made.
  const std::optional<int> first = core::wholeIn<int>(shopType_ - 2, {1, 2});
  if (first) tab_->ClickTabButton(dynamic_cast<engine::ui::Button*>(bound(*this, "btTab", *first)));
}

// Swaps the page: the old one is removed and its reference dropped before the new one is made, so
// at most one page hangs on the holder. The host itself serves as holder if the layout has none.
void BarrackDraw::openPage(int pos) {
  engine::Node* holder = bound(*this, "viewNode");
  if (!holder) holder = this;
  if (page_) {
    page_->removeFromParent();
    page_ = nullptr;
  }
  const core::Value arg(shopType_);
  page_ = getApp().createView(pos == 1 ? kShopPage : kExchangePage, core::Args(&arg, 1));
  holder->addChild(page_);
}

void registerBarrackScene() {
  app::registerView<BarrackScene>(BarrackScene::kViewName);
  app::registerView<BarrackDraw>(BarrackDraw::kViewName);
  app::Tab::setPageClass(BarrackDraw::kViewName, {.IsHaveDot = &BarrackDraw::IsHaveDot, .ListenTag = nullptr});
  // The shop page has no dot test of its own; the exchange's is its static.
  app::Tab::setPageClass(BarrackDraw::kShopPage, {.IsHaveDot = nullptr, .ListenTag = nullptr});
  app::Tab::setPageClass(BarrackDraw::kExchangePage, {.IsHaveDot = &shop::UIBarrackdrawExchange::IsHaveDot,
                                                      .ListenTag = &shop::UIBarrackdrawExchange::ListenTag});
}

}  // namespace barrack
