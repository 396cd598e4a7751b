#include "app/views/login/uiloginselectserver.hpp"

#include <algorithm>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace login {

namespace ViewUtil = app::ViewUtil;
using app::Localization;
using app::MyApp;
using app::SecondaryView;
using app::UIEmptyView;
using app::ViewBase;

namespace {

constexpr const char* kMyServers = "我的服务器";
constexpr const char* kAllServers = "推荐服务器";
constexpr const char* kLastLogin = "上次登录";
constexpr const char* kOpeningSoon = "即将开启";
constexpr engine::ui::Color4B kWhite{255, 255, 255, 255};

// Draws a node and everything below it grey, or in its own colours again.
void greyNode(engine::Node& node, bool grey) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(&node))
    w->setGrey(grey);
  else if (auto* s = dynamic_cast<engine::render::SpriteNode*>(&node))
    s->setLook(grey ? engine::render::Look::Grey : engine::render::Look::Normal);
  for (const auto& child : node.getChildren()) greyNode(*child, grey);
}

template <class T>
T& required(engine::Node& target, std::string_view name, const char* layout) {
  auto* n = dynamic_cast<T*>(ViewUtil::BoundNode(target, name));
  if (!n)
    core::raise(core::strprintf("UILoginSelectServer: the layout \"%s\" has no %.*s of the right type", layout,
                                static_cast<int>(name.size()), name.data()));
  return *n;
}

core::Ref<ViewBase> cellView(MyApp& app, const char* layout) {
  const core::Value a[] = {core::Value(layout)};
  return app.createView(UIEmptyView::kViewName, core::Args(a, 1));
}

// A vertical list filling the panel, filled top down.
engine::ui::TableView* listIn(engine::Node& panel, engine::ui::TableViewDataSource source) {
  auto table = engine::ui::TableView::create(std::move(source), panel.getContentSize());
  table->setAnchorPoint({0, 0});
  table->setPosition({0, 0});
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  panel.addChild(table);
  return table.get();
}

}  // namespace

class UILoginSelectServer::TabCell final : public engine::ui::TableViewCell {
 public:
  static core::Ref<TabCell> make() { return core::Ref<TabCell>(new TabCell()); }
  std::string_view typeName() const override { return "UILoginSelectServer.TabCell"; }

  core::Ref<ViewBase> view;
  engine::ui::Text* title = nullptr;
  engine::ui::Button* button = nullptr;
};

class UILoginSelectServer::RowCell final : public engine::ui::TableViewCell {
 public:
  static core::Ref<RowCell> make() { return core::Ref<RowCell>(new RowCell()); }
  std::string_view typeName() const override { return "UILoginSelectServer.RowCell"; }

  struct Slot {
    engine::Node* box = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Button* button = nullptr;
    // Taken from the layout once: the text lookup's format of the name and
    // the title's colour, which a closed server's "即将开启" overwrites.
    std::string nameFormat;
    engine::ui::Color4B titleColour;
    core::Value serverId;  // nothing unless the slot can be picked
  };

  core::Ref<ViewBase> view;
  engine::Node* titleNode = nullptr;
  engine::ui::Text* titleLabel = nullptr;
  std::array<Slot, 2> slots;
};

