/*
 * Builds two alliance screens: the join requests with the join rule, and the view that invites
 * players. Both take their rows from the player data mirror: a server reply is read for its error
 * or count, the mirror is changed if needed, and the list is redrawn from it. UISwitch objects
 * hold the join style and lowest level on screen; their callbacks write style_ and level_, which
 * reach the server only when the request list closes. Cells send their own messages, and a request
 * cell reports success back to its list through a callback. registerUIVerify must run before any
 * of these views is opened by name.
 */
#include "app/views/alliance/uiverify.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/player/playermgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/scheduler.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");

using app::numberField;
using app::textField;
using app::nodebits::bound;
using engine::ui::TouchEventType;

// Null when the node is absent or is no Widget. UISwitch::create accepts a null button, so a
// layout lacking one still gets a working value.
engine::ui::Widget* widget(engine::Node& view, const char* name) {
  return dynamic_cast<engine::ui::Widget*>(bound(view, name));
}

// The number of lord levels, from the player manager when this build has one.
std::optional<int> lordLevels(app::MyApp& app) {
  // Nullopt means the level count is unknown, which is not the same as zero levels;
  // UIVerify::onCreate then falls back to the guild's current limit.
  auto players = app.managerIfAny<player::PlayerMgr>();
  if (!players || !players->levelTmpls.isTable()) return std::nullopt;
  return players->topLevel();
}

}  // namespace

// ---- switch

std::unique_ptr<UISwitch> UISwitch::create(engine::Node& view, engine::ui::Widget* reduce, engine::ui::Widget* rise,
                                           int minimum, int maximum, int initial, ChangeFn changeFunc, bool wraps) {
  // The constructor is private, which make_unique can't reach, hence the plain new. Either button
  // may be null; the range and callback are set before wiring so that no event meets a half-filled
  // switch.
  std::unique_ptr<UISwitch> s(new UISwitch());
  s->min_ = minimum;
  s->max_ = maximum;
  s->wraps_ = wraps;
  s->changeFunc_ = std::move(changeFunc);
  s->curAmount = initial;
  if (reduce) s->wire(*reduce, -1);
  if (rise) s->wire(*rise, 1);
  // The raw pointer stays valid after the unique_ptr is handed over, since moving the owner does
  // not move the object. The weak alive_ guards the frame callback once the switch is gone.
  UISwitch* self = s.get();
  // A frame entry of the view's own, so two switches on one view both count.
  s->frameEntry_ = engine::Director::instance().scheduler().schedule(
      [self, alive = std::weak_ptr<bool>(s->alive_)](float dt) {
        if (!alive.expired()) self->tick(dt);
      },
      0, &view);
  // Runs before the caller has received the switch, so the callback must not reach it through the
  // owner's member: styleSwitch_ is still null while its first callback runs.
  if (s->changeFunc_) s->changeFunc_(s->curAmount);
  return s;
}

// Ends the frame entry. The button listeners are not removed; they turn into no-ops because alive_
// dies with the switch and their weak pointers expire.
UISwitch::~UISwitch() { engine::Director::instance().scheduler().unschedule(frameEntry_); }

// Both buttons share one hold state, with step -1 for reduce and 1 for rise. A second press while
// the first is held therefore takes over the direction and restarts the timing.
void UISwitch::wire(engine::ui::Widget& button, int step) {
  button.setTouchEnabled(true);
  button.addTouchEventListener(
      [this, step, alive = std::weak_ptr<bool>(alive_)](engine::ui::Widget*, TouchEventType type) {
        if (alive.expired()) return;
        switch (type) {
          case TouchEventType::Began:
            // The hold is set up before the first move, and time and count start from zero, so a
            // new press inherits no repeat progress from the last one.
            holdStep_ = step;
            holdTime_ = 0;
            holdCount_ = 0;
            changeBy(step);
            break;
          case TouchEventType::Ended:
          // A canceled touch must end the hold like a release, or tick would go on stepping the
          // value with no finger on the button.
          case TouchEventType::Canceled: holdStep_ = 0; break;
          case TouchEventType::Moved: break;
        }
      });
}

// Runs each frame but does nothing unless a button is held. The repeat timing comes from the
// slider's shared rule, which works on this switch's own time and count.
void UISwitch::tick(float dt) {
  if (holdStep_ == 0) return;
  holdTime_ += dt;
  app::UISliderBar::runRepeats(holdTime_, holdCount_, [this](int move) {
    // The rule gives the size of the move and holdStep_ its sign: a move of 3 on the reduce button
    // becomes -3. The result reports whether the button is still held.
    changeBy(holdStep_ * move);
    return holdStep_ != 0;
  });
}

