/*
 * Draws the page where liveness thresholds yield keys and keys open chests, and the preview of a
 * chest's rewards. One state for the whole process holds the pending thresholds and the keys at
 * hand; onUpdate rebuilds both from the manager and the player's records, and the tap handlers and
 * the dot work from it. A tap on a marker drops its pending entry, flies the keys to the counter
 * and redraws. A tap on a chest checks the counts of the last redraw, sends the take request and
 * shows the drops named by the reply. Whoever changes the pending thresholds has to call publish
 * afterwards, because scripts read a separate table.
 */
#include "app/views/liveness/uilivenessbonus.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/table_view.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace liveness {

using namespace app::nodebits;

namespace {

constexpr core::LogDomain kLog("liveness");
constexpr const char* kFloatView = "bag.uibaggetfloat";
constexpr const char* kKeyIcon = "currency/coin_y";
constexpr float kKeyIconScale = 0.4f;

struct BonusState {
  SeenLiveness seen;
  double showKey = 0;
  // The pending thresholds as data reads them (showTakeKey), kept in step.
  core::Ref<core::Table> published = core::Table::make();
};

// Built on the first call, so it does not depend on the order in which static initialisers run.
BonusState& state() {
  static BonusState s;
  return s;
}

// The published table is emptied in place, not replaced: the script module's showTakeKey field was
// given this same table, and a new one would leave scripts reading the old.
void resetState() {
  state().seen = {};
  state().showKey = 0;
  state().published->clear();
}

// The constant exists only so that its initialiser lists resetState at load time; its value is not
// read.
[[maybe_unused]] const bool kResetListed = app::addStaticReset("UILivenessBonus", &resetState);

}  // namespace

core::Value UILivenessBonus::takeKeys() { return core::Value(state().published); }

namespace {

// Rebuilds the whole table, so entries that left the pending set vanish too. With thresholds 1 and
// 2 pending, collecting 2 leaves only key 1, holding its liveValue and keyAmt.
void publish() {
  core::Table& t = *state().published;
  t.clear();
  for (const auto& [i, th] : state().seen.pending)
    t.set(core::Value(i), core::Value(core::Table::map({{core::Value("liveValue"), core::Value(th.liveValue)},
                                                        {core::Value("keyAmt"), core::Value(th.keyAmt)}})));
}

LivenessMgr* mgr(app::MyApp& app) { return app.managerIfAny<LivenessMgr>().get(); }

std::vector<Threshold> thresholds(LivenessMgr& m) { return thresholdsOf(m.GetLivenessTmpls()); }

// Template fields may hold a function of a level. The result is 0 when the field is not callable,
// when the call fails before out is assigned, or when it returns something other than a number.
double callNumber(const core::Value& fn, double arg) {
  if (!fn.isCallable()) return 0;
  double out = 0;
  core::guarded([&] { out = fn.asCallable().invoke(arg).numberOr(0); });
  return out;
}

void toast(const std::string& text) {
  if (app::hasService<app::Toasts>()) app::toasts().show(text, false);
}

// Without a running scene this gives an empty value, which the preview's onCreate accepts because
// it tests isHost first.
core::Value sceneValue() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  return scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value();
}

// Script lists count from 1, so drops[0] goes under key 1; an empty vector gives an empty table.
core::Value dropsValue(const std::vector<drop::Drop>& drops) {
  auto list = core::Table::make();
  for (std::size_t i = 0; i < drops.size(); ++i)
    list->set(core::Value(static_cast<double>(i + 1)),
              core::Value(core::Table::map({{core::Value("type"), core::Value(drops[i].type)},
                                            {core::Value("param"), core::Value(drops[i].param)},
                                            {core::Value("amount"), core::Value(drops[i].amount)}})));
  return core::Value(list);
}

}  // namespace

SeenLiveness& UILivenessBonus::seen() { return state().seen; }
double UILivenessBonus::showKey() { return state().showKey; }

// Works without a page, from the shared state alone, and answers false until both the app and its
// manager exist. livenessDot is handed that state, so publish comes after it and scripts see the
// pending set as the call left it.
bool UILivenessBonus::IsHaveDot() {
  LivenessMgr* m = app::AppStatic ? mgr(*app::AppStatic) : nullptr;
  if (!m) return false;
  const bool on = livenessDot(state().seen, m->GetLivenessValue().first, thresholds(*m));
  publish();
  return on;
}

// Components are bound before onUpdate looks nodes up by name. The two tags listened to are the
// ones ListenTag reports, so the page and its tab dot follow the same records.
void UILivenessBonus::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Liveness_Open, {});
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"liveness", "livenessBonus"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
}

