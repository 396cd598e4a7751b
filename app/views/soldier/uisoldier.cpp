/*
 * Runs the soldier scene and its detail, where the player pages through kinds, reads attributes
 * and skills, and starts upgrade, reset or unlock. soldierData_ is the entry on show and
 * curDataIdx_ its place, from 1, in allSoldier_. onUpdateInfo rebuilds that list, change swaps the
 * entry behind a slide, and both end in onUpdate, which redraws everything and also runs when the
 * player's soldier data changes. The last star drawn is remembered for the view and for each skill
 * row, so that a rise can be told from a plain redraw and made to sparkle.
 */
#include "app/views/soldier/uisoldier.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "app/views/soldier/uitinysoldierskill.hpp"
#include "app/views/soldier/uitinysoldierunite.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("soldier");
// Passed to CostMgr both for the hint on the unlock price and for the check before buying, so the
// two speak of the same cost.
constexpr int kCostTypeItem = 4;
constexpr const char* kUpLvView = "soldier.uisoldieruplv";
constexpr const char* kUpStarView = "soldier.uisoldierupstar";
constexpr const char* kResetView = "soldier.uisoldierreset";
constexpr const char* kAttrHint = "hint.hintheroattrbrief";

core::Value entryValue(const core::Ref<app::MergedRecord>& e) { return core::Value(core::Ref<core::HostObject>(e)); }

void setFormat(engine::Node* label, std::vector<core::Value> args) {
  app::ViewUtil::SetLocalString(label, core::Args(args.data(), args.size()));
}

// Sets look and touch together, so a dull button can't be pressed either. Null is allowed.
void setBright(engine::ui::Button* bt, bool on) {
  if (!bt) return;
  bt->setBright(on);
  bt->setEnabled(on);
}

}  // namespace

// ---- the detail ----

void UISoldierMain::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  onClick(boundButton(*this, "btSwapLeft"), [this] { page(-1); });
  onClick(boundButton(*this, "btSwapRight"), [this] { page(1); });
  onClick(boundButton(*this, "btnUpLv"), [this] { pressUpLv(); });
  onClick(boundButton(*this, "btnUpStar"), [this] { pressUpStar(); });
  onClick(boundButton(*this, "btReset"), [this] { pressReset(); });
  onClick(boundButton(*this, "btTraiUnlock"), [this] { pressUnlock(); });
  for (int i = 1; i <= 2; ++i) onClick(boundButton(*this, "effectTab", i), [this, i] { showEffectTab(i); });
  // Row 5 is left out because it opens the feature text instead of an attribute hint; it is wired
  // below, along with its own hint button.
  for (int i = 1; i <= 8; ++i)
    if (i != 5) onClick(dynamic_cast<engine::ui::Widget*>(bound(*this, "soldierAttr", i)), [this, i] { pressAttr(i); });
  if (engine::Node* feature = bound(*this, "soldierAttr", 5)) {
    onClick(dynamic_cast<engine::ui::Widget*>(feature), [this] { pressFeature(); });
    onClick(boundButton(*feature, "btHint"), [this] { pressFeature(); });
  }
  if (engine::Node* area = bound(*this, "lyTableview")) {
    const engine::Size size = area->getContentSize();
    // Skill rows differ in height, so the table asks for each row's size. That size depends on
    // soldierData_, which must therefore be set before the table gets its rows.
    skillTable_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(UITinySoldierSkill::kViewName), UITinySoldierSkill::kWidth,
        app::TableViewUtil::CellSize([this](const core::Value& row, int) {
          return UITinySoldierSkill::CaculateSize(getApp(), entryValue(soldierData_), row).height;
        }),
        {}, [this](engine::Node& cell, const core::Value& row, int idx) { drawSkillRow(cell, row, idx); });
    skillTable_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    skillTable_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(skillTable_);
  }
  const core::Value& first = core::arg(args, 0);
  core::Ref<app::MergedRecord> entry;
  // An argument that isn't a merged record leaves entry null, and the detail then opens on the
  // first kind of all races.
  if (first.isHost()) entry = core::Ref<app::MergedRecord>(dynamic_cast<app::MergedRecord*>(&first.asHost()));
  onUpdateInfo(entry);
}

