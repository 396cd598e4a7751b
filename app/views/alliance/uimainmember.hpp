#pragma once
// The member page of the own-alliance scene ("alliance.uimainmember",
// layout "ui/alln/alln_main_member"): the alliance's header, the members in
// member order with medals, titles and online texts, the player's weekly
// devote line and the button that opens the devote chest popup. A tapped
// member opens the member popup beside the row.

#include <optional>
#include <string>

#include "app/models/alliance/alliancemanager.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace alliance {

class UIFlag;

// The header ("alliance.uimembertitle"): flag, names, level, population,
// experience and the inner announcement, which a holder of "Change" taps
// to edit.
class UIMemberTitle final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uimembertitle";
  static constexpr const char* kDescEditView = "alliance.uidescedit";
  static constexpr const char* kEditHint = "点击此处编辑公告";
  static constexpr const char* kLazyLeader = "盟主很懒，什么都没写";
  static inline const app::ViewClass<UIMemberTitle> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_main_member_title"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMemberTitle"; }
  void onUpdate(const core::Value& guild);
  UIFlag* flag() const { return flag_; }
  bool canEdit() const { return canEdit_; }
  void tapDesc();

 protected:
  void onCreate(core::Args args) override;

 private:
  UIFlag* flag_ = nullptr;
  core::Value guild_;
  bool canEdit_ = false;
};

// One member row ("alliance.uimembernode").
class UIMemberNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uimembernode";
  static constexpr float kWidth = 715;
  static constexpr float kHeight = 73;
  static inline const app::ViewClass<UIMemberNode> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_main_member_node"}};

  // The medal picture of positions 1 to 3.
  static std::optional<std::string> medalOf(double position);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMemberNode"; }
  void onUpdate(const core::Value& member, double position);
  // The screen point at the right end of the name, half its height up.
  engine::Vec2 GetHintPos() const;
  const core::Value& record() const { return member_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value member_;
  float levelGap_ = 0;
};

class UIMainMember final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uimainmember";
  static constexpr const char* kRewardView = "alliance.uialliancereward";
  static constexpr const char* kHintView = "alliance.hintmember";
  static constexpr const char* kDevoteIcon = "currency/devote";
  static constexpr const char* kDevoteTip = "通过联盟互动可以增加贡献";
  static constexpr const char* kOneRank = "第{1}名";
  static constexpr const char* kRankRange = "第{1}-{2}名";
  static constexpr float kListWidth = 715;
  static constexpr float kListHeight = 297;
  static inline const app::ViewClass<UIMainMember> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_main_member"}};

  // The range text of the tier holding a position: "" when no tier does.
  static std::string rangeText(const std::optional<AllianceManager::Tier>& tier, double mostMembers);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMainMember"; }
  void UpdateMemberList();
  void tapBox();
  void tapRow(const core::Value& member, const UIMemberNode& row);
  UIMemberTitle* title() const { return title_; }
  app::UtilTableView* list() const { return list_.get(); }
  const std::vector<core::Value>& rows() const { return rows_; }
  // Where the chest button opens the popup: level, position, most members.
  struct BoxTarget {
    double level, position, mostMembers;
  };
  std::optional<BoxTarget> boxTarget() const;

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> list_;
  UIMemberTitle* title_ = nullptr;
  core::Value guild_;
  std::vector<core::Value> rows_;
  std::optional<double> ownTierRank_;
};

void registerUIMainMember();

}  // namespace alliance
