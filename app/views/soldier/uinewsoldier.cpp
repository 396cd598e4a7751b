/*
 * Shows one newly gained soldier kind with its model, texts, sound and opening timeline. onCreate
 * does all the work: it finds the player's record, then its template, fills the nodes and starts
 * the animation. The timeline's frame events later restart the particles that were made stopped.
 * Closing by button and closing for lack of a record both remove the view, and its cleanup handler
 * reports that to the tutorial.
 */
#include "app/views/soldier/uinewsoldier.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "engine/action.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using namespace app::nodebits;

void UINewSoldier::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // However the view goes, the chain opens what comes next.
  addHandler(engine::Node::Event::Cleanup, [this] {
    if (app::Tutorial* tutorial = app::tutorial()) tutorial->onGuideViewClose(this);
  });
  // The cleanup handler above is added before anything can end onCreate early, so the path without
  // a record reports to the tutorial too.
  onClick(boundButton(*this, "btnClose"), [this] { removeFromParent(); });

  const double dataId = core::arg(args, 0).numberOr(0);
  core::Ref<core::HostObject> record = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("soldier", dataId);
  if (!record) {
    gone_ = true;
    // Removal waits for an action because the view is still being created at this point and its
    // creator has yet to place it.
    runAction(engine::CallFunc::create([this] { removeFromParent(); }));
    return;
  }
  const double tmplId = record->member("tmplId").numberOr(0);
  const core::Value tmpl = getApp().manager<soldier::SoldierManager>()->findSoldierTemplate(tmplId);
  // A record whose kind has no template is broken data, so it raises an error rather than showing
  // an empty popup.
  if (tmpl.isNil()) core::raise("can't find soldier tmpl " + core::formatNumber(tmplId));

  const std::string resid = core::toDisplayText(app::recordField(tmpl, "resid"));
  if (auto skeleton = app::ViewUtil::SetSimpleSkeleton(bound(*this, "nodeSkeleton"), "skeleton/soldier/" + resid))
    skeleton->setAnimation(0, "walk", true);
  setText(bound(*this, "soldierName"), core::toDisplayText(app::recordField(tmpl, "name")));
  const core::Value desc = app::recordField(tmpl, "desc");
  // A kind without a description hides the label, so the layout's own text doesn't show.
  show(bound(*this, "soldierDesc"), !desc.isNil());
  if (!desc.isNil()) setText(bound(*this, "soldierDesc"), core::toDisplayText(desc));

  // Must be filled before the frame event callback is set, since that picks from particles_ by
  // event name.
  particles_ = stoppedParticles(*this, kParticle);
  timeline_ = app::TimeLineUtil::create(*this);
  timeline_->play("start", std::nullopt, [] {});
  if (engine::layout::Timeline* t = timeline_->timeline())
    t->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) { restartParticle(particles_, e.name); });
  app::MusicUtil::PlayEffect(kSound);
}

void registerUINewSoldier() { app::registerView<UINewSoldier>(UINewSoldier::kViewName); }

}  // namespace soldier
