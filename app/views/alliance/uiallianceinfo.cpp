/*
 * Shows one alliance to a player who may want to join it: flag, title, join rule and member list,
 * along with the welcome view that leads players towards joining or creating. The scene takes the
 * guild record as its first argument, fills everything that record holds, then requests the
 * members; their answer builds the rows and refills the title. Greying at opening and the check on
 * a tap share joinRefusal, so both follow the same rules. Answers that arrive later go through
 * SafeAckFunc, bound to the view they change.
 */
#include "app/views/alliance/uiallianceinfo.hpp"

#include <functional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/listrules.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/alliance/uimainmember.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image_widget.hpp"
#include "engine/ui/scroll_view.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

using app::numberField;
using app::recordField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::show;
using listbits::format;

// A layout without the holder gets no flag. The flag is filled before it is added, from three
// fields of the guild record.
void placeFlag(app::MyApp& app, engine::Node* holder, const core::Value& guild) {
  if (!holder) return;
  core::Ref<app::ViewBase> view = app.createView(UIFlag::kViewName);
  if (auto* flag = dynamic_cast<UIFlag*>(view.get()))
    flag->onUpdate({0, 0}, recordField(guild, "flag"), recordField(guild, "fColor"), recordField(guild, "fEmblem"));
  holder->addChild(view);
}

}  // namespace

// ---- title

void UIInfoTitle::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Without arguments the title stays unfilled until its owner calls onUpdate.
  if (!args.empty()) onUpdate(args[0]);
}

void UIInfoTitle::onUpdate(const core::Value& guild) {
  // Counts the fillings: in the info scene the title is filled at creation and again with each
  // member answer.
  ++fills_;
  format(bound(*this, "labelName"), {recordField(guild, "tinyName"), recordField(guild, "name")});
  format(bound(*this, "labelLeader"), {recordField(guild, "presName")});
  format(bound(*this, "labelDesc"), {recordField(guild, "outDesc")});
}

// ---- member row

void UIInfoNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // The list creates its rows without arguments and fills them through onUpdate; a row made with
  // both member and position fills itself here.
  if (args.size() >= 2) onUpdate(args[0], core::arg(args, 1).numberOr(0));
}

// The table may hand the same row another member, so each call sets both states of whatever it
// toggles: medal or number, grey or normal. A choice left unset would show the previous member's.
void UIInfoNode::onUpdate(const core::Value& member, double position) {
  member_ = member;
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  const std::optional<std::string> medal = UIMemberNode::medalOf(position);
  // Medal and number exclude each other: positions for which medalOf gives a texture show the
  // sprite, the others show the number as text.
  show(bound(*this, "sprRank"), medal.has_value());
  if (auto* sprite = dynamic_cast<engine::ui::ImageWidget*>(bound(*this, "sprRank")); sprite && medal)
    sprite->loadTexture(*medal);
  show(bound(*this, "labelRank"), !medal);
  if (!medal) app::nodebits::setText(bound(*this, "labelRank"), core::toDisplayText(core::Value(position)));
  engine::Node* name = bound(*this, "labelName");
  engine::Node* level = bound(*this, "labelLevel");
  // The gap between the name's right edge and the level label is taken once, from the layout,
  // before the first name replaces the placeholder text. Measured after setText, it would depend
  // on that member's name length.
  if (name && level && !measured_) {
    measured_ = true;
    levelGap_ = level->getPosition().x -
                (name->getPosition().x + name->getContentSize().width * (1 - name->getAnchorPoint().x));
  }
  app::nodebits::setText(name, textField(member, "name"));
  format(level, {core::Value(numberField(member, "level"))});
  // The level label follows the name's right edge, which is x + width * (1 - anchor). With a
  // left-anchored name at x 100 and width 80, a level at 190 gives a gap of 10; a name 120 wide
  // then puts the level at 230.
  if (name && level)
    level->setPosition(
        {name->getPosition().x + name->getContentSize().width * (1 - name->getAnchorPoint().x) + levelGap_,
         level->getPosition().y});
  app::nodebits::setText(bound(*this, "labelTitle"), alliances.GetTitle(member));
  if (engine::Node* icon = bound(*this, "iconDevote")) {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value(kDevoteIcon), now);
  }
  app::nodebits::setText(bound(*this, "labelDevote"), core::toDisplayText(recordField(member, "weekDevote")));
  // A lastOnline of 0 stands for a member who is online now; other values grey the three labels.
  const bool offline = numberField(member, "lastOnline") != 0;
  for (const char* label : {"labelName", "labelLevel", "labelTitle"}) app::nodebits::grey(bound(*this, label), offline);
}

