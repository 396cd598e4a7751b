/*
 * Runs hero training from two windows: one picks a hero, starts a training, follows it and
 * collects the experience, the other grants part of that experience at once. The first window
 * stores no phase; state() works it out from hero, heroTrain and the server clock, and refresh()
 * shows the matching panel. Picking, starting and collecting therefore change those two values and
 * then call refresh(), the last two only in a reply without an error. The second window is given
 * the training's record id, reads that record again at each refresh(), and takes its price and
 * free count from instantOffer().
 */
#include "app/views/hero/uiherotrain.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/playerrecord.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;

namespace {

// Divides the time left, both for the earned figure and for the bar, so it has to be in the unit
// of endTime and app::serverTime().
constexpr double kTrainTime = hero::LogicGlobalDef::HeroTrainTime;
constexpr engine::ui::Color4B kBonusGreen{0x00, 0xFF, 0x3C, 255};
constexpr engine::ui::Color4B kWhite{255, 255, 255, 255};

// The text goes through GetDesc, which puts fill into marks such as the {1} of kGained.
void toast(const char* text, core::Args fill = {}, bool good = false) {
  app::toasts().show(core::toDisplayText(app::Localization::GetDesc(text, fill)), good);
}

// A node that is missing or is no loading bar is passed over. The clamp matters when experience is
// above the level's need: 450 of 400 gives 112.5, drawn as 100.
void setBar(engine::Node* n, double percent) {
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(n))
    bar->setPercent(static_cast<float>(std::clamp(percent, 0.0, 100.0)));
}

// Args only refers to the values, so they sit in a vector that lives until setFormat returns.
void format(engine::Node* n, std::initializer_list<core::Value> values) {
  std::vector<core::Value> v(values);
  app::nodebits::setFormat(n, core::Args(v.data(), v.size()));
}

// Gives 0 without a player record. The callers refuse a hero whose level is at or above this
// figure, so they then refuse any hero of level 0 or more.
double lordLevel(app::MyApp& app) {
  core::Ref<core::HostObject> p = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  return p ? numberField(core::Value(p), "level") : 0;
}

// The share of the level's experience, or none at the level cap.
std::optional<double> expShare(hero::HeroManager& heroes, const core::Value& h) {
  const double q = numberField(heroes.GetHeroTemplate(numberField(h, "tmplId")), "quality");
  const std::optional<double> need = heroes.growth.GetLevelMaxExp(q, numberField(h, "level"));
  // Also keeps a need of 0 out of the division below. With 100 experience of 400 the share is 25.
  if (!need || *need <= 0) return std::nullopt;
  return numberField(h, "exp") / *need * 100;
}

}  // namespace

// Experience grows evenly with the time passed and is rounded down: 1000 over 3600 seconds with
// 900 left gives 1000 * 2700 / 3600 = 750.
double trainEarned(double exp, double trainTime, double remaining) {
  if (trainTime <= 0) return exp;
  return std::floor(exp * (trainTime - remaining) / trainTime);
}

// With 900 of 3600 seconds left this is 100 - 25 = 75. The result isn't limited here; setBar
// clamps it.
double trainPercent(double trainTime, double remaining) {
  if (trainTime <= 0) return 100;
  return 100 - remaining / trainTime * 100;
}

