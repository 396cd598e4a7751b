/*
 * Draws the alliance member page and its two sub-views, the header and the member row. Opening the
 * page builds the table and the header, asks the server for member data and draws at once from
 * what the manager already holds. The reply, each "guildmember" or "guild" notice and the end of
 * the chest countdown lead back into UpdateMemberList, which refreshes the header, rebuilds the
 * rows and refills the player's own devote line. That pass also leaves behind the tier rank that
 * the chest button reads later, so a draw has to come before the button can point at the right
 * tier.
 */
#include "app/views/alliance/uimainmember.hpp"

#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/alliance/hintmember.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/image_widget.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");

using app::numberField;
using app::nodebits::bound;
using app::nodebits::setFormat;
using app::nodebits::setText;
using app::nodebits::show;

// Copies the list into a vector because Args is built from a pointer and a length. The vector
// lives until setFormat has returned.
void format(engine::Node* n, std::initializer_list<core::Value> values) {
  std::vector<core::Value> v(values);
  setFormat(n, core::Args(v.data(), v.size()));
}

// Loads with the sync option set. A null node is skipped, so callers can pass the result of
// bound() unchecked.
void icon(engine::Node* n, const char* name) {
  if (!n) return;
  app::PortraitUtil::IconOptions now;
  now.sync = true;
  app::PortraitUtil::SetIcon(n, core::Value(name), now);
}

// Adds this week's devote to the older total. The rows and the player's own line both go through
// here, so the two figures agree.
double devoteOf(const core::Value& member) { return numberField(member, "weekDevote") + numberField(member, "devote"); }

}  // namespace

// ---- header

void UIMemberTitle::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // The local Ref keeps the new flag alive until addChild takes it. flag_ is a plain pointer and
  // stays good only while the flag remains a child of the holder.
  if (engine::Node* holder = bound(*this, "nodeFlag")) {
    core::Ref<app::ViewBase> flag = getApp().createView(UIFlag::kViewName);
    flag_ = dynamic_cast<UIFlag*>(flag.get());
    holder->addChild(flag);
  }
  if (auto* bar = dynamic_cast<engine::ui::ImageWidget*>(bound(*this, "allianceExpBar"))) bar->setScale9Enabled(true);
  // The tap is attached for everybody, and tapDesc checks the right at the moment of the tap. A
  // change of rank therefore needs no rewiring, just another onUpdate.
  app::nodebits::onTap(bound(*this, "lyDesc"), [this] { tapDesc(); });
  onUpdate(core::arg(args, 0));
}

// Without an own member record this logs and returns before guild_ is replaced, so the header
// keeps what it last showed.
void UIMemberTitle::onUpdate(const core::Value& guild) {
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  Record own = alliances.ownMember();
  if (!own) {
    kLog.printError("can't find player guild member data");
    return;
  }
  guild_ = guild;
  if (flag_)
    flag_->onUpdate({0, 0}, app::recordField(guild, "flag"), app::recordField(guild, "fColor"),
                    app::recordField(guild, "fEmblem"));
  // The level decides both limits below: the most members and the experience the bar is measured
  // against.
  const double level = numberField(guild, "level");
  format(bound(*this, "labelName"), {app::recordField(guild, "tinyName"), app::recordField(guild, "name")});
  format(bound(*this, "labelLevel"), {core::Value(level)});
  format(bound(*this, "labelPopulation"),
         {core::Value(numberField(guild, "memberAmt")), core::Value(alliances.GetMaxMember(level))});
  // With exp 300 and a maximum of 1200 the bar stands at 25 percent.
  const double exp = numberField(guild, "exp");
  const double maxExp = alliances.GetMaxExp(level);
  format(bound(*this, "allianceExp"), {core::Value(exp), core::Value(maxExp)});
  // A level whose experience is 0 has no bar to fill.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "allianceExpBar")))
    bar->setPercent(maxExp > 0 ? static_cast<float>(exp / maxExp * 100) : 0.0f);
  // Set before the announcement is drawn, because the text for an empty one depends on it: holders
  // of the right are told to tap and edit, others get the kLazyLeader line.
  canEdit_ = alliances.HaveAuthority(core::Value(own), AllianceManager::Authority::Change);
  const std::string desc = app::textField(guild, "inDesc");
  if (desc.empty())
    setText(bound(*this, "labelDesc"), app::Localization::GetDescText(canEdit_ ? kEditHint : kLazyLeader));
  else
    format(bound(*this, "labelDesc"), {core::Value(desc)});
}

