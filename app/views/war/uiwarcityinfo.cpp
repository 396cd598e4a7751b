/*
 * Fills the popup of a guild-held city and the member rows of its list, and sends the player's
 * moves into and out of the city. Creation reads the city's template once, builds the list, draws
 * it and then opens the popup; later changes of the stay data run drawMembers again. That method
 * rebuilds the list from player data, looks for the player's own record in it and chooses the
 * visible buttons by what it found. Both moves go through immigrate, which leaves the popup open
 * when the reply carries an error.
 */
#include "app/views/war/uiwarcityinfo.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/guildwar.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/citykit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
using campaignmap::CampaignMapMgr;
namespace gw = campaignmap::guildwar;

namespace {

// A member's work id is a key into the template's "work" table. Id 0 stands for no work and gives
// nil, as does a template without that table, so callers test the result with isTable before
// reading it.
core::Value workEntry(const core::Value& workTmpl, double work) {
  const core::Value works = app::recordField(workTmpl, "work");
  return works.isTable() && work != 0 ? works.asTable().get(work) : core::Value();
}

// The works hang on the city's level alone, so two cities of the same level offer the same works.
core::Value workTmplOf(app::MyApp& app, const core::Value& cityTmpl) {
  return app.manager<CampaignMapMgr>()->GetCityWorkTmpl(app::numberField(cityTmpl, "level"));
}

// A label back to its layout text (the template it was first filled
// from); a template waiting for values shows nothing.
void reset(engine::Node* label) {
  // The key is the template stored on the label when the row was created; a label without one
  // keeps its text. A template such as "Lv {1}" gives an empty label, while one without "{1}"
  // shows its own text again.
  if (!label) return;
  if (auto key = app::ViewUtil::LocalStringOf(*label))
    setText(label, key->find("{1}") == std::string::npos ? app::Localization::GetDescText(*key) : std::string());
}

}  // namespace

std::string cityWorkText(const core::Value& workTmpl) {
  std::string text = app::Localization::GetDescText("CityWorkHint");
  const core::Value works = app::recordField(workTmpl, "work");
  // A template without works leaves the hint text standing alone.
  if (works.isTable())
    works.asTable().forEach([&](const core::Value&, const core::Value& w) {
      text += app::Localization::GetDescText("CityWork", app::recordField(w, "name"), app::recordField(w, "income"));
    });
  return text;
}

// ---- the row ----

void UIWarCityInfoNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::PortraitUtil::IconOptions o;
  o.sync = true;
  app::PortraitUtil::SetIcon(bound(*this, "ndDevote"), core::Value(kDevoteIcon), o);
  // Keep the layout texts as the templates the rows go back to.
  for (const char* name : {"lbWork", "lbIncome", "lbName", "lbLevel", "lbDevote"})
    if (engine::Node* label = bound(*this, name)) app::ViewUtil::SetLocalString(label, {});
}

// A row joins two sources: the work comes from the city's template through the member's
// "cityWork", the person from the "guildmember" record with the same memPlayerId. Either may be
// missing without the other, so each half is filled or reset on its own.
void UIWarCityInfoNode::onUpdate(const core::Value& cityTmpl, const core::Value& member) {
  // A reused row shows its layout texts where this member has nothing, not
  // the member drawn before.
  const core::Value entry = workEntry(workTmplOf(getApp(), cityTmpl), app::numberField(member, "cityWork"));
  if (entry.isTable()) {
    setText(bound(*this, "lbWork"), app::textField(entry, "name"));
    fillText(bound(*this, "lbIncome"), {app::recordField(entry, "income")});
  } else {
    reset(bound(*this, "lbWork"));
    reset(bound(*this, "lbIncome"));
  }
  core::Ref<core::HostObject> info = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(
      "guildmember", core::Table::map({{core::Value("memPlayerId"), app::recordField(member, "memPlayerId")}}).get());
  engine::Node* name = bound(*this, "lbName");
  engine::Node* level = bound(*this, "lbLevel");
  if (info) {
    setText(name, app::textField(info, "name"));
    fillText(level, {info->member("level")});
    // The level label follows the name, whose width differs from member to member, so it is placed
    // after the name's text is set. A name at x 40, 100 wide at scale 0.8, puts the level at x
    // 120; its y stays.
    if (name && level)
      level->setPosition(name->getPosition().x + name->getContentSize().width * name->getScaleX(),
                         level->getPosition().y);
    setText(bound(*this, "lbDevote"), core::toDisplayText(info->member("weekDevote")));
  } else {
    reset(name);
    reset(level);
    reset(bound(*this, "lbDevote"));
  }
}

// ---- the window ----

