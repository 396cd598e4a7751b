/*
 * Draws the treasure page and the wish popup from the player's treasure record, and turns taps
 * into server requests. The page's state is worked out again from that record on each redraw, and
 * both views redraw when its data changes, so no handler updates boxes or rewards after a reply. A
 * tap checks its conditions locally, shows a toast when one fails, and otherwise sends a message
 * whose refusal text, where a reply is handled, is shown the same way. The page leads to the popup
 * once the big box is taken and no wish has been made. Picks in the popup stay local until the
 * wish is sent.
 */
#include "app/views/war/season/uiwartreasure.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/campaignmap/warcityrules.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/warseason/seasonrules.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/season/buttonlook.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace warseason {

using namespace app::nodebits;

namespace {

constexpr core::LogDomain kLog("war");
// Handed to dimButton for the big button in both its dimmed and its normal state.
constexpr engine::Color3B kBigColour{150, 110, 40};

// The manager is dereferenced without a test, so PlayerDataMgr has to exist before anything here
// runs.
playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// Can come back null; callers test it before reading a field or passing it on to tutorialOf or
// rewardRows.
core::Ref<core::HostObject> treasureOf(app::MyApp& app) {
  return playerdata::ownRecord(dataOf(app), "wartreasure", "warPlayerId");
}

core::Ref<core::HostObject> cityOf(app::MyApp& app, double cityId) {
  auto filter = core::Table::map({{core::Value("cityId"), core::Value(cityId)}});
  return dataOf(app).GetPlayerDataOne("warcity", filter.get());
}

// An army of the player at rest ("moveEndTime" 0) in the city.
bool restsIn(app::MyApp& app, const char* armies, double cityId) {
  auto& data = dataOf(app);
  // The table name is a parameter so that the same three conditions serve "wararmy" in normal play
  // and "warguidearmy" in the tutorial.
  auto filter = core::Table::map({{core::Value("armyPlayerId"), data.m_nPlayerID},
                                  {core::Value("cityId"), core::Value(cityId)},
                                  {core::Value("moveEndTime"), core::Value(0)}});
  return data.GetPlayerDataAmount(armies, filter.get()) > 0;
}

// When on is set without a city, callers treat it as no army being present. When on is false, city
// is empty and goes unread.
struct Tutorial {
  bool on = false;
  std::optional<double> city;
};

// Decides from the box count, the record's status and the player's "warGuide" whether the current
// box belongs to the tutorial. If so, the box's city comes from the guide mapping instead of the
// record's "cityId".
Tutorial tutorialOf(app::MyApp& app, const core::Ref<core::HostObject>& treasure) {
  const double smallNum = app::numberField(treasure, "smallNum");
  if (!campaignmap::isTutorialBox(smallNum, app::numberField(treasure, "status"),
                                  app::numberField(dataOf(app).GetPlayerDataOne("player"), "warGuide")))
    return {};
  const auto& list = campaignmap::LogicGlobalDef::War_Guide_Mapping_FirstBoxCityId;
  return {true, campaignmap::firstBoxCity(std::vector<double>(list.begin(), list.end()), smallNum)};
}

// Gives 0 when there is no campaign map manager.
double maxBoxes(app::MyApp& app) {
  auto war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  return war ? app::numberField(war->GetWarTreasureConfig(), "maxgetbox") : 0;
}

drop::Drop rowDrop(const core::Ref<core::HostObject>& r) {
  return {app::numberField(r, "dropType"), app::numberField(r, "dropParam"), app::numberField(r, "dropValue")};
}

// The rewards of a subtable of the record, in row-id order.
std::vector<drop::Drop> rewardRows(app::MyApp& app, const char* tag, const core::Ref<core::HostObject>& treasure) {
  // The subtable rows point back to the record through "wartreasureId", so treasure must not be
  // null here.
  auto filter = core::Table::map({{core::Value("wartreasureId"), treasure->member("dataId")}});
  std::vector<core::Ref<core::HostObject>> rows;
  dataOf(app).GetPlayerDataAll(tag, filter.get())->forEach([&](const core::Value&, const core::Value& row) {
    if (row.isHost()) rows.emplace_back(&row.asHost());
  });
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return app::numberField(a, "dataId") < app::numberField(b, "dataId"); });
  std::vector<drop::Drop> out;
  for (const auto& r : rows) out.push_back(rowDrop(r));
  return out;
}

