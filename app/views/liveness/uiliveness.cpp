/*
 * Draws a bonus page, with its list of force tiers, and a three-tab window that can host it. Both
 * the page and its red dot derive their state from bonusOf, which joins the player's war records
 * with the bonus hours. Creation builds the list first and then runs onUpdate, which picks the
 * tier to take and the current tier and fills the cells again; record changes and the end of the
 * count-down lead back to onUpdate. A tap sends the take request, and its reply floats the drops
 * of the tier that was tapped. The window keeps one page at a time, replaced on each tab
 * selection, and redraws its dots when matching player data changes.
 */
#include "app/views/liveness/uiliveness.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/liveness/livenessbonus.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/liveness/uilivenessbonus.hpp"
#include "app/views/liveness/uimapactiveinfo.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/table_view.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace liveness {

using namespace app::nodebits;

namespace {

constexpr core::LogDomain kLog("liveness");

struct Bonus {
  core::Ref<core::HostObject> joiner, country;
  ForceBonus bonus;
  double current = 0, next = 0;
};

// If either manager is absent the result keeps its defaults, so both times stay 0 and onUpdate
// stops the count-down instead of starting one.
Bonus bonusOf(app::MyApp& app) {
  Bonus b;
  auto data = app.managerIfAny<playerdata::PlayerDataMgr>();
  auto m = app.managerIfAny<LivenessMgr>();
  if (!data || !m) return b;
  const playerdata::WarCountry side = playerdata::warCountry(*data);
  b.joiner = side.joiner;
  b.country = playerdata::countryRecord(*data, core::Value(side.id));
  b.current = m->GetForceBonusTime();
  b.next = m->GetForceNextBonusTime();
  // The first argument is true only when both the joiner and the country record exist, so a player
  // without a country is told apart from one whose force is 0.
  b.bonus = forceBonusOf(b.joiner && b.country, app::numberField(b.joiner, "bonusForceTakedTime"),
                         app::numberField(b.country, "bonusForceRefreshTime"), b.current,
                         app::numberField(b.country, "force"), app::numberField(b.country, "bonusForce"));
  return b;
}

// The tier's drops in the row's slots, the row centred on its slots.
void fillRow(app::MyApp& app, engine::Node& holder, const char* rowName, const core::Value& tier,
             std::map<const engine::Node*, engine::Vec2>& homes) {
  engine::Node* row = bound(holder, rowName);
  if (!row) return;
  // emplace stores the position only on the first visit and returns that stored one afterwards.
  // Measuring from the current position instead would add a new shift on each redraw, and the row
  // would creep sideways.
  const engine::Vec2 home = homes.emplace(row, row->getPosition()).first->second;
  auto drops = app.managerIfAny<drop::DropManager>();
  const core::Value list = app::recordField(tier, "dropList");
  // The slots bind to the holder (the page or the cell), inside the row.
  const std::vector<engine::Node*> slots = boundList(holder, "lyRwd");
  // Ends as the last slot that holds a drop; it sets the right end of the span to be centred.
  engine::Node* last = nullptr;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    // Slots count from 0 but the drop list counts from 1, so slot 0 shows entry 1. Slots past the
    // end of the list get a nil value and are hidden.
    const core::Value d = list.isTable() ? list.asTable().get(core::Value(static_cast<double>(k + 1))) : core::Value();
    show(slots[k], d.isTable());
    if (!d.isTable() || !slots[k]) continue;
    last = slots[k];
    if (drops)
      drops->SetDrop(drop::dropOf(d), bound(*slots[k], "ndIcon"), boundText(*slots[k], "lbAmt"), nullptr,
                     bound(*slots[k], "imgQuality"));
  }
  // A tier without drops keeps its row where the layout has it.
  const float shift = last && !slots.empty() && slots[0] ? (slots[0]->getPosition().x + last->getPosition().x) / 2 : 0;
  // With slots at x 0, 40 and 80 and two drops, the shift is (0 + 40) / 2 = 20, so the row sits 20
  // left of its home; with three drops it sits 40 left.
  row->setPosition({home.x - shift, home.y});
}

