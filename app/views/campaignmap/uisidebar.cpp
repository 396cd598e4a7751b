/*
 * Builds the bar that slides over the map, its tab pages and the list of raid targets. The bar
 * keeps the map argument and hands it to the page a tab creates, with one page at a time in the
 * holder. The raid page works out the truce state, fills its rows from the raidtarget records and
 * repeats this when the data change or the count-down ends. A tapped row moves the map's camera to
 * that site, and each list cell draws itself from the row it is given.
 */
#include "app/views/campaignmap/uisidebar.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/raidtruce.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "core/format.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

// Indexed by truce state minus 1: state 1 counts to the truce, 2 to the refresh, 3 to the start of
// fighting.
const char* const kTruceTemplates[] = {"{1}后休战", "{1}后刷新", "{1}后开战"};

}  // namespace

// ---- the bar ----

void UISideBar::onCreate(core::Args args) {
  map_ = core::arg(args, 0);
  app::ViewUtil::BindComponent(*this);
  // The timeline has to run as an action before play can move anything; one that already has a
  // target is not started a second time.
  if (engine::layout::Timeline* t = getResourceTimeline(); t && !t->getTarget())
    getResourceNode()->runAction(core::Ref<engine::Action>(t));
  onTapSwallowed(bound(*this, "btnPullOut"), [this] { play("pullout"); });
  onTapSwallowed(bound(*this, "btnPushIn"), [this] { play("pushin"); });
  tab_ = app::Tab::create();
  const std::vector<engine::Node*> tabs = boundList(*this, "panelTab");
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    auto* bt = dynamic_cast<engine::ui::Button*>(bound(*tabs[i], "btTab"));
    if (!bt) continue;
    bt->setSwallowTouches(true);
    engine::Node* icon = bound(*tabs[i], "tabIcon");
    tab_->AddTabButton(
        core::Ref<engine::ui::Button>(bt),
        [this, icon](int pos) {
          // The shift is relative and the deselect callback takes off the same amount, so the two
          // calls must stay paired or the icon drifts.
          if (icon) icon->setPosition(icon->getPosition().x + kIconShift, icon->getPosition().y);
          if (page_) page_->removeFromParent();
          page_ = nullptr;
          // Positions count from 1: pos 2 reads PAGE_VIEW[1]. A position outside the list leaves
          // the holder empty yet still returns true.
          if (pos < 1 || static_cast<std::size_t>(pos) > PAGE_VIEW.size()) return true;
          const std::string& name = PAGE_VIEW[static_cast<std::size_t>(pos) - 1];
          engine::Node* holder = bound(*this, "nodePage");
          if (!holder || !app::ModuleCatalog::instance().hasView("app.views." + name)) return true;
          core::Ref<app::ViewBase> page = getApp().createView(name, core::Args(&map_, 1));
          if (page) holder->addChild(page);
          page_ = page;
          return true;
        },
        [icon](int) {
          if (icon) icon->setPosition(icon->getPosition().x - kIconShift, icon->getPosition().y);
        });
  }
  // Done after the buttons are added, so the click finds its callback and the first page is
  // requested at once.
  if (!tabs.empty())
    if (auto* first = dynamic_cast<engine::ui::Button*>(bound(*tabs.front(), "btTab"))) tab_->ClickTabButton(first);
}

void UISideBar::play(const char* animation) {
  played.emplace_back(animation);
  if (engine::layout::Timeline* t = getResourceTimeline()) t->play(animation, false);
}

// ---- the raid page ----

