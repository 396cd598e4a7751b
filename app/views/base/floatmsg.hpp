#pragma once
// Toasts: short texts that rise in the middle of the screen and go away by
// themselves. At most four show at once, a new one at most every 0.13 s;
// each new toast pushes the older ones up by 60 and, when all four places
// are taken, makes the oldest fade out. A toast's own layout animation
// ends it at its first frame event.
//
// One state per process, main thread only.

#include <array>
#include <cstdint>
#include <string>

#include "app/views/base/container/basequeue.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

// One toast ("base.view.uibasefloatmsg").
class UIBaseFloatMsg final : public ViewBase {
 public:
  static inline const ViewClass<UIBaseFloatMsg> kViewClass{{
      .RESOURCE_FILENAME = "ui/uibasefloatmsg",
      .RESOURCE_BINDING = std::map<std::string, ViewBinding>{{"FloatMsg", {.varname = "txt_float", .events = {}}}},
  }};
  UIBaseFloatMsg(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIBaseFloatMsg"; }
  // Null when the bound node is not a text.
  engine::ui::Text* txt_float() const { return dynamic_cast<engine::ui::Text*>(boundNode("txt_float")); }
};

class BaseFloatMsg {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr float popIntervalTime = 0.13f;
  static constexpr float moveIntervalTime = 0.13f;
  static constexpr float moveIntervalPos = 60;
  static constexpr float kPumpInterval = popIntervalTime / 2;
  static constexpr int kZOrder = 4;
  static constexpr const char* kViewName = "base.view.uibasefloatmsg";
  static constexpr const char* kGoodSound = "audio/sound/base/float_suc.mp3";
  static constexpr const char* kBadSound = "audio/sound/base/float_err.mp3";

  struct Slot {
    core::Ref<engine::Node> topNode;
    core::Ref<engine::Node> moveNode;
    float currentY = 0;
    int id = 0;
    bool active = false;
    std::uint64_t serial = 0;  // which toast the slot shows; callbacks check it
  };

  // style: true (good news), false (bad news), a colour table {r, g, b}
  // (0..255 each) used as the text colour, or nothing (the good-news look,
  // no sound). Any other style raises.
  static void FloatMsg(const std::string& text, const core::Value& style = {});
  // The show step.
  static void ActiveFloatMsg();
  // The end step of slot 0..3.
  static void UnActiveFloatMsg(int slot);

  static const Slot& slot(int index);
  static int activeCount();
  static int freeCount();
  static int pendingCount();
  static double nextPopTime();
  static bool isPumpRunning();

  // Back to a fresh process (tests): queues emptied, nodes dropped without
  // cleanup handlers acting, pump stopped.
  static void Reset();

 private:
  struct State;
  static State& state();
  static void tick(float dt);
  // The end step; without showNext the waiting texts wait for the pump.
  static void endToast(int slot, bool showNext);
  static void show(const std::string& text, const core::Value& style);
};

// The entry of the UI facade ("FloatMsg" of BaseUtil): logs, translates the
// text and hands it to BaseFloatMsg.
void FloatMsg(const std::string& text, const core::Value& style = {});

// Registers the view "base.view.uibasefloatmsg" and adds FloatMsg(text,
// style) to BaseUtil's module.
void registerFloatMsg();

}  // namespace app
