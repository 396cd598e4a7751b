// The team page's edits: the drag and tap gestures on slots and reserve
// entries, and add, remove and change on the working copy with their
// requests.

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/team/uiteampage.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using app::nodebits::bound;
using soldier::num;

namespace {

constexpr const char* kHint = "hint.hintsoldier";
constexpr int kLeft = 1;
constexpr int kRight = 2;

void refuse(const char* text) { app::toasts().show(app::Localization::GetDescText(text), false); }

// Gives null for a null node as well as for a node that is no widget, so one test at the caller
// covers both.
engine::ui::Widget* area(engine::Node* n) { return dynamic_cast<engine::ui::Widget*>(n); }

}  // namespace

// Ties each listener to a slot or place number, not to the soldier shown there. The handlers read
// the widget's data when the touch happens, so redraws and page changes need no new registration.
void UITeamPage::registerTouch() {
  for (int i = 1; i <= kSlots; ++i) {
    UITeamSoldier* w = slotWidget(i);
    engine::ui::Widget* a = w ? area(w->GetTouchNode()) : nullptr;
    if (!a) continue;
    a->setTouchEnabled(true);
    a->setSwallowTouches(true);
    a->addTouchEventListener(
        [this, i](engine::ui::Widget* sender, engine::ui::TouchEventType type) { onSlotTouch(i, *sender, type); });
  }
  if (!viewHomeSoldier_) return;
  for (int i = 1; i <= UIHomeSoldierList::kPerPage; ++i) {
    UIHomeSoldier* n = viewHomeSoldier_->nodeAt(i);
    engine::ui::Widget* a = n ? area(n->GetTouchNode()) : nullptr;
    if (!a) continue;
    a->setTouchEnabled(true);
    a->setSwallowTouches(true);
    a->addTouchEventListener(
        [this, i](engine::ui::Widget* sender, engine::ui::TouchEventType type) { onReserveTouch(i, *sender, type); });
  }
}

// The slot under a point in world coordinates, or 0 for none. A slot counts while its lock is
// hidden, and UpdateTeam hides the lock of filled slots too, so an occupied slot is a valid drop
// target.
int UITeamPage::openSlotAt(engine::Vec2 world) {
  for (int p = 1; p <= kSlots; ++p) {
    engine::Node* lock = bound(*this, "imgLock", p);
    UITeamSoldier* w = slotWidget(p);
    engine::ui::Widget* a = w ? area(w->GetTouchNode()) : nullptr;
    if (a && !(lock && lock->isVisible()) && a->hitTest(world)) return p;
  }
  return 0;
}

// With no slot under the point, over is 0, which matches no p, and all highlights go out.
void UITeamPage::showHighlights(engine::Vec2 world) {
  const int over = openSlotAt(world);
  for (int p = 1; p <= kSlots; ++p)
    if (engine::Node* hl = bound(*this, "imageHighlight", p)) hl->setVisible(p == over);
}

void UITeamPage::hideHighlights() {
  for (int p = 1; p <= kSlots; ++p)
    if (engine::Node* hl = bound(*this, "imageHighlight", p)) hl->setVisible(false);
}

// Can be called with no drag image present. Drags from the reserve pass 0, for which slotWidget
// gives null, so no slot is shown.
void UITeamPage::dropDragImage(int fromSlot) {
  if (dragNode_) dragNode_->removeFromParent();
  dragNode_ = nullptr;
  if (UITeamSoldier* w = slotWidget(fromSlot)) w->setVisible(true);
  hideHighlights();
}

