// What data may reach of the liveness manager by name: the liveness value
// as a list {value, maximum} and the table reads.

#include "app/models/liveness/livenessmgr.hpp"
#include "core/table.hpp"

namespace liveness {
namespace {

using LM = LivenessMgr;

// Turns an argument that is not a number into no argument, which makes GetLiveBonusTmpls and
// GetForceBonusDropTmpl answer with their whole list. The methods that need a number use
// numberOr(0) instead and look up 0.
std::optional<double> optionalNumber(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

// Built on the first call and then shared by every manager object: the handlers keep nothing of
// their own and get the object as their first parameter. The strings are the names data calls by,
// so renaming a C++ method need not change them, but changing a string breaks its callers.
const core::MemberTable<LM>& members() {
  static const auto table = [] {
    core::MemberTable<LM> t;
    t.method("GetLivenessValue",
             [](LM& m, core::Args) {
               const auto [value, most] = m.GetLivenessValue();
               return core::Value(core::Table::list({core::Value(value), core::Value(most)}));
             })
        .method("GetLivenessTmpls", [](LM& m, core::Args) { return m.GetLivenessTmpls(); })
        .method("GetLiveBonusTmpls", [](LM& m, core::Args a) { return m.GetLiveBonusTmpls(optionalNumber(a, 0)); })
        .method("GetLiveBonusDropList",
                [](LM& m, core::Args a) { return m.GetLiveBonusDropList(core::arg(a, 0).numberOr(0)); })
        .method("GetLiveActivityList", [](LM& m, core::Args) { return core::Value(m.GetLiveActivityList()); })
        .method("GetLiveActivityTmpls",
                [](LM& m, core::Args a) { return m.GetLiveActivityTmpls(core::arg(a, 0).numberOr(0)); })
        .method("GetForceBonusDropTmpl",
                [](LM& m, core::Args a) { return m.GetForceBonusDropTmpl(optionalNumber(a, 0)); })
        .method("GetForceBonusTime", [](LM& m, core::Args) { return core::Value(m.GetForceBonusTime()); })
        .method("GetForceNextBonusTime", [](LM& m, core::Args) { return core::Value(m.GetForceNextBonusTime()); });
    return t;
  }();
  return table;
}

}  // namespace

// Gives the class access to the table, which is otherwise private to this source file.
const core::MemberTable<LivenessMgr>& LivenessMgr::memberTable() { return members(); }

}  // namespace liveness