// Chests are numbered from 1. Before the first onUpdate has sized icons_, every j gives null, as
// do 0 and 4 later on.
engine::Node* UILivenessBonus::chestIcon(int j) const {
  return j >= 1 && static_cast<std::size_t>(j) <= icons_.size() ? icons_[static_cast<std::size_t>(j) - 1].get()
                                                                : nullptr;
}

// A full redraw that may run any number of times. The order matters: pending thresholds first,
// then the markers that show them, then the chest counts, then the key total that needs both, and
// last the shaking that needs the total.
void UILivenessBonus::onUpdate() {
  ++draws_;
  LivenessMgr* m = mgr(getApp());
  if (!m) return;
  const auto [value, most] = m->GetLivenessValue();
  const std::vector<Threshold> table = thresholds(*m);
  const std::vector<engine::Node*> markers = boundList(*this, "lyLivKey");
  auto* bar = boundAs<engine::ui::LoadingBar>(*this, "pgLiveness");
  // The drawn width and left edge of the bar, allowing for its scale and anchor. With width 400,
  // anchor 0.5 and position 300, left is 100, and a threshold of 50 out of 100 puts its marker at
  // 300.
  const float width = bar ? bar->getContentSize().width * bar->getScaleX() : 0;
  const float left = bar ? bar->getPosition().x - width * bar->getAnchorPoint().x : 0;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    engine::Node* marker = markers[i];
    // The layout may have more markers than the table has thresholds; the spare ones are hidden
    // and get no tap handler below.
    const bool has = i < table.size();
    show(marker, has);
    if (!has || !marker) continue;
    // No maximum: every marker stands at the bar's left end.
    const float x = most > 0 ? left + width * static_cast<float>(table[i].liveValue / most) : left;
    marker->setPosition({x, marker->getPosition().y});
    setText(bound(*marker, "lbKeyAmt"), core::formatNumber(table[i].keyAmt));
    setText(bound(*marker, "lbLivValue"), core::formatNumber(table[i].liveValue));
  }
  // Must come before the marker loop below, which reads the pending set to choose each marker's
  // look.
  seeLiveness(state().seen, value, table);
  publish();
  setText(bound(*this, "lbLiveness"), core::formatNumber(value));
  if (bar) bar->setPercent(most > 0 ? static_cast<float>(100 * value / most) : 0.0f);

  const SeenLiveness& seen = state().seen;
  for (std::size_t i = 0; i < markers.size() && i < table.size(); ++i) {
    engine::Node* marker = markers[i];
    if (!marker) continue;
    // Pending entries are keyed from 1, so marker 0 of the list answers to index 1 here and in
    // collect.
    const int index = static_cast<int>(i + 1);
    onTap(marker, [this, index] { collect(index); });
    const bool pending = seen.pending.count(index) > 0;
    // With a value of 60, a threshold of 50 that is still pending shows neither mark; once
    // collected it shows lbTaken and is greyed. A threshold of 80 is greyed without lbTaken, since
    // the value has not reached it.
    show(bound(*marker, "lbTaken"), !pending && value >= table[i].liveValue);
    grey(bound(*marker, "ndGray"), !pending);
  }

  core::Ref<core::HostObject> record = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("liveness");
  const double countryLv = app::numberField(record, "countryLv");
  // The counts start again from zero on each redraw, while resize leaves existing icons in place
  // so that they are created only once.
  chests_.assign(kChests, ChestCount{});
  icons_.resize(kChests);
  std::vector<bool> present(kChests, false);
  for (int j = 1; j <= kChests; ++j) {
    engine::Node* slot = bound(*this, "ndLivBonus", j);
    const core::Value chest = m->GetLiveBonusTmpls(j);
    // Remembers which chests have a template. The others are hidden, left out of the key total and
    // never shaken.
    present[static_cast<std::size_t>(j) - 1] = chest.isTable();
    show(slot, chest.isTable());
    if (!slot || !chest.isTable()) continue;
    core::Ref<app::ViewBase>& icon = icons_[static_cast<std::size_t>(j) - 1];
    // Created on the first redraw that finds the chest and reused afterwards; creating it each
    // time would stack icons under ndIcon.
    if (!icon) {
      const core::Value layout(kIconLayout);
      icon = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
      if (engine::Node* holder = bound(*slot, "ndIcon"); holder && icon) holder->addChild(icon);
      if (icon) {
        app::ViewUtil::SetSpriteFrame(bound(*icon, "spIcon"), "mainmenu/baoxiang_" + core::formatNumber(j) + ".png");
        // Started only while it has no target, so a timeline already running on a node is not run
        // a second time.
        if (engine::layout::Timeline* t = icon->getResourceTimeline(); t && !t->getTarget())
          icon->getResourceNode()->runAction(core::Ref<engine::Action>(t));
      }
    }
    ChestCount& c = chests_[static_cast<std::size_t>(j) - 1];
    c.keyAmt = app::numberField(chest, "keyAmt");
    // The limit depends on the country level through the template's own function. If openAmt is
    // not callable the limit is 0, and the slot shows lbEmpty in place of the count.
    c.limit = callNumber(app::recordField(chest, "openAmt"), countryLv);
    // The taken count is looked up by the dataId of the current liveness record together with the
    // chest number. Without such a record no lookup is made.
    auto filter = core::Table::map({{core::Value("livenessId"), record ? record->member("dataId") : core::Value(0)},
                                    {core::Value("tmplId"), core::Value(j)}});
    core::Ref<core::HostObject> taken =
        record ? getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("livenessBonus", filter.get())
               : nullptr;
    c.taken = app::numberField(taken, "takenAmt");
    setText(bound(*slot, "lbOpenKey"), core::formatNumber(c.keyAmt));
    // The order fills {1} with the taken count and {2} with the limit. Taken 2 of 3 uses the green
    // text with 2/3; at 3 of 3 the limit no longer exceeds the count and the red text is used.
    const core::Value counts[] = {core::Value(c.taken), core::Value(c.limit)};
    setRich(bound(*slot, "lbOpenAmt"), core::toDisplayText(app::Localization::GetDesc(
                                           c.limit > c.taken ? kOpenGreen : kOpenRed, core::Args(counts, 2))));
    show(bound(*slot, "lbOpenAmt"), c.limit > 0);
    show(bound(*slot, "lbEmpty"), c.limit == 0);
    onTapSwallowed(bound(*slot, "btHint"), [this, j] {
      // The record is fetched at the tap, not captured at the redraw, so the preview works from
      // the current one. The three arguments follow the order UILivenessBonusTaken::onCreate
      // reads: parent, chest, record.
      core::Ref<core::HostObject> r = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("liveness");
      const core::Value args[] = {sceneValue(), core::Value(j),
                                  r ? core::Value(core::Ref<core::HostObject>(r)) : core::Value()};
      getApp().createView(UILivenessBonusTaken::kViewName, core::Args(args, 3));
    });
    onClick(bound(*slot, "btOpen"), [this, j] { open(j); });
  }
  std::vector<ChestCount> counted;
  for (std::size_t j = 0; j < chests_.size(); ++j)
    if (present[j]) counted.push_back(chests_[j]);
  // Waits until every chest has been counted, since the total depends on all of them. That is also
  // why the shaking is decided in a second loop.
  state().showKey = keysAtHand(value, table, markers.size(), seen, counted);
  for (int j = 1; j <= kChests; ++j) {
    app::ViewBase* icon = icons_[static_cast<std::size_t>(j) - 1].get();
    engine::layout::Timeline* t = icon ? icon->getResourceTimeline() : nullptr;
    if (!t || !present[static_cast<std::size_t>(j) - 1]) continue;
    if (chestShakes(state().showKey, chests_[static_cast<std::size_t>(j) - 1])) {
      // A shake already playing is left alone, so frequent redraws do not throw it back to its
      // start.
      if (!t->isPlaying()) t->play("shake", true);
    } else {
      t->gotoFrameAndStop(1);
    }
  }
  setText(bound(*this, "lbKeyAmt"), core::formatNumber(state().showKey));
}

