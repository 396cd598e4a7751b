/*
 * Runs the hero list page, with its dismiss mode and training slots, and the tabbed scene that
 * holds it. redraw() rebuilds the page from the hero manager and the player data, and taps change
 * the status or the picks it reads. confirm() moves the picks from m_tSelHero to m_dismisHero and
 * sends them; after a good reply redraw() lists them once more so that their cells can animate
 * away. While animaTime is above zero redraw() does nothing, and tick() counts it down, forgets
 * the dismissed heroes and redraws. The scene part links the hero and soul pages to two tab
 * buttons.
 */
#include "app/views/hero/herolistpage.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/uiherolistpagesoul.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;
namespace tag = native::MSG_TAG;

namespace {

engine::ui::Widget* widget(engine::Node* n) { return dynamic_cast<engine::ui::Widget*>(n); }

// A listed hero: its record over its template.
core::Value listed(app::MyApp& app, const core::Value& record) {
  const core::Value tmpl = app.manager<hero::HeroManager>()->GetHeroTemplate(numberField(record, "tmplId"));
  // A hero whose template is missing stays in the list, with the fields of its record alone.
  return core::Value(tmpl.isNil() ? app::MergeInfo(record) : app::MergeInfo(record, tmpl));
}

double quality(app::MyApp& app, const core::Value& entry) {
  return numberField(app.manager<hero::HeroManager>()->GetHeroTemplate(numberField(entry, "tmplId")), "quality");
}

// Keeps the list order, so redraw() notices heroes that changed places as well as heroes that came
// or went.
std::vector<double> idsOf(const std::vector<core::Value>& entries) {
  std::vector<double> ids;
  for (const core::Value& e : entries) ids.push_back(numberField(e, "dataId"));
  return ids;
}

// The time left in its largest unit that is not zero: "2时", "5分", "9秒".
std::string largestUnit(double seconds) {
  // Units are cut, not rounded: 7199 seconds give 1 with the hour word. Negative times count as
  // zero and give 0 seconds.
  const double s = std::max(0.0, std::floor(seconds));
  const auto word = [](const char* w) { return core::toDisplayText(app::Localization::GetDesc(w, {})); };
  if (s >= 3600) return core::toDisplayText(core::Value(std::floor(s / 3600))) + word("时");
  if (s >= 60) return core::toDisplayText(core::Value(std::floor(s / 60))) + word("分");
  return core::toDisplayText(core::Value(s)) + word("秒");
}

}  // namespace

UIHeroListPageHero::~UIHeroListPageHero() = default;

void UIHeroListPageHero::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  // A starting status is used up by reading it: it is cleared at once so that it counts for one
  // creation, and without one the page starts in NORMAL.
  m_nStatus = initStatus.value_or(NORMAL);
  initStatus.reset();
  play(m_nStatus == DISMISS ? "movein" : "moveout");
  onTap(bound(*this, "btnDismiss"), [this] { setStatus(DISMISS); });
  onTap(bound(*this, "btnCancelDismiss"), [this] { setStatus(NORMAL); });
  show(bound(*this, "panelDismiss"), app::isFuncOpen(kFuncHeroSacrifice));
  // Read once, at creation. When false, drawSlots() draws the free slots locked and tapTrainSlot()
  // ignores taps.
  heroTrainOpen = app::isFuncOpen(kFuncHeroTrain);
  slotRow_ = app.manager<hero::HeroManager>()->GetTrainTmpl();
  for (int i = 1; i <= 3; ++i) {
    engine::Node* button = bound(*this, "selQuality", i);
    if (!button) continue;
    // Buttons count from 1 and SelQuality from 0, so button 2 takes SelQuality[1].
    if (engine::Node* bg = bound(*button, "qualityBG")) app::QualityUtil::SetQuality(*bg, SelQuality[i - 1]);
    // The tick's visibility is itself the on or off state that tapQuality() reads, so hiding it
    // starts the button as off.
    show(bound(*button, "qualityGou"), false);
    onTap(button, [this, i] { tapQuality(i); });
  }
  onTap(bound(*this, "buttonDismiss"), [this] { confirm(); });
  // The layout decides how many slots there are: they are numbered from 1 without a gap, and the
  // first number not found ends the loop. redraw() and drawSlots() count the same way.
  for (int i = 1;; ++i) {
    engine::Node* slot = bound(*this, "lyTrain", i);
    if (!slot) break;
    onTap(bound(*slot, "btTrain"), [this, i] { tapTrainSlot(i); });
  }
  // A change that arrives while animaTime runs is not lost: redraw() skips it, but tick() redraws
  // from the current data when the time is up.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"hero", "herotrain"},
                                        [this](const core::Value&, const core::Value&) { redraw(); });
  scheduleUpdate([this](float dt) { tick(dt); });
  redraw();
}

