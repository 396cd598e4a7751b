#pragma once
// The castellan line-up ("combat.uipreparemanypeople", layout
// "ui/combat/prepare_many_people"): the player's teams in a column of
// slots beside a war city's defenders, reordered by dragging a card more
// than 20 points onto another slot (Team_Swap), and the challenge sent
// with btnCombat. Cards are "combat.uipreparemanypeoplenode".
//
// Arguments: parent, selfHeroData {tmplId, level, star}, cityId, ntype (1:
// the garrison defends, 2: the castellan's teams), backFunc. A swap the
// server refuses (a non-empty answer text) is undone, with its text as a
// toast.

#include <map>
#include <optional>
#include <vector>

#include "app/views/combat/prepare/teamwidgets.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatprepare {

class UIPrepareManyPeopleNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uipreparemanypeoplenode";
  static inline const app::ViewClass<UIPrepareManyPeopleNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/combat/prepare_many_people_node"}};
  static constexpr int kGarrison = 1, kCastellan = 2, kOwn = 3;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPrepareManyPeopleNode"; }
  void onUpdate(const core::Value& teamData, int kind);
  engine::Node* GetTouchNode();
  // The team the card shows on the player's side.
  core::Value teamData;

 protected:
  void onCreate(core::Args args) override;

 private:
  // The cell of holder j for the stack, or hides the holder.
  void drawCell(int j, const std::optional<core::Value>& stack, double star);
  TeamWidgets widgets_{*this};
};

class UIPrepareManyPeople final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uipreparemanypeople";
  static inline const app::ViewClass<UIPrepareManyPeople> kViewClass{
      {.RESOURCE_FILENAME = "ui/combat/prepare_many_people"}};
  static constexpr const char* kWaitView = "war.uinationcityinforesponse";
  static constexpr float kDragDistance = 20;
  static constexpr int kMaxDefenders = 3;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPrepareManyPeople"; }

  void resetTeamData();
  void registerTouch();
  void changeTeamPos(int fromPos, int toPos);
  void sendChallenge();
  void close();

  // Slot to the team there (records of the player; defenders' records).
  std::map<int, core::Value> selfTeamData, armyTeamData;
  UIPrepareManyPeopleNode* card(bool own, int slot) const;
  int ownSlots() const { return static_cast<int>(left_.size()); }
  engine::Node* dragNode() const { return dragNode_.get(); }
  // Touches on the card of own slot i, in world points.
  void touch(int slot, int phase, engine::Vec2 p);
  enum Phase { Began, Moved, Ended };

 protected:
  void onCreate(core::Args args) override;

 private:
  void swapLocal(int a, int b);
  core::Value heroData_;
  double cityId_ = 0;
  int ntype_ = 1;
  core::Value backFunc_;
  engine::Node* parent_ = nullptr;
  std::vector<engine::Node*> left_, right_;
  std::map<engine::Node*, core::Ref<UIPrepareManyPeopleNode>> cards_;
  core::Ref<UIPrepareManyPeopleNode> dragNode_;
  // The touch of one card: click candidate, dragging, touch-down point.
  bool candidate_ = false, dragging_ = false;
  engine::Vec2 down_;
};

void registerUIPrepareManyPeople();

}  // namespace combatprepare
