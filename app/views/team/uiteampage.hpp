#pragma once
// The team page "team.uiteampage" (layout "ui/troops/troops_troops"): one
// team's hero, five slots with their locks, power, fatigue, status and
// actions, and the reserve list below. The page keeps a working copy of
// every team's stacks and of the reserve; an edit changes the copy at once
// and goes to the server unwaited. While replies are outstanding
// (LockData above 0) redraws show the copy; the first redraw with none
// outstanding rebuilds it from the mirror. A reply the message delegate
// drops counts as that edit's reply, so the page never stays frozen.
//
// Argument: the team position (1 to 3).

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/views/team/uihomesoldier.hpp"
#include "app/views/team/uiteamsoldier.hpp"
#include "core/value.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/viewbase.hpp"

namespace team {

struct TeamState;

struct StackEntry {
  double pos = 0;
  double tmplId = 0;
  double level = 0;
  double amount = 0;
};
struct ReserveEntry {
  double tmplId = 0;
  double level = 0;
  double amount = 0;
};
// Template and level: "12_3".
std::string reserveKey(double tmplId, double level);

// The time span of a revival ("{1}小时", "{1}分{2}秒", "{1}秒") and of a
// march ("{1}小时", "{1}分钟", "{1}秒"), localised.
std::string reviveSpan(double seconds);
std::string marchSpan(double seconds);

class UITeamPage final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uiteampage";
  static inline const app::ViewClass<UITeamPage> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_troops"}};
  static constexpr int kSlots = 5;
  static constexpr float kDragStart = 10;
  static constexpr const char* kBusy = "队伍正在忙碌中";
  static constexpr const char* kNoPower = "尚未配置士兵";

  using ViewBase::ViewBase;
  ~UITeamPage() override;
  std::string_view typeName() const override { return "UITeamPage"; }

  void SetTeamIndex(int idx);
  void UpdateTeam();
  void ResetTempData();
  void SwitchHero();
  void onUpdate();

  // Editing.
  void addSoldier(const core::Value& entry, int slot);
  void removeSoldier(const StackEntry& stack);
  void changeSoldier(int from, int to);
  void registerTouch();

  // Automatic add and recover.
  bool IsCanAutoAdd();
  void AutoAdd();
  void AutoRecover();
  void CheckSoldierAnimation();
  void StopSoldierAnimation();

  int teamIdx() const { return m_nTeamIdx; }
  int lockData() const { return LockData; }
  const std::map<int, std::map<int, StackEntry>>& tempTeamSoldiers() const { return tempTeamSoldiers_; }
  const std::map<std::string, ReserveEntry>& tempHomeSoldiers() const { return tempHomeSoldiers_; }
  UITeamSoldier* slotWidget(int slot) const;
  UIHomeSoldierList* reserveList() const { return viewHomeSoldier_.get(); }
  engine::Node* dragNode() const { return dragNode_.get(); }
  int homeSoldierPage() const { return homeSoldierPage_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  struct Plan {
    std::vector<std::pair<ReserveEntry, int>> adds;  // entry, slot
    bool shortStack = false;                         // some stack below the cap
    int free = 0;
  };
  struct Gesture {
    bool tap = false;
    bool drag = false;
    engine::Vec2 start;
  };

  core::Value team();
  core::Value heroOf(const core::Value& team);
  double soldierCap(const core::Value& team);
  // The current team's root status; 0 without a team.
  int rootStatus();
  int openSlotAt(engine::Vec2 world);
  void showHighlights(engine::Vec2 world);
  void hideHighlights();
  // Ends a drag: the image goes, the hidden slot shows, no highlight.
  void dropDragImage(int fromSlot);
  // A move of the touch: whether it is a drag the page follows (a busy
  // team ends it).
  bool followDrag(Gesture& g, engine::Vec2 at, int fromSlot);
  void placeDragImage(engine::Vec2 at);
  void onSlotTouch(int slot, engine::ui::Widget& area, engine::ui::TouchEventType type);
  void onReserveTouch(int place, engine::ui::Widget& area, engine::ui::TouchEventType type);
  void openHint(const core::Value& entry, engine::Node& area, bool leftSide, bool allButtons, const core::Value& hero);
  // Sends one edit: LockData up now, down on its reply or its drop.
  void sendEdit(int number, std::vector<core::Value> fields, bool redrawTeam);
  void editDone(bool redrawTeam);
  Plan planAutoAdd(const core::Value& team);
  // The status area, one part per state of the team model.
  void drawStatus(const core::Value& team, const core::Value& hero);
  void drawFatigue(const core::Value& team, const TeamState& s, double now);
  void drawDead(const core::Value& team, const TeamState& s, double now);
  void drawFree(const TeamState& s);
  void clearFatigue(int teamIdx);
  void drawGathering(const TeamState& s);
  void drawWar(const TeamState& s);
  void drawRaid(const TeamState& s);
  void drawRoadBlock(const TeamState& s);
  void drawStationed(const TeamState& s);
  void showStatusText(const std::string& text);
  void showMarch(double secondsLeft);
  // No status text and no buttons.
  void clearStatus();
  void showAddDot(bool shown);
  std::function<void()> autoAddAction();
  void setButton(int i, bool shown, const std::string& title, std::function<void()> action);

  int m_nTeamIdx = 1;
  int LockData = 0;
  std::map<int, std::map<int, StackEntry>> tempTeamSoldiers_;
  std::map<std::string, ReserveEntry> tempHomeSoldiers_;
  core::Ref<app::ViewBase> nodeTeamHero_;
  std::array<core::Ref<UITeamSoldier>, kSlots> slots_;
  core::Ref<UIHomeSoldierList> viewHomeSoldier_;
  int homeSoldierPage_ = 0;
  core::Ref<engine::Node> dragNode_;
  std::array<Gesture, kSlots> slotGesture_;
  std::array<Gesture, UIHomeSoldierList::kPerPage> reserveGesture_;
  std::array<std::function<void()>, 3> buttonAction_;
};

void registerUITeamPage();

}  // namespace team
