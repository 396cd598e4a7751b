/*
 * Lets a guild pick held cities to give up so that a new declaration fits its force limit. The
 * dialog's onCreate works out the force needed and builds one entry table per held city; those
 * tables are the state that the rows, the taps and the request share. A tap goes through flip to
 * refresh, which sums the marks again and reloads the rows. onRetreat sends the marked cities and
 * closes the popup once the reply carries no error.
 */
#include "app/views/war/uiwarretreatcity.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/guildwar.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
using campaignmap::CampaignMapMgr;
namespace gw = campaignmap::guildwar;

namespace {

// Any non-zero value counts as marked, so values from the record and the 1 or 0 written by flip
// are read the same way.
bool marked(const core::Value& entry) { return app::numberField(entry, "retreat") != 0; }
// An entry has no city id of its own; it comes from the template inside it.
double entryCity(const core::Value& entry) { return app::numberField(app::recordField(entry, "tmpl"), "id"); }

}  // namespace

// ---- the row ----

void UIWarRetreatCityNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The icon is a war-map view: a build without it leaves the holder empty.
  const bool hasIcon = app::ModuleCatalog::instance().hasView(std::string("app.views.") + kCityIconView);
  if (engine::Node* holder = bound(*this, "ndIcon"); holder && hasIcon) {
    const core::Value made[] = {core::Value(), core::Value(0x2)};
    icon_ = getApp().createView(kCityIconView, core::Args(made, 2));
    if (icon_) holder->addChild(icon_);
  }
}

// Runs again on every reload, so the grey tint and the selection mark are written for both states;
// setting them only when marked would leave them on after a second tap.
void UIWarRetreatCityNode::onUpdate(const core::Value& entry) {
  const double city = entryCity(entry);
  const core::Value config = getApp().manager<CampaignMapMgr>()->GetCityConfig(city);
  if (icon_ && config.isTable()) icon_->invoke("onUpdate", config);
  const core::Value army(gw::garrison(*getApp().manager<playerdata::PlayerDataMgr>(), city));
  if (engine::Node* label = bound(*this, "lbArmyAmt")) app::ViewUtil::SetLocalString(label, core::Args(&army, 1));
  const core::Value force = app::recordField(app::recordField(entry, "tmpl"), "force");
  if (engine::Node* label = bound(*this, "lbForce")) app::ViewUtil::SetLocalString(label, core::Args(&force, 1));
  if (engine::Node* root = bound(*this, "ndRoot")) app::ColorUtil::GrayNode(*root, marked(entry));
  show(bound(*this, "ndSelect"), marked(entry));
}

// ---- the dialog ----

