// What data may read and call on the brush hint: the layout's update rules
// take (node, values...).

#include "app/controls/common/localization.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/views/worldmap/hint/hintbrush.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/callable.hpp"
#include "core/host_loose.hpp"
#include "core/table.hpp"

namespace worldmap {

using namespace hint;

namespace {

// Gives null when the first argument is missing, is no host object or is a host object other than
// a node; the callers pass that null on to the text helpers.
engine::Node* nodeArg(core::Args a) {
  return core::arg(a, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(a, 0).asHost()) : nullptr;
}

// Takes the node, the level and the team count; a value that is not a number is written as 0.
core::Value showGuards(HintBrush&, core::Args a) {
  localText(nodeArg(a), {core::Value(core::arg(a, 1).numberOr(0)), core::Value(core::arg(a, 2).numberOr(0))});
  return {};
}

core::Value showStages(HintBrush&, core::Args a) {
  const core::Value& stages = core::arg(a, 1);
  // Only the array part counts as stages, so keyed fields in the table do not raise the number,
  // and a value that is no table gives 0.
  const double n = stages.isTable() ? static_cast<double>(stages.asTable().arrayPart().size()) : 0;
  localText(nodeArg(a), {core::Value(n)});
  return {};
}

core::Value showProgress(HintBrush&, core::Args a) {
  // No record: never discovered.
  const core::Value& r = core::arg(a, 1);
  // The order of the tests matters: the record must be known to be a host object before held may
  // look at it. A record that is not held means found but not occupied.
  const char* text = !r.isHost()                                      ? HintBrush::kUnknownText
                     : held(core::Ref<core::HostObject>(&r.asHost())) ? HintBrush::kHeldText
                                                                      : HintBrush::kFoundText;
  app::nodebits::setText(nodeArg(a), app::Localization::GetDescText(text));
  return {};
}

const core::MemberTable<HintBrush>& members() {
  static const auto table = [] {
    core::MemberTable<HintBrush> t;
    t.field("buildId", &HintBrush::buildId)
        .field("EnterBuilding",
               [](HintBrush& h) {
                 // The returned function owns a reference, so it can be stored and called later
                 // without the hint being destroyed under it.
                 core::Ref<HintBrush> self(&h);
                 return core::Value(core::function([self](core::Args) { self->EnterBuilding(); }));
               })
        .method("EnterBuilding", core::ignoringArgs<&HintBrush::EnterBuilding>)
        .method("ShowGuards", showGuards)
        .method("ShowStages", showStages)
        .method("ShowProgress", showProgress);
    // Built once, on the first request, and shared by all brush hints.
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<HintBrush>& HintBrush::memberTable() { return members(); }

}  // namespace worldmap
