/*
 * Runs the popup of one city on the war map: its name, durability, defence, castellan and the
 * buttons that fit the situation. onHintCreate settles the facts it keeps, moves the buttons under
 * one parent and measures their slots, then draws each part and ties its redraw to the records it
 * shows. drawCity may run at any time, so it starts or stops every countdown it owns and re-stacks
 * the popup only when a remembered state differs. A tap closes the hint first and then passes the
 * city on to the map manager or to another window.
 */
#include "app/views/war/uihintcitywar.hpp"

#include <algorithm>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/war/castellankit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
using campaignmap::CampaignMapMgr;

namespace {

constexpr core::LogDomain kLog("war");
constexpr const char* kRecoverFormat = "%.2mm:%.2ss";

double num(const core::Ref<core::HostObject>& r, std::string_view f) { return app::numberField(r, f); }

void badNews(const char* text) { app::toasts().show(app::Localization::GetDescText(text), false); }

// Switches a marker by opacity alone; its visible flag is left as it is.
void markerOpacity(engine::Node* n, bool on) {
  if (n) n->setOpacity(on ? 255 : 0);
}

}  // namespace

// Buttons are numbered from 1 as in the layout.
engine::Node* UIHintCityWar::button(int index) { return bound(*this, "Button", index); }

bool UIHintCityWar::big() const { return big_; }

// Asked afresh at each use because the city may change hands while the hint is open. Without a
// city record the answer is no.
bool UIHintCityWar::ownCity() const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto rec = campaignmap::warCityRecord(data, cityId);
  return rec && playerdata::warCountry(data).is(num(rec, "countryId"));
}

