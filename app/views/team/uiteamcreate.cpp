/*
 * Lets the player pick a hero for one team position and sends the request to create, change or
 * dissolve the team there. On creation it gathers the heroes that may be offered, builds the list
 * over them and selects the present leader; from then on each selection passes through choose into
 * onUpdate, which redraws the details, the buttons and the list's mark. The press handlers check
 * fatigue against the record held at that moment, ask for confirmation where needed and send a
 * waiting request. The popup closes on a reply without error and stays open otherwise.
 */
#include "app/views/team/uiteamcreate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/herostar.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

namespace {

using app::nodebits::bound;
using app::nodebits::setText;
using app::nodebits::show;
using soldier::num;

// The list is as wide as the screen less 40, up to this limit: a screen of 1000 gives 960, one of
// 1334 gives 1094.
constexpr float kListMaxWidth = 1094;
constexpr float kListHeight = 156;
constexpr float kGrowGap = 20;

// The clock that a team's tiredTime is compared with in tired(), taken from the server's time so
// that the device's own setting plays no part.
double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

}  // namespace

// ---- a list cell ----

void UITeamCreateNode::onCreate(core::Args) {
  setContentSize({kWidth, kHeight});
  head_ = getApp().createView(kHeroHead);
  head_->setScale(0.4f);
  head_->setPosition({kWidth / 2, kHeight / 2});
  addChild(head_);
}

void UITeamCreateNode::Update(const core::Value& hero, const core::Value& click, bool chosen, bool busy, bool add,
                              bool inTeam, bool dot) {
  // The head is held as a plain ViewBase, so its Update is reached by name, and the order of these
  // arguments is not checked against it at compile time.
  head_->invoke("Update", hero, click, chosen, busy, add, inTeam, dot);
}

// ---- the popup ----

UITeamCreate::~UITeamCreate() = default;

// The order matters: the hero list must be complete before the rows are made from it, and the
// table must exist before the first choose, whose redraw reloads it. The popup attaches itself to
// the parent passed in, if that argument is a node.
void UITeamCreate::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& parentArg = core::arg(args, 0);
  auto* parent = parentArg.isHost() ? dynamic_cast<engine::Node*>(&parentArg.asHost()) : nullptr;
  team_ = core::arg(args, 1);
  teamIdx_ = core::arg(args, 2).numberOr(0);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // At an empty position orig_ stays nil, which later means no leader to compare with and a
  // capacity of 0.
  if (!team_.isNil()) orig_ = core::Value(data.GetPlayerData("hero", num(team_, "heroId")));

  app::nodebits::onClick(app::nodebits::boundButton(*this, "btSure"), [this] { pressSure(); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btDismiss"), [this] { pressDismiss(); });

  // Leaders' templates are taken, except the template of this team's own.
  std::set<double> taken;
  // With teams led by templates 5 and 8, opening the team of 8 leaves just 5 in the set, so its
  // own leader stays in the list. Templates are compared, not hero ids, so a second copy of
  // another team's leader is left out too.
  for (const auto& t : soldier::sortedRecords(data, "team"))
    if (auto h = data.GetPlayerData("hero", t->member("heroId").numberOr(0)))
      taken.insert(num(core::Value(h), "tmplId"));
  if (!orig_.isNil()) taken.erase(num(orig_, "tmplId"));
  if (core::Ref<hero::HeroManager> hm = getApp().managerIfAny<hero::HeroManager>())
    for (const core::Value& h : hm->GetHeroList())
      if (!taken.count(num(h, "tmplId"))) allHero_.push_back(h);

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const float width = std::min(kListMaxWidth, screen.width - 40);
  std::vector<core::Value> rows;
  // Rows carry indexes into allHero_, not heroes, so the order of that vector must not change
  // while the table lives. Both callbacks check the index before they use it.
  for (std::size_t i = 0; i < allHero_.size(); ++i) rows.emplace_back(static_cast<double>(i));
  table_ = app::TableViewUtil::CreateTableView(
      width, kListHeight, app::CellViewSource(UITeamCreateNode::kViewName), UITeamCreateNode::kWidth,
      UITeamCreateNode::kHeight, rows,
      [this](engine::Node& cell, const core::Value& row, int) {
        auto* c = dynamic_cast<UITeamCreateNode*>(&cell);
        const auto i = core::wholeOr<std::size_t>(row, 0);
        if (!c || i >= allHero_.size()) return;
        // The mark compares dataId, because two heroes may share a template and just one of them
        // is selected.
        const bool chosen = !sel_.isNil() && num(sel_, "dataId") == num(allHero_[i], "dataId");
        // The tap function is left nil because taps are taken by the table's own row callback
        // below.
        c->Update(allHero_[i], {}, chosen, false, false, false, false);
      },
      [this](const core::Value& row, int, engine::Node&) {
        const auto i = core::wholeOr<std::size_t>(row, 0);
        if (i < allHero_.size()) choose(allHero_[i]);
      });
  table_->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  if (engine::Node* holder = bound(*this, "heroListNode")) {
    // Moving the table back by half its width and height centres it on the holder's origin.
    table_->setPosition({-width / 2, -kListHeight / 2});
    holder->addChild(table_);
  }
  // Preselects the present leader; with nil the popup starts in its "nothing chosen" state.
  choose(orig_);

  if (engine::Node* bg = bound(*this, "blackBg")) bg->setContentSize(screen);
  setPosition({0, 0});
  if (parent) parent->addChild(core::Ref<engine::Node>(this));
  app::triggerTutorial();

  timeLine_ = engine::layout::Layout::createTimeline(kLayout);
  if (timeLine_) {
    runAction(timeLine_);
    timeLine_->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) {
      if (e.name != "close") return;
      // Removal from the parent may drop the last reference to the popup, which owns the timeline
      // whose callback is running. This reference keeps both alive until the callback returns.
      core::Ref<engine::Node> keep(this);
      removeFromParent();
      app::triggerTutorial();
    });
    timeLine_->play("in", false);
  }
  // The backdrop was sized to the whole screen above, so a tap on it anywhere closes the popup. It
  // must be touch-enabled to receive clicks.
  if (auto* bg = dynamic_cast<engine::ui::Widget*>(bound(*this, "blackBg"))) {
    bg->setTouchEnabled(true);
    bg->addClickEventListener([this](engine::ui::Widget*) { close(); });
  }
}