// Lists the kinds of the entry's race and looks the entry up by tmplId, taking the list's record
// in place of the one passed in. That is how an unlocked kind changes from template to owned.
// Found third among five, it gives curDataIdx_ 3. A kind that isn't listed falls back to the
// first, and an empty list keeps the entry itself with index 0.
void UISoldierMain::onUpdateInfo(const core::Ref<app::MergedRecord>& entry) {
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const double race = entry ? num(entryValue(entry), "raceId") : SoldierManager::kAllRaces;
  allSoldier_ = sm.GetRaceSoldiers(core::wholeOr(race, 0));
  curDataIdx_ = allSoldier_.empty() ? 0 : 1;
  soldierData_ = allSoldier_.empty() ? entry : allSoldier_.front();
  const double tmplId = entry ? num(entryValue(entry), "tmplId") : 0;
  for (std::size_t i = 0; i < allSoldier_.size(); ++i) {
    if (num(entryValue(allSoldier_[i]), "tmplId") != tmplId) continue;
    curDataIdx_ = static_cast<int>(i + 1);
    soldierData_ = allSoldier_[i];
    break;
  }
  const bool paging = allSoldier_.size() > 1;
  show(bound(*this, "btSwapLeft"), paging);
  show(bound(*this, "btSwapRight"), paging);
  // This method runs again after an unlock, so the flag keeps a second listener from being added,
  // which would redraw twice for each change.
  if (!listening_) {
    listening_ = true;
    app::ViewUtil::ListenPlayerDataChange(
        this, app::ViewUtil::PlayerDataTags{"soldier", "homesoldier", "trainsoldier", "soldierUniteSkill"},
        [this](const core::Value&, const core::Value&) { onUpdate(); });
  }
  onUpdate();
}

// Fades and slides the view out towards d, runs take while it is invisible, then brings it in from
// the other side. With d = 1 it leaves to the right and returns from the left. take should only
// pick the new entry, as the redraw follows it here.
void UISoldierMain::change(int d, std::function<void()> take) {
  // Noted once, because in the middle of a slide the current position is not the resting place.
  if (!home_) home_ = getPosition();
  const engine::Vec2 home = *home_;
  // A change still running gives way: its entry is taken at once.
  if (getActionByTag(kChangeTag)) {
    stopActionByTag(kChangeTag);
    // Running the waiting take first lets quick presses add up: two fast steps forward from 1 of 5
    // end at 3. The exchange empties pendingTake_ before the call, so a take runs once.
    if (pendingTake_) std::exchange(pendingTake_, nullptr)();
    setPosition(home);
  }
  pendingTake_ = std::move(take);
  const float dir = static_cast<float>(d);
  auto middle = engine::CallFunc::create([this, home, dir] {
    if (pendingTake_) std::exchange(pendingTake_, nullptr)();
    // Redraws while the view is faded out, so the switch of contents isn't seen.
    onUpdate();
    setPosition(home.x - dir * kChangeDistance, home.y);
  });
  auto out = engine::Spawn::create(
      {engine::FadeTo::create(kChangeTime, 0),
       engine::EaseAction::create(engine::MoveTo::create(kChangeTime, {home.x + dir * kChangeDistance, home.y}),
                                  engine::Ease::CubicIn)});
  auto in = engine::Spawn::create(
      {engine::FadeTo::create(kChangeTime, 255),
       engine::EaseAction::create(engine::MoveTo::create(kChangeTime, home), engine::Ease::CubicOut)});
  auto run = engine::Sequence::create({out, engine::DelayTime::create(1.0f / 60), middle, in});
  run->setTag(kChangeTag);
  runAction(run);
}

void UISoldierMain::page(int d) {
  const int n = static_cast<int>(allSoldier_.size());
  if (n <= 1) return;
  change(d, [this, d, n] {
    // Wraps at both ends. With n = 5, a step back from 1 gives (0 - 1) % 5 = -1, then 4, then
    // index 5; a step forward from 5 gives 0, then index 1. Adding n is needed because % keeps the
    // minus sign in C++.
    curDataIdx_ = ((curDataIdx_ - 1 + d) % n + n) % n + 1;
    soldierData_ = allSoldier_[static_cast<std::size_t>(curDataIdx_ - 1)];
  });
}

