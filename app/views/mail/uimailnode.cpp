/*
 * Draws a mail of any category as an inbox row and handles its buttons. onCreate records the
 * layout's original measures, and onUpdate works from them: it refreshes the texts for a new
 * entry, lays out attachments, battle result and resources, then stacks the blocks and stores the
 * height in the entry. The layout helpers read record_ and exItem_, so these are set before they
 * run. The attachments also fill flights_, which take() uses for its animation. The buttons send
 * requests for the record last drawn.
 */
#include "app/views/mail/uimailnode.hpp"

#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/mail/inbox.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/mail/mailrequests.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/mail/replay.hpp"
#include "app/views/mail/uimail.hpp"
#include "app/views/worldmap/scene/treasure.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

// Compares the identity of the tables, not their content: two equal copies count as different
// entries, and a table changed in place counts as the same one.
bool sameEntry(const core::Value& a, const core::Value& b) {
  return a.isTable() && b.isTable() && &a.asTable() == &b.asTable();
}

engine::Node* optPanel(engine::Node& row, int k) { return app::ViewUtil::BoundNode(row, "mailOpt", k); }

}  // namespace

void UIMailNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value list = core::arg(args, 0);
  // The list is optional; without it the row still draws but cannot report a changed height.
  list_ = list.isHost() ? dynamic_cast<app::HugeListView*>(&list.asHost()) : nullptr;
  // These measures are taken once from the untouched layout. onUpdate computes from them each
  // time, so growth never adds up over several updates.
  if (engine::Node* name = bound(*this, "mailName")) nameX_ = name->getPosition().x;
  if (engine::Node* content = bound(*this, "mailContent")) {
    contentW_ = content->getContentSize().width;
    contentH_ = content->getContentSize().height;
  }
  if (engine::Node* frame = bound(*this, "mailContainer")) {
    containerW_ = frame->getContentSize().width;
    containerH_ = frame->getContentSize().height;
  }
  // Kept with their original height, as these nodes have to rise when the row grows.
  for (const char* name : {"mailIcon", "mailName", "mailTime"})
    if (engine::Node* n = bound(*this, name)) top_.emplace_back(n, n->getPosition().y);
  if (app::RichText* body = app::nodebits::richOn(bound(*this, "mailDesc"))) {
    body->setMaxWidth(kBodyWidth);
    // Anchored at the upper left, so a longer text extends downwards from its position.
    body->setAnchorPoint({0, 1});
  }

  using app::nodebits::onTapSwallowed;
  // Panels 1 and 3 have the same two buttons; the panel's number is captured because remove()
  // picks the request by it.
  for (int k : {1, 3}) {
    engine::Node* panel = optPanel(*this, k);
    if (!panel) continue;
    onTapSwallowed(bound(*panel, "btTake"), [this] { take(); });
    onTapSwallowed(bound(*panel, "btDelete"), [this, k] { remove(k); });
  }
  if (engine::Node* panel = optPanel(*this, 2)) onTapSwallowed(bound(*panel, "btCamera"), [this] { replay(); });
  if (engine::Node* panel = optPanel(*this, 4)) {
    // Letter and invitation each have a delete button of their own, and both remove through panel
    // 4.
    for (int j : {kLetter, kInvitation})
      if (engine::Node* sub = app::ViewUtil::BoundNode(*panel, "mailSubOpt", j))
        onTapSwallowed(bound(*sub, "btDelete"), [this] { remove(4); });
    if (engine::Node* letter = app::ViewUtil::BoundNode(*panel, "mailSubOpt", kLetter))
      onTapSwallowed(bound(*letter, "btWrite"), [this] { reply(); });
    if (engine::Node* invite = app::ViewUtil::BoundNode(*panel, "mailSubOpt", kInvitation))
      onTapSwallowed(bound(*invite, "btJoin"), [this] { join(); });
  }
  show(*this, "showStyle", false);
  show(*this, "hideStyle", false);
}

// Returns the i-th node of a pool, creating nodes up to that index on demand: index 2 in an empty
// pool makes three. The parent matters just for nodes made now; existing ones stay where they are.
engine::Node* UIMailNode::holder(std::vector<core::Ref<engine::Node>>& holders, std::size_t i, engine::Node* parent) {
  while (holders.size() <= i) {
    core::Ref<engine::Node> n = engine::Node::create();
    if (parent) parent->addChild(n);
    holders.push_back(n);
  }
  return holders[i].get();
}