// n is the number of uses already made, so the next one is n + 1, and a price other than 0 settles
// the offer there. Otherwise k counts the free uses in a row from the next one on. If uses 1 to 3
// are free and the last row is for use 4 at a price, n = 0 gives k = 3 and a count of 3, while n =
// 2 gives k = 1 and no count.
InstantOffer instantOffer(hero::HeroManager& heroes, double n) {
  const auto costAt = [&](double use) { return numberField(heroes.GetTrainCrashTmpl(use), "cost"); };
  InstantOffer offer{costAt(n + 1), std::nullopt};
  if (offer.cost != 0) return offer;
  // The row every later use falls on.
  const core::Value last = heroes.GetTrainCrashTmpl(1e15);
  const double lastTimes = numberField(last, "times");
  // Starts at 1 because use n + 1 is already known to be free. The loop looks one use further each
  // time and stops past the last row; without that limit a free last row would keep it running.
  int k = 1;
  while (n + k + 1 <= lastTimes && costAt(n + k + 1) == 0) ++k;
  // True when the count ended at the table's end and not at a price. With a free last row for use
  // 3, n = 0 stops at k = 3 because 4 > 3, and freeCount stays empty.
  const bool endless = numberField(last, "cost") == 0 && n + k + 1 > lastTimes;
  if (!endless && k > 1) offer.freeCount = k;
  return offer;
}

namespace {

// The scene views hand the running scene ahead of the caller's arguments.
core::Args ownArgs(core::Args a) { return !a.empty() && a.front().isHost() ? a.subspan(1) : a; }

}  // namespace

// ---- the training view ----

void UIHeroTrain::onCreate(core::Args given) {
  app::ViewUtil::BindComponent(*this);
  const core::Args args = ownArgs(given);
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  // Opened with a training, the window starts on that training's hero. An id whose record is gone
  // leaves both values nil, and the choice of a free hero below applies.
  if (const core::Value id = core::arg(args, 0); id.isNumber()) {
    heroTrain = app::recordById(app, "herotrain", id.asNumber());
    if (!heroTrain.isNil()) hero = app::recordById(app, "hero", numberField(heroTrain, "heroId"));
  }
  // Read once here; refresh() redraws the strip from this same list.
  heroAry = heroes.GetHeroList();
  if (engine::Node* area = bound(*this, "panelList")) {
    // At most 1094 wide, otherwise 40 less than the visible width: 1000 gives 960.
    const float width = std::min(1094.0f, engine::Director::instance().getVisibleSize().width - 40);
    list_ = app::TableViewUtil::CreateTableView(
        width, 156, kNodeView, 150.0f, 170.0f, heroAry,
        [this](engine::Node& cell, const core::Value& h, int) {
          if (auto* t = dynamic_cast<UITinyHero*>(&cell)) {
            const double id = numberField(h, "dataId");
            t->Update(h, !hero.isNil() && numberField(hero, "dataId") == id, training(id), false);
          }
        },
        [this](const core::Value&, int idx, engine::Node&) { tapHero(static_cast<std::size_t>(idx - 1)); });
    list_->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    list_->setPosition(area->getPosition());
    area->getParent()->addChild(list_);
  }
  // Takes the first hero of the roster without a training. If all are busy, hero stays nil and
  // state() answers NoHero.
  if (hero.isNil())
    for (const core::Value& h : heroAry)
      if (!training(numberField(h, "dataId"))) {
        hero = h;
        break;
      }
  onTap(bound(*this, "btTrain"), [this] { pressTrain(); });
  // Two buttons share one handler, because pressCollect() asks only that a training is set, not
  // that it has ended.
  onTap(bound(*this, "btComplete"), [this] { pressCollect(); });
  onTap(bound(*this, "btTakeExp"), [this] { pressCollect(); });
  onTap(bound(*this, "btCrash"), [this] { pressCrash(); });
  onTap(bound(*this, "btClose"), [this] { close(); });
  // Position 0 is kept for exSkill, so the numbered slots begin at 1.
  for (int i = 1; i <= kPositions; ++i) onTap(bound(*this, "skill", i), [this, i] { tapSkill(i); });
  onTap(bound(*this, "exSkill"), [this] { tapSkill(0); });
  // Over the running scene, centred, with no dimming.
  if (engine::Node* scene = engine::Director::instance().getRunningScene(); scene && !getParent()) {
    // A visible size of 1280 by 720 gives (72, 40). A view that already has a parent is left where
    // it is.
    const engine::Size win = engine::Director::instance().getVisibleSize();
    setPosition({(win.width - kSize.width) / 2, (win.height - kSize.height) / 2});
    scene->addChild(core::Ref<engine::Node>(this), kDepth);
  }
  // The first drawing is made here, as the listener below reacts only to later changes in hero
  // data.
  refresh();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"hero"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
}