// With an "out" animation the popup stays in the scene until the timeline raises "close"; without
// the timeline or that animation it is removed at once. Callers must not count on it being gone
// when this returns.
void UITeamCreate::close() {
  if (timeLine_ && timeLine_->isAnimationInfoExists("out"))
    timeLine_->play("out", false);
  else
    removeFromParent();
}

// The single way the selection changes, for list taps and the first draw alike, so that sel_ and
// the screen stay in step.
void UITeamCreate::choose(const core::Value& hero) {
  sel_ = hero;
  onUpdate();
}

// The hero's "soldiers" attribute, read with the same arguments as the attribute lines of
// onUpdate, so the change warning compares the figures the player sees. A nil hero or a missing
// hero manager gives 0.
double UITeamCreate::capOf(const core::Value& hero) {
  core::Ref<hero::HeroManager> hm = getApp().managerIfAny<hero::HeroManager>();
  if (hero.isNil() || !hm) return 0;
  return num(core::Value(hm->GetHeroAttrs(num(hero, "dataId"), num(hero, "tmplId"), num(hero, "star"),
                                          num(hero, "level"), true)),
             "soldiers");
}

// Redraws everything that depends on sel_ and may be called repeatedly. Without a selection the
// detail cells keep their old content inside the hidden info node, and just the list is reloaded.
void UITeamCreate::onUpdate() {
  const bool none = sel_.isNil();
  show(bound(*this, "nodeHeroInfo"), !none);
  show(bound(*this, "selectState"), none);
  // With no hero chosen there is nothing to add or dismiss: neither of the
  // two buttons that share a place shows.
  if (none) {
    show(bound(*this, "btSure"), false);
    show(bound(*this, "btDismiss"), false);
  }
  if (!none) {
    // With hero 12 leading, selecting 12 offers the dismiss button and selecting 15 offers the
    // change button. At an empty position no hero counts as leader, so the button reads as adding
    // one.
    const bool leader = !orig_.isNil() && num(orig_, "dataId") == num(sel_, "dataId");
    show(bound(*this, "btSure"), !leader);
    setText(bound(*this, "labelSure"), app::Localization::GetDescText(team_.isNil() ? kAdd : kChange));
    show(bound(*this, "btDismiss"), leader);

    core::Ref<hero::HeroManager> hm = getApp().managerIfAny<hero::HeroManager>();
    const double tmplId = num(sel_, "tmplId");
    const double star = num(sel_, "star");
    const core::Value tmpl = hm ? hm->GetHeroTemplate(tmplId) : core::Value();
    const std::string icon = core::toDisplayText(app::recordField(tmpl, "icon"));
    if (engine::Node* portrait = bound(*this, "heroIcon")) app::PortraitUtil::SetHeroHead(portrait, icon);
    if (engine::Node* q = bound(*this, "heroQuality")) app::QualityUtil::SetQuality(*q, num(tmpl, "quality"));
    setText(bound(*this, "heroName"), core::toDisplayText(app::recordField(tmpl, "name")));
    setText(bound(*this, "heroStarNum"), core::formatNumber(star));
    setText(bound(*this, "heroLevel"), core::formatNumber(num(sel_, "level")));
    app::PortraitUtil::SetIcon(bound(*this, "heroType"),
                               core::Value("herotype/" + core::toDisplayText(app::recordField(tmpl, "type"))));

    // Talents: the template's entry at that place, else the learned one.
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    const double talentLv = hm ? hm->growth.GetTalentLv(num(tmpl, "quality"), star) : 1;
    const core::Value talentList = app::recordField(tmpl, "talent");
    // The layout decides how many talent places there are: the loop ends at the first number
    // without a node, so the nodes must be numbered from 1 without gaps.
    for (double i = 1;; ++i) {
      engine::Node* cell = bound(*this, "talent", i);
      if (!cell) break;
      const auto idx = static_cast<std::size_t>(i - 1);
      // One HeroTalent is made per cell at its first draw and reused for later heroes. As i rises
      // by one, a single push_back is enough to make talents_[idx] valid.
      if (talents_.size() <= idx) talents_.push_back(std::make_unique<heroview::HeroTalent>(getApp(), cell));
      core::Value skill = talentList.isTable() ? app::recordField(talentList.asTable().get(i), "skill") : core::Value();
      if (skill.isNil())
        for (const auto& t : soldier::sortedRecords(data, "herotalent", "heroId", num(sel_, "dataId")))
          if (t->member("pos").numberOr(0) == i) skill = t->member("tmplId");
      talents_[idx]->setTalent(skill, talentLv);
    }

    // Attributes and their growth.
    const core::Value attrs =
        hm ? core::Value(hm->GetHeroAttrs(num(sel_, "dataId"), tmplId, star, num(sel_, "level"), true)) : core::Value();
    const core::Value starRow = hm ? hm->growth.GetStarUpgradeTmpl(num(tmpl, "quality"), star) : core::Value();
    const double talentGrow = num(starRow, "talentGrow");
    struct Row {
      const char* attr;
      const char* grow;
      double factor;
    } const rows[] = {{"attack", "strength", 0.01},
                      {"defence", "constitution", 0.01},
                      {"magic", "intelligence", 0.01},
                      {"soldiers", "leadership", 1.0}};
    for (int r = 0; r < 4; ++r) {
      engine::Node* line = bound(*this, "heroAttr", r + 1);
      if (!line) continue;
      engine::Node* val = app::ViewUtil::BoundNode(*line, "attrVal");
      engine::Node* grow = app::ViewUtil::BoundNode(*line, "attrGrow");
      setText(val, core::formatNumber(num(attrs, rows[r].attr)));
      char buf[32];
      // A growth of 80 with a talentGrow of 1500 gives 80 * 1500 / 1000 = 120, shown as 1.20 for
      // the first three attributes and as 120.00 for soldiers, whose factor is 1.
      std::snprintf(buf, sizeof buf, "%0.2f", num(tmpl, rows[r].grow) * talentGrow / 1000 * rows[r].factor);
      setText(grow, buf);
      if (val && grow) {
        // The box is measured after the value's text is set, since its width depends on the
        // digits. A right edge at 140 puts the growth at 160; its height stays as laid out.
        const engine::Rect box = val->getBoundingBox();
        grow->setPosition({box.maxX() + kGrowGap, grow->getPosition().y});
      }
    }

    // Skill cells by their opening rows.
    for (double i = 1;; ++i) {
      // Each cell ends in one of four states: hidden without an opening row, locked while the
      // hero's star is too low, empty when open but nothing is learned, or filled with the learned
      // skill. A row asking for star 5 locks the cell of a star 3 hero, and whatever was learned
      // there is not looked up.
      engine::Node* cell = bound(*this, "heroSkill", i);
      if (!cell) break;
      const core::Value open = hm ? hm->growth.GetSkillPosOpenTmpl(num(tmpl, "quality"), i) : core::Value();
      if (open.isNil()) {
        cell->setVisible(false);
        continue;
      }
      cell->setVisible(true);
      if (num(open, "star") > star) {
        drawSkill(cell, {}, 0, 0, true, 0);
        continue;
      }
      core::Value learned;
      for (const auto& s : soldier::sortedRecords(data, "heroskill", "heroId", num(sel_, "dataId")))
        if (s->member("pos").numberOr(0) == i) learned = core::Value(s);
      if (learned.isNil()) {
        drawSkill(cell, {}, 0, 0, false, 0);
        continue;
      }
      const double skillId = num(learned, "tmplId");
      const double extra = hm ? hm->GetHeroSkillExLevel(skillId, tmplId, star, num(sel_, "dataId")) : 0;
      const core::Value st = heroview::skillTemplate(getApp(), skillId);
      // The hint tells the learned level, without the extra levels.
      drawSkill(cell, st, num(learned, "level"), extra, false, num(learned, "level"));
    }
    if (engine::Node* ex = bound(*this, "heroExSkill")) {
      const double exId = num(sel_, "exSkillTmplId");
      // An id of 0 means the hero has no such skill, and the cell is hidden instead of drawn
      // empty.
      ex->setVisible(exId > 0);
      if (exId > 0) {
        const double extra = hm ? hm->GetHeroSkillExLevel(exId, tmplId, star, num(sel_, "dataId")) : 0;
        // Unlike the numbered cells, the hint here includes the extra levels: at level 4 with 2
        // extra, cell and hint both tell 6, while a numbered cell shows 6 and its hint tells 4.
        drawSkill(ex, heroview::skillTemplate(getApp(), exId), num(sel_, "exSkillLv"), extra, false,
                  num(sel_, "exSkillLv") + extra);
      }
    }
  }
  // The reload runs the cell callback again, which compares with the new sel_ and so moves the
  // chosen mark. The test covers a redraw before the table is made.
  if (table_) table_->reloadData();
}

