#pragma once
// The castellan-fight wait dialog as the war-map manager meets it: keeps
// what each switch of its style was given (parent, hero, style, give-up
// action, confirm action).

#include <string_view>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmaptest {

struct WaitDialogStandIn final : app::ViewBase {
  using ViewBase::ViewBase;
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "onUpdate") return ViewBase::call(method, args);
    updates.emplace_back(args.begin(), args.end());
    return {};
  }
  std::vector<std::vector<core::Value>> updates;
};

}  // namespace campaignmaptest
