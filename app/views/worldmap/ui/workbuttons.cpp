/*
 * Builds a row of three work buttons and, below it, a one-line ticker for chat lines and alerts
 * about the country's marked city. Data changes and a roughly one-second beat in tick recompute
 * both from the player data, while the ticker's fade and hold advance on each update. The ticker's
 * state lies in popNewChat_, an optional bool: empty means idle, true means a line is having its
 * time, false means that time is up and the line may be replaced. fade_ and hold_ are timers that
 * are off when negative. A tap ends in setIdle, which empties the state and starts over.
 */
#include "app/views/worldmap/ui/workbuttons.hpp"

#include <algorithm>
#include <limits>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/warmapscreens.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/chat/chatmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/views/worldmap/ui/wargate.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

constexpr int kHallDotBelow = 5;
// A build with less than this many seconds left (five minutes) counts towards the free label.
constexpr double kFreeSeconds = 300;
constexpr float kButtonSize = 64;

core::Ref<core::HostObject> one(app::MyApp& app, const char* tag, const core::Table* filter = nullptr) {
  auto& d = *app.manager<playerdata::PlayerDataMgr>();
  // The tag is looked up first, so a table that has no entry gives null without a query.
  if (!d.m_tDataStruct.count(tag)) return nullptr;
  return d.GetPlayerDataOne(tag, filter);
}

double playerField(app::MyApp& app, const char* f) {
  auto p = one(app, "player");
  return p ? p->member(f).numberOr(0) : 0;
}

engine::ui::Text* label(engine::Node* parent, const char* name, float x, float y, int size, engine::ui::Color4B c) {
  auto t = engine::ui::Text::create("", "", size);
  t->setName(name);
  t->setTextColor(c);
  t->setPosition({x, y});
  parent->addChild(t);
  // The local reference ends here; the parent keeps the label alive, so the raw pointer is good
  // while it stays a child.
  return t.get();
}

using app::nodebits::setText;
using app::nodebits::show;

std::string clock(double seconds) { return app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, seconds); }

}  // namespace

std::optional<double>& WorkButtons::pendingWarCity() {
  static std::optional<double> city;
  return city;
}

core::Ref<WorkButtons> WorkButtons::create(app::MyApp& app) {
  core::Ref<WorkButtons> n(new WorkButtons(app));
  n->setName("workButtons");
  n->setPosition({200, 560});  // right of the mail and event buttons
  // The chat model hears the lines from the bar's first build on.
  app.managerIfAny<chat::ChatMgr>();
  n->build();
  return n;
}

