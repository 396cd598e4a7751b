#pragma once
// Hero and skill tooltips: an attribute's short and long explanation, a
// hero's experience to the next level, a talent at its level and a skill
// with its learn limit. Skill and talent descriptions are expanded with the
// level (lv) and the magic number of a level (magicNum).

#include "app/views/base/hint/hintbase.hpp"

namespace hint {

class HintHeroAttrBrief final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintheroattrbrief";
  static inline const app::ViewClass<HintHeroAttrBrief> kViewClass{
      {.RESOURCE_FILENAME = "ui/hero/hint_hero_attrbrief"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintHeroAttrBrief"; }

 protected:
  // args: the attribute tag (a language key).
  void onHintCreate(core::Args args) override;
};

class HintHeroAttrDetail final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintheroattrdetail";
  static inline const app::ViewClass<HintHeroAttrDetail> kViewClass{
      {.RESOURCE_FILENAME = "ui/hero/hint_hero_attrdetail"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintHeroAttrDetail"; }

 protected:
  // args: the attribute tag (a language key).
  void onHintCreate(core::Args args) override;
};

class HintHeroExp final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintheroexp";
  static inline const app::ViewClass<HintHeroExp> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hint_hero_exp"}};
  static constexpr const char* kMaxLevel = "已达到满级";
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintHeroExp"; }

 protected:
  // args: hero info {level, exp, quality}.
  void onHintCreate(core::Args args) override;
};

class HintHeroTalent final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintherotalent";
  static inline const app::ViewClass<HintHeroTalent> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hint_hero_talent"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintHeroTalent"; }

 protected:
  // args: the talent's skill template; the talent level.
  void onHintCreate(core::Args args) override;
};

class HintSkill final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintskill";
  static inline const app::ViewClass<HintSkill> kViewClass{{.RESOURCE_FILENAME = "ui/skill/hint_skill"}};
  static constexpr const char* kLearnt = "已学";
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintSkill"; }

 protected:
  // args: the skill template or a merged skill record; the level (1 when
  // absent).
  void onHintCreate(core::Args args) override;
};

}  // namespace hint
