/*
 * Fills the side list with one row for each army of the open marker's group and passes taps back
 * to that marker. Show stores the marker and its group and refills the table, which then calls
 * drawCell for its rows and tapRow for a tap. The selection is not kept here: it is read from
 * UIWarArmy's shared id, and a change announced under kChangeTag refills the rows.
 */
#include "app/views/campaignmap/uiwararmysidebar.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/hero/heromanager.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

void UIWarArmySideBar::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // An action runs on one node at a time, so a timeline that already has a target is left where it
  // runs.
  if (engine::layout::Timeline* t = getResourceTimeline(); t && !t->getTarget())
    getResourceNode()->runAction(core::Ref<engine::Action>(t));
  onClick(bound(*this, "btClose"), [this] {
    if (uiWarArmy_) uiWarArmy_->doClose();
  });
  engine::Node* panel = bound(*this, "lyList");
  const engine::Size size = panel ? panel->getContentSize() : engine::Size(180, 360);
  const core::Value layout(kCell);
  // The cell factory runs after onCreate has returned, so it holds its own copy of the layout
  // name.
  list_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(std::function<core::Ref<engine::Node>()>([this, layout] {
        return core::Ref<engine::Node>(getApp().createView("base.view.uiemptyview", core::Args(&layout, 1)));
      })),
      size.width, kCellHeight, {}, [this](engine::Node& cell, const core::Value& row, int) { drawCell(cell, row); },
      [this](const core::Value& row, int, engine::Node&) { tapRow(row); });
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  if (panel) panel->addChild(list_);
  app::ViewUtil::ListenPlayerDataChange(this, {UIWarArmy::kChangeTag}, [this](const core::Value&, const core::Value&) {
    app::TableViewUtil::UpdateData(*list_, rows());
  });
}

std::vector<core::Value> UIWarArmySideBar::rows() const {
  std::vector<core::Value> out;
  if (armyInfo_)
    for (const auto& r : armyInfo_->data) out.emplace_back(r);
  return out;
}

void UIWarArmySideBar::drawCell(engine::Node& cell, const core::Value& row) {
  if (engine::Node* bg = bound(cell, "lyBg")) {
    const engine::Size s = bg->getContentSize();
    // Moving the anchor to the centre would shift the picture, so it is placed at half its size:
    // an 80 by 60 background goes to (40, 30) and still starts at the cell's corner.
    bg->setAnchorPoint({0.5f, 0.5f});
    bg->setPosition(s.width / 2, s.height / 2);
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bg)) w->setTouchEnabled(false);
  }
  auto heroes = getApp().managerIfAny<hero::HeroManager>();
  const core::Value tmpl = heroes ? heroes->GetHeroTemplate(app::numberField(row, "heroTmplId")) : core::Value();
  if (tmpl.isTable())
    app::PortraitUtil::SetIcon(bound(cell, "ndIcon"), core::Value("head/" + app::textField(tmpl, "icon")));
  // Testing the optional first keeps a row with dataId 0 from being marked when no army is
  // selected.
  const std::optional<double> shown = UIWarArmy::GetCurrentShowArmyId();
  show(bound(cell, "selected"), shown && *shown == app::numberField(row, "dataId"));
  if (engine::Node* time = bound(cell, "lbTime"))
    app::TimeUtil::SetTimeCountDown(*time, std::string("%.2mm:%.2ss"),
                                    warmap::FinalArrival(app::numberField(row, "moveEndTime"),
                                                         warmap::PathCities(app::textField(row, "movePath")).size()));
  show(bound(cell, "lbTimeStatus"), false);
  show(bound(cell, "imgTimeStatus"), false);
}

// A tap on the selected army closes the marker, and a tap on another moves the selection. The rows
// are read after that call, so a group dropped meanwhile gives an empty list.
void UIWarArmySideBar::tapRow(const core::Value& row) {
  if (uiWarArmy_) {
    const std::optional<double> shown = UIWarArmy::GetCurrentShowArmyId();
    if (shown && *shown == app::numberField(row, "dataId"))
      uiWarArmy_->doClose();
    else if (row.isHost())
      uiWarArmy_->ShowArmy(row.hostRef());
  }
  if (list_) app::TableViewUtil::UpdateData(*list_, rows());
}

void UIWarArmySideBar::play(const char* animation) {
  played.emplace_back(animation);
  if (engine::layout::Timeline* t = getResourceTimeline()) t->play(animation, false);
}

// Passing from one marker to another swaps the rows without sliding in again. Groups are compared
// by pointer, so changes inside the same group do not refill the list here.
void UIWarArmySideBar::Show(UIWarArmy* marker, const ArmyGroupRef& group) {
  if (marker == uiWarArmy_ && group == armyInfo_) return;
  if (!uiWarArmy_) play("pullout");
  uiWarArmy_ = marker;
  armyInfo_ = group;
  if (list_) app::TableViewUtil::UpdateData(*list_, rows());
}

// The marker is held by plain pointer, so Hide must come before the marker is destroyed. A second
// call plays nothing.
void UIWarArmySideBar::Hide() {
  if (!uiWarArmy_) return;
  uiWarArmy_ = nullptr;
  armyInfo_.reset();
  play("pushin");
}

void registerArmySideBar() { app::registerView<UIWarArmySideBar>(UIWarArmySideBar::kViewName); }

}  // namespace campaignmap
