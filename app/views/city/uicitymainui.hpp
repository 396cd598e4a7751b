#pragma once
// The upper bar ("city.uicitymainui"), kept alive by the app object and
// shared by the three maps: task button and strip, mail, events, chat,
// ranking, the work buttons, the war-activity entry and, on the war map,
// the liveness panel. Controls of features this build lacks stay hidden.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/city/quicktask.hpp"
#include "core/bound.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

// The war-activity entry for the activity bits: hidden, the holy-city face
// or the country-fight face (holy wins when both run).
enum class WarActivityFace { Hidden, Holy, Fight };
WarActivityFace WarActivityFaceFor(bool hasWarRecord, int bits);

class UICityMainUi final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitymainui";
  static inline const app::ViewClass<UICityMainUi> kViewClass{
      {.RESOURCE_FILENAME = "ui/city/city_main_ui", .AUTO_LAYOUT = true}};
  // Ranking opens from this lord level.
  static constexpr int kRankLevel = 9;
  static constexpr const char* kRankLocked = "需要领主等级达到9级才可查看战力排行";
  // How far init lifts the three lower controls unless the activity row shows.
  static constexpr float kLift = 30;
  // The work buttons' row: the left column under the task button, clear of
  // the notice strip and of the buildings at the city's entry camera.
  static constexpr float kWorkButtonsX = 40, kWorkButtonsY = 350;
  static constexpr int TypeDef_Holy = 1, TypeDef_Fight = 8;

  UICityMainUi(app::MyApp& app, std::string name, core::Args args);
  std::string_view typeName() const override { return "UICityMainUi"; }

  void init(bool showActive);
  void onUpdate();
  void updateLiveness();
  // The one-second cycle's step; exposed so that tests drive it by frame times.
  void step(float dt);
  // The ranking gate: greys the button below the level, logs the result.
  bool rankGate();
  void onRank();
  void onWarActivity();
  void onMail();
  // Runs at the end of every work refresh; the work buttons install theirs.
  std::function<void(UICityMainUi&)> workRefresh;
  int workRefreshes() const { return workRefreshes_; }

  // Task strip: the choice and its redraw, the tap (claim, shortcut, text or
  // the quest list) and the two highlights switched by named tags.
  static constexpr const char* kClaimText = "领取奖励";
  static constexpr const char* kAcceptText = "接受任务：{1}";
  void onUpdateTask();
  // The event button's dot, and the dinner watch run after each work refresh.
  void onUpdateActivity();
  void dinnerWatch();
  void onStripTap();
  void setBtTaskLightTag(const std::string& tag, bool enabled);
  void setTaskQuickLightTag(const std::string& tag, bool enabled);
  void adjustTaskQuickLightX();
  bool btTaskLightShown() const;
  bool taskQuickLightShown() const;
  engine::Node* taskQuickLight() const { return taskQuickLight_.get(); }
  std::string stripText() const;

  // Experience hooks nothing calls (the experience fly-in looks for the
  // bottom bar): they only log.
  void LockXP();
  void AddXP(double value);
  void UnlockXP();
  // Takes the grey off chat and ranking for a player with a country.
  void onUpdateInfo();

  bool controlShown(const std::string& name) const;
  float liftOf(const std::string& name) const;
  bool greyed(const std::string& name) const;
  engine::Node* bound(std::string_view name) const;

  CORE_BOUND_MEMBERS(UICityMainUi, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void refreshWork();
  void drawStrip(const core::Value& tmpl, bool waits, bool anyReward);
  void animateStrip(bool shownBefore, const core::Value& tmpl, bool waits, bool anyReward);
  void setBtTaskLight(bool enabled);
  void setTaskQuickLight(bool enabled);
  bool featurePresent(const std::string& name) const;

  bool showActive_ = false;
  std::optional<std::array<engine::Vec2, 3>> activeDefaultPositions_;
  float timeCount_ = 0;
  int workRefreshes_ = 0;
  WarActivityFace face_ = WarActivityFace::Hidden;
  double oldDinnerTimes_ = 0;
  bool lockXP_ = false;
  std::optional<engine::Color3B> rankColour_;
  quicktask::LightTags btTaskTags_, taskQuickTags_;
  core::Ref<engine::Node> btTaskLight_, taskQuickLight_;
};

void registerCityMainUi();

}  // namespace city
