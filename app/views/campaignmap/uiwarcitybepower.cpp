/*
 * Sets the player's teams against a war city's guard and, on confirmation, asks the server for the
 * fight and plays its replay. The preview fills its left slots from the team records and its right
 * slots from the guard, which it keeps in opponents. Starting the fight opens the wait dialog with
 * the city id and the first opponent, then closes the preview. The dialog sends the request as it
 * is created, and the reply either closes it or starts the replay.
 */
#include "app/views/campaignmap/uiwarcitybepower.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/castellanrules.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/replayrecord.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "app/views/war/castellankit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;
using combat::records::field;
using combat::records::listOf;
using combat::records::number;

namespace {

// Upper bound for probing numbered slot nodes; a layout may have fewer.
constexpr int kMaxSlots = 10;
constexpr int kMaxCells = 10;
// The card's head and cells, as the line-up draws its cards.
constexpr float kHeadScale = 0.5f;
constexpr float kCellScale = 0.6f;

// Collects the nodes numbered 1 to 10 that the layout has, leaving out absent ones. The caller
// takes vector index + 1 as the team position, which holds as long as the layout numbers its slots
// without a gap.
std::vector<engine::Node*> slotsOf(engine::Node& view, const char* name) {
  std::vector<engine::Node*> out;
  for (int i = 1; i <= kMaxSlots; ++i)
    if (engine::Node* n = bound(view, name, i)) out.push_back(n);
  return out;
}

}  // namespace

// Binding comes first because the node lookups depend on it, and the popup is opened last, when
// both sides are filled.
void UIWarCityBePower::onCreate(core::Args args) {
  parent_ = war::parentArg(args, 0);
  cityId = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { close(); });
  onClick(bound(*this, "btnCancel"), [this] { close(); });
  onClick(bound(*this, "btnCombat"), [this] { fight(); });

  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<combatteam::CombatTeamMgr> teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
  const std::vector<engine::Node*> own = slotsOf(*this, "leftNode");
  for (std::size_t i = 0; i < own.size(); ++i) {
    const core::Ref<core::HostObject> team = recordWhere(data, "team", "pos", core::Value(static_cast<double>(i + 1)));
    // A position without a team keeps its layout.
    if (!team) continue;
    // Without the team manager the value is nil, and showTeam then hides the slot.
    showTeam(own[i], teams ? teams->GetTeamInfoByData(app::numberField(team, "dataId")) : core::Value(), false);
  }
  // Kept as a member because fight later passes the first entry to the wait dialog.
  opponents = guard();
  const std::vector<engine::Node*> right = slotsOf(*this, "rightNode");
  // Slots beyond the guard get nil and are hidden: with two opponents and three slots, the third
  // disappears.
  for (std::size_t i = 0; i < right.size(); ++i)
    showTeam(right[i], i < opponents.size() ? opponents[i] : core::Value(), true);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Tries the monster named by the temporary record first and the city's garrison second. Once a
// monster template is found its teams are the answer, even if none of them resolves; the garrison
// is used just when there is no such template. Teams that fail to resolve are dropped, so the list
// has no holes.
std::vector<core::Value> UIWarCityBePower::guard() {
  app::MyApp& app = getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  std::vector<core::Value> out;
  core::Ref<combatteam::CombatTeamMgr> teams = app.managerIfAny<combatteam::CombatTeamMgr>();
  if (!teams) return out;
  if (const core::Ref<core::HostObject> temp = recordWhere(data, "dsTempData", "param", core::Value(kGuardParam))) {
    const core::Value monster = teams->GetMonsterTemplate(app::numberField(temp, "value"));
    if (monster.isTable()) {
      for (const char* key : {"team1", "team2", "team3"}) {
        const double id = number(monster, key);
        // An id of 0 means that this team key is unset.
        if (id == 0) continue;
        if (core::Value team = teams->GetTeamInfoByTmpl(core::Value(id)); team.isTable()) out.push_back(team);
      }
      return out;
    }
  }
  auto& war = *app.manager<CampaignMapMgr>();
  if (war.GetWarMapTmpl(cityId).isNil()) return out;
  const std::size_t room = slotsOf(*this, "rightNode").size();
  for (double id : garrisonTeamIds(war.GetWarCityArmyTmpl(cityId), room))
    if (core::Value team = war::garrisonTeam(app, id); team.isTable()) out.push_back(team);
  return out;
}

