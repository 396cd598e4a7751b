/*
 * Shows the player's country from data already held and lets an officer change its announcement.
 * The header is drawn once in onCreate, while the announcement and the fiefs have update methods
 * that run once there and again on their player data tags. The fief slots, race bonuses and income
 * are derived from a single list taken at the start of updateFiefs, so they describe the same
 * state. A tap on the announcement checks the right and opens the editor, which checks the text
 * and the right again, sends the text and closes on a reply without an error. The editor changes
 * no record itself; the tab shows the new text when "warcountry" changes.
 */
#include "app/views/war/country/uicountrymine.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/campaignmap/uiwarminimap.hpp"
#include "app/views/war/country/countrybits.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::numberField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::setFormat;
using app::nodebits::setText;
using app::nodebits::show;

constexpr int kDropWarDevote = 1001;
constexpr int kDropCurrency = 1;
// Races count from 1, so the bonus rows are lyEffect 1 to lyEffect 8.
constexpr int kRaces = 8;

// Puts the values into the label's format in the order given. The copy in v has to live until
// setFormat returns, because the arguments are passed as a pointer and a count.
void fill(engine::Node* n, std::initializer_list<core::Value> values) {
  const std::vector<core::Value> v(values);
  setFormat(n, core::Args(v.data(), v.size()));
}

}  // namespace

// ---- the tab

void UICountryMine::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  header();
  updateDesc();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warcountry"},
                                        [this](const core::Value&, const core::Value&) { updateDesc(); });
  app::nodebits::onTap(bound(*this, "lyDescBg"), [this] { tapDesc(); });
  updateFiefs();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warPrivateBuild", "warplyPowerCity"},
                                        [this](const core::Value&, const core::Value&) { updateFiefs(); });
}

void UICountryMine::header() {
  app::MyApp& app = getApp();
  campaignmap::CampaignMapMgr& war = *app.manager<campaignmap::CampaignMapMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(*app.manager<playerdata::PlayerDataMgr>());
  // Set before the rest of the header, since the name, the flag and the next-level rule all take
  // it. For id 3 the flag's image is "nation/flag3".
  countryId_ = mine.id;
  setText(bound(*this, "lbCountryName"), core::toDisplayText(war.GetHomePlaceName(core::Value(countryId_))));
  if (engine::Node* holder = bound(*this, "ndFlag")) {
    core::Ref<app::ViewBase> flag = app.createView(alliance::UIFlag::kViewName);
    holder->addChild(flag);
    if (auto* f = dynamic_cast<alliance::UIFlag*>(flag.get()))
      f->onUpdate({0, 0}, core::Value("nation/flag" + core::formatNumber(countryId_)), core::Value(), core::Value());
  }
  // A missing record becomes a nil value, so the field reads below need no null test of their own.
  const core::Value country = mine.record ? core::Value(mine.record) : core::Value();
  const double force = numberField(country, "force"), level = numberField(country, "level");
  fill(bound(*this, "lbCountryForce"), {core::Value(force)});
  // There are three outcomes: no result when the step cannot be told, the top level, which shows
  // only lbMaxLv, and an ordinary level, which shows the conditions for the next one.
  if (const std::optional<nation::NextLevel> next = nation::nextLevel(app, level, force, countryId_)) {
    const core::Value row = war.GetCountryWorkTmpl(level);
    fill(bound(*this, "lbCountryLv"), {core::Value(textField(row, "name")), core::Value(level)});
    // Two lines share one name in the layout: number 1 is the force condition and number 2 the
    // city condition.
    engine::Node* forceCon = bound(*this, "lbNextLvCon", 1);
    engine::Node* cityCon = bound(*this, "lbNextLvCon", 2);
    show(bound(*this, "lbMaxLv"), next->top);
    // Shows exactly one of the two marks. Both are set each time, so the layout's own visibility
    // does not matter.
    auto mark = [](engine::Node* con, bool met) {
      if (!con) return;
      show(bound(*con, "lbMatch"), met);
      show(bound(*con, "lbNotMatch"), !met);
    };
    if (next->top) {
      show(forceCon, false);
      show(cityCon, false);
    } else {
      show(forceCon, true);
      fill(forceCon, {core::Value(next->force)});
      mark(forceCon, next->forceMet);
      // A cityLv of 0 means the next level asks for no city, and the line is hidden. With cityLv 3
      // it is shown, filled with 3 and marked by cityMet.
      show(cityCon, next->cityLv > 0);
      if (next->cityLv > 0) {
        fill(cityCon, {core::Value(next->cityLv)});
        mark(cityCon, next->cityMet);
      }
    }
  } else {
    // A country whose record or level rows are not held yet: no step to
    // tell, and the layout's lines for one, which lie over each other, stay
    // hidden.
    show(bound(*this, "lbMaxLv"), false);
    show(bound(*this, "lbNextLvCon", 1), false);
    show(bound(*this, "lbNextLvCon", 2), false);
  }
  if (auto* info = dynamic_cast<engine::ui::Widget*>(bound(*this, "btForceInfo")))
    app::BaseUtil::SetHintString(info, kForceInfo, info, app::HintBase::DOWN);
  app::nodebits::onTap(bound(*this, "lyDevote"),
                       [this] { costHintAt(getApp(), bound(*this, "lyDevote"), kDropWarDevote, 0); });
  app::nodebits::onTap(bound(*this, "lySilver"), [this] {
    costHintAt(getApp(), bound(*this, "lySilver"), kDropCurrency, currency::CURRENCY_TYPE::Silver);
  });

  // The title's name is found through the joiner record's workId, so it is the player's own title
  // and not one of the country's.
  const core::Value joiner = nation::myJoiner(app);
  const core::Value title = war.GetWarTitleTmpl(numberField(joiner, "workId"));
  setText(bound(*this, "lbWorkInfo"), textField(title, "name"));
  // The label shows both figures added up: a devote of 120 and a totalDevote of 900 show as 1020.
  fill(bound(*this, "lbDevote"), {core::Value(numberField(joiner, "devote") + numberField(joiner, "totalDevote"))});
}