// Runs for a new entry as well as for a repeated draw of the same one. Texts, icon and panels are
// redone just for a new entry, while attachments, battle, resources, taken state and heights are
// worked out each time.
void UIMailNode::onUpdate(const core::Value& entry) {
  app::MyApp& app = getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  const core::Value record = app::recordField(entry, "data");
  const double type = app::numberField(record, "type");
  const int category = categoryOf(type);
  app::RichText* body = app::nodebits::richOn(bound(*this, "mailDesc"));

  if (!sameEntry(entry, entry_)) {
    const double icon = app::numberField(record, "icon");
    engine::Node* iconNode = bound(*this, "mailIcon");
    if (engine::Node* name = bound(*this, "mailName")) {
      // A mail without an icon moves its name to the left, measured from the icon's place.
      // Otherwise the stored x is restored, which a reused row needs after showing a mail without
      // an icon.
      const float x = icon == 0 && iconNode ? iconNode->getPosition().x - kNoIconShift : nameX_;
      name->setPosition({x, name->getPosition().y});
    }
    app::PortraitUtil::SetIcon(iconNode,
                               icon == 0 ? core::Value() : core::Value("mail/" + app::textField(record, "icon")));
    app::nodebits::setText(bound(*this, "mailName"), app::textField(record, "name"));
    // One option panel belongs to each category, so at most the panel with the record's category
    // remains visible.
    for (int k = 1; k <= kTabs; ++k) show(optPanel(*this, k), k == category);
    if (engine::Node* panel = optPanel(*this, 4))
      for (int j : {kLetter, kInvitation})
        show(app::ViewUtil::BoundNode(*panel, "mailSubOpt", j), j == subTypeOf(type));
    const double age = static_cast<double>(app::SyncTimer::GetServerTime().first) - app::numberField(record, "time");
    app::nodebits::setText(bound(*this, "mailTime"), ageText(age));
    if (body) {
      // A letter's body is what another player typed: its markup stays text.
      const std::string desc = app::textField(record, "desc");
      const bool typed = category == 4 && subTypeOf(type) == kLetter;
      body->setString(typed ? app::ParsePlayerText(desc) : desc);
      body->formatText();
    }
    // Looked up just for a new entry; layBattle, layResources and the replay button use this copy
    // afterwards.
    exItem_ = UIMail::GetMailExParam(data, app::numberField(record, "dataId"));
    // Forgets the last state drawn, so that showTaken cannot skip a new mail that happens to have
    // the same state as the one before.
    shownTaken_.reset();
  }
  // Both are set before the layout calls below, since layAttachments and showTaken read record_.
  entry_ = entry;
  record_ = record;

  const float bodyH = body ? body->getContentSize().height : 0;
  bool anyPositive = false;
  const float stripH = layAttachments(category);
  // Depends on layAttachments having just filled flights_; one positive amount is enough.
  for (const app::DropFlight& f : flights_) anyPositive = anyPositive || f.dropamount > 0;
  const bool battle = layBattle();
  const float dropH = layResources();
  showTaken(category, anyPositive);

  // Adds up the same heights that the place() calls below use, so the blocks fill the content
  // exactly when it grows.
  const float total = bodyH + stripH + (battle ? bodyH : 0) + dropH;
  float contentH = contentH_;
  // The layout's height is the minimum. With 100 in the layout, a body of 80 and resources of 50,
  // the content becomes 130 and the row grows by 30.
  if (total > contentH_) {
    contentH = total;
    const std::optional<double> last = app::numberFieldIf(entry, "curContentH");
    // The list is flagged just when the height differs from the one stored at the last draw;
    // flagging it each time would ask for a new layout again and again.
    if ((!last || *last != contentH) && list_) list_->isDirty = true;
  }
  const float grown = contentH - contentH_;
  if (engine::Node* content = bound(*this, "mailContent")) content->setContentSize({contentW_, contentH});
  if (engine::Node* frame = bound(*this, "mailContainer")) frame->setContentSize({containerW_, containerH_ + grown});
  // Positions count from the bottom, so the header nodes rise by the growth to keep their distance
  // from the upper edge.
  for (auto& [n, y] : top_) n->setPosition({n->getPosition().x, y + grown});

  float cur = 0;
  // Stacks blocks downwards from the top of the content; cur is the height used so far. With a
  // content of 130, the body sits at 130; after its 80, resources with a label height of 20 sit at
  // 130 - 80 - 20 = 30. A missing node still uses up its height.
  auto place = [&](const char* name, float offset, float height) {
    if (engine::Node* n = bound(*this, name)) n->setPosition({n->getPosition().x, contentH - cur - offset});
    cur += height;
  };
  place("mailDescNode", 0, bodyH);
  if (stripH > 0) place("mailItem", kStripHeight / 2, stripH);
  if (battle) place("mailBattleResult", 0, bodyH);
  if (dropH > 0) {
    engine::Node* label = bound(*this, "lbMailBattleDrop");
    place("mailBattleDrop", label ? label->getContentSize().height : 0, dropH);
  }
  if (entry.isTable()) {
    // Written after the comparison above, which needs the value of the previous draw.
    entry.asTable().set("curContentH", core::Value(static_cast<double>(contentH)));
    entry.asTable().set("curContainerH", core::Value(static_cast<double>(containerH_ + grown)));
  }
}

