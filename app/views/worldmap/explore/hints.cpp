/*
 * Fills two tooltips from the arguments they are opened with, once the layout's nodes are bound.
 * The first looks up a building template and hangs one node per reward under a holder, leaving the
 * drawing to the drop manager. The second picks a currency panel or a box panel, then swaps the
 * get button for a go button if it was handed a function.
 */
#include "app/views/worldmap/explore/hints.hpp"

#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

void UIExploreHint::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  buildId = core::arg(args, 0).numberOr(0);
  const core::Value tmpl = hint::buildingTemplate(getApp(), buildId);
  if (!tmpl.isTable()) return;
  buildingTmpl = tmpl;
  const core::Value list = app::recordField(tmpl, "dropList");
  engine::Node* holder = bound(*this, "nodeDrop");
  if (!holder || !list.isTable()) return;
  auto drops = getApp().managerIfAny<drop::DropManager>();
  for (std::size_t k = 1; k <= list.asTable().length(); ++k) {
    auto entry = engine::Node::create();
    // Counting from 1 puts the first entry one step below kEntryTop: k = 1 gives y = 21 - 42 =
    // -21, k = 2 gives -63.
    entry->setPosition(kEntryX, kEntryTop - kEntryStep * static_cast<float>(k));
    holder->addChild(entry);
    if (drops) drops->SetNodeDrop(drop::dropOf(list.asTable().get(static_cast<double>(k))), *entry);
    entries_.push_back(entry);
  }
}

void HintTreasure::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value list = core::arg(args, 0);
  const core::Value go = core::arg(args, 1);
  // Stays empty unless the list holds exactly one entry, so a mixed bundle is not judged by its
  // first reward.
  const core::Value only = list.isTable() && list.asTable().length() == 1 ? list.asTable().get(1.0) : core::Value();
  const bool currencyLook = app::numberField(only, "droptype") == drop::DROP_TYPE::Currency;
  show(*this, "nodeRes", currencyLook);
  show(*this, "nodeBox", !currencyLook);
  if (currencyLook) {
    const int code = currency::currencyCode(app::numberField(only, "dropparam"));
    // The icon path as every icon is formed: "currency/<name>" under "icon/".
    app::PortraitUtil::SetIcon(bound(*this, "nodeResIcon"),
                               core::Value("currency/" + std::string(currency::CURRENCY_NAME(code))));
    auto currencies = getApp().managerIfAny<currency::CurrencyManager>();
    hint::localText(bound(*this, "labelRes"), {core::Value(currencies ? currencies->GetCurrencyName(code) : "")});
  }
  // Without a callable second argument both buttons keep the state the layout gave them.
  if (go.isCallable()) {
    show(*this, "btnGet", false);
    show(*this, "btnGo", true);
    hint::goOn(*this, bound(*this, "btnGo"), go);
  }
}

}  // namespace worldmap
