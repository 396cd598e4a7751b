#pragma once
// The raid dispatch dialog "raid.uidispatch" (layout
// "ui/campaign_battle/battle_expedition"), a secondary popup over its
// parent: march time, action-point cost, three team slots
// ("raid.uidispatchnode", "ui/campaign_battle/battle_expedition_node") and
// the carry against the target's richest resource; btnDispatch sends
// Raid_Dispatch. Slot choices live only with the dialog.
// Arguments: the parent, the raid target id.

#include <array>
#include <memory>
#include <string>

#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace raidview {

// "{1}小时" from an hour, "{1}分钟" from a minute, always "{1}秒", joined.
std::string marchText(double seconds);

class UIDispatch;

class UIDispatchNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "raid.uidispatchnode";
  static inline const app::ViewClass<UIDispatchNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/battle_expedition_node"}};
  static constexpr int kStacks = 5;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIDispatchNode"; }
  void onUpdate(int slot, UIDispatch& dialog);
  void openPicker();

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::ViewBase> head_;
  std::array<core::Ref<app::ViewBase>, kStacks> stacks_;
  int slot_ = 0;
  UIDispatch* dialog_ = nullptr;  // the row's own dialog: it holds the row
};

class UIDispatch final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "raid.uidispatch";
  static constexpr const char* kPicker = "raid.uiteamselect";
  static constexpr float kListWidth = 810, kListHeight = 387, kCellHeight = 184;
  static inline const app::ViewClass<UIDispatch> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/battle_expedition"}};
  using ViewBase::ViewBase;
  ~UIDispatch() override;
  std::string_view typeName() const override { return "UIDispatch"; }

  void SelectTeam(int slot, core::Ref<core::HostObject> team);
  void CalculateyourResInfo();
  void onDispatch();
  void close();
  // The idle teams standing in no slot, in the "team" table's order.
  std::vector<core::Ref<core::HostObject>> freeTeams() const;

  std::array<core::Ref<core::HostObject>, 3> selectTeam;
  double targetId = 0;
  double resMax = 0;
  double carry = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  core::Ref<app::UtilTableView> list_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIDispatch();

}  // namespace raidview
