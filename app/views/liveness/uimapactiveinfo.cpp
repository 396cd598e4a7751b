/*
 * Lists the war activities and marks each as open or not. The page copies the manager's activity
 * list into a table view, whose cells are row views filled one entry at a time. Whether a row is
 * open is worked out from the war activity bits and the "wartime" record at the moment it is
 * filled, so a change shows only after a reload; the page therefore listens for player data and
 * reloads.
 */
#include "app/views/liveness/uimapactiveinfo.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "engine/ui/table_view.hpp"
#include "packages/mvc/myapp.hpp"

namespace liveness {

using namespace app::nodebits;

namespace {

constexpr int kUp = 3;  // DIRECTION.UP of the tooltips
// The war activity bits (WAR_ACTIVITY_TYPE of the war-map manager).
constexpr int TypeDef_Holy = 1, TypeDef_Monster = 2, TypeDef_Fight = 8;

// An unknown or unreadable kind gives null, and the row then sets no icon.
const char* iconOf(double acType) {
  switch (core::wholeOr(acType, 0)) {
    case UILivenessActivity::ACT_TYPE_MONSTER: return "liveness/guaiwugongcheng";
    case UILivenessActivity::ACT_TYPE_Holy: return "liveness/shengyouzhicheng";
    case UILivenessActivity::ACT_TYPE_XunLuoJun: return "liveness/lixingxunluo";
    case UILivenessActivity::ACT_TYPE_CampaignFight: return "liveness/btn_break";
    default: return nullptr;
  }
}

// Without a campaign map manager no bit is set, so the dot is off and only the patrol can still
// run.
double warActivityBits(app::MyApp& app) {
  auto war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  return war ? war->GetCurWarActivityType() : 0;
}

std::vector<core::Value> activities(app::MyApp& app) {
  std::vector<core::Value> out;
  auto m = app.managerIfAny<LivenessMgr>();
  if (!m) return out;
  core::Ref<core::Table> list = m->GetLiveActivityList();
  // The script list counts from 1 and its order becomes the order of the rows.
  for (std::size_t i = 1; i <= list->size(); ++i) out.push_back(list->get(core::Value(static_cast<double>(i))));
  return out;
}

// The bits arrive as a double and are tested only if they convert to a whole number; otherwise no
// bit counts as set. A value of 10 is 8 + 2, so the monster and fight bits are set and the holy
// bit is not.
bool hasBit(double bits, int bit) {
  const std::optional<long long> whole = core::wholeIn<long long>(bits);
  return whole && (*whole & bit) != 0;
}

}  // namespace

bool seasonRuns(const core::Ref<core::HostObject>& wartime) {
  return wartime && app::numberField(wartime, "seasonTime") >= app::numberField(wartime, "startTime");
}

// Row kinds and activity bits are numbered differently and must not be compared directly: kind 1
// needs bit 2, kind 2 needs bit 1 and kind 4 needs bit 8. Unknown kinds never run.
bool activityRuns(double acType, double bits) {
  if (acType == UILivenessActivity::ACT_TYPE_MONSTER) return hasBit(bits, TypeDef_Monster);
  if (acType == UILivenessActivity::ACT_TYPE_Holy) return hasBit(bits, TypeDef_Holy);
  if (acType == UILivenessActivity::ACT_TYPE_XunLuoJun) return true;
  if (acType == UILivenessActivity::ACT_TYPE_CampaignFight) return hasBit(bits, TypeDef_Fight);
  return false;
}

// ---- row

void UILivenessActivity::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btnInfo"), [this] { tapInfo(); });
}