void UIHeroListPageHero::play(const char* animation) {
  if (!timeline_) timeline_ = app::TimeLineUtil::create(*this);
  dynamic_cast<app::TimeLineUtil&>(*timeline_).play(animation, std::nullopt, [] {});
}

// The status is stored before redraw(), which derives the layers, the touchable buttons and the
// grey cells from it. Going back to NORMAL drops the picks, so the next dismissal starts with
// none.
void UIHeroListPageHero::setStatus(int status) {
  m_nStatus = status;
  if (status == NORMAL) m_tSelHero.clear();
  redraw();
  play(status == DISMISS ? "movein" : "moveout");
}

bool UIHeroListPageHero::leadsTeam(double dataId) const {
  auto f = core::Table::map({{core::Value("heroId"), core::Value(dataId)}});
  return static_cast<bool>(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("team", f.get()));
}

bool UIHeroListPageHero::training(double dataId) const {
  auto f = core::Table::map({{core::Value("heroId"), core::Value(dataId)}});
  return static_cast<bool>(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("herotrain", f.get()));
}

// Busy heroes are drawn grey in dismiss mode and cannot be picked, either by a tap or through a
// quality button.
bool UIHeroListPageHero::busy(double dataId) const { return leadsTeam(dataId) || training(dataId); }

