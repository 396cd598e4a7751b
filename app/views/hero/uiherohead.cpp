/*
 * Draws one hero as a card, or an empty slot when there is no record or no template for it.
 * Update() looks the layout's nodes up by name each time, so one head can be given hero after
 * hero. The portrait, name and quality come from the template, star and level from the record
 * merged with it. drawMarks() then queries the player data by the hero's dataId for the team and
 * busy marks. A running countdown goes on between updates, so the paths that show no busy time
 * have to stop it.
 */
#include "app/views/hero/uiherohead.hpp"

#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/herolog.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

namespace {

app::PortraitUtil::IconOptions syncLoad() {
  app::PortraitUtil::IconOptions o;
  o.sync = true;
  return o;
}

}  // namespace

void UIHeroHead::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

engine::ui::Widget* UIHeroHead::touchArea() { return dynamic_cast<engine::ui::Widget*>(bound(*this, "heroLayout")); }

// Made on first use and then kept. While heroIcon is not bound nothing is stored and null is
// returned, so a later call tries again.
engine::Node* UIHeroHead::clip() {
  engine::Node* icon = bound(*this, "heroIcon");
  if (!clip_ && icon) clip_ = app::PortraitUtil::CreateClipping(icon, core::Value(kMask));
  return clip_;
}

// Shows the largest unit alone, cut and not rounded: 3599 gives "59m", 7199 gives "1h", and a
// negative time gives "0s".
std::string UIHeroHead::busyText(double remaining) {
  const auto left = core::clampWhole<long long>(std::max(0.0, std::floor(remaining)), 0);
  if (left >= 3600) return std::to_string(left / 3600) + "h";
  if (left >= 60) return std::to_string(left / 60) + "m";
  return std::to_string(left) + "s";
}

// The tap handler is set before the record is looked at, so an empty slot can be tapped as well.
void UIHeroHead::Update(const core::Value& heroData, const core::Value& clickFunc, Flags flags) {
  if (clickFunc.isCallable()) {
    tap_ = clickFunc;
    if (engine::ui::Widget* area = touchArea()) {
      area->setTouchEnabled(true);
      // The listener reads tap_ when the tap comes instead of holding clickFunc, so the handler
      // given last is the one called.
      area->addClickEventListener([this](engine::ui::Widget*) {
        if (tap_.isCallable()) tap_.callableRef()->call({});
      });
    }
  }
  if (heroData.isNil()) {
    drawEmpty(flags.showAdd);
    return;
  }
  hero::HeroManager& heroes = *getApp().manager<hero::HeroManager>();
  const double tmplId = numberField(heroData, "tmplId");
  const core::Value tmpl = heroes.GetHeroTemplate(tmplId);
  if (tmpl.isNil()) {
    hero::kLog.info("hero head: no template %s", core::formatNumber(tmplId).c_str());
    // showAdd is not passed on here: a hero without a template must not look like a free slot.
    drawEmpty(false);
    return;
  }
  const core::Value info(app::MergeInfo(heroData, tmpl));
  show(bound(*this, "heroQualityBG"), true);
  show(bound(*this, "heroLvBG"), true);

  const std::string icon = core::toDisplayText(app::recordField(tmpl, "icon"));
  if (engine::Node* c = clip()) app::PortraitUtil::SetHeroHead(c, icon);
  const double quality = numberField(tmpl, "quality");
  if (engine::Node* q = bound(*this, "heroQuality")) app::QualityUtil::SetQuality(*q, quality);
  app::nodebits::setText(bound(*this, "heroName"), core::toDisplayText(app::recordField(tmpl, "name")));
  const double star = numberField(info, "star");
  app::nodebits::setText(bound(*this, "heroStarNum"), core::formatNumber(star));
  // For whole star counts exactly one of the two shows: 0 shows nostar, 3 shows heroStar.
  show(bound(*this, "heroStar"), star > 0);
  show(bound(*this, "nostar"), star < 1);
  if (engine::Node* type = bound(*this, "heroType"))
    app::PortraitUtil::SetIcon(type, core::Value("herotype/" + core::toDisplayText(app::recordField(tmpl, "type"))),
                               syncLoad());
  engine::Node* level = bound(*this, "heroLevel");
  show(level, true);
  const core::Value lv[] = {app::recordField(info, "level")};
  app::nodebits::setFormat(level, lv);

  show(bound(*this, "heroGou"), flags.isSelect);
  show(bound(*this, "sprAdd"), false);
  show(bound(*this, "cha"), flags.showCha);
  show(bound(*this, "sprNew"), false);
  show(bound(*this, "imgInTeam"), false);
  // The two upgrade checks run only if the dot was asked for, and the skill check only if the star
  // check fails.
  show(bound(*this, "heroDot"),
       flags.showDot && (heroes.CanHeroUpgradeStar(heroData) || heroes.CanHeroUpgradeSkill(heroData)));
  drawMarks(heroData, flags);
}

