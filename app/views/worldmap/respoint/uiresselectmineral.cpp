/*
 * Fills the popup in a single pass of build(): it looks up the templates, draws the wanted point,
 * checks for a map scene, fills the slots and only then hands itself to SecondaryView. If build()
 * returns false at any step, onCreate hides the view and has it removed later. The choices made in
 * that pass stay in candidates_, which both fillSlot and Replace read, so a tap gives up the same
 * point that the slot shows. The reply to the request decides whether the popup closes or stays up
 * with the error.
 */
#include "app/views/worldmap/respoint/uiresselectmineral.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/respoint/respointparts.hpp"
#include "core/log.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setFormat;

namespace {

// The point's yieldType is turned into a currency code, which picks the icon. A null node is
// skipped, so a layout may lack it.
void currencyIcon(app::MyApp& app, engine::Node* node, const core::Value& point) {
  if (!node) return;
  app.manager<currency::CurrencyManager>()->SetCurrency(currency::currencyCode(app::numberField(point, "yieldType")),
                                                        std::nullopt, node, nullptr, nullptr);
}

// Wraps a single value as the argument list that setFormat takes. The value may also be text:
// fillSlot passes a building's name through here.
void oneNumber(engine::Node* text, const core::Value& v) {
  const core::Value a[] = {v};
  setFormat(text, core::Args(a, 1));
}

}  // namespace

void UIResSelectMineral::onCreate(core::Args args) {
  if (build(args)) return;
  // Hidden at once because the removal below is deferred; the half-filled view would otherwise be
  // on show until then.
  setVisible(false);
  app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(this, [this] { removeFromParent(); }));
}

bool UIResSelectMineral::build(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  // An argument that is not a node leaves parent_ null. The pointer holds no reference, and it is
  // used again when the popup closes.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  buildId_ = core::arg(args, 1).numberOr(0);
  const std::optional<ResPointTemplates> both = resPointTemplates(getApp(), buildId_);
  if (!both) return false;
  const core::Value& tmpl = both->building;
  const core::Value& point = both->point;
  // Without a positive yield, the icon and the number keep whatever the layout gives them.
  if (numberField(point, "yield") > 0) {
    currencyIcon(getApp(), bound(*this, "ndYield"), point);
    oneNumber(bound(*this, "lbYield"), core::Value(hourlyYield(point)));
  }
  // Building and point fields are merged so that the layout can bind both under the one name
  // "tmpl".
  app::ViewUtil::UpdateComponent(*this, "tmpl", core::Value(app::MergeInfo(tmpl, point)));
  if (core::Ref<core::HostObject> record = recordWhere(getApp(), "building", "tmplId", buildId_))
    app::ViewUtil::UpdateComponent(*this, "data", core::Value(record));
  onClick(bound(*this, "btnClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  onClick(bound(*this, "btnShow"), [] { app::sceneViews().open(kHeldMinesView); });

  bool scene = false;
  const BuildingEntry* entry = loadedEntry(buildId_, &scene);
  // The flag and the entry are separate answers: no scene ends the build here, while a scene
  // without this entry goes on.
  if (!scene) return false;
  // Without a map entry the popup opens without its picture.
  if (entry) showBuildingPicture(*this, bound(*this, "ndBuildIcon"), *entry, buildId_);

  // Slots count from 1 and the array from 0, so slot 4 keeps its candidate in candidates_[3]. The
  // candidate is stored before fillSlot reads it.
  for (int k = 1; k <= kSlots; ++k) {
    candidates_[k - 1] = replaceCandidate(getApp(), k, buildId_);
    fillSlot(k);
  }
  // Comes after the last return of false, so a popup that fails to build is never opened through
  // SecondaryView.
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  opened_ = true;
  return true;
}

void UIResSelectMineral::fillSlot(int k) {
  engine::Node* slot = app::ViewUtil::BoundNode(*this, "resNode", k);
  if (!slot) return;
  const std::optional<ReplaceCandidate>& c = candidates_[k - 1];
  // An empty slot hides; the others keep their places.
  slot->setVisible(c.has_value());
  if (!c) return;
  currencyIcon(getApp(), app::ViewUtil::BoundNode(*slot, "ndBuildIcon"), c->point);
  oneNumber(app::ViewUtil::BoundNode(*slot, "resName"), c->building.asTable().get("name"));
  oneNumber(app::ViewUtil::BoundNode(*slot, "lbYield"), core::Value(c->hourly));
  // The tap captures the slot number, not the candidate; Replace looks the candidate up when it
  // runs.
  onClick(app::ViewUtil::BoundNode(*slot, "btnReplace"), [this, k] { Replace(k); });
}

void UIResSelectMineral::Replace(int k) {
  // Data can call this through the member table as well, so k may be any number. The range test
  // must come before the index: 0 and 5 stop there, and an empty slot stops at the last test.
  if (k < 1 || k > kSlots || !candidates_[k - 1]) return;
  const double given = app::numberField(candidates_[k - 1]->building, "id");
  auto reply =
      app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                   const core::Value msg = core::arg(a, 0);
                                   auto* m = msg.isHost() ? dynamic_cast<native::QelNetMsg*>(&msg.asHost()) : nullptr;
                                   const std::string error = m ? m->ReadString() : std::string();
                                   // A reply carrying an error text is no success.
                                   if (!error.empty()) {
                                     // Only the toast appears; the popup stays open, so another
                                     // slot can still be tapped.
                                     app::toasts().show(error, false);
                                     return core::Value();
                                   }
                                   app::toasts().show(app::Localization::GetDescText(kReplaced), true);
                                   app::SecondaryView::CloseSecondaryView(parent_, this);
                                   return core::Value();
                                 }));
  // The order carries the meaning: first the wanted point, then the held one that is given up.
  const core::Value fields[] = {core::Value(buildId_), core::Value(given)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_ReplaceOccupy, fields, true, core::Value(reply));
}

void registerUIResSelectMineral() { app::registerView<UIResSelectMineral>(UIResSelectMineral::kViewName); }

}  // namespace worldmap
