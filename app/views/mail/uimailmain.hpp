#pragma once
// The older form of the inbox: the same window and tabs, but entries that
// keep their identity across refreshes, no temporary or combined reports,
// server-wide mail paged with Mail_DsRequest and row views chosen by the
// tab current when a list cell is made. Opened by name only.

#include "app/views/mail/mailwindow.hpp"

namespace mail {

class UIMailMain final : public MailWindow {
 public:
  static constexpr const char* kViewName = "mail.uimailmain";
  static inline const app::ViewClass<UIMailMain> kViewClass{{.RESOURCE_FILENAME = "ui/mail/mail_inbox"}};
  static constexpr float kTabShift = 11;

  using MailWindow::MailWindow;
  std::string_view typeName() const override { return "UIMailMain"; }

 protected:
  bool olderList() const override { return true; }
  UnreadScan scanUnread() const override;
  int readCategory(int tab) const override { return tab; }
  std::vector<std::string> listenedTables() const override { return {"mail", "dsmail", "dsmailstatus"}; }
  std::vector<core::Value> collect(int tab, const std::vector<core::Value>& current) override;
  core::Ref<app::HugeListView> makeList() override;
  void selected(int tab, int before) override;
  bool scrollsOnRefresh() const override { return true; }
};

}  // namespace mail