void WorkButtons::build() {
  static constexpr const char* kTitles[] = {"建造", "训练", "采集"};
  // Counted from 1 because the index is part of the node name that button() looks up and the
  // number onWorkTap gets. The third button sits at x = (64 + 8) * 2 = 144.
  for (int i = 1; i <= 3; ++i) {
    auto b = engine::ui::Layout::create();
    b->setName("btHomeWork_" + std::to_string(i));
    b->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    b->setBackGroundColor(engine::Color3B{46, 58, 86});
    b->setBackGroundColorOpacity(230);
    b->setContentSize({kButtonSize, kButtonSize});
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition({(kButtonSize + 8) * static_cast<float>(i - 1), 0});
    b->setTouchEnabled(true);
    label(b.get(), "title", kButtonSize / 2, 46, 16, {245, 235, 210, 255});
    setText(b->getChildByName("title"), kTitles[i - 1]);
    label(b.get(), "homeWorkEmpty", kButtonSize / 2, 20, 18, {170, 240, 170, 255});
    auto bg = engine::ui::Layout::create();
    bg->setName("homeWorkTimeBg");
    bg->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    bg->setBackGroundColor(engine::Color3B{20, 24, 30});
    bg->setContentSize({kButtonSize, 20});
    bg->setVisible(false);
    b->addChild(bg);
    label(b.get(), "homeWorkTime", kButtonSize / 2, 10, 14, {170, 230, 255, 255})->setVisible(false);
    auto dot = engine::ui::Layout::create();
    dot->setName("imgDot");
    dot->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    dot->setBackGroundColor(engine::Color3B{220, 40, 40});
    dot->setContentSize({12, 12});
    dot->setPosition({kButtonSize - 10, kButtonSize - 10});
    dot->setVisible(false);
    b->addChild(dot);
    if (i == 1) label(b.get(), "homeWorkFree", kButtonSize / 2, -10, 14, {120, 230, 120, 255})->setVisible(false);
    // Only the first button has this label, so the lookup gives null for the other two.
    if (engine::Node* free = b->getChildByName("homeWorkFree")) setText(free, "免费");
    b->addClickEventListener([this, i](engine::ui::Widget*) { onWorkTap(i); });
    addChild(b);
  }
  chatBg_ = engine::ui::Layout::create();
  chatBg_->setName("newChatBg");
  chatBg_->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  chatBg_->setBackGroundColor(engine::Color3B{20, 24, 30});
  chatBg_->setBackGroundColorOpacity(200);
  chatBg_->setContentSize({kTickerMinWidth, kTickerHeight});
  chatBg_->setClippingEnabled(true);
  chatBg_->setPosition({-10, -70});
  chatBg_->setVisible(false);
  chatLine_ = app::RichText::create("", 0, engine::Color3B{255, 255, 255}, {}, app::Localization::GetUserFont(), 16);
  chatLine_->setName("lbNewChat");
  chatLine_->setAnchorPoint({0, 0.5f});
  chatLine_->setPosition({kTickerPadding, kTickerHeight / 2});
  chatBg_->addChild(chatLine_);
  chatTouch_ = engine::ui::Layout::create();
  chatTouch_->setName("btnChatBG");
  chatTouch_->setContentSize({kTickerMinWidth, kTickerHeight});
  // Off while the bar is hidden; refreshTicker turns it on together with a line.
  chatTouch_->setTouchEnabled(false);
  chatTouch_->addClickEventListener([this](engine::ui::Widget*) { onTickerTap(); });
  chatBg_->addChild(chatTouch_);
  addChild(chatBg_);

  // Changes show at once instead of waiting for the next beat in tick.
  app::ViewUtil::ListenPlayerDataChange(this, {"homebuilding", "player", "warcountry", "dsplayerinfo"},
                                        [this](const core::Value&, const core::Value&) {
                                          refreshButtons();
                                          refreshTicker();
                                        });
  scheduleUpdate([this](float dt) { tick(dt); });
  refreshButtons();
}

engine::Node* WorkButtons::button(int index) const { return getChildByName("btHomeWork_" + std::to_string(index)); }

// Null when the button or the named part is missing.
engine::Node* WorkButtons::part(int index, std::string_view name) const {
  engine::Node* b = button(index);
  return b ? b->getChildByName(name) : nullptr;
}

engine::Node* WorkButtons::ticker() const { return chatBg_.get(); }
std::string WorkButtons::tickerText() const { return chatLine_->getString(); }

void WorkButtons::tick(float dt) {
  sum_ += dt;
  if (sum_ > 1) {
    // Set to 0 instead of lowered by 1, so the overshoot is dropped and the beat is slightly
    // longer than a second.
    sum_ = 0;
    refreshButtons();
    refreshTicker();
  }
  if (fade_ >= 0) {
    fade_ += dt;
    // The cap at 1 keeps the last step, which may run past kFadeIn, from exceeding 255 in the
    // cast.
    chatBg_->setOpacity(static_cast<std::uint8_t>(255 * std::min(1.0f, fade_ / kFadeIn)));
    if (fade_ >= kFadeIn) {
      fade_ = -1;
      hold_ = 0;
    }
    // The hold does not count during the fade; it starts from 0 once the fade is done.
    return;
  }
  if (hold_ >= 0) {
    hold_ += dt;
    if (hold_ >= kHold) {
      hold_ = -1;
      // Must be false before refreshTicker, which returns at once while it is true. The next line
      // then replaces this one directly.
      popNewChat_ = false;
      refreshButtons();
      refreshTicker();
    }
  }
}

