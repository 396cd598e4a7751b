#pragma once
// The castellan-fight wait dialog as the war-map manager meets it: keeps
// what each switch of its style was given (parent, hero, style, give-up
// action, confirm action), and says it is open until it leaves its parent.

#include <string_view>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmaptest {

struct WaitDialogStandIn final : app::ViewBase {
  using ViewBase::ViewBase;
  core::Value member(std::string_view name) override {
    if (name == "isOpen") return core::Value(getParent() != nullptr);
    return ViewBase::member(name);
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "onUpdate") return ViewBase::call(method, args);
    updates.emplace_back(args.begin(), args.end());
    return {};
  }
  std::vector<std::vector<core::Value>> updates;
};

}  // namespace campaignmaptest
