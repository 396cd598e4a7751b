#pragma once
// A guide manager stand-in for screens that ask which functions are open.

#include <set>
#include <string_view>

#include "core/callable.hpp"
#include "packages/mvc/managerbase.hpp"

namespace testsupport {

// "guide.guidemgr": IsFuncOpen(id) for the functions the test opened;
// PauseTrigger does nothing.
class FuncOpenGuideStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::set<double> open;
  std::string_view typeName() const override { return "GuideStandIn"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method == "PauseTrigger") return {};
    if (method != "IsFuncOpen") return ManagerBase::call(method, a);
    return core::Value(open.count(core::arg(a, 0).numberOr(0)) > 0);
  }
};

}  // namespace testsupport