// Returns at once while animaTime runs, or data changes during a dismissal would restart or cut
// off the leaving cells. Code that must redraw earlier sets animaTime to 0 first, as the reply in
// confirm() does.
void UIHeroListPageHero::redraw() {
  if (animaTime > 0) return;
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  if (auto* w = widget(bound(*this, "btnDismiss"))) w->setTouchEnabled(m_nStatus == NORMAL);
  if (auto* w = widget(bound(*this, "buttonDismiss"))) w->setTouchEnabled(m_nStatus == DISMISS);

  std::vector<core::Value> records = heroes.GetHeroList();
  // Dismissed heroes are put back among the records and sorted in, so their cells leave from their
  // usual places. Raising animaTime here does not stop this pass, whose check is already behind
  // it, but holds off later ones until tick() ends the animation.
  if (m_nStatus == DISMISS && !m_dismisHero.empty()) {
    for (const auto& [id, entry] : m_dismisHero) records.push_back(entry);
    heroes.SortHeroAry(records);
    animaTime = std::max(animaTime, kLeaveTime);
  }
  m_tAllHero.clear();
  for (const core::Value& r : records) m_tAllHero.push_back(listed(app, r));

  show(bound(*this, "lyNormal"), m_nStatus == NORMAL);
  show(bound(*this, "lyHeroSacrifice"), m_nStatus == DISMISS);
  for (int i = 1;; ++i) {
    engine::Node* slot = bound(*this, "lyTrain", i);
    if (!slot) break;
    if (auto* w = widget(bound(*slot, "btTrain"))) {
      w->setTouchEnabled(m_nStatus == NORMAL);
      w->setSwallowTouches(true);
    }
  }
  if (auto* w = widget(bound(*this, "btnCancelDismiss"))) {
    w->setTouchEnabled(m_nStatus == DISMISS);
    w->setSwallowTouches(true);
  }

  // The same heroes in the same order keep their cells (and the scroll).
  const std::vector<double> ids = idsOf(m_tAllHero);
  auto* list = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "panelHeroTable"));
  // Leaving heroes and the first draw force a layout even if the ids match.
  if (list && (ids != shownIds_ || !m_dismisHero.empty() || !drawn_)) {
    const engine::Size size = list->getContentSize();
    // As many whole cells as fit, at least one, with the rest split into two margins: a list 3.4
    // cells wide gets 3 columns and 0.2 of a cell on each side.
    const int columns = std::max(1, static_cast<int>(size.width / kCellWidth));
    const float left = (size.width - kCellWidth * static_cast<float>(columns)) / 2;
    // Rounds up: 7 heroes in 3 columns give (7 + 3 - 1) / 3 = 3 rows, and no heroes give 0.
    const std::size_t rows = (m_tAllHero.size() + static_cast<std::size_t>(columns) - 1) / columns;
    // At least the visible height, so that a short list still starts at the top edge and not
    // further down.
    const float height = std::max(size.height, kCellHeight * static_cast<float>(rows));
    list->setInnerContainerSize({size.width, height});
    // Cells are added when the list grows and never removed; surplus ones are hidden below. The
    // tap listener holds the index, not the hero, so it stays right when the cell is given another
    // hero.
    for (std::size_t i = cells_.size(); i < m_tAllHero.size(); ++i) {
      core::Ref<app::ViewBase> v = app.createView(UIHeroNode::kViewName);
      cells_.emplace_back(dynamic_cast<UIHeroNode*>(v.get()));
      cells_.back()->setContentSize({kCellWidth, kCellHeight});
      list->getInnerContainer()->addChild(cells_.back());
      // The head lets touches through to the list; a tap is the cell's.
      onTap(cells_.back()->head().touchArea(), [this, i] { tapHero(i); });
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      const bool used = i < m_tAllHero.size();
      cells_[i]->setVisible(used);
      if (auto* area = cells_[i]->head().touchArea()) {
        area->setTouchEnabled(used);
        area->setSwallowTouches(false);
      }
      // Positions count up from the bottom, so rows are taken off the height. With 3 columns and a
      // height of 3 cells, index 4 lands in column 1, row 1, one cell height above the bottom.
      const int c = static_cast<int>(i) % columns;
      const int r = static_cast<int>(i) / columns;
      cells_[i]->setPosition(
          {left + kCellWidth * static_cast<float>(c), height - kCellHeight * static_cast<float>(r + 1)});
    }
    // When the leaving heroes merely restore the ids shown before, the scroll stays and the
    // animation plays where the player is looking.
    if (!drawn_ || ids != shownIds_) list->jumpToTop();
    shownIds_ = ids;
  }
  // The cells are refreshed even if the layout was kept, since a hero's fields or its pick may
  // have changed while the ids did not.
  for (std::size_t i = 0; i < m_tAllHero.size() && i < cells_.size(); ++i) updateCell(i);

  const core::Value count[] = {core::Value(static_cast<double>(m_tAllHero.size())), core::Value(100)};
  app::nodebits::setFormat(bound(*this, "labelHeroNum"), count);
  drawSlots();
  // Set last: until the first full draw tapTrainSlot() ignores taps, because trainAry is not
  // filled before drawSlots().
  drawn_ = true;
}

