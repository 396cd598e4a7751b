#pragma once
// The wall tab "team.uiwallpage" (layout "ui/troops/troops_wall"): the
// wall's level and effect and three defence positions, each a slot
// "team.uiwallnode" ("ui/troops/troops_wall_node") drawn from the defence
// snapshot: its hero, its stacks against the snapshot's cap, the live
// team's power, and a button to choose an idle team or stop defending
// (Raid_SetDefenceTeam: player, position, team or 0). The screen changes
// only when the server pushes the snapshot.

#include <array>

#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace team {

// A team row's power line: lbTeamFightPower {1} = power, {2} = the bracketed
// "尚未配置士兵" note at power 0, {3} empty; lbTeamPlayerName {1} empty;
// the label's visible siblings centred as a row.
void fillTeamPower(engine::Node& row, double power);

class UIWallNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uiwallnode";
  static inline const app::ViewClass<UIWallNode> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_wall_node"}};
  static constexpr int kStacks = 5;
  static constexpr const char* kPicker = "raid.uiteamselect";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWallNode"; }
  void onUpdate(int pos);
  soldier::UITeamSoldier* stack(int i) const;
  app::ViewBase* head() const { return head_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void send(int pos, double teamId);
  core::Ref<app::ViewBase> head_;
  std::array<core::Ref<soldier::UITeamSoldier>, kStacks> stacks_;
};

class UIWallPage final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uiwallpage";
  static inline const app::ViewClass<UIWallPage> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_wall"}};
  static constexpr float kWidth = 786;
  static constexpr float kHeight = 440;
  static constexpr float kCellHeight = 200;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWallPage"; }
  app::UtilTableView* table() const { return table_.get(); }
  // The slot drawing position pos (1 to 3), if it shows.
  UIWallNode* slot(int pos) const;

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> table_;
};

void registerUIWallPage();

}  // namespace team