// One map serves both the page's own reward row and the rows in the list cells, keyed by node, so
// each keeps its own home.
std::map<const engine::Node*, engine::Vec2>& rowHomes() {
  static std::map<const engine::Node*, engine::Vec2> homes;
  return homes;
}

}  // namespace

// ---- force bonus

bool UILivenessForceBonus::IsHaveDot() { return app::AppStatic && bonusOf(*app::AppStatic).bonus.available; }

void UILivenessForceBonus::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  auto m = getApp().managerIfAny<LivenessMgr>();
  const core::Value tiers = m ? m->GetForceBonusDropTmpl() : core::Value();
  std::vector<core::Value> rows;
  // The tiers are read from key 1 up to the first nil; a gap in the keys would end the list there.
  if (tiers.isTable())
    for (int i = 1;; ++i) {
      core::Value t = tiers.asTable().get(core::Value(i));
      if (t.isNil()) break;
      rows.push_back(std::move(t));
    }
  if (engine::Node* area = bound(*this, "lyList")) {
    const engine::Size size = area->getContentSize();
    app::MyApp& app = getApp();
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource([&app]() -> core::Ref<engine::Node> {
          const core::Value name(kCellLayout);
          return app.createView("base.view.uiemptyview", core::Args(&name, 1));
        }),
        size.width, kCellHeight, rows,
        [this](engine::Node& cell, const core::Value& tier, int) { fillCell(cell, tier); });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(list_);
    // This first load runs before current_ and forceNow_ are set. The onUpdate call below fills
    // the cells again with the real values, so it has to stay after the list is made and before
    // the scrolling that reads current_.
    list_->reloadData();
  }
  onClick(bound(*this, "btTake"), [this] { tapTake(); });
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warjoiner", "warcountry"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  // The current tier as the lowest visible row.
  if (list_ && !current_.isNil()) {
    // A place counted from 1, where 0 means not found. Tiers are matched by table identity, not
    // content, so the manager must hand out the same table objects for the whole list and for a
    // single lookup.
    std::size_t place = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].isTable() && &rows[i].asTable() == &current_.asTable()) place = i + 1;
    if (place) {
      // The largest offset shows the end of the list, and each row below the current one lowers it
      // by a cell height. With 10 rows and the current one fourth, that is 6 * 63 = 378. The max
      // with the smallest offset stops a tier near the top from scrolling the list past its start.
      const float y = std::max(list_->minContainerOffset().y,
                               list_->maxContainerOffset().y - kCellHeight * static_cast<float>(rows.size() - place));
      list_->setContentOffset({0, y});
    }
  }
}

// A cell holds two backgrounds, each with its own labels: the second for the current tier, the
// first for all others. Only the one shown is filled. Reads current_ and forceNow_, so both must
// be set before the list reloads.
void UILivenessForceBonus::fillCell(engine::Node& cell, const core::Value& tier) {
  const bool isCurrent = tier.isTable() && current_.isTable() && &tier.asTable() == &current_.asTable();
  for (int b = 1; b <= 2; ++b) {
    engine::Node* bg = bound(cell, "lyBg", b);
    show(bg, (b == 2) == isCurrent);
    if (!bg || (b == 2) != isCurrent) continue;
    if (engine::Node* force = bound(*bg, "lbForce")) {
      const core::Value v(app::numberField(tier, "force"));
      app::ViewUtil::SetLocalString(force, core::Args(&v, 1));
    }
    if (engine::Node* now = bound(*bg, "lbCurForce")) {
      const core::Value v(forceNow_);
      app::ViewUtil::SetLocalString(now, core::Args(&v, 1));
    }
  }
  fillRow(getApp(), cell, "ndBonus", tier, rowHomes());
}

