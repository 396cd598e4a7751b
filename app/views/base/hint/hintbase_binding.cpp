// What data (the tutorial) may read and call on a tooltip.

#include "app/views/base/hint/hintbase.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace app {
namespace {

// The table is built on the first call and never changed afterwards, so the returned reference
// stays valid and all tooltips share it.
const core::MemberTable<HintBase>& members() {
  static const auto table = [] {
    core::MemberTable<HintBase> t;
    t.field("m_posTop", &HintBase::m_posTop)
        .field("m_posBottom", &HintBase::m_posBottom)
        .field("addWidth", &HintBase::addWidth)
        .field("showDirection", &HintBase::showDirection)
        // ({x, y}, direction or nil, touched area {width, height} or nil)
        .method("ShowHint",
                [](HintBase& h, core::Args a) {
                  // Reads a missing or non-numeric field as 0, and so too when t is no table:
                  // ShowHint called from data without a point lays the tooltip out at (0, 0).
                  auto number = [](const core::Value& t, const char* k) {
                    return static_cast<float>(t.isTable() ? t.asTable().get(k).numberOr(0) : 0);
                  };
                  const core::Value& at = core::arg(a, 0);
                  const core::Value& dir = core::arg(a, 1);
                  const core::Value& size = core::arg(a, 2);
                  // A direction that is not a whole number arrives as none, which leaves the side
                  // to place(). A size counts only as a table.
                  h.ShowHint({number(at, "x"), number(at, "y")}, core::wholeIn<int>(dir),
                             size.isTable() ? std::optional(engine::Size(number(size, "width"), number(size, "height")))
                                            : std::nullopt);
                  return core::Value();
                })
        .method("HideHint", &HintBase::HideHint)
        .method("UpdateContentSize", &HintBase::UpdateContentSize);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<HintBase>& HintBase::memberTable() { return members(); }

}  // namespace app