// The index must lie within both cells_ and m_tAllHero; the callers check this.
void UIHeroListPageHero::updateCell(std::size_t index) {
  UIHeroNode& cell = *cells_[index];
  const core::Value& entry = m_tAllHero[index];
  const double id = numberField(entry, "dataId");
  // confirm() has already emptied m_tSelHero by the time a cell leaves, so a hero in m_dismisHero
  // counts as picked to keep its look.
  const bool dismissing = m_nStatus == DISMISS && m_dismisHero.count(id) > 0;
  const bool picked = m_tSelHero.count(id) > 0 || dismissing;
  const bool grey = m_nStatus == DISMISS && busy(id);
  cell.Update(entry, picked, picked || grey, numberField(entry, "new") == 1);
  // Comes before the scale and opacity are set: an action still running on a reused cell would go
  // on changing them.
  cell.stopAllActions();
  if (dismissing) {
    // Grows a little about its middle, then shrinks into it and fades.
    const engine::Vec2 grow{-8.15f, -11.65f}, middle{81.5f, 116.5f};
    cell.setCascadeOpacityEnabled(true);
    // The two steps run one after the other and take 8/30 of a second, about 0.27, while the
    // actions inside each step run together. kLeaveTime has to cover this, since the redraw after
    // it stops the actions.
    cell.runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(4.0f / 30, grow), engine::ScaleTo::create(4.0f / 30, 1.1f)}),
         engine::Spawn::create({engine::MoveTo::create(4.0f / 30, middle), engine::ScaleTo::create(4.0f / 30, 0.0f),
                                engine::FadeOut::create(4.0f / 30)})}));
    return;
  }
  // A finished leaving animation ends at scale 0 and fully faded, so a cell reused for another
  // hero would stay invisible without this reset.
  cell.setScale(1);
  cell.setOpacity(255);
}

// Does nothing unless a wait is running, so the redraw at its end happens once per wait.
void UIHeroListPageHero::tick(float dt) {
  if (animaTime <= 0) return;
  animaTime -= dt;
  if (animaTime > 0) return;
  animaTime = 0;
  // Has to be emptied before redraw(), which would otherwise add the same heroes again and start
  // their animation over.
  m_dismisHero.clear();
  // Cells put back where the grid has them.
  shownIds_.clear();
  redraw();
}

// In NORMAL a tap opens the hero's detail scene; in DISMISS it picks or unpicks the hero.
void UIHeroListPageHero::tapHero(std::size_t index) {
  if (index >= m_tAllHero.size()) return;
  app::MyApp& app = getApp();
  const core::Value entry = m_tAllHero[index];
  const double id = numberField(entry, "dataId");
  if (m_nStatus == NORMAL) {
    // Pushed before the scene changes, as the way back to the list. The function captures the app
    // and not this page, which need not exist any more when it is called.
    app::ViewStack::pushView(core::function([&app](core::Args) {
      const core::Value a[] = {core::Value(1)};
      return app.enterScene(kListScene, core::Args(a, 1));
    }));
    // The message is sent without waiting for an answer. Laying new = 0 over the local entry means
    // a second tap on it does not send again.
    if (numberField(entry, "new") == 1) {
      const core::Value f[] = {core::Value("hero"), core::Value(id)};
      app::MessageDelegate::SendSimpleMsg(tag::Item_ViewItem, core::Args(f, 2));
      auto seen = core::Table::map({{core::Value("new"), core::Value(0)}});
      m_tAllHero[index] = core::Value(app::MergeInfo(core::Value(seen), entry));
    }
    // A function and not a finished list, so the detail scene gets the heroes as they are when it
    // asks. Each gets a heroKey in the same form as the key passed beside it: dataId 12 gives
    // "hero_12".
    auto roster = core::function([&app](core::Args) {
      auto out = core::Table::make();
      for (const core::Value& h : app.manager<hero::HeroManager>()->GetHeroList()) {
        auto key =
            core::Table::map({{core::Value("heroKey"),
                               core::Value("hero_" + core::toDisplayText(core::Value(numberField(h, "dataId"))))}});
        out->push(core::Value(app::MergeInfo(core::Value(key), h)));
      }
      return core::Value(out);
    });
    const core::Value a[] = {core::Value("hero_" + core::toDisplayText(core::Value(id))), core::Value(roster)};
    app::sceneEntry().enterScene(kDetailScene, core::Args(a, 2));
    return;
  }
  // The team is checked first, so a hero that both leads a team and trains gives the team message.
  if (leadsTeam(id)) {
    app::toasts().show(kInTeam, false);
    return;
  }
  if (training(id)) {
    app::toasts().show(kInTraining, false);
    return;
  }
  // erase() returns 0 when the hero was not picked, and only then is it added. One cell changes,
  // so a full redraw is not needed.
  if (!m_tSelHero.erase(id)) m_tSelHero[id] = entry;
  if (index < cells_.size()) updateCell(index);
}