void UILivenessForceBonus::onUpdate() {
  ++draws_;
  const Bonus b = bonusOf(getApp());
  if (engine::Node* next = bound(*this, "lbNextTime")) {
    // Without bonus hours there is no next one: no count-down (it would
    // draw the page again every second).
    if (b.next > 0)
      app::TimeUtil::SetTimeCountDown(*next, {}, b.next,
                                      app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { onUpdate(); })));
    else
      app::TimeUtil::StopTimeCountDown(*next);
  }
  auto m = getApp().managerIfAny<LivenessMgr>();
  // This tier comes from the force that forceBonusOf returned for the bonus, while current_
  // further down comes from the country's force now; the two can differ.
  const core::Value tier = b.bonus.available && m ? m->GetForceBonusDropTmpl(b.bonus.force) : core::Value();
  // A force below every tier: nothing to take.
  const bool onShow = tier.isTable();
  show(bound(*this, "ndBonus"), onShow);
  show(bound(*this, "lbNoBonus"), !onShow);
  // Nil here is what makes tapTake do nothing, so it is reset on each redraw without a tier to
  // take.
  onShow_ = onShow ? tier : core::Value();
  if (onShow) {
    if (engine::Node* hour = bound(*this, "lbBonusTime")) {
      // Seconds since midnight become the hour: 20:00 is 72000 / 3600 = 20.
      const core::Value v(core::formatNumber(app::TimeUtil::GetYMDT(b.current).secondsSinceMidnight / 3600));
      app::ViewUtil::SetLocalString(hour, core::Args(&v, 1));
    }
    if (engine::Node* force = bound(*this, "lbBonusForce")) {
      const core::Value v(b.bonus.force);
      app::ViewUtil::SetLocalString(force, core::Args(&v, 1));
    }
    fillRow(getApp(), *this, "ndRwd", tier, rowHomes());
  }
  // Both members are set before the reload because fillCell reads them for every cell.
  forceNow_ = app::numberField(b.country, "force");
  current_ = b.country && m ? m->GetForceBonusDropTmpl(forceNow_) : core::Value();
  if (list_) list_->reloadDataInPlace();
}

void UILivenessForceBonus::tapTake() {
  if (onShow_.isNil()) return;
  // The reply handler captures this value rather than reading onShow_, which a redraw may replace
  // or clear before the reply arrives.
  const core::Value tier = onShow_;
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([tier](core::Args a) {
                                            // The error text alone: the drops are the tier's own.
                                            native::ReplyReader r(a);
                                            // The text is read first, since ok() reports on reads
                                            // already made. An unreadable reply is logged and
                                            // floats nothing, so it can't pass for an empty error,
                                            // which means success.
                                            const std::string err = r.text();
                                            if (!r.ok()) {
                                              kLog.error("War_ForceBonusTake reply not read: %s", r.error().c_str());
                                              return;
                                            }
                                            if (!err.empty()) return;
                                            const core::Value list = app::recordField(tier, "dropList");
                                            if (!list.isTable()) return;
                                            for (int i = 1;; ++i) {
                                              const core::Value d = list.asTable().get(core::Value(i));
                                              if (!d.isTable()) break;
                                              app::ViewUtil::FloatDrop(d, true);
                                            }
                                          }));
  // The page itself isn't changed here; it redraws when the warjoiner or warcountry data changes.
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ForceBonusTake, {}, true, core::Value(reply));
}

// ---- hub

bool UILiveness::IsHaveDot() { return UILivenessBonus::IsHaveDot() || UILivenessForceBonus::IsHaveDot(); }

