#pragma once
// The several-team battle preparation ("combat.uimultiprepare", layout
// "ui/combat/multi_prepare"): up to three own teams in slots, ordered by
// dragging them vertically, removed with btDel and filled through the
// picker, against a fixed list of enemy teams; one reason, if any, bars
// entering. Entering hands the battle teams in slot order to the caller.
// The battle manager, the king and the castellan challenges open it (the
// last two are the war variants: no costs, busy teams usable, a note).
//
// Arguments: parent, teamList (unused), enemyList, costList, onEnterCombat
// (teamArray, setEnterEnabled(on): holds btnCombat), onExitCombat (unused),
// isCampaignWar.

#include <array>
#include <optional>
#include <vector>

#include "app/views/combat/prepare/teamwidgets.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatprepare {

class UIMultiPrepare final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uimultiprepare";
  static inline const app::ViewClass<UIMultiPrepare> kViewClass{{.RESOURCE_FILENAME = "ui/combat/multi_prepare"}};
  static constexpr int kSlots = 3;
  static constexpr int kStackSlots = 5;
  static constexpr float kHomeTime = 0.1f;
  static constexpr const char* kHelp1 = "战斗采用3局2胜制，需3场中至少赢得两场，才能获得最后胜利；";
  static constexpr const char* kHelp2 = "若某一方没有部队，则这一场战斗该方算负；";
  static constexpr const char* kHelp3 = "若两方都没有部队，这一场战斗攻方算负。";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMultiPrepare"; }

  // Slot number (1..3) to the own team there.
  const std::array<std::optional<double>, kSlots + 1>& selList() const { return m_tSelList; }
  // The lbGray shown (1..3), or 0 when nothing bars entering.
  int barReason() const { return reason_; }
  void _update();
  void enter();
  void close();
  void addSoldier();
  void removeFromSlot(int slot);
  void _addTeam(int slot);
  // Touches on ndRoot, in its space.
  void touchBegan(engine::Vec2 p);
  void touchMoved(engine::Vec2 p);
  void touchEnded(engine::Vec2 p);
  int _checkPosIndexSel(engine::Vec2 p);
  // The slot rectangle in the space of ndRoot.
  engine::Rect slotRect(int slot) const { return rects_[static_cast<std::size_t>(slot)]; }
  engine::Node* slotNode(int slot) const { return slotNodes_[static_cast<std::size_t>(slot)]; }

 protected:
  void onCreate(core::Args args) override;

 private:
  double UpdateTeam(int slot, const std::optional<double>& teamId);
  double UpdateTeamInfo(int slot, const core::Value& enemy);
  void openSoldierHint(engine::Node* holder);
  engine::Node* holderAt(int slot, engine::Vec2 p);

  engine::Node* parent_ = nullptr;
  engine::Node* root_ = nullptr;
  std::vector<core::Value> enemies_, costs_;
  core::Value onEnter_;
  core::Value setEnterEnabled_;
  bool war_ = false;
  std::array<std::optional<double>, kSlots + 1> m_tSelList;
  std::array<engine::Node*, kSlots + 1> slotNodes_{};
  std::array<engine::Vec2, kSlots + 1> homes_{};
  std::array<engine::Rect, kSlots + 1> rects_{};
  int reason_ = 0;
  std::vector<core::Value> built_;
  // Drag state.
  int dragged_ = 0;
  engine::Node* pressHolder_ = nullptr;
  int pressEmpty_ = 0;
  engine::Vec2 pressPoint_;
  engine::Vec2 lastPoint_;
  TeamWidgets widgets_{*this};
};

void registerUIMultiPrepare();

}  // namespace combatprepare