// Asks only whether a record exists and not when it ends, so a finished training still counts as
// busy while its record is there. The player data is searched at each call, so the answer doesn't
// depend on heroTrain.
bool UIHeroTrain::training(double heroId) const {
  auto f = core::Table::map({{core::Value("heroId"), core::Value(heroId)}});
  return static_cast<bool>(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("herotrain", f.get()));
}

// The clock is read at each call, so the answer can change with no new data. The comparison is
// strict: at endTime itself the training is already finished.
TrainState UIHeroTrain::state() const {
  if (hero.isNil()) return TrainState::NoHero;
  if (heroTrain.isNil()) return TrainState::Ready;
  return app::serverTime() < numberField(heroTrain, "endTime") ? TrainState::Running : TrainState::Finished;
}

// Redraws the whole window. The state is read once at the top, so the panels can't disagree when
// the clock passes endTime midway.
void UIHeroTrain::refresh() {
  const TrainState s = state();
  const bool listShown = s == TrainState::NoHero || s == TrainState::Ready;
  if (list_) {
    list_->setVisible(listShown);
    // Skipped while the strip is hidden; its ticks and greys are brought up to date when it shows
    // again.
    if (listShown) app::TableViewUtil::UpdateData(*list_, heroAry);
  }
  show(bound(*this, "lyHero"), s != TrainState::NoHero);
  show(bound(*this, "lyTrain"), s == TrainState::Ready);
  show(bound(*this, "lyTraining"), s == TrainState::Running);
  show(bound(*this, "lyTrainComplete"), s == TrainState::Finished);
  if (s != TrainState::NoHero) {
    // The record read afresh: the hero table may have changed it.
    if (const core::Value h = app::recordById(getApp(), "hero", numberField(hero, "dataId")); !h.isNil()) hero = h;
    drawHero();
  }
  // Stopped before the panels are filled, so that the count-down of an earlier training doesn't go
  // on after a collect. drawRunning() starts a new one when it is needed.
  if (engine::Node* cd = bound(*this, "lbCountDown")) app::TimeUtil::StopTimeCountDown(*cd);
  if (s == TrainState::Ready) {
    format(bound(*this, "lbTime"), {core::Value(app::TimeUtil::DescTime("hhmmss", kTrainTime, true))});
    const core::Value row = getApp().manager<hero::HeroManager>()->GetTrainTmpl();
    engine::Node* perHour = bound(*this, "lbPerHour");
    show(perHour, !row.isNil() && numberField(row, "time") > 0);
    // The row's experience scaled to an hour: 200 in 1800 seconds gives 200 * 3600 / 1800 = 400. A
    // time of 0 can't be divided by, so the label hides instead.
    if (!row.isNil() && numberField(row, "time") > 0)
      format(perHour, {core::Value(std::floor(numberField(row, "exp") * 3600 / numberField(row, "time")))});
  } else if (s == TrainState::Running) {
    drawRunning();
  } else if (s == TrainState::Finished) {
    // A finished training has earned its full exp, so no share is worked out.
    format(bound(*this, "lbGot"), {core::Value(numberField(heroTrain, "exp"))});
  }
  app::triggerTutorial();
}