// Draws the mail's attachments in a row from left to right and returns the strip's height, or 0
// without any. Server-wide mail keeps its items in a table of its own.
float UIMailNode::layAttachments(int category) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  engine::Node* strip = bound(*this, "mailItem");
  const auto items = recordsById(data, category == kServerWide ? "dsmailitem" : "mailitem", "mailId",
                                 core::Value(app::numberField(record_, "dataId")));
  // Cleared before the early return, so that a mail without attachments leaves none of the
  // previous mail's for take() to animate.
  flights_.clear();
  show(strip, !items.empty());
  // The pool never shrinks; holders beyond the item count are hidden instead. With three holders
  // and two items, the third is hidden.
  for (std::size_t i = items.size(); i < itemHolders_.size(); ++i) itemHolders_[i]->setVisible(false);
  if (items.empty()) return 0;
  auto costs = getApp().manager<cost::CostMgr>();
  float x = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const core::Value& r = items[i].second;
    const double t = app::numberField(r, "type"), p = app::numberField(r, "param"), v = app::numberField(r, "value");
    engine::Node* h = holder(itemHolders_, i, strip);
    h->setVisible(true);
    h->setScale(kHolderScale);
    h->setPosition({x, 0});
    std::optional<engine::Size> drawn;
    if (const std::optional<cost::Cost> c = cost::costOf(r)) drawn = costs->SetCost(*h, *c, false);
    // A kind the cost display cannot draw takes no room.
    x += (drawn ? drawn->width : 0) + 6;
    flights_.push_back({t, p, v});
  }
  return kStripHeight;
}

// Creates the panel when it is first needed, keeps it over later updates and drops it when the
// report has no such losses. The title is set at creation alone, as each panel is always called
// with the same one.
void UIMailNode::lossPanel(core::Ref<engine::Node>& panel, const char* place, const char* title, bool present) {
  if (!present) {
    if (panel) panel->removeFromParent();
    panel = nullptr;
    return;
  }
  if (panel) return;
  const core::Value layout(kLossPanel);
  panel = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
  if (engine::Node* at = bound(*this, place)) at->addChild(panel);
  app::nodebits::setText(bound(*panel, "lbTitle"), title);
}

bool UIMailNode::layBattle() {
  // A battle needs its field and both teams; if one is missing, the replay button and the result
  // block are hidden together.
  const bool shown = exItem_ && !exItem_->get("fieldId").isNil() && !exItem_->get("atkTeam").isNil() &&
                     !exItem_->get("defTeam").isNil();
  if (engine::Node* panel = optPanel(*this, 2)) show(bound(*panel, "btCamera"), shown);
  show(*this, "mailBattleResult", shown);
  if (!shown) return false;
  lossPanel(atkPanel_, "ndMailAtkDead", kAtkLoss, !exItem_->get("atkDead").isNil());
  lossPanel(defPanel_, "ndMailDefDead", kDefLoss, !exItem_->get("defDead").isNil());
  return true;
}

// Lays the resources after the label, wrapping at the content's width, and returns the height used
// or 0 for none. Gains take precedence; "lostDrops" is read just when there are none.
float UIMailNode::layResources() {
  engine::Node* block = bound(*this, "mailBattleDrop");
  engine::Node* label = bound(*this, "lbMailBattleDrop");
  engine::Node* line = bound(*this, "ndMailBattleDrop");
  std::vector<drop::Drop> drops = dropEntries(exItem_.get());
  const char* title = kGained;
  if (drops.empty()) {
    drops = dropEntries(exItem_.get(), {}, "lostDrops");
    // Losses are shown with the opposite sign, so 50 becomes -50.
    for (drop::Drop& d : drops) d.amount = -d.amount;
    title = kLost;
  }
  show(block, !drops.empty());
  if (drops.empty() || !line) {
    for (auto& h : dropHolders_) h->removeFromParent();
    dropHolders_.clear();
    return 0;
  }
  app::nodebits::setText(label, title);
  const float labelY = label ? label->getPosition().y : 0;
  const float labelW = label ? label->getContentSize().width : 0;
  const float labelH = label ? label->getContentSize().height : 0;
  line->setPosition({0, labelY + 5});
  auto costs = getApp().manager<cost::CostMgr>();
  float x = labelW + 10, lineY = 0;
  std::size_t used = 0;
  for (const drop::Drop& d : drops) {
    // The index advances just after a successful draw, so a holder whose kind could not be drawn
    // is used again for the next drop.
    engine::Node* h = holder(dropHolders_, used, line);
    const std::optional<engine::Size> size =
        costs->SetCost(*h, {core::wholeOr(d.type, 0), d.param, d.amount}, false, true);
    // A kind the cost display cannot draw is left out.
    if (!size) continue;
    ++used;
    // Each drop leaves a gap of 20. With a width of 300 and a label of 60, drops 100 wide go to 70
    // and 190; the third would start at 310 and wraps to x 0, one drop height plus 10 lower. A
    // drop that would end exactly at the edge wraps too.
    if (x + size->width < contentW_) {
      h->setPosition({x, lineY});
      x += size->width + 20;
    } else {
      lineY -= size->height + 10;
      h->setPosition({0, lineY});
      x = size->width + 20;
    }
  }
  // Removes holders left from a longer list, as well as one taken for a last drop that could not
  // be drawn.
  while (dropHolders_.size() > used) {
    dropHolders_.back()->removeFromParent();
    dropHolders_.pop_back();
  }
  // lineY is zero or negative, so subtracting it adds the wrapped lines: a label of 30 and one
  // wrap of 40 give 70.
  return labelH - lineY;
}

