#pragma once
// The UI facade's dialogs: Alert (one button), Confirm (confirm and cancel,
// with a skip tag and a reuse tag) and AlertImportant (one button, shown
// through a queue one at a time, back on the next scene until confirmed).
// registerAlerts() adds them to the facade module "common"/"BaseUtil".

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/views/base/alertview.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {

class AlertUtil {
 public:
  using Callback = std::function<void()>;
  static constexpr float kImportantPoll = 0.1f;

  static core::Ref<UIAlert> Alert(engine::Node* parent, const std::string& text, Callback ok = {},
                                  std::optional<std::string> okTitle = {});
  // Null when an open alert of the reuse tag was refilled. With a ticked
  // skip tag, confirm has run before this returns and the alert is never
  // shown.
  static core::Ref<UIAlert> Confirm(engine::Node* parent, const std::string& text, Callback confirm = {},
                                    Callback cancel = {}, std::optional<std::string> confirmTitle = {},
                                    std::optional<std::string> cancelTitle = {}, const core::Value& skipTag = {},
                                    const core::Value& repTag = {});
  static void AlertImportant(const std::string& text, Callback ok = {});

  // The important-alert queue (0 when it does not exist) and its poll.
  static std::size_t importantQueueSize();
  static bool isImportantPollRunning();

  // No queue, no poll, no skip flags (tests).
  static void Reset();

 private:
  static core::Ref<UIAlert> create(engine::Node* parent, const UIAlert::Content& content, const core::Value& repTag);
  static void pollTick();
};

// Registers "base.view.uialert" and adds Alert, Confirm and AlertImportant to
// the "common"/"BaseUtil" module (call after registerBaseUtil()).
void registerAlerts();

}  // namespace app