void WorkButtons::refreshButtons() {
  const double now = app::serverTime();
  // Build queues.
  engine::Node* build = button(1);
  show(build, app::isFuncOpen(FuncDef_HomeWork));
  int working = 0, freeSoon = 0;
  // Infinity lets the first end time win the minimum; it is turned into 0 below when nothing is
  // being built.
  double next = std::numeric_limits<double>::infinity();
  app_.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("homebuilding")
      ->forEach([&](const core::Value&, const core::Value& r) {
        if (!r.isHost() || !city::isUpgrading(&r.asHost())) return;
        const double end = r.asHost().member("upgradeTime").numberOr(0);
        ++working;
        next = std::min(next, end);
        // A build whose end has already passed gives a negative difference and counts too.
        if (end - now < kFreeSeconds) ++freeSoon;
      });
  if (working == 0) next = 0;
  const bool card = app::haveMonthlyCard();
  const double total = playerField(app_, "worker") + (card ? city::LogicGlobalDef::Vip_WorkerAmt : 0);
  // With 2 workers, no card and one build, 1 is free and the label reads "1/2". It can fall below
  // 0 when more builds run than there are workers, hence the tests for > 0 instead of != 0.
  const double free = total - working;
  show(part(1, "homeWorkEmpty"), free > 0);
  show(part(1, "homeWorkTime"), !(free > 0));
  // With no free worker the clock shows the build that ends first: ends 90 and 400 seconds away
  // give 90. An end in the past is held at 0.
  if (free > 0)
    setText(part(1, "homeWorkEmpty"), core::formatNumber(free) + "/" + core::formatNumber(total));
  else
    setClock(0, part(1, "homeWorkTime"), std::max(0.0, next - now));
  auto& cityMgr = *app_.manager<city::CityMgr>();
  const core::Value hall = cityMgr.GetBuildingTmplOne("func", city::CityMgr::BuildingFunc_Hall);
  // Without a hall template the level counts as 1, which is below the limit, so the dot can still
  // show.
  const int hallLevel = hall.isTable() ? cityMgr.GetBuildingLevel(hall.asTable().get("id").numberOr(0)) : 1;
  const bool dot = free > 0 && hallLevel < kHallDotBelow;
  show(part(1, "imgDot"), dot);
  // The dot wins over the free label; the two do not show together.
  show(part(1, "homeWorkFree"), !dot && freeSoon > 0);

  // Gathering.
  show(button(3), app::isFuncOpen(FuncDef_GatherWork));
  // Without a player record the parts of this button stay as they were.
  if (one(app_, "player")) {
    // gatherCdTime is a point in server time: 1000 at a now of 940 leaves 60 seconds. At 0 or less
    // the clock hides and the dot depends on the tokens.
    const double cd = playerField(app_, "gatherCdTime") - now;
    show(part(3, "homeWorkTime"), cd > 0);
    show(part(3, "homeWorkTimeBg"), cd > 0);
    show(part(3, "homeWorkEmpty"), false);
    if (cd > 0) {
      setClock(1, part(3, "homeWorkTime"), cd);
      show(part(3, "imgDot"), false);
    } else {
      auto& cur = *app_.manager<currency::CurrencyManager>();
      show(part(3, "imgDot"),
           cur.CheckCurrency(currency::CURRENCY_TYPE::Token, LogicGlobalDef::BuildingCurrencyGatherToken));
    }
  }
}