void UILivenessActivity::onUpdate(const core::Value& entry) {
  if (engine::Node* name = bound(*this, "actvityName")) {
    const core::Value v = app::recordField(entry, "acName");
    app::ViewUtil::SetLocalString(name, core::Args(&v, 1));
  }
  if (engine::Node* time = bound(*this, "activityTime")) {
    const core::Value v = app::recordField(entry, "acTime");
    app::ViewUtil::SetLocalString(time, core::Args(&v, 1));
  }
  // Kept for tapInfo, since the entry is not at hand when the button is tapped.
  info_ = app::recordField(entry, "acInfo");
  const core::Value drops = app::recordField(entry, "dropList");
  auto dm = getApp().managerIfAny<drop::DropManager>();
  const std::vector<engine::Node*> slots = boundList(*this, "panel");
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Reward slot 0 shows entry 1 of dropList; slots without an entry are hidden, which also
    // clears what an earlier fill left there.
    const core::Value d =
        drops.isTable() ? drops.asTable().get(core::Value(static_cast<double>(i + 1))) : core::Value();
    show(slots[i], d.isTable());
    if (d.isTable() && dm && slots[i])
      dm->SetDrop(drop::dropOf(d), bound(*slots[i], "ndItem"), boundText(*slots[i], "lbamount"), nullptr, nullptr);
  }
  // Both marks are hidden first because the same row can be filled again with another entry; one
  // of them is shown at the end.
  show(bound(*this, "isOpen"), false);
  show(bound(*this, "notOpen"), false);
  const double type = app::numberField(entry, "acType");
  if (const char* icon = iconOf(type)) app::PortraitUtil::SetIcon(bound(*this, "ndimgicon"), core::Value(icon));
  core::Ref<core::HostObject> season = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("wartime");
  // The season must run as well, so even the patrol, which needs no bit, shows as not open outside
  // it.
  const bool open = activityRuns(type, warActivityBits(getApp())) && seasonRuns(season);
  show(bound(*this, open ? "isOpen" : "notOpen"), true);
}

void UILivenessActivity::tapInfo() {
  if (info_.isText()) {
    app::BaseUtil::HintString(std::string(info_.asText()), bound(*this, "btnInfo"), kUp);
  } else if (info_.isCallable()) {
    // The copy keeps the function alive during the call, even if the call refills this row and
    // replaces info_.
    const core::Value fn = info_;
    core::guarded([&] { fn.asCallable().call(core::Args{}); });
  }
}

// ---- page

bool UIMapActiveInfo::IsHaveDot() { return app::AppStatic && warActivityBits(*app::AppStatic) > 0; }

void UIMapActiveInfo::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* area = bound(*this, "panelList");
  if (area) {
    const engine::Size size = area->getContentSize();
    // The callbacks stay with the list, so they capture the app and not the page.
    app::MyApp& app = getApp();
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource([&app]() -> core::Ref<engine::Node> {
          return app.createView(UILivenessActivity::kViewName);
        }),
        kCellWidth, kCellHeight, activities(app), [](engine::Node& cell, const core::Value& entry, int) {
          if (auto* row = dynamic_cast<UILivenessActivity*>(&cell)) row->onUpdate(entry);
        });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(list_);
    list_->reloadData();
  }
  // The list already has its data; this call also puts it at its top, and it must follow the
  // creation of list_ to have any effect.
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"wartime", "holycity", "monstercity"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
}

void UIMapActiveInfo::onUpdate() {
  ++reloads_;
  // Without a panelList node no list was made; the reload is still counted.
  if (!list_) return;
  app::TableViewUtil::UpdateData(*list_, activities(getApp()));
  // Set after the new data, since the offset that shows the top depends on the height of the
  // content.
  list_->setContentOffset(list_->minContainerOffset());
}

void registerActivityViews() {
  app::registerView<UILivenessActivity>(UILivenessActivity::kViewName);
  app::registerView<UIMapActiveInfo>(UIMapActiveInfo::kViewName);
  // The null stands where the bonus page gives its ListenTag, so this tab has a dot but names no
  // tags for it.
  app::Tab::setPageClass(UIMapActiveInfo::kViewName, {&UIMapActiveInfo::IsHaveDot, nullptr});
}

}  // namespace liveness