// Fills the running panel and lets the count-down on lbCountDown keep it moving. When the time is
// up the callback runs refresh(), where state() gives Finished and the panel changes.
void UIHeroTrain::drawRunning() {
  engine::Node* cd = bound(*this, "lbCountDown");
  const double end = numberField(heroTrain, "endTime"), exp = numberField(heroTrain, "exp");
  // end and exp are copied in, so a tick doesn't read heroTrain. The number handed to a tick is
  // ignored: the time left comes from the server clock, so late ticks add no error.
  const auto update = [this, end, exp](std::int64_t) {
    const double remaining = std::max(0.0, end - app::serverTime());
    format(bound(*this, "lbEarned"), {core::Value(trainEarned(exp, kTrainTime, remaining))});
    setBar(bound(*this, "barTrain"), trainPercent(kTrainTime, remaining));
  };
  // Fills the label and the bar at once, without waiting for the first tick.
  update(0);
  if (cd)
    app::TimeUtil::SetTimeCountDown(
        *cd, {}, end, [this] { refresh(); }, update);
}

void UIHeroTrain::drawHero() {
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const double dataId = numberField(hero, "dataId"), tmplId = numberField(hero, "tmplId");
  const double star = numberField(hero, "star"), level = numberField(hero, "level");
  const double quality = numberField(heroes.GetHeroTemplate(tmplId), "quality");
  if (engine::Node* holder = bound(*this, "heroHead")) {
    // The head is created on the first drawing and reused after that; adding one at each refresh()
    // would pile them up in the holder.
    if (holder->getChildren().empty()) {
      core::Ref<app::ViewBase> head = app.createView(UIHeroHead::kViewName);
      holder->addChild(head);
    }
    if (auto* head = dynamic_cast<UIHeroHead*>(holder->getChildren().back().get())) head->Update(hero, {}, {});
  }
  format(bound(*this, "lbLevel"), {core::Value(level)});
  const std::optional<double> need = heroes.growth.GetLevelMaxExp(quality, level);
  if (need && *need > 0) {
    format(bound(*this, "lbExp"), {core::Value(numberField(hero, "exp")), core::Value(*need)});
    setBar(bound(*this, "barExp"), numberField(hero, "exp") / *need * 100);
  } else {
    // No need, or a need of 0, is drawn as the level cap: a text in place of the numbers, and a
    // full bar.
    app::nodebits::setText(bound(*this, "lbExp"), core::toDisplayText(app::Localization::GetDesc(kMaxLevel, {})));
    setBar(bound(*this, "barExp"), 100);
  }
  const core::Ref<core::Table> attrs = heroes.GetHeroAttrs(dataId, tmplId, star, level);
  format(bound(*this, "lbSoldiers"), {core::Value(attrs->get("soldiers").numberOr(0))});
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  for (int i = 1; i <= kPositions; ++i) {
    engine::Node* slot = bound(*this, "skill", i);
    if (!slot) continue;
    const core::Value open = heroes.growth.GetSkillPosOpenTmpl(quality, i);
    // Open from the star its row names: with star 3 in the row, a hero of star 2 finds it locked
    // and one of star 3 finds it open. Without a row it is locked.
    const bool isOpen = !open.isNil() && star >= numberField(open, "star");
    auto f = core::Table::map({{core::Value("heroId"), core::Value(dataId)}, {core::Value("pos"), core::Value(i)}});
    // Not looked up for a locked slot. A locked slot and an open one without a skill are both
    // drawn empty; only the lock icon tells them apart.
    core::Ref<core::HostObject> rec = isOpen ? data.GetPlayerDataOne("heroskill", f.get()) : nullptr;
    show(bound(*slot, "lockIcon"), !isOpen);
    if (!rec) {
      drawSkillSlot(*slot, {}, 0, 0);
      continue;
    }
    const core::Value r(rec);
    const double skillId = numberField(r, "tmplId");
    drawSkillSlot(*slot, skillTemplate(app, skillId), numberField(r, "level"),
                  heroes.GetHeroSkillExLevel(skillId, tmplId, star, dataId));
  }
  if (engine::Node* ex = bound(*this, "exSkill")) {
    const double id = numberField(hero, "exSkillTmplId");
    show(ex, id > 0);
    if (id > 0)
      drawSkillSlot(*ex, skillTemplate(app, id), numberField(hero, "exSkillLv"),
                    heroes.GetHeroSkillExLevel(id, tmplId, star, dataId));
  }
}