// Both marks are hidden first and shown again only on proof, so nothing is left from the hero
// drawn before. With neither mark asked for, the player data is not queried.
void UIHeroHead::drawMarks(const core::Value& heroData, const Flags& flags) {
  engine::Node* busy = bound(*this, "nodeBusy");
  engine::Node* remain = bound(*this, "labelTimeRemain");
  show(bound(*this, "inTeam"), false);
  show(busy, false);
  if (!flags.showBusy && !flags.showInTeam) return;
  playerdata::PlayerDataMgr& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double dataId = numberField(heroData, "dataId");
  auto byHero = core::Table::map({{core::Value("heroId"), core::Value(dataId)}});
  const core::Ref<core::HostObject> team = data.GetPlayerDataOne("team", byHero.get());
  show(bound(*this, "inTeam"), flags.showInTeam && team);
  if (!flags.showBusy) return;
  const double now = app::serverTime();
  std::optional<double> end;
  // A team with any other status falls through to the training rows, as does a hero without a
  // team.
  if (team && numberField(core::Value(team), "status") == 1) {
    double remaining = 0;
    if (core::Ref<worldmap::ResPoint> points = getApp().managerIfAny<worldmap::ResPoint>()) {
      auto byTeam = core::Table::map({{core::Value("teamId"), core::Value(numberField(core::Value(team), "dataId"))}});
      remaining = points->GetGatherRemainTime(byTeam.get());
    }
    // The countdown takes an end time, not a duration: at 1000 with 90 seconds left the end is
    // 1090.
    end = now + remaining;
  } else {
    // Keeps the latest end that is still ahead. At 1000, rows ending at 900, 1200 and 1500 give
    // 1500; a row that has already ended does not make the hero busy.
    data.GetPlayerDataAll("herotrain", byHero.get())->forEach([&](const core::Value&, const core::Value& row) {
      const double e = numberField(row, "endTime");
      if (e > now && (!end || e > *end)) end = e;
    });
  }
  if (!end) {
    // An earlier hero's countdown may still run on this label, so it is stopped before the label
    // is hidden.
    if (remain) app::TimeUtil::StopTimeCountDown(*remain);
    show(remain, false);
    return;
  }
  show(busy, true);
  if (!remain) return;
  show(remain, true);
  engine::Node* label = remain;
  app::TimeUtil::SetTimeCountDown(*remain,
                                  app::TimeUtil::Format(std::function<std::string(std::int64_t)>(
                                      [](std::int64_t left) { return busyText(static_cast<double>(left)); })),
                                  *end, [label] { label->setVisible(false); });
}

void UIHeroHead::drawEmpty(bool showAdd) {
  for (const char* name : {"heroQualityBG", "heroStar", "nostar", "heroLvBG", "heroLevel", "heroGou", "heroDot", "cha",
                           "sprNew", "imgInTeam", "inTeam", "nodeBusy"})
    show(bound(*this, name), false);
  // Uses clip_ directly and not clip(), so a slot that has never shown a hero does not create a
  // clipping node just to empty it.
  if (clip_) app::PortraitUtil::SetHeroHead(clip_, std::nullopt);
  if (engine::Node* q = bound(*this, "heroQuality")) app::QualityUtil::SetQuality(*q, 0);
  app::nodebits::setText(bound(*this, "heroName"), "");
  app::nodebits::setText(bound(*this, "heroStarNum"), "");
  if (engine::Node* type = bound(*this, "heroType")) app::PortraitUtil::SetIcon(type, core::Value());
  // Without this the countdown of the hero shown before would run on in the empty slot.
  if (engine::Node* remain = bound(*this, "labelTimeRemain")) app::TimeUtil::StopTimeCountDown(*remain);
  show(bound(*this, "sprAdd"), showAdd);
}

void registerUIHeroHead() { app::registerView<UIHeroHead>(UIHeroHead::kViewName); }

}  // namespace heroview
