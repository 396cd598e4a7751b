#pragma once
// What the inbox and the older mail list share: the window layout with its
// four tabs, the two backgrounds and the list (shortened on the personal
// tab to leave the band of its buttons), the page marks and page requests,
// the per-frame re-layout of rows that changed their height, delete-all and
// the write button. The two windows differ in the tabs' dots, the entries
// they keep and the row views they make.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/models/mail/inbox.hpp"
#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace mail {

class MailWindow : public app::ViewBase {
 public:
  static constexpr float kListWidth = 765;
  static constexpr float kListHeight = 517;
  static constexpr float kBand = 75;
  static constexpr const char* kDeleteAllText = "是否要删除全部邮件";
  static constexpr const char* kDeleteAllYes = "全部删除";
  static constexpr const char* kDeleteAllNo = "暂不";
  static constexpr const char* kWriteView = "mail.uimailwrite";

  using ViewBase::ViewBase;

  int currentTab() const { return tab_; }
  const std::vector<core::Value>& entries() const { return entries_; }
  app::HugeListView* list() const { return list_.get(); }
  const PageMarks& pageMarks() const { return marks_; }
  double largestMailId() const { return largest_; }
  // The tab's button pressed (a tab already selected does nothing).
  void pressTab(int tab);

  void deleteAll();
  void write();
  void close();
  // The list's load action.
  void loadPage();
  // The tables' change notification.
  void refresh();

 protected:
  void onCreate(core::Args args) override;

  virtual bool olderList() const = 0;
  virtual UnreadScan scanUnread() const = 0;
  // The category whose marker selecting the tab reads.
  virtual int readCategory(int tab) const = 0;
  virtual std::vector<std::string> listenedTables() const = 0;
  virtual std::vector<core::Value> collect(int tab, const std::vector<core::Value>& current) = 0;
  virtual core::Ref<app::HugeListView> makeList() = 0;
  // After the tab changed and its marker was read.
  virtual void selected(int tab, int before) = 0;
  // Whether a refresh scrolls the list back to the top.
  virtual bool scrollsOnRefresh() const = 0;

  void scrollTop();
  // Frees the page request callbacks (held weakly by the reply).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  double largest_ = 0;

 private:
  void select(int tab);
  void layBackground();

  engine::Node* parent_ = nullptr;
  core::Ref<app::Tab> tabs_;
  core::Ref<app::HugeListView> list_;
  std::vector<core::Value> entries_;
  std::map<int, core::Value> markers_;
  PageMarks marks_;
  int tab_ = 0;
  float listHeight_ = kListHeight;
};

}  // namespace mail
