/*
 * Draws one skill row in a cell and works out the same row's size without one. Both paths share
 * nameAndDesc, opening, heightOf and the text settings in measuringText, but each does its own
 * spacing sums, so a change to the gaps in onUpdate needs the matching change in CaculateSize.
 * SkillRows builds rows in the {star, skInfo} shape that both read. Positions run down from the
 * row's top, so y becomes more negative with each block.
 */
#include "app/views/soldier/uitinysoldierskill.hpp"

#include <algorithm>
#include <limits>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using app::nodebits::bound;
using app::nodebits::grey;

namespace {

constexpr const char* kRed = "<font color='#ff0000'>";
constexpr const char* kRedEnd = "</font>";

core::Ref<app::RichText> measuringText(engine::Color3B colour) {
  return app::RichText::create("", UITinySoldierSkill::kTextWidth, colour, 0xFF, app::Localization::GetUserFont(),
                               UITinySoldierSkill::kFontSize);
}

// Replaces the text's content as well as measuring it, which is how onUpdate draws its texts.
// formatText has to run before the size is read, so that the height belongs to the new content.
float heightOf(app::RichText& text, const std::string& markup) {
  text.setString(markup);
  text.formatText();
  return text.getContentSize().height;
}

struct Opening {
  std::string line;  // empty: no opening line
  bool active = false;
};

// The row's opening line for a kind at that star: the star it needs, or the
// partners (unmet ones in red when marked) it opens with.
Opening opening(app::MyApp& app, double star, const core::Value& row, bool marked) {
  const double need = num(row, "star");
  // Too few stars ends the check here, before partners are looked at: with need 3 and star 2 the
  // line names 3 and the row is inactive.
  if (star < need) return {app::Localization::GetDescText(UITinySoldierSkill::kBelowStar, need), false};
  SoldierManager& sm = *app.manager<soldier::SoldierManager>();
  const core::Value conditions = app::recordField(app::recordField(row, "skInfo"), "condition");
  // Starts active, and one unmet partner is enough to turn it off. The list is read from key 1 to
  // the first gap, so a row without conditions stays active with an empty line.
  Opening out{{}, true};
  std::string names;
  for (double i = 1; conditions.isTable() && conditions.asTable().get(i).isTable(); ++i) {
    const core::Value c = conditions.asTable().get(i);
    const double kind = num(c, "soldier");
    const double wanted = num(c, "star");
    std::string name = app::Localization::GetDescText("{1}星", wanted) +
                       core::toDisplayText(app::recordField(sm.findSoldierTemplate(kind), "name"));
    core::Ref<core::HostObject> partner = sm.GetSoldierDataByTmplId(kind);
    // A kind with no soldier data counts as unmet. For wanted 3, star 2 fails and star 3 passes.
    const bool met = partner && partner->member("star").numberOr(0) >= wanted;
    if (!met) {
      out.active = false;
      if (marked) name = kRed + name + kRedEnd;
    }
    if (!names.empty()) names += ",";
    names += name;
  }
  // Met partners are listed too, so the line remains once the skill is active.
  if (conditions.isTable() && conditions.asTable().get(1.0).isTable())
    out.line = app::Localization::GetDescText(UITinySoldierSkill::kCondition, names);
  return out;
}

std::string nameAndDesc(app::MyApp& app, const core::Value& row) {
  const double id = num(app::recordField(row, "skInfo"), "skId");
  auto& skills = *app.manager<skill::SkillManager>();
  core::Ref<const skill::SkillTmpl> sk = skills.GetSkillTmpl(core::wholeOr(id, 0));
  return sk ? sk->name + "：" + skillDesc(sk->desc, 1) : std::string();
}

}  // namespace

void UITinySoldierSkill::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The two texts wrap like the measuring one, in place of the layout's labels.
  const auto richIn = [this](const char* name) {
    core::Ref<app::RichText> r = measuringText({0xFF, 0xFF, 0xFF});
    // Anchored at the top left, so the text grows downwards and its lower edge is its y minus its
    // height.
    r->setAnchorPoint({0, 1});
    if (engine::Node* label = bound(*this, name)) {
      r->setPosition(label->getPosition());
      label->setVisible(false);
    }
    addChild(r, 1);
    return r;
  };
  desc_ = richIn("skDesc");
  activeDesc_ = richIn("skActiveDesc");
}

