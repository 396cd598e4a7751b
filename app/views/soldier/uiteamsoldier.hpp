#pragma once
// One soldier stack drawn as a tile (layout "ui/troops/troops_list_node"):
// head, level tag, stars, count, a fill bar against the soldier cap, the
// church warning, the level-up arrow and the hero talent badge, with a
// not-full pulse from the layout's own timeline (frames 1 to 61 loop,
// frame 0 rests).
//
// Two views share the drawing: the stack view "soldier.uiteamsoldier"
// (living soldiers counted, grey at none, stars from the stack) used
// wherever a team's stacks are shown, and the team page's view
// "team.uiteamsoldier" (app/views/team). SoldierStar centres a row of
// star sprites that stand in a layout.

#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace soldier {

// A soldier count as a tile shows it: above 1000000 "%.1fM" of millions,
// above 1000 "%.1fK" of thousands, else the whole number.
std::string amountText(double count);

// A row of star sprites centred on the row's middle.
class SoldierStar {
 public:
  static SoldierStar create(std::vector<engine::Node*> stars);
  void setStar(int n);

  std::vector<engine::Node*> m_starAry;
  float m_starSpaceX = 0;
  float m_starCenterX = 0;
};

// Whether a talent of the hero (template talents first, then learned ones)
// works with soldiers of that template, level and star; the matching
// skill's icon id, if any.
std::optional<int> talentMatch(app::MyApp& app, const core::Value& hero, double tmplId, double level, double star);

// The drawing both stack views share.
class TeamSoldierWidget : public app::ViewBase {
 public:
  static constexpr const char* kLayout = "ui/troops/troops_list_node";
  static constexpr const char* kArrow = "skeleton/ui/lvuparrow";
  static constexpr int kPulseFirst = 1;
  static constexpr int kPulseLast = 61;

  using ViewBase::ViewBase;
  ~TeamSoldierWidget() override;
  // Plays when the kept stack holds fewer than the kept cap (dead included).
  bool CheckNotFullAnimation();
  void PlayAnimation();
  void StopAnimation();
  engine::Node* GetTouchNode();
  bool isPulsing() const;
  double storedMax() const { return max_; }

 protected:
  void onCreate(core::Args args) override;
  struct Look {
    double count = 0;
    double star = 0;
    bool greyAtNone = false;
    bool church = false;  // the church mark shows (warning not hidden)
  };
  void draw(const core::Value& stack, const Look& look, const core::Value& hero);
  // Makes the arrow once; shows it for a stack below the kind's level.
  void drawArrow(const core::Value& stack);
  // The player's level of the kind; 0 without a record.
  double ownLevel(const core::Value& stack);

  core::Value stack_;
  double max_ = 0;

 private:
  core::Ref<engine::layout::Timeline> timeline_;
  std::optional<SoldierStar> stars_;
  core::Ref<engine::skeleton::SkeletonNode> arrow_;
};

class UITeamSoldier final : public TeamSoldierWidget {
 public:
  static constexpr const char* kViewName = "soldier.uiteamsoldier";
  static inline const app::ViewClass<UITeamSoldier> kViewClass{{.RESOURCE_FILENAME = kLayout}};

  using TeamSoldierWidget::TeamSoldierWidget;
  std::string_view typeName() const override { return "UITeamSoldier"; }
  // fallbackStar: the star count when the stack carries none (nil: 0).
  void Update(const core::Value& stack, double maxSoldier, bool hideChurchWarning, const core::Value& fallbackStar,
              const core::Value& hero);
  const core::Value& soldierInfo() const { return stack_; }
  double maxSoldier() const { return max_; }
};

void registerUITeamSoldier();

}  // namespace soldier