void UISwitch::changeBy(int step) {
  // Added in a wider type so that a value near the int limits can't overflow before it is compared
  // with the range.
  const long long next = static_cast<long long>(curAmount) + step;
  // Wrapping lands on the opposite end and drops any excess: in 0..2, 2 + 1 gives 0, 0 - 1 gives
  // 2, and 1 + 5 also gives 0. An initial value above the range comes back with its first step: 50
  // with a maximum of 30, stepped down to 49, becomes 30.
  if (next > max_)
    curAmount = wraps_ ? min_ : max_;
  else if (next < min_)
    curAmount = wraps_ ? max_ : min_;
  else
    curAmount = static_cast<int>(next);
  // Called even when the value stayed at an end, so callbacks must bear being given the same value
  // twice.
  if (changeFunc_) changeFunc_(curAmount);
}

void UISwitch::setCurAmount(int value) {
  // Clamps whether or not the switch wraps. The inner max keeps the upper bound from falling below
  // the lower one, for which std::clamp is undefined.
  curAmount = std::clamp(value, min_, std::max(min_, max_));
  if (changeFunc_) changeFunc_(curAmount);
}

// ---- request cell

void UIVerifyNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::nodebits::onTap(bound(*this, "btnAccept"), [this] { answer(kAccept); });
  app::nodebits::onTap(bound(*this, "btnDecline"), [this] { answer(kRefuse); });
}

// Stores the row and the callback along with drawing them, because answer reads both later. A cell
// given another row must come through here again, or its buttons would answer the earlier
// applicant.
void UIVerifyNode::onUpdate(const core::Value& apply, Done done) {
  apply_ = apply;
  done_ = std::move(done);
  app::nodebits::setText(bound(*this, "labelName"), textField(apply, "name"));
  listbits::format(bound(*this, "labelLevel"), {app::recordField(apply, "level")});
  listbits::format(bound(*this, "labelFightPower"), {app::recordField(apply, "fightpower")});
}

void UIVerifyNode::answer(int choice) {
  // Taken at the tap and carried into the reply, since apply_ may hold another request by the time
  // the server answers.
  const double dataId = numberField(apply_, "dataId");
  const core::Value fields[] = {app::recordField(apply_, "applyPlayerId"), core::Value(choice)};
  // Refused or failed answers change nothing and show nothing.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this, dataId](core::Args a) {
                                            // The result has three cases, here and in the other
                                            // handlers: no value when there is no usable answer,
                                            // an empty string for success, and otherwise the
                                            // error. Only success removes the request.
                                            const std::optional<std::string> error = listbits::replyError(a);
                                            if (error && error->empty() && done_) done_(dataId);
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_ApplyOpt, core::Args(fields, 2), true,
                                             core::Value(reply));
}

// ---- request list

