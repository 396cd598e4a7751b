/*
 * Builds the ranking popup from the outside in and fills it from the inside. The window finds a
 * parent, creates the page by view name and opens itself as a secondary view; the page builds a
 * table whose cells are row views. Data comes from one RankManager snapshot, which the page turns
 * into table rows and its own place label, and the table's fill callback hands each record to a
 * row. A change of the rank tag or a tap on a row runs the same full refresh.
 */
#include "app/views/ranking/uirankingmain.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/ranking/rankmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_nodes.hpp"
#include "packages/mvc/myapp.hpp"

namespace ranking {

using namespace app::nodebits;

namespace {

constexpr const char* kNoCountry = "黑暗军团";

// Without a campaign map manager the name falls back to the localised kNoCountry text, so a row
// can be drawn before that manager exists.
std::string countryName(app::MyApp& app, double countryId) {
  auto war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  if (!war) return app::Localization::GetDescText(kNoCountry);
  return core::toDisplayText(war->GetHomePlaceName(core::Value(countryId)));
}

}  // namespace

// ---- row

void UIRankingMainPersonalNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIRankingMainPersonalNode::onUpdate(const core::Value& row) {
  setText(bound(*this, "labelRank"), core::formatNumber(app::numberField(row, "rank")));
  engine::Node* title = bound(*this, "lbTitle");
  setText(title, app::textField(row, "rankPlayerName"));
  // The own id is a loosely typed value, so it must prove to be a number before asNumber is read;
  // otherwise the row counts as someone else's.
  const core::Value& own = getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID;
  const bool mine = own.isNumber() && app::numberField(row, "rankPlayerId") == own.asNumber();
  // Both branches set the colour, so a cell that showed the player's own yellow row turns orange
  // when refilled with another record.
  if (mine)
    setColour(title, 255, 255, 0);
  else
    setColour(title, 255, 165, 0);
  const double country = app::numberField(row, "countryId");
  setText(bound(*this, "labelDevote"),
          app::Localization::GetDescText(kCountryFormat, core::Value(countryName(getApp(), country))));
  const core::Value level(app::numberField(row, "rankPlayerLevel"));
  setFormat(bound(*this, "maxfp"), core::Args(&level, 1));
  if (engine::Node* dot = bound(*this, "ndDot")) {
    app::PortraitUtil::IconOptions now;
    // The sprite is looked up and tinted straight after SetIcon, so the icon is requested
    // synchronously; a sprite that is not there yet would miss its country colour.
    now.sync = true;
    app::PortraitUtil::SetIcon(dot, core::Value(kDot), now);
    const Rgb c = countryColour(country);
    if (engine::render::SpriteNode* sprite = app::PortraitUtil::PortraitSprite(dot)) sprite->setColor({c.r, c.g, c.b});
  }
}

// ---- page

void UIRankingMainPersonal::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* area = bound(*this, "lyList");
  // The table takes the size of lyList; without that node it is one row in size and is not
  // attached to the page.
  const engine::Size size = area ? area->getContentSize() : engine::Size{kRowWidth, kRowHeight};
  list_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(UIRankingMainPersonalNode::kViewName), kRowWidth, kRowHeight, {},
      [](engine::Node& cell, const core::Value& row, int) {
        if (auto* node = dynamic_cast<UIRankingMainPersonalNode*>(&cell)) node->onUpdate(row);
      },
      [this](const core::Value&, int, engine::Node&) { onUpdate(); });
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  if (area) area->addChild(list_);
  // The listener is added after list_ exists, and the direct onUpdate below does the first fill
  // without waiting for a change.
  app::ViewUtil::ListenPlayerDataChange(this, {kRankLevel},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

void UIRankingMainPersonal::onUpdate() {
  // Rows and own place come from the same result, so the list and the label below it cannot
  // disagree.
  const RankList ranks = getApp().manager<RankManager>()->GetRankLevelList();
  std::vector<core::Value> rows;
  for (const auto& row : ranks.rows) rows.emplace_back(row);
  if (list_) {
    app::TableViewUtil::UpdateData(*list_, std::move(rows));
    // Refilling also resets the scroll offset, so a data change while the player is scrolling
    // moves the list back.
    list_->setContentOffset(list_->minContainerOffset());
  }
  if (ranks.own)
    setText(bound(*this, "labelrank"),
            app::Localization::GetDescText(kOwnPlace, core::Value(app::numberField(ranks.own, "rank"))));
  else
    setText(bound(*this, "labelrank"), app::Localization::GetDescText(kUnranked));
  auto player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  const core::Value level(app::numberField(player, "level"));
  setFormat(bound(*this, "lblevel"), core::Args(&level, 1));
}

// ---- window

void UIRankingMain::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& p = core::arg(args, 0);
  // An argument that is not a host object, or is one but not a node, leaves parent_ null and the
  // running scene takes its place.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  onClick(bound(*this, "btnClose"), [this] { close(); });
  page_ = getApp().createView(UIRankingMainPersonal::kViewName);
  if (engine::Node* holder = bound(*this, "nodeMain"); holder && page_) holder->addChild(page_);
  // Opening comes last, when the close button and the page are already in place.
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Gives null before onCreate, and also when the created view is of another type.
UIRankingMainPersonal* UIRankingMain::page() const { return dynamic_cast<UIRankingMainPersonal*>(page_.get()); }

// Closes against the same parent_ that onCreate opened on, so that pointer must still be valid
// here.
void UIRankingMain::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

}  // namespace ranking
