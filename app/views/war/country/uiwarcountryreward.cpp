#include "app/views/war/country/uiwarcountryreward.hpp"

#include <optional>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/nation/noblerules.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/country/uicountryrank.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {

using namespace app::nodebits;
using app::numberField;

namespace {

constexpr core::LogDomain kLog("nation");
constexpr engine::Color3B kOtherCard{0x05, 0xC3, 0xFF};
constexpr engine::Color3B kOwnCard{0x21, 0xBB, 0x21};

void tint(engine::Node* n, engine::Color3B c) {
  if (n) n->setColor(c);
}

}  // namespace

void UIWarCountryRank::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  table_ = UICountryRank::makeList(*this, kCardView, kCellWidth);
  // The layout's devote line is the nation panel's tab's; this page fills
  // none of it.
  show(bound(*this, "lbDevote"), false);
  show(bound(*this, "btDevoteInfo"), false);
}

void UIWarCountryRewardNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIWarCountryRewardNode::onUpdate(const core::Value& title, bool mine, double seasonLevel,
                                      const std::string& column, const std::string& listName) {
  const std::vector<engine::Node*> slots = boundList(*this, "nodeRwd");
  engine::Node* name = bound(*this, "labelRank");
  show(name, !title.isNil());
  tint(bound(*this, "imageBG"), !title.isNil() && mine ? kOwnCard : kOtherCard);
  std::vector<drop::Drop> rewards;
  if (!title.isNil()) {
    setText(name, app::textField(title, "name"));
    const core::Value bySeason = app::recordField(title, column);
    const core::Value entry = bySeason.isTable() ? bySeason.asTable().get(seasonLevel) : core::Value();
    rewards = rewardsOf(app::recordField(entry, listName));
  }
  core::Ref<cost::CostMgr> costs = getApp().manager<cost::CostMgr>();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const drop::Drop* r = i < rewards.size() ? &rewards[i] : nullptr;
    const int root = r ? drop::GetRootDropType(r->type) : 0;
    const std::optional<int> type = r ? core::wholeIn<int>(r->type) : std::nullopt;
    const bool shown = type && (root == drop::DROP_TYPE::Currency || root == drop::DROP_TYPE::Item);
    show(slots[i], shown);
    if (shown) costs->SetCost(*slots[i], {*type, r->param, r->amount}, false);
  }
}

void UIWarCountryReward::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  const std::vector<core::Value> titles = nation::nobleTitles(core::arg(args, 1));
  const double own = core::arg(args, 2).numberOr(0);
  const double seasonLevel = core::arg(args, 3).numberOr(0);
  const std::string column = core::toDisplayText(core::arg(args, 4));
  const std::string listName = core::toDisplayText(core::arg(args, 5));
  engine::Node* area = bound(*this, "lyList");
  const engine::Size size = area ? area->getContentSize() : engine::Size{kCellWidth, kCellHeight};
  table_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(UIWarCountryRewardNode::kViewName), kCellWidth, kCellHeight, titles,
      [own, seasonLevel, column, listName](engine::Node& cell, const core::Value& title, int idx) {
        if (auto* card = dynamic_cast<UIWarCountryRewardNode*>(&cell))
          card->onUpdate(title, idx + 1 == own, seasonLevel, column, listName);
      });
  table_->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  (area ? area : static_cast<engine::Node*>(this))->addChild(table_);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UINationMainReward::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  onClick(bound(*this, "btnClose"), [this] { closePopup(*this); });
  const core::Value wartime(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("wartime"));
  setText(bound(*this, "skName"), app::Localization::GetDescText(nation::kSeasonName, nation::seasonShown(wartime)));
  if (!wartime.isNil()) {
    const double endTime = numberField(wartime, "endTime");
    if (const std::optional<std::string> text = nation::endTimeText(endTime)) {
      const core::Value end(*text);
      setFormat(bound(*this, "lbEndTime"), core::Args(&end, 1));
    } else {
      kLog.info("the season's end time %s has no date", core::formatNumber(endTime).c_str());
    }
  }
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void registerUIWarCountryReward() {
  app::registerView<UIWarCountryRank>(UIWarCountryRank::kViewName);
  app::registerView<UICountryRankNode>(UIWarCountryRank::kCardView);
  app::registerView<UIWarCountryRewardNode>(UIWarCountryRewardNode::kViewName);
  app::registerView<UIWarCountryReward>(UIWarCountryReward::kViewName);
  app::registerView<UINationMainReward>(UINationMainReward::kViewName);
}

}  // namespace war::country