// Without a Toasts service the text is dropped silently.
void toast(const std::string& text) {
  if (app::hasService<app::Toasts>()) app::toasts().show(text, false);
}

// The refusal at the head of a reply ("" when accepted); none, logged, when
// the reply cannot be read.
std::optional<std::string> refusalOf(core::Args reply, const char* request) {
  // The error text is read before ok() is asked, because ok() reports on that read. Callers get
  // three outcomes: no value for an unreadable reply, an empty string for success, and a text to
  // show for a refusal.
  native::ReplyReader r(reply);
  std::string refusal = r.errorText();
  if (!r.ok()) {
    kLog.error("%s: the reply is not read: %s", request, r.error().c_str());
    return std::nullopt;
  }
  return refusal;
}

// Keeps the order of the drops; a drop of type 1, param 2, amount 300 becomes {type=1, param=2,
// amount=300}.
core::Value dropsValue(const std::vector<drop::Drop>& drops) {
  auto list = core::Table::make();
  for (const drop::Drop& d : drops)
    list->push(core::Value(core::Table::map({{core::Value("type"), core::Value(d.type)},
                                             {core::Value("param"), core::Value(d.param)},
                                             {core::Value("amount"), core::Value(d.amount)}})));
  return core::Value(list);
}

// Opens a box; the reward popup follows a reply without an error, whether
// or not the page is still there.
void openBox(double which, std::vector<drop::Drop> rewards) {
  // The callback owns its copy of the rewards and captures no view. It therefore needs nothing
  // from the page when the reply comes, and shows what was listed at the tap even if the record
  // has changed since.
  auto reply = core::function([rewards = std::move(rewards)](core::Args a) {
    const std::optional<std::string> refusal = refusalOf(a, "War_WarTreasure_GetTreasure");
    if (!refusal) return;
    if (!refusal->empty()) return toast(*refusal);
    const core::Value args[] = {dropsValue(rewards), core::Value(0)};
    if (app::hasService<app::SceneViews>()) app::sceneViews().open(UIWarTreasure::kRewardView, core::Args(args, 2));
  });
  // The one field sent tells the boxes apart: takeSmall passes 0 and tapBig passes 1.
  const core::Value field(which);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_WarTreasure_GetTreasure, core::Args(&field, 1), true,
                                             core::Value(reply));
}

// A null node is ignored. If the skeleton resource is missing, the node gets the same empty
// animation that redraw gives to unlit boxes.
void playLoop(engine::Node* node) {
  if (!node) return;
  if (app::PortraitUtil::IsSkeletonExist(UIWarTreasure::kSkeleton))
    app::PortraitUtil::SetSkeletonAnima(node, std::string(UIWarTreasure::kSkeleton), "animation");
  else
    app::PortraitUtil::SetSkeletonAnima(node, std::nullopt);
}

}  // namespace

// Runs without a page instance, which is why it reaches the app through AppStatic. It reads the
// records directly and does not rely on anything redraw has stored.
bool UIWarTreasure::IsHaveDot() {
  if (!app::AppStatic) return false;
  app::MyApp& app = *app::AppStatic;
  core::Ref<core::HostObject> t = treasureOf(app);
  if (!t) return false;
  const double cityId = app::numberField(t, "cityId");
  core::Ref<core::HostObject> city = cityOf(app, cityId);
  const playerdata::WarCountry side = playerdata::warCountry(dataOf(app));
  // This test stands ahead of all three reasons for a dot, so a city under attack ("attackCountry"
  // not 0) hides the dot for the big box and the wish too.
  if (!city || !side.joiner || app::numberField(city, "attackCountry") != 0) return false;
  const double smallIsGet = app::numberField(t, "smallIsGet");
  const double bigHasGet = app::numberField(t, "bigHasGet");
  // First reason: the current small box is untaken, an army rests in its city and the city belongs
  // to the player's country.
  if (smallIsGet == 0 && restsIn(app, "wararmy", cityId) && app::numberField(city, "countryId") == side.id) return true;
  if (bigHasGet > 0 && app::numberField(t, "hasWish") < 0) return true;
  // Last reason: the trail is finished and the big box is still closed. With a "maxgetbox" of 5,
  // that means smallNum 5 or more, smallIsGet 1 and bigHasGet 0.
  return app::numberField(t, "smallNum") >= maxBoxes(app) && smallIsGet == 1 && bigHasGet == 0;
}