void UIHintCityWar::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  cityId = core::arg(args, 0).numberOr(0);
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Value tmpl = war.GetWarMapTmpl(cityId);
  big_ = war.IsWarBigCity(cityId);
  // Fixed for the life of the hint, and worked out after cityId is set because ownCity reads it.
  // It takes a warguide record, an own city and a home place together.
  tutorialCapital_ = data.GetPlayerDataOne("warguide") && ownCity() && war.IsCityHomePlace(cityId);

  show(bound(*this, "durable"), big_);
  // A home place shows its bare name; other cities have name and level filled into the label.
  if (war.IsCityHomePlace(cityId)) {
    setText(bound(*this, "lbName"), app::textField(tmpl, "name"));
  } else {
    const core::Value v[] = {app::recordField(tmpl, "name"), app::recordField(tmpl, "level")};
    if (engine::Node* name = bound(*this, "lbName")) app::ViewUtil::SetLocalString(name, core::Args(v, 2));
  }
  const core::Value force = app::recordField(tmpl, "force");
  if (engine::Node* label = bound(*this, "lbForce")) app::ViewUtil::SetLocalString(label, core::Args(&force, 1));

  // Buttons the layout keeps in the second row's placeholder join the first
  // row's parent, where every button is placed; their place there is a slot.
  engine::Node* placeholder = bound(*this, "ButtonVisible");
  engine::Node* first = button(1) ? button(1)->getParent() : nullptr;
  for (int i = 1; i <= kButtons; ++i) {
    engine::Node* bt = button(i);
    if (!bt || !first || !placeholder || bt->getParent() != placeholder) continue;
    // Goes from the placeholder's space through world space into the first row's, so the button
    // keeps its spot on the screen. placeButtons hides the placeholder when there is one row,
    // which would hide a button left inside it.
    const engine::Vec2 p = first->convertToNodeSpace(placeholder->convertToWorldSpace(bt->getPosition()));
    // Holds the button between its two parents; otherwise removing it could drop the last
    // reference.
    core::Ref<engine::Node> keep(bt);
    bt->removeFromParent(false);
    first->addChild(keep);
    bt->setPosition(p);
  }
  // Measured after the move above, so the positions share one coordinate space, and before
  // drawCity, whose placeButtons moves the buttons away from their layout places.
  auto at = [this](int i) { return button(i) ? button(i)->getPosition() : engine::Vec2(0, 0); };
  slots_.row1 = at(1).y;
  slots_.row2 = at(3).y;
  slots_.column1 = at(3).x;
  slots_.column2 = at(4).x;
  // The x places for a single row, from left button 1, 7 and 2 in the layout's own order of use.
  slots_.single = {at(1).x, at(7).x, at(2).x};

  // Read once at creation. The gray look does not block the tap; onButton answers it with a toast.
  hasOffice_ = static_cast<bool>(getApp().manager<campaignmap::OfficeMgr>()->getSelfOffice());
  if (!hasOffice_) app::ColorUtil::GrayNode(*button(6), true);
  for (int i = 1; i <= kButtons; ++i)
    if (engine::Node* bt = button(i)) onTap(bt, [this, i] { onButton(i); });
  // Only the opacity goes to 0 here. The visible flag stays in use: placeButtons turns it on for
  // two rows and off for one.
  if (placeholder) placeholder->setOpacity(0);

  // Needs the slots measured above. Like the parts below, it is drawn once now and again when its
  // records change.
  drawCity();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcity"},
                                        [this](const core::Value&, const core::Value&) { drawCity(); });
  drawMoveFace();
  app::ViewUtil::ListenPlayerDataChange(this, {"warcountry", "player"},
                                        [this](const core::Value&, const core::Value&) { drawMoveFace(); });
  requestPublicBuild();
  // Durability and a castellan belong to big cities; others hide the castellan part and skip its
  // records and requests.
  if (big_) {
    drawCastellan();
    app::ViewUtil::ListenPlayerDataChange(this, {"warcastellan"},
                                          [this](const core::Value&, const core::Value&) { drawCastellan(); });
    // The visit is reported for the city that realCity gives, while the drawing keeps using the
    // shown cityId. No reply is awaited here.
    const double real = getApp().manager<guide::GuideWarMgr>()->realCity(cityId);
    const core::Value field(real);
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::War_VisitCity, core::Args(&field, 1));
    engine::Node* challenge = bound(*this, "btCastellan");
    // Follows the first drawCastellan, which may have just shown this button.
    if (getApp().manager<guide::GuideWarMgr>()->isGuide) show(challenge, false);
    // Decides between opening the challenge and refusing it. Without a fief the button is grayed
    // yet still takes taps, so that onChallenge can name the reason.
    hasFief_ = static_cast<bool>(campaignmap::recordWhere(data, "warplyPowerCity", "cityId", core::Value(cityId)));
    if (challenge && !hasFief_) app::ColorUtil::GrayNode(*challenge, true);
    onTap(challenge, [this] { onChallenge(); });
  } else {
    show(bound(*this, "castellan"), false);
  }
}

void UIHintCityWar::requestPublicBuild() {
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            // The error text, then the fief count, each when sent.
                                            native::ReplyReader r(a);
                                            // Both fields are optional. An empty reply gives no
                                            // error and no count, a lone text is an error, and an
                                            // empty text followed by 4 sets powerAmt to 4.
                                            const std::string error = r.remaining() > 0 ? r.text() : "";
                                            std::optional<double> amount;
                                            if (error.empty() && r.remaining() > 0) amount = r.number();
                                            // Checked after both reads and before either value is
                                            // used, so a malformed reply changes nothing.
                                            if (!r.ok()) {
                                              kLog.error("the fief count is refused: %s", r.error().c_str());
                                              return;
                                            }
                                            if (!error.empty()) return;
                                            // A reply without a count leaves the earlier powerAmt
                                            // standing; the city is redrawn either way.
                                            if (amount) powerAmt = amount;
                                            drawCity();
                                          }));
  const core::Value field(cityId);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ReqPublicBuild, core::Args(&field, 1), true,
                                             core::Value(reply));
}

