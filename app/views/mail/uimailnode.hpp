#pragma once
// One mail of the inbox list: icon, title, age and body, the attachment
// strip, a battle section with the sides' loss panels, the resources won
// or lost, and the buttons of its category (take, delete, replay, reply,
// join). The row sizes itself to its content and marks the list dirty when
// its content height changes.

#include <optional>
#include <vector>

#include "app/controls/component/dropflight.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class HugeListView;
}

namespace mail {

class UIMailNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "mail.uimailnode";
  static inline const app::ViewClass<UIMailNode> kViewClass{{.RESOURCE_FILENAME = "ui/mail/mail_inbox_announce"}};
  static constexpr const char* kLossPanel = "ui/mail/mail_inbox_battlelog_node";
  static constexpr const char* kAtkLoss = "攻方损失";
  static constexpr const char* kDefLoss = "守方损失";
  static constexpr const char* kGained = "获得资源：";
  static constexpr const char* kLost = "损失资源：";
  static constexpr const char* kTaken = "已经领取附件";
  static constexpr const char* kWriteView = "mail.uimailwrite";
  static constexpr float kBodyWidth = 560;
  static constexpr float kStripHeight = 55;
  static constexpr float kHolderScale = 0.8f;
  static constexpr float kNoIconShift = 20;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMailNode"; }

  void onUpdate(const core::Value& entry);
  void onTouch() {}

  // The buttons' presses; nothing before the first entry.
  void take();
  void remove(int panel);
  void replay();
  void reply();
  void join();

  // What a take flies in, one element per attachment (empty: none).
  const std::vector<app::DropFlight>& flights() const { return flights_; }
  engine::Node* atkLossPanel() const { return atkPanel_.get(); }
  engine::Node* defLossPanel() const { return defPanel_.get(); }

  CORE_BOUND_MEMBERS(UIMailNode, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  float layAttachments(int category);
  bool layBattle();
  float layResources();
  void showTaken(int category, bool anyPositive);
  void lossPanel(core::Ref<engine::Node>& panel, const char* place, const char* title, bool present);
  // A holder of a list, made on first need.
  engine::Node* holder(std::vector<core::Ref<engine::Node>>& holders, std::size_t i, engine::Node* parent);

  app::HugeListView* list_ = nullptr;
  core::Value entry_;
  core::Value record_;
  core::Ref<core::Table> exItem_;
  std::vector<app::DropFlight> flights_;
  std::optional<double> shownTaken_;
  std::vector<core::Ref<engine::Node>> itemHolders_, dropHolders_;
  core::Ref<engine::Node> atkPanel_, defPanel_;
  float contentW_ = 0, contentH_ = 0, containerW_ = 0, containerH_ = 0, nameX_ = 0;
  // Layout y of the nodes that stay at the frame's top.
  std::vector<std::pair<engine::Node*, float>> top_;
};

}  // namespace mail
