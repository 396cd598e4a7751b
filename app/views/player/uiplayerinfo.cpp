/*
 * Hosts one page at a time behind a row of tab buttons. A press goes through app::Tab to the
 * callback given in onCreate, which calls select to drop the old page and create the new one by
 * name.
 */
#include "app/views/player/uiplayerinfo.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace player {

using namespace app::nodebits;

void UIPlayerInfo::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  tabs_ = app::Tab::create();
  for (engine::Node* n : boundList(*this, "btTab"))
    if (auto* bt = dynamic_cast<engine::ui::Button*>(n))
      tabs_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this](int tab) {
        select(tab);
        return true;
      });
  // The first page is chosen through the tab control and not by calling select, so that the
  // control's chosen button matches the page. The buttons must be added before this.
  pressTab(1);
  onClick(bound(*this, "btnClose"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIPlayerInfo::pressTab(int tab) {
  if (auto* bt = boundButton(*this, "btTab", tab)) tabs_->ClickTabButton(bt);
}

void UIPlayerInfo::select(int tab) {
  if (page_) page_->removeFromParent();
  page_ = nullptr;
  // Tabs count from 1 and kTabViews from 0, so tab 2 takes entry 1. A number outside the range
  // leaves no page, as the old one is already removed.
  if (tab < 1 || tab > static_cast<int>(kTabViews.size())) return;
  page_ = getApp().createView(kTabViews[static_cast<std::size_t>(tab - 1)]);
  if (page_) addChild(page_);
}

void UIPlayerInfo::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

}  // namespace player
