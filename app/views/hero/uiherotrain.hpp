#pragma once
// Hero training. "hero.uiherotrain" (layout "ui/hero/hero_train"), made
// with a "herotrain" record id or nothing: the roster in a strip, the
// chosen hero's panel and one of three panels: start (lyTrain), running
// with its count-down (lyTraining) and finished (lyTrainComplete). The
// tutorial reads hero, heroAry and heroTrain, and whether lyTrain and
// lyTraining show. "hero.uiherotrainnode" is the strip's cell (a head at
// 0.4, ticked when chosen, grey while training). "hero.uiherotraincrash"
// (layout "ui/hero/hero_train_crash") grants the experience of some
// seconds of training at once, free a few times a day, then for the
// premium currency.

#include <optional>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace hero {
class HeroManager;
}

namespace heroview {

inline constexpr const char* kTrainBusy = "该英雄已经在训练中";
inline constexpr const char* kTrainLordCap = "英雄等级不能超过领主等级";

// Experience a training of exp earns with remaining seconds of trainTime
// left, and the bar's percent; a length of 0 or less counts as done.
double trainEarned(double exp, double trainTime, double remaining);
double trainPercent(double trainTime, double remaining);

// What the instant popup says of the uses of today: the price of the next
// one (0 free) and, when free and more than one free use follows, how many;
// no count when the free uses never end (a free last row).
struct InstantOffer {
  double cost = 0;
  std::optional<int> freeCount;
};
InstantOffer instantOffer(hero::HeroManager& heroes, double usedToday);

enum class TrainState { NoHero, Ready, Running, Finished };

class UIHeroTrain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherotrain";
  static constexpr const char* kNodeView = "hero.uiherotrainnode";
  static constexpr const char* kCrashView = "hero.uiherotraincrash";
  static constexpr const char* kSkillHint = "hint.hintskill";
  static constexpr const char* kMaxLevel = "已达到满级";
  static constexpr int kPositions = 4;
  static constexpr int kDepth = 2;
  static constexpr engine::Size kSize{1136, 640};
  static inline const app::ViewClass<UIHeroTrain> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_train"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroTrain"; }

  void refresh();
  void tapHero(std::size_t index);
  void pressTrain();
  void pressCollect();
  void pressCrash();
  void tapSkill(int pos);
  void close();
  TrainState state() const;

  core::Value hero, heroTrain;
  std::vector<core::Value> heroAry;

  CORE_BOUND_MEMBERS(UIHeroTrain, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  bool training(double heroId) const;
  void drawHero();
  void drawSkillSlot(engine::Node& slot, const core::Value& skill, double level, double extra);
  void drawRunning();

  core::Ref<app::UtilTableView> list_;
};

class UIHeroTrainCrash final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherotraincrash";
  static constexpr const char* kGained = "英雄经验+{1}";
  static inline const app::ViewClass<UIHeroTrainCrash> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_train_crash"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroTrainCrash"; }
  void refresh();
  void pressUse();
  void close();
  // The experience one use grants now.
  double grant() const;

 protected:
  void onCreate(core::Args) override;

 private:
  double trainId_ = 0;
  core::Value train_, hero_;
};

void registerTrainViews();

}  // namespace heroview