void UIHintCityWar::drawCity() {
  auto& war = *getApp().manager<CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto rec = campaignmap::warCityRecord(data, cityId);
  // Until the city's record exists nothing is drawn, and the remembered states stay unset, so the
  // first real draw still counts as the first.
  if (!rec) return;
  const double now = serverNow();
  // m is the full durability and d the value recorded at time t; n is the full defence, made of
  // the city's own troops and those of public buildings, and p the troop value recorded at t.
  // Present values are derived from these and the time passed since t.
  const double m = app::numberField(war.GetWarMapTmpl(cityId), "durable");
  const double d = num(rec, "durable");
  const double t = num(rec, "durRecoverTime");
  const double n = war.GetCityNpcAmount(cityId) + war.SumWarCityPublicBuild(cityId, 1, "armyAmt");
  const double p = num(rec, "isRecover");
  const double durShare = team::LogicGlobalDef::RecoverMinDurable;
  const double defShare = campaignmap::LogicGlobalDef::War_RecoverDefenceNpc;
  // Stay 0 for a city that is not big, which keeps its recovery line hidden and its countdowns
  // stopped.
  double durableLeft = 0, defenceLeft = 0;
  if (big_) {
    // The recovery runs from t, so now - t is the part already spent: with t at 1000 and now at
    // 1300, that is 300 seconds.
    durableLeft = campaignmap::secondsLeft(campaignmap::popupRecoverySeconds(d, m, durShare), now - t);
    defenceLeft = campaignmap::secondsLeft(campaignmap::popupRecoverySeconds(p, n, defShare), now - t);
  }
  // The line lasts until the slower recovery is done: 120 and 300 seconds left show 300.
  const double recoverLeft = std::max(durableLeft, defenceLeft);
  const bool attacked = num(rec, "attackCountry") != 0;

  // 1. the recovery line
  engine::Node* separator = bound(*this, "separator1");
  engine::Node* recover = bound(*this, "lbRecover");
  // An attack suspends the display of recovery, whatever time is left.
  const bool recovering = big_ && !attacked && recoverLeft > 0;
  show(separator, recovering);
  show(recover, recovering);
  if (recover) {
    if (recovering)
      app::TimeUtil::SetTimeCountDown(*recover, std::string(kRecoverFormat), now + recoverLeft,
                                      [this, separator, recover] {
                                        show(separator, false);
                                        show(recover, false);
                                        // Recorded before the re-stack, so the next drawCity
                                        // compares with what is really on show and does not
                                        // re-stack a second time.
                                        recoverShown = false;
                                        UpdateContentSize();
                                      });
    else
      app::TimeUtil::StopTimeCountDown(*recover);
  }

  // 2. durable
  if (big_) {
    // Captures the record's values by copy, so a tick needs no lookup; a changed record calls
    // drawCity, which makes a new one. Under attack the recorded value stands, otherwise it grows
    // with the time since t.
    auto drawDurable = [this, d, m, t, durShare, attacked](double at) {
      const double value = attacked ? d : campaignmap::recoveredValue(d, m, durShare, at - t);
      if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "pgDurable")))
        bar->setPercent(static_cast<float>(campaignmap::wholePercent(value, m)));
      const core::Value v[] = {core::Value(value), core::Value(m)};
      if (engine::Node* label = bound(*this, "lbDurable")) app::ViewUtil::SetLocalString(label, core::Args(v, 2));
    };
    drawDurable(now);
    if (engine::Node* bar = bound(*this, "pgDurable")) {
      // While recovering, the bar is redrawn at each tick and once more at the end, from fresh
      // server time. In other cases a countdown left from an earlier draw is stopped, or it would
      // go on painting old values.
      if (!attacked && durableLeft > 0)
        app::TimeUtil::SetTimeCountDown(
            *bar, {}, now + durableLeft, [drawDurable] { drawDurable(serverNow()); },
            [drawDurable](std::int64_t) { drawDurable(serverNow()); });
      else
        app::TimeUtil::StopTimeCountDown(*bar);
    }
  }

  // 3. cut off
  const double status = num(rec, "status");
  // Two status values count as cut off, and the marker and its description follow the same flag.
  const bool cut = status == 1 || status == 2;
  markerOpacity(bound(*this, "jieduan"), cut);
  show(bound(*this, "jieduanDesc"), cut);

  // 4. defence troops
  if (engine::Node* army = bound(*this, "lbArmyAmt")) {
    // Under attack the record's npcDefAmt is shown, in a big city at peace the recovering value,
    // and in another city at peace n itself, so that 500 troops read 500/500. The captured record
    // reference keeps it alive for later ticks.
    auto text = [p, n, defShare, attacked, rec, this, t](double at) {
      double current = n;
      if (attacked)
        current = num(rec, "npcDefAmt");
      else if (big_)
        current = campaignmap::recoveredValue(p, n, defShare, at - t);
      return core::formatNumber(current) + "/" + core::formatNumber(n);
    };
    auto write = [army](const std::string& t) {
      const core::Value v(t);
      app::ViewUtil::SetLocalString(army, core::Args(&v, 1));
    };
    write(text(now));
    if (!attacked && big_ && defenceLeft > 0)
      app::TimeUtil::SetTimeCountDown(*army, app::TimeUtil::Format([text](std::int64_t) { return text(serverNow()); }),
                                      now + defenceLeft, [write, text] { write(text(serverNow())); });
    else
      app::TimeUtil::StopTimeCountDown(*army);
  }

  // 5, 6. level, teams and the markers
  const double level = war.GetCityNpcLv(cityId);
  setText(bound(*this, "lbArmyLv"), core::formatNumber(level));
  setText(bound(*this, "lbPlayerArmyAmt"), core::formatNumber(num(rec, "teamAmt")));
  // Warns when the defenders' level is above the player's own; an equal level gives no mark.
  markerOpacity(bound(*this, "weixian"), level > num(data.GetPlayerDataOne("player"), "level"));
  markerOpacity(bound(*this, "zhuyi"), num(rec, "teamAmt") > 0);

  // 7. buttons
  const int rows = placeButtons(attacked);

  // 8. re-stack when a remembered state changed, never on the first draw
  const bool changed = recoverShown && (*recoverShown != recovering || *cutShown != cut || *buttonRows != rows);
  // The three states are set together, so testing recoverShown alone tells whether the other two
  // hold values. They are stored before UpdateContentSize, and after the comparison that needs the
  // old ones.
  recoverShown = recovering;
  cutShown = cut;
  buttonRows = rows;
  if (changed) UpdateContentSize();

  // 9. button 5's face
  const bool own = ownCity();
  // The face agrees with onButton, where button 5 defends an own city and marches on a foreign
  // one.
  if (engine::Node* five = button(5)) {
    show(app::ViewUtil::BoundNode(*five, "ndDefend"), own);
    show(app::ViewUtil::BoundNode(*five, "ndAttack"), !own);
  }
}