void UIWarTreasure::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Called by go() to close the window; it may be empty, so go() tests it.
  close_ = war::functionArg(args, 0);
  for (engine::Node* box : boundList(*this, "ndBox")) {
    // The handlers take no box index: redraw shows these buttons only on the current box, and the
    // handlers look up that box's city in the record.
    onClick(bound(*box, "btGoto"), [this] { go(); });
    onClick(bound(*box, "btGetSmall"), [this] { takeSmall(); });
  }
  onClick(bound(*this, "btGetBig"), [this] { tapBig(); });
  redraw();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"wartreasure"},
                                        [this](const core::Value&, const core::Value&) { redraw(); });
}

void UIWarTreasure::redraw() {
  app::MyApp& app = getApp();
  core::Ref<core::HostObject> t = treasureOf(app);
  // Without a record the page keeps its last drawing, and p_, bigOpenable_ and bigRewards_ keep
  // their last values.
  if (!t) return;
  const double maxgetbox = maxBoxes(app);
  const double smallNum = app::numberField(t, "smallNum");
  const double smallIsGet = app::numberField(t, "smallIsGet");
  const double cityId = app::numberField(t, "cityId");
  p_ = treasurePosition(smallNum, maxgetbox);
  if (auto* bar = boundAs<engine::ui::LoadingBar>(*this, "pgLiveness"))
    bar->setPercent(static_cast<float>(trailPercent(p_, maxgetbox)));

  const Tutorial tutorial = tutorialOf(app, t);
  bool atBox = false;
  if (tutorial.on) {
    // In the tutorial a resting guide army is enough; otherwise the city must also belong to the
    // player's country.
    atBox = tutorial.city && restsIn(app, "warguidearmy", *tutorial.city);
  } else {
    core::Ref<core::HostObject> city = cityOf(app, cityId);
    atBox = city && app::numberField(city, "countryId") == playerdata::warCountry(dataOf(app)).id &&
            restsIn(app, "wararmy", cityId);
  }

  const std::vector<engine::Node*> boxes = boundList(*this, "ndBox");
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    engine::Node* box = boxes[k];
    if (!box) continue;
    // Boxes are numbered from 1 to match p_. With p_ at 3 and smallIsGet 0, boxes 1 and 2 are
    // open, box 3 is lit if an army is there or else offers btGoto, and later boxes are gray. Once
    // smallIsGet is 1, box 3 is open as well.
    const double i = static_cast<double>(k + 1);
    const bool current = i == p_;
    const bool open = i < p_ || (current && smallIsGet > 0);
    const bool lit = current && !open && atBox;
    show(bound(*box, "imghasGet"), open);
    show(bound(*box, "imgcloseLight"), lit);
    show(bound(*box, "imgcloseGray"), !open && !lit);
    show(bound(*box, "btGetSmall"), lit);
    show(bound(*box, "btGoto"), current && !open && !atBox);
    // The same nodes are reused on each redraw, so the animation has to be cleared on unlit boxes
    // or one lit earlier would go on playing.
    if (lit)
      playLoop(bound(*box, "ndAnim"));
    else if (engine::Node* anim = bound(*box, "ndAnim"))
      app::PortraitUtil::SetSkeletonAnima(anim, std::nullopt);
  }

  const double bigHasGet = app::numberField(t, "bigHasGet");
  const double hasWish = app::numberField(t, "hasWish");
  engine::Node* skeleton = bound(*this, "bigskeleton");
  show(skeleton, false);
  engine::ui::Button* big = boundButton(*this, "btGetBig");
  engine::Node* time = bound(*this, "nexttime");
  // The big box has three states: not taken yet, taken with the wish pending, and wish made. For
  // example, bigHasGet 1 with hasWish 0 is pending; with hasWish 1 it is made, and the countdown
  // replaces the button.
  const bool made = bigHasGet > 0 && hasWish > 0;
  const bool pending = bigHasGet > 0 && !(hasWish > 0);
  show(bound(*this, "descWish"), pending);
  show(bound(*this, "lbTodayWish"), pending);
  show(bound(*this, "lbBigWish"), !pending);
  show(big, !made);
  show(time, made);
  setText(bound(*this, "btGetBigName"), made ? "领 取" : pending ? "许 愿" : "领 奖");
  // Reset first, so that it stays false in the pending and made states; only the branch for an
  // untaken box can set it.
  bigOpenable_ = false;
  if (pending) {
    dimButton(big, false, kBigColour);
  } else if (!made) {
    show(skeleton, true);
    // Reaching the last position is not enough: its small box must be taken too, so with
    // smallIsGet 0 the button stays dim.
    bigOpenable_ = p_ >= kBigBoxPosition && smallIsGet > 0;
    dimButton(big, !bigOpenable_, kBigColour);
    if (bigOpenable_) playLoop(skeleton);
  }
  // Kept for tapBig, which hands these rows to the reward popup. While a wish is pending the list
  // is empty and the slots are filled from an empty list.
  bigRewards_ = pending ? std::vector<drop::Drop>{} : rewardRows(app, "bigTreasure", t);
  war::fillRewardSlots(app, *this, pending ? std::vector<drop::Drop>{} : bigRewards_, "imgQuality", "pnBigReward");
  if (made && time) {
    target_ = nextTreasureRefresh(war::serverNow());
    app::TimeUtil::SetTimeCountDown(*time, std::string(app::TimeUtil::kDefaultFormat), target_);
  }
}