// Switches all listed heroes of one quality. Switching on skips busy heroes; switching off also
// removes heroes of that quality that were picked one by one.
void UIHeroListPageHero::tapQuality(int button) {
  if (button < 1 || button > 3) return;
  engine::Node* holder = bound(*this, "selQuality", button);
  engine::Node* tick = holder ? bound(*holder, "qualityGou") : nullptr;
  const double q = SelQuality[button - 1];
  app::MyApp& app = getApp();
  const bool on = tick && tick->isVisible();
  show(tick, !on);
  for (const core::Value& e : m_tAllHero) {
    if (quality(app, e) != q) continue;
    const double id = numberField(e, "dataId");
    if (on)
      m_tSelHero.erase(id);
    else if (!busy(id))
      m_tSelHero[id] = e;
  }
  redraw();
}

void UIHeroListPageHero::confirm() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Picks whose hero has left the player data since the tap are dropped, so the count and the ids
  // sent cover heroes still held. Nothing is sent if none remain.
  for (auto it = m_tSelHero.begin(); it != m_tSelHero.end();)
    it = data.GetPlayerData("hero", it->first) ? std::next(it) : m_tSelHero.erase(it);
  if (m_tSelHero.empty()) return;
  // Taken before the request, as the state that FloatBonus() is given once the reply is in.
  const app::ViewUtil::BonusSnapshot before = app::ViewUtil::FloatBonusBefore();
  // Holds redraws back while the reply is awaited, or a data change would start the leaving
  // animation before success is known.
  animaTime = std::max(animaTime, kSendGuard);
  // The fields are 0, the number of heroes, then their ids: picks 7 and 9 give 0 and 2 followed by
  // the two ids.
  std::vector<core::Value> fields{core::Value(0), core::Value(static_cast<double>(m_tSelHero.size()))};
  for (const auto& [id, entry] : m_tSelHero) fields.emplace_back(id);
  m_dismisHero = std::move(m_tSelHero);
  // A moved-from map may hold anything valid, so it is cleared to be surely empty.
  m_tSelHero.clear();
  app::sendWaiting(*this, tag::Hero_HeroSacrifice, std::move(fields), [this, before](const std::string& error) {
    // After an error nothing is undone here: the guard time runs out, and tick() empties
    // m_dismisHero and redraws the list.
    if (!error.empty()) return;
    app::ViewUtil::FloatBonus(before);
    // Without this redraw() would return at once. The redraw then sets animaTime again, to
    // kLeaveTime, for the animation.
    animaTime = 0;
    redraw();
  });
}