// The middle of the name label's right edge in world space, where tapRow opens the popup. A row
// without that label answers with the middle of its own right edge. The const_cast is there
// because bound takes a non-const node.
engine::Vec2 UIInfoNode::GetHintPos() const {
  engine::Node* name = bound(const_cast<UIInfoNode&>(*this), "labelName");
  if (!name) return convertToWorldSpace({kWidth, kHeight / 2});
  const engine::Size s = name->getContentSize();
  return name->convertToWorldSpace({s.width, s.height / 2});
}

// ---- scene

std::string UIAllianceInfo::joinRefusal() const {
  app::MyApp& app = const_cast<UIAllianceInfo&>(*this).getApp();
  AllianceManager& alliances = *app.manager<AllianceManager>();
  JoinFacts f;
  f.inAlliance = static_cast<bool>(alliances.ownMember());
  f.playerLevel = listbits::playerLevel(app);
  f.playerCountry = playerdata::myCountry(*app.manager<playerdata::PlayerDataMgr>()).id;
  f.joinStyle = numberField(guild_, "joinStyle");
  f.joinMinLv = numberField(guild_, "joinMinLv");
  f.memberAmt = numberField(guild_, "memberAmt");
  f.maxMember = alliances.GetMaxMember(numberField(guild_, "level"));
  f.countryId = numberField(guild_, "countryId");
  return joinCheck(f);
}

void UIAllianceInfo::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Stored before anything else is filled, since joinRefusal and the tap handlers read guild_.
  guild_ = core::arg(args, 0);
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  placeFlag(getApp(), bound(*this, "nodeFlag"), guild_);
  const double level = numberField(guild_, "level");
  format(bound(*this, "labelLevel"), {core::Value(level)});
  format(bound(*this, "labelPopulation"),
         {core::Value(numberField(guild_, "memberAmt")), core::Value(alliances.GetMaxMember(level))});
  if (engine::Node* at = bound(*this, "nodeTitle")) {
    core::Ref<app::ViewBase> view = getApp().createView(UIInfoTitle::kSlashName, core::Args(&guild_, 1));
    // Stays unset when the layout has no nodeTitle, which is why the member answer tests it.
    title_ = dynamic_cast<UIInfoTitle*>(view.get());
    at->addChild(view);
  }
  app::nodebits::onTap(bound(*this, "btGuestbook"), [this] { tapGuestbook(); });
  // Taken once for the look of the button and the rule text; tapJoin asks again.
  const bool refused = !joinRefusal().empty();
  auto* join = dynamic_cast<engine::ui::Button*>(bound(*this, "btJoin"));
  // Grey only: a tap still answers with the reason.
  if (join) {
    app::nodebits::setGrey(join, refused);
    join->setTitleText(listbits::shown(numberField(guild_, "joinStyle") == 0 ? kJoinCaption : kApplyCaption));
  }
  app::nodebits::onTap(join, [this] { tapJoin(); });
  engine::Node* rule = bound(*this, "labelJoinRule");
  const double minLv = numberField(guild_, "joinMinLv");
  // The minimum level is also passed as the value to fill into the rule text.
  app::nodebits::setText(rule,
                         app::Localization::GetDescText(joinRuleText(numberField(guild_, "joinStyle"), minLv), minLv));
  // The colour follows any refusal, not just a level that is too low: a full alliance can turn the
  // rule text to the refused colour too.
  const engine::Color3B c = refused ? kRefused : kAllowed;
  app::nodebits::setColour(rule, c.r, c.g, c.b);

  // Rows are made empty; the update callback gives them their member and position.
  auto makeRow = [this]() -> core::Ref<engine::Node> { return getApp().createView(UIInfoNode::kSlashName); };
  auto update = [](engine::Node& cell, const core::Value& row, int) {
    if (auto* node = dynamic_cast<UIInfoNode*>(&cell))
      node->onUpdate(recordField(row, "member"), numberField(row, "position"));
  };
  auto touch = [this](const core::Value& row, int, engine::Node& cell) {
    if (auto* node = dynamic_cast<UIInfoNode*>(&cell)) tapRow(recordField(row, "member"), *node);
  };
  // The list starts with no rows and gets them when the member answer arrives.
  list_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(makeRow), kListWidth,
                                              UIInfoNode::kHeight, {}, update, touch);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  // Without a holder in the layout the list goes straight onto the scene.
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);
  auto answer = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                             // Cleared first, so that a second answer replaces the
                                             // rows instead of adding to them. An argument that is
                                             // not a table leaves the list empty.
                                             rows_.clear();
                                             const core::Value list = core::arg(a, 0);
                                             double position = 0;
                                             const std::size_t n = list.isTable() ? list.asTable().length() : 0;
                                             // Table indices start at 1. The position is the
                                             // member's place in the answer, with no sorting here:
                                             // three members get 1, 2 and 3.
                                             for (std::size_t i = 1; i <= n; ++i) {
                                               auto row = core::Table::make();
                                               row->set("member", list.asTable().get(static_cast<double>(i)));
                                               row->set("position", ++position);
                                               rows_.emplace_back(row);
                                             }
                                             if (title_) title_->onUpdate(guild_);
                                             if (list_) app::TableViewUtil::UpdateData(*list_, rows_);
                                           }));
  // The manager delivers a vector of records while the wrapped callback takes script-style values,
  // so the members are packed into one table in the same order. This lambda holds just the wrapped
  // callback and does not touch the scene itself.
  alliances.ReqAllianceMemberData(numberField(guild_, "dataId"), [answer](const Records& members) {
    auto list = core::Table::make();
    for (const Record& m : members) list->push(core::Value(m));
    const core::Value arg(list);
    answer->call(core::Args(&arg, 1));
  });
  listbits::bindBackAndClose(*this);
}