// Looks for the kind in the current list first and slides to it. For a kind of another race it
// builds an entry by hand and leaves the list as it is.
void UISoldierMain::swapToSoldierTmpl(double tmplId) {
  for (std::size_t i = 0; i < allSoldier_.size(); ++i) {
    if (num(entryValue(allSoldier_[i]), "tmplId") != tmplId) continue;
    const int to = static_cast<int>(i + 1);
    // A lower place slides like a page back; a higher or equal one slides like a page forward.
    change(curDataIdx_ > to ? -1 : 1, [this, to] {
      curDataIdx_ = to;
      soldierData_ = allSoldier_[static_cast<std::size_t>(to - 1)];
    });
    return;
  }
  // A kind outside the list: over its own record when owned, so it shows as
  // it is; its race list is the one an unlock from here rebuilds.
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Value tmpl = sm.findSoldierTemplate(tmplId);
  if (tmpl.isNil()) core::raise("can't find soldier tmpl " + core::formatNumber(tmplId));
  core::Ref<core::HostObject> record = sm.GetSoldierDataByTmplId(tmplId);
  // The istmpl field decides what drawOwnership shows: 0 for an owned kind, 1 for one known by its
  // template alone.
  auto own = core::Table::map({{core::Value("istmpl"), core::Value(record ? 0 : 1)},
                               {core::Value("keyId"), core::Value(0)},
                               {core::Value("raceId"), core::Value(num(tmpl, "race"))}});
  core::Ref<app::MergedRecord> shown;
  if (record) {
    shown = app::MergeInfo(core::Value(own), core::Value(record), tmpl);
  } else {
    // Supplies the fields a player's record would have. A new of 0 keeps onUpdate from sending a
    // viewed message, and a dataId taken from the template id lets it notice the change of kind.
    auto made = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)},
                                  {core::Value("star"), core::Value(0)},
                                  {core::Value("level"), core::Value(app::recordField(tmpl, "initLv").numberOr(1))},
                                  {core::Value("new"), core::Value(0)},
                                  {core::Value("dataId"), core::Value(tmplId)}});
    shown = app::MergeInfo(core::Value(own), core::Value(made), tmpl);
  }
  // curDataIdx_ and the list stay as they were, so the next page press goes on from the place held
  // before this kind was shown.
  change(1, [this, shown] { soldierData_ = shown; });
}

// Joins the entry with its template, so that the upgrade windows find the fields of both in one
// record.
core::Value UISoldierMain::infoOverTemplate() const {
  const core::Value e = entryValue(soldierData_);
  const core::Value tmpl = getApp().manager<soldier::SoldierManager>()->findSoldierTemplate(num(e, "tmplId"));
  return core::Value(core::Ref<core::HostObject>(app::MergeInfo(e, tmpl)));
}

bool UISoldierMain::resetOpen() { return app::isFuncOpen(kFuncSoldierReset); }

// Redraws the whole detail from soldierData_. The order matters in places: ownership is drawn
// after the buttons it may hide, and the star check comes before the skills that compare against
// it. An unknown template raises an error.
void UISoldierMain::onUpdate() {
  if (!soldierData_) return;
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Value e = entryValue(soldierData_);
  // The flag is cleared on the entry right after the message is sent, so later redraws of it don't
  // send it again.
  if (num(e, "new") == 1) {
    const core::Value f[] = {core::Value("soldier"), core::Value(num(e, "dataId"))};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Item_ViewItem, core::Args(f, 2));
    soldierData_->set("new", core::Value(0));
  }
  const double tmplId = num(e, "tmplId");
  const core::Value tmpl = sm.findSoldierTemplate(tmplId);
  if (tmpl.isNil()) core::raise("can't find soldier tmpl " + core::formatNumber(tmplId));
  const double dataId = num(e, "dataId");
  // Taking over the star of the new kind makes the star comparison further down come out equal.
  // The skill rows are dropped because they belong to the old template, and a sparkle still
  // waiting for the scene is cancelled.
  if (!lastSoldierId_ || *lastSoldierId_ != dataId) {
    // A kind change never sparkles.
    lastSoldierId_ = dataId;
    lastSoldierStar_ = num(e, "star");
    skillAry_.clear();
    stopActionByTag(kSparklePollTag);
    if (lastSoldierStarNode_) app::ViewUtil::PlayTimePartical(*lastSoldierStarNode_, std::nullopt, {}, 0, 0, 1);
    lastSoldierStarNode_ = nullptr;
  }
  const double level = num(e, "level");
  const double star = num(e, "star");
  app::PortraitUtil::SetSoldierModel(bound(*this, "modelNode"), core::toDisplayText(app::recordField(tmpl, "resid")),
                                     dynamic_cast<engine::ui::Widget*>(bound(*this, "modelTouch")));
  setText(bound(*this, "soldierName"), core::toDisplayText(app::recordField(tmpl, "name")));
  sm.SetSoldierLevelTag(tmplId, level, bound(*this, "labelLevel"), nullptr, nullptr);
  setText(bound(*this, "labelStar"), core::formatNumber(star));
  sm.SetSoldierLevelTag(tmplId, level, bound(*this, "labelNameLv"), bound(*this, "lbSubLevel"), nullptr);
  drawAttrs(e, tmpl);
  // Runs to the first star node missing from the layout, so the layout sets the maximum. With star
  // 3, nodes 1 to 3 are visible.
  for (int i = 1; engine::Node* s = bound(*this, "soldierStar", i); ++i) s->setVisible(i <= star);
  // Must come before reloadSkills, since sparkleStar updates lastSoldierStar_, which the skill
  // rows are compared with.
  if (star != lastSoldierStar_) sparkleStar(star);
  drawButtons(e, tmpl);
  setFormat(bound(*this, "labelAmount"), {core::Value(reserveAmount(getApp(), tmplId, level))});
  // The key -1 holds the base attack, never listed.
  if (skillAry_.empty()) skillAry_ = UITinySoldierSkill::SkillRows(tmpl, star, 0);
  // The rows are kept between redraws of the same kind, as they carry the star they were last
  // drawn at. Building them anew each time would lose the sign of a newly opened skill.
  reloadSkills();
  drawOwnership(e, tmpl);
  const double grade = app::recordField(tmpl, "grade").numberOr(1);
  for (int g = 1; g <= 3; ++g) {
    show(bound(*this, "duandaiLeft", g), g == grade);
    show(bound(*this, "duandaiRight", g), g == grade);
    show(bound(*this, "grade", g), g == grade);
  }
  // Tab 0 means none has been chosen yet. Later redraws leave the player's tab alone.
  if (tabIndex_ == 0) showEffectTab(1);
  refreshUnite();
  const bool owned = num(e, "istmpl") == 0;
  if (engine::Node* tab1 = bound(*this, "effectTab", 1)) show(bound(*tab1, "dot"), false);
  // The unite tab's dot needs an owned kind as well as a skill that can be raised.
  if (engine::Node* tab2 = bound(*this, "effectTab", 2))
    show(bound(*tab2, "dot"), owned && sm.CanSoldierUpgradeUniteSkill(*soldierData_));
}

