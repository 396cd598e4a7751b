#include "app/views/guide/registration.hpp"

#include "app/models/guide/guidemgr.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/guide/datamodules.hpp"
#include "app/views/guide/uiguideanima.hpp"
#include "app/views/guide/uiguideframe.hpp"
#include "app/views/guide/uiguideopenfunc.hpp"
#include "app/views/guide/uiguidetask.hpp"

namespace guide {

void registerGuideViews() {
  defineGuideDataModules();
  registerUIGuideTask();
  registerUIGuideOpenFunc();
  registerUIGuideAnima();
  registerUIGuideFrame();
  // Popups and hints live in the views: the manager's trigger goes on their
  // lists from here.
  GuideMgr::viewListenerHook = [](std::function<void()> trigger) {
    app::SecondaryView::openListener().push_back([trigger](engine::Node*) { trigger(); });
    app::HintBase::changeListener().push_back(trigger);
  };
}

}  // namespace guide