// Trainings are not bound to a slot. They fill the slots from the first on, by end time, so
// trainings ending at 500 and 300 put the 300 one in slot 1, and finished ones come before running
// ones.
void UIHeroListPageHero::drawSlots() {
  app::MyApp& app = getApp();
  trainAry.clear();
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("herotrain")
      ->forEach([&](const core::Value&, const core::Value& t) { trainAry.push_back(t); });
  std::stable_sort(trainAry.begin(), trainAry.end(), [](const core::Value& a, const core::Value& b) {
    return numberField(a, "endTime") < numberField(b, "endTime");
  });
  const core::Value row = app.manager<hero::HeroManager>()->GetTrainTmpl();
  const double now = app::serverTime();
  for (int i = 1;; ++i) {
    engine::Node* slot = bound(*this, "lyTrain", i);
    if (!slot) break;
    engine::Node* icon = bound(*slot, "iconNode");
    engine::Node* time = bound(*slot, "trainTime");
    auto* button = widget(bound(*slot, "btTrain"));
    const auto grey = [&](bool g) {
      if (button) button->setLook(g ? engine::render::Look::Grey : engine::render::Look::Normal);
    };
    // A slot with a training is drawn open without looking at queueAmt; the lock is decided for
    // free slots alone.
    if (static_cast<std::size_t>(i) <= trainAry.size()) {
      const core::Value& t = trainAry[static_cast<std::size_t>(i) - 1];
      show(bound(*slot, "imgLock"), false);
      show(bound(*slot, "imgAdd"), false);
      show(bound(*slot, "lyTime"), true);
      grey(false);
      const core::Value h(app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", numberField(t, "heroId")));
      const core::Value tmpl = app.manager<hero::HeroManager>()->GetHeroTemplate(numberField(h, "tmplId"));
      if (icon)
        app::PortraitUtil::SetIcon(icon, core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "icon"))));
      const double end = numberField(t, "endTime");
      // A training that ends exactly now counts as complete.
      const bool running = now < end;
      show(bound(*slot, "imgBell"), running);
      show(time, running);
      show(bound(*slot, "imgDot"), !running);
      show(bound(*slot, "trainComplete"), !running);
      if (running && time) {
        engine::Node* bell = bound(*slot, "imgBell");
        // The end of the countdown redraws the page, which turns the slot to complete. The second
        // callback keeps the bell 10 left of the text as its width changes: for a text at x 100
        // and 40 wide the bell goes to 100 - 20 - 10 = 70.
        app::TimeUtil::SetTimeCountDown(
            *time, [](std::int64_t left) { return largestUnit(static_cast<double>(left)); }, end, [this] { redraw(); },
            [time, bell](std::int64_t) {
              if (bell)
                bell->setPosition(
                    {time->getPosition().x - time->getContentSize().width / 2 - 10, bell->getPosition().y});
            });
      } else if (time) {
        // The slot may have shown a running training before, whose countdown would otherwise go
        // on.
        app::TimeUtil::StopTimeCountDown(*time);
      }
      continue;
    }
    if (time) app::TimeUtil::StopTimeCountDown(*time);
    // With a queueAmt of 2, slot 3 is locked; without a row, or with training closed, every free
    // slot is.
    const bool locked = row.isNil() || i > numberField(row, "queueAmt") || !heroTrainOpen;
    show(bound(*slot, "imgLock"), locked);
    show(bound(*slot, "imgAdd"), !locked);
    show(bound(*slot, "imgDot"), !locked);
    show(bound(*slot, "lyTime"), false);
    if (icon) app::PortraitUtil::SetIcon(icon, core::Value());
    grey(locked);
  }
}

// Reads trainAry as drawSlots() last sorted it, so the slot number matches what is on screen. A
// training opens by its dataId, a slot past the queue names the hall level it needs, and a free
// one opens the view without arguments.
void UIHeroListPageHero::tapTrainSlot(int slot) {
  if (!heroTrainOpen || !drawn_ || slot < 1) return;
  app::MyApp& app = getApp();
  if (static_cast<std::size_t>(slot) <= trainAry.size()) {
    const core::Value a[] = {core::Value(numberField(trainAry[static_cast<std::size_t>(slot) - 1], "dataId"))};
    app::sceneViews().open(kTrainView, core::Args(a, 1));
    return;
  }
  if (slotRow_.isNil() || slot > numberField(slotRow_, "queueAmt")) {
    const core::Value level[] = {core::Value(app.manager<hero::HeroManager>()->GetHallLvByTrainQueue(slot))};
    app::toasts().show(core::toDisplayText(app::Localization::GetDesc(kSlotLocked, core::Args(level, 1))), false);
    return;
  }
  // One hero not in training is enough to open the view; leading a team does not count against it
  // here.
  for (const core::Value& h : app.manager<hero::HeroManager>()->GetHeroList())
    if (!training(numberField(h, "dataId"))) {
      app::sceneViews().open(kTrainView, {});
      return;
    }
  app::toasts().show(kNoneToTrain, false);
}