void UIWarRetreatCity::onCreate(core::Args args) {
  engine::Node* parent = parentArg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto& war = *getApp().manager<CampaignMapMgr>();
  const gw::OwnGuild own = gw::ownGuild(data);
  // Stays 0 without a guild or an alliance manager; otherwise it starts as the force the guild's
  // level grants.
  double capacity = 0;
  if (own.guild)
    if (auto alliance = getApp().managerIfAny<alliance::AllianceManager>())
      capacity = app::numberField(alliance->GetGuildTmpl(app::numberField(own.guild, "level")), "force");
  const double guildId = own.guild ? own.id() : 0;
  // Cities the guild has already declared on take up their force before the new one is considered.
  for (double declared : gw::declaredCities(data, guildId)) capacity -= gw::forceOf(war, declared);
  double held = 0;
  for (const core::Ref<core::HostObject>& r : gw::heldCities(data, guildId)) {
    const core::Value tmpl = war.GetWarMapTmpl(app::numberField(r, "cityId"));
    // A city without a template is neither listed nor added to the held force, so the sum and the
    // rows cover the same cities.
    if (!tmpl.isTable()) continue;
    held += app::numberField(tmpl, "force");
    // Each entry is a new table, so a tap changes the mark here and leaves the player's record as
    // it was.
    entries.push_back(core::Value(core::Table::map(
        {{core::Value("tmpl"), tmpl}, {core::Value("retreat"), core::Value(app::numberField(r, "retreat"))}})));
  }
  // The held force minus the room left once the new city is counted. With a capacity of 1000, 200
  // already declared, a target of 300 and 700 held: 700 - (800 - 300) = 200 to free. Zero or less
  // means the declaration fits without giving anything up.
  neededForce = held - (capacity - gw::forceOf(war, cityId));

  if (engine::Node* area = bound(*this, "lyWarCity")) {
    const engine::Size size = area->getContentSize();
    list = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(UIWarRetreatCityNode::kViewName), kCellWidth, size.height, entries,
        [](engine::Node& cell, const core::Value& entry, int) {
          if (auto* row = dynamic_cast<UIWarRetreatCityNode*>(&cell)) row->onUpdate(entry);
        },
        [this](const core::Value&, int idx, engine::Node&) {
          // The table view counts cells from 1 while flip counts from 0, so cell 1 is entry 0 and
          // an index below 1 is ignored.
          if (idx >= 1) flip(static_cast<std::size_t>(idx - 1));
        },
        10.0f / 60);
    list->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    area->addChild(list);
  }
  onClick(bound(*this, "btRetreat"), [this] { onRetreat(); });
  refresh();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
  // A data change redraws the rows, garrison numbers included, but entries and neededForce are not
  // rebuilt, so the player's own marks survive the update.
  app::ViewUtil::ListenPlayerDataChange(this, {"warmap"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
}

void UIWarRetreatCity::flip(std::size_t index) {
  // An index past the end is dropped without a redraw.
  if (index >= entries.size() || !entries[index].isTable()) return;
  entries[index].asTable().set("retreat", core::Value(marked(entries[index]) ? 0.0 : 1.0));
  refresh();
}

void UIWarRetreatCity::refresh() {
  // Summed from zero on each call, so repeated refreshes do not add up and flip need not adjust
  // the total itself.
  markedForce = 0;
  for (const core::Value& e : entries)
    if (marked(e)) markedForce += app::numberField(app::recordField(e, "tmpl"), "force");
  const core::Value v[] = {core::Value(markedForce), core::Value(neededForce)};
  if (engine::Node* label = bound(*this, "lbSelForce")) app::ViewUtil::SetLocalString(label, core::Args(v, 2));
  // The list is null when the layout has no lyWarCity area; the force label is still updated then.
  if (list) list->reloadData();
}

void UIWarRetreatCity::onRetreat() {
  // Only a guild's member gives up its cities.
  if (!campaignmap::guildwar::ownGuild(*getApp().manager<playerdata::PlayerDataMgr>()).member) return;
  // The first field is a placeholder for the number of cities, known only after the loop. Marked
  // cities 12 and 30 give the fields 2, 12, 30.
  std::vector<core::Value> fields{core::Value(0.0)};
  std::vector<std::string> names;
  for (const core::Value& e : entries) {
    if (!marked(e)) continue;
    fields.push_back(core::Value(entryCity(e)));
    names.push_back(app::textField(app::recordField(e, "tmpl"), "name"));
  }
  fields[0] = core::Value(static_cast<double>(names.size()));
  // The names are copied into the callback because this function has returned by the time the
  // reply arrives; the messages therefore name the cities that were sent, even if marks are
  // flipped meanwhile.
  app::sendWaiting(*this, native::MSG_TAG::War_RetreatCity, std::move(fields), [this, names](const std::string& error) {
    // On an error the dialog stays open with its marks, so the player can change the choice and
    // try again.
    if (!error.empty()) return app::toasts().show(app::Localization::GetDescText(error), false);
    for (const std::string& name : names)
      app::toasts().show(app::Localization::GetDescText(kGivenUpText, core::Value(name)), true);
    closePopup(*this);
  });
}

void registerRetreatViews() {
  app::registerView<UIWarRetreatCityNode>(UIWarRetreatCityNode::kViewName);
  app::registerView<UIWarRetreatCity>(UIWarRetreatCity::kViewName);
}

}  // namespace war
