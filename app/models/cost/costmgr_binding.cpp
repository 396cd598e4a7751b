// What data may reach of the cost module by name: the affordability test
// (its two results as a list {ok, held}), the count of payments and the
// cost widget (SetCost gives {container, {width, height}}, or nothing).

#include "app/models/cost/costmgr.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"

namespace cost {

namespace {

using CM = CostMgr;

// Null for anything that is not a host object of type T, so each caller decides whether a wrong
// argument raises, is ignored or is passed on as a missing widget.
template <class T>
T* nodeOf(const core::Value& v) {
  return v.isHost() ? dynamic_cast<T*>(&v.asHost()) : nullptr;
}

// i counts from 0 while the message counts from 1, so the cost at index 1 is reported as argument
// #2.
Cost costArg(core::Args a, std::size_t i, const char* method) {
  std::optional<Cost> c = costOf(core::arg(a, i));
  if (!c) core::raise(std::string("bad argument #") + std::to_string(i + 1) + " to '" + method + "' (cost expected)");
  return *c;
}

// Keeps nil apart from false: unset makes the drawing test whether the price is affordable, while
// false turns that test off and leaves the amount white.
std::optional<bool> checkArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isNil() ? std::nullopt : std::optional<bool>(v.truthy());
}

core::Value sizeValue(engine::Size s) {
  return core::Value(
      core::Table::map({{core::Value("width"), core::Value(s.width)}, {core::Value("height"), core::Value(s.height)}}));
}

core::Value setCost(CM& m, core::Args a) {
  const core::Value& container = core::arg(a, 0);
  // Read before the container is examined, so with both arguments wrong the error names the cost.
  const Cost c = costArg(a, 1, "SetCost");
  std::optional<engine::Size> size;
  if (auto* node = nodeOf<engine::Node>(container)) {
    size = m.SetCost(*node, c, checkArg(a, 2), core::arg(a, 3).truthy(), core::arg(a, 4).truthy());
  } else if (container.isTable()) {
    // A field that is absent or of another type becomes null. Without the amount widget SetCost
    // draws nothing and the call returns nil. The skipHint and showCurValue arguments have no
    // effect on this path.
    const CostWidgets widgets{nodeOf<engine::Node>(container.asTable().get(CM::kIconSlot)),
                              nodeOf<engine::ui::Text>(container.asTable().get(CM::kValueSlot))};
    size = m.SetCost(widgets, c, checkArg(a, 2));
  } else {
    core::raise("bad argument #1 to 'SetCost' (node or table expected)");
  }
  if (!size) return {};
  auto out = core::Table::make();
  // The caller gets back the very container it passed, node or table, followed by the drawn size.
  out->push(container);
  out->push(sizeValue(*size));
  return core::Value(out);
}

const core::MemberTable<CM>& members() {
  // Built on the first call and shared by all later ones, so the returned reference stays valid.
  static const auto table = [] {
    core::MemberTable<CM> t;
    t.method("CheckCost",
             [](CM& m, core::Args a) {
               auto [ok, held] =
                   m.CheckCost(core::argAs<int>(a, 0, "CheckCost"), core::argAs<double>(a, 1, "CheckCost"),
                               core::argAs<double>(a, 2, "CheckCost"), core::arg(a, 3).truthy());
               // Data receives one value per call here, so the pair is packed in order: ok first,
               // then the held amount.
               auto out = core::Table::make();
               out->push(core::Value(ok));
               out->push(core::Value(held));
               return core::Value(out);
             })
        .method("GetCanCostAmount", &CM::GetCanCostAmount)
        .method("SetCost", setCost)
        .method("SetCostComp",
                [](CM& m, core::Args a) {
                  // Widgets that are nil or of the wrong type go on as null, which lets a layout
                  // leave some out; the cost itself must be valid or the call raises.
                  m.SetCostComp(nodeOf<engine::Node>(core::arg(a, 0)), nodeOf<engine::ui::Text>(core::arg(a, 1)),
                                nodeOf<engine::ui::Text>(core::arg(a, 2)), nodeOf<engine::Node>(core::arg(a, 3)),
                                costArg(a, 4, "SetCostComp"), checkArg(a, 5));
                  return core::Value();
                })
        .method("AddHint", [](CM& m, core::Args a) {
          auto* node = nodeOf<engine::Node>(core::arg(a, 0));
          const core::Value& size = core::arg(a, 2);
          // Returns quietly before the cost is parsed, so a bad cost raises only when the node and
          // the size are usable.
          if (!node || !size.isTable()) return core::Value();
          // A missing or non-numeric width or height counts as 0.
          m.AddHint(*node, costArg(a, 1, "AddHint"),
                    engine::Size(static_cast<float>(size.asTable().get("width").numberOr(0)),
                                 static_cast<float>(size.asTable().get("height").numberOr(0))),
                    static_cast<float>(core::arg(a, 3).numberOr(0)), core::arg(a, 4).truthy());
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CostMgr>& CostMgr::memberTable() { return members(); }

}  // namespace cost
