#pragma once
// The inbox: four tabs of mail by category, fetched page by page, rows
// drawn by the view of their kind of mail. Its two statics read and merge a
// battle report's ex-param texts, for every view that shows or replays a
// report.

#include <string_view>

#include "app/views/mail/mailwindow.hpp"
#include "core/table.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace mail {

class UIMail final : public MailWindow {
 public:
  static constexpr const char* kViewName = "mail.uimail";
  static inline const app::ViewClass<UIMail> kViewClass{{.RESOURCE_FILENAME = "ui/mail/mail_inbox"}};

  using MailWindow::MailWindow;
  std::string_view typeName() const override { return "UIMail"; }

  // The text folded into current (merged in place), or current unchanged
  // when the text does not read as one table of data; with no current the
  // text's own tree.
  static core::Ref<core::Table> ReadMailExParam(std::string_view text, core::Ref<core::Table> current);
  // The ex item of a mail from the player's records; null without one.
  static core::Ref<core::Table> GetMailExParam(const playerdata::PlayerDataMirror& data, double mailId);

 protected:
  bool olderList() const override { return false; }
  UnreadScan scanUnread() const override;
  int readCategory(int tab) const override { return tabCategory(tab); }
  std::vector<std::string> listenedTables() const override { return {"mail", "dsmail", "dsmailstatus", "tempmail"}; }
  std::vector<core::Value> collect(int tab, const std::vector<core::Value>& current) override;
  core::Ref<app::HugeListView> makeList() override;
  void selected(int tab, int before) override;
  bool scrollsOnRefresh() const override { return false; }
};

}  // namespace mail