void UICountryMine::updateDesc() {
  const playerdata::MyCountry mine = playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>());
  // Having no country record is treated like having an empty announcement.
  const std::string desc = mine.record ? textField(core::Value(mine.record), "desc") : std::string();
  // An empty announcement keeps what the label shows.
  if (!desc.empty()) setText(bound(*this, "lbDesc"), desc);
}

// The right is asked at the tap, so a change of office since the tab was opened counts. The text
// comes from the record and not from the label, because the label may still show its former text
// when the announcement is empty.
void UICountryMine::tapDesc() {
  if (!nation::canEditAnnouncement(getApp())) {
    app::toasts().show(app::Localization::GetDescText(nation::kNoRightToEdit), false);
    return;
  }
  const playerdata::MyCountry mine = playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>());
  const core::Value desc(mine.record ? textField(core::Value(mine.record), "desc") : std::string());
  app::sceneViews().open(UICountryEditDesc::kViewName, core::Args(&desc, 1));
}

void UICountryMine::updateFiefs() {
  app::MyApp& app = getApp();
  const std::vector<nation::Fief> fiefs = nation::fiefs(app);
  const std::vector<engine::Node*> slots = app::nodebits::boundList(*this, "lyPowerCity");
  // Walks the layout's slots, not the fiefs: with 2 fiefs and 5 slots, the first two are filled
  // and the other three hidden. Fiefs beyond the last slot are not drawn but still count in the
  // bonuses and the income below.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::Node* slot = slots[i];
    show(slot, i < fiefs.size());
    // A slot may be null; it is passed over without shifting the ones after it.
    if (i >= fiefs.size() || !slot) continue;
    campaignmap::UIWarMiniMap::SetMiniCityIcon(app, bound(*slot, "ndIcon"), fiefs[i].cityId);
    fill(bound(*slot, "lbLevel"), {core::Value(fiefs[i].name), core::Value(fiefs[i].level)});
  }
  const nation::RaceBonus bonus = nation::raceBonuses(app, fiefs);
  for (int race = 1; race <= kRaces; ++race) {
    engine::Node* row = bound(*this, "lyEffect", race);
    if (!row) continue;
    const auto it = bonus.find(race);
    // A race without a bonus is written as three zeros and not skipped, so the figures of a fief
    // since lost do not stay on the row.
    const std::array<double, 3> sums = it == bonus.end() ? std::array<double, 3>{0, 0, 0} : it->second;
    setText(bound(*row, "lbRace"), app::Localization::GetDescText("soldierRace", core::Value(race)));
    // The three sums are in the order damage, hit points, magic.
    fill(bound(*row, "lbDmgVal"), {core::Value(sums[0])});
    fill(bound(*row, "lbHpVal"), {core::Value(sums[1])});
    fill(bound(*row, "lbMagicVal"), {core::Value(sums[2])});
  }
  // The city the player is castellan of comes from his joiner record and is handed over beside the
  // fiefs.
  const nation::Income income = nation::hourlyIncome(app, fiefs, numberField(nation::myJoiner(app), "castellanCityId"));
  const std::vector<engine::Node*> farms = app::nodebits::boundList(*this, "ndFarm");
  auto currencies = app.manager<currency::CurrencyManager>();
  for (std::size_t i = 0; i < farms.size(); ++i) {
    engine::Node* slot = farms[i];
    show(slot, i < income.size());
    if (i >= income.size() || !slot) continue;
    // This call is for the currency's icon: the amount is passed as 0, and the hourly figure goes
    // into lbVal on the next line.
    currencies->SetCurrency(income[i].first, 0, bound(*slot, "ndType"), nullptr, nullptr);
    fill(bound(*slot, "lbVal"), {core::Value(income[i].second)});
  }
}