void UIWarCityInfo::onCreate(core::Args args) {
  engine::Node* parent = parentArg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  // Kept for the life of the popup: the rows and workTmpl read it, so it has to be set before the
  // first drawMembers.
  cityTmpl = getApp().manager<CampaignMapMgr>()->GetWarMapTmpl(cityId);
  setText(bound(*this, "lbCityName"), app::textField(cityTmpl, "name"));
  fillText(bound(*this, "lbCityLevel"), {app::recordField(cityTmpl, "level")});
  fillText(bound(*this, "lbForce"), {app::recordField(cityTmpl, "force")});
  if (engine::Node* area = bound(*this, "lyCityPlayer")) {
    const engine::Size size = area->getContentSize();
    // Each cell is as wide as the area. The member handed to the callback is the element of
    // members that drawMembers passed in, so a row needs no lookup by index.
    list = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(UIWarCityInfoNode::kViewName), size.width, kRowHeight, {},
        [this](engine::Node& cell, const core::Value& member, int) {
          if (auto* row = dynamic_cast<UIWarCityInfoNode*>(&cell)) row->onUpdate(cityTmpl, member);
        });
    list->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(list);
  }
  onClick(bound(*this, "btDismiss"), [this] { onDismiss(); });
  onClick(bound(*this, "btTrans"), [this] { onTrans(); });
  onClick(bound(*this, "btWorkInfo"), [this] { onWorkInfo(); });
  // Drawn before the popup opens, from player data already held; no request is sent for it.
  drawMembers();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
  // The callback ignores what changed, so a change that concerns another city also rebuilds this
  // list.
  app::ViewUtil::ListenPlayerDataChange(this, {"dsplayercity"},
                                        [this](const core::Value&, const core::Value&) { drawMembers(); });
}

core::Value UIWarCityInfo::workTmpl() const { return workTmplOf(getApp(), cityTmpl); }

// Everything shown about the stays is derived again from the records on each call, so it can run
// at any time after creation and keeps nothing from the draw before except the list itself.
void UIWarCityInfo::drawMembers() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  members.clear();
  core::Value own;
  const double player = data.m_nPlayerID.numberOr(0);
  for (const core::Ref<core::HostObject>& r : gw::cityMembers(data, cityId)) {
    members.push_back(core::Value(r));
    if (app::numberField(r, "memPlayerId") == player) own = core::Value(r);
  }
  if (list) app::TableViewUtil::UpdateData(*list, members);
  fillText(bound(*this, "lbMemAmt"), {core::Value(static_cast<double>(members.size()))});
  // Exactly one of the two buttons is meant to show: a player with a record in this city can give
  // it up, one without can move in.
  show(bound(*this, "btDismiss"), !own.isNil());
  show(bound(*this, "btTrans"), own.isNil());
  // The entry is nil when the player doesn't stay here and also when the stay has work 0. In the
  // second case the dismiss button shows while the income and the works button stay hidden.
  const core::Value entry = own.isNil() ? core::Value() : workEntry(workTmpl(), app::numberField(own, "cityWork"));
  const bool income = entry.isTable();
  show(bound(*this, "lbWorkIncome"), income);
  show(bound(*this, "btWorkInfo"), income);
  if (income) fillText(bound(*this, "lbWorkIncome"), {app::recordField(entry, "income")});
}

// The reply arrives after this method has returned, and the callback keeps doneText as a bare
// pointer. Callers must therefore pass text that outlives the request, as the two class constants
// do.
void UIWarCityInfo::immigrate(double toCity, const char* doneText) {
  const double player = getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0);
  app::sendWaiting(*this, native::MSG_TAG::War_ImmigrantCity, {core::Value(player), core::Value(toCity)},
                   [this, doneText](const std::string& error) {
                     // The error is itself a text key. Returning here keeps the popup open, so the
                     // player can try again.
                     if (!error.empty()) return app::toasts().show(app::Localization::GetDescText(error), false);
                     app::toasts().show(app::Localization::GetDescText(doneText), true);
                     // Closing comes last, so nothing after it depends on the popup still being
                     // there.
                     closePopup(*this);
                   });
}

// City 0 stands for no city, so giving up the stay is sent as a move to 0.
void UIWarCityInfo::onDismiss() { immigrate(0, kLeftText); }

void UIWarCityInfo::onTrans() {
  // A city nobody's hold names is no city to move into.
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (!campaignmap::guildHoldRecord(data, cityId)) return;
  immigrate(cityId, kMovedText);
}

void UIWarCityInfo::onWorkInfo() {
  const core::Value works = workTmpl();
  engine::Node* button = bound(*this, "btWorkInfo");
  if (!works.isTable() || !button) return;
  // The hint is placed against the button, which is why a missing button ends the method above.
  app::BaseUtil::HintString(cityWorkText(works), button, app::HintBase::UP, kHintWidth);
}

void registerCityInfoViews() {
  // The list makes its cells by this name, so the row has to be registered as well as the window.
  app::registerView<UIWarCityInfoNode>(UIWarCityInfoNode::kViewName);
  app::registerView<UIWarCityInfo>(UIWarCityInfo::kViewName);
}

}  // namespace war
