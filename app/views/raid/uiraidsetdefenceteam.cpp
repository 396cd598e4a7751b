/*
 * Turns the player's teams into a row of cells and keeps for each chosen team a tap stamp, from
 * which redraw works out the visible order. onCreate builds the entries from the stored defence
 * army and hooks record changes to redraw, which renumbers the choice and lets drawCell paint the
 * cells; toggle only edits a stamp and redraws. onSure first clears the positions held at opening,
 * then hands the chosen entries to sendFrom, which sends the next request only after the last one
 * succeeded. While that runs, beforeClose_ freezes the numbers, and alive_ keeps late replies off
 * a view that is gone.
 */
#include "app/views/raid/uiraidsetdefenceteam.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidmessages.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action_interval.hpp"
#include "engine/ui/scroll_view.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace raidview {

using namespace app::nodebits;
using Record = core::Ref<core::HostObject>;

namespace {

// Tags the marker's slide so that slideTo can stop it without touching other actions on the node.
constexpr int kSlideTag = 7301;

double playerId(app::MyApp& app) { return app.manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0); }

void localText(engine::Node* n, const core::Value& v) {
  if (n) app::ViewUtil::SetLocalString(n, core::Args(&v, 1));
}

// Moves a node vertically to an absolute y and keeps its x. A slide still under way is stopped
// first, otherwise two moves would pull the node to different targets.
void slideTo(engine::Node* n, float y) {
  if (!n) return;
  n->stopActionByTag(kSlideTag);
  auto move = engine::MoveTo::create(UIRaidSetDefenceTeam::kSlide, {n->getPosition().x, y});
  move->setTag(kSlideTag);
  n->runAction(move);
}

}  // namespace

UIRaidSetDefenceTeam::~UIRaidSetDefenceTeam() { *alive_ = false; }

// Decides which cells are greyed. raid::teamState settles idle, defending and raiding teams; for
// any other state the root of the team's own status decides, and everything but a raid counts as
// busy.
bool UIRaidSetDefenceTeam::busy(const Record& team) const {
  // A defender is not busy: it may keep or change its place.
  const raid::TeamState s = raid::teamState(*getApp().manager<playerdata::PlayerDataMgr>(), team);
  if (s == raid::TeamState::Idle || s == raid::TeamState::Defending) return false;
  if (s == raid::TeamState::Raiding) return true;
  // A raid status found in neither army is not a march of the player's.
  return team::LogicGlobalDef::RootStatus(app::numberField(team, "status")) != team::LogicGlobalDef::TEAM_STATUS_RAID;
}

