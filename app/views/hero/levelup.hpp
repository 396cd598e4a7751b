#pragma once
// The two level-up announcements, over the running scene at depth 5:
//   "hero.uiownerlevelupgrade" (layout "ui/hero/owner_upgrade"): the lord's
//     old and new level and the castle line of the castle upgrade row that
//     asks for exactly the new level; the first tap fades it out, removes
//     it and calls back once. Arguments: old level, (unused), callback.
//   "hero.uiheroupgradelevel" (layout "ui/hero/hero_upgratelevel"): each
//     listed hero in turn, from level - 1 to its level with the attribute
//     rises of that one level; taps count only once the hero's "test"
//     animation has ended. Arguments: list of hero record ids.
// Opened through the scene views service, the running scene may come
// first as the parent.

#include <deque>
#include <optional>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroHead;

inline constexpr int kAnnouncementDepth = 5;
inline constexpr float kFadeTime = 0.25f;

class UIOwnerLevelUpgrade final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiownerlevelupgrade";
  static constexpr double kCastle = 101;
  static inline const app::ViewClass<UIOwnerLevelUpgrade> kViewClass{{.RESOURCE_FILENAME = "ui/hero/owner_upgrade"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIOwnerLevelUpgrade"; }
  void showView();
  void tapRoot();
  // The castle upgrade row asking for exactly that lord level (the last).
  std::optional<double> castleRow(double level);

 protected:
  void onCreate(core::Args args) override;

 private:
  double old_ = 0, new_ = 0;
  core::Value callback_;
  bool closing_ = false;
};

class UIHeroUpgradeLevel final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiheroupgradelevel";
  static inline const app::ViewClass<UIHeroUpgradeLevel> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_upgratelevel"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroUpgradeLevel"; }
  void nextHero();
  void updateHero();
  void tapRoot();
  bool armed() const { return armed_; }
  double current() const { return current_; }
  std::size_t left() const { return ids_.size(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::deque<double> ids_;
  double current_ = 0;
  bool shownOne_ = false, armed_ = false, closing_ = false;
  core::Ref<UIHeroHead> head_;
};

void registerLevelUpViews();

}  // namespace heroview
