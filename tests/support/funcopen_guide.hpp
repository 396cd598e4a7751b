#pragma once
// The tutorial service for screens that ask which functions are open: the
// functions in `open` (shared by a fixture's tests, cleared by them) are;
// passes, holds and guides are ignored. Data that names the tutorial
// manager ("guide.guidemgr" IsFuncOpen in item source checks) reaches the
// same set through FuncOpenGuideByKey.

#include <set>

#include "core/callable.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace testsupport {

class FuncOpenGuideStandIn final : public testsupport::TutorialStandIn {
 public:
  static inline std::set<double> open;
  static FuncOpenGuideStandIn& instance() {
    static FuncOpenGuideStandIn s;
    return s;
  }
  bool isFuncOpen(double funcId) override { return open.count(funcId) > 0; }
};

// "guide.guidemgr" as data asks it: IsFuncOpen(id) from the same set.
class FuncOpenGuideByKey final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "GuideStandIn"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "IsFuncOpen") return ManagerBase::call(method, a);
    return core::Value(FuncOpenGuideStandIn::open.count(core::arg(a, 0).numberOr(0)) > 0);
  }
};

}  // namespace testsupport
