/*
 * Builds the reward popup from its three creation arguments and sets the star row that the
 * check-in cells share. onCreate checks the parent and container first, then has bag::buildEntries
 * make the entries, and finally marks them by mode and arms the ways to close.
 */
#include "app/views/activity/uiactivityget.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

void showEquipStars(engine::Node& entry, const core::Value& equipTmpl) {
  const double star = app::numberField(equipTmpl, "star");
  const double maxStar = app::numberField(equipTmpl, "maxstar");
  nb::show(entry, "equipStar", star > 0);
  // Star 2 with maxstar 3 lights stars 1 and 2; star 4 with maxstar 3 lights all three. With star
  // 0 each one is hidden along with the row.
  for (double i = 1; i <= 3; ++i) nb::show(nb::bound(entry, "star", i), star > 0 && i <= maxStar && i <= star);
}

void UIActivityGet::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = bag::nodeArg(core::arg(args, 0));
  if (!parent_) core::raise("UIActivityGet: the parent is not a node");
  const core::Value& mode = core::arg(args, 2);
  // A mode that is given but is not a whole number also falls back to Plain.
  mode_ = mode.isNil() ? Plain : core::wholeOr(mode, static_cast<int>(Plain));
  nb::show(*this, "lbSuccessTitle", mode_ == JustTaken);

  engine::Node* container = nb::bound(*this, "ndItem");
  if (!container) core::raise("UIActivityGet: the layout has no ndItem");
  bag::EntryOptions options;
  options.layout = kEntryLayout;
  options.stars = [this](engine::Node& entry, const drop::Drop& d) {
    core::Value tmpl;
    // Other kinds of reward keep a nil template, which hides the star row.
    if (drop::GetRootDropType(d.type) == drop::DROP_TYPE::Item)
      tmpl = getApp().manager<item::ItemManager>()->GetEquipTemplate(d.param);
    showEquipStars(entry, tmpl);
  };
  entries_ = bag::buildEntries(*container, bag::markerSpacing(container, nb::bound(*this, "ndItemSpace")),
                               core::arg(args, 1), options);
  // The mark is set on every entry in every mode, so it is hidden explicitly unless the rewards
  // were taken earlier.
  for (const auto& entry : entries_) nb::show(*entry, "getIcon", mode_ == Taken);

  nb::onClick(nb::bound(*this, "btok"), [this] { CloseView(); });
  armClose(nb::bound(*this, "lyTouch"), nb::bound(*this, "btClose"), std::nullopt);
}

void registerUIActivityGet() { app::registerView<UIActivityGet>(UIActivityGet::kViewName); }

}  // namespace activity