// Collecting changes only local state and sends no message. The entry is erased before the
// animation starts, so a second tap while the keys are still flying finds nothing and returns.
void UILivenessBonus::collect(int i) {
  auto it = state().seen.pending.find(i);
  if (it == state().seen.pending.end()) return;
  // Held within 0 to 100, because this count sets how many key icons the animation is asked to
  // make.
  const int keys = core::clampWhole<int>(it->second.keyAmt, 0, {0, 100});
  state().seen.pending.erase(it);
  publish();
  engine::Node* marker = bound(*this, "lyLivKey", i);
  engine::Node* counter = bound(*this, "lbKeyAmt");
  // With nothing to fly, or no start or end point for it, the counter is brought up to date at
  // once by a redraw.
  if (keys == 0 || !marker || !counter) {
    onUpdate();
    return;
  }
  // Erasing the entry did not recompute showKey, so this is still the total from before the tap.
  // With 4 keys before and 3 collected, the counter reads 5 and 6 for the first two landings, and
  // the third calls onUpdate, which computes the real total.
  const double before = state().showKey;
  auto landed = app::ViewUtil::SafeAckFunc(this, core::function([this, keys, before](core::Args a) {
                                             const int n = core::clampWhole<int>(core::arg(a, 0), 0);
                                             if (n < keys)
                                               setText(bound(*this, "lbKeyAmt"), core::formatNumber(before + n));
                                             else
                                               onUpdate();
                                           }),
                                           true);
  app::AnimationUtil::CreateResourceAnima(
      keys,
      [this](int) {
        core::Ref<engine::Node> key = engine::Node::create();
        app::PortraitUtil::SetIcon(key.get(), core::Value(kKeyIcon));
        key->setScale(kKeyIconScale);
        addChild(key, 10);
        return key;
      },
      marker->getPosition(), counter->getPosition(), [landed](int n) { landed->invoke(n); });
}