void UIVerify::onCreate(core::Args args) {
  // The guild row is looked up only if the own member row exists. Without either the view is
  // dropped before anything is bound, and opened_ stays false.
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  Record own = alliances.ownMember();
  Record guild = own ? alliances.ownGuild() : Record();
  if (!guild) {
    kLog.error("the request list needs the own member and alliance rows");
    listbits::dropUnopened(*this);
    return;
  }
  app::ViewUtil::BindComponent(*this);
  parent_ = listbits::parentArg(args);
  // The rule is kept as it was at opening; close compares the switches with joinStyle_ and
  // joinMinLv_ to decide whether there is anything to save.
  guildId_ = numberField(guild, "dataId");
  joinStyle_ = numberField(guild, "joinStyle");
  joinMinLv_ = numberField(guild, "joinMinLv");
  canChange_ = alliances.HaveAuthority(core::Value(own), AllianceManager::Authority::Change);
  const int startStyle = core::clampWhole<int>(joinStyle_, 0);
  const int startLevel = core::clampWhole<int>(joinMinLv_, 0);
  if (std::optional<int> levels = lordLevels(getApp())) {
    maxLevel_ = *levels;
  } else {
    // Without the level table the limit may only be lowered.
    maxLevel_ = std::max(0, startLevel);
    kLog.info("no lord level table in this build: the join level stops at %d", maxLevel_);
  }
  // The style runs over the indices of STYLE_NAME, 0 to 2, and wraps, so either button reaches
  // every style. Creating the switch calls the lambda at once, which fills style_ and the label.
  styleSwitch_ = UISwitch::create(
      *this, widget(*this, "btnStyleLeft"), widget(*this, "btnStyleRight"), 0, static_cast<int>(STYLE_NAME.size()) - 1,
      startStyle,
      [this](int v) {
        style_ = v;
        // The initial value is not clamped, so a style outside the table can arrive here. It shows
        // an empty label instead of indexing past the array.
        const bool known = v >= 0 && v < static_cast<int>(STYLE_NAME.size());
        app::nodebits::setText(bound(*this, "labelStyle"),
                               known ? app::Localization::GetDescText(STYLE_NAME[static_cast<std::size_t>(v)]) : "");
      },
      true);
  // The level stops at 0 and maxLevel_ instead of wrapping, so one press too many can't jump from
  // the highest limit to none.
  levelSwitch_ = UISwitch::create(
      *this, widget(*this, "btnLvL"), widget(*this, "btnLvR"), 0, maxLevel_, startLevel,
      [this](int v) {
        level_ = v;
        listbits::format(bound(*this, "labelLevel"), {core::Value(v)});
      },
      false);
  if (!canChange_)
    for (const char* name : {"btnStyleLeft", "btnStyleRight", "btnLvL", "btnLvR"})
      if (engine::ui::Widget* w = widget(*this, name)) {
        // Members without the right still see the current rule, as the switches are created for
        // everyone; only their buttons are disabled and grayed.
        w->setEnabled(false);
        app::ColorUtil::GrayNode(*w, true);
      }

  auto update = [this](engine::Node& cell, const core::Value& row, int) {
    if (auto* node = dynamic_cast<UIVerifyNode*>(&cell)) node->onUpdate(row, [this](double id) { answered(id); });
  };
  list_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(UIVerifyNode::kViewName),
                                              kListWidth, kCellHeight, {}, update);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);
  // Draws the empty state first: the label is shown and the refuse-all panel hidden until the
  // request below is answered.
  show({});

  app::nodebits::onTap(bound(*this, "panelIgnore"), [this] { refuseAll(); });
  app::nodebits::onTap(bound(*this, "btClose"), [this] { close(); });
  // The rows passed to the callback are ignored. The list is read from the mirror instead, so this
  // first fill is filtered and sorted like every later one.
  auto shown = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) { show(mirrored()); }));
  alliances.ReqAllianceApplyData(guildId_, [shown](const Records&) { shown->call({}); });
  opened_ = true;
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

Records UIVerify::mirrored() const {
  Records out = listbits::mirrorRows(const_cast<UIVerify&>(*this).getApp(), "guildapply", "guildId", guildId_);
  // Oldest first; one second keeps the id order.
  std::sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
    // The id breaks ties, giving equal times a fixed order, so a redraw does not shuffle them.
    const double ta = numberField(a, "time"), tb = numberField(b, "time");
    return ta != tb ? ta < tb : numberField(a, "dataId") < numberField(b, "dataId");
  });
  return out;
}

// Single path for changing the list: it keeps rows_, the table, the empty label and the refuse-all
// panel in step. The offset is reset too, so each call returns the list to its top.
void UIVerify::show(Records rows) {
  rows_ = std::move(rows);
  std::vector<core::Value> values;
  for (const Record& r : rows_) values.emplace_back(r);
  if (list_) {
    app::TableViewUtil::UpdateData(*list_, values);
    list_->setContentOffset(list_->minContainerOffset());
  }
  app::nodebits::show(bound(*this, "labelNoApply"), rows_.empty());
  app::nodebits::show(bound(*this, "panelIgnore"), !rows_.empty());
}

void UIVerify::answered(double dataId) {
  // The mirror row must go first, because the list is rebuilt from the mirror and would otherwise
  // show the answered request again.
  getApp().manager<playerdata::PlayerDataMgr>()->DeletePlayerData("guildapply", dataId);
  show(mirrored());
}

void UIVerify::refuseAll() {
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const std::optional<std::string> error = listbits::replyError(a);
                                            // No usable answer leaves the list as it is; an error
                                            // is shown as a toast and also keeps the rows.
                                            if (!error) return;
                                            if (!error->empty()) {
                                              app::toasts().show(listbits::shown(*error), false);
                                              return;
                                            }
                                            auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
                                            // Walks the mirror as it stands when the reply
                                            // arrives, not rows_. mirrored returns its own list,
                                            // so deleting rows inside the loop does not disturb
                                            // the iteration.
                                            for (const Record& r : mirrored())
                                              data.DeletePlayerData("guildapply", numberField(r, "dataId"));
                                            show({});
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_ApplySkip, {}, true, core::Value(reply));
}

