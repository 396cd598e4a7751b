/*
 * Runs the mail window that derived classes fill with their own entries and rows. onCreate scans
 * the unread state, wires tabs and buttons, makes the list, listens to the tables and then presses
 * the first tab. A tab press reaches select, which reads the tab's marker and hands over to the
 * derived selected. Table changes and page replies both end in refresh, which rebuilds entries_
 * through collect. Replies hold alive_ weakly, so close cuts them off.
 */
#include "app/views/mail/mailwindow.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/mail/mailrequests.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

engine::Node* tabButton(engine::Node& view, int tab) { return app::ViewUtil::BoundNode(view, "btTab", tab); }

}  // namespace

void MailWindow::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  app::nodebits::onClick(bound(*this, "btClose"), [this] { close(); });

  const UnreadScan unread = scanUnread();
  markers_ = unread.markers;
  // Tabs count from 1 and index dots directly. A tab without a value keeps its dot as the layout
  // has it.
  for (int t = 1; t <= kTabs; ++t)
    if (const std::optional<bool> dot = unread.dots[static_cast<std::size_t>(t)])
      if (engine::Node* bt = tabButton(*this, t)) show(bound(*bt, "tabDot"), *dot);

  tabs_ = app::Tab::create();
  for (int t = 1; t <= kTabs; ++t)
    if (auto* bt = dynamic_cast<engine::ui::Button*>(tabButton(*this, t)))
      tabs_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this, t](int) {
        select(t);
        return true;
      });

  app::nodebits::onClick(bound(*this, "btDeleteAll"), [this] { deleteAll(); });
  app::nodebits::onClick(bound(*this, "btWrite"), [this] { write(); });
  list_ = makeList();
  if (engine::Node* holder = bound(*this, "nodeMailList")) holder->addChild(list_);
  // Rows that change height only raise isDirty; the reload waits for the next frame, so ten
  // changes in one frame cost one reload.
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("mailDirty", [this](float) {
    if (!list_ || !list_->isDirty) return;
    list_->isDirty = false;
    list_->reloadDataInPlace();
  });
  std::vector<std::string> tables = listenedTables();
  app::ViewUtil::ListenPlayerDataChange(this, tables, [this](const core::Value&, const core::Value&) { refresh(); });

  // Comes after the wiring above, since select uses markers_ and the derived selected may need the
  // list.
  pressTab(unread.initialTab);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// With a button in the layout the press goes through tabs_, whose callback calls select. Without
// one, select is called directly, and the current tab is skipped here.
void MailWindow::pressTab(int tab) {
  if (auto* bt = dynamic_cast<engine::ui::Button*>(tabButton(*this, tab)))
    tabs_->ClickTabButton(bt);
  else if (tab != tab_)
    select(tab);
}

// For the first selection before is 0, which is no tab.
void MailWindow::select(int tab) {
  const int before = tab_;
  tab_ = tab;
  const int category = readCategory(tab);
  if (auto it = markers_.find(category); it != markers_.end()) {
    // Erased before sending, so a marker is reported once; coming back to the tab sends nothing.
    markers_.erase(it);
    sendMailRequest(native::MSG_TAG::Mail_Read, {static_cast<double>(category)});
    if (engine::Node* bt = tabButton(*this, tab)) show(bound(*bt, "tabDot"), false);
  }
  selected(tab, before);
}

void MailWindow::layBackground() {
  const bool band = tab_ == kPersonal;
  show(*this, "bgSpecial", band);
  show(*this, "bgNormal", !band);
  if (!list_) return;
  // The personal tab gets 517 - 75 = 442 of height at y 75, the others 517 at y 0. The view size
  // is set only when the height differs from listHeight_, which starts at 517, so makeList should
  // make the list that high.
  const float height = band ? kListHeight - kBand : kListHeight;
  list_->setPosition({list_->getPosition().x, band ? kBand : 0});
  if (height != listHeight_) {
    listHeight_ = height;
    list_->setViewSize({kListWidth, height});
  }
}

void MailWindow::refresh() {
  // The list takes its height first, so the update and the scroll work with the right view size.
  layBackground();
  entries_ = collect(tab_, entries_);
  if (list_) app::HugeListUtil::Update(*list_, entries_, marks_.isSet(tab_));
  if (scrollsOnRefresh()) scrollTop();
}

void MailWindow::scrollTop() {
  if (list_) list_->setContentOffset(list_->minContainerOffset());
}

void MailWindow::loadPage() {
  const int tab = tab_;
  if (marks_.isSet(tab)) return;
  // Set before sending, so a load action repeated while the request is under way asks for nothing
  // twice.
  marks_.set(tab, true);
  const PageRequest r = pageRequest(tab, largest_, entries_, olderList());
  std::weak_ptr<bool> alive = alive_;
  // The reply is booked on the tab that asked, even when the player has switched meanwhile;
  // refresh then shows the tab current by that time.
  sendMailRequest(
      r.number, {r.category, r.cursor, 0},
      [this, tab, alive](const core::Value& reply) {
        if (alive.expired()) return;
        // Fields: category, first id, last id, count.
        marks_.onReply(tab, replyNumber(reply, 3));
        refresh();
      },
      [this, tab, alive](app::MessageDelegate::Drop) {
        // Never sent or never answered: the tab may ask again.
        if (!alive.expired()) marks_.set(tab, false);
      });
}

// Works on the personal tab alone. The confirm action captures nothing of the window, so it can
// run after the window has closed. No entry is removed here: entries_ changes only in refresh.
void MailWindow::deleteAll() {
  if (tab_ != kPersonal) return;
  app::alerts().confirm(
      kDeleteAllText,
      [] {
        sendMailRequest(native::MSG_TAG::Mail_Delete, {static_cast<double>(kPersonal), 0});
      },
      {}, std::string(kDeleteAllYes), std::string(kDeleteAllNo));
}

void MailWindow::write() {
  const core::Value args[] = {core::Value(1), core::Value("")};
  app::sceneViews().open(kWriteView, core::Args(args, 2));
}

void MailWindow::close() {
  // Reset before closing, so that a late reply or drop finds alive expired and leaves the window
  // alone.
  alive_.reset();
  app::SecondaryView::CloseSecondaryView(parent_, this);
}

}  // namespace mail