void UISoldierMain::drawAttrs(const core::Value& e, const core::Value& tmpl) {
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Ref<core::Table> attrs = sm.GetSoldierAttrs(num(e, "tmplId"), num(e, "star"), num(e, "level"));
  // If the manager has no attributes for this star and level, each value reads 0.
  const auto attr = [&](const char* tag) { return attrs ? attrs->get(tag) : core::Value(0); };
  const auto value = [&](int i) -> engine::Node* {
    engine::Node* row = bound(*this, "soldierAttr", i);
    return row ? bound(*row, "attrVal") : nullptr;
  };
  setFormat(value(1), {attr("hp")});
  setFormat(value(2), {attr("attack")});
  setFormat(value(3), {attr("defence")});
  // Both damage ends share one label: 12 and 18 show as "12-18".
  setFormat(value(4), {core::Value(core::toDisplayText(attr("dmgMin")) + "-" + core::toDisplayText(attr("dmgMax")))});
  const double type = num(tmpl, "type");
  const double race = num(tmpl, "race");
  setFormat(value(6), {core::Value(app::Localization::GetDescText("soldierType", type))});
  setFormat(value(7), {core::Value(app::Localization::GetDescText("soldierSpeed", attr("speed")))});
  setFormat(value(8), {core::Value(app::Localization::GetDescText("soldierRace", race))});
  const auto icon = [&](int i, const std::string& path) {
    engine::Node* row = bound(*this, "soldierAttr", i);
    if (engine::Node* n = row ? bound(*row, "nodeIcon") : nullptr) app::PortraitUtil::SetIcon(n, core::Value(path));
  };
  icon(6, "soldiertype/type_" + core::formatNumber(type));
  icon(8, "soldiertype/race_" + core::formatNumber(race));
  // At most one of these nodes is visible, the one whose number equals the type.
  for (int t = 1; engine::Node* n = bound(*this, "ndTypeAttr", t); ++t) n->setVisible(t == type);
}

