/*
 * Builds the tabbed alliance list scene, its rows and its browse and search pages. Choosing a tab
 * ends in SwitchTab, which drops the old page view and creates the next one with that page's table
 * from pageData_. Both list pages call makeList first, which sets up an empty table, then request
 * the alliance data and filter it in the reply, where showRows fills the table. A tapped row goes
 * to tapRow, which stores a way back to the page before it enters the info scene.
 */
#include "app/views/alliance/uialliancelist.hpp"

#include <functional>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/listrules.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/scroll_view.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");
constexpr const char* kInfoView = "alliance.uiallianceinfo";

using app::numberField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::boundButton;
using app::nodebits::show;
using listbits::format;

using listbits::bindBackAndClose;

}  // namespace

// ---- scene

void UIAllianceList::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // page_ - 1 indexes PAGE_VIEW and pageData_, so the first page is read with the bounds 1 to
  // kPages and defaults to 1.
  int initial = core::wholeOr<int>(core::arg(args, 0), 1, {.lo = 1, .hi = kPages});
  const double special = core::arg(args, 1).numberOr(0);
  // The first slot carries the filter as its table's first element, which UIListBrowse reads back
  // with get(1.0). The tables belong to the scene, so a page view built again later is handed the
  // same one.
  auto browse = core::Table::make();
  browse->push(core::Value(special));
  pageData_ = {core::Value(browse), core::Value(core::Table::make()), core::Value(core::Table::make())};
  const bool member = static_cast<bool>(getApp().manager<AllianceManager>()->ownMember());
  // The button of tab 3 is hidden for a member, so a member sent to page 3 starts on page 1
  // instead.
  if (member && initial == 3) initial = 1;
  show(boundButton(*this, "btnTab", 3), !member);
  tab_ = app::Tab::create();
  listbits::addPageTabs(*this, *tab_, kPages, page_, [this] { SwitchTab(); });
  bindBackAndClose(*this);
  selectPage(initial);
}

// Goes through the tab button when there is one, so that the tab control takes part in the change.
// If page_ equals the wanted page after the click, nothing is left to do. Without a button, or
// when the click did not set page_, the page is set and switched here directly.
void UIAllianceList::selectPage(int page) {
  if (engine::ui::Button* bt = boundButton(*this, "btnTab", page); bt && tab_) {
    tab_->ClickTabButton(bt);
    if (page_ == page) return;
  }
  page_ = page;
  SwitchTab();
}

// Needs page_ in 1..kPages: page 2, for example, takes pageData_[1] and PAGE_VIEW[1]. The old view
// is removed first, so a page the catalog lacks leaves the area empty.
void UIAllianceList::SwitchTab() {
  if (pageView_) {
    pageView_->removeFromParent();
    pageView_ = nullptr;
  }
  const core::Value arg = pageData_[static_cast<std::size_t>(page_ - 1)];
  const char* name = PAGE_VIEW[page_ - 1];
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + name)) {
    kLog.info("the page %s is not in this build", name);
    return;
  }
  pageView_ = getApp().createView(name, core::Args(&arg, 1));
  engine::Node* holder = bound(*this, "nodePage");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(pageView_);
}

// ---- row

void UIListNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  if (engine::Node* holder = bound(*this, "nodeFlag")) {
    core::Ref<app::ViewBase> flag = getApp().createView(UIFlag::kViewName);
    // flag_ is a plain pointer; the holder keeps the flag alive as its child. Without a nodeFlag
    // it stays null, which onUpdate checks.
    flag_ = dynamic_cast<UIFlag*>(flag.get());
    flag->setScale(kFlagScale);
    holder->addChild(flag);
  }
  // The list's factory creates rows without arguments and fills them through its update callback;
  // a row created with a record is filled at once.
  if (!args.empty()) onUpdate(args[0]);
}

void UIListNode::onUpdate(const core::Value& guild) {
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  if (flag_)
    flag_->onUpdate({0, 0}, app::recordField(guild, "flag"), app::recordField(guild, "fColor"),
                    app::recordField(guild, "fEmblem"));
  format(bound(*this, "labelName"), {app::recordField(guild, "tinyName"), app::recordField(guild, "name")});
  format(bound(*this, "labelLeader"), {app::recordField(guild, "presName")});
  const double level = numberField(guild, "level");
  format(bound(*this, "labelPopulation"),
         {core::Value(numberField(guild, "memberAmt")), core::Value(alliances.GetMaxMember(level))});
  format(bound(*this, "labelLevel"), {core::Value(level)});
  // One of the two labels shows for each record, and both are set on every call because a row can
  // be given another record. With joinMinLv 0 labelAnyOne shows. With 10 labelLvLimit shows, in
  // kBelowLimit for a player of level 9 and in kAtLimit from level 10 on, since the comparison is
  // strict.
  const double minLv = numberField(guild, "joinMinLv");
  show(bound(*this, "labelAnyOne"), minLv <= 0);
  engine::Node* limit = bound(*this, "labelLvLimit");
  show(limit, minLv > 0);
  if (minLv > 0) {
    format(limit, {core::Value(minLv)});
    const engine::Color3B c = listbits::playerLevel(getApp()) < minLv ? kBelowLimit : kAtLimit;
    app::nodebits::setColour(limit, c.r, c.g, c.b);
  }
}