void UITinySoldierSkill::onUpdate(const core::Value& entry, const core::Value& row, bool noLine) {
  const double id = num(app::recordField(row, "skInfo"), "skId");
  auto& skills = *getApp().manager<skill::SkillManager>();
  if (core::Ref<const skill::SkillTmpl> sk = skills.GetSkillTmpl(core::wholeOr(id, 0)))
    setSkillIcon(bound(*this, "nodeIcon"), sk->icon);
  float y = desc_->getPosition().y - heightOf(*desc_, nameAndDesc(getApp(), row));
  activeDesc_->setPosition(activeDesc_->getPosition().x, y);
  const Opening open = opening(getApp(), num(entry, "star"), row, true);
  active_ = open.active;
  // The empty text clears what an earlier row left in the cell and takes no space; a real line
  // takes at least kMinLine.
  if (open.line.empty())
    heightOf(*activeDesc_, "");
  else
    y -= std::max(heightOf(*activeDesc_, open.line), kMinLine);
  y = std::min(y - 10, -(kMinHeight - 2));
  grey(bound(*this, "skNameBg"), !active_);
  desc_->setGray(!active_);
  activeDesc_->setGray(!active_);
  if (engine::Node* line = bound(*this, "skLine")) {
    line->setPosition(line->getPosition().x, y);
    line->setVisible(!noLine);
  }
  // The background reaches from the separator to just above the row's top.
  if (engine::Node* bg = bound(*this, "skBg")) {
    bg->setPosition(bg->getPosition().x, y);
    bg->setContentSize({bg->getContentSize().width, 6 - y});
  }
}

engine::Size UITinySoldierSkill::CaculateSize(app::MyApp& app, const core::Value& entry, const core::Value& row) {
  core::Ref<app::RichText> text = measuringText({0, 0, 0});
  float h = heightOf(*text, nameAndDesc(app, row));
  const Opening open = opening(app, num(entry, "star"), row, false);
  if (!open.line.empty()) h += std::max(heightOf(*text, open.line), kMinLine);
  // Texts 60 and 20 high give 60 + 30 + 10 = 100, and 116 with the outer 16. A description 40 high
  // alone gives 50, is raised to 84 and ends as 100.
  return {kWidth, std::max(h + 10, kMinHeight) + 16};
}

std::vector<core::Ref<core::Table>> UITinySoldierSkill::SkillRows(const core::Value& tmpl, double star,
                                                                  double fromKey) {
  std::vector<core::Ref<core::Table>> out;
  const core::Value skills = app::recordField(tmpl, "skills");
  if (!skills.isTable()) return out;
  std::vector<std::pair<double, core::Value>> rows;
  skills.asTable().forEach([&](const core::Value& key, const core::Value& value) {
    if (!key.isNumber() || key.asNumber() < fromKey || !value.isTable()) return;
    core::Value entry = value;
    // A value without skId is a group keyed by sub-star: keys 1, 3 and 5 at star 4 give the member
    // under 3. Starting from minus infinity lets a sub-star of 0 count as well.
    if (app::recordField(value, "skId").isNil()) {
      entry = {};
      double best = -std::numeric_limits<double>::infinity();
      value.asTable().forEach([&](const core::Value& sub, const core::Value& member) {
        if (sub.isNumber() && sub.asNumber() <= star && sub.asNumber() > best) {
          best = sub.asNumber();
          entry = member;
        }
      });
      if (entry.isNil()) return;
    }
    rows.emplace_back(key.asNumber(), entry);
  });
  // Puts the rows in key order whatever order forEach visits them in.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [at, entry] : rows)
    out.push_back(core::Table::map({{core::Value("star"), core::Value(at)}, {core::Value("skInfo"), entry}}));
  return out;
}

void registerUITinySoldierSkill() { app::registerView<UITinySoldierSkill>(UITinySoldierSkill::kViewName); }

}  // namespace soldier