// Slots are reused from hero to hero, so an empty one has to be reset: quality 1, name and level
// hidden, both icons cleared. Left out, the skill of the hero drawn before would show through.
void UIHeroTrain::drawSkillSlot(engine::Node& slot, const core::Value& skill, double level, double extra) {
  const bool has = !skill.isNil();
  if (engine::Node* q = bound(slot, "skQuality"))
    app::QualityUtil::SetQuality(*q, has ? numberField(skill, "quality") : 1);
  show(bound(slot, "skName"), has);
  show(bound(slot, "skLevel"), has);
  show(bound(slot, "emptyBg"), !has);
  engine::Node* icon = bound(slot, "nodeIcon");
  engine::Node* school = bound(slot, "schoolNode");
  if (!has) {
    if (icon) app::PortraitUtil::SetIcon(icon, core::Value());
    if (school) app::PortraitUtil::SetIcon(school, core::Value());
    return;
  }
  const engine::Color3B c = app::QualityUtil::GetQualityColor(numberField(skill, "quality"));
  app::nodebits::setText(bound(slot, "skName"), core::toDisplayText(app::recordField(skill, "name")));
  if (auto* t = app::nodebits::boundText(slot, "skName")) t->setTextColor({c.r, c.g, c.b, 255});
  if (icon)
    app::PortraitUtil::SetIcon(icon, core::Value("skill/" + core::toDisplayText(app::recordField(skill, "icon"))));
  if (school)
    app::PortraitUtil::SetIcon(school,
                               core::Value("skill/school_" + core::toDisplayText(app::recordField(skill, "school"))));
  // Level 5 with an extra of 2 reads Lv7 in green; a negative extra counts as 0. Without an extra
  // the colour is set back to white, because the label may still be green from an earlier drawing.
  app::nodebits::setText(bound(slot, "skLevel"), "Lv" + core::formatNumber(level + std::max(0.0, extra)));
  if (auto* t = app::nodebits::boundText(slot, "skLevel")) t->setTextColor(extra > 0 ? kBonusGreen : kWhite);
}

// Finds the skill and level for the hint: from the hero record for position 0, from a heroskill
// record for 1 to kPositions. A slot without a record ignores the tap.
void UIHeroTrain::tapSkill(int pos) {
  if (hero.isNil()) return;
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const double dataId = numberField(hero, "dataId"), tmplId = numberField(hero, "tmplId"),
               star = numberField(hero, "star");
  core::Value skill;
  double level = 0;
  engine::Node* at = nullptr;
  if (pos == 0) {
    const double id = numberField(hero, "exSkillTmplId");
    if (id <= 0) return;
    skill = skillTemplate(app, id);
    level = numberField(hero, "exSkillLv") + heroes.GetHeroSkillExLevel(id, tmplId, star, dataId);
    at = bound(*this, "exSkill");
  } else {
    auto f = core::Table::map({{core::Value("heroId"), core::Value(dataId)}, {core::Value("pos"), core::Value(pos)}});
    core::Ref<core::HostObject> rec = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("heroskill", f.get());
    if (!rec) return;
    skill = skillTemplate(app, numberField(core::Value(rec), "tmplId"));
    level = numberField(core::Value(rec), "level");
    at = bound(*this, "skill", pos);
  }
  if (skill.isNil() || !at) return;
  const engine::Size s = at->getContentSize();
  // The middle of the slot's top edge, in world coordinates since the hint isn't placed inside the
  // slot. A slot of 100 by 80 uses its own point (50, 80).
  const engine::Vec2 w = at->convertToWorldSpace({s.width / 2, s.height});
  const core::Value a[] = {skill, core::Value(level)};
  app::sceneViews().showHint(kSkillHint, core::Args(a, 2), w.x, w.y, std::nullopt, s);
}

