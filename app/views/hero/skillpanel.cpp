/*
 * Turns skill records and cost lists into what a view shows, using free functions that keep no
 * state between calls. Drawing works on whatever view is passed in and finds its nodes by bound
 * name. A raw cost list goes through positiveCosts first, and the result suits both drawCostRow,
 * which lays it out, and canPay, which tests it.
 */
#include "app/views/hero/skillpanel.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/combat/magicnumber.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

// A value that holds no host object, or one that is not a node, gives an empty reference, which
// closePopup accepts as a null parent.
core::Ref<engine::Node> parentArg(const core::Value& v) {
  if (v.isHost())
    if (auto* n = dynamic_cast<engine::Node*>(&v.asHost())) return core::Ref<engine::Node>(n);
  return {};
}

void closePopup(engine::Node* parent, engine::Node& popup) {
  // Holds the popup until this function returns, since leaving its parent may drop the last other
  // reference while the popup is still in use.
  core::Ref<engine::Node> keep(&popup);
  if (parent)
    app::SecondaryView::CloseSecondaryView(parent, &popup);
  else
    popup.removeFromParent();
}

core::Value skillTemplate(app::MyApp& app, double id) {
  core::Ref<skill::SkillManager> skills = app.managerIfAny<skill::SkillManager>();
  // Without a skill manager the result is nil, so callers test for nil.
  return skills ? skill::templateValue(skills->skillTmplOf(id)) : core::Value();
}

double citySkillLimit(app::MyApp& app) {
  core::Ref<city::CityMgr> city = app.managerIfAny<city::CityMgr>();
  return city ? city->GetSkillLevelLimit() : 1;
}

std::string skillDescAt(app::MyApp&, const core::Value& skill, double lv) {
  const double num = combat::MagicNumber::GetNum(lv);
  auto params = core::Table::map({{core::Value("lv"), core::Value(lv)}, {core::Value("magicNum"), core::Value(num)}});
  return app::ViewUtil::ApplyDesc(core::toDisplayText(app::recordField(skill, "desc")), *params);
}

void drawSkillFace(engine::Node& view, const core::Value& skill) {
  const double q = numberField(skill, "quality");
  const engine::Color3B c = app::QualityUtil::GetQualityColor(q);
  app::nodebits::setText(bound(view, "skillName"), core::toDisplayText(app::recordField(skill, "name")));
  if (auto* t = app::nodebits::boundText(view, "skillName")) t->setTextColor({c.r, c.g, c.b, 255});
  if (engine::Node* f = bound(view, "skillQuality")) app::QualityUtil::SetQuality(*f, q);
  const std::string icon = core::toDisplayText(app::recordField(skill, "icon"));
  if (engine::Node* n = bound(view, "skillIcon")) app::PortraitUtil::SetIcon(n, core::Value("skill/" + icon));
  const std::string school = "skill/school_" + core::toDisplayText(app::recordField(skill, "school"));
  // The emblems are numbered from 1 and the loop ends at the first number the layout lacks, so a
  // gap would leave later emblems undrawn.
  for (int i = 1; engine::Node* n = bound(view, "schoolIcon", i); ++i)
    app::PortraitUtil::SetIcon(n, core::Value(school));
}

void drawPartner(engine::Node& view, int flag, const std::string& name) {
  engine::Node* on = bound(view, "talentOn");
  engine::Node* off = bound(view, "talentOff");
  engine::Node* mark = bound(view, "talentMatch");
  if (name.empty()) {
    show(on, false);
    show(off, false);
    show(mark, false);
    return;
  }
  const core::Value n[] = {core::Value(name)};
  app::nodebits::setFormat(on, n);
  app::nodebits::setFormat(off, n);
  const bool matched = flag == 1;
  show(on, matched || !off);
  show(off, !matched);
  show(mark, matched);
  if (matched && on && mark) {
    // Measured after setFormat, because the name decides how wide the label is. With the box
    // ending at x 100 and a mark 20 wide anchored at 0.5, the mark goes to 100 + 6 + 10 = 116,
    // which leaves a gap of 6.
    const engine::Rect box = on->getBoundingBox();
    mark->setPosition({box.maxX() + 6 + mark->getContentSize().width * mark->getAnchorPoint().x, on->getPosition().y});
  }
}

std::vector<cost::Cost> positiveCosts(const core::Value& list) {
  std::vector<cost::Cost> out;
  if (!list.isTable()) return out;
  // The list counts from 1 and ends at its first nil. Entries that costOf cannot read are skipped,
  // as are values of zero or less.
  for (double i = 1; !list.asTable().get(i).isNil(); ++i)
    if (auto c = cost::costOf(list.asTable().get(i)); c && c->value > 0) out.push_back(*c);
  return out;
}

void drawCostRow(app::MyApp& app, engine::Node* row, const std::vector<cost::Cost>& costs, bool checkHave,
                 bool skipHint) {
  if (!row) return;
  while (row->getChildren().size() > costs.size()) row->getChildren().back()->removeFromParent();
  cost::CostMgr& mgr = *app.manager<cost::CostMgr>();
  std::vector<float> widths;
  for (std::size_t i = 0; i < costs.size(); ++i) {
    if (i >= row->getChildren().size()) row->addChild(engine::Node::create());
    engine::Node& entry = *row->getChildren()[i];
    const auto size = mgr.SetCost(entry, costs[i], checkHave, skipHint);
    widths.push_back(size ? size->width : 0);
  }
  // Each width adds a gap and the last gap is taken off again. Widths 40 and 60 give 115, so in a
  // row 200 wide the entries start at 42.5 and 97.5.
  float total = 0;
  for (float w : widths) total += w + kCostGap;
  if (!widths.empty()) total -= kCostGap;
  float x = row->getContentSize().width / 2 - total / 2;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    row->getChildren()[i]->setPosition({x, row->getContentSize().height / 2});
    x += widths[i] + kCostGap;
  }
}

// Stops at the first cost that fails, and an empty list counts as payable.
bool canPay(app::MyApp& app, const std::vector<cost::Cost>& costs) {
  cost::CostMgr& mgr = *app.manager<cost::CostMgr>();
  for (const cost::Cost& c : costs)
    if (!mgr.CheckCost(c.type, c.param, c.value, false).first) return false;
  return true;
}

}  // namespace heroview