// Draws one skill cell completely for either case: a nil template clears the name, icons and level
// and greys the cell. Nothing may be skipped for an empty skill, because the cells are reused and
// would keep the previous hero's content.
void UITeamCreate::drawSkill(engine::Node* cell, const core::Value& st, double level, double extra, bool locked,
                             double hintLevel) {
  // The skill cells are bound by index, so their parts are their own; the
  // one ex-skill cell is bound by name, and its parts are the view's.
  engine::Node& owner = cell == bound(*this, "heroExSkill") ? static_cast<engine::Node&>(*this) : *cell;
  const auto part = [&owner](const char* n) { return app::ViewUtil::BoundNode(owner, n); };
  const bool filled = !st.isNil();
  if (engine::Node* q = part("skQuality")) app::QualityUtil::SetQuality(*q, filled ? num(st, "quality") : 1);
  show(part("nodeState"), locked);
  setText(part("skName"), filled ? core::toDisplayText(app::recordField(st, "name")) : "");
  app::PortraitUtil::SetIcon(
      part("nodeIcon"),
      filled ? core::Value("skill/" + core::toDisplayText(app::recordField(st, "icon"))) : core::Value());
  app::PortraitUtil::SetIcon(
      part("schoolNode"),
      filled ? core::Value("skill/school_" + core::toDisplayText(app::recordField(st, "school"))) : core::Value());
  setText(part("skLevel"), filled ? core::formatNumber(level + extra) : "");
  // Green marks a level raised by extra levels. White has to be set explicitly, or a cell once
  // green would stay so for the next hero.
  if (filled && extra > 0)
    app::nodebits::setColour(part("skLevel"), 0, 255, 60);
  else
    app::nodebits::setColour(part("skLevel"), 255, 255, 255);
  engine::Node* bg = part("skBg");
  if (!bg) return;
  app::ColorUtil::GrayNode(*bg, !filled);
  if (auto* touch = dynamic_cast<engine::ui::Widget*>(bg)) {
    touch->setTouchEnabled(true);
    // The skill and hint level are captured by value, so the tap does not depend on the locals of
    // onUpdate. An empty cell, or a missing scene service, shows no hint.
    touch->addClickEventListener([st, hintLevel, bg](engine::ui::Widget*) {
      if (st.isNil() || !app::hasService<app::SceneViews>()) return;
      // The bounding box is in the parent's coordinates, so the parent does the conversion. A box
      // starting at x 100 and 80 wide gives 140, the cell's middle, as the hint's place.
      const engine::Rect box = bg->getBoundingBox();
      const engine::Vec2 at =
          bg->getParent()->convertToWorldSpace({box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
      const core::Value args[] = {st, core::Value(hintLevel)};
      app::sceneViews().showHint("hint.hintskill", core::Args(args, 2), at.x, at.y, std::nullopt, std::nullopt);
    });
  }
}

// Looks the record up again by position, since team_ was captured when the popup opened and may be
// out of date by the press. The result is nil for an empty position.
core::Value UITeamCreate::currentTeam() {
  auto filter = core::Table::make();
  filter->set("pos", core::Value(teamIdx_));
  return core::Value(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("team", filter.get()));
}

// Points are rounded up, so a single second left, ceil(1 / 60) = 1, already counts as tired; at 0
// seconds the team is free. An empty position is never tired.
bool UITeamCreate::tired() {
  const core::Value t = currentTeam();
  return !t.isNil() && tiredPoints(num(t, "tiredTime") - now()) >= 1;
}

void UITeamCreate::pressSure() {
  if (sel_.isNil()) return;
  if (tired()) {
    app::toasts().show(app::Localization::GetDescText(kTired), false);
    return;
  }
  // The ids are copied out now because the confirmation may be answered later; the request then
  // carries the hero chosen at the press, not the selection of that moment.
  const double heroId = num(sel_, "dataId");
  const double idx = teamIdx_;
  auto send = [this, heroId, idx] {
    app::sendWaiting(*this, native::MSG_TAG::Team_Create, {core::Value(heroId), core::Value(idx)},
                     [this](const std::string& error) {
                       // On an error the popup stays open with the selection kept, so the player
                       // can try again.
                       if (error.empty()) close();
                     });
  };
  // A new hero with 900 soldiers against 1000 asks first; equal or higher sends at once. At an
  // empty position the old capacity is 0, so forming a team brings no warning.
  if (capOf(sel_) < capOf(orig_)) {
    app::alerts().confirm(app::Localization::GetDescText(kLowerCap), send, {}, std::string("确定"),
                          std::string("取消"));
    return;
  }
  send();
}

// Dissolving is refused while tired, as changing is, and otherwise needs the player's confirmation
// each time. The team id is copied before the dialog opens, so the answer acts on the team the
// question was about.
void UITeamCreate::pressDismiss() {
  if (tired()) {
    app::toasts().show(app::Localization::GetDescText(kTiredDismiss), false);
    return;
  }
  if (team_.isNil()) return;
  const double teamId = num(team_, "dataId");
  app::alerts().confirm(
      app::Localization::GetDescText(kDismissAsk),
      [this, teamId] {
        app::sendWaiting(*this, native::MSG_TAG::Team_Destroy, {core::Value(teamId)}, [this](const std::string& error) {
          if (error.empty()) close();
        });
      },
      {}, std::string("解 散"));
}

// The popup's table makes its cells by view name, so the cell view has to be registered as well
// before the popup is opened.
void registerUITeamCreate() {
  app::registerView<UITeamCreateNode>(UITeamCreateNode::kViewName);
  app::registerView<UITeamCreate>(UITeamCreate::kViewName);
}

}  // namespace team