void UIAllianceInfo::tapJoin() {
  // Checked again on each tap, because the player's level or membership may have changed since the
  // button was greyed. The reason is shown and nothing is sent.
  if (const std::string refusal = joinRefusal(); !refusal.empty()) {
    app::toasts().show(listbits::shown(refusal), false);
    return;
  }
  // Fixed when the request is sent, so the reply is handled by the join style the player tapped
  // on.
  const bool open = numberField(guild_, "joinStyle") == 0;
  const core::Value fields[] = {core::Value(listbits::playerId(getApp())), recordField(guild_, "dataId")};
  // Three outcomes: an unreadable reply does nothing more, an error text is shown as a toast, and
  // an empty text means success. Success enters the main alliance scene when joining is open, and
  // otherwise reports that the application was made.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([open](core::Args a) {
                                            const std::optional<std::string> err = listbits::replyError(a);
                                            if (!err) return;
                                            if (!err->empty()) {
                                              app::toasts().show(listbits::shown(*err), false);
                                              return;
                                            }
                                            if (open)
                                              app::sceneEntry().enterScene(kMainView);
                                            else
                                              app::toasts().show(listbits::shown(kApplied), true);
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Join, core::Args(fields, 2), true,
                                             core::Value(reply));
}

void UIAllianceInfo::tapGuestbook() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  // With no running scene the first argument is an empty value, which keeps the alliance id in
  // second place.
  const core::Value args[] = {scene ? core::Value(core::Ref<engine::Node>(scene)) : core::Value(),
                              recordField(guild_, "dataId")};
  getApp().createView(kGuestbookView, core::Args(args, 2));
}

void UIAllianceInfo::tapRow(const core::Value& member, const UIInfoNode& row) {
  // The 1 matches HintMember::kViewOnly: the popup shows the profile without the management
  // buttons.
  const core::Value args[] = {member, core::Value(1)};
  core::Ref<app::ViewBase> hint = getApp().createView(kHintView, core::Args(args, 2));
  if (auto* h = dynamic_cast<app::HintBase*>(hint.get())) h->ShowHint(row.GetHintPos(), app::HintBase::RIGHT);
}

// ---- welcome

void UIAllianceWelcome::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Both panels stay hidden until the answer is known, so the wrong one does not flash up; after
  // it exactly one of them is shown.
  show(bound(*this, "panel", 1), false);
  show(bound(*this, "panel", 2), false);
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  alliances.haveAllianceToJoin([shown = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                                                     // An argument that is not a bool counts as false.
                                                                     const bool any = core::arg(a, 0).isBool() &&
                                                                                      core::arg(a, 0).asBool();
                                                                     show(bound(*this, "panel", 1), any);
                                                                     show(bound(*this, "panel", 2), !any);
                                                                   }))](bool any) {
    const core::Value arg(any);
    shown->call(core::Args(&arg, 1));
  });
  alliances.haveFreeCreate([marks = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                                                 const bool free = core::arg(a, 0).isBool() &&
                                                                                   core::arg(a, 0).asBool();
                                                                 // The two answers may come in either order, so the
                                                                 // free mark is set on both panels, whichever of them
                                                                 // is visible.
                                                                 for (int i = 1; i <= 2; ++i)
                                                                   if (engine::Node* panel = bound(*this, "panel", i))
                                                                     show(bound(*panel, "nodeFree"), free);
                                                               }))](bool free, double) {
    const core::Value arg(free);
    marks->call(core::Args(&arg, 1));
  });
}

void registerUIAllianceInfo() {
  app::registerView<UIAllianceInfo>(UIAllianceInfo::kViewName);
  app::registerView<UIInfoTitle>(UIInfoTitle::kViewName);
  app::registerView<UIInfoNode>(UIInfoNode::kViewName);
  // The scene makes its parts by these names: the same modules.
  app::registerView<UIInfoTitle>(UIInfoTitle::kSlashName);
  // The scene's makeRow asks for this name; without it the member list could not create its rows.
  app::registerView<UIInfoNode>(UIInfoNode::kSlashName);
  app::registerView<UIAllianceWelcome>(UIAllianceWelcome::kViewName);
}

}  // namespace alliance