// ---- pages

void UIListPage::makeList(float height) {
  // The table starts without rows. The height sets only the visible window: 390 fits three rows of
  // 130, while 286 fits two and part of a third.
  auto makeRow = [this]() -> core::Ref<engine::Node> { return getApp().createView(UIListNode::kViewName); };
  auto update = [](engine::Node& cell, const core::Value& row, int) {
    if (auto* node = dynamic_cast<UIListNode*>(&cell)) node->onUpdate(row);
  };
  auto touch = [this](const core::Value& row, int, engine::Node&) { tapRow(row); };
  list_ = app::TableViewUtil::CreateTableView(UIListNode::kWidth, height, app::CellViewSource(makeRow),
                                              UIListNode::kWidth, UIListNode::kHeight, {}, update, touch);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);
}

void UIListPage::showRows(std::vector<core::Value> rows) {
  rows_ = std::move(rows);
  // A new set of rows starts at the top.
  if (list_) app::TableViewUtil::UpdateData(*list_, rows_);
}

void UIListPage::tapRow(const core::Value& guild) {
  // The closure captures the number and not this page, so going back does not depend on this view
  // still existing.
  const double page = backPage();
  app::ViewStack::pushView(core::function([page](core::Args) {
    const core::Value arg(page);
    app::sceneEntry().enterScene(UIAllianceList::kViewName, core::Args(&arg, 1));
  }));
  app::sceneEntry().enterScene(kInfoView, core::Args(&guild, 1));
}

void UIListBrowse::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value data = core::arg(args, 0);
  filter_ = data.isTable() ? data.asTable().get(1.0).numberOr(0) : 0;
  makeList(kHeight);
  // The list stays empty until the reply. The own country is read inside the callback, so the
  // filter uses its value at that moment and not the one at creation.
  getApp().manager<AllianceManager>()->ReqAllAllianceData(app::ViewUtil::SafeAckFunc(
      this, std::function<void()>([this] {
        const double own = playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>()).id;
        std::vector<core::Value> kept;
        for (const Record& g : listbits::allGuilds(getApp()))
          if (browseKeeps(numberField(g, "countryId"), own, filter_)) kept.emplace_back(g);
        showRows(std::move(kept));
      })));
}

void UIListSearch::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  makeList(kHeight);
  show(bound(*this, "labelNullRes"), false);
  box_ = dynamic_cast<engine::ui::EditBox*>(bound(*this, "editSearch"));
  if (box_) {
    box_->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
    box_->setReturnType(engine::ui::EditBox::KeyboardReturnType::Search);
    box_->addEventListener([this](const std::string& event, engine::ui::EditBox* sender) {
      if (event == "changed") Search(sender->getText());
    });
  }
  app::nodebits::onTap(bound(*this, "btSearch"), [this] { tapSearch(); });
}

// An empty box gives the toast and still reaches Search, which then clears the rows.
void UIListSearch::tapSearch() {
  const std::string text = box_ ? box_->getText() : std::string();
  if (text.empty()) app::toasts().show(listbits::shown(kNoKeyword), false);
  Search(text);
}

// An empty keyword clears the list without a request and shows labelWrongRes; a keyword without a
// match shows labelNullRes. Both branches set both labels, so one result never leaves the other's
// label standing.
void UIListSearch::Search(const std::string& keyword) {
  if (keyword.empty()) {
    showRows({});
    show(bound(*this, "labelNullRes"), false);
    show(bound(*this, "labelWrongRes"), true);
    return;
  }
  // The keyword is captured by copy, because the caller's string may be gone when the reply
  // arrives.
  getApp().manager<AllianceManager>()->ReqAllAllianceData(
      app::ViewUtil::SafeAckFunc(this, std::function<void()>([this, keyword] {
                                   std::vector<core::Value> kept;
                                   for (const Record& g : listbits::allGuilds(getApp()))
                                     if (searchKeeps(textField(g, "name"), textField(g, "tinyName"), keyword))
                                       kept.emplace_back(g);
                                   // This has to be read before the rows are moved away below.
                                   const bool none = kept.empty();
                                   showRows(std::move(kept));
                                   show(bound(*this, "labelNullRes"), none);
                                   show(bound(*this, "labelWrongRes"), false);
                                 })));
}

// createView finds views by these names, so this must run before the scene is entered; makeList's
// factory needs the row's name too.
void registerUIAllianceList() {
  app::registerView<UIAllianceList>(UIAllianceList::kViewName);
  app::registerView<UIListNode>(UIListNode::kViewName);
  app::registerView<UIListBrowse>(UIListBrowse::kViewName);
  app::registerView<UIListSearch>(UIListSearch::kViewName);
}

}  // namespace alliance