void UIMemberTitle::tapDesc() {
  if (!canEdit_) return;
  const core::Value args[] = {app::recordField(guild_, "inDesc"), core::Value(true)};
  app::sceneViews().open(kDescEditView, core::Args(args, 2));
}

// ---- row

std::optional<std::string> UIMemberNode::medalOf(double position) {
  // Accepts whole positions from 1 to 3: 2 gives "alln/n2.png", while 4 or 2.5 gives nothing and
  // the row shows the number instead.
  if (position >= 1 && position <= 3 && position == std::floor(position))
    return "alln/n" + core::toDisplayText(core::Value(position)) + ".png";
  return std::nullopt;
}

void UIMemberNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Measures the layout's gap between the right edge of the name and the level. With the name at x
  // 100, width 80, anchor 0 and the level at 190, the gap is 10. It must be taken before the first
  // onUpdate, which changes the name's text and so its width.
  engine::Node* name = bound(*this, "labelName");
  engine::Node* level = bound(*this, "labelLevel");
  if (name && level)
    levelGap_ = level->getPosition().x -
                (name->getPosition().x + name->getContentSize().width * (1 - name->getAnchorPoint().x));
  // The table creates its rows without arguments and fills them through its update callback, so a
  // missing pair just leaves the row undrawn.
  if (args.size() >= 2) onUpdate(args[0], core::arg(args, 1).numberOr(0));
}

// Sets both the shown and the hidden state of each alternative, medal or number and own or other
// background, so a row redrawn for another member keeps nothing of the last one.
void UIMemberNode::onUpdate(const core::Value& member, double position) {
  member_ = member;
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  const std::optional<std::string> medal = medalOf(position);
  auto* sprite = dynamic_cast<engine::ui::ImageWidget*>(bound(*this, "sprRank"));
  show(bound(*this, "sprRank"), medal.has_value());
  if (sprite && medal) sprite->loadTexture(*medal);
  show(bound(*this, "labelRank"), !medal);
  if (!medal) setText(bound(*this, "labelRank"), core::toDisplayText(core::Value(position)));
  Record own = alliances.ownMember();
  // Compared by dataId. Without an own record no row counts as the player's.
  const bool self = own && numberField(own, "dataId") == numberField(member, "dataId");
  show(bound(*this, "bgSelf"), self);
  show(bound(*this, "bgOther"), !self);
  engine::Node* name = bound(*this, "labelName");
  engine::Node* level = bound(*this, "labelLevel");
  setText(name, app::textField(member, "name"));
  format(level, {core::Value(numberField(member, "level"))});
  // Has to follow setText, since the width belongs to the new name. With x 100, anchor 0, a new
  // width of 120 and a gap of 10, the level moves to 230.
  if (name && level)
    level->setPosition(
        {name->getPosition().x + name->getContentSize().width * (1 - name->getAnchorPoint().x) + levelGap_,
         level->getPosition().y});
  setText(bound(*this, "labelTitle"), alliances.GetTitle(member));
  icon(bound(*this, "iconDevote"), UIMainMember::kDevoteIcon);
  setText(bound(*this, "labelDevote"), core::toDisplayText(core::Value(devoteOf(member))));
  // Zero means online now, any other value is the server time of the last visit. A holder of the
  // Kick right sees how long ago that was, for example 3600 seconds passed to offlineText when the
  // visit was an hour ago. Other players see the plain offline text.
  const double lastOnline = numberField(member, "lastOnline");
  std::string online;
  if (lastOnline == 0)
    online = app::Localization::GetDescText(kOnlineText);
  else if (own && alliances.HaveAuthority(core::Value(own), AllianceManager::Authority::Kick))
    online = offlineText(app::serverTime() - lastOnline);
  else
    online = app::Localization::GetDescText(kOfflineText);
  setText(bound(*this, "labelOnline"), online);
  for (const char* label : {"labelName", "labelLevel", "labelTitle", "labelOnline"})
    app::nodebits::grey(bound(*this, label), lastOnline != 0);
}