// Sets the look of the upgrade and reset buttons and their dots for any entry, owned or not.
// drawOwnership has to follow, because it hides what doesn't apply to a kind the player lacks.
void UISoldierMain::drawButtons(const core::Value& e, const core::Value& tmpl) {
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  auto& costs = *getApp().manager<cost::CostMgr>();
  // Each price must pass its check; an empty list counts as payable.
  const auto payable = [&costs](const std::vector<cost::Cost>& list) {
    for (const cost::Cost& c : list)
      if (!costs.CheckCost(c.type, c.param, c.value).first) return false;
    return true;
  };
  const double level = num(e, "level");
  // No row for the current level means it can't be raised, so the button goes dull and the dot
  // stays off.
  const core::Value row = sm.GetSoldierUpLvTmpl(num(e, "tmplId"), level);
  setBright(boundButton(*this, "btnUpLv"), row.isTable());
  const core::Value barrack = sm.GetBarrackTmpl();
  // The dot also needs a barracks that allows the next level: a soldier at level 4 needs soldierLv
  // 5 or more.
  show(bound(*this, "sprDotUpLv"),
       row.isTable() && payable(costList(row)) && barrack.isTable() && num(barrack, "soldierLv") >= level + 1);
  // Prices are keyed by the star held now, so a kind at star 2 reads row 2. No row there means no
  // further star.
  const core::Value prices = rowAt(tmpl, "upgradeStar", num(e, "star"));
  setBright(boundButton(*this, "btnUpStar"), prices.isTable());
  show(bound(*this, "sprDotUpStar"), prices.isTable() && payable(costList(prices)));

  engine::Node* reset = bound(*this, "nodeReset");
  show(reset, true);
  const double initLv = app::recordField(tmpl, "initLv").numberOr(1);
  const double initStar = app::recordField(tmpl, "initStar").numberOr(0);
  setFormat(bound(*this, "lbResetDesc"),
            {core::Value(sm.GetSoldierLevelTag(num(e, "tmplId"), initLv)), core::Value(initStar)});
  const bool raised = level > initLv || num(e, "star") > initStar;
  // Greyed unless there is something to give back and the function is open. With a start at level
  // 1 and star 0, level 2 is enough. pressReset makes the same two tests and tells the player
  // which one failed.
  if (reset) app::ColorUtil::GrayNode(*reset, !(raised && resetOpen()));
}

// Chooses among three states. An owned kind shows its upgrade buttons and reserve count. One
// without an unlock item shows a text in their place, and one with an item shows the unlock price.
void UISoldierMain::drawOwnership(const core::Value& e, const core::Value& tmpl) {
  const bool owned = num(e, "istmpl") == 0;
  engine::Node* search = bound(*this, "nodeSerchDesc");
  engine::Node* unlock = bound(*this, "nodeUnlock");
  show(bound(*this, "btnUpLv"), owned);
  show(bound(*this, "btnUpStar"), owned);
  show(bound(*this, "labelAmount"), owned);
  // Both are hidden first, because the view is reused for other kinds and may still show the last
  // one's state.
  show(search, false);
  show(unlock, false);
  if (owned) return;
  show(bound(*this, "nodeReset"), false);
  const double itemId = num(tmpl, "itemid");
  // An item id of 0 means the kind can't be bought with an item, so just its text is shown.
  if (itemId == 0) {
    show(search, true);
    const core::Value desc[] = {app::recordField(tmpl, "desc2")};
    setText(bound(*this, "lbSerchDesc"), app::Localization::GetDescText("{1}", core::toDisplayText(desc[0])));
    return;
  }
  show(unlock, true);
  const double need = num(tmpl, "amount");
  auto& items = *getApp().manager<item::ItemManager>();
  engine::Node* price = bound(*this, "iconPrice");
  engine::Node* amount = bound(*this, "lbAmount");
  items.SetItemInfo(itemId, core::Value("x" + core::formatNumber(need)), price, dynamic_cast<engine::ui::Text*>(amount),
                    nullptr, nullptr);
  if (price) {
    auto& costs = *getApp().manager<cost::CostMgr>();
    costs.AddHint(*price, {kCostTypeItem, itemId, need}, {price->getContentSize().width + 42, 42}, 21);
  }
  auto filter = core::Table::map({{core::Value("tmplId"), core::Value(itemId)}});
  // Holding exactly the amount is enough: 30 of 30 draws the price white, 29 draws it red.
  const bool held =
      num(core::Value(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("item", filter.get())),
          "stack") >= need;
  if (held)
    setColour(amount, 0xff, 0xff, 0xff);
  else
    setColour(amount, 0xff, 0, 0);
  // The dot is kept for kinds of SpRace; for others a sufficient stack shows in the price colour
  // alone.
  show(bound(*this, "sprDotUnlock"), num(tmpl, "race") == SoldierManager::SpRace && held);
}

void UISoldierMain::sparkleStar(double star) {
  // Noted at once, not when the sparkle plays. Otherwise each redraw during the wait would see a
  // change and start over.
  lastSoldierStar_ = star;
  pollUntilSceneOnTop(*this, kSparklePollTag, kSparklePoll, [this, star] {
    // The star node is looked up when the effect plays. No such node in the layout means no
    // sparkle.
    engine::Node* sprite = bound(*this, "soldierStar", star);
    if (!sprite) return;
    app::ViewUtil::PlayTimePartical(*sprite, std::string(kStarSparkle), {33, 33}, 1, 0.25f, 2);
    lastSoldierStarNode_ = sprite;
  });
}

