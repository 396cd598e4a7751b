/*
 * Fills the hero and skill tooltips from their creation arguments, once per tooltip and with no
 * later refresh. Each onHintCreate binds the layout's nodes first, because the texts are then set
 * through the bound names. Values come from the passed record, and from the hero model where the
 * record isn't enough. Descriptions go through setRich, plain labels through setText and fillText.
 */
#include "app/views/hint/hinthero.hpp"

#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/hint/hintdata.hpp"
#include "core/format.hpp"
#include "engine/ui/text.hpp"

namespace hint {

namespace {

// A nil first argument gives an empty tag, so the keys built from it shrink to their suffix alone.
std::string tagArg(core::Args args) {
  const core::Value& v = core::arg(args, 0);
  return v.isNil() ? std::string() : core::toDisplayText(v);
}

// The order matters: formatText works on the string that setString has just stored.
void setRich(app::ViewBase& view, std::string_view name, const std::string& value) {
  app::RichText& rich = richText(view, name);
  rich.setString(value);
  rich.formatText();
}

}  // namespace

void HintHeroAttrBrief::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // The tag and the suffix together form one language key, so each tag needs its own entry with
  // this suffix.
  setText(*this, "attrDesc", text(tagArg(args) + "描述"));
}

void HintHeroAttrDetail::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const std::string tag = tagArg(args);
  setText(*this, "attrName", text(tag));
  setText(*this, "attrDesc", text(tag + "描述"));
  setText(*this, "growDesc", text(tag + "成长描述"));
}

void HintHeroExp::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& hero = core::arg(args, 0);
  fillText(*this, "heroLevel", {field(hero, "level")});
  auto heroes = model<hero::HeroManager>();
  // Stays nil without the hero model or when the growth table has no value for this quality and
  // level. Both cases end in the max-level text below.
  core::Value needed;
  if (heroes)
    if (auto exp = heroes->growth.GetLevelMaxExp(numberArg(field(hero, "quality"), "GetLevelMaxExp"),
                                                 numberArg(field(hero, "level"), "GetLevelMaxExp")))
      needed = core::Value(*exp);
  if (needed.isNumber())
    fillText(*this, "heroExp", {field(hero, "exp"), needed});
  else
    setText(*this, "heroExp", text(kMaxLevel));
}

void HintHeroTalent::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& skill = core::arg(args, 0);
  const double level = core::arg(args, 1).numberOr(1);
  engine::ui::Text& name = label(*this, "skName");
  name.setString(textField(skill, "name"));
  engine::ui::Text& lv = label(*this, "skLevel");
  if (level > 1) {
    // The level text is built as a key: level 3 looks up "romannum3". Level 1 shows no numeral at
    // all.
    lv.setString(text("romannum" + core::formatNumber(level)));
    // Right after the name.
    lv.setPosition(name.getContentSize().width, lv.getPosition().y);
  } else {
    lv.setVisible(false);
  }
  // The level is passed twice, as the level and as the level of the magic number, so both follow
  // the talent.
  setRich(*this, "skDesc", skillDesc(skill, level, level));
}

void HintSkill::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& skill = core::arg(args, 0);
  const double level = core::arg(args, 1).numberOr(1);
  engine::ui::Text& name = label(*this, "labelSkillName");
  name.setString(textField(skill, "name"));
  app::QualityUtil::SetQuality(name, numberField(skill, "quality"));
  setRich(*this, "labelSkillDesc", skillDesc(skill, level, level));
  engine::ui::Text& limit = label(*this, "labelLearnLimit");
  // The limit is shown just for a learnAmt of exactly 1. A missing amount counts as 0 and hides
  // it.
  if (numberField(skill, "learnAmt").value_or(0) != 1) {
    limit.setVisible(false);
    return;
  }
  limit.setVisible(true);
  const double heroId = numberField(skill, "heroId").value_or(0);
  // Stays empty when no hero has learnt the skill, so the limit's placeholder is filled with
  // nothing instead of being left visible.
  std::string learnt;
  if (heroId > 0) {
    // heroId names a player's hero record, not a template. The name is reached in two steps, from
    // the record to its tmplId and from there to the template.
    const core::Value hero = playerRecordById("hero", heroId);
    auto heroes = model<hero::HeroManager>();
    const core::Value tmpl =
        heroes ? heroes->GetHeroTemplate(numberArg(field(hero, "tmplId"), "GetHeroTemplate")) : core::Value();
    learnt = "(" + textField(tmpl, "name") + text(kLearnt) + ")";
  }
  fillText(limit, {core::Value(learnt)});
}

}  // namespace hint
