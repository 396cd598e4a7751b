#pragma once
// One story plot, "plot.uiplot" (argument: the plot id): speakers' portraits
// slide in from their side and speak their lines in a bubble, one tap a
// line. The end (the last tap, or the end button of a titled plot) tells
// the server unless the plot is the client's own, and the exit after an
// accepting reply runs the plot's actions, lowers the manager's count and
// tells the tutorial; a refusal's text is shown as a toast and the plot
// stays on its last line. A clean-up before the exit runs it without the
// message.

#include <memory>
#include <string>

#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/viewbase.hpp"

namespace plot {

class UIPlot final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "plot.uiplot";
  static constexpr const char* kLayout = "ui/plot/plot_main";
  static constexpr const char* kTalkSound = "audio/sound/base/plot_talk.mp3";
  static constexpr const char* kSkeletonHead = "skeleton/herohead/b";
  static constexpr const char* kImageHead = "head/b";
  static constexpr float kFrame = 1.0f / 60;
  static constexpr float kPortraitOut = 390;  // beyond the screen edge
  static constexpr float kBubbleInset = 330;  // from the screen edge
  static inline const app::ViewClass<UIPlot> kViewClass{{.RESOURCE_FILENAME = kLayout}};

  using ViewBase::ViewBase;
  ~UIPlot() override;
  std::string_view typeName() const override { return "UIPlot"; }

  double plotId() const { return plotId_; }
  bool busy() const { return onAnima_; }
  bool ended() const { return ended_; }
  bool exited() const { return exited_; }
  const std::string& lineTag() const { return lineTag_; }
  // The portrait shown: its icon and whether it stands on the right.
  double shownIcon() const { return shownIcon_; }
  bool shownRight() const { return shownRight_; }
  // How many times a portrait has entered (a bubble-only change adds none).
  int portraitEntries() const { return entries_; }

  // A press of the touch panel and of the end button.
  void onMaskClick();
  void onGotoClick();

  CORE_BOUND_MEMBERS(UIPlot, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  struct Speaker {
    double icon = 0;
    bool right = false;
    std::size_t lines = 0;
  };
  Speaker speaker(std::size_t index) const;
  std::size_t speakerCount() const;
  bool onLastLine() const;
  void setBusy(bool busy);
  void showLine(std::size_t speakerIndex, std::size_t lineIndex);
  void openLine(bool newPortrait);
  void closeThen(bool withPortrait, std::function<void()> then);
  void endPlot();
  void onCompleteReply(core::Args reply);
  void exitPlot(bool animate);
  std::function<bool()> liveness() const;

  double plotId_ = 0;
  core::Value record_;
  std::size_t speaker_ = 0, line_ = 0;
  bool hasShown_ = false;
  double shownIcon_ = 0;
  bool shownRight_ = false;
  std::string lineTag_;
  bool onAnima_ = false;
  bool ended_ = false;
  bool exited_ = false;
  int entries_ = 0;
  float iconStartY_ = 0;
  core::Ref<engine::Node> skeleton_;
  core::Ref<engine::ui::Widget> blocker_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIPlot();

}  // namespace plot
