/*
 * Shows the player's teams beside a city's defenders, lets the player reorder their own by
 * dragging, and sends the challenge. onCreate fills two maps keyed by slot, resetTeamData turns
 * them into one new card per holder, and registerTouch then wires the player's cards; that order
 * must hold because the listeners sit on the cards. A drag runs through touch to changeTeamPos,
 * which sends the swap and applies it locally through swapLocal, and that rebuilds cards and
 * listeners. The challenge names the player and the city but no team order, since each swap was
 * already sent.
 */
#include "app/views/combat/prepare/uipreparemanypeople.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/prepare/prepareutil.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatprepare {

namespace {

constexpr core::LogDomain kLog("combat");

using app::nodebits::bound;
using app::nodebits::show;
using combat::records::field;
using combat::records::listOf;
using combat::records::number;
using soldier::num;

constexpr int kMaxCells = 8;
// Upper bound of the search in holders(), not the number of slots; the layout decides how many
// there are.
constexpr int kMaxHolders = 10;

// Collects the numbered nodes that exist. Missing numbers are skipped, so index + 1 equals the
// number in the name as long as the layout counts from 1 without a gap.
std::vector<engine::Node*> holders(engine::Node& view, const char* name) {
  std::vector<engine::Node*> out;
  for (int i = 1; i <= kMaxHolders; ++i)
    if (engine::Node* n = bound(view, name, i)) out.push_back(n);
  return out;
}

// Hit test in the area's own space, edges included. A missing area is never hit.
bool inside(engine::Node* area, engine::Vec2 world) {
  if (!area) return false;
  const engine::Vec2 p = area->convertToNodeSpace(world);
  const engine::Size s = area->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

}  // namespace

// ---- a card ----

void UIPrepareManyPeopleNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

engine::Node* UIPrepareManyPeopleNode::GetTouchNode() { return bound(*this, "bgContainer"); }

void UIPrepareManyPeopleNode::drawCell(int j, const std::optional<core::Value>& stack, double star) {
  engine::Node* holder = bound(*this, "nodeSoldier", j);
  if (!holder) return;
  show(holder, stack.has_value());
  if (!stack) return;
  // The stack's own amount goes in where UISinglePrepare passes the hero's command, so the amount
  // is measured against itself.
  if (soldier::UITeamSoldier* cell = widgets_.cell(holder))
    cell->Update(*stack, num(*stack, "amount"), true, core::Value(star), core::Value());
}

// Fills the card from one of three record shapes chosen by kind. A nil team hides the content node
// and leaves the rest as it was; the card itself stays and can still be a drop target.
void UIPrepareManyPeopleNode::onUpdate(const core::Value& team, int kind) {
  engine::Node* content = bound(*this, "node");
  show(content, !team.isNil());
  if (team.isNil()) return;
  engine::Node* head = bound(*this, "heroHead");
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (kind == kGarrison) {
    widgets_.head(head, heroDisplay(team));
    // One stack per deploy slot, the later one winning, in slot order.
    std::map<double, core::Value> bySort;
    for (const core::Value& s : listOf(field(team, "soldiers"))) bySort[number(s, "sort")] = s;
    // Cells are packed from the left in ascending sort order: sorts 2, 5 and 7 land in cells 1, 2
    // and 3. Stacks beyond kMaxCells are dropped.
    int j = 1;
    for (const auto& [sort, s] : bySort) {
      if (j > kMaxCells) break;
      const core::Value st = stackOf(s);
      drawCell(j++, st, number(st, "star"));
    }
    return;
  }
  if (kind == kCastellan) {
    widgets_.head(head, heroRecord(num(team, "heroTmplId"), num(team, "heroLevel"), num(team, "heroStar")));
    const std::vector<Record> rows =
        soldier::sortedRecords(data, "warcastellanteamsoldier", "teamId", num(team, "dataId"));
    // Here pos names the cell directly, so gaps stay: stacks at pos 1 and 3 leave cell 2 hidden.
    // With two rows on one pos the later row wins.
    for (int j = 1; j <= kMaxCells; ++j) {
      std::optional<core::Value> stack;
      for (const Record& r : rows)
        if (num(core::Value(r), "pos") == j) stack = core::Value(r);
      drawCell(j, stack, stack ? num(*stack, "star") : 0);
    }
    return;
  }
  const Record hero = heroOfTeam(getApp(), team);
  if (hero) widgets_.head(head, core::Value(hero));
  // A team without a hero record hides the head instead of leaving the layout's picture there.
  show(head, hero != nullptr);
  if (hero) {
    core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
    const core::Value tmpl = heroes ? heroes->GetHeroTemplate(num(core::Value(hero), "tmplId")) : core::Value();
    app::nodebits::setText(bound(*this, "heroName"), core::toDisplayText(app::recordField(tmpl, "name")));
  }
  const std::vector<Record> rows = soldier::sortedRecords(data, "teamsoldier", "teamId", num(team, "dataId"));
  for (int j = 1; j <= kMaxCells; ++j) {
    std::optional<core::Value> stack;
    double star = 0;
    for (const Record& r : rows) {
      if (num(core::Value(r), "pos") != j) continue;
      // A kind the player no longer owns is not shown.
      if (const Record mine = ownSoldier(getApp(), num(core::Value(r), "tmplId"))) {
        stack = core::Value(r);
        // The star comes from the player's own record of that soldier kind, not from the team's
        // stack; the amount still comes from the stack.
        star = num(core::Value(mine), "star");
      }
    }
    drawCell(j, stack, star);
  }
}

// ---- the popup ----

void UIPrepareManyPeople::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  heroData_ = core::arg(args, 1);
  cityId_ = core::arg(args, 2).numberOr(0);
  // The number doubles as the card kind of the right column: 1 matches kGarrison and 2 matches
  // kCastellan, and resetTeamData passes it on unchanged.
  ntype_ = core::wholeOr<int>(core::arg(args, 3), 1);
  backFunc_ = core::arg(args, 4);
  left_ = holders(*this, "leftNode");
  right_ = holders(*this, "rightNode");