void UILoginSelectServer::onCreate(core::Args args) {
  ViewUtil::BindComponent(*this);
  const char* layout = "ui/login/login_server";
  auto& close = required<engine::ui::Widget>(*this, "btClose", layout);
  auto& tabPanel = required<engine::Node>(*this, "lyTabList", layout);
  auto& serverPanel = required<engine::Node>(*this, "lyServerList", layout);

  const core::Value& servers = core::arg(args, 1);
  if (!servers.isTable())
    core::raise(core::strprintf("UILoginSelectServer: the server table is not a table (got %s)", servers.kindName()));
  servers_ = servers.tableRef();
  const core::Value& lastIds = core::arg(args, 2);
  if (lastIds.isTable())
    lastIds_ = lastIds.asTable().arrayPart();
  else if (!lastIds.isNil())
    core::raise(core::strprintf("UILoginSelectServer: the last ids are not a list (got %s)", lastIds.kindName()));
  const core::Value& now = core::arg(args, 3);
  if (!now.isNumber())
    core::raise(core::strprintf("UILoginSelectServer: the current time is not a number (got %s)", now.kindName()));
  now_ = now.asNumber();
  const core::Value& onSelect = core::arg(args, 4);
  if (!onSelect.isCallable())
    core::raise(
        core::strprintf("UILoginSelectServer: the selection callback is not a function (got %s)", onSelect.kindName()));
  onSelect_ = onSelect.callableRef();

  // The buttons are the popup's own nodes, so they never outlive it.
  close.addClickEventListener([this](engine::ui::Widget*) { doClose(); });

  if (!lastIds_.empty()) tabs_.push_back({kMyServers, [this] { fillMyServers(); }, 0});
  tabs_.push_back({kAllServers, [this] { fillAllServers(); }, 0});
  for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i].position = static_cast<int>(i) + 1;

  tabList_ = listIn(
      tabPanel, {
                    .numberOfCellsInTableView = [this](engine::ui::TableView&) { return tabs_.size(); },
                    .cellSizeForTable =
                        [](engine::ui::TableView& t, std::size_t) {
                          return engine::Size{t.getViewSize().width, kTabCellHeight};
                        },
                    .tableCellAtIndex = [this](engine::ui::TableView& t, std::size_t idx) { return tabCellAt(t, idx); },
                });
  serverList_ =
      listIn(serverPanel,
             {
                 .numberOfCellsInTableView = [this](engine::ui::TableView&) { return rows_.size(); },
                 .cellSizeForTable =
                     [this](engine::ui::TableView& t, std::size_t idx) {
                       return engine::Size{t.getViewSize().width, rowHeight(idx)};
                     },
                 .tableCellAtIndex = [this](engine::ui::TableView& t, std::size_t idx) { return rowCellAt(t, idx); },
             });

  curTab_ = 0;
  tabs_[curTab_].fill();
  tabList_->reloadData();

  const core::Value& parent = core::arg(args, 0);
  auto* parentNode = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  if (!parentNode) {
    core::printError("UILoginSelectServer: no parent node to open on (got %s)", parent.kindName());
    return;
  }
  SecondaryView::OpenSecondaryView(parentNode, core::Ref<engine::Node>(this));
}

float UILoginSelectServer::rowHeight(std::size_t idx) const {
  return idx < rows_.size() && !rows_[idx].title.empty() ? kTitledRowHeight : kRowHeight;
}

core::Ref<engine::ui::TableViewCell> UILoginSelectServer::tabCellAt(engine::ui::TableView& table, std::size_t idx) {
  core::Ref<engine::ui::TableViewCell> reused = table.dequeueCell();
  auto* cell = dynamic_cast<TabCell*>(reused.get());
  if (!cell) {
    auto fresh = TabCell::make();
    fresh->view = cellView(getApp(), kTabCellLayout);
    fresh->addChild(fresh->view);
    fresh->title = &required<engine::ui::Text>(*fresh->view, "lbTitle", kTabCellLayout);
    fresh->button = &required<engine::ui::Button>(*fresh->view, "btTab", kTabCellLayout);
    // Set once: a press reloads this very list, and reading the index at
    // press time keeps the handler valid through the reload.
    TabCell* raw = fresh.get();
    fresh->button->addClickEventListener([this, raw](engine::ui::Widget*) { selectTab(raw->getIdx()); });
    cell = raw;
    reused = fresh;
  }
  cell->setContentSize({table.getViewSize().width, kTabCellHeight});
  showTab(*cell, idx);
  return reused;
}

core::Ref<engine::ui::TableViewCell> UILoginSelectServer::rowCellAt(engine::ui::TableView& table, std::size_t idx) {
  core::Ref<engine::ui::TableViewCell> reused = table.dequeueCell();
  auto* cell = dynamic_cast<RowCell*>(reused.get());
  if (!cell) {
    auto fresh = RowCell::make();
    fresh->view = cellView(getApp(), kRowLayout);
    fresh->addChild(fresh->view);
    fresh->titleNode = &required<engine::Node>(*fresh->view, "ndTitle", kRowLayout);
    fresh->titleLabel = &required<engine::ui::Text>(*fresh->view, "lbTitle", kRowLayout);
    for (std::size_t i = 0; i < fresh->slots.size(); ++i) {
      RowCell::Slot& slot = fresh->slots[i];
      slot.box = ViewUtil::BoundNode(*fresh->view, "lyServer", static_cast<double>(i + 1));
      if (!slot.box)
        core::raise(core::strprintf("UILoginSelectServer: the layout \"%s\" has no lyServer_%zu", kRowLayout, i + 1));
      slot.name = &required<engine::ui::Text>(*slot.box, "lbName", kRowLayout);
      slot.title = &required<engine::ui::Text>(*slot.box, "lbTitle", kRowLayout);
      slot.button = &required<engine::ui::Button>(*slot.box, "btServer", kRowLayout);
      slot.nameFormat = slot.name->getString();
      slot.titleColour = slot.title->getTextColor();
      RowCell::Slot* s = &slot;
      slot.button->addClickEventListener([this, s](engine::ui::Widget*) {
        if (!s->serverId.isNil()) pickServer(s->serverId);
      });
    }
    cell = fresh.get();
    reused = fresh;
  }
  cell->setContentSize({table.getViewSize().width, rowHeight(idx)});
  if (idx < rows_.size()) showRow(*cell, rows_[idx]);
  return reused;
}

