/*
 * Shows what a hero's current star brought, as a full-screen layer over the running scene, with
 * the attributes of the star below beside the new ones. onCreate reads the hero once and settles
 * on one of three forms: a pending choice between two skills, a newly opened skill position, or
 * the talents. A touch closes the last two at once. In the choice form, select only changes the
 * local pick and redraws, touched sends it to the server, and the layer closes on success or once
 * the choice record is gone.
 */
#include "app/views/hero/uiheroselectskill.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/herostar.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "app/views/hint/hintdata.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;

namespace {

constexpr engine::ui::Color4B kBonusGreen{0x00, 0xFF, 0x3C, 255}, kWhite{255, 255, 255, 255};
constexpr float kFadeTime = 1.0f;
constexpr int kTalents = 3;

// Builds an equality filter from the field and number pairs and gives the matching record, or nil
// when there is none, which callers use as the test for existence.
core::Value recordOf(app::MyApp& app, const char* tag, std::initializer_list<std::pair<const char*, double>> where) {
  auto f = core::Table::make();
  for (const auto& [k, v] : where) f->set(k, core::Value(v));
  core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, f.get());
  return r ? core::Value(r) : core::Value();
}

}  // namespace

// Defined here, where HeroTalent is a complete type, because destroying talents_ deletes those
// objects.
UIHeroSelectSkill::~UIHeroSelectSkill() = default;

void UIHeroSelectSkill::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  // (parent, hero record id): the scene views put the running scene first.
  heroId_ = core::arg(args, 1).numberOr(0);
  // Star and level are copied once and not followed afterwards. star_ is already the new star,
  // which is why the drawing code compares it with star_ - 1.
  const core::Value hero = recordOf(app, "hero", {{"dataId", heroId_}});
  tmplId_ = numberField(hero, "tmplId");
  star_ = numberField(hero, "star");
  level_ = numberField(hero, "level");
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  quality_ = numberField(heroes.GetHeroTemplate(tmplId_), "quality");

  // A view that already has a parent keeps its place; only a loose one is centred and added to the
  // scene. A 960x640 layout on a 1280x720 screen lands at (160, 40), and a larger layout gets
  // negative offsets and overhangs equally on both sides.
  if (engine::Node* scene = engine::Director::instance().getRunningScene(); scene && !getParent()) {
    const engine::Size win = engine::Director::instance().getVisibleSize();
    // The view's own node has no size; the full-screen touch layer has the layout's.
    engine::Node* layer = bound(*this, "touchNode");
    const engine::Size own = layer ? layer->getContentSize() : getContentSize();
    setPosition({(win.width - own.width) / 2, (win.height - own.height) / 2});
    scene->addChild(core::Ref<engine::Node>(this));
  }
  // Cascading lets the children fade along with this node, and the opacity must be 0 before FadeIn
  // runs or there would be nothing to fade from.
  setCascadeOpacityEnabled(true);
  setOpacity(0);
  runAction(engine::FadeIn::create(kFadeTime));
  app::TimeLineUtil::create(*this)->play("open", kOpenFrame, [] {});
  app::ViewUtil::SetScreenTouch([this] { touched(); }, bound(*this, "touchNode"));

  const core::Value c = choice();
  // The order of the tests matters: a pending choice wins even if this star also opens a position,
  // since it still needs an answer. Talents are what remains when neither applies.
  const bool newPos = !heroes.growth.GetSkillPosStarOpenTmpl(quality_, star_).isNil();
  form_ = !c.isNil() ? Form::Choice : newPos ? Form::NewPosition : Form::Talent;
  show(bound(*this, "ndSkill"), form_ == Form::Choice);
  show(bound(*this, "ndNewSkill"), form_ == Form::NewPosition);
  show(bound(*this, "ndTalent"), form_ == Form::Talent);
  if (form_ == Form::Choice) {
    // The choice record's own id, not the hero's, is what the request sends back later.
    choiceId_ = numberField(c, "dataId");
    skills_[0] = numberField(c, "tmplId1");
    skills_[1] = numberField(c, "tmplId2");
    for (int i = 1; i <= 2; ++i) onTap(bound(*this, "skill", i), [this, i] { select(i); });
    // The first skill starts out selected, so touching the layer straight away submits it. This
    // must be set before drawChoice, which takes the highlight and the description from it.
    selected_ = skills_[0];
    drawChoice();
    // A choice resolved elsewhere (another device, a server fix) must not
    // leave this layer swallowing every touch.
    app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"heroselectskill"},
                                          [this](const core::Value&, const core::Value&) {
                                            // recheck may take this layer off its parent and so
                                            // release the last reference; this one keeps it alive
                                            // until the callback returns.
                                            core::Ref<engine::Node> keep(this);
                                            recheck();
                                          });
  } else if (form_ == Form::NewPosition) {
    const core::Value s[] = {core::Value(star_)};
    app::nodebits::setFormat(bound(*this, "lbNewSkill"), s);
  } else {
    drawTalents();
  }
  drawAttrs();
}

