#pragma once
// The overlay's three tabs. Each one's controls are children of the
// overlay view and live from its selection until another tab is chosen or
// the overlay leaves the scene graph; the destructor removes them, with
// their listener and timer.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/debug/appdebugprint.hpp"
#include "app/debug/debugrules.hpp"
#include "core/table.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace appdebug {

class AppDebugView;

// Lists the captured lines, oldest first, and jumps between coloured ones.
class ConsoleTab {
 public:
  static constexpr double kNoLineHeight = 60;
  static constexpr float kRefresh = 0.3f;
  static constexpr const char* kSizeTag = "size";

  explicit ConsoleTab(AppDebugView& view);
  ~ConsoleTab();
  ConsoleTab(const ConsoleTab&) = delete;
  ConsoleTab& operator=(const ConsoleTab&) = delete;

  app::UtilTableView& list() const { return *list_; }
  engine::ui::Button& searchButton() const { return *search_; }
  bool dirty() const { return *dirty_; }
  // The wrapped height of line position (measured once and kept with the
  // line), 60 where there is none.
  double lineHeight(long long position);
  // The rows again when something was printed since the last rebuild.
  void refresh();
  void rebuild();
  // "search error": to the next coloured line below the view's top.
  void searchError();
  // The distance from the top of the content to the top of the window.
  double viewTop() const;

 private:
  float width_ = 0;
  core::Ref<app::UtilTableView> list_;
  core::Ref<engine::ui::Button> search_;
  std::shared_ptr<bool> dirty_ = std::make_shared<bool>(false);
  AppDebugPrint::Listener listener_;
};

// The mirror's tables and records as they were at opening, with the live
// values of one record and the developer request that changes a field.
class DataTab {
 public:
  static constexpr float kRowHeight = 60;
  static constexpr float kTagSize = 48;
  static constexpr float kDetailSize = 28;
  static constexpr float kRefresh = 0.3f;

  struct Entry {
    std::string tag;
    bool expanded = false;
    core::Ref<core::Table> records;  // id -> live record
    std::vector<double> ids;         // ascending
    std::string label;               // "tag (n)"
  };
  struct Target {
    double id = 0;
    std::string tag, field, type;
  };
  // A row of the table list: a tag, or one of its records.
  struct Row {
    std::size_t entry = 0;
    std::optional<double> id;
  };

  DataTab(AppDebugView& view, playerdata::PlayerDataMirror& mirror);
  ~DataTab();
  DataTab(const DataTab&) = delete;
  DataTab& operator=(const DataTab&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  // Tags and the records of the expanded ones, in list order.
  const std::vector<Row>& rows() const { return rows_; }
  std::size_t rowCount() const;
  app::UtilTableView& table() const { return *table_; }
  app::UtilTableView* detail() const { return detail_.get(); }
  engine::ui::EditBox* editBox() const { return edit_.get(); }
  engine::ui::Button* modifyButton() const { return modify_.get(); }
  const std::optional<Target>& target() const { return target_; }
  const core::Ref<core::HostObject>& shown() const { return shown_; }
  const std::string& shownTag() const { return shownTag_; }
  bool dirty() const { return *dirty_; }

  // A touch on a row of the table list, from 0.
  void touchRow(std::size_t index);
  // A touch on a row of the detail, 0 the header.
  void touchField(std::size_t index);
  void _showDataDetail(const std::string& tag, core::Ref<core::HostObject> record);
  void _showDataModify(std::optional<Target> target);
  // "do modify".
  void doModify();
  void refresh();
  void rebuild();
  // The detail's rows: the header, then (name, value) per schema field.
  std::vector<std::pair<std::string, std::string>> detailRows() const;

 private:
  void _updateData();
  void layRows();
  void rebuildDetail();

  AppDebugView& view_;
  playerdata::PlayerDataMirror& mirror_;
  std::vector<Entry> entries_;
  std::vector<Row> rows_;
  core::Ref<app::UtilTableView> table_;
  core::Ref<app::UtilTableView> detail_;
  core::Ref<core::HostObject> shown_;
  std::string shownTag_;
  double shownId_ = 0;
  std::optional<Target> target_;
  core::Ref<engine::ui::EditBox> edit_;
  core::Ref<engine::ui::Button> modify_;
  std::shared_ptr<bool> dirty_ = std::make_shared<bool>(false);
};

// Asks the server for its files' checksums and lists the local files that
// are missing or differ, ten a tick.
class VersionTab {
 public:
  static constexpr double kNoLineHeight = 60;
  static constexpr float kTick = 0.1f;
  static constexpr std::size_t kPerTick = 10;

  VersionTab(AppDebugView& view, playerdata::PlayerDataMirror& mirror);
  ~VersionTab();
  VersionTab(const VersionTab&) = delete;
  VersionTab& operator=(const VersionTab&) = delete;

  engine::text::Label& status() const { return *status_; }
  app::UtilTableView& list() const { return *list_; }
  const std::optional<std::vector<VersionEntry>>& serverList() const { return server_; }
  const std::optional<std::vector<std::string>>& lines() const { return lines_; }
  std::size_t compared() const { return compared_; }

  void onAnswer(const native::QelNetMsg& msg);
  void tick();

 private:
  void compare(const VersionEntry& entry);

  float width_ = 0;
  core::Ref<engine::text::Label> status_;
  core::Ref<app::UtilTableView> list_;
  std::map<std::string, engine::Size> sizes_;  // drawn size by line text
  std::optional<std::vector<VersionEntry>> server_;
  std::optional<std::vector<std::string>> lines_;
  std::size_t compared_ = 0;
  // Expires with the tab: an answer after that is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace appdebug
