#pragma once
// Talent reroll ("hero.uiherotalentrand", layout "ui/hero/hero_main_clear"),
// made with (parent, hero overlay): the hero's talents by position, and
// when any record holds a drawn talent (randTmplId > 0) the drawn ones
// beside them with keep and discard. A reroll costs HeroTalendRandCost of
// the hero's quality in premium currency (Hero_TalendRand); keep and
// discard send Hero_TalendRandAck (hero, 1 or 0). Every success redraws
// from the records the server pushed before its reply; a quality without
// a price hides the reroll buttons.

#include <memory>
#include <optional>
#include <vector>

#include "app/models/cost/costmgr.hpp"
#include "app/views/hero/herostar.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroTalentRand final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherotalentrand";
  static constexpr int kSlots = 3;
  static inline const app::ViewClass<UIHeroTalentRand> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_main_clear"}};

  using ViewBase::ViewBase;
  ~UIHeroTalentRand() override;
  std::string_view typeName() const override { return "UIHeroTalentRand"; }

  void redraw();
  void pressReroll();
  void pressAck(bool keep);
  void close();

  bool pending() const { return pending_; }
  bool rerollGrey() const { return grey_; }
  // What slot i (from 1) of a row shows: a talent skill id, or nothing (locked).
  core::Value shownTalent(bool drawnRow, int slot) const;

 protected:
  void onCreate(core::Args) override;

 private:
  void send(int number, std::vector<core::Value> fields);

  core::Ref<engine::Node> parent_;
  core::Value hero_;
  std::vector<cost::Cost> costs_;
  std::optional<engine::Vec2> nowPlace_;
  std::vector<std::unique_ptr<HeroTalent>> now_, drawn_;
  bool pending_ = false, grey_ = false;
};

void registerTalentRandView();

}  // namespace heroview