// Picks the buttons for the city's situation, puts them on the measured slots and returns the
// number of rows, which drawCity compares with the previous one.
int UIHintCityWar::placeButtons(bool attacked) {
  const campaignmap::PopupCase c{tutorialCapital_, ownCity(), big_, attacked};
  shownButtons = campaignmap::popupButtons(c);
  const campaignmap::ButtonPlacing placing = campaignmap::placeButtons(shownButtons, slots_);
  // Hides the whole set first, so a button of the former situation does not linger when, say, an
  // attack begins.
  for (int i = 1; i <= kButtons; ++i) show(button(i), false);
  for (const campaignmap::ButtonPlace& place : placing.places)
    if (engine::Node* bt = button(place.button)) {
      bt->setVisible(true);
      bt->setPosition(static_cast<float>(place.x), static_cast<float>(place.y));
    }
  // The visible flag of the faded placeholder marks that a second row is in use.
  show(bound(*this, "ButtonVisible"), placing.rows == 2);
  return placing.rows;
}

// Chooses between the teleport and the move face of button 1, based on the country's assembly city
// and its end time.
void UIHintCityWar::drawMoveFace() {
  engine::Node* one = button(1);
  if (!one) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto country = playerdata::countryRecord(data, core::Value(playerdata::warCountry(data).id));
  const double end = num(country, "assembleEndTime");
  const bool teleport = campaignmap::teleportFace(num(data.GetPlayerDataOne("player"), "warGuide"),
                                                  num(country, "assembleCityId"), end, serverNow(), cityId);
  show(app::ViewUtil::BoundNode(*one, "ndTeleport"), teleport);
  show(app::ViewUtil::BoundNode(*one, "ndMove"), !teleport);
  // The assembly can run out without any record changing, so the countdown to its end calls this
  // method again to choose the face anew. Without a teleport face there is nothing to wait for.
  if (teleport)
    app::TimeUtil::SetTimeCountDown(*one, {}, end, [this] { drawMoveFace(); });
  else
    app::TimeUtil::StopTimeCountDown(*one);
}