bool UITeamPage::followDrag(Gesture& g, engine::Vec2 at, int fromSlot) {
  // The finger has to travel more than kDragStart: an offset of (6, 8) is exactly 10 and still a
  // tap, (8, 8) is about 11.3 and starts a drag. The change is one-way, so moving back to the
  // start does not make it a tap again.
  if (g.tap && std::hypot(at.x - g.start.x, at.y - g.start.y) > kDragStart) {
    g.tap = false;
    g.drag = true;
  }
  if (!g.drag) return false;
  // Checked on every move, as the team's status can change during the drag. Both flags are false
  // afterwards, so the rest of this touch is ignored until the next Began.
  if (rootStatus() != LogicGlobalDef::TEAM_STATUS_IDLE) {
    refuse(kBusy);
    g.drag = false;
    // The drag ends whole: no image left over, the slot shows again.
    dropDragImage(fromSlot);
    return false;
  }
  return true;
}

// Needs dragNode_ to be set. The image is a child of the page, so the touch point is converted to
// page coordinates, then shifted by half the image size; the highlights take the world point.
void UITeamPage::placeDragImage(engine::Vec2 at) {
  const engine::Size size = dragNode_->getContentSize();
  const engine::Vec2 local = convertToNodeSpace(at);
  dragNode_->setPosition({local.x - size.width / 2, local.y - size.height / 2});
  showHighlights(at);
}

// One touch runs from Began, which arms a tap, through Moved, which may turn it into a drag, to
// the end, where a drag moves or removes the stack and a tap opens the hint.
void UITeamPage::onSlotTouch(int slot, engine::ui::Widget& a, engine::ui::TouchEventType type) {
  using T = engine::ui::TouchEventType;
  UITeamSoldier* w = slotWidget(slot);
  if (!w) return;
  w->StopAnimation();
  Gesture& g = slotGesture_[static_cast<std::size_t>(slot - 1)];
  if (type == T::Began) {
    g = {true, false, a.getTouchBeganPosition()};
    return;
  }
  if (type == T::Moved) {
    const engine::Vec2 at = a.getTouchMovePosition();
    if (!followDrag(g, at, slot)) return;
    // The image is made on the first move that counts as a drag, from the data of the slot's own
    // widget, which is hidden in exchange so that the stack appears to be lifted.
    if (!dragNode_) {
      auto img = getApp().createView(UITeamSoldier::kViewName);
      if (auto* tile = dynamic_cast<UITeamSoldier*>(img.get()))
        tile->Update(w->teamSoldierData(), w->maxSoldier(), false, w->heroData());
      addChild(img);
      dragNode_ = img;
      w->setVisible(false);
    }
    placeDragImage(at);
    return;
  }
  // Ended or cancelled.
  if (g.drag) {
    g.drag = false;
    const engine::Vec2 end = a.getTouchEndPosition();
    const int target = openSlotAt(end);
    if (target) slotWidget(target)->StopAnimation();
    // The stack's data is read before the edits below change anything; removeSoldier needs its
    // position, kind and amount.
    const core::Value data = w->teamSoldierData();
    // dropDragImage isn't used here because it would show the old slot again. Unless the stack is
    // dropped on its own slot, the widget stays hidden until UpdateTeam sets its visibility from
    // the stacks.
    if (dragNode_) dragNode_->removeFromParent();
    dragNode_ = nullptr;
    hideHighlights();
    if (target == slot) {
      w->setVisible(true);
    } else if (target) {
      changeSoldier(slot, target);
    } else {
      // A drop on no open slot, locked ones included, sends the stack back to the reserve.
      removeSoldier({num(data, "pos"), num(data, "tmplId"), num(data, "level"), num(data, "amount")});
    }
    return;
  }
  if (g.tap && type == T::Ended) {
    g.tap = false;
    const bool all = w->isVisible() && bound(*w, "nodeLvUp") && bound(*w, "nodeLvUp")->isVisible();
    // The hint opens to the right of slot 1 and to the left of the other slots.
    openHint(w->teamSoldierData(), a, slot != 1, all, heroOf(team()));
  }
  g.tap = false;
}

