#pragma once
// The server list popup ("uiloginselectserver", layout "ui/login/login_server"):
// two tabs, "我的服务器" (the servers logged into last, only when there are
// any) and "推荐服务器" (every server, highest id first), two servers to a
// row; a press on an open server hands its id to the caller, whose true
// answer closes the popup. Opened as a popup over the parent it is given.
//
// Creation arguments: parent node, server table (records keyed by server
// id), the last ids (most recent first; may be absent), the current time in
// seconds, and the selection callback (server id) -> boolean.
//
//   app.createView("uiloginselectserver", args(scene, servers, lastIds, now, onPick));

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class TableView;
class TableViewCell;
}  // namespace engine::ui

namespace login {

class UILoginSelectServer final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "uiloginselectserver";
  static constexpr const char* kTabCellLayout = "ui/login/login_server_tabnode";
  static constexpr const char* kRowLayout = "ui/login/login_server_normal_node";
  static constexpr float kTabCellHeight = 72;
  static constexpr float kRowHeight = 63;
  static constexpr float kTitledRowHeight = 109;
  static inline const app::ViewClass<UILoginSelectServer> kViewClass{{.RESOURCE_FILENAME = "ui/login/login_server"}};

  struct Tab {
    std::string title;  // source text, shown through the text lookup
    std::function<void()> fill;
    int position = 0;  // 1, 2 in the tab list
  };
  // An optional title and two server slots (a record, or nothing).
  struct Row {
    std::string title;  // empty: none
    std::array<core::Value, 2> servers;
  };

  UILoginSelectServer(app::MyApp& app, std::string name, core::Args args) : app::ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UILoginSelectServer"; }

  const std::vector<Tab>& tabs() const { return tabs_; }
  // Zero-based index into tabs().
  std::size_t currentTab() const { return curTab_; }
  const std::vector<Row>& rows() const { return rows_; }
  engine::ui::TableView* tabList() const { return tabList_; }
  engine::ui::TableView* serverList() const { return serverList_; }

  // What a press on a tab does: makes it current, fills the server list
  // and reloads the tab list.
  void selectTab(std::size_t index);
  // Closes the popup through the popup stack.
  void doClose();

  // doClose().
  CORE_BOUND_MEMBERS(UILoginSelectServer, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  class TabCell;
  class RowCell;

  float rowHeight(std::size_t idx) const;
  core::Ref<engine::ui::TableViewCell> tabCellAt(engine::ui::TableView& table, std::size_t idx);
  core::Ref<engine::ui::TableViewCell> rowCellAt(engine::ui::TableView& table, std::size_t idx);
  void fillMyServers();
  void fillAllServers();
  void showTab(TabCell& cell, std::size_t index);
  void showRow(RowCell& cell, const Row& row);
  void pickServer(const core::Value& serverId);
  core::Value serverById(const core::Value& id) const;

  std::vector<Tab> tabs_;
  std::size_t curTab_ = 0;
  std::vector<Row> rows_;
  core::Ref<core::Table> servers_;
  std::vector<core::Value> lastIds_;
  double now_ = 0;
  core::Ref<core::Callable> onSelect_;
  engine::ui::TableView* tabList_ = nullptr;
  engine::ui::TableView* serverList_ = nullptr;
};

// Registers the popup under "app.views.uiloginselectserver", with the
// generic layout view its cells are made of.
void registerLoginSelectServer();

}  // namespace login