void UIHintCityWar::drawCastellan() {
  engine::Node* time = bound(*this, "lbCastellanTime");
  // Both countdowns stop before anything else, because the vacant case below returns early and
  // would leave the former castellan's time running.
  if (time) app::TimeUtil::StopTimeCountDown(*time);
  if (engine::Node* protect = bound(*this, "lbCastellanProtectTime")) app::TimeUtil::StopTimeCountDown(*protect);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto castellan = campaignmap::recordWhere(data, "warcastellan", "cityId", core::Value(cityId));
  engine::Node* head = bound(*this, "ndCastellanHead");
  // The post is vacant without a record, and also when the record names player 0. A stock title, a
  // note in place of the time and a default head then fill the part.
  if (!castellan || num(castellan, "armyPlayerId") == 0) {
    if (engine::Node* name = bound(*this, "lbCastellanName")) {
      setText(name, app::Localization::GetDescText("守城将领"));
    }
    show(bound(*this, "lbCastellanTimeEmpty"), true);
    show(time, false);
    app::PortraitUtil::SetIcon(head, core::Value("head/311"));
    return;
  }
  setText(bound(*this, "lbCastellanName"), app::textField(castellan, "name"));
  show(bound(*this, "lbCastellanTimeEmpty"), false);
  show(time, true);
  if (time) app::TimeUtil::SetTimeCountDown(*time, {}, num(castellan, "endTime"));
  // Castellans are not offered a challenge against themselves.
  show(bound(*this, "btCastellan"), num(castellan, "armyPlayerId") != data.m_nPlayerID.numberOr(0));
  core::Table filter;
  filter.set("castellanId", app::recordField(castellan, "dataId"));
  // Finds the team with the lowest teamPos, whose hero lends the portrait: of positions 3, 1 and 2
  // it keeps 1. The comparison is strict, so on a tie the team met first stays.
  core::Ref<core::HostObject> first;
  data.GetPlayerDataAll("warcastellanteam", &filter)->forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    core::Ref<core::HostObject> team(&row.asHost());
    if (!first || num(team, "teamPos") < num(first, "teamPos")) first = team;
  });
  // Without a team, or without a hero template below, the portrait stays as it was.
  if (!first) return;
  const core::Value hero = getApp().manager<hero::HeroManager>()->GetHeroTemplate(num(first, "heroTmplId"));
  if (hero.isTable())
    app::PortraitUtil::SetIcon(head, core::Value("head/" + core::toDisplayText(app::recordField(hero, "icon"))));
}