core::Value UIHeroSelectSkill::choice() const { return recordOf(getApp(), "heroselectskill", {{"heroId", heroId_}}); }

// The base level is 1 and the manager supplies only the extra levels, so an extra of 2 shows as
// level 3.
double UIHeroSelectSkill::skillLevel(double skillId) const {
  auto* self = const_cast<UIHeroSelectSkill*>(this);
  return 1 + self->getApp().manager<hero::HeroManager>()->GetHeroSkillExLevel(skillId, tmplId_, star_, heroId_);
}

// Redraws both cards and the description from skills_ and selected_, so it can be run again after
// each pick.
void UIHeroSelectSkill::drawChoice() {
  app::MyApp& app = getApp();
  for (int i = 1; i <= 2; ++i) {
    engine::Node* w = bound(*this, "skill", i);
    if (!w) continue;
    const double id = skills_[i - 1];
    const core::Value t = skillTemplate(app, id);
    const double q = numberField(t, "quality");
    app::nodebits::setText(bound(*w, "lbName"), core::toDisplayText(app::recordField(t, "name")));
    if (auto* name = app::nodebits::boundText(*w, "lbName")) {
      const engine::Color3B col = app::QualityUtil::GetQualityColor(q);
      name->setTextColor({col.r, col.g, col.b, 255});
    }
    if (engine::Node* n = bound(*w, "imgIcon"))
      app::PortraitUtil::SetIcon(n, core::Value("skill/" + core::toDisplayText(app::recordField(t, "icon"))));
    if (engine::Node* n = bound(*w, "imgSchool"))
      app::PortraitUtil::SetIcon(n, core::Value("skill/school_" + core::toDisplayText(app::recordField(t, "school"))));
    const double lv = skillLevel(id);
    app::nodebits::setText(bound(*w, "lbLevel"), core::formatNumber(lv));
    // Green marks a level raised by extra levels; plain level 1 stays white.
    if (auto* l = app::nodebits::boundText(*w, "lbLevel")) l->setTextColor(lv > 1 ? kBonusGreen : kWhite);
    // The test against 0 keeps a card whose id is 0 from being highlighted while nothing is
    // selected.
    show(bound(*w, "imgSelect"), selected_ != 0 && selected_ == id);
  }
  const bool any = selected_ != 0;
  show(bound(*this, "lbHint"), !any);
  show(bound(*this, "imgDescBg"), any);
  show(bound(*this, "imgClose"), any);
  show(bound(*this, "lbDesc"), any);
  if (any) {
    const double lv = skillLevel(selected_);
    app::nodebits::setText(bound(*this, "lbDesc"), hint::skillDesc(skillTemplate(app, selected_), lv, lv));
  }
}