// ---- the editor

std::string UICountryEditDesc::checkText(const std::string& text) {
  // An empty text passes because minLen is 0; the upper limit is nation::kDescMost.
  return alliance::AllianceManager::CheckInput(
      text, {.allowSpecial = true, .allowCJK = true, .maxLen = nation::kDescMost, .minLen = 0, .extraCheck = nullptr});
}

// Argument 0 is the node to open over and argument 1 the text to start with. Without a node in
// argument 0, parent_ stays null and the editor is not opened as a secondary view.
void UICountryEditDesc::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  box_ = app::nodebits::boundAs<engine::ui::EditBox>(*this, "editDesc");
  if (box_) {
    box_->setText(std::string(core::arg(args, 1).textOr("")));
    box_->setInputMode(engine::ui::EditBox::InputMode::Any);
    box_->setReturnType(engine::ui::EditBox::KeyboardReturnType::Default);
    // Leaving the box only shows what is wrong with the text. It neither changes the text nor
    // keeps the player in the box, so sure() runs the check again.
    box_->addEventListener([this](const std::string& event, engine::ui::EditBox*) {
      if (event == "return" || event == "ended") check();
    });
  }
  app::nodebits::onTap(bound(*this, "btSure"), [this] { sure(); });
  app::nodebits::onTap(bound(*this, "btClose"), [this] { close(); });
  // Comes last, when the box has its text and the buttons their handlers.
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// A layout without the box is checked as an empty text.
bool UICountryEditDesc::check() {
  const std::string message = checkText(box_ ? box_->getText() : std::string());
  if (message.empty()) return true;
  app::toasts().show(message, false);
  return false;
}

// The text is checked before the right, and the right is asked again because it may have been lost
// while the editor was open.
void UICountryEditDesc::sure() {
  if (!check()) return;
  if (!nation::canEditAnnouncement(getApp())) {
    app::toasts().show(app::Localization::GetDescText(nation::kNoRightToEdit), false);
    return;
  }
  // The reply reaches only an editor still open.
  app::sendWaiting(*this, native::MSG_TAG::Country_ChangeDesc, {core::Value(box_ ? box_->getText() : std::string())},
                   [this](const std::string& error) {
                     // The editor closes only on success; after an error it stays open with the
                     // text for another try.
                     if (error.empty())
                       close();
                     else
                       app::toasts().show(error, false);
                   });
}

void UICountryEditDesc::close() {
  // Mirrors the test at the end of onCreate: an editor opened as a secondary view has to be closed
  // as one, and one without a parent just leaves its node.
  if (parent_)
    app::SecondaryView::CloseSecondaryView(parent_, this);
  else
    removeFromParent();
}

// ---- the member row

void UICountryMineNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// Looks the member's title up in two steps: the country's level gives a row, and workLv picks the
// title in that row's "work" table. The same workLv can therefore give another title in a country
// of another level.
void UICountryMineNode::onUpdate(const core::Value& country, const core::Value& member) {
  app::MyApp& app = getApp();
  const core::Value levelRow =
      app.manager<campaignmap::CampaignMapMgr>()->GetCountryWorkTmpl(numberField(country, "level"));
  const core::Value work = app::recordField(levelRow, "work");
  const core::Value title = work.isTable() ? work.asTable().get(numberField(member, "workLv")) : core::Value();
  // Without a title the label keeps its text, while the icon below still gets a value:
  // "nation/noble1" when the title has no icon, "nation/noble4" for icon 4.
  if (title.isTable()) setText(bound(*this, "lbTitle"), textField(title, "name"));
  const core::Value icon = app::recordField(title, "icon");
  app::PortraitUtil::SetIcon(
      bound(*this, "ndIcon"),
      core::Value("nation/noble" + (icon.isNil() ? std::string("1") : core::toDisplayText(icon))));
  setText(bound(*this, "lbDevote"), core::formatNumber(numberField(member, "devote")));
  engine::Node* name = bound(*this, "lbName");
  fill(name, {core::Value(textField(member, "name")), core::Value(numberField(member, "level"))});
  // The colour is set for both cases, so a row that showed the player himself and is then given
  // another member loses the highlight.
  const bool own = app::recordField(member, "playerId") == app.manager<playerdata::PlayerDataMgr>()->m_nPlayerID;
  const engine::Color3B c = own ? kOwn : kOther;
  app::nodebits::setColour(name, c.r, c.g, c.b);
}

// The editor needs its own registration because tapDesc opens it by name.
void registerUICountryMine() {
  app::registerView<UICountryMine>(UICountryMine::kViewName);
  app::registerView<UICountryEditDesc>(UICountryEditDesc::kViewName);
  app::registerView<UICountryMineNode>(UICountryMineNode::kViewName);
}

}  // namespace war::country
