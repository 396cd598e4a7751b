#pragma once
// The UI facade's small services: the touch lock (named locks that switch
// all input off while any is held), scene timers due at a server time, and
// the client settings file "clientcfg.xml" of the writable folder.
//
// The touch lock and the timers each hang on the cleanup of the scene that
// was running when the first lock or timer was taken since the last such
// cleanup; that cleanup drops them all (a root-scene change does it). One
// state per process, main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace engine {
class Node;
namespace ui {
class Widget;
}
}  // namespace engine

namespace app {

class ServiceModule;
class ViewBase;

class BaseUtil {
 public:
  // Taking a held tag again, or releasing one not held, does nothing: locks
  // do not nest per tag; input comes back when no tag is held.
  static void LockTouch(const std::string& tag, bool lock);
  static bool isTouchLocked() { return touch().lock; }
  static int lockAmount() { return touch().lockAmt; }
  static bool isLockHeld(const std::string& tag);

  using TimerFunc = std::function<void()>;
  // Calls func in the first frame whose timer clock (the server time, whole
  // seconds, read when the pump started, plus the frame time since) reaches
  // time. Ids count from 1 and restart after a scene cleanup.
  static int AddTimer(double time, TimerFunc func);
  // An id that is not pending does nothing.
  static void RemoveTimer(int id);
  static int pendingTimers();
  static bool isTimerPumpRunning();

  // The saved value, or nothing. The file is read on the first use of
  // either entry; a missing or unreadable file counts as empty.
  static core::Value LoadClientCfg(std::string_view key);
  // Numbers, texts and flags (nothing removes the key); the whole map is
  // written back at once.
  static void SaveClientCfg(std::string_view key, const core::Value& value);
  static std::string clientCfgPath();

  // Text tooltips next to a control (a HintBase DIRECTION, or none: the
  // tooltip chooses beside the target's centre). Widths: of the rich text.
  static void HintString(const std::string& text, engine::Node* target, std::optional<int> direction = {},
                         std::optional<double> width = {});
  static void HintTitleString(const std::string& title, const std::string& text, engine::Node* target,
                              std::optional<double> width = {});
  // Shows a tooltip view beside the box of the target and its descendants.
  static void HintAutoShow(const core::Ref<ViewBase>& hint, engine::Node* target);
  // The click node's click handler (replacing any earlier one) shows
  // HintString with these arguments.
  static void SetHintString(engine::ui::Widget* clickNode, const std::string& text, engine::Node* target,
                            std::optional<int> direction = {}, std::optional<double> width = {});

  // The tooltip entries (and CloseHint) as data calls them.
  static void addHintEntries(ServiceModule& module);

  // Spending and item-use dialogs over parent; each button closes the
  // dialog first, then calls back. A text function giving none refuses
  // that amount.
  using AmountFn = std::function<void(int amount)>;
  static void AlertBuy(engine::Node* parent, const std::string& text, int currencyType, double amount,
                       std::function<void()> ok);
  static void AlertDropBuy(engine::Node* parent, const core::Value& rewards, const core::Value& costs,
                           std::optional<double> timesBought, std::function<void()> ok);
  static core::Ref<ViewBase> ConfirmItem(engine::Node* parent, double tmplId,
                                         std::function<std::optional<std::string>(int amount)> text,
                                         std::function<double()> max, AmountFn ok);
  static void addDialogEntries(ServiceModule& module);

  // The module as data sees it (the same object in "common" and "component").
  static core::Value module();

  // Back to a fresh process: no locks, no timers, the settings file not read
  // yet (tests).
  static void Reset();

  static constexpr const char* kClientCfgFile = "clientcfg.xml";
  static constexpr float kPumpInterval = 1.0f / 60;

 private:
  struct TouchState {
    std::map<std::string, bool, std::less<>> lockTags;
    int lockAmt = 0;
    bool lock = false;
    bool ndEvt = false;
    std::uint64_t listener = 0;  // which cleanup listener is the live one
  };
  struct TimerRecord {
    int id;
    double time;
    TimerFunc func;
  };
  struct TimerState;
  static TouchState& touch();
  static TimerState& timers();
  static void attachTouchListener();
  static void attachTimerListener();
  static void pumpTick(float dt);
  static void stopPump();
};

// Provides "common"/"BaseUtil", "common"/"BaseQueue" and
// "component"/"baseUtil", and plugs the touch lock into the wait lock.
void registerBaseUtil();

}  // namespace app
