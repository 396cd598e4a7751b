/*
 * Runs the chat window and two of its pages. A tab press reaches select(), which drops the current
 * page and builds the next from the channel table, or the broadcast list for a tab beyond that
 * table. The channel tabs share one page view and differ only in the arguments they hand it. The
 * broadcast list copies its records once and takes row heights from a spare row of the same layout
 * as the drawn ones. The no-alliance page opens the embassy and then calls the close function it
 * was given.
 */
#include "app/views/chat/uichatmain.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/chat/chatmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/chat/uichatnode.hpp"
#include "app/views/chat/uichatworld.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace chat {
namespace {

using app::textField;
using app::nodebits::bound;

engine::Node* tabButton(engine::Node& view, int tab) { return app::ViewUtil::BoundNode(view, "btChatType", tab); }

}  // namespace

// The row at index i serves tab i + 1, so the order matters. Only the own-country row sets
// closesWindow, so only its page receives a close function.
const std::vector<ChannelTab>& UIChatMain::channels() {
  static const std::vector<ChannelTab> tabs{
      {1, UIChatGuildNode::kViewName, kWorldLevel, kWorldLevelText, false},
      {2, UIChatCountryNode::kViewName, 0, nullptr, false},
      {3, UIChatGuildNode::kViewName, 0, nullptr, true},
  };
  return tabs;
}

void UIChatMain::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  // The first argument is the parent when it is a node; otherwise the running scene takes its
  // place. With neither, the window is not opened as a popup and close() does nothing.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  if (auto chats = getApp().managerIfAny<ChatMgr>()) chats->drain();
  app::nodebits::onClick(bound(*this, "btClose"), [this] { close(); });

  tabs_ = app::Tab::create();
  for (int t = 1; t <= kTabs; ++t)
    if (auto* bt = dynamic_cast<engine::ui::Button*>(tabButton(*this, t)))
      tabs_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this, t](int) {
        select(t);
        return true;
      });
  // The buttons must have been added by now, as it is this press that builds the first page.
  pressTab(1);
  closeUpButtons();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Usable only once onCreate has made tabs_. A tab without a button is ignored and the current page
// stays.
void UIChatMain::pressTab(int tab) {
  if (auto* bt = dynamic_cast<engine::ui::Button*>(tabButton(*this, tab))) tabs_->ClickTabButton(bt);
}

// The old page is removed, not hidden, so whatever state it held is lost. A tab outside 1 to 3
// gets the broadcast list, without arguments.
void UIChatMain::select(int tab) {
  if (page_) page_->removeFromParent();
  page_ = nullptr;
  tab_ = tab;
  std::vector<core::Value> args;
  std::string name = UIChatNotice::kViewName;
  if (tab >= 1 && tab <= static_cast<int>(channels().size())) {
    const ChannelTab& c = channels()[static_cast<std::size_t>(tab - 1)];
    name = UIChatWorld::kViewName;
    // The page reads its arguments by position, so an absent one is passed as nil instead of being
    // left out. Tab 2 gives 2, the country cell's view name and three nils.
    args = {core::Value(c.talkType), core::Value(c.cellView),
            c.limitLevel > 0 ? core::Value(c.limitLevel) : core::Value(),
            c.limitText ? core::Value(c.limitText) : core::Value(), core::Value()};
    // The function holds a bare `this`, so it may be called only while the window lives.
    if (c.closesWindow) args[4] = core::Value(core::function([this](core::Args) { close(); }));
  }
  page_ = getApp().createView(name, core::Args(args.data(), args.size()));
  engine::Node* holder = bound(*this, "ndTabView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(page_);
}

// Moves the visible buttons up into the first layout positions. With tab 2 hidden, tabs 1, 3 and 4
// take the places of 1, 2 and 3. Hidden buttons give their place too, so there are at least as
// many spots as shown buttons.
void UIChatMain::closeUpButtons() {
  std::vector<engine::Vec2> spots;
  std::vector<engine::Node*> shown;
  for (int t = 1; t <= kTabs; ++t)
    if (engine::Node* bt = tabButton(*this, t)) {
      spots.push_back(bt->getPosition());
      if (bt->isVisible()) shown.push_back(bt);
    }
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->setPosition(spots[i]);
}

void UIChatMain::close() {
  if (parent_) app::SecondaryView::CloseSecondaryView(parent_, this);
}

// ---- broadcast list

float UIChatNotice::rowHeight(const std::string& content) const {
  // The text is written into the shared measuring row and its height read at once, before another
  // call overwrites it. A label 42 high gives a row of 62; without the row or its label only the
  // padding is left.
  engine::Node* label = measure_ ? bound(*measure_, "lbText") : nullptr;
  if (!label) return kRowPad;
  app::nodebits::setText(label, content);
  return label->getContentSize().height + kRowPad;
}

void UIChatNotice::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("notice")->forEach(
      [&](const core::Value&, const core::Value& row) { notices_.push_back(row); });
  const core::Value layout(kRowLayout);
  // Must exist before the table is created, because the height callback measures with it. It is
  // never added to the tree and lives by this reference alone.
  measure_ = getApp().createView(app::UIEmptyView::kViewName, core::Args(&layout, 1));
  measure_->setVisible(false);
  engine::Node* area = bound(*this, "lyNoticeList");
  const engine::Size size = area ? area->getContentSize() : engine::Size{760, 520};
  auto makeRow = [this]() -> core::Ref<engine::Node> {
    const core::Value rowLayout(kRowLayout);
    return getApp().createView(app::UIEmptyView::kViewName, core::Args(&rowLayout, 1));
  };
  auto height = [this](const core::Value& row, int) { return rowHeight(textField(row, "content")); };
  // Takes the height from the same function as the table's height callback, so cell and slot
  // agree, and centres the label in it.
  auto draw = [this, size](engine::Node& cell, const core::Value& row, int) {
    const std::string content = textField(row, "content");
    const float h = rowHeight(content);
    cell.setContentSize({size.width, h});
    if (engine::Node* label = bound(cell, "lbText")) {
      app::nodebits::setText(label, content);
      label->setPosition({label->getPosition().x, h / 2});
    }
  };
  list_ = app::TableViewUtil::CreateTableView(size.width, size.height, app::CellViewSource(makeRow), size.width,
                                              app::TableViewUtil::CellSize(height), notices_, draw);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  (area ? area : static_cast<engine::Node*>(this))->addChild(list_);
}

// ---- no alliance

void UIChatNoGuild::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Any other argument leaves close_ empty, and joinGuild() then only opens the embassy.
  if (core::arg(args, 0).isCallable()) close_ = core::arg(args, 0).callableRef();
  app::nodebits::onClick(bound(*this, "btJoinGuild"), [this] { joinGuild(); });
}

// The close function is called last, as it may take this page away together with the window.
void UIChatNoGuild::joinGuild() {
  getApp().manager<city::CityMgr>()->OpenFuncView(city::CityMgr::BuildingFunc_Embassy);
  if (close_) close_->call({});
}

void registerUIChatMain() {
  app::registerView<UIChatMain>(UIChatMain::kViewName);
  app::registerView<UIChatNotice>(UIChatNotice::kViewName);
  app::registerView<UIChatNoGuild>(UIChatNoGuild::kViewName);
}

}  // namespace chat
