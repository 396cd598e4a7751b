/*
 * Shows the battle teams of one side in a list that slides in and out. Creation picks the layout
 * by side, starts its timeline and builds an empty list. Then update stores the teams and hands
 * the list only their positions, and each cell reads its team back from entries_ by index. The
 * stored teams must therefore be replaced before the list is refreshed.
 */
#include "app/views/war/uiwarcityrank.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/heromanager.hpp"
#include "core/format.hpp"
#include "core/host_loose.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/table_view.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

void UIWarCityRankNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // An entry without a team leaves the cell as it is, so a fresh cell starts blank instead of
  // showing the layout's own text.
  setText(bound(*this, "lbName"), "");
  setText(bound(*this, "lbHeroName"), "");
}

void UIWarCityRankNode::onUpdate(const core::Value& entry) {
  const core::Value team = app::recordField(entry, "team");
  if (team.isNil()) return;
  setText(bound(*this, "lbName"), app::textField(team, "name"));
  setText(bound(*this, "teamIndex"), core::formatNumber(app::numberField(entry, "idx")));
  // The hero manager may be absent; the team's name and place are then still shown, without a hero
  // name.
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  const core::Value tmpl = heroes ? heroes->GetHeroTemplate(app::numberField(team, "heroTmplId")) : core::Value();
  if (tmpl.isTable()) setText(bound(*this, "lbHeroName"), app::textField(tmpl, "name"));
}

void UIWarCityRank::onCreate(core::Args args) {
  const char* layout = core::arg(args, 0).numberOr(0) == 1 ? "ui/campaign_battle/campaign_main_rankright"
                                                           : "ui/campaign_battle/campaign_main_rankleft";
  // The layout depends on an argument, so it is created here rather than named in a view class. It
  // has to exist before BindComponent can find its nodes.
  createResourceNode(layout);
  app::ViewUtil::BindComponent(*this);
  timeline_ = engine::layout::Layout::createTimeline(layout);
  // The timeline runs as an action of this view; the show and hide plays below act on that same
  // object.
  if (timeline_) runAction(timeline_);
  if (engine::Node* area = bound(*this, "tableView")) {
    const engine::Size size = area->getContentSize();
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(UIWarCityRankNode::kViewName), kCellWidth, kCellHeight, {},
        [this](engine::Node& cell, const core::Value&, int idx) {
          auto* node = dynamic_cast<UIWarCityRankNode*>(&cell);
          // The index counts from 0 and is checked against the stored teams: with three of them, 0
          // to 2 are drawn and 3 is skipped.
          if (node && idx >= 0 && static_cast<std::size_t>(idx) < entries_.size())
            node->onUpdate(entries_[static_cast<std::size_t>(idx)]);
        });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(list_);
  }
  onClick(bound(*this, "btShow"), [this] {
    if (timeline_) timeline_->play("show", false);
  });
  onClick(bound(*this, "btHide"), [this] {
    if (timeline_) timeline_->play("hide", false);
  });
  // The panel slides in at once, with an empty list until update is called.
  if (timeline_) timeline_->play("show", false);
}

// The count is shown as given and not taken from the list, so it can differ from the number of
// rows.
void UIWarCityRank::update(std::vector<core::Value> teams, double count) {
  entries_ = std::move(teams);
  if (list_) {
    std::vector<core::Value> positions;
    // Three teams give the positions 0, 1 and 2. The cell callback ignores these values and uses
    // its index, so they serve to set the number of rows.
    for (std::size_t i = 0; i < entries_.size(); ++i) positions.emplace_back(static_cast<double>(i));
    app::TableViewUtil::UpdateData(*list_, std::move(positions));
    list_->jumpToTop();
  }
  setText(bound(*this, "leftamt"), core::formatNumber(count));
}

namespace {

// Built on the first call by name and shared by all panels. A missing count is read as 0.
const core::MemberTable<UIWarCityRank>& members() {
  static const auto table = [] {
    core::MemberTable<UIWarCityRank> t;
    t.method("update", [](UIWarCityRank& p, core::Args a) {
      p.update(app::listRows(core::arg(a, 0)), core::arg(a, 1).numberOr(0));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIWarCityRank::call(std::string_view method, core::Args args) {
  // Names that aren't in the table go on to the base view.
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

void registerSideRankViews() {
  app::registerView<UIWarCityRank>(UIWarCityRank::kViewName);
  app::registerView<UIWarCityRankNode>(UIWarCityRankNode::kViewName);
}

}  // namespace war