void UIVerify::close() {
  // Closing is the save: only a changed rule, only by a holder of the right.
  if (canChange_ && (style_ != joinStyle_ || level_ != joinMinLv_)) {
    // Both halves of the rule go out even if just one changed: style 0 with the level raised from
    // 5 to 6 sends 0 and 6. No reply handler is attached, and the view closes without waiting.
    const core::Value fields[] = {core::Value(1), core::Value(kRuleChange), core::Value(style_), core::Value(level_)};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Guild_Change, core::Args(fields, 4));
  }
  app::SecondaryView::CloseSecondaryView(parent_, this);
}

// ---- invitation cell

void UIAllianceInviteNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Taps are wired once, with the slot number rather than a player, so a cell that gets new
  // players invites whoever it shows at the time.
  for (int slot = 1; slot <= 2; ++slot)
    if (engine::Node* n = bound(*this, "nodeInvite", slot))
      app::nodebits::onTap(bound(*n, "btnInvite"), [this, slot] { invite(slot); });
}

void UIAllianceInviteNode::onUpdate(const std::vector<Record>& players) {
  players_ = players;
  for (int slot = 1; slot <= 2; ++slot) {
    engine::Node* n = bound(*this, "nodeInvite", slot);
    if (!n) continue;
    // Slots count from 1 and players_ from 0. With one player, slot 1 is filled (1 <= 1) and slot
    // 2 is hidden, which also takes its button away.
    const bool filled = static_cast<std::size_t>(slot) <= players_.size();
    app::nodebits::show(n, filled);
    if (!filled) continue;
    const Record& p = players_[static_cast<std::size_t>(slot - 1)];
    app::nodebits::setText(bound(*n, "labelName"), textField(p, "name"));
    listbits::format(bound(*n, "labelLevel"), {app::recordField(core::Value(p), "level")});
    listbits::format(bound(*n, "labelFightPower"), {app::recordField(core::Value(p), "fightPower")});
  }
}

void UIAllianceInviteNode::invite(int slot) {
  // Guards the index below, as invite is public and may be called with a slot that has no player.
  if (slot < 1 || static_cast<std::size_t>(slot) > players_.size()) return;
  const Record& p = players_[static_cast<std::size_t>(slot - 1)];
  // The message carries a player id and a name. inviteByName sends the same message with id 0,
  // having only the typed name.
  const core::Value fields[] = {app::recordField(core::Value(p), "infoPlayerId"), core::Value(textField(p, "name"))};
  // The toast stands even when the list has moved on.
  auto reply = core::function([](core::Args a) {
    const std::optional<std::string> error = listbits::replyError(a);
    if (!error) return;
    if (error->empty())
      app::toasts().show(app::Localization::GetDescText(kInvited), true);
    else
      app::toasts().show(listbits::shown(*error), false);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_MemInvite, core::Args(fields, 2), true,
                                             core::Value(reply));
}

// ---- invitation view

void UIAllianceInvite::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = listbits::parentArg(args);
  // Fetched anew at every opening: the player's country may have changed.
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Pause and resume enclose the deletion and must stay paired, so keep early returns out from
  // between them.
  data.PauseAutoNotify();
  data.DeletePlayerDataAll("guildmemrecommond");
  data.ResumeAutoNotify();

  box_ = dynamic_cast<engine::ui::EditBox*>(bound(*this, "editName"));
  if (box_) {
    box_->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
    box_->setReturnType(engine::ui::EditBox::KeyboardReturnType::Done);
    box_->addEventListener([this](const std::string& event, engine::ui::EditBox*) {
      if (event == "began") inviteByName();
    });
  }
  // A row is a table of one or two player records, as draw packs them. Entries that are not host
  // records are skipped, so the cell gets usable players only.
  auto update = [](engine::Node& cell, const core::Value& row, int) {
    auto* node = dynamic_cast<UIAllianceInviteNode*>(&cell);
    if (!node || !row.isTable()) return;
    std::vector<Record> group;
    row.asTable().forEach([&](const core::Value&, const core::Value& p) {
      if (p.isHost()) group.push_back(p.hostRef());
    });
    node->onUpdate(group);
  };
  auto key = [](const core::Value& row) -> core::Value {
    // A row is identified by its first player, at index 1 because tables count from one: a pair
    // with ids 17 and 12 has the key 17.
    return row.isTable() ? app::recordField(row.asTable().get(1.0), "dataId") : core::Value();
  };
  list_ = app::HugeListUtil::Create(kListWidth, kListHeight, app::CellViewSource(UIAllianceInviteNode::kViewName),
                                    kCellHeight, {}, false, key, update, nullptr, [this] { loadPage(); });
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);
  draw();
  list_->setContentOffset(list_->minContainerOffset());
  app::nodebits::onTap(bound(*this, "btnClose"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIAllianceInvite::inviteByName() {
  // An empty box sends nothing, so the server is never asked to invite a player without a name.
  if (!box_ || box_->getText().empty()) return;
  const core::Value fields[] = {core::Value(0), core::Value(box_->getText())};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const std::optional<std::string> error = listbits::replyError(a);
                                            if (!error) return;
                                            if (!error->empty()) {
                                              app::toasts().show(listbits::shown(*error), false);
                                              return;
                                            }
                                            // Cleared only on success; after an error the typed
                                            // name stays in the box and can be corrected.
                                            if (box_) box_->setText("");
                                            app::toasts().show(app::Localization::GetDescText(kSent), true);
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_MemInvite, core::Args(fields, 2), true,
                                             core::Value(reply));
}

// Asks for the page after the last player shown. complete_ is never set back, so once the paging
// has ended this view sends no further requests.
void UIAllianceInvite::loadPage() {
  if (complete_) return;
  // The cursor is the id of the last player in display order, or 0 for the first page. It depends
  // on the sort in draw: changing that order changes which page is requested.
  const double cursor = players_.empty() ? 0 : numberField(players_.back(), "dataId");
  const core::Value fields[] = {core::Value(cursor), core::Value(0)};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            // First id, last id, the count sent.
                                            native::ReplyReader r(a);
                                            // The reads must keep this order; the first two only
                                            // move the reader on to the count.
                                            r.anyNumber();
                                            r.anyNumber();
                                            const double count = r.anyNumber();
                                            // An unread reply ends the paging too.
                                            if (listbits::badReply(r) || count < kPage) complete_ = true;
                                            // Redrawn even if no player came, because the list
                                            // also has to learn that complete_ changed.
                                            draw();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_MemRecommondReq, core::Args(fields, 2), true,
                                             core::Value(reply));
}