// The const_cast is there because bound() takes a non-const view; nothing is changed. Without a
// name label the point falls back to the right edge of the row at half height.
engine::Vec2 UIMemberNode::GetHintPos() const {
  engine::Node* name = app::nodebits::bound(const_cast<UIMemberNode&>(*this), "labelName");
  if (!name) return convertToWorldSpace({kWidth, kHeight / 2});
  const engine::Size s = name->getContentSize();
  return name->convertToWorldSpace({s.width, s.height / 2});
}

// ---- page

std::string UIMainMember::rangeText(const std::optional<AllianceManager::Tier>& tier, double mostMembers) {
  // A tier without maxRank is open at the end and runs to mostMembers. Rank 4 with maxRank 10
  // reads "第4-10名", rank 11 without one and 30 members reads "第11-30名", and equal ends give the
  // single form "第1名".
  if (!tier) return "";
  const double rank = numberField(tier->tier, "rank");
  const double upper = tier->maxRank.value_or(mostMembers);
  if (rank == upper) return app::Localization::GetDescText(kOneRank, rank);
  return app::Localization::GetDescText(kRankRange, rank, upper);
}

void UIMainMember::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  Record own = alliances.ownMember();
  Record guild = alliances.ownGuild();
  // Returning here leaves list_ null and no listener attached. UpdateMemberList checks list_ and
  // does nothing in that state.
  if (!own || !guild) {
    kLog.printError("player not in alliance!?");
    return;
  }
  guild_ = core::Value(guild);
  auto makeRow = [this]() -> core::Ref<engine::Node> { return getApp().createView(UIMemberNode::kViewName); };
  // Each table row carries "member" and "position", the two fields UpdateMemberList writes.
  // Renaming one there means renaming it here too.
  auto update = [](engine::Node& cell, const core::Value& row, int) {
    if (auto* node = dynamic_cast<UIMemberNode*>(&cell))
      node->onUpdate(app::recordField(row, "member"), numberField(row, "position"));
  };
  auto touch = [this](const core::Value& row, int, engine::Node& cell) {
    if (auto* node = dynamic_cast<UIMemberNode*>(&cell)) tapRow(app::recordField(row, "member"), *node);
  };
  list_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(makeRow), kListWidth,
                                              UIMemberNode::kHeight, {}, update, touch);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);
  show(bound(*this, "nodeBox"), false);
  show(bound(*this, "nodeGetTime"), false);
  // The header draws itself from the record passed at creation. title_ is a plain pointer to a
  // child that the ndTitle node keeps.
  if (engine::Node* at = bound(*this, "ndTitle")) {
    const core::Value arg[] = {guild_};
    core::Ref<app::ViewBase> header = getApp().createView(UIMemberTitle::kViewName, core::Args(arg, 1));
    title_ = dynamic_cast<UIMemberTitle*>(header.get());
    at->addChild(header);
  }
  app::nodebits::onTap(bound(*this, "boxTouch"), [this] { tapBox(); });
  if (auto* info = dynamic_cast<engine::ui::Widget*>(bound(*this, "btnDevoteInfo")))
    app::BaseUtil::SetHintString(info, app::Localization::GetDescText(kDevoteTip), info, app::HintBase::UP);
  // The reply may come after the page has gone, so the redraw passes through SafeAckFunc with this
  // page as its owner. The returned records are ignored because UpdateMemberList reads the members
  // from the manager.
  alliances.ReqAllianceMemberData(numberField(own, "guildId"),
                                  [redraw = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] {
                                                                         UpdateMemberList();
                                                                       }))](const Records&) { redraw(); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"guildmember", "guild"},
                                        [this](const core::Value&, const core::Value&) { UpdateMemberList(); });
  UpdateMemberList();
}

