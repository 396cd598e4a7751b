/*
 * Fills an equipment tooltip once, at creation, from a template record alone. The head and base
 * attributes come from the shared equipment drawing functions, and the set block and the
 * extra-attribute block follow. The layout has a fixed number of numbered lines, so each block
 * fills the lines it needs and hides the others.
 */
#include "app/views/bag/hintequiptmpl.hpp"

#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/bag/equiptext.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {
using app::nodebits::show;

void HintEquipTmpl::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& tmpl = core::arg(args, 0);
  auto items = getApp().manager<item::ItemManager>();
  auto bound = [&](const char* n) { return app::ViewUtil::BoundNode(*this, n); };
  auto line = [&](const char* n, double i) { return app::ViewUtil::BoundNode(*this, n, i); };
  drawEquipHead(*this, tmpl, "iconBg");
  drawBaseAttrs(*items, *this, tmpl);

  const double sympId = app::recordField(tmpl, "symp").numberOr(0);
  // A missing or zero symp skips the lookup and ends in the same nil as an unknown set, so both
  // hide the whole block.
  const core::Value symp = sympId > 0 ? items->GetEquipSympTemplate(sympId) : core::Value();
  if (symp.isNil()) {
    show(bound("ndSymp"), false);
  } else {
    const core::Value nameArg[] = {app::recordField(symp, "name")};
    if (engine::Node* n = bound("lbSympName")) app::ViewUtil::SetLocalString(n, nameArg);
    const core::Value tiers = app::recordField(symp, "attr");
    double shown = 0;
    // The layout spaces the lines: the defined tiers take the first ones.
    for (double count = 1; count <= 6 && tiers.isTable(); ++count) {
      const core::Value tier = tiers.asTable().get(count);
      if (tier.isNil()) continue;
      engine::Node* n = line("lbSympAttr", shown + 1);
      // A layout with fewer lines than defined tiers shows just the first ones.
      if (!n) break;
      ++shown;
      const core::Value countArg[] = {core::Value(count)};
      app::ViewUtil::SetLocalString(n, countArg);
      setText(app::ViewUtil::BoundNode(*n, "lbValue"), tierText(*items, tier));
    }
    for (double i = shown + 1; engine::Node* n = line("lbSympAttr", i); ++i) n->setVisible(false);
  }

  // The lines are hidden first and the first one is shown again below when the template has a
  // positive exAttr, since the single text there stands for all the random attributes.
  for (double i = 1; engine::Node* n = line("lbExAttr", i); ++i) n->setVisible(false);
  const double exAttr = app::recordField(tmpl, "exAttr").numberOr(0);
  if (exAttr > 0) {
    if (engine::Node* first = line("lbExAttr", 1)) {
      first->setVisible(true);
      setText(first, app::Localization::GetDescText(kRandomLines, exAttr));
    }
  } else {
    show(bound("lbHaveExAttr"), false);
  }
  show(bound("btRandExAttr"), false);
  show(bound("btEquip"), false);
}

void registerHintEquipTmpl() { app::registerView<HintEquipTmpl>(HintEquipTmpl::kViewName); }

}  // namespace bag