// Follows the same steps as onSlotTouch, except that the reserve entry stays visible while its
// image is dragged, and a drop outside the open slots changes nothing.
void UITeamPage::onReserveTouch(int place, engine::ui::Widget& a, engine::ui::TouchEventType type) {
  using T = engine::ui::TouchEventType;
  UIHomeSoldier* n = viewHomeSoldier_ ? viewHomeSoldier_->nodeAt(place) : nullptr;
  if (!n) return;
  Gesture& g = reserveGesture_[static_cast<std::size_t>(place - 1)];
  if (type == T::Began) {
    g = {true, false, a.getTouchBeganPosition()};
    return;
  }
  if (type == T::Moved) {
    const engine::Vec2 at = a.getTouchMovePosition();
    if (!followDrag(g, at, 0)) return;
    if (!dragNode_) {
      auto img = getApp().createView(UIHomeSoldier::kViewName);
      if (auto* r = dynamic_cast<UIHomeSoldier*>(img.get())) r->Update(n->homeSoldierData(), n->heroData());
      addChild(img);
      dragNode_ = img;
    }
    placeDragImage(at);
    return;
  }
  if (g.drag) {
    g.drag = false;
    const int target = openSlotAt(a.getTouchEndPosition());
    // Taken before the drag image goes and addSoldier edits the reserve, so the add works on the
    // entry that was picked up.
    const core::Value entry = n->homeSoldierData();
    dropDragImage(0);
    if (target) addSoldier(entry, target);
    return;
  }
  if (g.tap && type == T::Ended) {
    g.tap = false;
    const bool all = bound(*n, "nodeLvUp") && bound(*n, "nodeLvUp")->isVisible();
    // Places 1, 2, 7 and 8 open the hint on their right side, the others on their left.
    const bool right = place == 1 || place == 2 || place == 7 || place == 8;
    const core::Value t = team();
    openHint(n->homeSoldierData(), a, !right, all, t.isNil() ? core::Value() : heroOf(t));
  }
  g.tap = false;
}

void UITeamPage::openHint(const core::Value& entry, engine::Node& a, bool leftSide, bool allButtons,
                          const core::Value& hero) {
  if (!app::hasService<app::SceneViews>()) return;
  const engine::Rect box = a.getBoundingBox();
  engine::Node* parent = a.getParent();
  // The bounding box is in the parent's coordinates, so the parent converts the point. For a box
  // from x 100 to 180, with minY 40 and height 60, the anchor is (100, 70) on the left or (180,
  // 70) on the right.
  const engine::Vec2 edge =
      parent ? parent->convertToWorldSpace({leftSide ? box.minX() : box.maxX(), box.minY() + box.size.height / 2})
             : engine::Vec2{0, 0};
  const core::Value args[] = {entry, core::Value(false), core::Value(1), core::Value(allButtons ? 1 : 0), hero};
  app::sceneViews().showHint(kHint, core::Args(args, 5), edge.x, edge.y, leftSide ? kLeft : kRight, std::nullopt);
}

void UITeamPage::editDone(bool redrawTeam) {
  // Lowered before the redraws, because they rebuild the copy just when the count is 0. With two
  // edits out, the first reply goes from 2 to 1 and keeps the copy; the second reaches 0 and
  // reloads it from the mirror.
  LockData = std::max(0, LockData - 1);
  if (redrawTeam) UpdateTeam();
  onUpdate();
}