// The row serves just to place the popup, to the right of the member's name.
void UIMainMember::tapRow(const core::Value& member, const UIMemberNode& row) {
  const core::Value arg[] = {member};
  core::Ref<app::ViewBase> hint = getApp().createView(kHintView, core::Args(arg, 1));
  if (auto* h = dynamic_cast<app::HintBase*>(hint.get())) h->ShowHint(row.GetHintPos(), app::HintBase::RIGHT);
}

void UIMainMember::UpdateMemberList() {
  if (!list_) return;
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  if (title_) title_->onUpdate(guild_);
  Record own = alliances.ownMember();
  rows_.clear();
  // Positions count from 1 in the order the manager returns, so members with equal devote still
  // get different positions.
  double position = 0;
  for (const Record& m : alliances.GetMemberDataByDevote(numberField(guild_, "dataId"))) {
    ++position;
    auto row = core::Table::make();
    row->set("member", core::Value(m));
    row->set("position", position);
    rows_.emplace_back(row);
    // What follows runs for the player's own record alone. If the player is not among the members,
    // the devote line and ownTierRank_ keep their values from the last pass.
    if (!own || numberField(m, "dataId") != numberField(own, "dataId")) continue;
    const double level = numberField(guild_, "level");
    const std::optional<AllianceManager::Tier> tier = alliances.GetDevoteRewardTmpl(level, position);
    // Keeps the first rank of the tier, not the player's position: position 6 in a tier of ranks 4
    // to 10 stores 4. boxTarget passes it on to the popup.
    ownTierRank_ = tier ? std::optional<double>(numberField(tier->tier, "rank")) : std::nullopt;
    format(bound(*this, "labelDevoteInfo"),
           {core::Value(position), core::Value(rangeText(tier, alliances.GetMaxMember(level)))});
    icon(bound(*this, "iconDevote"), kDevoteIcon);
    setText(bound(*this, "labelDevote"), core::toDisplayText(core::Value(devoteOf(core::Value(m)))));
    engine::Node* timer = bound(*this, "labelGetTime");
    // While no chest is held the label counts down to the next server day and then redraws the
    // page. Once there is a chest, a countdown left from an earlier pass must be stopped.
    if (numberField(m, "chest") == 0 && timer) {
      const double midnight = app::TimeUtil::GetNextDayTime(app::serverTime());
      app::TimeUtil::SetTimeCountDown(
          *timer, {}, midnight,
          app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { UpdateMemberList(); })));
    } else if (timer) {
      app::TimeUtil::StopTimeCountDown(*timer);
    }
  }
  app::TableViewUtil::UpdateData(*list_, rows_);
}

// A chest already held keeps the level and position packed in its own value, even if the alliance
// has since reached another level. Won at level 3, it opens the tiers and member limit of level 3
// while the alliance stands at 4. Without a chest the current level and the tier from the last
// draw are used.
std::optional<UIMainMember::BoxTarget> UIMainMember::boxTarget() const {
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  Record own = alliances.ownMember();
  if (!own || guild_.isNil()) return std::nullopt;
  if (std::optional<Chest> chest = chestOf(numberField(own, "chest")))
    return BoxTarget{chest->level, chest->position, alliances.GetMaxMember(chest->level)};
  const double level = numberField(guild_, "level");
  // No tier covers the player: the level's tiers with nothing held.
  return BoxTarget{level, ownTierRank_.value_or(0), alliances.GetMaxMember(level)};
}

// Does nothing without membership. The popup takes its arguments by place: tiers, position, most
// members.
void UIMainMember::tapBox() {
  std::optional<BoxTarget> target = boxTarget();
  if (!target) return;
  const core::Value tiers = getApp().manager<AllianceManager>()->GetDevoteRewardTmpl(target->level);
  const core::Value args[] = {tiers, core::Value(target->position), core::Value(target->mostMembers)};
  app::sceneViews().open(kRewardView, core::Args(args, 3));
}

// The page creates the header and the rows by name, so these two have to be registered along with
// it.
void registerUIMainMember() {
  app::registerView<UIMainMember>(UIMainMember::kViewName);
  app::registerView<UIMemberTitle>(UIMemberTitle::kViewName);
  app::registerView<UIMemberNode>(UIMemberNode::kViewName);
}

}  // namespace alliance