// Reads the record, city and army again at the tap, since they may have changed after the last
// redraw. The checks run in order: already taken, tutorial city in battle, no army present.
void UIWarTreasure::takeSmall() {
  app::MyApp& app = getApp();
  core::Ref<core::HostObject> t = treasureOf(app);
  if (!t) return;
  if (app::numberField(t, "smallIsGet") > 0) return toast(kTaken);
  const Tutorial tutorial = tutorialOf(app, t);
  bool present = false;
  if (tutorial.on) {
    if (tutorial.city) {
      core::Ref<core::HostObject> city = cityOf(app, *tutorial.city);
      if (city && app::numberField(city, "attackCountry") != 0) return toast(kInBattle);
      present = restsIn(app, "warguidearmy", *tutorial.city);
    }
  } else {
    present = restsIn(app, "wararmy", app::numberField(t, "cityId"));
  }
  if (!present) return toast(kNoArmy);
  openBox(0, rewardRows(app, "smallTreasure", t));
}

// "bigHasGet" is checked first, so a box already taken is not requested again. For an untaken box
// the decision rests on bigOpenable_ from the last redraw.
void UIWarTreasure::tapBig() {
  app::MyApp& app = getApp();
  core::Ref<core::HostObject> t = treasureOf(app);
  if (!t) return;
  if (app::numberField(t, "bigHasGet") > 0) {
    // A wish made hides the button; one pending opens the house.
    if (!(app::numberField(t, "hasWish") > 0) && app::hasService<app::SceneViews>())
      app::sceneViews().open(UIWarTreasureHouse::kViewName);
    return;
  }
  if (!bigOpenable_) return toast(kBoxesFirst);
  openBox(1, bigRewards_);
}

void UIWarTreasure::go() {
  core::Ref<core::HostObject> t = treasureOf(getApp());
  if (!t) return;
  // Only from the war map: the camera moves there, then the window closes.
  if (!app::ViewUtil::FindSceneView(campaignmap::CampaignMapMgr::kMapScene)) return;
  app::WarMapScene* scene = app::warMapScene();
  // If the camera cannot be moved the window stays open; closing comes last, once the move has
  // succeeded.
  if (!scene || !scene->moveCameraToCity(app::numberField(t, "cityId"))) return;
  if (close_) close_();
}

