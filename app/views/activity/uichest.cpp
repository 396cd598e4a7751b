/*
 * Opens a chest's reward popup over a parent node and runs the caller's action when the open
 * button is tapped. UIChest::onCreate keeps the parent and the action, then passes the dropList
 * rows to addRewardRow with the UIChestNode view name, and that node draws the reward it receives
 * as its first argument. Both buttons end in close(), which hands SecondaryView the same parent
 * the popup was opened with.
 */
#include "app/views/activity/uichest.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/explore/uitreasureconfirm.hpp"
#include "core/callable.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

void UIChestNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  worldmap::drawRewardEntry(*this, worldmap::rewardItemOf(core::arg(args, 0)));
}

void UIChest::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  const bool reached = core::arg(args, 2).truthy();
  callBack_ = core::arg(args, 3);
  entries_ =
      worldmap::addRewardRow(getApp(), nb::bound(*this, "ndItem"), nb::bound(*this, "ndItemSpace"),
                             app::listRows(app::recordField(core::arg(args, 1), "dropList")), UIChestNode::kViewName);
  for (const char* name : {"lbFree", "openCostType", "openCostValue"}) nb::show(*this, name, false);
  nb::grey(nb::bound(*this, "btOpen"), !reached);
  nb::onClick(nb::bound(*this, "btOpen"), [this] { open(); });
  nb::onClick(nb::bound(*this, "btClose"), [this] { close(); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// The extra reference keeps the popup alive until close() has returned, since the action is the
// caller's code and may drop the popup itself.
void UIChest::open() {
  core::Ref<UIChest> keep(this);
  if (callBack_.isCallable()) callBack_.asCallable().call({});
  close();
}

void UIChest::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

void registerUIChest() {
  app::registerView<UIChest>(UIChest::kViewName);
  app::registerView<UIChestNode>(UIChestNode::kViewName);
}

}  // namespace activity
