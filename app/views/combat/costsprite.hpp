#pragma once
// The bar over a soldier stack: count, the front soldier's health as two
// sliding bars, the star row and the floating numbers and texts. It polls
// its unit every frame; callers only queue floating texts.

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/models/combat/field/fieldview.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/loading_bar.hpp"

namespace combatview {

class SoldierSprite;

class CostSprite : public engine::Node, public combat::CostBar {
 public:
  static constexpr const char* kLayout = "ui/costbar";
  static constexpr int kPushTag = 77;

  static core::Ref<CostSprite> create(SoldierSprite* owner);
  std::string_view typeName() const override { return "CostSprite"; }

  // Binds the bar to its owner's unit and starts the per-frame update.
  // Nothing without an owner or unit; once bound, later calls do nothing.
  void initWithParent(SoldierSprite* owner);
  void Update(double dt);

  void AddCost(bool critical, bool isCount, double value) override;
  void PlayString(const std::string& text) override;
  void HideBar() override { setVisible(false); }
  void PlayString(std::function<core::Ref<engine::Node>()> make);
  void PlayString(core::Ref<engine::Node> node);
  void PlayHPChange(bool critical, bool isCount, double value);
  // {crit, count change, value}: played at once, past the queue. Nothing in
  // the battle calls it; data reaches it by name (bar:PlayCost(list)).
  void PlayCost(const core::Value& change);
  CORE_BOUND_MEMBERS(CostSprite, Node)
  void Reset();

  // The text, font and scale of a floating number; nothing for 0.
  struct NumberLook {
    std::string text, font;
    float scale = 1;
    bool operator==(const NumberLook&) const = default;
  };
  static std::optional<NumberLook> numberLook(bool critical, bool isCount, double value);

  // For the views and tests.
  bool bound() const { return owner_ != nullptr; }
  engine::ui::LoadingBar* frontBar() const { return front_; }
  engine::ui::LoadingBar* backBar() const { return back_; }
  engine::ui::LoadingBar* movingBar() const { return moving_; }
  engine::Node* panel() const { return panel_; }
  engine::Node* floats() const { return panelCost_; }
  engine::Node* starPanel() const { return lyStar_; }
  engine::Node* textPanel() const { return panelText_; }
  engine::text::Label* countLabel() const { return labelHp_.get(); }
  double step() const { return m_nHPSpeed; }
  std::size_t queued() const { return m_AnimaQueue.size(); }

 private:
  CostSprite() = default;
  void build();
  void floatMotion(engine::Node& node);
  void placeStars(int stars);

  SoldierSprite* owner_ = nullptr;
  core::Ref<engine::Node> resourceNode_;
  engine::Node *lyAtk_ = nullptr, *lyDef_ = nullptr, *lyStar_ = nullptr, *ndStar_ = nullptr;
  engine::Node *panel_ = nullptr, *panelText_ = nullptr, *panelCost_ = nullptr;
  engine::ui::LoadingBar *front_ = nullptr, *back_ = nullptr, *moving_ = nullptr, *standing_ = nullptr;
  core::Ref<engine::text::Label> labelHp_;
  double shownCount_ = 0;
  double m_nHPSpeed = 0;
  std::deque<std::function<void()>> m_AnimaQueue;
  // The holders of the newest and the one-before floating numbers.
  core::Ref<engine::Node> newest_, older_;
};

}  // namespace combatview