  // Keyed by pos, the slot number. The fallback key 0 is never drawn, because slots start at 1.
  for (const Record& t : teamsByPos(getApp()))
    selfTeamData[core::wholeOr(num(core::Value(t), "pos"), 0)] = core::Value(t);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (ntype_ == 1) {
    core::Ref<campaignmap::CampaignMapMgr> campaign = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
    core::Ref<combatteam::CombatTeamMgr> teams = getApp().managerIfAny<combatteam::CombatTeamMgr>();
    combat::CombatManager* mgr = getApp().manager<combat::CombatManager>().get();
    const Record wartime = data.GetPlayerDataOne("wartime");
    const double oreLevel = wartime ? num(core::Value(wartime), "oreLevel") : 0;
    const std::vector<core::Value> garrison =
        campaign ? listOf(campaign->GetWarCityArmyTmpl(cityId_)) : std::vector<core::Value>{};
    int slot = 0;
    // Each entry stands for amount copies of one template, spread over consecutive slots up to
    // kMaxDefenders. Entries of team 7 twice and team 9 twice give slots 1 and 2 to team 7 and
    // slot 3 to team 9; the second copy of 9 is dropped.
    for (const core::Value& entry : garrison) {
      const double teamId = number(entry, "teamId");
      for (double n = 0; n < number(entry, "amount") && slot < kMaxDefenders; ++n) {
        core::Value info = teams ? teams->GetTeamInfoByTmpl(core::Value(teamId)) : core::Value();
        // Counted before the template is checked, so a template that yields no table leaves its
        // slot empty and the following teams do not move up.
        ++slot;
        if (!info.isTable()) continue;
        // Applied before the team is stored, with the ore level of the player's wartime record, or
        // 0 without such a record.
        if (mgr) mgr->ApplyPlayerLvMonster(info, teamId, oreLevel);
        armyTeamData[slot] = info;
      }
      if (slot >= kMaxDefenders) break;
    }
  } else {
    auto filter = core::Table::map({{core::Value("cityId"), core::Value(cityId_)}});
    // Two steps: the city leads to its castellan record, and that record's dataId leads to the
    // teams. Without a castellan the map stays empty and the right column shows empty cards.
    if (const Record castellan = data.GetPlayerDataOne("warcastellan", filter.get()))
      for (const Record& t :
           soldier::sortedRecords(data, "warcastellanteam", "castellanId", num(core::Value(castellan), "dataId")))
        armyTeamData[core::wholeOr(num(core::Value(t), "teamPos"), 0)] = core::Value(t);
  }
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btClose"), [this] { close(); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnCancel"), [this] { close(); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnCombat"), [this] { sendChallenge(); });
  // Cards first, then touches: registerTouch looks the cards up and reads their teamData.
  resetTeamData();
  registerTouch();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Slots count from 1 and the columns from 0. Gives null for a slot outside the column and for a
// holder whose card could not be made.
UIPrepareManyPeopleNode* UIPrepareManyPeople::card(bool own, int slot) const {
  const std::vector<engine::Node*>& column = own ? left_ : right_;
  if (slot < 1 || static_cast<std::size_t>(slot) > column.size()) return nullptr;
  auto it = cards_.find(column[static_cast<std::size_t>(slot - 1)]);
  return it == cards_.end() ? nullptr : it->second.get();
}

// Replaces the cards of both columns by new ones. The touch listeners go with the old cards, so a
// caller that wants dragging must run registerTouch afterwards, as onCreate and swapLocal do.
void UIPrepareManyPeople::resetTeamData() {
  auto remake = [this](engine::Node* holder, const core::Value& team, int kind, bool own) {
    // The old card leaves the holder before the new one is added, otherwise both would be drawn on
    // top of each other.
    if (auto it = cards_.find(holder); it != cards_.end()) {
      it->second->removeFromParent();
      cards_.erase(it);
    }
    core::Ref<app::ViewBase> v = getApp().createView(UIPrepareManyPeopleNode::kViewName);
    core::Ref<UIPrepareManyPeopleNode> c(dynamic_cast<UIPrepareManyPeopleNode*>(v.get()));
    if (!c) return;
    holder->addChild(c);
    // Defender cards keep a nil teamData; dragging reads it for the player's own cards.
    if (own) c->teamData = team;
    c->onUpdate(team, kind);
    cards_[holder] = c;
  };
  auto entry = [](const std::map<int, core::Value>& m, int slot) {
    auto it = m.find(slot);
    return it == m.end() ? core::Value() : it->second;
  };
  for (std::size_t i = 0; i < left_.size(); ++i)
    remake(left_[i], entry(selfTeamData, static_cast<int>(i + 1)), UIPrepareManyPeopleNode::kOwn, true);
  // Holders without an entry in the map still get a card, with a nil team that onUpdate shows as
  // empty.
  for (std::size_t j = 0; j < right_.size(); ++j)
    remake(right_[j], entry(armyTeamData, static_cast<int>(j + 1)), ntype_, false);
}

void UIPrepareManyPeople::registerTouch() {
  for (int i = 1; i <= ownSlots(); ++i) {
    UIPrepareManyPeopleNode* c = card(true, i);
    auto* area = c ? dynamic_cast<engine::ui::Widget*>(c->GetTouchNode()) : nullptr;
    // An empty slot cannot be picked up, but touch still accepts it as a target, so a team can be
    // moved into it.
    if (!area || c->teamData.isNil()) continue;
    area->setTouchEnabled(true);
    area->setSwallowTouches(true);
    // The listener keeps the slot number rather than the card; touch looks the current card up
    // again on each event.
    area->addTouchEventListener([this, i](engine::ui::Widget* w, engine::ui::TouchEventType type) {
      using T = engine::ui::TouchEventType;
      if (type == T::Began) touch(i, Began, w->getTouchBeganPosition());
      if (type == T::Moved) touch(i, Moved, w->getTouchMovePosition());
      // A cancelled touch has no end point of its own, so the last moved point is used and the
      // drag is still brought to an end.
      if (type == T::Ended || type == T::Canceled)
        touch(i, Ended, type == T::Ended ? w->getTouchEndPosition() : w->getTouchMovePosition());
    });
  }
}

// Small state machine for one touch: Began makes it a candidate, a long enough move turns it into
// a drag, and Ended drops the team or puts it back. Points are in world space.
void UIPrepareManyPeople::touch(int slot, int phase, engine::Vec2 p) {
  UIPrepareManyPeopleNode* own = card(true, slot);
  if (!own) return;
  if (phase == Began) {
    candidate_ = true;
    dragging_ = false;
    down_ = p;
    return;
  }
  if (phase == Moved) {
    // The distance is measured from the touch-down point and must exceed kDragDistance. From (100,
    // 100), a move to (112, 116) is exactly 20 and no drag yet; (113, 116) is about 20.6 and
    // starts one.
    if (candidate_ && std::hypot(p.x - down_.x, p.y - down_.y) > kDragDistance) {
      candidate_ = false;
      dragging_ = true;
    }
    if (!dragging_) return;
    // The floating copy is made on the first drag move and reused for later ones. The card in the
    // slot is hidden meanwhile, so the team is seen once.
    if (!dragNode_) {
      core::Ref<app::ViewBase> v = getApp().createView(UIPrepareManyPeopleNode::kViewName);
      dragNode_ = core::Ref<UIPrepareManyPeopleNode>(dynamic_cast<UIPrepareManyPeopleNode*>(v.get()));
      if (!dragNode_) return;
      addChild(dragNode_, 100);
      dragNode_->onUpdate(own->teamData, UIPrepareManyPeopleNode::kOwn);
      own->setVisible(false);
    }
    dragNode_->setPosition(convertToNodeSpace(p));
    return;
  }
  candidate_ = false;
  // Reads and clears the flag in one step. A release that never became a drag ends here, with
  // nothing hidden or moved.
  if (!std::exchange(dragging_, false)) return;
  int target = 0;
  // The hidden card is tested too, so a drop on the starting slot finds that slot itself and
  // counts as no move. The first slot hit wins.
  for (int j = 1; j <= ownSlots() && !target; ++j)
    if (UIPrepareManyPeopleNode* c = card(true, j); c && inside(c->GetTouchNode(), p)) target = j;
  if (dragNode_) {
    dragNode_->removeFromParent();
    dragNode_ = nullptr;
  }
  // A swap rebuilds the cards, which brings the hidden one back as a new card; without a swap it
  // has to be shown again by hand.
  if (target && target != slot)
    changeTeamPos(slot, target);
  else
    own->setVisible(true);
}

// Exchanges two slots on screen and in selfTeamData, without the server. Applied twice in a row
// with the same pair it restores the line-up, which is how a refusal is undone.
void UIPrepareManyPeople::swapLocal(int a, int b) {
  core::Value first = selfTeamData.count(a) ? selfTeamData[a] : core::Value();
  core::Value second = selfTeamData.count(b) ? selfTeamData[b] : core::Value();
  selfTeamData.erase(a);
  selfTeamData.erase(b);
  // Nil is never stored, so an empty slot is a missing key. Moving the team of slot 1 to an empty
  // slot 3 leaves no entry for 1 and the team under 3.
  if (!second.isNil()) selfTeamData[a] = second;
  if (!first.isNil()) selfTeamData[b] = first;
  resetTeamData();
  registerTouch();
}

// Sends the swap and shows it at once, without waiting for the answer.
void UIPrepareManyPeople::changeTeamPos(int fromPos, int toPos) {
  auto msg = native::QelNetMsg::create();
  msg->WriteType(native::MSG_TAG::Team_Swap);
  msg->WriteNumber(fromPos);
  msg->WriteNumber(toPos);
  // A refused swap is undone on screen, its text as a toast.
  core::Value reply(app::ViewUtil::SafeAckFunc(this, core::function([this, fromPos, toPos](core::Args a) {
                                                 native::ReplyReader r(a);
                                                 const std::string error = r.text();
                                                 // Only a refusal undoes the swap; a reply that does not read is none.
                                                 if (!r.ok())
                                                   kLog.error("the team swap reply is refused: %s", r.error().c_str());
                                                 // An empty text means the server accepted, and the
                                                 // line-up already on screen stands.
                                                 if (!r.ok() || error.empty()) return core::Value();
                                                 if (app::hasService<app::Toasts>()) app::toasts().show(error, false);
                                                 swapLocal(fromPos, toPos);
                                                 return core::Value();
                                               })));
  app::MessageDelegate::SendMsg(msg, false, reply);
  swapLocal(fromPos, toPos);
}

// Sends the fight request without a reply handler, puts up the waiting view, tells the caller and
// closes, in that order.
void UIPrepareManyPeople::sendChallenge() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto msg = native::QelNetMsg::create();
  msg->WriteType(native::MSG_TAG::War_CastellanFight);
  msg->Write(data.m_nPlayerID);
  msg->WriteNumber(cityId_);
  app::MessageDelegate::SendMsg(msg);
  // The waiting view is given the running scene as its first argument and not this popup, which
  // closes at the end of the method.
  engine::Node* scene = engine::Director::instance().getRunningScene();
  const core::Value nothing(core::function([](core::Args) { return core::Value(); }));
  const core::Value a[] = {scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value(), heroData_,
                           core::Value(1), nothing, nothing};
  core::Ref<app::ViewBase> wait = getApp().createView(kWaitView, core::Args(a, 5));
  // The campaign manager receives the waiting view, provided both exist.
  if (core::Ref<campaignmap::CampaignMapMgr> campaign = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
      campaign && wait)
    campaign->SetFightWaitView(core::Value(core::Ref<core::HostObject>(wait)));
  if (backFunc_.isCallable()) backFunc_.asCallable().call({});
  close();
}

// Falls back to the actual parent node when no parent was passed in.
void UIPrepareManyPeople::close() { app::SecondaryView::CloseSecondaryView(parent_ ? parent_ : getParent(), this); }

// Both names are needed: the popup creates its cards by view name through createView.
void registerUIPrepareManyPeople() {
  app::registerView<UIPrepareManyPeopleNode>(UIPrepareManyPeopleNode::kViewName);
  app::registerView<UIPrepareManyPeople>(UIPrepareManyPeople::kViewName);
}

}  // namespace combatprepare
