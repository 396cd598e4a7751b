/*
 * Judges whether the player's guild may declare war on one city, and draws each condition with its
 * mark. onCreate looks up the row nodes and wires the buttons, then calls refresh; after that,
 * refresh runs on player data changes. refresh works from the current records and leaves its
 * figures in the public fields: drawGiveUp reads the force fields, and onDeclare reads allPass
 * before it sends. Row slots and gaps are measured once, from the untouched layout, and placeRow
 * relies on them from then on.
 */
#include "app/views/war/uiwardeclare.hpp"

#include <algorithm>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/guildwar.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/seasonkit.hpp"
#include "app/views/war/uihintwarcity.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
using campaignmap::CampaignMapMgr;
namespace gw = campaignmap::guildwar;

namespace {

// The content size is unscaled, so the scale gives the width as drawn. A missing label counts as
// 0.
float textWidth(engine::Node* label) { return label ? label->getContentSize().width * label->getScaleX() : 0; }

}  // namespace

void UIWarDeclare::onCreate(core::Args args) {
  engine::Node* parent = parentArg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { close(); });
  // Node names are built from the row's key: "Occupy" gives lbOccupyLimit and ndOccupyLimit here,
  // and the marks imgOccupyLimitRight and imgOccupyLimitWrong in placeRow.
  for (Row& row : rows_) {
    row.label = bound(*this, std::string("lb") + row.key + "Limit");
    row.holder = bound(*this, std::string("nd") + row.key + "Limit");
  }
  auto& war = *getApp().manager<CampaignMapMgr>();
  const core::Value config = war.GetCityConfig(cityId);
  // The icon is a war-map view: a build without it leaves the holder empty.
  const bool hasIcon = app::ModuleCatalog::instance().hasView(std::string("app.views.") + kCityIconView);
  if (engine::Node* holder = bound(*this, "ndCityIcon"); holder && config.isTable() && hasIcon) {
    // The first creation argument stays empty: the icon gets its city through onUpdate below.
    const core::Value made[] = {core::Value(), core::Value(kBottomPlate)};
    if (core::Ref<app::ViewBase> icon = getApp().createView(kCityIconView, core::Args(made, 2))) {
      holder->addChild(icon);
      icon->invoke("onUpdate", config);
    }
  }
  onTap(bound(*this, "btSelRetreat"), [this] { onSelRetreat(); });
  onTap(bound(*this, "btDeclare"), [this] { onDeclare(); });
  // Drawn before it opens, so the popup appears with the city's data in place. With no parent it
  // is built and drawn but not opened.
  refresh();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
  app::ViewUtil::ListenPlayerDataChange(this, {"guild", "warmap", "wardeclare", "holycity"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
}

void UIWarDeclare::drawHolder() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> hold = campaignmap::guildHoldRecord(data, cityId);
  // With no hold record the name and flag nodes stay as they were. An owner of 0 means that no
  // guild holds the city, which swaps in the empty name.
  if (!hold) return;
  const double owner = app::numberField(hold, "guildId");
  engine::Node* name = bound(*this, "lbGuildName");
  show(name, owner != 0);
  show(bound(*this, "lbGuildEmptyName"), owner == 0);
  drawGuild(getApp(), bound(*this, "ndGuildFlag"), owner == 0 ? nullptr : name, owner);
}

// Puts a row into the slot rowIndex, which need not be its own: when the Occupy row is hidden,
// Declare moves to slot 0 and Force to slot 1. The label's text must be set before the call,
// because the holder is placed by the label's drawn width.
void UIWarDeclare::placeRow(Row& row, int rowIndex, bool pass) {
  show(row.label, true);
  show(row.holder, true);
  if (row.label && rowY_)
    row.label->setPosition(row.label->getPosition().x, (*rowY_)[static_cast<std::size_t>(rowIndex)]);
  if (row.holder && row.label) {
    // The row's index comes from its address, so the argument must be an element of rows_ itself
    // and not a copy.
    const std::size_t i = static_cast<std::size_t>(&row - rows_.data());
    const engine::Vec2 at = row.label->getPosition();
    // With the label at x 40, a drawn width of 200 and a gap of 10, the holder goes to x 250, just
    // after the text however long it is.
    row.holder->setPosition(at.x + textWidth(row.label) + gaps_[i], at.y);
  }
  show(bound(*this, std::string("img") + row.key + "LimitRight"), pass);
  show(bound(*this, std::string("img") + row.key + "LimitWrong"), !pass);
}

