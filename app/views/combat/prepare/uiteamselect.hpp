#pragma once
// The team picker ("combat.uiteamselect", layout "ui/combat/team_select")
// and its cards ("combat.uiteamselectnode", "ui/combat/team_select_node"):
// one card per offered team in a centred row, a snapshot of the team when
// the card is made. A card calls the pick function with its team id and
// closes the picker; btnCancel only closes; a tap outside does nothing.
//
// Arguments: parent (the calling dialog), team id list, pick function.
// A card whose team or hero record has gone is drawn empty.

#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class MyApp;
}

namespace combatprepare {

// A picker card's soldier holders "nodeSoldier_1" .. "nodeSoldier_<slots>"
// (each with nodeHead and labelCount): cleared, then the team's stacks by
// `pos` with their short amount.
void drawCardStacks(app::MyApp& app, engine::Node& card, double teamId, int slots);
// Lays cards out in one row centred on 0, `step` apart.
void placeCentred(const std::vector<engine::Node*>& cards, float step);

class UITeamSelectNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uiteamselectnode";
  static inline const app::ViewClass<UITeamSelectNode> kViewClass{{.RESOURCE_FILENAME = "ui/combat/team_select_node"}};
  static constexpr int kSoldierSlots = 5;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITeamSelectNode"; }
  double teamId() const { return teamId_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  double teamId_ = 0;
};

class UITeamSelect final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uiteamselect";
  static inline const app::ViewClass<UITeamSelect> kViewClass{{.RESOURCE_FILENAME = "ui/combat/team_select"}};
  static constexpr float kGap = 10;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITeamSelect"; }
  const std::vector<core::Ref<UITeamSelectNode>>& cards() const { return cards_; }
  void pick(double teamId);
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  core::Value selFunc_;
  std::vector<core::Ref<UITeamSelectNode>> cards_;
};

void registerUITeamSelect();

}  // namespace combatprepare
