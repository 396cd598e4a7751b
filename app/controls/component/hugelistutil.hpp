#pragma once
// A list loaded page by page: one status cell after the last row shows a
// loading text or a nothing-more text and, when it is built while more
// rows exist, asks the screen for the next page. Row heights are measured
// once and cached by a key of the row data for the life of the list.
//
// The page request goes out on the frame after the build that asked for
// it, so a load callback that answers at once with Update never rebuilds
// the list inside its own build.
//
// The registry member "hugeListUtil" is the same for data.

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"

namespace app {

class HugeListView final : public engine::ui::TableView {
 public:
  std::string_view typeName() const override { return "HugeListView"; }
  // Data reads the fields below by name (cellDataAry as a copy).
  CORE_BOUND_MEMBERS(HugeListView, TableView)

  float compWidth = 0;
  float compHeight = 0;
  std::vector<core::Value> cellDataAry;
  bool cellLoadComplete = false;
  // A page was asked for and no Update came since.
  bool cellLoad = false;
  bool hideNothingStatus = false;
  // Row key -> row height.
  core::Ref<core::Table> cellHeight = core::Table::make();
  // A row changed its height in cellHeight: the screen lays the list out
  // again and clears the flag.
  bool isDirty = false;

  // Bumped by Update: a page request armed before it is dropped.
  std::uint64_t armedSerial() const { return armed_; }

 private:
  friend class HugeListUtil;
  HugeListView() = default;
  std::uint64_t armed_ = 0;
};

class HugeListUtil {
 public:
  static constexpr float kStatusHeight = 60;
  static constexpr float kDefaultRowHeight = 100;
  static constexpr const char* kStatusViewName = "base.view.uihugeliststatus";

  // A row's initial height: one number, or (row data, cached height or
  // none) giving a height or none.
  using InitHeight =
      std::variant<float, std::function<std::optional<float>(const core::Value& row, std::optional<float> cached)>>;
  using KeyFn = std::function<core::Value(const core::Value& row)>;

  static core::Ref<HugeListView> Create(float width, float height, CellViewSource cellView, InitHeight initHeight,
                                        std::vector<core::Value> dataAry, bool complete, KeyFn keyFunc,
                                        ListUpdateFn updateFunc, ListTouchFn touchFunc = nullptr,
                                        std::function<void()> loadFunc = nullptr, bool hideNothing = false);
  // New rows and complete flag; re-arms the page request; updated in place.
  static void Update(HugeListView& table, std::vector<core::Value> dataAry, bool complete);

  // The module as data sees it: Create and Update.
  static core::Value module();
};

// Provides "component"/"hugeListUtil".
void registerHugeListUtil();

}  // namespace app