void UIHintCityWar::onButton(int index) {
  // The hint closes for any button, even when the tap is then refused with a toast.
  HideHint();
  auto& war = *getApp().manager<CampaignMapMgr>();
  using Opt = CampaignMapMgr::CityOpt;
  const core::Value city(cityId);
  switch (index) {
    case 1: return war.triggerWarCityOpt(Opt::MOVEARMY, cityId);
    case 2: return war.triggerWarCityOpt(Opt::CITYPOWER, cityId);
    case 3: return war.triggerWarCityOpt(Opt::CITYBUILD, cityId);
    case 4: return openShadow(getApp(), cityId);
    // Ownership is asked at the tap, so a city that has just changed hands gets the matching
    // order.
    case 5: return war.triggerWarCityOpt(ownCity() ? Opt::MOVEARMYDEF : Opt::MOVEARMY, cityId);
    case 6:
      // The office was looked up when the hint was created; the grayed button leads here.
      if (!hasOffice_) return badNews("需要是国家官员才可使用此功能");
      app::sceneViews().open("war.country.uicountryofficeorder", core::Args(&city, 1));
      return;
    case 7: return war.triggerWarCityOpt(Opt::MOVEARMYATK, cityId);
    default: return;
  }
}

void UIHintCityWar::onChallenge() {
  HideHint();
  // The refusal behind the grayed challenge button: without a fief in this city there is no
  // contest for its castellan.
  if (!hasFief_) return badNews("在该城开辟封地后才能争夺城主");
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto joiner = playerdata::ownRecord(data, "warjoiner", "warPlayerId");
  // The city where the player is castellan already, 0 for none.
  const double other = num(joiner, "castellanCityId");
  const double city = cityId;
  // Holds the city by value because the confirmation may call it after the hint has closed.
  auto open = [city] {
    const core::Value arg(city);
    app::sceneViews().open("war.uiwarcitywar", core::Args(&arg, 1));
  };
  // A castellan of city 7 who challenges in city 3 is asked first; one without a post, or holding
  // this very city, goes straight on.
  if (other == 0 || other == cityId) {
    open();
    return;
  }
  // The question names the city to be given up, not the one being challenged. Confirming opens the
  // contest window and nothing more happens here.
  const std::string name = app::textField(getApp().manager<CampaignMapMgr>()->GetWarMapTmpl(other), "name");
  app::alerts().confirm("确定放弃先前占领的" + name + "城的城主吗", {}, open, std::string("再想想"),
                        std::string("确定放弃"));
}

void UIHintCityWar::lightButton(double index) {
  // The index arrives as a double and has to be a button number from 1 to kButtons; another value
  // lights nothing, nor does a button hidden in the present situation.
  const auto i = core::wholeIn<int>(index, {1, kButtons});
  engine::Node* bt = i ? button(*i) : nullptr;
  if (!bt || !bt->isVisible()) return;
  auto sk = app::ViewUtil::SetSimpleSkeleton(bt, "skeleton/war/hintbutton");
  if (!sk) return;
  const engine::Size size = bt->getContentSize();
  // Centres the effect in the button's own coordinates: a button of 200 by 80 puts it at 100, 40.
  sk->setPosition(size.width / 2, size.height / 2);
  sk->setScale(1 / 0.7f);
  sk->setAnimation(0, "animation", true);
}

void UIHintCityWar::lightChallengeButton() {
  // Hidden for the castellan's own player and during the guide, in which case no effect is added.
  engine::Node* bt = bound(*this, "btCastellan");
  if (!bt || !bt->isVisible()) return;
  auto sk = app::ViewUtil::SetSimpleSkeleton(bt, "skeleton/war/hintchallenge");
  if (!sk) return;
  const engine::Size size = bt->getContentSize();
  sk->setPosition(size.width / 2, size.height / 2);
  sk->setAnimation(0, "animation", true);
}

// Has to run before the hint is first created by its name.
void registerUIHintCityWar() { app::registerView<UIHintCityWar>(UIHintCityWar::kViewName); }

}  // namespace war