// Callers edit the copy first and then call this with the request number and its fields.
// redrawTeam tells whether the reply also redraws the slots or just the reserve.
void UITeamPage::sendEdit(int number, std::vector<core::Value> fields, bool redrawTeam) {
  // Raised before the send, since a drop notice can come back within that call. Raised afterwards,
  // the count would go from 0 to 0 and then up to 1, with no reply left to lower it.
  ++LockData;
  // The reply and the drop notice share one spent-after-use call, which
  // does nothing once the page is gone.
  auto onReply = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this, redrawTeam] { editDone(redrawTeam); }));
  // A dropped edit always redraws the team too: the copy already shows the change, and the slots
  // have to return to the mirror's state.
  auto onDrop = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { editDone(true); }));
  // Whichever of reply and drop comes first sets the flag, and the other does nothing. Counting
  // one edit down twice would let the copy be rebuilt while another edit is still out.
  auto spent = std::make_shared<bool>(false);
  core::Value reply(core::function([onReply, spent](core::Args) {
    if (!*spent) {
      *spent = true;
      onReply();
    }
    return core::Value();
  }));
  app::MessageDelegate::SendSimpleWaitingMsg(number, core::Args(fields.data(), fields.size()), false, reply,
                                             [onDrop, spent](app::MessageDelegate::Drop) {
                                               if (!*spent) {
                                                 *spent = true;
                                                 onDrop();
                                               }
                                             });
}

// Puts a reserve kind into slot t, as a top-up if the same kind stands there, otherwise as a new
// stack that sends the old one back. All refusals come before the first change to the stacks or
// reserve, so a refused add sends nothing.
void UITeamPage::addSoldier(const core::Value& entry, int t) {
  if (entry.isNil()) return refuse("兵种数量不足");
  const double tmplId = num(entry, "tmplId");
  const double level = num(entry, "level");
  const std::string key = reserveKey(tmplId, level);
  const core::Value cur = team();
  auto reserve = tempHomeSoldiers_.find(key);
  if (cur.isNil() || reserve == tempHomeSoldiers_.end()) return refuse("尚未添加英雄");
  soldier::SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const auto isRare = [&sm](double id) {
    return num(sm.GetSoldierTemplate(id), "race") == soldier::SoldierManager::SpRace;
  };
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  std::optional<double> rareLimit;
  // Stays unset for a common kind, which skips the rare count and its limit altogether.
  if (isRare(tmplId) && city) rareLimit = city->GetSpRaceLimit();
  // A team without an entry in the copy (made while edits were in flight)
  // counts as empty.
  auto& stacks = tempTeamSoldiers_[m_nTeamIdx];
  int kinds = 0, rare = 0;
  for (const auto& [slot, s] : stacks) {
    // Both checks come before the target slot is skipped, so dropping level 5 of a template on its
    // level 4 stack is refused too, not treated as a replacement. Together they keep at most one
    // stack per template in a team.
    if (s.tmplId == tmplId && s.level != level) return refuse("队伍中有同类型不同等级的兵");
    if (s.tmplId == tmplId && slot != t) return refuse("队伍已经满了");
    // The target's stack is topped up or replaced, so it takes up no extra kind. With a limit of 3
    // and three stacks, a new kind dropped on one of them counts 2 and passes; dropped on an empty
    // slot it counts 3 and is refused.
    if (slot == t) continue;
    ++kinds;
    if (rareLimit && s.tmplId != tmplId && isRare(s.tmplId)) ++rare;
  }
  if (rareLimit && rare >= *rareLimit) return refuse("您可上阵的稀有兵种种类已满，请提升校场等级");
  const double limit = city ? city->GetTeamSoldierTmplLimit() : 0;
  if (kinds >= limit) return refuse("您可上阵的兵种种类已满，请提升校场等级");
  const double cap = soldierCap(cur);
  auto at = stacks.find(t);
  // Comparing templates is enough, as the loop above has already refused a different level.
  const bool topUp = at != stacks.end() && at->second.tmplId == tmplId;
  if (topUp && at->second.amount >= cap) return refuse("无法再带更多的这个兵种了");

  // The copy changes before the send: a request the delegate refuses at
  // once is answered (by its drop notice) with the copy already edited.
  ReserveEntry& r = reserve->second;
  if (topUp) {
    // With a cap of 100, a stack of 80 and 50 in reserve, 20 move: the stack becomes 100 and 30
    // stay in reserve.
    const double moved = std::min(r.amount, cap - at->second.amount);
    at->second.amount += moved;
    r.amount -= moved;
  } else {
    if (at != stacks.end()) {
      // Copied because the erase destroys the stack, and its soldiers still have to be returned to
      // the reserve.
      const StackEntry old = at->second;
      stacks.erase(at);
      // An old stack with no soldiers creates no reserve entry of its own, so the list gets no
      // tile with an amount of 0.
      if (old.amount > 0 || tempHomeSoldiers_.count(reserveKey(old.tmplId, old.level))) {
        ReserveEntry& back = tempHomeSoldiers_[reserveKey(old.tmplId, old.level)];
        back.tmplId = old.tmplId;
        back.level = old.level;
        back.amount += old.amount;
      }
    }
    // The old stack may have gone back into the same map: look again.
    ReserveEntry& from = tempHomeSoldiers_[key];
    const double moved = std::min(from.amount, cap);
    stacks[t] = {static_cast<double>(t), tmplId, level, moved};
    from.amount -= moved;
  }
  // A used-up entry is removed, so the reserve list no longer draws it and a later add of that
  // kind finds nothing to take.
  if (auto it = tempHomeSoldiers_.find(key); it != tempHomeSoldiers_.end() && it->second.amount <= 0)
    tempHomeSoldiers_.erase(it);
  // The request carries the team, kind, level and slot but no amount; the amount moved above
  // exists just in the working copy until the mirror replaces it.
  sendEdit(
      native::MSG_TAG::Team_AddSoldier,
      {core::Value(num(cur, "dataId")), core::Value(tmplId), core::Value(level), core::Value(static_cast<double>(t))},
      false);
}

