#pragma once
// The flag view ("alliance.uiflag") the player name dialog embeds, which
// records what it was asked to show. Header-only.

#include <string>
#include <vector>

#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/reward_stand_ins.hpp"

namespace testsupport {

// The flag view: records what it was asked to show.
struct FlagStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "FlagStandIn"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "onUpdate") return ViewBase::call(method, args);
    shown.push_back(testsupport::describeCall(method, core::Args(args.data() + 1, args.size() - 1)));
    const core::Value& cell = core::arg(args, 0);
    cellSize = {static_cast<float>(cell.asTable().get("width").numberOr(-1)),
                static_cast<float>(cell.asTable().get("height").numberOr(-1))};
    return {};
  }
  std::vector<std::string> shown;
  engine::Size cellSize{-1, -1};
};

}  // namespace testsupport