void UIRaidSetDefenceTeam::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  // Cleanup can come while something still holds a reference to the view, so the flag drops here
  // as well as in the destructor.
  addHandler(engine::Node::Event::Cleanup, [this] { *alive_ = false; });
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const std::optional<double> army = raid::defenceArmy(data);
  std::vector<Record> defenders;
  // Without a defence army the list stays empty and every team starts unchosen.
  if (army) defenders = raid::defenceTeams(data, *army);
  for (const Record& t : getApp().manager<team::TeamManager>()->GetAllTeams()) {
    Entry e;
    e.data = t;
    const double id = app::numberField(t, "dataId");
    for (const Record& d : defenders)
      if (app::numberField(d, "teamId") == id) {
        const double pos = app::numberField(d, "pos");
        // Opening stamps are tiny fractions that keep the position order: positions 1, 2 and 3
        // give 0.01, 0.02 and 0.03. clock_ ends at the largest, 0.03, so the first tap gets 1.03
        // and ranks behind all current defenders.
        e.selTime = 0.01 * pos;
        // Kept apart from selTime because onSure must clear this position even if the team has
        // been unchosen since.
        e.oldSelPos = pos;
        clock_ = std::max(clock_, *e.selTime);
      }
    teamAry_.push_back(e);
  }

  onTap(bound(*this, "btSure"), [this] { onSure(); });
  onTap(bound(*this, "btClose"), [this] { close(); });
  if (engine::Node* holder = bound(*this, "lyTeamList")) {
    listX_ = holder->getPosition().x;
    const engine::Size size = holder->getContentSize();
    auto make = [this]() -> core::Ref<engine::Node> {
      const core::Value layout(kCellLayout);
      return getApp().createView(app::UIEmptyView::kViewName, core::Args(&layout, 1));
    };
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(make), kCellWidth, size.height, {},
        [this](engine::Node& cell, const core::Value&, int idx) { drawCell(cell, idx); });
    list_->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    holder->addChild(list_);
  }
  redraw();
  // A record change repaints the cells and their busy state only. teamAry_ is filled once, in
  // onCreate, so the player's unsaved choice survives and the set of teams stays that of the
  // opening.
  app::ViewUtil::ListenPlayerDataChange(this, {"dsArmy", "dsArmyteam", "team"},
                                        [this](const core::Value&, const core::Value&) { redraw(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Recomputes busy flags and choice numbers from scratch, so numbers have no gaps. With stamps A
// 0.01, B 0.02 and C 1.02 the numbers are 1, 2, 3; once A is unchosen, B becomes 1 and C becomes
// 2.
void UIRaidSetDefenceTeam::redraw() {
  // sendFrom dereferences selIndex between replies, and record changes may arrive meanwhile.
  // Renumbering then would shift positions halfway through the sequence.
  if (beforeClose_) return;
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < teamAry_.size(); ++i) {
    teamAry_[i].isGray = busy(teamAry_[i].data);
    teamAry_[i].selIndex.reset();
    if (teamAry_[i].selTime) chosen.push_back(i);
  }
  // Sorts indices, not entries: the cells and their tap handlers address teamAry_ by index, so its
  // order must not change. Equal stamps keep list order.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [this](std::size_t a, std::size_t b) { return *teamAry_[a].selTime < *teamAry_[b].selTime; });
  for (std::size_t k = 0; k < chosen.size(); ++k) teamAry_[chosen[k]].selIndex = static_cast<int>(k + 1);
  if (list_) {
    std::vector<core::Value> rows;
    // A row's value is just its index; drawCell ignores it and reads the entry through idx.
    for (std::size_t i = 0; i < teamAry_.size(); ++i) rows.emplace_back(double(i));
    app::TableViewUtil::UpdateData(*list_, std::move(rows));
  }
  if (engine::Node* holder = bound(*this, "lyTeamList")) {
    // Centres a short list within the width of three cells: one team moves right by 330, two by
    // 165, three or more not at all. The shift starts from the stored listX_, so repeated redraws
    // don't add up.
    const float shift = teamAry_.size() == 1 ? kCellWidth : teamAry_.size() == 2 ? kCellWidth / 2 : 0;
    holder->setPosition({listX_ + shift, holder->getPosition().y});
  }
}

// Paints one entry into a cell that may show an earlier draw. That is why missing heroes and
// stacks write empty values instead of being skipped, which would leave old content standing.
void UIRaidSetDefenceTeam::drawCell(engine::Node& cell, int idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= teamAry_.size()) return;
  Entry& e = teamAry_[static_cast<std::size_t>(idx)];
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  engine::Node* sel = bound(cell, "ndSel");
  // Every cell has one layout: the first, fresh cell tells the marker's y.
  if (sel && !selLayoutY_) selLayoutY_ = sel->getPosition().y;
  // The marker's resting y, read before any slide has moved it. Reading it later could return 0
  // from a raised marker, which would then never go back down.
  const float layoutY = selLayoutY_.value_or(0);

  const double heroId = app::numberField(e.data, "heroId");
  const Record hero = heroId > 0 ? data.GetPlayerData("hero", heroId) : nullptr;
  core::Value tmpl;
  if (hero) tmpl = getApp().manager<hero::HeroManager>()->GetHeroTemplate(app::numberField(hero, "tmplId"));
  if (engine::Node* icon = bound(cell, "heroIcon")) {
    engine::Node* clip = app::PortraitUtil::CreateClipping(icon, core::Value("clipping/herohead"));
    if (tmpl.isTable()) app::PortraitUtil::SetHeroHead(clip, core::toDisplayText(app::recordField(tmpl, "icon")));
    if (clip) clip->setVisible(tmpl.isTable());
  }
  if (engine::Node* q = bound(cell, "heroQuality"))
    app::QualityUtil::SetQuality(
        *q, tmpl.isTable() ? std::optional<double>(app::numberField(tmpl, "quality")) : std::nullopt);
  setText(bound(cell, "heroName"), tmpl.isTable() ? core::toDisplayText(app::recordField(tmpl, "name")) : "");
  setText(bound(cell, "heroStarNum"), hero ? core::formatNumber(app::numberField(hero, "star")) : "");
  if (engine::Node* type = bound(cell, "heroType"))
    app::PortraitUtil::SetIcon(
        type, tmpl.isTable() ? core::Value("herotype/" + core::toDisplayText(app::recordField(tmpl, "type")))
                             : core::Value());
  localText(bound(cell, "heroLevel"), core::Value(app::numberField(hero, "level")));

  const double teamId = app::numberField(e.data, "dataId");
  // Sorts the stacks into slots by their pos, 1 to 5 landing at index 0 to 4. Records with an
  // unusable or outlying pos are dropped, and of two with the same pos the later one wins.
  std::array<Record, kStacks> byPos{};
  for (const Record& s : soldier::sortedRecords(data, "teamsoldier", "teamId", teamId))
    if (const std::optional<int> pos = core::wholeIn<int>(s->member("pos")); pos && *pos >= 1 && *pos <= kStacks)
      byPos[static_cast<std::size_t>(*pos - 1)] = s;
  auto& sm = *getApp().manager<soldier::SoldierManager>();
  for (int i = 1; i <= kStacks; ++i) {
    engine::Node* slot = bound(cell, "soldier", i);
    if (!slot) continue;
    const Record& s = byPos[static_cast<std::size_t>(i - 1)];
    const core::Value st = s ? sm.GetSoldierTemplate(app::numberField(s, "tmplId")) : core::Value();
    app::PortraitUtil::SetIcon(
        bound(*slot, "ndIcon"),
        s ? core::Value("head/" + core::toDisplayText(app::recordField(st, "resid"))) : core::Value());
    setText(bound(*slot, "lbAmt"), s ? soldier::amountText(app::numberField(s, "amount")) : "");
  }
  localText(bound(cell, "lbFightPower"), core::Value(sm.GetTeamFightPower(teamId)));

  if (engine::Node* root = bound(cell, "ndRoot")) {
    app::ColorUtil::GrayNode(*root, e.isGray);
    const std::size_t index = static_cast<std::size_t>(idx);
    // Bound anew on each draw so that the tap carries the index of the entry shown now.
    onTap(root, [this, index] { toggle(index); });
  }
  show(bound(cell, "imgBusy"), e.isGray);
  if (e.selIndex && !e.isGray) {
    localText(bound(cell, "lbLocate"), core::Value(double(raid::defenderNumber(*e.selIndex))));
    // The marker is raised only while it lies below 0 and lowered only while above its resting y,
    // so a repaint of a settled cell starts no new slide.
    if (sel && sel->getPosition().y < 0) slideTo(sel, 0);
  } else if (sel && sel->getPosition().y > layoutY) {
    slideTo(sel, layoutY);
  }
}

// Choosing takes a fresh, higher stamp, so a team unchosen and chosen again goes to the end of the
// order and does not regain its old place.
void UIRaidSetDefenceTeam::toggle(std::size_t index) {
  if (index >= teamAry_.size()) return;
  Entry& e = teamAry_[index];
  if (e.selTime) {
    e.selTime.reset();
  } else {
    clock_ += 1;
    e.selTime = clock_;
  }
  redraw();
}

void UIRaidSetDefenceTeam::onSure() {
  const double me = playerId(getApp());
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < teamAry_.size(); ++i) {
    // Each old position is emptied by setting team 0, even if its team stays chosen, as it may
    // move. The whole loop runs before the first new position is sent; clearing later could wipe
    // out one just set. With old positions A 1 and B 2 and only B still chosen, 1 and 2 are
    // cleared, then B is set to 1.
    if (teamAry_[i].oldSelPos) raid::setDefenceTeamUnwaited(me, *teamAry_[i].oldSelPos, 0);
    if (teamAry_[i].selIndex) chosen.push_back(i);
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [this](std::size_t a, std::size_t b) { return *teamAry_[a].selIndex < *teamAry_[b].selIndex; });
  // With nothing chosen, the clearing requests are the whole change.
  if (chosen.empty()) {
    close();
    return;
  }
  // Must be set before the first request, since its effects may already trigger the record
  // listener.
  beforeClose_ = true;
  sendFrom(std::move(chosen), 0);
}

