#pragma once
// Alerts and confirmations as models ask for them: a text and what to do
// on each button. The UI layer shows them over the running scene; a model
// never learns which view does it.

#include <functional>
#include <optional>
#include <string>

namespace app {

class Alerts {
 public:
  static constexpr const char* kServiceName = "alerts";
  using Callback = std::function<void()>;
  virtual ~Alerts() = default;

  // One button (okTitle, or the standard one). False when nothing could be
  // shown: no running scene to show it over, or the alert failed.
  virtual bool alert(const std::string& text, Callback onOk = {}, std::optional<std::string> okTitle = {}) = 0;
  // Confirm and cancel buttons; false as for alert.
  virtual bool confirm(const std::string& text, Callback onConfirm, Callback onCancel = {},
                       std::optional<std::string> confirmTitle = {}, std::optional<std::string> cancelTitle = {}) = 0;

  // A confirmation with a replacement tag: one of the same tag still open
  // on the running scene takes the new text, buttons and titles instead of
  // a second one opening. With keepOpen its buttons leave it open;
  // closeTagged closes it. False as for alert.
  virtual bool confirmTagged(const std::string& tag, bool keepOpen, const std::string& text, Callback onConfirm,
                             Callback onCancel, std::optional<std::string> confirmTitle,
                             std::optional<std::string> cancelTitle) = 0;
  virtual void closeTagged(const std::string& tag) = 0;

  // A confirmation that tells when it goes: onClosed runs once, after the
  // button's action or when the dialog is removed with its scene without a
  // press. Nothing runs when it could not show (false, as for alert).
  virtual bool confirmClosed(const std::string& text, Callback onConfirm, Callback onCancel, Callback onClosed,
                             std::optional<std::string> confirmTitle = {}) = 0;
};

}  // namespace app
