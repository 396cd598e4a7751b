/*
 * Fills the home fort's hint and shows exactly one of two buttons, enter or go, depending on
 * whether a callable go action was passed. An unknown building id leaves the layout as it was
 * loaded, with no button wired.
 */
#include "app/views/worldmap/hint/hintcity.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/callable.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

using namespace hint;

void HintCity::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const double id = core::arg(args, 0).numberOr(0);
  const core::Value go = core::arg(args, 1);
  const core::Value tmpl = buildingTemplate(getApp(), id);
  if (!tmpl.isTable()) return;
  setText(bound(*this, "labelTitle"), core::toDisplayText(fieldOf(tmpl, "name")));
  setText(bound(*this, "labelDesc"), core::toDisplayText(fieldOf(tmpl, "enemyDesc")));
  engine::Node* enter = bound(*this, "btnEnter");
  engine::Node* goButton = bound(*this, "btnGo");
  const bool goMode = go.isCallable();
  show(goButton, goMode);
  show(enter, !goMode);
  if (goMode) {
    goOn(*this, goButton, go);
    // The enter button is hidden in go mode, so its click handler is not set.
    return;
  }
  onClick(enter, [this] {
    // After closing, only class constants are used, so the hint needs no reference to itself here.
    HideHint();
    app::TransitionUtil::TransitionScene(kDoorView, kCityScene);
  });
}

}  // namespace worldmap