void UILivenessBonus::open(int j) {
  // chests_ is empty until onUpdate has got past its manager check, so an open before that does
  // nothing.
  if (j < 1 || static_cast<std::size_t>(j) > chests_.size()) return;
  const ChestCount& c = chests_[static_cast<std::size_t>(j) - 1];
  // Judged on the key total and counts of the last redraw. The reply can still bring an error,
  // which onTaken shows.
  switch (openCheck(state().showKey, c)) {
    case OpenCheck::CannotOpen: {
      // The toast repeats the slot's own lbEmpty label, so its wording comes from the layout;
      // without that label the text is empty.
      auto* empty = dynamic_cast<engine::ui::Text*>(bound(*bound(*this, "ndLivBonus", j), "lbEmpty"));
      toast(empty ? empty->getString() : std::string());
      return;
    }
    case OpenCheck::NoKeys: toast(kNoKeys); return;
    case OpenCheck::LimitReached: toast(kLimitReached); return;
    case OpenCheck::Open: break;
  }
  // The chest number travels in the callback because the reply's fields, as onTaken reads them, do
  // not include it.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this, j](core::Args a) { onTaken(j, a); }));
  const core::Value field(j);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Liveness_Take, core::Args(&field, 1), true,
                                             core::Value(reply));
}

void UILivenessBonus::onTaken(int j, core::Args reply) {
  // The error text; a take also holds its drop key and its multiple.
  native::ReplyReader r(reply);
  // The reader takes fields in sequence, so the error text has to be read first. The two numbers
  // are read only when it is empty; a refusal is not expected to carry them, and reading them
  // anyway could fail.
  const std::string err = r.text();
  const double key = err.empty() ? r.number() : 0;
  const double times = err.empty() ? r.number() : 1;
  // Checked once after all reads, so it covers whichever fields were wanted, and before any of
  // their values is used.
  if (!r.ok()) {
    kLog.error("Liveness_Take reply not read: %s", r.error().c_str());
    return;
  }
  if (!err.empty()) {
    toast(core::toDisplayText(app::Localization::GetDesc(err)));
    return;
  }
  // The reply brings only a key; the drops themselves are held by the drop manager. Without a
  // manager, or with no drops under that key, the reward list is empty and the float is still
  // created.
  auto drops = getApp().managerIfAny<drop::DropManager>();
  const std::vector<drop::Drop> rewards =
      drops ? drops->PopRemoteDrop(key).value_or(std::vector<drop::Drop>{}) : std::vector<drop::Drop>{};
  // A float left from an earlier take is removed by its name, so two do not lie on top of each
  // other.
  if (engine::Node* scene = engine::Director::instance().getRunningScene())
    if (engine::Node* shown = scene->getChildByName(kFloatView)) shown->removeFromParent();
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kFloatView)) return;
  // A multiple of 2 fills the critical text with 2, passes kCriticalLock and plays the animation
  // "Effect2" on the chest's icon. A multiple of 1 goes to the other branch, with an empty text
  // and 0 in the same argument places.
  if (times > 1) {
    const core::Value n(times);
    const core::Value args[] = {dropsValue(rewards), app::Localization::GetDesc(kCritical, core::Args(&n, 1)),
                                core::Value(kCriticalLock)};
    getApp().createView(kFloatView, core::Args(args, 3));
    if (engine::Node* holder = bound(*bound(*this, "ndLivBonus", j), "ndIcon")) {
      core::Ref<engine::Node> effect = engine::Node::create();
      holder->addChild(effect);
      // The holder owns the effect as its child, so the callback gets a plain pointer; a Ref kept
      // by the node's own animation could hold the node alive. The effect takes itself off when
      // the callback runs.
      engine::Node* raw = effect.get();
      app::PortraitUtil::SetSkeletonAnima(raw, std::string(kEffectSkeleton), "Effect" + core::formatNumber(times),
                                          core::function([raw](core::Args) { raw->removeFromParent(); }));
    }
  } else {
    const core::Value args[] = {dropsValue(rewards), core::Value(""), core::Value(0)};
    getApp().createView(kFloatView, core::Args(args, 3));
  }
}

