#pragma once
// The reserve list of the team page: "team.uihomesoldierlist" (layout
// "ui/troops/troops_soldier", twelve places and two page buttons) and its
// entries "team.uihomesoldier" ("ui/troops/troops_soldier_node"): a kind's
// head, level, star, amount, the level-up arrow and the talent mark of
// the current team's hero. An entry redraws itself when a "homesoldier"
// record changes.

#include <array>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::skeleton {
class SkeletonNode;
}

namespace team {

class UIHomeSoldier final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uihomesoldier";
  static inline const app::ViewClass<UIHomeSoldier> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_soldier_node"}};

  using ViewBase::ViewBase;
  ~UIHomeSoldier() override;
  std::string_view typeName() const override { return "UIHomeSoldier"; }
  void Update(const core::Value& entry, const core::Value& hero);
  void SwitchTeam(const core::Value& team);
  engine::Node* GetTouchNode();
  const core::Value& homeSoldierData() const { return entry_; }
  const core::Value& heroData() const { return hero_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value entry_;
  core::Value hero_;
  core::Ref<engine::Node> arrow_;
};

class UIHomeSoldierList final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uihomesoldierlist";
  static inline const app::ViewClass<UIHomeSoldierList> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_soldier"}};
  static constexpr int kPerPage = 12;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHomeSoldierList"; }
  // page: a list of reserve entries (nil: empty).
  void Update(const core::Value& page, const core::Value& hero);
  void SwitchTeam(const core::Value& team);
  // The node in place i (1 to 12), made at the first draw.
  UIHomeSoldier* nodeAt(int i) const;
  const core::Value& curTeam() const { return curTeam_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::array<core::Ref<UIHomeSoldier>, kPerPage> nodes_;
  core::Value curTeam_;
};

void registerUIHomeSoldier();

}  // namespace team
