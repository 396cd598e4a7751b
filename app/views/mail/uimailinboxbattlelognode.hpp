#pragma once
// A single battle report's row in the inbox: victory or defeat flag, the
// resources won (or lost, when the player defended), one loss line per own
// battle team and a replay button. Created with the inbox's list; onUpdate
// redraws it for an entry {data, tag, sta}, leaving nothing of the entry it
// showed before.

#include <map>

#include "app/views/mail/reportbody.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace mail {

class UIMailinboxBattlelogNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "mail.uimailinboxbattlelognode";
  static inline const app::ViewClass<UIMailinboxBattlelogNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/mail/mail_battle_node"}};
  static constexpr const char* kLost = "损失资源：";
  static constexpr const char* kGained = "获得资源：";
  static constexpr float kLineGap = 60;
  static constexpr float kBaseExtra = 15;
  static constexpr float kLineExtra = 25;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMailinboxBattlelogNode"; }

  void onUpdate(const core::Value& entry);
  void onTouch() {}
  // The replay button's press.
  void replay();

  // The loss lines of the last update by battle-team position.
  const std::map<double, engine::Node*>& lossLines() const { return lines_; }
  float extraHeight() const { return extra_; }
  CORE_BOUND_MEMBERS(UIMailinboxBattlelogNode, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  ReportBody body_;
  std::map<double, engine::Node*> lines_;
  core::Ref<core::Table> exItem_;
  float extra_ = 0;
};

}  // namespace mail