void UILoginSelectServer::selectTab(std::size_t index) {
  if (index >= tabs_.size()) return;
  curTab_ = index;
  tabs_[curTab_].fill();
  tabList_->reloadData();
}

void UILoginSelectServer::showTab(TabCell& cell, std::size_t index) {
  if (index >= tabs_.size()) return;
  cell.title->setString(Localization::GetDescText(tabs_[index].title));
  const bool current = index == curTab_;
  cell.title->setEnabled(!current);
  cell.title->setBright(!current);
  // A text draws no dimmed look of its own; the button behind it does.
  cell.button->setBright(!current);
}

core::Value UILoginSelectServer::serverById(const core::Value& id) const {
  core::Value record = servers_->get(id);
  return record.isTable() ? record : core::Value();
}

void UILoginSelectServer::fillMyServers() {
  rows_.clear();
  for (std::size_t i = 0; i < lastIds_.size(); i += 2) {
    Row row;
    if (i == 0) row.title = kLastLogin;
    row.servers[0] = serverById(lastIds_[i]);
    if (i + 1 < lastIds_.size()) row.servers[1] = serverById(lastIds_[i + 1]);
    rows_.push_back(std::move(row));
  }
  serverList_->reloadData();
}

void UILoginSelectServer::fillAllServers() {
  std::vector<core::Value> records;
  servers_->forEach([&](const core::Value&, const core::Value& record) {
    if (record.isTable()) records.push_back(record);
  });
  std::stable_sort(records.begin(), records.end(), [](const core::Value& a, const core::Value& b) {
    return a.asTable().get("lsServerId").numberOr(0) > b.asTable().get("lsServerId").numberOr(0);
  });
  rows_.clear();
  for (std::size_t i = 0; i < records.size(); i += 2) {
    Row row;
    row.servers[0] = records[i];
    if (i + 1 < records.size()) row.servers[1] = records[i + 1];
    rows_.push_back(std::move(row));
  }
  serverList_->reloadData();
}

void UILoginSelectServer::showRow(RowCell& cell, const Row& row) {
  cell.titleNode->setVisible(!row.title.empty());
  if (!row.title.empty()) cell.titleLabel->setString(Localization::GetDescText(row.title));

  for (std::size_t i = 0; i < cell.slots.size(); ++i) {
    RowCell::Slot& slot = cell.slots[i];
    const core::Value& server = row.servers[i];
    slot.serverId = {};
    if (!server.isTable()) {
      slot.box->setVisible(false);
      continue;
    }
    const core::Table& record = server.asTable();
    slot.box->setVisible(true);
    slot.name->setString(Localization::GetDescText(slot.nameFormat, record.get("lsServerSerialId")));
    const core::Value name = record.get("lsServerName");
    slot.title->setString(name.isNil() ? std::string() : core::toDisplayText(name));
    slot.title->setTextColor(slot.titleColour);

    const bool closed = record.get("lsServerPayload").numberOr(0) == -1;
    greyNode(*slot.box, closed);
    slot.button->setEnabled(!closed);
    if (closed) {
      if (record.get("lsServerOpenTime").numberOr(0) > now_) {
        slot.title->setString(Localization::GetDescText(kOpeningSoon));
        slot.title->setTextColor(kWhite);
      }
    } else {
      slot.serverId = record.get("lsServerId");
    }
  }
}

void UILoginSelectServer::pickServer(const core::Value& serverId) {
  // The caller may close or drop the popup from inside its callback.
  core::Ref<UILoginSelectServer> keep(this);
  core::Value answer;
  if (!core::guarded([&] { answer = onSelect_->invoke(serverId); })) return;
  if (answer.truthy()) doClose();
}

void UILoginSelectServer::doClose() {
  if (!getParent() || SecondaryView::isClosing(this)) return;
  SecondaryView::CloseSecondaryView(getParent(), this);
}

void registerLoginSelectServer() {
  app::registerUIEmptyView();
  app::registerView<UILoginSelectServer>(UILoginSelectServer::kViewName);
}

}  // namespace login
