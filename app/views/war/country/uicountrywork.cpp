/*
 * Draws the player's war title from one computed state, kept in drawn_, and sends the two requests
 * that act on it. onUpdate works the state out and fills the panels; the tap handlers read the
 * same drawn_ to decide whether a request may go out, so the drawing and the taps agree. A good
 * reply does not redraw the page itself: the panels change when the "warjoiner" listener set up in
 * onCreate calls onUpdate again.
 */
#include "app/views/war/country/uicountrywork.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/country/countrybits.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::nodebits::bound;
using app::nodebits::show;

// The values sit in a local vector because core::Args is built here from a pointer and a count;
// the vector outlives the call.
void fill(engine::Node* n, std::initializer_list<core::Value> values) {
  const std::vector<core::Value> v(values);
  app::nodebits::setFormat(n, core::Args(v.data(), v.size()));
}

void paint(engine::Node* n, bool met) {
  const engine::Color3B c = met ? UICountryWork::kEnough : UICountryWork::kShort;
  app::nodebits::setColour(n, c.r, c.g, c.b);
}

// Packs the drops as a list of type, param and amount records, the form in which tapTakeReward
// passes them to a view opened by name. No drops give an empty table, not nil.
core::Value rewardList(const std::vector<drop::Drop>& drops) {
  auto t = core::Table::make();
  for (const drop::Drop& d : drops)
    t->push(core::Value(core::Table::map({{core::Value("type"), core::Value(d.type)},
                                          {core::Value("param"), core::Value(d.param)},
                                          {core::Value("amount"), core::Value(d.amount)}})));
  return core::Value(t);
}

}  // namespace

// Static, so the tab can ask for the dot without a page object. The checks run left to right:
// titleDot is reached once an app is running and the campaign map manager exists.
bool UICountryWork::IsDot() {
  app::MyApp* app = runningApp();
  return app && app->managerIfAny<campaignmap::CampaignMapMgr>() && nation::titleDot(*app, war::serverNow());
}

// Looked up anew on each call, and null when the second panel or its button is not bound.
engine::Node* UICountryWork::upgradeButton() {
  engine::Node* panel = bound(*this, "lyWork", 2);
  return panel ? bound(*panel, "btUpgradeWork") : nullptr;
}

void UICountryWork::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::nodebits::onTap(upgradeButton(), [this] { tapUpgrade(); });
  engine::Node* first = bound(*this, "lyWork", 1);
  app::nodebits::onTap(first ? bound(*first, "btTakeReward") : nullptr, [this] { tapTakeReward(); });
  // Has to come before the first onUpdate, which may paint the caption red; read later, that red
  // would be kept as the caption's own colour.
  if (auto* caption = first ? app::nodebits::boundText(*first, "lbTakeRewardTitle") : nullptr) {
    const auto c = caption->getTextColor();
    captionColour_ = {c.r, c.g, c.b};
  }
  app::nodebits::onTap(bound(*this, "lyDevote"), [this] {
    if (drawn_) costHintAt(getApp(), bound(*this, "lyDevote"), drop::DROP_TYPE::WarDevote, 0);
  });
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warjoiner"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
}

void UICountryWork::drawPanel(int index, double level) {
  engine::Node* panel = bound(*this, "lyWork", index);
  if (!panel) return;
  const core::Value tmpl = getApp().manager<campaignmap::CampaignMapMgr>()->GetWarTitleTmpl(level);
  fill(bound(*panel, "lbName"), {core::Value(app::textField(tmpl, "name")), core::Value(level)});
  const core::Value icon = app::recordField(tmpl, "icon");
  // A template without an icon falls back to the level itself, so level 3 takes its icon name from
  // the number 3.
  const std::string iconText = core::toDisplayText(icon.isNil() ? core::Value(level) : icon);
  app::PortraitUtil::SetIcon(bound(*panel, "ndIcon"), core::Value("nation/noble" + iconText));
  app::nodebits::setText(bound(*panel, "lbBuildLv"), core::formatNumber(app::numberField(tmpl, "privatebuildlvlimit")));
  app::nodebits::setText(bound(*panel, "lbTankLv"), core::formatNumber(app::numberField(tmpl, "chariotlvlimit")));
  app::nodebits::setText(bound(*panel, "lbPowerCityAmt"), core::formatNumber(app::numberField(tmpl, "citypowernum")));
  app::nodebits::setText(bound(*panel, "lbShadowAmt"), core::formatNumber(app::numberField(tmpl, "heroshadowamount")));
  war::fillRewardSlots(getApp(), *panel, war::rewardsOf(app::recordField(tmpl, "dropList")), "imgQuality", "lyDrop");
}