void UIMailNode::showTaken(int category, bool anyPositive) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double state = takenState(data, record_, anyPositive);
  // An unchanged state needs no redraw; onUpdate clears the stored one when the entry changes.
  if (shownTaken_ && *shownTaken_ == state) return;
  shownTaken_ = state;
  const double type = app::numberField(record_, "type");
  const bool locked = attachmentsLocked(type);
  // A locked mail counts as taken for the buttons, so it offers delete rather than take, yet its
  // strip is not greyed.
  const bool taken = locked || mailTaken(0, state);
  if (engine::Node* strip = bound(*this, "mailItem")) app::ColorUtil::GrayNode(*strip, taken && !locked);
  if (category != kServerWide && category != kSystem) return;
  if (engine::Node* panel = optPanel(*this, category)) {
    show(bound(*panel, "btTake"), !taken);
    show(bound(*panel, "btDelete"), taken);
  }
}

void UIMailNode::take() {
  // Before the first onUpdate there is no record, and a press does nothing; remove, reply and join
  // start with the same check.
  if (!record_.isHost() && !record_.isTable()) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Checked against the records at the time of the press, not against the state last drawn.
  if (alreadyTaken(data, record_)) {
    app::toasts().show(kTaken, false);
    return;
  }
  const double id = app::numberField(record_, "dataId");
  const bool serverWide = categoryOf(app::numberField(record_, "type")) == kServerWide;
  sendMailRequest(serverWide ? native::MSG_TAG::Mail_DsTake : native::MSG_TAG::Mail_Take, {id});
  engine::Node* strip = bound(*this, "mailItem");
  // The animation starts right after sending and does not wait for a reply; it flies the
  // attachments gathered by the last layout.
  for (const app::DropFlight& f : flights_)
    worldmap::Treasure::AnimaTreasure({f.droptype, f.dropparam, f.dropamount}, strip);
}

void UIMailNode::remove(int panel) {
  if (!record_.isHost() && !record_.isTable()) return;
  const double id = app::numberField(record_, "dataId");
  // Server-wide mail is deleted by its id alone, other mail by category and id, in that order.
  if (panel == kServerWide)
    sendMailRequest(native::MSG_TAG::Mail_DsDelete, {id});
  else
    sendMailRequest(native::MSG_TAG::Mail_Delete,
                    {static_cast<double>(categoryOf(app::numberField(record_, "type"))), id});
}

void UIMailNode::replay() {
  // Mail without an ex item has nothing to replay.
  if (exItem_) startReplay(getApp(), exItem_);
}

void UIMailNode::reply() {
  if (!record_.isHost() && !record_.isTable()) return;
  const core::Value args[] = {core::Value(1), core::Value(app::textField(record_, "param"))};
  app::sceneViews().open(kWriteView, core::Args(args, 2));
}

void UIMailNode::join() {
  if (!record_.isHost() && !record_.isTable()) return;
  // The invitation's two numbers are read from the record's param text; if that fails, or the
  // player's id is not a number, no request is sent.
  const std::optional<std::pair<double, double>> parts = invitationParts(app::textField(record_, "param"));
  const core::Value& me = getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID;
  if (!parts || !me.isNumber()) return;
  // The order is fixed: the player's own id, then the two parts as they were read.
  sendMailRequest(native::MSG_TAG::Guild_Join, {me.asNumber(), parts->first, parts->second});
}

}  // namespace mail