// ---- the preview

void UILivenessBonusTaken::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& p = core::arg(args, 0);
  // Anything that is not a node counts as no parent, and the running scene takes its place further
  // down.
  engine::Node* parent = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  const double j = core::arg(args, 1).numberOr(0);
  const core::Value& record = core::arg(args, 2);
  LivenessMgr* m = mgr(getApp());
  app::ViewUtil::SetSpriteFrame(bound(*this, "imgIcon"), "mainmenu/baoxiang_" + core::formatNumber(j) + ".png");
  std::vector<core::Value> entries;
  if (m) {
    const core::Value chest = m->GetLiveBonusTmpls(j);
    // The rewards are found in steps: the chest's dropId function turns the record's worldLv into
    // an id, the id selects a row, and the row holds dropList. If that is not a table, the preview
    // opens with no cells.
    const double id = callNumber(app::recordField(chest, "dropId"), app::numberField(record, "worldLv"));
    const core::Value row = m->GetLiveBonusDropList(id);
    const core::Value list = app::recordField(row, "dropList");
    if (list.isTable())
      for (int i = 1;; ++i) {
        // Reads from key 1 and stops at the first gap, so a list with keys 1, 2 and 4 shows two
        // entries.
        core::Value d = list.asTable().get(core::Value(i));
        if (!d.isTable()) break;
        entries.push_back(std::move(d));
      }
  }
  // Taken before the entries are moved into the table view, after which the size of this vector
  // could no longer be relied on.
  shown_ = entries.size();
  if (engine::Node* area = bound(*this, "lyList")) {
    const engine::Size size = area->getContentSize();
    // The cell callbacks are kept by the list, so they capture the app and not this view.
    app::MyApp& app = getApp();
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource([&app]() -> core::Ref<engine::Node> {
          const core::Value name(kCellLayout);
          return app.createView("base.view.uiemptyview", core::Args(&name, 1));
        }),
        kCell, kCell, std::move(entries), [&app](engine::Node& cell, const core::Value& entry, int) {
          if (auto drops = app.managerIfAny<drop::DropManager>())
            drops->SetDrop(drop::dropOf(entry), bound(cell, "ndIcon"), boundText(cell, "lbAmt"), nullptr,
                           bound(cell, "imgQuality"));
        });
    list_->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    area->addChild(list_);
    list_->reloadData();
  }
  onClick(bound(*this, "btClose"), [this] {
    if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
  });
  // Without a parent and without a running scene the view is never opened.
  if (!parent) parent = engine::Director::instance().getRunningScene();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// Has to run before the views can be created by name. The tab receives the dot and tag functions
// as static members, so it can ask for them while no page exists.
void registerBonusViews() {
  app::registerView<UILivenessBonus>(UILivenessBonus::kViewName);
  app::registerView<UILivenessBonusTaken>(UILivenessBonusTaken::kViewName);
  app::Tab::setPageClass(UILivenessBonus::kViewName, {&UILivenessBonus::IsHaveDot, &UILivenessBonus::ListenTag});
  // The tutorial's trigger data: require("app.views.liveness.uilivenessbonus").IsHaveDot().
  auto module = app::ServiceModule::create("UILivenessBonus");
  module->method("IsHaveDot", core::function([](core::Args) { return core::Value(UILivenessBonus::IsHaveDot()); }))
      .method("ListenTag", core::function([](core::Args) {
                return core::Value(core::Table::list({core::Value("liveness"), core::Value("livenessBonus")}));
              }))
      .field("showTakeKey", core::Value(state().published));
  // The path is registered and defined under the same constant; the two must agree for a script's
  // require to find this module.
  script::registerModulePath(UILivenessBonus::kModulePath);
  script::defineModule(UILivenessBonus::kModulePath, core::Value(module));
}

}  // namespace liveness
