#pragma once
// A combined or temporary battle report's row: status flag, rewards and
// soldier losses apart, the report's age, and a detail button that fetches
// the report's battles and opens their details. The row reports its height
// to the inbox's list under the entry's tag, marking the list dirty only
// when the height changed.

#include "app/views/mail/reportbody.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class HugeListView;
}

namespace mail {

class UIMailNodeTempMail final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "mail.uimailnodetempmail";
  static inline const app::ViewClass<UIMailNodeTempMail> kViewClass{
      {.RESOURCE_FILENAME = "ui/mail/mail_inbox_battlefield"}};
  static constexpr const char* kDetailView = "mail.uimaildetail";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMailNodeTempMail"; }

  void onUpdate(const core::Value& entry);
  void onTouch() {}
  // The detail button's press: nothing before the first update.
  void openDetail();

  CORE_BOUND_MEMBERS(UIMailNodeTempMail, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  // The list that hosts the row (and so outlives it); null without one.
  app::HugeListView* list_ = nullptr;
  ReportBody body_;
  core::Value record_;
  std::string exTag_;
  bool updated_ = false;
};

}  // namespace mail
