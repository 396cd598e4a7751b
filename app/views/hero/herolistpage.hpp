#pragma once
// The heroes page of the hero list ("hero.uiherolistpagehero", layout
// "ui/hero/hero_list_pagehero"): every owned hero in roster order, each
// opening the detail scene; the training slots; and the dismissal mode, in
// which heroes are picked (by hand or by quality) and dismissed for the
// refund each picked cell previews.
//
// initStatus is set by another screen before it enters the hero list: the
// page takes it as its first state and clears it (nothing: normal).
//
// After a dismissal is sent the page stops redrawing for up to 10 s; a
// successful reply turns that into the 1 s in which the dismissed heroes
// stay listed while their cells leave, and an error leaves the list as it
// was until the 10 s are over.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroNode;

class UIHeroListPageHero final : public app::ViewBase {
 public:
  static constexpr int NORMAL = 1;
  static constexpr int DISMISS = 2;
  static inline std::optional<int> initStatus;

  static constexpr const char* kViewName = "hero.uiherolistpagehero";
  static constexpr const char* kDetailScene = "hero.uihero";
  static constexpr const char* kListScene = "hero.uiherolist";
  static constexpr const char* kTrainView = "hero.uiherotrain";
  static constexpr const char* kInTeam = "该英雄已组建部队，无法分解";
  static constexpr const char* kInTraining = "该英雄在训练中，无法分解";
  static constexpr const char* kSlotLocked = "校场升到{1}级后可解锁";
  static constexpr const char* kNoneToTrain = "没有可训练的英雄";
  static constexpr int kFuncHeroTrain = 8;
  static constexpr int kFuncHeroSacrifice = 9;
  static constexpr double kSendGuard = 10;
  static constexpr double kLeaveTime = 1;
  static constexpr float kCellWidth = 196, kCellHeight = 245;
  // Qualities the quality buttons 1 to 3 pick.
  static constexpr double SelQuality[3] = {3, 4, 5};
  static inline const app::ViewClass<UIHeroListPageHero> kViewClass{
      {.RESOURCE_FILENAME = "ui/hero/hero_list_pagehero"}};

  using ViewBase::ViewBase;
  ~UIHeroListPageHero() override;
  std::string_view typeName() const override { return "UIHeroListPageHero"; }

  void redraw();
  void setStatus(int status);
  void tapHero(std::size_t index);
  void tapQuality(int button);
  void confirm();
  void tapTrainSlot(int slot);

  int status() const { return m_nStatus; }
  double guard() const { return animaTime; }
  const std::vector<core::Value>& heroes() const { return m_tAllHero; }
  std::vector<double> picked() const;
  std::vector<double> dismissed() const;
  UIHeroNode* cell(std::size_t index) const;
  CORE_BOUND_MEMBERS(UIHeroListPageHero, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  void updateCell(std::size_t index);
  void drawSlots();
  void tick(float dt);
  bool busy(double dataId) const;
  bool leadsTeam(double dataId) const;
  bool training(double dataId) const;
  void play(const char* animation);

  int m_nStatus = NORMAL;
  std::vector<core::Value> m_tAllHero;
  std::map<double, core::Value> m_tSelHero, m_dismisHero;
  double animaTime = 0;
  std::vector<core::Value> trainAry;
  bool heroTrainOpen = false;
  bool drawn_ = false;
  core::Value slotRow_;
  core::Ref<core::HostObject> timeline_;
  std::vector<double> shownIds_;
  std::vector<core::Ref<UIHeroNode>> cells_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

// The hero list scene ("hero.uiherolist", layout "ui/hero/hero_list"):
// the heroes and souls tabs. Argument: the tab (1 heroes, 2 souls).
class UIHeroList final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherolist";
  static inline const app::ViewClass<UIHeroList> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_list"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroList"; }
  static bool IsHaveDot();
  engine::Node* page() const;
  int tab() const;
  CORE_BOUND_MEMBERS(UIHeroList, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<core::HostObject> tab_;
};

void registerHeroListViews();

}  // namespace heroview
