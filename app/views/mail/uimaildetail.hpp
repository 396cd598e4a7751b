#pragma once
// The battles of a combined or temporary battle report, newest first, each
// with both heroes, the outcome flags, rewards, own losses and kills, its
// date and a replay. A temporary report fetches its battles again when the
// server refreshes it. Arguments: parent (the running scene), the report's
// record ("tempmail" or "mail").

#include <map>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/mail/reportbody.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace mail {

class UIMailDetail final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "mail.uimaildetail";
  static inline const app::ViewClass<UIMailDetail> kViewClass{
      {.RESOURCE_FILENAME = "ui/mail/mail_inbox_battlefield_details"}};
  static constexpr const char* kCellLayout = "ui/mail/mail_inbox_battlefield_details_node";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMailDetail"; }

  // The battles again from the records, the reader's distance from the top
  // of the list kept.
  void rebuild();
  // A change of the temporary report: a changed refreshTime fetches again.
  void onReportChange();
  void close();

  app::UtilTableView* list() const { return list_.get(); }
  const std::vector<core::Value>& battles() const { return battles_; }
  // Draws one battle into a cell view.
  void updateCell(engine::Node& cell, const core::Value& battle);

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  core::Value record_;
  std::string exTag_;
  double refreshTime_ = 0;
  core::Ref<app::UtilTableView> list_;
  std::vector<core::Value> battles_;
  std::map<engine::Node*, ReportBody> bodies_;
};

}  // namespace mail
