/*
 * Shows what dissolving one piece of equipment yields and sends the request when the player
 * presses the button. onCreate takes the parent view, the equipment record and its template, draws
 * the head and stars, and spreads the drops evenly about the middle. pressDissolve sends the
 * stored dataId and, on success, closes the view and floats the gain. parent_ and dataId_ are kept
 * because the button functions run long after onCreate.
 */
#include "app/views/equip/uiequipdissolve.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/views/bag/equiptext.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace equip {

using app::numberField;
using app::sendWaiting;
using namespace app::nodebits;

// Gives the distance of item k (from 0) from the middle of n items: with a pitch of 100, three
// items get -100, 0 and 100, and two get -50 and 50.
float placeOffset(int k, int n, float pitch) { return (static_cast<float>(k) - static_cast<float>(n - 1) / 2) * pitch; }

void UIEquipDissolve::onCreate(core::Args args) {
  // Binding must come first, as all the look-ups by name below rely on it.
  app::ViewUtil::BindComponent(*this);
  parent_ = bag::nodeArg(core::arg(args, 0));
  dataId_ = numberField(core::arg(args, 1), "dataId");
  const core::Value& tmpl = core::arg(args, 2);
  bag::drawEquipHead(*this, tmpl, "imgQuality");
  // The loop ends at the first index without a node, so the layout must number its stars from 1
  // without gaps. All are hidden first, so equipment without stars shows none.
  for (int i = 1; engine::Node* s = bound(*this, "star", i); ++i) s->setVisible(false);
  for (int i = 1; engine::Node* s = bound(*this, "starGray", i); ++i) s->setVisible(false);
  if (numberField(tmpl, "maxstar") > 0 && numberField(tmpl, "star") > 0) bag::showStars(*this, tmpl);

  std::vector<engine::Node*> places;
  for (int i = 1; engine::Node* p = bound(*this, "lyDrop", i); ++i) places.push_back(p);
  const core::Value list = app::recordField(tmpl, "dissolveDropList");
  // The list counts from 1 and ends at the first entry that is not a table. The count is then cut
  // to the places the layout has, so with five drops and four places the fifth is not shown.
  int n = 0;
  while (list.isTable() && list.asTable().get(static_cast<double>(n + 1)).isTable()) ++n;
  n = std::min(n, static_cast<int>(places.size()));
  // The pitch is read from the first two places before the loop moves them; read later, it would
  // no longer be the layout's spacing. With fewer than two places it is 0, which puts a lone drop
  // in the middle.
  const float pitch = places.size() > 1 ? places[1]->getPosition().x - places[0]->getPosition().x : 0;
  auto& drops = *getApp().manager<drop::DropManager>();
  for (int i = 0; i < static_cast<int>(places.size()); ++i) {
    engine::Node* p = places[static_cast<std::size_t>(i)];
    p->setVisible(i < n);
    // Spare places are hidden and skipped, since the list has no entry for them.
    if (i >= n) continue;
    const core::Value e = list.asTable().get(static_cast<double>(i + 1));
    drops.SetDrop({numberField(e, "type"), numberField(e, "param"), numberField(e, "amount")}, bound(*p, "ndIcon"),
                  boundText(*p, "lbAmt"), nullptr, nullptr);
    // The middle is half the parent's width, so in a parent 600 wide two drops with a pitch of 100
    // stand at x 250 and 350.
    const float middle = p->getParent() ? p->getParent()->getContentSize().width / 2 : 0;
    p->setPosition({middle + placeOffset(i, n, pitch), p->getPosition().y});
  }
  onClick(boundButton(*this, "btDissolve"), [this] { pressDissolve(); });
  onClick(boundButton(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIEquipDissolve::pressDissolve() {
  // The snapshot has to be taken before the request goes out, because the gain is worked out
  // against the state before dissolving.
  const app::ViewUtil::BonusSnapshot before = app::ViewUtil::FloatBonusBefore();
  sendWaiting(*this, native::MSG_TAG::Equip_Dissolve, {core::Value(dataId_)}, [this, before](const std::string& error) {
    // On an error the view stays open and no gain is floated, so the player can press again.
    if (!error.empty()) return;
    app::SecondaryView::CloseSecondaryView(parent_, this);
    app::ViewUtil::FloatBonus(before);
  });
}

void registerUIEquipDissolve() { app::registerView<UIEquipDissolve>(UIEquipDissolve::kViewName); }

}  // namespace equip
