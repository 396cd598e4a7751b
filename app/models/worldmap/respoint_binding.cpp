// What data may reach by name of the resource-point, recruiting-camp and
// training-ground managers.

#include "app/models/worldmap/respoint.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace worldmap {
namespace {

// The table is built on the first call and kept in a static, so the returned reference stays valid
// for later calls. GetBuildingResPointTmpl is not entered here and stays a call for C++ code.
const core::MemberTable<ResPoint>& resPointMembers() {
  static const auto table = [] {
    core::MemberTable<ResPoint> t;
    // Methods that take and return plain values bind directly; those that take a record or a table
    // pointer need a lambda to convert the argument.
    t.method("GetResPointTmpl", &ResPoint::GetResPointTmpl)
        .method(
            "GetResPointCdTime",
            [](ResPoint& m, core::Args a) {
              const core::Value& r = core::arg(a, 0);
              // An argument that is no host object becomes a null record, which reads as
              // gatherTimes 0 and does not fail.
              return core::Value(m.GetResPointCdTime(r.isHost() ? core::Ref<core::HostObject>(&r.asHost()) : nullptr));
            })
        .method("GetGatherRemainTime", [](ResPoint& m, core::Args a) {
          const core::Value& f = core::arg(a, 0);
          // The filter pointer is borrowed from the argument and is used only during this call;
          // anything but a table gives a null filter.
          return core::Value(m.GetGatherRemainTime(f.isTable() ? &f.asTable() : nullptr));
        });
    return t;
  }();
  return table;
}

const core::MemberTable<BootCampManager>& bootCampMembers() {
  static const auto table = [] {
    core::MemberTable<BootCampManager> t;
    t.method("GetBootCampTmpl", &BootCampManager::GetBootCampTmpl)
        .method("GetMaxAmount", &BootCampManager::GetMaxAmount)
        .method("RefreshSoldier", &BootCampManager::RefreshSoldier)
        .method("HaveSoldierToBuy",
                [](BootCampManager& m, core::Args a) {
                  // The struct is handed over as a list in the fixed order have, left, tmpl.
                  // Callers read it by position, so the order must not change. A missing id counts
                  // as building 0.
                  const BootCampManager::OlderCamp c = m.HaveSoldierToBuy(core::arg(a, 0).numberOr(0));
                  auto out = core::Table::make();
                  out->push(core::Value(c.have));
                  out->push(core::Value(c.left));
                  out->push(c.tmpl);
                  return core::Value(out);
                })
        .method("BootCampBuy", [](BootCampManager& m, core::Args a) {
          m.BootCampBuy(core::arg(a, 0));
          return core::Value();
        });
    return t;
  }();
  return table;
}

const core::MemberTable<BrushMgr>& brushMembers() {
  static const auto table = [] {
    core::MemberTable<BrushMgr> t;
    t.method("GetBrushTmpl", &BrushMgr::GetBrushTmpl);
    return t;
  }();
  return table;
}

}  // namespace

// Class members cannot be defined inside the unnamed namespace, so these three forward to the
// builders there.
const core::MemberTable<ResPoint>& ResPoint::memberTable() { return resPointMembers(); }
const core::MemberTable<BootCampManager>& BootCampManager::memberTable() { return bootCampMembers(); }
const core::MemberTable<BrushMgr>& BrushMgr::memberTable() { return brushMembers(); }

}  // namespace worldmap
