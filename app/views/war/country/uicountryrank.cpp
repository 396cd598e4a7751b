/*
 * Shows the countries as a sideways list of cards in the order of nation::countriesByForce, along
 * with the player's own devotion. makeList takes the view, the card's name and its width, so
 * another tab can build the same list with its own card. Each card gets its country record and a
 * rank taken from its place in the list.
 */
#include "app/views/war/country/uicountryrank.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/nation/warshoprules.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/war/seasonkit.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::numberField;
using app::nodebits::bound;

// The argument list points at v, so it is valid only for the length of this call.
void fill(engine::Node* n, const core::Value& v) { app::nodebits::setFormat(n, core::Args(&v, 1)); }

}  // namespace

void UICountryRankNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The label's text is saved before the first onUpdate overwrites it, as it is the fallback for a
  // level without a name.
  if (auto* level = app::nodebits::boundText(*this, "lbNationLv")) levelText_ = level->getString();
}

void UICountryRankNode::onUpdate(const core::Value& country, int rank) {
  app::MyApp& app = getApp();
  campaignmap::CampaignMapMgr& war = *app.manager<campaignmap::CampaignMapMgr>();
  const double countryId = numberField(country, "countryId");
  app::nodebits::setText(bound(*this, "lbNationRank"), std::to_string(rank));
  fill(bound(*this, "lbNationPoints"), core::Value(numberField(country, "force")));
  // A level without template shows the label's own text, not the last
  // country this cell drew.
  const core::Value name = app::recordField(war.GetCountryWorkTmpl(numberField(country, "level")), "name");
  app::nodebits::setText(bound(*this, "lbNationLv"), name.isNil() ? levelText_ : core::toDisplayText(name));
  app::nodebits::setText(bound(*this, "lbNationName"), war::countryName(app, countryId));
  war::showFlag(app, bound(*this, "ndFlag"), war::flagIcon(countryId));
  app::PortraitUtil::SetIcon(bound(*this, "ndRankBg"), core::Value(nation::rankBackground(rank)));
}

core::Ref<app::UtilTableView> UICountryRank::makeList(app::ViewBase& tab, const char* cardView, float cellWidth) {
  engine::Node* area = bound(tab, "lyList");
  // Without a list area the table becomes a square of the cell width, 300 by 300 for a width of
  // 300, and is added to the tab itself.
  const engine::Size size = area ? area->getContentSize() : engine::Size{cellWidth, cellWidth};
  auto table = app::TableViewUtil::CreateTableView(size.width, size.height, app::CellViewSource(cardView), cellWidth,
                                                   size.height, nation::countriesByForce(tab.getApp()),
                                                   [](engine::Node& cell, const core::Value& country, int idx) {
                                                     // Cards have to be UICountryRankNode or derived from
                                                     // it; others stay undrawn. Indexes start at 0, so
                                                     // the first card gets rank 1.
                                                     if (auto* node = dynamic_cast<UICountryRankNode*>(&cell))
                                                       node->onUpdate(country, idx + 1);
                                                   });
  table->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  (area ? area : static_cast<engine::Node*>(&tab))->addChild(table);
  return table;
}

void UICountryRank::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  // makeList asks for the order itself, so the cards do not read from this copy.
  countries_ = nation::countriesByForce(app);
  table_ = makeList(*this, UICountryRankNode::kViewName, kCellWidth);

  const core::Value joiner = nation::myJoiner(app);
  // The label shows the sum of both fields: a devote of 30 and a totalDevote of 120 give 150.
  // Without a joiner record it keeps the layout's text.
  if (!joiner.isNil())
    fill(bound(*this, "lbDevote"), core::Value(numberField(joiner, "devote") + numberField(joiner, "totalDevote")));
  // The hint is attached to a Widget, so a missing button or a plain node goes without one.
  if (auto* info = dynamic_cast<engine::ui::Widget*>(bound(*this, "btDevoteInfo")))
    app::BaseUtil::SetHintString(info, nation::kDevoteTip, info, app::HintBase::UP);
}

void registerUICountryRank() {
  app::registerView<UICountryRank>(UICountryRank::kViewName);
  app::registerView<UICountryRankNode>(UICountryRankNode::kViewName);
}

}  // namespace war::country
