/*
 * Runs a timed exchange in which held pieces are traded for a reward. Static queries tell the tab
 * whether to show the page and its dot, and tell the bag which items are pieces; they work without
 * a page instance and find the running exchange anew on each call. The page itself keeps one
 * exchange row from its creation on, and refresh derives from it the counts, masks, dates and
 * possible_, which gates the request.
 */
#include "app/views/activity/uicardjingdong.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/bag/itemuse.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

// Null when there is no host or it is not a MyApp; the static queries can be asked without a page,
// so they check for it.
app::MyApp* runningApp() { return dynamic_cast<app::MyApp*>(app::appHost()); }

std::vector<core::Value> piecesOf(const std::optional<ExchangeRow>& row) {
  // No exchange gives an empty list, so callers can loop without testing the row first.
  return row ? app::listRows(app::recordField(row->row, "costList")) : std::vector<core::Value>{};
}

std::string dateText(const core::Value& field) {
  // A field that yields no date becomes an empty text.
  const std::optional<double> t = exchangeDate(field);
  return t ? TransDate(*t) : std::string();
}

// The bag's question goes with the page class that installed it.
void resetClassState() {
  // These values outlive any page, so without this reset a new session would start with the old
  // visit flag and exchange row.
  UICardJingdong::firstEnter() = false;
  UICardJingdong::preActivity().reset();
  bag::giftCardPieceCheck() = nullptr;
}

// The call matters, not the constant: initialising it adds the reset to the list during static
// initialisation.
[[maybe_unused]] const bool kResetListed = app::addStaticReset("UICardJingdong", &resetClassState);

}  // namespace

bool& UICardJingdong::firstEnter() {
  static bool entered = false;
  return entered;
}

std::optional<ExchangeRow>& UICardJingdong::preActivity() {
  static std::optional<ExchangeRow> row;
  return row;
}

// Judged against the server's time on every call, so the answer can change while a page is open.
std::optional<ExchangeRow> UICardJingdong::GetTmpl() {
  app::MyApp* app = runningApp();
  // A build without the events manager runs no exchange.
  core::Ref<ActivityManager> acts = app ? app->managerIfAny<ActivityManager>() : nullptr;
  if (!acts) return std::nullopt;
  return runningExchange(acts->readTable(kTableFile), app::serverTime());
}

bool UICardJingdong::IsShowing() {
  std::optional<ExchangeRow> row = GetTmpl();
  if (!row) return false;
  // Remembers the row for onCreate, which falls back on it. A false answer leaves the earlier row
  // in place.
  preActivity() = std::move(row);
  return true;
}

bool UICardJingdong::IsHaveDot() {
  const std::optional<ExchangeRow> row = GetTmpl();
  if (!row) return false;
  // Until the page has first been opened the dot shows for any running exchange. After that it
  // needs every piece: held counts of 1, 2 and 0 give no dot.
  if (!firstEnter()) return true;
  for (const core::Value& piece : piecesOf(row))
    if (GetCostNum(piece) <= 0) return false;
  return true;
}

bool UICardJingdong::IsCostItem(double tmplId) {
  for (const core::Value& piece : piecesOf(GetTmpl()))
    if (app::numberField(piece, "param") == tmplId) return true;
  return false;
}

double UICardJingdong::GetCostNum(const core::Value& cost) {
  app::MyApp* app = runningApp();
  const int type = core::wholeOr(app::numberField(cost, "type"), 0);
  // Other cost types count as 0, which callers read as not held.
  if (!app || (type != drop::DROP_TYPE::Currency && type != drop::DROP_TYPE::Item)) return 0;
  // The amount held, counted as the cost check counts it.
  return app->manager<cost::CostMgr>()->CheckCost(type, app::numberField(cost, "param"), 0, false).second;
}

void UICardJingdong::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  activity_ = GetTmpl();
  // The exchange may end between the tab's IsShowing and this call; the page then still draws the
  // row remembered there.
  if (!activity_) activity_ = preActivity();
  nb::onClick(nb::bound(*this, "btLingqu"), [this] { exchange(); });
  app::ViewUtil::ListenPlayerDataChange(this, {"item"}, [this](const core::Value&, const core::Value&) { refresh(); });
  refresh();
  // From here on IsHaveDot goes by the pieces held.
  firstEnter() = true;
}

void UICardJingdong::refresh() {
  const std::vector<core::Value> pieces = piecesOf(activity_);
  // Starts true only when there is something to collect; the loop can then only clear it. With
  // counts 1, 0 and 2 the second mask shows and the button turns grey.
  possible_ = !pieces.empty();
  for (int i = 1; i <= kPieces; ++i) {
    const bool present = static_cast<std::size_t>(i) <= pieces.size();
    // A slot past the end of the cost list shows 0 under its mask, but doesn't clear possible_.
    const double count = present ? GetCostNum(pieces[static_cast<std::size_t>(i) - 1]) : 0;
    if (present && count <= 0) possible_ = false;
    nb::setText(nb::bound(*this, "lbCostNum", i), core::formatNumber(count));
    nb::show(nb::bound(*this, "mask", i), count <= 0);
  }
  if (activity_) {
    const core::Value& row = activity_->row;
    const core::Value period[] = {core::Value(dateText(app::recordField(row, "startDate"))),
                                  core::Value(dateText(app::recordField(row, "endDate")))};
    nb::setFormat(nb::bound(*this, "lbTime", 1), core::Args(period, 2));
    const core::Value deadline(dateText(app::recordField(row, "exchangeDate")));
    nb::setFormat(nb::bound(*this, "lbTime", 2), core::Args(&deadline, 1));
  }
  nb::show(nb::bound(*this, "lbTime", 1), activity_.has_value());
  nb::show(nb::bound(*this, "lbTime", 2), activity_.has_value());
  nb::grey(nb::bound(*this, "btLingqu"), !possible_);
}

void UICardJingdong::exchange() {
  // Greying the button is only its look here; this test is what stops a tap while pieces are
  // missing.
  if (!possible_ || !activity_) return;
  // Asked again at the tap, since the exchange can run out while the page stays open. The event
  // window is then closed, if it is found.
  if (!IsShowing()) {
    app::toasts().show("活动已结束", true);
    if (auto* window = dynamic_cast<UIActivityMain*>(app::ViewUtil::SearchUINode(UIActivityMain::kViewName)))
      window->closeView();
    return;
  }
  // Sends the id of the row this page was drawn from. The reply only shows a toast; the counts are
  // redrawn by the listener on "item".
  app::sendWaiting(*this, native::MSG_TAG::Activity_JingDongCard, {core::Value(activity_->id)},
                   [](const std::string& err) {
                     if (!err.empty()) return app::toasts().show(err, false);
                     app::toasts().show("兑换成功", true);
                   });
}

void registerUICardJingdong() {
  app::registerView<UICardJingdong>(UICardJingdong::kViewName);
  app::Tab::setPageClass(
      UICardJingdong::kViewName,
      {.IsHaveDot = &UICardJingdong::IsHaveDot, .ListenTag = nullptr, .IsShowing = &UICardJingdong::IsShowing});
  // Lets the bag ask whether an item is a piece of the running exchange. resetClassState takes
  // this pointer out again, so registration has to follow a reset to restore it.
  bag::giftCardPieceCheck() = &UICardJingdong::IsCostItem;
}

}  // namespace activity