// Sends the entry at `at` and calls itself from the reply with the next one, closing the popup
// after the last. The order is captured by value because this call returns before a reply that
// comes later.
void UIRaidSetDefenceTeam::sendFrom(std::vector<std::size_t> order, std::size_t at) {
  if (at >= order.size()) {
    close();
    return;
  }
  const Entry& e = teamAry_[order[at]];
  std::weak_ptr<bool> alive = alive_;
  // selIndex holds a value here: onSure collected only numbered entries, and redraw no longer
  // resets them.
  raid::setDefenceTeam(playerId(getApp()), double(*e.selIndex), app::numberField(e.data, "dataId"),
                       [this, alive, order, at](const std::string& error) {
                         // The expired pointer covers a destroyed view, the false flag one that
                         // was cleaned up but is still referenced. `this` may be used only after
                         // this test.
                         if (alive.expired() || !*alive.lock()) return;
                         if (!error.empty()) {
                           // A refusal ends the sequence: the popup stays open, and positions
                           // accepted before it remain set.
                           app::toasts().show(app::Localization::GetDescText(error), false);
                           return;
                         }
                         sendFrom(order, at + 1);
                       });
}

void UIRaidSetDefenceTeam::close() { app::SecondaryView::CloseSecondaryView(parent_ ? parent_ : getParent(), this); }

void registerUIRaidSetDefenceTeam() { app::registerView<UIRaidSetDefenceTeam>(UIRaidSetDefenceTeam::kViewName); }

}  // namespace raidview
