/*
 * Shows up to three rebate sums side by side and claims them with one request. The static tests
 * work without an open page, because other code asks them whether to list the tab. After a
 * successful claim the page looks up the event window, sends it back to its previous tab and has
 * it rebuild its tabs. The rule popup is a separate view that only opens and closes itself.
 */
#include "app/views/activity/uiactivitynotice.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/error.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

constexpr const char* kClaimed = "领取成功";
constexpr const char* kRuleView = "activity.uiactivitynoticerule";

}  // namespace

// May be called before the app or its activity manager exists; either case gives sums with nothing
// present, so IsShowing answers false.
RebateSums UIActivityNotice::getPaymentDrop() {
  if (!app::AppStatic) return {};
  auto acts = app::AppStatic->managerIfAny<ActivityManager>();
  return acts ? acts->rebateSums() : RebateSums{};
}

bool UIActivityNotice::IsShowing() {
  const RebateSums sums = getPaymentDrop();
  // Tests whether a sum is present, not how large it is: a sum of 0 still counts.
  for (const auto& s : sums)
    if (s) return true;
  return false;
}

void UIActivityNotice::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  nb::onClick(nb::bound(*this, "btRule"), [this] { openRule(); });
  nb::onClick(nb::bound(*this, "btReward"), [this] { claim(); });
  const RebateSums sums = getApp().manager<ActivityManager>()->rebateSums();
  int n = 0;
  // The number of visible slots must be known before the first one is placed, hence a pass of its
  // own.
  for (const auto& s : sums) n += s.has_value();
  int k = 0;
  // i names the slot node and its sum, while k counts only the slots shown. With the first and
  // third sums present, n is 2 and they take places 0 and 1, leaving no gap for the hidden second
  // slot.
  for (int i = 1; i <= kSlots; ++i) {
    engine::Node* slot = nb::bound(*this, "lyItem", i);
    if (!slot) continue;
    const std::optional<double>& sum = sums[i - 1];
    nb::show(slot, sum.has_value());
    if (!sum) continue;
    const core::Value v(*sum);
    nb::setFormat(nb::bound(*slot, "lbItem"), core::Args(&v, 1));
    slot->setPosition({static_cast<float>(rebateSlotX(k++, n)), slot->getPosition().y});
  }
}

void UIActivityNotice::openRule() { app::sceneViews().open(kRuleView, {}); }

void UIActivityNotice::claim() {
  app::sendWaiting(*this, native::MSG_TAG::Activity_YuChongZhiReward, {}, [](const std::string& err) {
    if (!err.empty()) return app::toasts().show(err, false);
    app::toasts().show(app::Localization::GetDescText(kClaimed), true);
    // The window may have been closed while the request was running; then only the toast is shown.
    if (auto* window = dynamic_cast<UIActivityMain*>(app::ViewUtil::SearchUINode(UIActivityMain::kViewName))) {
      // The window's calls run after this page may be gone.
      core::Ref<UIActivityMain> keep(window);
      // Going back comes first because it sets the selected index; UpdateTab then redraws the list
      // with it.
      keep->BackToPreTab();
      keep->UpdateTab();
    }
  });
}

void UIActivityNoticeRule::onCreate(core::Args args) {
  const core::Value& p = core::arg(args, 0);
  parent_ = dynamic_cast<engine::Node*>(p.isHost() ? &p.asHost() : nullptr);
  // Unlike the event window, the popup has no fallback to the running scene: opening it without a
  // parent node raises an error.
  if (!parent_) core::raise("UIActivityNoticeRule: the parent is not a node");
  app::ViewUtil::BindComponent(*this);
  nb::onClick(nb::bound(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void registerUIActivityNotice() {
  app::registerView<UIActivityNotice>(UIActivityNotice::kViewName);
  app::registerView<UIActivityNoticeRule>(UIActivityNoticeRule::kViewName);
  app::Tab::PageClass cls;
  cls.IsShowing = [] { return UIActivityNotice::IsShowing(); };
  cls.IsHaveDot = [] { return UIActivityNotice::IsHaveDot(); };
  // Stored under the view name, which is the key the event window uses to look up a tab's tests.
  app::Tab::setPageClass(UIActivityNotice::kViewName, cls);
}

}  // namespace activity
