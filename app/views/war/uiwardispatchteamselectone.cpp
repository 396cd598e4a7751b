/*
 * Lists the teams able to attack one roadblock, keeps exactly one of them chosen while the list is
 * not empty, and sends the attack request. Creation fills the inherited entries once from the
 * path-break rules; chosen is a place in that list, shared by the cards, the taps and the request.
 * A successful reply closes the dialog, while an error is shown and leaves it open for another
 * try.
 */
#include "app/views/war/uiwardispatchteamselectone.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/pathbreakrules.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/dispatchcard.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

void UIWarDispatchTeamSelectOne::onCreate(core::Args args) {
  bindFrame(args);
  pathBreakTmpl = core::arg(args, 1);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double player = data.m_nPlayerID.numberOr(0);
  // The rules have already left out teams that cannot go, so each entry is added with isGray
  // false.
  for (const campaignmap::PathBreakTeam& t : campaignmap::teamsForPathBreak(
           data, player, getApp().manager<team::TeamManager>()->GetAllTeams(), pathBreakTmpl))
    entries.push_back(core::Value(core::Table::map({{core::Value("data"), core::Value(t.team)},
                                                    {core::Value("warArmy"), core::Value(t.army)},
                                                    {core::Value("isGray"), core::Value(false)}})));
  if (!entries.empty()) chosen = 0;
  buildList(
      UIWarDispatchTeamNodePathBreak::kViewName,
      [this](engine::Node& cell, const core::Value& row, int idx) {
        if (auto* card = dynamic_cast<UIWarDispatchTeamNodePathBreak*>(&cell))
          card->onUpdate(row, chosen && *chosen == static_cast<std::size_t>(idx));
      },
      [this](const core::Value&, int idx, engine::Node&) {
        // choose takes a place counted from 0, so tap number 3 selects entry 2. Numbers below 1
        // are dropped, because the subtraction would otherwise wrap to a huge unsigned value.
        if (idx >= 1) choose(static_cast<std::size_t>(idx - 1));
      });
  onClick(bound(*this, "btDispatch"), [this] { onDispatch(); });
  reload();
  open();
}

// A place outside the list or the one already chosen changes nothing and skips the redraw. The
// choice can be moved but not cleared.
void UIWarDispatchTeamSelectOne::choose(std::size_t index) {
  if (index >= entries.size() || (chosen && *chosen == index)) return;
  chosen = index;
  reload();
}

// Does nothing when the list was empty, since then no entry was ever chosen.
void UIWarDispatchTeamSelectOne::onDispatch() {
  if (!chosen || *chosen >= entries.size()) return;
  const core::Value team = app::recordField(entries[*chosen], "data");
  auto msg = native::QelNetMsg::create();
  // The type goes first and the numbers follow in the order of the request: player, team, road
  // key.
  msg->WriteType(native::MSG_TAG::War_PathBreakClear);
  msg->WriteNumber(getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0));
  msg->WriteNumber(app::numberField(team, "dataId"));
  msg->WriteNumber(app::numberField(pathBreakTmpl, "tmplKey"));
  auto reply = app::errorTextReply([this](const std::string& error) {
    // An empty error text means success.
    if (error.empty()) return close();
    app::toasts().show(app::Localization::GetDescText(error), false);
  });
  app::MessageDelegate::SendMsg(msg, true, core::Value(app::ViewUtil::SafeAckFunc(this, reply)));
}

// The registered name ends in "pathbreak" and differs from the class name, so the dialog must be
// created through kViewName or that exact string.
void registerUIWarDispatchTeamSelectOne() {
  app::registerView<UIWarDispatchTeamSelectOne>(UIWarDispatchTeamSelectOne::kViewName);
}

}  // namespace war
