/*
 * Fills the city battle result popup in one pass: onCreate turns its arguments and the managers'
 * data into a facts record, has resultPage decide from it what to show, then lets showWinner and
 * fillPage write that onto the layout. openBattleResult is the way in from outside and packs the
 * four positional arguments in the order onCreate unpacks them. The page lives in page_, which
 * fillPage reads, so it has to be assigned before fillPage runs. Nothing listens for later data
 * changes, so an open popup keeps the values it was built with.
 */
#include "app/views/war/uiwarresult.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/ranktiers.hpp"
#include "app/views/war/uiwarbattlerank.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

// Gives null both for a value that holds no host object and for a host object that is not a node,
// so the caller needs one check only.
engine::Node* nodeArg(core::Args args, std::size_t i) {
  const core::Value& v = core::arg(args, i);
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

// The cast also yields null for a null label, so callers can hand over the result of bound()
// unchecked; a node that is not a text is left alone.
void fillLabel(engine::Node* label, const core::Value& value) {
  if (dynamic_cast<engine::ui::Text*>(label)) app::ViewUtil::SetLocalString(label, core::Args(&value, 1));
}

}  // namespace

void UIWarResult::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = nodeArg(args, 0);
  if (!parent) parent = engine::Director::instance().getRunningScene();
  const core::Value battle = core::arg(args, 1);
  const core::Value onClose = core::arg(args, 2);
  const core::Value def = core::arg(args, 3);
  // Kept optional so that an absent country stays distinct from a country id of 0.
  const std::optional<double> defCountry = def.isNumber() ? std::optional<double>(def.asNumber()) : std::nullopt;

  const double cityId = app::numberField(battle, "cityId");
  battleId_ = app::numberField(battle, "dataId");
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value tmpl = war ? war->GetWarMapTmpl(cityId) : core::Value();
  cityLevel_ = app::numberField(tmpl, "level");
  fillLabel(bound(*this, "lbCityName"), core::Value(app::textField(tmpl, "name")));

  citybattle::ResultFacts facts;
  if (auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get())
    facts = citybattle::readResultFacts(*data, battle, defCountry);
  // Set after readResultFacts, because that call replaces the whole record and would wipe an
  // earlier value.
  facts.bigCity = war && war->IsWarBigCity(cityId);
  // Tiers are looked up just for a participant whose own country won a big city. The test against
  // 0 matters: a player without a country has 0, which would otherwise equal a winner of 0 and
  // count as a victory.
  if (facts.joined && facts.bigCity && facts.ownCountry != 0 && facts.winner == facts.ownCountry) {
    // The capital uses the overall contribution tiers; another big city uses the tiers of its
    // level, so cityLevel_ must have been read by now.
    if (facts.capital)
      facts.totalTiers = totalDevoteTiers(getApp());
    else
      facts.cityTiers = cityBattleTiers(getApp(), cityLevel_);
  }
  page_ = citybattle::resultPage(facts);
  showWinner(facts.winner);
  fillPage(facts);

  // The callback is captured by value, since the click comes long after onCreate has returned. The
  // handler does no closing of its own; what follows a click is up to the callback.
  onClick(bound(*this, "btClose"), [onClose] {
    if (onClose.isCallable()) onClose.asCallable().call({});
  });
  onClick(bound(*this, "btDevoteRank"), [this] {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    // The ranking view takes its arguments by position: the scene as parent, the battle id, the
    // city level.
    const core::Value a[] = {scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value(),
                             core::Value(battleId_), core::Value(cityLevel_)};
    getApp().createView(UIWarBattleRank::kViewName, core::Args(a, 3));
  });
  // Opened last, when the labels and the page are already filled. The parent is null here only if
  // none was passed and no scene is running.
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIWarResult::showWinner(double winner) {
  engine::Node* holder = bound(*this, "ndFlag");
  if (holder) {
    flag_ = getApp().createView(kFlagView);
    if (flag_) {
      holder->addChild(flag_);
      auto cell = core::Table::map({{"width", 0.0}, {"height", 0.0}});
      // The icon path is the prefix with the winner's id appended; a winner of 0 uses the fixed
      // name nation/flag0.
      flag_->invoke("onUpdate", core::Value(cell),
                    winner == 0 ? std::string("nation/flag0") : "nation/flag" + core::formatNumber(winner));
    }
  }
  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value name = war ? war->GetHomePlaceName(core::Value(winner)) : core::Value();
  fillLabel(bound(*this, "lbWinCountryName"), core::Value(core::toDisplayText(name)));
}

void UIWarResult::fillPage(const citybattle::ResultFacts& facts) {
  // The page is a generic empty view that takes its layout path as its single argument, so one
  // call serves participants and others alike.
  const core::Value layout(page_.joinPage ? kJoinLayout : kNotJoinLayout);
  status_ = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
  if (engine::Node* holder = bound(*this, "ndStatusView"); holder && status_) holder->addChild(status_);
  engine::ui::Button* rankButton = boundButton(*this, "btDevoteRank");
  engine::Node* close = bound(*this, "btClose");
  // The popup's own buttons are settled before the check on status_, so they are right even when
  // the page could not be created.
  show(rankButton, page_.rankCase);
  // Only x changes: a button at (120, -200) goes to (0, -200).
  if (page_.closeCentred && close) close->setPosition({0, close->getPosition().y});
  if (!status_) return;
  engine::Node* rank = bound(*status_, "lbDevoteRank");
  // A player who took no part has no wins or rewards to fill in; on that layout lbDevoteRank
  // carries a notice instead of a rank.
  if (!page_.joinPage) {
    show(rank, page_.notJoinedNotice);
    return;
  }
  fillLabel(bound(*status_, "lbSelfWin"), core::Value(facts.winTimes));
  show(rank, page_.rankCase);
  if (page_.rankCase) fillLabel(rank, core::Value(page_.rankText));
  auto* drops = getApp().managerIfAny<drop::DropManager>().get();
  const std::vector<engine::Node*> slots = boundList(*status_, "lyRwd");
  // Walks the layout's slots, not the rewards: with five slots and two rewards, slots 0 and 1 are
  // filled and 2 to 4 hidden, while rewards beyond the last slot are not shown.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::Node* slot = slots[i];
    const bool has = i < page_.rewards.size();
    show(slot, has);
    if (has && drops && slot)
      drops->SetDrop(page_.rewards[i], bound(*slot, "ndIcon"), boundText(*slot, "lbAmt"), nullptr,
                     bound(*slot, "imgQuality"));
  }
}

void openBattleResult(app::MyApp& app, const core::Value& battle, std::optional<double> defCountryId) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (scene)
    for (const auto& child : scene->getChildren())
      if (auto* old = dynamic_cast<UIWarResult*>(child.get())) app::SecondaryView::CloseSecondaryView(scene, old);
  // The order must match onCreate: parent, battle, close callback, defending country. An absent
  // country goes in as an empty value, which onCreate reads back as no country.
  const core::Value args[] = {scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value(), battle,
                              core::Value(core::function([](core::Args) {
                                app::ViewStack::openBottom();
                                return core::Value();
                              })),
                              defCountryId ? core::Value(*defCountryId) : core::Value()};
  app.createView(UIWarResult::kViewName, core::Args(args, 4));
}

void registerUIWarResult() { app::registerView<UIWarResult>(UIWarResult::kViewName); }

}  // namespace war