std::vector<std::vector<Record>> UIAllianceInvite::groups() const {
  std::vector<std::vector<Record>> out;
  // Pairs neighbours in display order, with an odd last player alone: five players give groups of
  // 2, 2 and 1. Groups are built anew each time, so a newly loaded player can shift the pairs
  // after it.
  for (std::size_t i = 0; i < players_.size(); i += 2) {
    std::vector<Record> g{players_[i]};
    if (i + 1 < players_.size()) g.push_back(players_[i + 1]);
    out.push_back(std::move(g));
  }
  return out;
}

// Rebuilds everything from the mirror, so the players of earlier pages stay and new ones are
// merged in by the sort.
void UIAllianceInvite::draw() {
  players_ = listbits::mirrorRows(getApp(), "guildmemrecommond");
  std::sort(players_.begin(), players_.end(), [](const Record& a, const Record& b) {
    // Highest level first, and the higher id first among equals. The last entry is thus the lowest
    // id of the lowest level, which loadPage uses as its cursor.
    const double la = numberField(a, "level"), lb = numberField(b, "level");
    return la != lb ? la > lb : numberField(a, "dataId") > numberField(b, "dataId");
  });
  std::vector<core::Value> rows;
  for (const std::vector<Record>& g : groups()) {
    auto t = core::Table::make();
    for (const Record& p : g) t->push(core::Value(p));
    rows.emplace_back(t);
  }
  // players_ is already refreshed at this point, so players and groups are current even without a
  // list.
  if (!list_) return;
  app::HugeListUtil::Update(*list_, rows, complete_);
  // Scrolled beyond the top: back at the top.
  if (list_->getContentOffset().y < list_->minContainerOffset().y) list_->setContentOffset(list_->minContainerOffset());
}

void UIAllianceInvite::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

void registerUIVerify() {
  // The cell views are registered along with the two screens because the lists create their cells
  // by view name.
  app::registerUIHugeListStatus();
  app::registerView<UIVerify>(UIVerify::kViewName);
  app::registerView<UIVerifyNode>(UIVerifyNode::kViewName);
  app::registerView<UIAllianceInvite>(UIAllianceInvite::kViewName);
  app::registerView<UIAllianceInviteNode>(UIAllianceInviteNode::kViewName);
}

}  // namespace alliance