// ---- the treasure house

void UIWarTreasureHouse::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = war::parentArg(args);
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  // The raw config value is passed on as the argument of the localized text; without the campaign
  // map manager it is 0.
  const core::Value price = war ? app::recordField(war->GetWarTreasureConfig(), "refreshgold") : core::Value(0);
  if (engine::Node* gold = bound(*this, "wishGold")) app::ViewUtil::SetLocalString(gold, core::Args(&price, 1));
  const std::vector<engine::Node*> pool = boundList(*this, "btTreasure");
  // Slots are wired once, including those redraw may hide, and the handlers take positions from 1.
  // tapPool and tapChosen reject positions with nothing behind them.
  for (std::size_t k = 0; k < pool.size(); ++k) onClick(pool[k], [this, k] { tapPool(static_cast<int>(k) + 1); });
  const std::vector<engine::Node*> chosenSlots = boundList(*this, "btBigTreasure");
  for (std::size_t k = 0; k < chosenSlots.size(); ++k)
    onClick(chosenSlots[k], [this, k] { tapChosen(static_cast<int>(k) + 1); });
  onClick(bound(*this, "btWish"), [this] { wish(); });
  onClick(bound(*this, "btRefresh"), [this] { refresh(); });
  onClick(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  redraw();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"wartreasure", "Treasure"},
                                        [this](const core::Value&, const core::Value&) { redraw(); });
  // Done last, so the popup is already drawn and listening when it opens. Without a parent it is
  // not opened here.
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIWarTreasureHouse::redraw() {
  core::Ref<core::HostObject> t = treasureOf(getApp());
  if (!t) return;
  pool_.clear();
  auto filter = core::Table::map({{core::Value("wartreasureId"), t->member("dataId")}});
  dataOf(getApp()).GetPlayerDataAll("Treasure", filter.get())->forEach([&](const core::Value&, const core::Value& row) {
    if (row.isHost()) pool_.emplace_back(&row.asHost());
  });
  std::sort(pool_.begin(), pool_.end(),
            [](const auto& a, const auto& b) { return app::numberField(a, "dataId") < app::numberField(b, "dataId"); });
  // The keys of choice_ are positions in pool_, so they mean nothing once the pool is rebuilt. Any
  // change to the listened data therefore drops the player's picks, and drawChosen empties the
  // lower row.
  choice_.clear();
  drawChosen();
  auto drops = getApp().managerIfAny<drop::DropManager>();
  const std::vector<engine::Node*> slots = boundList(*this, "btTreasure");
  for (std::size_t k = 0; k < slots.size(); ++k) {
    engine::Node* s = slots[k];
    // With 6 rows and 8 slots, slots 7 and 8 are hidden.
    show(s, k < pool_.size());
    if (!s || k >= pool_.size()) continue;
    show(bound(*s, "imgSel"), false);
    if (drops)
      drops->SetDrop(rowDrop(pool_[k]), bound(*s, "ndIcon"), boundText(*s, "lbAmt"), nullptr, bound(*s, "imgQuality"));
  }
}

void UIWarTreasureHouse::tapPool(int i) {
  // Rows beyond the last slot have no slot to be chosen from.
  if (i < 1 || static_cast<std::size_t>(i) > pool_.size() || !bound(*this, "btTreasure", i)) return;
  // A second tap on a chosen slot takes it back. This is tried before the limit, so it still works
  // when four are chosen.
  auto it = choice_.find(i);
  if (it != choice_.end()) {
    choice_.erase(it);
    // The slot is dereferenced without a test here and below because the guard at the top has
    // already ruled out null.
    show(bound(*bound(*this, "btTreasure", i), "imgSel"), false);
  } else {
    if (choice_.size() >= kChoices) return toast(kFourOnly);
    choice_[i] = pool_[static_cast<std::size_t>(i) - 1];
    show(bound(*bound(*this, "btTreasure", i), "imgSel"), true);
  }
  drawChosen();
}

