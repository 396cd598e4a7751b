#pragma once
// The upper bar's work buttons and chat ticker, one node the bar hosts.
//
// Work buttons btHomeWork 1 (build queues: free/total, or the count-down
// to the next finished building, a red dot while the hall is below level 5
// and a mark while a build can be finished for free), 2 (training: no
// behaviour) and 3 (gathering: its cool-down, or a dot when the tokens for
// one are there). They refresh every second and on the records' changes.
//
// The ticker shows new chat lines one a second (the first after a 0.25 s
// fade-in); a city marked by the country's office holder raises an alert
// line in their place until the player taps it, which takes them to the
// city on the war map.

#include <optional>
#include <string>

#include "app/controls/component/richtext.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"

namespace app {
class MyApp;
}

namespace worldmap {

class WorkButtons final : public engine::Node {
 public:
  static constexpr int FuncDef_HomeWork = 4;
  static constexpr int FuncDef_GatherWork = 10;
  static constexpr float kFadeIn = 0.25f;
  static constexpr float kHold = 1;
  static constexpr float kTickerMinWidth = 320;
  static constexpr float kTickerMaxWidth = 640;
  static constexpr float kTickerHeight = 28;
  static constexpr float kTickerPadding = 10;
  static constexpr const char* kAttackText = "不侵略就死亡！大家一起奋战，拿下{1}扩张领土吧！";
  static constexpr const char* kDefendText = "边境告急，硝烟四起！英雄们啊，集结兵力，誓死守卫{1}吧！";

  static core::Ref<WorkButtons> create(app::MyApp& app);
  std::string_view typeName() const override { return "WorkButtons"; }

  // The buttons' figures, dots and marks.
  void refreshButtons();
  // Alert detection, then the next line when none is on hold.
  void refreshTicker();
  void onTickerTap();
  void onChatTap();
  void onWorkTap(int index);

  engine::Node* button(int index) const;
  engine::Node* part(int index, std::string_view name) const;
  engine::Node* ticker() const;
  std::string tickerText() const;
  // Absent: idle; true: a line's hold runs; false: held, the last line stays.
  std::optional<bool> popNewChat() const { return popNewChat_; }
  bool hasSignCity() const { return hasSignCity_; }
  // The marked city the war map moves to once it is built, if any.
  static std::optional<double>& pendingWarCity();

 private:
  explicit WorkButtons(app::MyApp& app) : app_(app) {}
  void build();
  void tick(float dt);
  // Sets the ticker's line and fits its bar to it.
  void setLine(const std::string& sender, const std::string& content);
  // Shows the line set last: the fade-in, or the hold when a line was on.
  void showLine();
  // A count-down on a button's label; slot 0: build queues, 1: gathering.
  void setClock(int slot, engine::Node* label, double seconds);
  void setIdle();
  core::Value countryRow();
  double warGuide();

  app::MyApp& app_;
  float sum_ = 0;
  std::optional<bool> popNewChat_;
  float fade_ = -1, hold_ = -1;
  double signCityId_ = 0;
  bool hasSignCity_ = false;
  core::Ref<engine::ui::Layout> chatBg_, chatTouch_;
  core::Ref<app::RichText> chatLine_;
  // What the alert line set last was made of: the same parts make the same
  // text, so the line is not built again each time its hold ends. Reset
  // once a chat line takes its place.
  struct AlertParts {
    bool attack;
    core::Value player, city;
  };
  std::optional<AlertParts> alertShown_;
  // The count-down text each clock label was given last, by its seconds.
  struct ClockShown {
    double seconds;
    std::string text;
  };
  std::optional<ClockShown> clockShown_[2];
};

}  // namespace worldmap
