#pragma once
// The raid team picker "raid.uiteamselect" (layout
// "ui/campaign_battle/team_select"), a secondary popup over its parent,
// and its cards "raid.uiteamselectnode": one card per offered team record
// in a centred row, each a snapshot of the team when the picker opened. A
// card hands its record to the pick function and closes the picker;
// btnCancel only closes. The caller filters the list.
// Arguments: parent, list of team records, pick function.

#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace raidview {

class UITeamSelectNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "raid.uiteamselectnode";
  static inline const app::ViewClass<UITeamSelectNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/team_select_node"}};
  static constexpr int kSoldierSlots = 5;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITeamSelectNode"; }
  const core::Value& team() const { return team_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value team_;
};

class UITeamSelect final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "raid.uiteamselect";
  static inline const app::ViewClass<UITeamSelect> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/team_select"}};
  static constexpr float kGap = 10;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITeamSelect"; }
  const std::vector<core::Ref<UITeamSelectNode>>& cards() const { return cards_; }
  void pick(const core::Value& team);
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  core::Value selFunc_;
  std::vector<core::Ref<UITeamSelectNode>> cards_;
};

void registerUITeamSelect();

}  // namespace raidview
