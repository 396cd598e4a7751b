/*
 * Turns a kind's past upgrade prices into a refund and runs the popup that offers it. The popup
 * works the refund out once when it is created, keeps it with the record, fills the layout's slots
 * from it and then opens over the running scene. Pressing reset sends the kind's tmplId, and the
 * reply handler shows the toast and closes. The refund sum is static, so it can also be had
 * without a popup.
 */
#include "app/views/soldier/uisoldierreset.hpp"

#include <cmath>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/soldier/logicglobaldef.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using app::nodebits::bound;
using app::nodebits::boundButton;
using app::nodebits::onClick;

namespace {

std::vector<drop::Drop> asDrops(const core::Value& row) {
  std::vector<drop::Drop> out;
  for (const cost::Cost& c : costList(row)) out.push_back({static_cast<double>(c.type), c.param, c.value});
  return out;
}

}  // namespace

// A kind still at its initial level and star enters neither loop, so no price is collected.
std::vector<drop::Drop> UISoldierReset::Refund(SoldierManager& sm, const core::Value& record, double share) {
  const double tmplId = num(record, "tmplId");
  const core::Value tmpl = sm.findSoldierTemplate(tmplId);
  // Without these template fields the count starts at level 1 and star 0.
  const double initLv = app::recordField(tmpl, "initLv").numberOr(1);
  const double initStar = app::recordField(tmpl, "initStar").numberOr(0);
  std::vector<std::vector<drop::Drop>> paid;
  // The row of level lv prices the step from lv to lv + 1, so the current level's own row stays
  // out: from initial level 1 to level 4, rows 1, 2 and 3 are collected. The stars below work the
  // same way.
  for (double lv = initLv; lv < num(record, "level"); ++lv) paid.push_back(asDrops(sm.GetSoldierUpLvTmpl(tmplId, lv)));
  for (double st = initStar; st < num(record, "star"); ++st) paid.push_back(asDrops(rowAt(tmpl, "upgradeStar", st)));
  std::vector<drop::Drop> out = drop::MergeDropAry(paid);
  // share counts in thousandths. Rounding after the merge matters: two prices of 5 at share 500
  // give 5 together, while rounding each alone would give 3 + 3.
  for (drop::Drop& d : out) d.amount = std::ceil(d.amount * share / 1000);
  return out;
}

void UISoldierReset::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  record_ = core::arg(args, 0);
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const double tmplId = num(record_, "tmplId");
  refund_ = Refund(sm, record_, LogicGlobalDef::SoldierResetRevertCost);
  core::Ref<drop::DropManager> drops = getApp().manager<drop::DropManager>();
  // Slots count from 1 and refund_ from 0. The layout sets the number of slots, and those past the
  // last drop are hidden.
  for (int n = 1; engine::Node* slot = bound(*this, "dropList", n); ++n) {
    const bool used = static_cast<std::size_t>(n) <= refund_.size();
    slot->setVisible(used);
    if (!used || !drops) continue;
    drops->SetDrop(refund_[static_cast<std::size_t>(n - 1)], bound(*slot, "ndIcon"),
                   dynamic_cast<engine::ui::Text*>(bound(*slot, "lbAmt")),
                   dynamic_cast<engine::ui::Text*>(bound(*slot, "lbName")), bound(*slot, "itemQuality"), true);
  }
  // The text takes the initial level's tag first and the initial star second, with the same
  // fallbacks as Refund.
  const core::Value tmpl = sm.findSoldierTemplate(tmplId);
  const core::Value desc[] = {core::Value(sm.GetSoldierLevelTag(tmplId, app::recordField(tmpl, "initLv").numberOr(1))),
                              core::Value(app::recordField(tmpl, "initStar").numberOr(0))};
  app::ViewUtil::SetLocalString(bound(*this, "lbDesc"), core::Args(desc, 2));
  onClick(boundButton(*this, "btClose"), [this] { close(); });
  onClick(boundButton(*this, "btReset"), [this] { pressReset(); });
  if (engine::Node* scene = engine::Director::instance().getRunningScene())
    app::SecondaryView::OpenSecondaryView(scene, core::Ref<engine::Node>(this));
}

// The press changes nothing locally; the popup stays open until the reply handler runs.
void UISoldierReset::pressReset() {
  // The reply's fields are not read: its coming means the reset was taken.
  sendWaiting(*this, native::MSG_TAG::Soldier_Reset, {core::Value(num(record_, "tmplId"))}, [this](const std::string&) {
    app::toasts().show(kDone, true);
    close();
  });
}

// The parent is asked for at closing time, so a popup that is on no parent is left alone.
void UISoldierReset::close() {
  if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
}

void registerUISoldierReset() { app::registerView<UISoldierReset>(UISoldierReset::kViewName); }

}  // namespace soldier