void UICountryWork::onUpdate() {
  // Replaces the old state even when there is no new one: an empty result leaves the nodes as last
  // drawn but makes the tap handlers return at once.
  drawn_ = nation::titleState(getApp(), war::serverNow());
  if (!drawn_) return;
  const nation::TitleState& t = *drawn_;
  const double country = playerdata::warCountry(*getApp().manager<playerdata::PlayerDataMgr>()).id;
  fill(bound(*this, "lbCountryName"),
       {core::Value(getApp().manager<campaignmap::CampaignMapMgr>()->GetHomePlaceName(country)),
        core::Value(t.countryLevel)});

  engine::Node* first = bound(*this, "lyWork", 1);
  engine::Node* second = bound(*this, "lyWork", 2);
  engine::Node* cond = bound(*this, "ndCond");
  if (t.top) {
    // Centres the panel by its left edge: in a parent 1000 wide, a panel 400 wide goes to x = 300.
    // The y stays as it is.
    if (first && first->getParent())
      first->setPosition(
          {(first->getParent()->getContentSize().width - first->getContentSize().width) / 2, first->getPosition().y});
    drawPanel(1, t.level);
    show(second, false);
    show(cond, false);
  } else {
    drawPanel(1, t.level);
    // The second panel previews the next title: at level 4 the panels show 4 and 5. The conditions
    // below belong to that rise.
    drawPanel(2, t.level + 1);
    show(second, true);
    show(cond, true);
    engine::Node* level = bound(*this, "lbCountryLevel");
    fill(level, {core::Value(t.countryLevel), core::Value(t.needLevel)});
    paint(level, t.levelMet);
    engine::Node* devote = bound(*this, "lbCountryDevote");
    fill(devote, {core::Value(t.needDevote)});
    paint(devote, t.devoteMet);
    engine::Node* up = upgradeButton();
    // The top branch needs no such step, since it hides the whole panel that holds this button.
    show(up, t.canRise);
    app::nodebits::grey(up, !t.canRise);
  }
  app::nodebits::setText(bound(*this, "lbDevote"), core::formatNumber(t.devote));

  engine::Node* take = first ? bound(*first, "btTakeReward") : nullptr;
  app::nodebits::grey(take, !t.salaryReady);
  if (engine::Node* caption = first ? bound(*first, "lbTakeRewardTitle") : nullptr) {
    app::nodebits::setText(caption, app::Localization::GetDescText(t.salaryReady ? kTakeCaption : kTakenCaption));
    // The node keeps the colour last set, so the ready case has to put captionColour_ back after
    // an earlier red.
    if (!t.salaryReady)
      app::nodebits::setColour(caption, kShort.r, kShort.g, kShort.b);
    else
      app::nodebits::setColour(caption, captionColour_.r, captionColour_.g, captionColour_.b);
  }
}

void UICountryWork::tapUpgrade() {
  // An empty drawn_ must be ruled out before canRise is read; the button's look is not relied on.
  if (!drawn_ || !drawn_->canRise) return;
  app::sendWaiting(*this, native::MSG_TAG::War_UpgradeWarTitle, {}, [](const std::string& error) {
    if (!error.empty())
      app::toasts().show(error, false);
    else
      app::toasts().show(kRaised, true);
  });
}

void UICountryWork::tapTakeReward() {
  if (!drawn_ || !drawn_->salaryReady) return;
  // Copied before sending: a "warjoiner" change can run onUpdate and replace drawn_ before the
  // reply comes, and the rewards shown must be those of the title that was claimed.
  const double level = drawn_->level;
  app::sendWaiting(*this, native::MSG_TAG::War_TakeWarTitleReward, {}, [this, level](const std::string& error) {
    if (!error.empty()) {
      app::toasts().show(error, false);
      return;
    }
    const core::Value tmpl = getApp().manager<campaignmap::CampaignMapMgr>()->GetWarTitleTmpl(level);
    const core::Value args[] = {rewardList(war::rewardsOf(app::recordField(tmpl, "dropList"))),
                                core::Value(app::Localization::GetDescText(kTaken)), core::Value(false)};
    app::sceneViews().open(kRewardView, core::Args(args, 3));
  });
}

void registerUICountryWork() {
  app::registerView<UICountryWork>(UICountryWork::kViewName);
  // The tab listens to the same record whose change redraws the page, so dot and panels follow the
  // same data.
  app::Tab::setPageClass(UICountryWork::kViewName, {.IsHaveDot = [] { return UICountryWork::IsDot(); },
                                                    .ListenTag = [] { return std::vector<std::string>{"warjoiner"}; }});
}

}  // namespace war::country