// Run once per layer, as it appends to talents_. The heading sets the talent level of the star
// below beside the current one, and the talents themselves are drawn at the current level.
void UIHeroSelectSkill::drawTalents() {
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const auto roman = [](int lv) {
    return core::toDisplayText(app::Localization::GetDesc("romannum" + std::to_string(lv), {}));
  };
  const core::Value t[] = {core::Value(roman(heroes.growth.GetTalentLv(quality_, star_ - 1))),
                           core::Value(roman(heroes.growth.GetTalentLv(quality_, star_)))};
  app::nodebits::setFormat(bound(*this, "lbTalent"), t);
  const int talentLv = heroes.growth.GetTalentLv(quality_, star_);
  const core::Value fixed = app::recordField(heroes.GetHeroTemplate(tmplId_), "talent");
  std::vector<engine::Node*> shownSlots;
  for (int n = 1; n <= kTalents; ++n) {
    engine::Node* slot = bound(*this, "talent", n);
    // A talent fixed by the hero's template takes the position; the player's own record for that
    // position is looked up only when the template has none.
    const core::Value entry = fixed.isTable() ? fixed.asTable().get(static_cast<double>(n)) : core::Value();
    core::Value talent = app::recordField(entry, "skill");
    if (talent.isNil()) {
      const core::Value rec = recordOf(app, "herotalent", {{"heroId", heroId_}, {"pos", n}});
      if (!rec.isNil()) talent = core::Value(numberField(rec, "tmplId"));
    }
    show(slot, !talent.isNil());
    if (talent.isNil() || !slot) continue;
    // talents_ owns the objects that draw into the slots, so they last as long as the layer.
    talents_.push_back(std::make_unique<HeroTalent>(app, slot));
    talents_.back()->setTalent(talent, talentLv);
    shownSlots.push_back(slot);
  }
  // The shown talents as one centred row.
  const float step = 150;
  // Centres lie 150 apart around x = 0: three talents sit at -150, 0 and 150, two at -75 and 75.
  // Hidden slots are not counted and leave no gap. Half the width is then taken off because x is
  // treated as the slot's left edge.
  const float first = -step * static_cast<float>(shownSlots.size() - 1) / 2;
  for (std::size_t i = 0; i < shownSlots.size(); ++i) {
    engine::Node* s = shownSlots[i];
    s->setPosition({first + step * static_cast<float>(i) - s->getContentSize().width / 2, s->getPosition().y});
  }
}

void UIHeroSelectSkill::drawAttrs() {
  hero::HeroManager& heroes = *getApp().manager<hero::HeroManager>();
  // Both calls differ only in the star, so the two columns show the star's effect alone, at an
  // unchanged level.
  const core::Ref<core::Table> before = heroes.GetHeroAttrs(heroId_, tmplId_, star_ - 1, level_, true);
  const core::Ref<core::Table> after = heroes.GetHeroAttrs(heroId_, tmplId_, star_, level_, true);
  for (int i = 1; i <= 4; ++i) {
    engine::Node* row = bound(*this, "heroAttr", i);
    if (!row) continue;
    app::nodebits::setText(bound(*row, "attrName"),
                           core::toDisplayText(app::Localization::GetDesc(kAttrKeys[i - 1], {})));
    app::nodebits::setText(bound(*row, "attrOld"), core::formatNumber(before->get(kAttrKeys[i - 1]).numberOr(0)));
    app::nodebits::setText(bound(*row, "attrNew"), core::formatNumber(after->get(kAttrKeys[i - 1]).numberOr(0)));
  }
}

// Nothing is sent here. The range check guards the index into skills_, which holds two ids.
void UIHeroSelectSkill::select(int widget) {
  if (form_ != Form::Choice || widget < 1 || widget > 2) return;
  selected_ = skills_[widget - 1];
  drawChoice();
}

// Closes the layer only once the choice record is gone; while it exists the player can still pick.
void UIHeroSelectSkill::recheck() {
  if (form_ == Form::Choice && choice().isNil()) removeFromParent();
}

void UIHeroSelectSkill::touched() {
  if (form_ != Form::Choice) {
    removeFromParent();
    return;
  }
  // The record is looked up again at the moment of the touch, so a choice already settled closes
  // the layer without a request.
  if (choice().isNil()) {
    removeFromParent();
    return;
  }
  if (selected_ == 0) {
    app::toasts().show(kMustChoose, false);
    return;
  }
  // The layer stays open while the request is under way, and the answer decides whether it closes.
  app::sendWaiting(*this, native::MSG_TAG::Hero_SelectSkill, {core::Value(choiceId_), core::Value(selected_)},
                   [this](const std::string& error) {
                     // Either branch may remove the layer, so it is held until the callback ends.
                     // After an error, recheck leaves it open for another try if the choice is
                     // still pending.
                     core::Ref<engine::Node> keep(this);
                     if (error.empty())
                       removeFromParent();
                     else
                       recheck();
                   });
}

void registerSelectSkillView() { app::registerView<UIHeroSelectSkill>(UIHeroSelectSkill::kViewName); }

}  // namespace heroview