std::vector<double> UIHeroListPageHero::picked() const {
  std::vector<double> out;
  for (const auto& [id, e] : m_tSelHero) out.push_back(id);
  return out;
}

std::vector<double> UIHeroListPageHero::dismissed() const {
  std::vector<double> out;
  for (const auto& [id, e] : m_dismisHero) out.push_back(id);
  return out;
}

// Cells outlive a shrinking list, so an index past the heroes can still return a hidden cell; past
// the cells it returns null.
UIHeroNode* UIHeroListPageHero::cell(std::size_t index) const {
  return index < cells_.size() ? cells_[index].get() : nullptr;
}

// ---- the scene ----

void UIHeroList::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  core::Ref<app::Tab> tab = app::Tab::create();
  tab_ = tab;
  auto* heroes = dynamic_cast<engine::ui::Button*>(bound(*this, "btTab", 1));
  auto* souls = dynamic_cast<engine::ui::Button*>(bound(*this, "btTab", 2));
  // The order of adding matters: heroes first, then souls, as the page names in
  // registerHeroListViews() are listed.
  for (engine::ui::Button* bt : {heroes, souls})
    if (bt) tab->AddTabButton(core::Ref<engine::ui::Button>(bt));
  tab->startAutoTabView(*this, bound(*this, "lyTab"));
  // Exactly 2 opens the souls; a missing argument, or one that is not a number, opens the heroes.
  const int chosen = core::arg(args, 0).numberOr(1) == 2 ? 2 : 1;
  tab->ClickTabButton(chosen == 2 ? souls : heroes);
  show(souls, app::isFuncOpen(UIHeroListPageSoul::kFuncHeroExchange));
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnClose"), [] { app::ViewStack::openBottom(); });
}

engine::Node* UIHeroList::page() const {
  auto* t = dynamic_cast<app::Tab*>(tab_.get());
  return t ? t->tabView() : nullptr;
}

int UIHeroList::tab() const {
  auto* t = dynamic_cast<app::Tab*>(tab_.get());
  return t ? t->GetIdx() : 0;
}

// Without a registered page class, or with one that has no dot function, the answer is false.
bool UIHeroList::IsHaveDot() {
  const app::Tab::PageClass* cls = app::Tab::pageClass(kViewName);
  return cls && cls->IsHaveDot && cls->IsHaveDot();
}

void registerHeroListViews() {
  app::registerView<UIHeroList>(UIHeroList::kViewName);
  app::registerView<UIHeroListPageHero>(UIHeroListPageHero::kViewName);
  app::Tab::setPageClass(UIHeroListPageHero::kViewName,
                         {.IsHaveDot = [] { return false; }, .ListenTag = [] { return std::vector<std::string>{}; }});
  app::Tab::setPageClass(UIHeroListPageSoul::kViewName, {.IsHaveDot =
                                                             [] {
                                                               // Asked without a page, so the app is taken from the
                                                               // host; if that is not a MyApp there is no dot.
                                                               auto* app = dynamic_cast<app::MyApp*>(app::appHost());
                                                               return app && UIHeroListPageSoul::IsHaveDot(*app);
                                                             },
                                                         .ListenTag = [] { return UIHeroListPageSoul::ListenTag(); }});
  app::Tab::initAutoTabView(UIHeroList::kViewName, {UIHeroListPageHero::kViewName, UIHeroListPageSoul::kViewName});
}

}  // namespace heroview
