#pragma once
// The soldier scene "soldier.uisoldier" (layout "ui/soldier/solider_single")
// and the detail it holds, "soldier.uisoldiermain" (layout
// "ui/soldier/solider_main"): one kind at a time, paged through the race
// list it came from (both ways round), with its attributes, stars, reserve
// count, upgrade and reset buttons, and for a kind not owned how to get it
// or the item unlock.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace soldier {

class UISoldierMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uisoldiermain";
  static inline const app::ViewClass<UISoldierMain> kViewClass{{.RESOURCE_FILENAME = "ui/soldier/solider_main"}};
  static constexpr const char* kNoReset = "该兵种无需重置星级等级";
  static constexpr const char* kFuncClosed = "功能暂未开启";
  static constexpr int kFuncSoldierReset = 14;
  static constexpr float kFeatureWidth = 270;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISoldierMain"; }

  // The race list of the entry's race, the shown position, redraw.
  void onUpdateInfo(const core::Ref<app::MergedRecord>& entry);
  void swapToSoldierTmpl(double tmplId);
  void onUpdate();
  void showEffectTab(int tab);
  // The feature tooltip of entry 5 (and its btHint).
  void pressFeature();
  // Refills the unite list; nothing before its tab was first chosen.
  void refreshUnite();
  app::UtilTableView* uniteTable() const { return uniteTable_.get(); }
  // Pages by d (+1 right, -1 left), wrapping round the list, with the
  // change animation: the new entry shows at its middle.
  void page(int d);
  static constexpr float kChangeTime = 0.133f;
  static constexpr float kChangeDistance = 434;
  static constexpr int kSparklePollTag = 0x50a1;
  static constexpr int kChangeTag = 0x50a2;
  static constexpr float kSparklePoll = 0.1f;
  static constexpr const char* kStarSparkle = "particles/open_star.plist";
  static constexpr const char* kSkillSparkle = "particles/open_soldierskill.plist";
  void pressUpLv();
  void pressUpStar();
  void pressReset();
  void pressUnlock();
  // An attribute entry's tooltip (entries 1 to 8 but 5), and its tag.
  void pressAttr(int entry);
  std::string attrTag(int entry) const;

  const core::Ref<app::MergedRecord>& soldierData() const { return soldierData_; }
  int curDataIdx() const { return curDataIdx_; }
  std::size_t listSize() const { return allSoldier_.size(); }
  int tabIndex() const { return tabIndex_; }
  // The skill rows of the shown kind: star, skInfo, lastSoldierStar.
  const std::vector<core::Ref<core::Table>>& skillRows() const { return skillAry_; }
  app::UtilTableView* skillTable() const { return skillTable_.get(); }
  bool sparkleWaiting() const { return getActionByTag(kSparklePollTag) != nullptr; }
  engine::Node* lastSoldierStarNode() const { return lastSoldierStarNode_; }

  CORE_BOUND_MEMBERS(UISoldierMain, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawAttrs(const core::Value& e, const core::Value& tmpl);
  void drawButtons(const core::Value& e, const core::Value& tmpl);
  void drawOwnership(const core::Value& e, const core::Value& tmpl);
  core::Value infoOverTemplate() const;
  void reloadSkills();
  void drawSkillRow(engine::Node& cell, const core::Value& row, int idx);
  void sparkleStar(double star);
  // Runs the change animation in direction d; take() at its middle.
  void change(int d, std::function<void()> take);
  bool resetOpen();

  std::vector<core::Ref<app::MergedRecord>> allSoldier_;
  int curDataIdx_ = 0;
  core::Ref<app::MergedRecord> soldierData_;
  std::optional<double> lastSoldierId_;
  double lastSoldierStar_ = 0;
  int tabIndex_ = 0;
  bool listening_ = false;
  core::Ref<app::UtilTableView> uniteTable_;
  std::vector<core::Ref<core::Table>> skillAry_;
  core::Ref<app::UtilTableView> skillTable_;
  engine::Node* lastSoldierStarNode_ = nullptr;
  std::optional<engine::Vec2> home_;
  std::function<void()> pendingTake_;
};

class UISoldier final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uisoldier";
  static inline const app::ViewClass<UISoldier> kViewClass{
      {.RESOURCE_FILENAME = "ui/soldier/solider_single", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISoldier"; }
  UISoldierMain* mainView() const { return m_mainView.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<UISoldierMain> m_mainView;
};

void registerUISoldier();

}  // namespace soldier