// Skips the formatting and the text change when nothing differs. Each slot remembers one label, 0
// for the build clock and 1 for the gather clock; sharing a slot would make the two overwrite each
// other's memory.
void WorkButtons::setClock(int slot, engine::Node* label, double seconds) {
  std::optional<ClockShown>& shown = clockShown_[slot];
  // The same seconds format to the same text; the label's own text is
  // checked too, in case something else wrote it.
  if (auto* t = dynamic_cast<engine::ui::Text*>(label);
      t && shown && shown->seconds == seconds && t->getString() == shown->text)
    return;
  std::string text = clock(seconds);
  setText(label, text);
  // The text is moved away here, so this has to follow setText.
  shown = ClockShown{seconds, std::move(text)};
}

core::Value WorkButtons::countryRow() {
  auto row = playerdata::myCountry(*app_.manager<playerdata::PlayerDataMgr>()).record;
  return row ? core::Value(row) : core::Value();
}

double WorkButtons::warGuide() { return playerField(app_, "warGuide"); }

void WorkButtons::refreshTicker() {
  const core::Value row = countryRow();
  const double marked = row.isHost() ? row.asHost().member("signCityId").numberOr(0) : 0;
  // Only a mark that differs from the last one raises the alert. City 12 alerts once, stays quiet
  // after its tap, and a change to 15 alerts again. This stands before the return below so that a
  // mark set while a line is showing is not missed.
  if (marked > 0 && marked != signCityId_) {
    signCityId_ = marked;
    hasSignCity_ = true;
  }
  // Compares the value, so both the empty and the false state go on; a line still having its time
  // is left alone.
  if (popNewChat_ == true) return;
  core::Ref<chat::ChatMgr> chat = app_.managerIfAny<chat::ChatMgr>();
  // Popped even when an alert takes its place: that line is gone.
  const chat::Record talk = chat ? chat->PopNewChat() : nullptr;
  std::optional<AlertParts> alert;
  if (hasSignCity_ && warGuide() > 0) {
    core::Ref<campaignmap::CampaignMapMgr> campaign = app_.managerIfAny<campaignmap::CampaignMapMgr>();
    const core::Value city = campaign ? campaign->GetWarMapTmpl(signCityId_) : core::Value();
    if (city.isTable()) {
      const core::Value& r = row;
      const double holder = r.asHost().member("signCityCountryId").numberOr(0);
      const double own = r.asHost().member("countryId").numberOr(0);
      // The first part is true for an attack: a city held by country 2 is one to attack for
      // country 1, and one to defend for country 2.
      alert = AlertParts{holder != own, r.asHost().member("signPlayerName"), city.asTable().get("name")};
    }
  }
  if (!talk && !alert) {
    // Asks whether the optional is empty, not whether it is false. Idle hides the bar; after a
    // finished hold the last line stays visible and can still be tapped.
    if (!popNewChat_) {
      chatTouch_->setTouchEnabled(false);
      chatBg_->setVisible(false);
    }
    return;
  }
  chatTouch_->setTouchEnabled(true);
  if (alert) {
    // Equal texts read the same; anything else is built anew. The language
    // is loaded once, at start.
    auto same = [](const core::Value& a, const core::Value& b) { return a.isText() && a == b; };
    // An alert comes round again after each hold, so the line is rebuilt only when its kind,
    // player or city has changed.
    if (!alertShown_ || alertShown_->attack != alert->attack || !same(alertShown_->player, alert->player) ||
        !same(alertShown_->city, alert->city)) {
      setLine(
          core::toDisplayText(alert->player),
          app::Localization::GetDescText(alert->attack ? kAttackText : kDefendText, core::toDisplayText(alert->city)));
      alertShown_ = std::move(alert);
    }
  } else {
    setLine(core::toDisplayText(talk->member("talkPlayerName")), core::toDisplayText(talk->member("content")));
    // The chat line has overwritten the alert's text, so the next alert must be built again even
    // if it is the same one.
    alertShown_.reset();
  }
  // Reached for an unchanged alert too, which restarts its hold.
  showLine();
}