// Fills one slot, or hides it when there is no team. The references into nodes_ and cells_ insert
// an empty entry on first use, so a view is made once per slot or holder and a failed creation is
// tried again on the next call.
void UIWarCityBePower::showTeam(engine::Node* slot, const core::Value& team, bool isGuard) {
  if (!slot) return;
  show(slot, team.isTable());
  if (!team.isTable()) return;
  core::Ref<app::ViewBase>& node = nodes_[slot];
  if (!node) {
    const core::Value layout(kNodeLayout);
    node = getApp().createView(app::UIEmptyView::kViewName, core::Args(&layout, 1));
    if (!node) return;
    slot->addChild(node);
  }
  const core::Value hero = combat::records::heroDisplay(team);
  engine::Node* headHolder = bound(*node, "heroHead");
  if (engine::Node* head = war::heroHeadIn(getApp(), headHolder)) head->setScale(kHeadScale);
  war::showHero(getApp(), headHolder, hero);
  std::vector<core::Value> stacks = listOf(field(team, "soldiers"));
  // Stable, so stacks with equal sort keep their order in the team: sorts 2, 1, 2 become 1, first
  // 2, second 2.
  std::stable_sort(stacks.begin(), stacks.end(),
                   [](const core::Value& a, const core::Value& b) { return number(a, "sort") < number(b, "sort"); });
  const bool isTmpl = field(team, "isTmpl").truthy();
  const double heroCap = number(field(field(team, "heroInfo"), "attributes"), "soldiers");
  for (std::size_t i = 0; i < stacks.size() && i < static_cast<std::size_t>(kMaxCells); ++i) {
    engine::Node* holder = bound(*node, "nodeSoldier", static_cast<double>(i + 1));
    // Cells are numbered in sequence, so the first missing holder ends the row and further stacks
    // are not drawn.
    if (!holder) break;
    show(holder, true);
    core::Ref<soldier::UITeamSoldier>& cell = cells_[holder];
    if (!cell) {
      core::Ref<app::ViewBase> v = getApp().createView(soldier::UITeamSoldier::kViewName, core::Args());
      // The cast gives null both when creation failed and when the view has another type; that
      // cell then stays empty and the next stack is tried.
      cell = core::Ref<soldier::UITeamSoldier>(dynamic_cast<soldier::UITeamSoldier*>(v.get()));
      if (!cell) continue;
      cell->setScale(kCellScale);
      holder->addChild(cell);
    }
    const core::Value& s = stacks[i];
    const core::Value info = field(s, "info");
    const double count = number(s, "count");
    // A template team is measured against its own count, others against the hero's soldiers
    // attribute: for a stack of 300 under a hero with 500, the figure passed is 300 or 500.
    cell->Update(combat::records::stackOf(s), isTmpl ? count : heroCap, isGuard, core::Value(number(info, "star")),
                 hero);
  }
}

// The dialog gets the running scene as its parent, not this preview, which closes right after.
// close stays last, as the view may be gone once it returns.
void UIWarCityBePower::fight() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  const core::Value args[] = {scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value(),
                              core::Value(cityId), opponents.empty() ? core::Value() : opponents.front()};
  getApp().createView(kWaitView, core::Args(args, 3));
  close();
}

void UIWarCityBePower::close() { war::closePopup(*this); }

void UIWarCityBePowerWait::onCreate(core::Args args) {
  parent_ = war::parentArg(args, 0);
  cityId_ = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  war::showHero(getApp(), bound(*this, "heroHead"), combat::records::heroDisplay(core::arg(args, 2)));
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Value fields[] = {data.m_nPlayerID, core::Value(cityId_)};
  // The handler uses this view, so it is wrapped before it is handed over: the dialog may have
  // closed by the time the reply comes.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            onReply(a);
                                            return core::Value();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_BeCityPower, core::Args(fields, 2), true,
                                             core::Value(reply));
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Closes the dialog on an error, after showing it, and when no replay can be built. On success the
// dialog is not closed here; the way back is openBottom at the replay's end.
void UIWarCityBePowerWait::onReply(core::Args args) {
  native::QelNetMsg* msg = war::replyOf(args);
  const std::string error = war::replyError(msg);
  if (!error.empty()) {
    war::badNews(error);
    return close();
  }
  // The pieces are data, read and merged, never run.
  const core::Ref<core::Table> record = msg ? combat::mergePieces(combat::readPieceList(*msg)) : nullptr;
  // Nothing to play: the dialog would stand with no way out.
  if (!record) return close();
  core::Ref<combat::CombatManager> battles = getApp().manager<combat::CombatManager>();
  // The end callback captures nothing, so it does not depend on this dialog still existing.
  battles->PlayReplayThen(core::Value(record), [] { app::ViewStack::openBottom(); });
}

void UIWarCityBePowerWait::close() { war::closePopup(*this); }

// Both need registering: fight creates the dialog by kWaitView, which must stay equal to that
// class's kViewName.
void registerUIWarCityBePower() {
  app::registerView<UIWarCityBePower>(UIWarCityBePower::kViewName);
  app::registerView<UIWarCityBePowerWait>(UIWarCityBePowerWait::kViewName);
}

}  // namespace campaignmap