void UIWarTreasureHouse::tapChosen(int j) {
  // j counts within the chosen row, not the pool. If pool slots 2, 5 and 7 are chosen, tapping
  // chosen slot 2 releases pool slot 5.
  const std::vector<int> order = chosen();
  if (j < 1 || static_cast<std::size_t>(j) > order.size()) return;
  const int i = order[static_cast<std::size_t>(j) - 1];
  choice_.erase(i);
  if (engine::Node* slot = bound(*this, "btTreasure", i)) show(bound(*slot, "imgSel"), false);
  drawChosen();
}

std::vector<int> UIWarTreasureHouse::chosen() const {
  std::vector<int> out;
  // The map iterates by ascending key, so tapping 7, 2, 5 still gives 2, 5, 7. drawChosen and
  // tapChosen both rely on this order to agree on what each chosen slot holds.
  for (const auto& [i, row] : choice_) out.push_back(i);
  return out;
}

void UIWarTreasureHouse::drawChosen() {
  auto drops = getApp().managerIfAny<drop::DropManager>();
  const std::vector<int> order = chosen();
  const std::vector<engine::Node*> slots = boundList(*this, "btBigTreasure");
  for (std::size_t j = 0; j < slots.size(); ++j) {
    engine::Node* s = slots[j];
    show(s, j < order.size());
    if (!s || j >= order.size() || !drops) continue;
    drops->SetDrop(rowDrop(choice_.at(order[j])), bound(*s, "ndIcon"), boundText(*s, "lbAmt"), nullptr,
                   bound(*s, "imgQuality"));
  }
  // The text receives the number chosen and the number needed, such as 2 and 4.
  if (engine::Node* count = bound(*this, "selNum")) {
    const core::Value v[] = {core::Value(static_cast<double>(order.size())),
                             core::Value(static_cast<double>(kChoices))};
    app::ViewUtil::SetLocalString(count, core::Args(v, 2));
  }
}

void UIWarTreasureHouse::wish() {
  if (!treasureOf(getApp())) return;
  // tapPool never lets the count pass kChoices, so beyond this line exactly four are chosen.
  if (choice_.size() < kChoices) return toast(kFourNeeded);
  // The message is the count followed by the "dataId" of each chosen row in pool order, five
  // fields in all.
  std::vector<core::Value> fields{core::Value(static_cast<double>(kChoices))};
  for (const auto& [i, row] : choice_) fields.push_back(row->member("dataId"));
  auto reply = core::function([this](core::Args a) {
    const std::optional<std::string> refusal = refusalOf(a, "War_WarTreasure_Wish");
    if (!refusal) return;
    if (!refusal->empty()) return toast(*refusal);
    war::closePopup(*this);
  });
  // Unlike the callback in openBox, this one uses the view to close it, so it is wrapped by
  // SafeAckFunc together with this.
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_WarTreasure_Wish,
                                             core::Args(fields.data(), fields.size()), true,
                                             core::Value(app::ViewUtil::SafeAckFunc(this, reply)));
}

void UIWarTreasureHouse::refresh() {
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const double price = war ? app::numberField(war->GetWarTreasureConfig(), "refreshgold") : 0;
  // An unaffordable price stops here and nothing is sent. The price is read again at the tap, from
  // the same config field that onCreate displays.
  if (!getApp().manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, 1, price, true).first) return;
  const core::Value id = dataOf(getApp()).m_nPlayerID;
  // No reply callback is given; the new pool appears through the data listener, whose redraw also
  // clears the picks.
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_WarTreasure_Refresh, core::Args(&id, 1), false);
}

void registerWarTreasure() {
  app::registerView<UIWarTreasure>(UIWarTreasure::kViewName);
  app::registerView<UIWarTreasureHouse>(UIWarTreasureHouse::kViewName);
  // Only the page is given to Tab, with its dot test and the tags it listens to; the treasure
  // house is opened by name from tapBig.
  app::Tab::setPageClass(UIWarTreasure::kViewName, {&UIWarTreasure::IsHaveDot, &UIWarTreasure::ListenTag});
}

}  // namespace warseason
