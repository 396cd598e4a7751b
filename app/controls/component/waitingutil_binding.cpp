// The waiting module as data sees it.

#include "app/controls/component/waitingutil.hpp"
#include "core/bound.hpp"
#include "core/host.hpp"

namespace app {
namespace {

// No tag is the default one.
std::string tagOf(core::Args a) {
  // StartWait and StopWait both name their tag here, so a wait opened with a value that is not
  // text is closed by passing the same value again: its display text is the tag both times.
  const core::Value& tag = core::arg(a, 0);
  return tag.isNil() ? std::string("default") : tag.isText() ? std::string(tag.asText()) : core::toDisplayText(tag);
}

class WaitingModule final : public core::HostObject {
 public:
  std::string_view typeName() const override { return "WaitingUtil"; }
  CORE_BOUND_MEMBERS(WaitingModule, HostObject)
};

const core::MemberTable<WaitingModule>& WaitingModule::memberTable() {
  static const auto table = [] {
    core::MemberTable<WaitingModule> t;
    t.field("isWaiting", [](WaitingModule&) { return core::Value(WaitingUtil::isWaiting()); })
        .method("StartWait",
                [](WaitingModule&, core::Args a) {
                  WaitingUtil::StartWait(tagOf(a));
                  return core::Value();
                })
        .method("StopWait", [](WaitingModule&, core::Args a) {
          WaitingUtil::StopWait(tagOf(a));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

core::Value WaitingUtil::module() {
  // One object serves every caller and keeps no state of its own; its field and methods go
  // straight to WaitingUtil's static state, so isWaiting is looked up anew at each read.
  static core::Ref<WaitingModule> m = core::make<WaitingModule>();
  return core::Value(core::Ref<core::HostObject>(m));
}

}  // namespace app