void UISideBarRaid::onCreate(core::Args args) {
  const core::Value map = core::arg(args, 0);
  map_ = map.isHost() ? dynamic_cast<CampaignMap*>(&map.asHost()) : nullptr;
  app::ViewUtil::BindComponent(*this);
  list_ = app::TableViewUtil::CreateTableView(
      kWidth, kHeight, app::CellViewSource(UISideBarRaidNode::kViewName), kWidth,
      app::TableViewUtil::CellSize(std::function<float(const core::Value&, int)>([](const core::Value& row, int) {
        // The same raid count that makes the cell show its record line picks the taller height:
        // 105 above 0, otherwise 69. The two tests must agree or the content no longer matches the
        // cell.
        return app::numberField(row, "targetPlayerRaidTimes") > 0 ? kRaidCell : kNoRaidCell;
      })),
      {},
      [](engine::Node& cell, const core::Value& row, int) {
        if (auto* node = dynamic_cast<UISideBarRaidNode*>(&cell)) node->onUpdate(row);
      },
      [this](const core::Value& row, int, engine::Node&) { tapRow(row); });
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  if (engine::Node* holder = bound(*this, "nodeTableView")) holder->addChild(list_);
  onUpdate();
  list_->jumpToTop();
  app::ViewUtil::ListenPlayerDataChange(this, {"raidtarget"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
}

void UISideBarRaid::onUpdate() {
  const double now = std::floor(app::serverTime());
  // Start of the day in server seconds: at 3600 seconds past midnight it is now minus 3600.
  const double dayStart = now - app::TimeUtil::GetYMDT(now).secondsSinceMidnight;
  const RaidTruceCountdown c = raidTruceCountdown(now, dayStart, team::LogicGlobalDef::Raid_TruceTime);
  state_ = c.state;
  if (engine::Node* label = bound(*this, "labelRematchTime")) {
    const std::string templ = kTruceTemplates[c.state - 1];
    app::TimeUtil::SetTimeCountDown(
        *label,
        [templ](std::int64_t left) {
          return app::Localization::GetDescText(templ,
                                                app::TimeUtil::DescTime("hhmmss", static_cast<double>(left), true, 2));
        },
        c.until, [this] { onUpdate(); });
  }
  rows_.clear();
  // State 3 leaves the list empty; in the others, the targets whose endTime is still ahead are
  // listed.
  if (state_ != 3) {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    data.GetPlayerDataAll("raidtarget")->forEach([&](const core::Value&, const core::Value& row) {
      if (app::numberField(row, "endTime") > now) rows_.push_back(row);
    });
    // Highest level first; the stable sort keeps targets of equal level in the order forEach gave
    // them.
    std::stable_sort(rows_.begin(), rows_.end(), [](const core::Value& a, const core::Value& b) {
      return app::numberField(a, "targetPlayerLevel") > app::numberField(b, "targetPlayerLevel");
    });
  }
  if (list_) app::TableViewUtil::UpdateData(*list_, rows_);
}

void UISideBarRaid::tapRow(const core::Value& row) {
  // State 2 still lists rows, but a tap on one gives the truce toast, since only state 1 lets the
  // camera move.
  if (state_ != 1) {
    app::toasts().show(app::Localization::GetDescText(kTruceText), false);
    return;
  }
  if (map_) map_->MoveCameraToCity(app::numberField(row, "targetPlayerSite"), true, true);
}

// ---- a raid target ----

void UISideBarRaidNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Layout heights are read before any row is drawn, because onUpdate moves nodePlayerInfo and its
  // first place could not be read back afterwards.
  if (engine::Node* p = bound(*this, "nodePlayerInfo")) playerY_ = p->getPosition().y;
  if (engine::Node* r = bound(*this, "nodeRecord")) recordY_ = r->getPosition().y;
  if (auto* name = dynamic_cast<engine::ui::Text*>(bound(*this, "labelName"))) nameColour_ = name->getTextColor();
}

void UISideBarRaidNode::onUpdate(const core::Value& row) {
  const double now = app::serverTime();
  engine::Node* name = bound(*this, "labelName");
  const bool raided = app::numberField(row, "targetPlayerRaidTimes") > 0;
  if (name) {
    // Same order as on the map marker: a valid spy result beats raided. The last branch puts the
    // layout colour back in case the cell drew another row before.
    if (app::numberField(row, "invValidTime") > now)
      setColour(name, 255, 255, 0);
    else if (raided)
      setColour(name, 234, 12, 12);
    else
      setColour(name, nameColour_.r, nameColour_.g, nameColour_.b);
    const core::Value a[] = {app::recordField(row, "targetPlayerName"), app::recordField(row, "targetPlayerLevel")};
    app::ViewUtil::SetLocalString(name, core::Args(a, 2));
  }
  app::ViewUtil::SetSpriteFrame(bound(*this, "iconRaid"), "campaign/attack");
  app::ViewUtil::SetSpriteFrame(bound(*this, "iconWin"), "campaign/raid");
  engine::Node* player = bound(*this, "nodePlayerInfo");
  show(bound(*this, "nodeRecord"), raided);
  if (raided) {
    setText(bound(*this, "labelRaid"), core::formatNumber(app::numberField(row, "targetPlayerRaidTimes")));
    setText(bound(*this, "labelWin"), core::formatNumber(app::numberField(row, "targetPlayerWinTimes")));
  }
  // With the record hidden the player info takes the record's height; otherwise it sits at its
  // own.
  if (player) player->setPosition(player->getPosition().x, raided ? playerY_ : recordY_);
}

void registerSideBars() {
  app::registerView<UISideBar>(UISideBar::kViewName);
  app::registerView<UISideBarRaid>(UISideBarRaid::kViewName);
  app::registerView<UISideBarRaidNode>(UISideBarRaidNode::kViewName);
  app::registerView<UISideBarWar>(UISideBarWar::kViewName);
}

}  // namespace campaignmap