void WorkButtons::setLine(const std::string& sender, const std::string& content) {
  // Both are the players' own words: their tags stay text, their faces
  // become pictures.
  chatLine_->setString(
      app::Localization::GetDescText("{1}：{2}", app::ParsePlayerText(sender), app::ParsePlayerText(content)));
  // The width is measured below, so the new text has to be laid out first.
  chatLine_->formatText();
  // The bar fits its line, up to the width the map leaves it; beyond that
  // the line is cut at its edge.
  const float width =
      std::clamp(chatLine_->getContentSize().width + 2 * kTickerPadding, kTickerMinWidth, kTickerMaxWidth);
  chatBg_->setContentSize({width, kTickerHeight});
  // Same size as the background, so that the whole visible bar takes the tap and nothing beyond it
  // does.
  chatTouch_->setContentSize({width, kTickerHeight});
}

void WorkButtons::showLine() {
  // Only a line that comes out of the idle state fades in; one that follows another swaps in at
  // full opacity and goes straight to its hold.
  if (!popNewChat_) {
    // Made transparent before it becomes visible, so the line does not flash up ahead of the fade.
    chatBg_->setOpacity(0);
    chatBg_->setVisible(true);
    fade_ = 0;
    hold_ = -1;
  } else {
    fade_ = -1;
    hold_ = 0;
  }
  popNewChat_ = true;
}

void WorkButtons::setIdle() {
  popNewChat_.reset();
  fade_ = hold_ = -1;
  // A tap may cut a fade short, which would leave the bar half transparent.
  chatBg_->setOpacity(255);
  // The waiting chat lines are thrown away before refreshTicker, which would otherwise pop the
  // next one and bring the bar straight back. An alert that still stands does return, with a new
  // fade.
  if (core::Ref<chat::ChatMgr> chat = app_.managerIfAny<chat::ChatMgr>()) chat->drain();
  refreshButtons();
  refreshTicker();
}

void WorkButtons::onTickerTap() {
  const core::Value row = countryRow();
  const double marked = row.isHost() ? row.asHost().member("signCityId").numberOr(0) : 0;
  // The marked city takes precedence over the chat, under the same conditions on mark and guide as
  // the alert.
  if (marked > 0 && hasSignCity_ && warGuide() > 0) {
    const auto found = app::ViewUtil::FindSceneView(wargate::kWarScene);
    engine::Node* running = engine::Director::instance().getRunningScene();
    // With the war map already open only the camera moves; otherwise the gate decides whether and
    // when the map is entered.
    if (found && found->view) {
      if (app::WarMapScene* scene = app::warMapScene()) scene->moveCameraToCity(marked);
    } else {
      // The war map takes the move once it is built.
      pendingWarCity() = marked;
      wargate::CheckHaveCountry(
          app_, [this, running] { wargate::doEnterWorld(app_, running); }, running);
    }
    chatBg_->setVisible(false);
    // Cleared before setIdle, whose refreshTicker would otherwise show the same alert again.
    hasSignCity_ = false;
  } else if (popNewChat_.has_value()) {
    if (app::hasService<app::SceneViews>()) app::sceneViews().open("chat.uichatmain");
  } else {
    // The ticker is idle, so there is nothing to open or to reset.
    return;
  }
  setIdle();
}

void WorkButtons::onChatTap() {
  // Done only while the ticker is active; from the idle state the waiting lines stay queued.
  if (popNewChat_.has_value()) setIdle();
  if (app::hasService<app::SceneViews>()) app::sceneViews().open("chat.uichatmain");
}

void WorkButtons::onWorkTap(int index) {
  // Without the service there is nothing to open the views with, so the tap has no effect.
  if (!app::hasService<app::SceneViews>()) return;
  if (index == 1) {
    const core::Value tab(1);
    app::sceneViews().open("city.uicitycdgroup", core::Args(&tab, 1));
  } else if (index == 3) {
    app::sceneViews().open("worldmap.ui.uimapcollection");
  }
}

}  // namespace worldmap