// index counts from 0; the table's callback counts from 1 and is lowered by one in onCreate().
void UIHeroTrain::tapHero(std::size_t index) {
  if (index >= heroAry.size()) return;
  const double id = numberField(heroAry[index], "dataId");
  // Asked again at the tap, since a training may have begun after the strip was drawn.
  if (training(id)) {
    toast(kTrainBusy);
    return;
  }
  hero = app::recordById(getApp(), "hero", id);
  // With no training set, state() gives Ready for the newly chosen hero.
  heroTrain = {};
  refresh();
}

void UIHeroTrain::pressTrain() {
  if (state() != TrainState::Ready) return;
  // Equal levels are refused too: at lord level 30 a hero of level 29 may train and one of level
  // 30 may not.
  if (numberField(hero, "level") >= lordLevel(getApp())) {
    toast(kTrainLordCap);
    return;
  }
  const double id = numberField(hero, "dataId");
  // The id is copied for the reply, so the record looked up belongs to the hero that was sent,
  // even if hero has changed meanwhile.
  app::sendWaiting(*this, native::MSG_TAG::Hero_Train, {core::Value(id)}, [this, id](const std::string& error) {
    if (!error.empty()) return;
    auto f = core::Table::map({{core::Value("heroId"), core::Value(id)}});
    core::Ref<core::HostObject> r =
        getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("herotrain", f.get());
    // The record has to be in the player data by the time the reply runs; only then does state()
    // leave Ready.
    heroTrain = r ? core::Value(r) : core::Value();
    refresh();
  });
}

// Sends the hero's id, not the training's own. On success heroTrain is cleared and hero kept, so
// the start panel returns for the same hero; on an error the window stays as it was.
void UIHeroTrain::pressCollect() {
  if (heroTrain.isNil()) return;
  app::sendWaiting(*this, native::MSG_TAG::Hero_TrainComplete, {core::Value(numberField(heroTrain, "heroId"))},
                   [this](const std::string& error) {
                     if (!error.empty()) return;
                     heroTrain = {};
                     refresh();
                   });
}

void UIHeroTrain::pressCrash() {
  if (heroTrain.isNil()) return;
  // Here the training's own dataId is handed over, since the popup looks up the herotrain record
  // by it.
  const core::Value a[] = {core::Value(numberField(heroTrain, "dataId"))};
  app::sceneViews().open(kCrashView, core::Args(a, 1));
}

void UIHeroTrain::close() {
  // Removal may drop the last reference to the view; this one keeps it alive until the method
  // returns.
  core::Ref<engine::Node> keep(this);
  removeFromParent();
}

// ---- the instant popup ----

void UIHeroTrainCrash::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  trainId_ = core::arg(ownArgs(args), 0).numberOr(0);
  onTap(bound(*this, "btCrash"), [this] { pressUse(); });
  onTap(bound(*this, "btClose"), [this] { close(); });
  refresh();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"hero"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
  // Opened as a secondary view of the scene, which is why close() goes through the parent when
  // there is one.
  if (engine::Node* scene = engine::Director::instance().getRunningScene(); scene && !getParent())
    app::SecondaryView::OpenSecondaryView(scene, core::Ref<engine::Node>(this));
}

// Scales the training row's rate to the seconds the next use is worth: 1000 experience in 3600
// seconds with an exptime of 900 gives 250, rounded down. The row belongs to the next use, so the
// result can change after each one. No training, or a time of 0, gives 0.
double UIHeroTrainCrash::grant() const {
  if (train_.isNil()) return 0;
  hero::HeroManager& heroes = *getApp().manager<hero::HeroManager>();
  const core::Value C = heroes.GetTrainCrashTmpl(heroes.GetTrainCrashTimes() + 1);
  const core::Value T = heroes.GetTrainTmpl(numberField(train_, "trainLv"));
  const double time = numberField(T, "time");
  return time > 0 ? std::floor(numberField(T, "exp") * numberField(C, "exptime") / time) : 0;
}