// Hands the rows to the table while keeping the player's scroll position, and moves it when a
// newly opened skill would lie outside the view. Fresh rows start at the top.
void UISoldierMain::reloadSkills() {
  if (!skillTable_) return;
  const bool fresh = std::none_of(skillAry_.begin(), skillAry_.end(),
                                  [](const auto& r) { return !r->get("lastSoldierStar").isNil(); });
  // Minus infinity stands for no earlier position; the clamp at the end turns it into the lower
  // limit, which is the top of the list.
  double noted = fresh ? -std::numeric_limits<double>::infinity() : skillTable_->getContentOffset().y;
  // The newly opened skill: drawn before at another star, opening at this one.
  int opened = -1;
  // This search must come before UpdateData, because drawing a cell overwrites the star noted in
  // its row. Example: after a rise from 2 to 3, the row for star 3 still notes 2 and is taken as
  // opened.
  for (std::size_t i = 0; i < skillAry_.size(); ++i) {
    const core::Value seen = skillAry_[i]->get("lastSoldierStar");
    if (!seen.isNil() && seen.asNumber() != lastSoldierStar_ &&
        num(core::Value(skillAry_[i]), "star") == lastSoldierStar_)
      opened = static_cast<int>(i);
  }
  std::vector<core::Value> rows(skillAry_.begin(), skillAry_.end());
  app::TableViewUtil::UpdateData(*skillTable_, std::move(rows));
  // Read after the update, since the limits follow from the new row heights.
  const double minY = skillTable_->minContainerOffset().y;
  const double maxY = skillTable_->maxContainerOffset().y;
  if (opened >= 0) {
    const core::Value e = entryValue(soldierData_);
    // Sums the heights above the opened row, giving its top as a distance from the start of the
    // list.
    double t = 0;
    for (int i = 0; i < opened; ++i)
      t += UITinySoldierSkill::CaculateSize(getApp(), e, core::Value(skillAry_[static_cast<std::size_t>(i)])).height;
    const double h =
        UITinySoldierSkill::CaculateSize(getApp(), e, core::Value(skillAry_[static_cast<std::size_t>(opened)])).height;
    // Offsets grow from minY as the list scrolls down. With minY -300, noted -250 and a view of
    // 200, the visible part runs from 50 to 250. A row from 220 to 280 sticks out, so noted
    // becomes -300 + 220 = -80 and the row stands at the top of the view.
    const double scrolled = noted - minY;
    const double v = skillTable_->getViewSize().height;
    if (!(t > scrolled && t + h < scrolled + v)) noted = minY + t;
  }
  // Keeps the offset within the limits; should they cross, maxY wins.
  noted = std::min(std::max(noted, minY), maxY);
  skillTable_->setContentOffset({skillTable_->getContentOffset().x, static_cast<float>(noted)});
}

void UISoldierMain::drawSkillRow(engine::Node& cell, const core::Value& row, int idx) {
  auto* skill = dynamic_cast<UITinySoldierSkill*>(&cell);
  if (!skill || !row.isTable()) return;
  // The cell hangs from the row's top.
  const float height = UITinySoldierSkill::CaculateSize(getApp(), entryValue(soldierData_), row).height;
  skill->setPosition(0, height - UITinySoldierSkill::kTopGap);
  // Indices count from 0 here, so the last argument is true for the last row.
  skill->onUpdate(entryValue(soldierData_), row, idx + 1 == static_cast<int>(skillAry_.size()));
  const core::Value seen = row.asTable().get("lastSoldierStar");
  // Sparkles when the star has risen since the row was last drawn and has just reached the one
  // that opens this skill. A row drawn for the first time has no star noted and stays still.
  if (!seen.isNil() && seen.asNumber() < lastSoldierStar_ && num(row, "star") == lastSoldierStar_) {
    engine::Node* icon = bound(*skill, "nodeIcon");
    pollUntilSceneOnTop(*skill, kSparklePollTag, kSparklePoll, [icon] {
      if (icon) app::ViewUtil::PlayTimePartical(*icon, std::string(kSkillSparkle), {0, 0}, 1, 0.25f, 1.25f);
    });
  }
  // Written after the comparison, so the next draw of this row finds no difference and doesn't
  // sparkle again.
  row.asTable().set("lastSoldierStar", core::Value(lastSoldierStar_));
}