void UIWarDeclare::refresh() {
  // Measured on the first refresh only. Later the rows may have moved up a slot and the texts have
  // changed, so measuring again would lose the layout's three heights.
  if (!rowY_) {
    std::array<float, 3> ys{};
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      Row& row = rows_[i];
      ys[i] = row.label ? row.label->getPosition().y : 0;
      if (row.label && row.holder)
        gaps_[i] = row.holder->getPosition().x - row.label->getPosition().x - textWidth(row.label);
    }
    rowY_ = ys;
  }
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto& war = *getApp().manager<CampaignMapMgr>();
  drawHolder();
  const core::Value army(gw::garrison(data, cityId));
  if (engine::Node* label = bound(*this, "lbArmyAmt")) app::ViewUtil::SetLocalString(label, core::Args(&army, 1));

  const gw::OwnGuild own = gw::ownGuild(data);
  // Both the member and the guild record are needed. Otherwise pass starts false and the template
  // below stays empty, which leaves no declarations.
  const bool inGuild = own.member && own.guild;
  const double guildId = inGuild ? own.id() : 0;
  const std::vector<core::Ref<core::HostObject>> held = gw::heldCities(data, guildId);
  core::Value guildTmpl;
  if (inGuild)
    if (auto alliance = getApp().managerIfAny<alliance::AllianceManager>())
      guildTmpl = alliance->GetGuildTmpl(app::numberField(own.guild, "level"));
  core::Ref<core::HostObject> hold = campaignmap::guildHoldRecord(data, cityId);
  const core::Value tmpl = war.GetWarMapTmpl(cityId);
  // The level in the hold record goes before the template's, which serves only when there is no
  // hold.
  const double cityLevel = hold ? app::numberField(hold, "level") : app::numberField(tmpl, "level");
  // Without the city's hold there is nothing to declare on.
  bool pass = inGuild && hold;
  // The next free slot. It advances only for rows that are shown, so a hidden first row leaves no
  // hole.
  int next = 0;

  // held cities of the template's level
  const core::Value declTmpl = war.GetWarDeclareTmpl(cityLevel);
  const double needLevel = app::numberField(declTmpl, "level");
  // This condition exists only if the template names a level above 0. Otherwise the row is hidden
  // and pass is left as it was.
  if (declTmpl.isTable() && needLevel > 0) {
    const double amount = app::numberField(declTmpl, "amount");
    const core::Value v[] = {core::Value(amount), core::Value(needLevel)};
    if (rows_[0].label) app::ViewUtil::SetLocalString(rows_[0].label, core::Args(v, 2));
    // Cities above the needed level count too. With a needed level of 3, an amount of 2 and held
    // cities of levels 2, 3 and 4, the count is 2 and the condition passes.
    const auto count = std::count_if(held.begin(), held.end(), [&](const core::Ref<core::HostObject>& r) {
      return app::numberField(war.GetWarMapTmpl(app::numberField(r, "cityId")), "level") >= needLevel;
    });
    const bool ok = inGuild && static_cast<double>(count) >= amount;
    placeRow(rows_[0], next++, ok);
    pass = pass && ok;
  } else {
    show(rows_[0].label, false);
    show(rows_[0].holder, false);
  }

  // declarations left today
  declarationsLeft = 0;
  if (guildTmpl.isTable())
    declarationsLeft =
        gw::declarationsLeft(app::numberField(guildTmpl, "warDeclare"), app::numberField(own.guild, "warDeclareAmt"),
                             app::sameServerDay(serverNow(), app::numberField(own.guild, "refreshTime")));
  const core::Value left(declarationsLeft);
  if (rows_[1].label) app::ViewUtil::SetLocalString(rows_[1].label, core::Args(&left, 1));
  placeRow(rows_[1], next++, declarationsLeft > 0);
  pass = pass && declarationsLeft > 0;

  // force
  totalForce = app::numberField(guildTmpl, "force");
  // Cities already declared on use up force as well. With a template force of 100, one declared
  // city of 20 and held cities of 30 and 40, the 40 marked, the total is 80, the free force 10 and
  // the given up force 40. A target of 50 then passes, and one of 60 fails.
  for (double declared : gw::declaredCities(data, guildId)) totalForce -= gw::forceOf(war, declared);
  freeForce = totalForce;
  givenUpForce = 0;
  std::vector<double> marked;
  std::vector<std::string> names;
  for (const core::Ref<core::HostObject>& r : held) {
    const double city = app::numberField(r, "cityId");
    const double force = gw::forceOf(war, city);
    // Marked cities are taken off here as well and counted apart in givenUpForce, so the row can
    // show both figures and the check adds them together.
    freeForce -= force;
    if (app::numberField(r, "retreat") != 0) {
      givenUpForce += force;
      marked.push_back(city);
      names.push_back(app::textField(war.GetWarMapTmpl(city), "name"));
    }
  }
  targetForce = app::numberField(tmpl, "force");
  const core::Value f[] = {core::Value(freeForce), core::Value(givenUpForce), core::Value(targetForce)};
  if (rows_[2].label) app::ViewUtil::SetLocalString(rows_[2].label, core::Args(f, 3));
  const bool forceOk = inGuild && freeForce + givenUpForce >= targetForce;
  placeRow(rows_[2], next, forceOk);
  pass = pass && forceOk;

  // Comes after the force sums, since it chooses what to show from those fields.
  drawGiveUp(marked, names);
  drawOutput();
  allPass = pass;
  // The grey look only mirrors allPass; onDeclare tests the flag itself.
  if (engine::Node* declare = bound(*this, "btDeclare")) app::ColorUtil::GrayNode(*declare, !allPass);
}

