/*
 * Finds the running app for callers that hold no view, and opens a cost tooltip beside a node.
 */
#include "app/views/war/country/countrybits.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {

app::MyApp* runningApp() { return dynamic_cast<app::MyApp*>(app::appHost()); }

void costHintAt(app::MyApp& app, engine::Node* area, double type, double param) {
  if (!area) return;
  // Args only points at this record, so it stays in a local while the hint is made from it.
  const core::Value cost(core::Table::map({{core::Value("type"), core::Value(type)},
                                           {core::Value("param"), core::Value(param)},
                                           {core::Value("amount"), core::Value(1)}}));
  core::Ref<app::ViewBase> hint = app.createView("hint.hintcost", core::Args(&cost, 1));
  // A view that was not made, or is no HintBase, fails the cast and nothing is shown.
  if (auto* h = dynamic_cast<app::HintBase*>(hint.get()))
    h->ShowHint(area->convertToWorldSpace({kHintOffset, 0}), std::nullopt, area->getContentSize());
}

}  // namespace war::country