void UISoldierMain::pressFeature() {
  if (!soldierData_) return;
  const core::Value tmpl =
      getApp().manager<soldier::SoldierManager>()->findSoldierTemplate(num(entryValue(soldierData_), "tmplId"));
  const core::Value text = app::recordField(tmpl, "effectDesc");
  // A kind without a feature text opens no hint.
  if (text.isNil()) return;
  app::BaseUtil::HintTitleString(app::Localization::GetDescText("士兵特色"), core::toDisplayText(text),
                                 bound(*this, "soldierAttr", 5), kFeatureWidth);
}

// Switches between the skill table and the unite table. The chosen tab's button is the dull one.
// The unite table is built the first time its tab is opened and kept from then on.
void UISoldierMain::showEffectTab(int tab) {
  tabIndex_ = tab;
  for (int i = 1; i <= 2; ++i)
    if (auto* bt = boundButton(*this, "effectTab", i)) bt->setBright(i != tab);
  show(bound(*this, "lyTableview"), tab == 1);
  engine::Node* area = bound(*this, "lyTableviewUnite");
  show(area, tab == 2);
  if (tab != 2 || uniteTable_ || !area) return;
  const engine::Size size = area->getContentSize();
  uniteTable_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(UITinySoldierUnite::kViewName), size.width,
      UITinySoldierUnite::kHeight, {}, [](engine::Node& cell, const core::Value& row, int) {
        if (auto* unite = dynamic_cast<UITinySoldierUnite*>(&cell)) unite->onUpdate(row);
      });
  uniteTable_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  area->addChild(uniteTable_);
  // The table has just been made and onUpdate's call found none to fill, so its rows are set here.
  refreshUnite();
}

// Makes one row for each unite position of the template, with the level the player has reached
// there. It does nothing until the unite tab has been opened once, so onUpdate may call it freely.
void UISoldierMain::refreshUnite() {
  if (!uniteTable_ || !soldierData_) return;
  const core::Value e = entryValue(soldierData_);
  const core::Value tmpl = getApp().manager<soldier::SoldierManager>()->findSoldierTemplate(num(e, "tmplId"));
  const core::Value unites = app::recordField(tmpl, "uniteSkills");
  std::vector<core::Value> rows;
  // Positions run from 1 to the first that is missing. Each holds its list of levels, which goes
  // to the cell whole as conditions, while the skill id comes from level 1.
  for (double p = 1; unites.isTable() && unites.asTable().get(p).isTable(); ++p) {
    const core::Value levels = unites.asTable().get(p);
    const core::Value first = levels.asTable().get(1.0);
    auto filter = core::Table::map(
        {{core::Value("soldierId"), core::Value(num(e, "dataId"))}, {core::Value("pos"), core::Value(p)}});
    const double level = num(
        core::Value(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("soldierUniteSkill", filter.get())),
        "level");
    rows.emplace_back(core::Table::map({{core::Value("istmpl"), core::Value(num(e, "istmpl"))},
                                        {core::Value("conditions"), levels},
                                        {core::Value("id"), core::Value(num(first, "skId"))},
                                        {core::Value("level"), core::Value(level)},
                                        {core::Value("pos"), core::Value(p)},
                                        {core::Value("tmplId"), core::Value(num(e, "tmplId"))}}));
  }
  app::TableViewUtil::UpdateData(*uniteTable_, std::move(rows));
  uniteTable_->setContentOffset(uniteTable_->minContainerOffset());
}

// Names the hint for an attribute row. Type and race get their text filled from the template, so
// they need an entry. Row 5 and unknown numbers give an empty text, on which pressAttr opens
// nothing.
std::string UISoldierMain::attrTag(int entry) const {
  switch (entry) {
    case 1: return "兵种生命";
    case 2: return "兵种攻击";
    case 3: return "兵种防御";
    case 4: return "兵种伤害";
    case 7: return "兵种速度";
    case 6:
    case 8: {
      if (!soldierData_) return {};
      const core::Value tmpl =
          getApp().manager<soldier::SoldierManager>()->findSoldierTemplate(num(entryValue(soldierData_), "tmplId"));
      return app::Localization::GetDescText(entry == 6 ? "兵种类型" : "兵种种族", tmpl);
    }
    default: return {};
  }
}

void UISoldierMain::pressAttr(int entry) {
  engine::Node* row = bound(*this, "soldierAttr", entry);
  const std::string tag = attrTag(entry);
  if (!row || tag.empty()) return;
  const core::Value arg[] = {core::Value(tag)};
  core::Ref<app::ViewBase> hint = getApp().createView(kAttrHint, core::Args(arg, 1));
  auto* base = dynamic_cast<app::HintBase*>(hint.get());
  if (!base) return;
  // The hint points at a spot 20 to the right of the row's left edge, on its upper edge: for a row
  // 40 high that is (20, 40), turned into world coordinates.
  const engine::Vec2 at = row->convertToWorldSpace({20, row->getContentSize().height});
  base->ShowHint(at, app::HintBase::UP);
}

