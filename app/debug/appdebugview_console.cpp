// The console tab: every captured line a row, oldest first, in its colour.

#include "app/controls/component/viewutil_calls.hpp"
#include "app/debug/appdebugview.hpp"
#include "app/debug/debuglists.hpp"
#include "app/debug/debugtabs.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace appdebug {
namespace {

// On a screen 1080 high the list is 900 high and spans 90 to 990, leaving a strip below for the
// search button and one above for the tab row.
constexpr float kLeft = 50, kBottom = 90, kSideRoom = 100, kTopRoom = 180;
constexpr float kSearchLeft = 50, kSearchBottom = 50;
constexpr engine::Color3B kWhite{255, 255, 255};

core::Value sizeValue(engine::Size s) {
  return core::Value(core::Table::map({{core::Value("width"), core::Value(static_cast<double>(s.width))},
                                       {core::Value("height"), core::Value(static_cast<double>(s.height))}}));
}

// A line whose size was never stored gives nullopt, which tells lineHeight to measure it.
std::optional<double> heightOf(const core::Value& size) {
  if (!size.isTable()) return std::nullopt;
  const core::Value h = size.asTable().get("height");
  return h.isNumber() ? std::optional<double>(h.asNumber()) : std::nullopt;
}

// Print positions count from 1: three captured lines give 1, 2, 3.
std::vector<core::Value> positions() { return rowNumbers(AppDebugPrint::GetPrintAmount(), 1); }

engine::Color3B colourOf(const std::optional<PrintColor>& c) { return c ? engine::Color3B{c->r, c->g, c->b} : kWhite; }

}  // namespace

// The rows hold positions only. Text, colour and height are looked up in AppDebugPrint when a row
// is drawn or sized, so a rebuild needs nothing but the new count.
ConsoleTab::ConsoleTab(AppDebugView& view) {
  const engine::Size screen = view.screen();
  width_ = screen.width - kSideRoom;
  auto makeCell = [this] { return lineCell(width_); };
  auto draw = [](engine::Node& cell, const core::Value& row, int) {
    engine::text::Label* label = lineLabel(cell);
    if (!label) return;
    const long long position = core::wholeOr<long long>(row, 0);
    label->setString(AppDebugPrint::GetPrintLog(position).value_or(""));
    label->setTextColor(colourOf(AppDebugPrint::GetPrintLogColor(position)));
    // The size of the label as drawn replaces the measured one, and lineHeight returns it from
    // then on.
    AppDebugPrint::SetPrintInfo(position, kSizeTag, sizeValue(label->getContentSize()));
  };
  auto height = [this](const core::Value& row, int) {
    return static_cast<float>(lineHeight(core::wholeOr<long long>(row, 0)));
  };
  list_ = app::TableViewUtil::CreateTableView(width_, screen.height - kTopRoom, app::CellViewSource(makeCell),
                                              app::TableViewUtil::CellSize(width_),
                                              app::TableViewUtil::CellSize(height), positions(), draw);
  list_->setPosition(kLeft, kBottom);
  view.addChild(list_);

  search_ = engine::ui::Button::create();
  search_->setTitleFontSize(AppDebugView::kTitleSize);
  search_->setTitleText("search error");
  search_->setAnchorPoint({0, 0.5f});
  search_->setPosition(kSearchLeft, kSearchBottom);
  search_->addClickEventListener([this](engine::ui::Widget*) { searchError(); });
  view.addChild(search_);

  // The listener only marks; the timer rebuilds at most every 0.3 s.
  listener_ = std::make_shared<const std::function<void()>>([dirty = dirty_] { *dirty = true; });
  // The listener is kept in a member because the destructor must hand the same one back. It
  // captures dirty_ and not the tab.
  AppDebugPrint::AddListener(listener_);
  app::ViewUtil::SetFrequenceCall(list_.get(), kRefresh, [this] { refresh(); });
}

ConsoleTab::~ConsoleTab() {
  AppDebugPrint::RemoveListener(listener_);
  list_->removeFromParent();
  search_->removeFromParent();
}

// Takes the stored size if there is one, otherwise wraps the text at the list's width and stores
// the result, so each line is measured once and not on every reload. A position without text gets
// kNoLineHeight.
double ConsoleTab::lineHeight(long long position) {
  if (std::optional<double> h = heightOf(AppDebugPrint::GetPrintInfo(position, kSizeTag))) return *h;
  const std::optional<std::string> text = AppDebugPrint::GetPrintLog(position);
  if (!text) return kNoLineHeight;
  const engine::Size size = engine::text::measureText(*text, lineStyle(), width_);
  AppDebugPrint::SetPrintInfo(position, kSizeTag, sizeValue(size));
  return size.height;
}

// The flag is cleared before the rebuild, so a line printed during it marks the tab again and is
// picked up by the next run.
void ConsoleTab::refresh() {
  if (!*dirty_) return;
  *dirty_ = false;
  rebuild();
}

void ConsoleTab::rebuild() { reloadRows(*list_, positions()); }

// Turns the scroll offset into the distance from the top of the content to the top of the view.
// With content 3000 high and a view of 900, offset -2100 gives 0 and offset 0 gives 2100.
double ConsoleTab::viewTop() const {
  return list_->getInnerContainerSize().height - list_->getViewSize().height + list_->getContentOffset().y;
}

// Scrolls to the next line with a colour of its own below the view's top, and goes round to the
// first one after the last. Heights come from lineHeight, the same source the list uses, so the
// sums match the rows.
void ConsoleTab::searchError() {
  const std::size_t n = AppDebugPrint::GetPrintAmount();
  std::vector<double> heights;
  std::vector<bool> coloured;
  heights.reserve(n);
  coloured.reserve(n);
  for (std::size_t i = 1; i <= n; ++i) {
    const long long position = static_cast<long long>(i);
    heights.push_back(lineHeight(position));
    coloured.push_back(AppDebugPrint::GetPrintLogColor(position).has_value());
  }
  const std::optional<double> top = nextColouredTop(heights, coloured, viewTop());
  if (!top) return;
  // The reverse of viewTop: for a line at 500 in content of 3000 and a view of 900, y is -1600,
  // and viewTop then returns 500. The next click therefore searches from this line on.
  const float y = static_cast<float>(*top) - list_->getInnerContainerSize().height + list_->getViewSize().height;
  list_->setContentOffset({list_->getContentOffset().x, y}, false);
}

}  // namespace appdebug