void UIHeroTrainCrash::refresh() {
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  // Once the training has gone the last display stays.
  const core::Value t = app::recordById(app, "herotrain", trainId_);
  if (t.isNil()) {
    // With this cleared, grant() gives 0 and pressUse() does nothing.
    train_ = {};
    return;
  }
  train_ = t;
  hero_ = app::recordById(app, "hero", numberField(t, "heroId"));
  if (!hero_.isNil()) {
    const std::optional<double> share = expShare(heroes, hero_);
    char pct[16];
    // Pads to two digits, so 5 percent reads 05. At the level cap it reads 100, like the bar.
    std::snprintf(pct, sizeof pct, "%02d", share ? core::clampWhole(*share, 0) : 100);
    format(bound(*this, "lbLevel"), {core::Value(numberField(hero_, "level")), core::Value(std::string(pct))});
    setBar(bound(*this, "barExp"), share.value_or(100));
  }
  format(bound(*this, "lbDesc"), {core::Value(grant())});
  const InstantOffer offer = instantOffer(heroes, heroes.GetTrainCrashTimes());
  const bool free = offer.cost == 0;
  show(bound(*this, "ndFree"), free);
  // A single free use left shows as free without a number, because freeCount is empty then.
  show(bound(*this, "lbFreeCount"), free && offer.freeCount.has_value());
  if (offer.freeCount) format(bound(*this, "lbFreeCount"), {core::Value(*offer.freeCount)});
  show(bound(*this, "ndPrice"), !free);
  if (!free)
    app.manager<currency::CurrencyManager>()->SetCurrency(currency::CURRENCY_TYPE::RMB, offer.cost,
                                                          bound(*this, "priceIcon"),
                                                          app::nodebits::boundText(*this, "lbPrice"), nullptr, true);
}

void UIHeroTrainCrash::pressUse() {
  if (train_.isNil() || hero_.isNil()) return;
  app::MyApp& app = getApp();
  if (numberField(hero_, "level") >= lordLevel(app)) {
    toast(kTrainLordCap);
    return;
  }
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  // The price is read again for the next use and not taken from the label, which may have been
  // drawn earlier.
  const double cost = numberField(heroes.GetTrainCrashTmpl(heroes.GetTrainCrashTimes() + 1), "cost");
  if (cost > 0) {
    // Brings the price on show in line with the one about to be checked.
    refresh();
    if (!app.manager<cost::CostMgr>()
             ->CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, cost, true)
             .first)
      return;
  }
  // Worked out before sending: by the time of the reply this use may already be counted, and
  // grant() would then speak of the following one.
  const double gained = grant();
  // This message carries the hero's dataId, not trainId_.
  app::sendWaiting(*this, native::MSG_TAG::Hero_TrainCrash, {core::Value(numberField(hero_, "dataId"))},
                   [this, gained](const std::string& error) {
                     if (!error.empty()) return;
                     const core::Value a[] = {core::Value(gained)};
                     toast(kGained, core::Args(a, 1), true);
                     refresh();
                   });
}

void UIHeroTrainCrash::close() {
  // Both ways of closing may release the view, so it is held until the end.
  core::Ref<engine::Node> keep(this);
  if (engine::Node* parent = getParent())
    app::SecondaryView::CloseSecondaryView(parent, this);
  else
    removeFromParent();
}

// The training window needs the other two names: it hands kNodeView to CreateTableView for the
// strip's cells, and pressCrash() opens kCrashView. All three have to be registered before it
// opens.
void registerTrainViews() {
  app::registerView<UIHeroTrain>(UIHeroTrain::kViewName);
  app::registerView<UITinyHero>(UIHeroTrain::kNodeView);
  app::registerView<UIHeroTrainCrash>(UIHeroTrainCrash::kViewName);
}

}  // namespace heroview