void UISoldierMain::pressUpLv() {
  // An entry known by its template alone has no record to raise, so the press ends here even
  // though drawOwnership hides the button as well.
  if (!soldierData_ || num(entryValue(soldierData_), "istmpl") != 0) return;
  const core::Value info = infoOverTemplate();
  app::sceneViews().open(kUpLvView, core::Args(&info, 1));
}

void UISoldierMain::pressUpStar() {
  if (!soldierData_ || num(entryValue(soldierData_), "istmpl") != 0) return;
  const core::Value info = infoOverTemplate();
  app::sceneViews().open(kUpStarView, core::Args(&info, 1));
}

// The button stays pressable while grey, so that the player learns why nothing happens. Having
// nothing to give back is reported before the function being closed.
void UISoldierMain::pressReset() {
  if (!soldierData_) return;
  const core::Value e = entryValue(soldierData_);
  const core::Value tmpl = getApp().manager<soldier::SoldierManager>()->findSoldierTemplate(num(e, "tmplId"));
  // The same comparison as in drawButtons, turned round, with the same defaults of level 1 and
  // star 0.
  if (num(e, "level") <= app::recordField(tmpl, "initLv").numberOr(1) &&
      num(e, "star") <= app::recordField(tmpl, "initStar").numberOr(0)) {
    app::toasts().show(kNoReset, false);
    return;
  }
  if (!resetOpen()) {
    app::toasts().show(kFuncClosed, false);
    return;
  }
  const core::Value args[] = {e};
  getApp().createView(kResetView, core::Args(args, 1));
}

void UISoldierMain::pressUnlock() {
  if (!soldierData_) return;
  const core::Value e = entryValue(soldierData_);
  const double tmplId = num(e, "tmplId");
  const core::Value tmpl = getApp().manager<soldier::SoldierManager>()->findSoldierTemplate(tmplId);
  auto& costs = *getApp().manager<cost::CostMgr>();
  // Ends before anything is sent when the item can't be paid.
  if (!costs.CheckCost(kCostTypeItem, num(tmpl, "itemid"), num(tmpl, "amount"), true).first) return;
  // The entry is held for the reply, because the player may page to another kind while waiting.
  core::Ref<app::MergedRecord> shown = soldierData_;
  sendWaiting(*this, native::MSG_TAG::Soldier_Buy, {core::Value(tmplId)}, [this, shown](const std::string& error) {
    if (!error.empty()) {
      kLog.info("Soldier_Buy refused: %s", error.c_str());
      return;
    }
    // Rebuilds the list around the bought kind, which is found by its tmplId and now comes with
    // the player's own record.
    onUpdateInfo(shown);
  });
}

// ---- the scene ----

void UISoldier::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Close goes to the bottom of the view stack, while the back button opens the view on top of it.
  onClick(boundButton(*this, "btClose"), [] { app::ViewStack::openBottom(); });
  // With nothing on the stack there is nowhere to go back to, so an icon takes the button's place
  // and no handler is set.
  const bool empty = app::ViewStack::size() == 0;
  show(bound(*this, "btBack"), !empty);
  show(bound(*this, "iconNoBack"), empty);
  if (!empty) onClick(boundButton(*this, "btBack"), [] { app::ViewStack::openTop(); });
  // The scene's own argument is passed on unread; the detail decides what to do when it isn't a
  // record.
  const core::Value entry[] = {core::arg(args, 0)};
  core::Ref<app::ViewBase> made = getApp().createView(UISoldierMain::kViewName, core::Args(entry, 1));
  m_mainView = core::Ref<UISoldierMain>(dynamic_cast<UISoldierMain*>(made.get()));
  if (!m_mainView) return;
  m_mainView->setName(UISoldierMain::kViewName);
  // A layout without the holder gets the detail directly on the scene.
  if (engine::Node* holder = bound(*this, "nodeMain"))
    holder->addChild(m_mainView);
  else
    addChild(m_mainView);
}

// Both names are needed: the scene creates its detail by name and stays empty if it gets none.
void registerUISoldier() {
  app::registerView<UISoldierMain>(UISoldierMain::kViewName);
  app::registerView<UISoldier>(UISoldier::kViewName);
}

}  // namespace soldier
