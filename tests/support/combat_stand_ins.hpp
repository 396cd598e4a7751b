#pragma once
// What battle control tests stand in for: the session's bug reports,
// the prepare views (with their combat button), and the server's round end
// written from a round result.

#include <string>
#include <vector>

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/combat/control/roundcheck.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/session_stand_in.hpp"

namespace testsupport {

// The combat button of a prepare view: records what it is set to.
struct ButtonStandIn final : core::HostObject {
  std::vector<bool> enabled;
  std::string_view typeName() const override { return "Button"; }
};

// A prepare view: keeps its name and arguments (the running scene first).
struct PrepareStandIn final : app::ViewBase {
  static inline std::vector<std::string> opened;
  static inline std::vector<std::vector<core::Value>> args;
  core::Ref<ButtonStandIn> btnCombat = core::make<ButtonStandIn>();
  PrepareStandIn(app::MyApp& app, std::string name, core::Args a) : ViewBase(app, name, a) {
    opened.push_back(name);
    args.emplace_back(a.begin(), a.end());
    setName(name);
  }
  // What the view hands the enter function besides the teams: how to set
  // its combat button.
  core::Value setEnterEnabled() const {
    return core::Value(core::function([button = btnCombat](core::Args a) {
      button->enabled.push_back(core::arg(a, 0).truthy());
      return core::Value();
    }));
  }
  static void reset() {
    opened.clear();
    args.clear();
  }
};

// The team id list the notification being delivered carries: "11,12".
inline std::string notifiedIds() {
  const std::vector<core::Value> params = app::NotifyDispatch::curNotifyParam();
  std::string text;
  if (!params.empty() && params[0].isTable())
    for (const core::Value& v : params[0].asTable().arrayPart())
      text += (text.empty() ? "" : ",") + core::toDisplayText(v);
  return text;
}

// Combat_RoundEnd as the server writes it for that round.
inline core::Ref<native::QelNetMsg> roundEndMessage(const combat::RoundKey& key, const combat::RoundResult& r) {
  return combat::writeRoundEnd(key, r);
}

}  // namespace testsupport