void UILiveness::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& p = core::arg(args, 0);
  // Anything but a node as first argument gives null, and the running scene takes its place at the
  // end.
  engine::Node* parent = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  tab_ = app::Tab::create();
  const std::vector<engine::Node*> buttons = boundList(*this, "btTab");
  for (engine::Node* n : buttons) {
    auto* bt = dynamic_cast<engine::ui::Button*>(n);
    if (!bt) continue;
    // The two callbacks are a pair: select raises the new tab's title by kTitleLift, and the
    // second lowers the old one by the same amount. Changing one alone would make titles drift
    // with each switch.
    tab_->AddTabButton(
        core::Ref<engine::ui::Button>(bt),
        [this](int pos) {
          select(pos);
          return true;
        },
        [this](int old) {
          if (engine::Node* title = bound(*bound(*this, "btTab", old), "imgTitle"))
            title->setPosition({title->getPosition().x, title->getPosition().y - kTitleLift});
        });
  }
  // No argument means tab 1. A value that isn't a number becomes 0, which is outside 1 to 3, so no
  // tab is clicked and the holder gets no page.
  const double first = core::arg(args, 1).isNil() ? 1 : core::arg(args, 1).numberOr(0);
  if (std::optional<int> i = core::wholeIn<int>(first, {1, static_cast<int>(TabViewName.size())}))
    if (auto* bt = boundButton(*this, "btTab", *i)) tab_->ClickTabButton(bt);
  onClick(bound(*this, "btClose"), [this] {
    if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
  });
  for (int i = 1; i <= 3; ++i) refreshDot(i);
  app::ViewUtil::ListenPlayerDataChange(
      this, app::ViewUtil::PlayerDataTags{"liveness", "livenessBonus", "warjoiner", "warcountry"},
      [this](const core::Value& tag, const core::Value&) {
        // A tag that isn't text becomes an empty string and matches no dot.
        const std::string t = tag.isText() ? std::string(tag.asText()) : std::string();
        if (t == "liveness" || t == "livenessBonus") refreshDot(1);
        if (t == "warjoiner" || t == "warcountry") refreshDot(3);
      });
  if (!parent) parent = engine::Director::instance().getRunningScene();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// Expects a tab from 1 to 3, as the number indexes TabViewName without a check; tab 3 reads entry
// 2, the force-bonus page.
void UILiveness::select(int tab) {
  if (page_) {
    // The holder also keeps the old page as a child, so dropping page_ alone would leave it on
    // screen under the new one.
    page_->removeFromParent();
    page_ = nullptr;
  }
  if (engine::Node* title = bound(*bound(*this, "btTab", tab), "imgTitle"))
    title->setPosition({title->getPosition().x, title->getPosition().y + kTitleLift});
  const std::string name = TabViewName[static_cast<std::size_t>(tab) - 1];
  engine::Node* holder = bound(*this, "ndTabView");
  // The catalog is asked with the "app.views." prefix, while createView takes the bare name. If
  // the view isn't there, page_ stays null and the tab is simply empty.
  if (!holder || !app::ModuleCatalog::instance().hasView("app.views." + name)) return;
  page_ = getApp().createView(name);
  if (page_) holder->addChild(page_);
  show(holder, true);
}

void UILiveness::refreshDot(int tab) {
  engine::Node* bt = bound(*this, "btTab", tab);
  if (!bt) return;
  bool on = false;
  if (tab == 1) on = UILivenessBonus::IsHaveDot();
  if (tab == 2) on = UIMapActiveInfo::IsHaveDot();
  if (tab == 3) on = UILivenessForceBonus::IsHaveDot();
  show(bound(*bt, "imgDot"), on);
}

void registerHubViews() {
  app::registerView<UILiveness>(UILiveness::kViewName);
  app::registerView<UILivenessForceBonus>(UILivenessForceBonus::kViewName);
  // The tags listed with the dot check are the ones the page itself listens to, since bonusOf
  // builds its answer from those records. The hub registers its check without such a list.
  app::Tab::setPageClass(UILivenessForceBonus::kViewName, {&UILivenessForceBonus::IsHaveDot, [] {
                                                             return std::vector<std::string>{"warjoiner", "warcountry"};
                                                           }});
  app::Tab::setPageClass(UILiveness::kViewName, {&UILiveness::IsHaveDot, nullptr});
}

}  // namespace liveness