// Chooses among four states. If the total is below the target, giving up every held city could not
// be enough, so nothing is offered. If cities are marked or the marks just changed, their names
// and the button show. If force is still short, the prompt and the button show. Otherwise there is
// enough and all three are hidden.
void UIWarDeclare::drawGiveUp(const std::vector<double>& marked, const std::vector<std::string>& names) {
  bool changed = false;
  // The first refresh has nothing to compare with, so opening the popup never counts as a change.
  // Equal sizes with every old mark still present mean the same set.
  if (lastMarked_) {
    changed = lastMarked_->size() != marked.size() ||
              std::any_of(lastMarked_->begin(), lastMarked_->end(),
                          [&](double city) { return std::find(marked.begin(), marked.end(), city) == marked.end(); });
  }
  lastMarked_ = marked;
  engine::Node* need = bound(*this, "lbNeedSelRetreat");
  engine::Node* sel = bound(*this, "lbSelRetreat");
  engine::Node* button = bound(*this, "btSelRetreat");
  if (totalForce < targetForce) {
    show(need, false);
    show(sel, false);
    show(button, false);
  } else if (changed || givenUpForce > 0) {
    show(need, false);
    show(sel, true);
    show(button, true);
    if (sel) {
      // The text takes at most two values here, and a missing one is passed as an empty value.
      const std::optional<gw::NamesText> text = gw::retreatNames(names);
      std::string shown;
      if (text) {
        std::vector<core::Value> v(text->values.begin(), text->values.end());
        shown = app::Localization::GetDescText(text->key, v.size() > 0 ? v[0] : core::Value(),
                                               v.size() > 1 ? v[1] : core::Value());
      }
      const core::Value value(shown);
      app::ViewUtil::SetLocalString(sel, core::Args(&value, 1));
      // Right after the last mark went: no name, and no template left showing.
      if (!text) setText(sel, "");
    }
  } else if (freeForce + givenUpForce < targetForce) {
    show(need, true);
    show(sel, false);
    show(button, true);
  } else {
    show(need, false);
    show(sel, false);
    show(button, false);
  }
}

void UIWarDeclare::drawOutput() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Value ore = app::recordField(getApp().manager<CampaignMapMgr>()->GetWarMapTmpl(cityId), "ore");
  const bool blessed = static_cast<bool>(campaignmap::recordWhere(data, "holycity", "cityId", core::Value(cityId)));
  auto currencies = getApp().manager<currency::CurrencyManager>();
  // Rows are numbered from 1 and the first missing one ends the loop. The currency type is one
  // higher than the row number, so ndIncome1 shows type 2.
  for (int i = 1; engine::Node* row = bound(*this, "ndIncome", i); ++i) {
    const int type = i + 1;
    const double amount = app::numberField(ore, currency::CURRENCY_NAME(type));
    currencies->SetCurrency(type, amount, bound(*row, "ndIcon"), boundText(*row, "lbValue"), nullptr);
    engine::Node* holy = bound(*row, "lbHolyValue");
    show(holy, blessed);
    if (holy && blessed) {
      const core::Value half(gw::halfOutput(amount));
      app::ViewUtil::SetLocalString(holy, core::Args(&half, 1));
    }
  }
}

// Nothing comes back from the opened view here: a changed mark shows once the data listener runs
// refresh.
void UIWarDeclare::onSelRetreat() {
  const core::Value city(cityId);
  if (app::hasService<app::SceneViews>()) app::sceneViews().open(kRetreatView, core::Args(&city, 1));
}

void UIWarDeclare::onDeclare() {
  if (!allPass) return;
  // An empty error means success and closes the popup. On an error the popup stays open and the
  // player can try again.
  app::sendWaiting(*this, native::MSG_TAG::War_DeclareWar, {core::Value(cityId)}, [this](const std::string& error) {
    if (!error.empty()) return app::toasts().show(app::Localization::GetDescText(error), false);
    app::toasts().show(app::Localization::GetDescText(kDoneText), true);
    close();
  });
}

void UIWarDeclare::close() { closePopup(*this); }

void registerUIWarDeclare() { app::registerView<UIWarDeclare>(UIWarDeclare::kViewName); }

}  // namespace war