// Takes a stack off the team and returns its soldiers to the reserve, joining an existing entry of
// the same template and level or creating one if there are soldiers to return. Without a team or
// its copy nothing changes and nothing is sent.
void UITeamPage::removeSoldier(const StackEntry& s) {
  const core::Value cur = team();
  auto copy = tempTeamSoldiers_.find(m_nTeamIdx);
  if (cur.isNil() || copy == tempTeamSoldiers_.end()) return;
  copy->second.erase(core::wholeOr(s.pos, 0));
  const std::string key = reserveKey(s.tmplId, s.level);
  if (auto it = tempHomeSoldiers_.find(key); it != tempHomeSoldiers_.end())
    it->second.amount += s.amount;
  else if (s.amount > 0)
    tempHomeSoldiers_[key] = {s.tmplId, s.level, s.amount};
  // The template alone names the stack, because addSoldier allows one stack per template in a
  // team.
  sendEdit(native::MSG_TAG::Team_RemoteSoldier, {core::Value(num(cur, "dataId")), core::Value(s.tmplId)}, false);
}

// Moves a stack to another slot and swaps if that slot is taken: from 2 to 4, the stack of 4 ends
// up in 2. Nothing happens if the source slot is empty in the copy.
void UITeamPage::changeSoldier(int from, int to) {
  const core::Value cur = team();
  auto copy = tempTeamSoldiers_.find(m_nTeamIdx);
  if (cur.isNil() || copy == tempTeamSoldiers_.end()) return;
  auto& stacks = copy->second;
  auto a = stacks.find(from);
  if (a == stacks.end()) return;
  StackEntry moving = a->second;
  stacks.erase(a);
  if (auto b = stacks.find(to); b != stacks.end()) {
    StackEntry other = b->second;
    // The pos field has to follow the map key: it is passed on to the slot widget, and
    // removeSoldier later uses it to find the stack to erase.
    other.pos = from;
    stacks[from] = other;
  }
  moving.pos = to;
  stacks[to] = moving;
  // The reply redraws the team as well, since the move touches two slots and the widget that was
  // dragged is still hidden.
  sendEdit(
      native::MSG_TAG::Team_ChangePos,
      {core::Value(num(cur, "dataId")), core::Value(static_cast<double>(from)), core::Value(static_cast<double>(to))},
      true);
}

}  // namespace team
