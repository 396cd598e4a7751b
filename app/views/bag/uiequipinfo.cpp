/*
 * Writes one equipment record into the components of a target view: the template is looked up
 * first, then head, base attributes, set tiers and extra attributes are filled in turn. The tier
 * and extra lists share a pattern: fill the lines the layout offers, hide the rest, then let stack
 * place the visible ones. Nothing is kept in this view itself; the measured spacing lives on the
 * target, where the next instance finds it.
 */
#include "app/views/bag/uiequipinfo.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/equiptext.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/ui/scroll_view.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {
namespace {

using engine::Node;

using app::nodebits::boundList;
using app::nodebits::show;

// Stacks the first count lines down from the top of the scroll area at the
// spacing measured at the first fill (kept on target under key).
void stack(Node& target, const char* key, Node* area, const std::vector<Node*>& all, std::size_t count) {
  // count must not exceed the number of lines; both callers cap it at the list size.
  auto* scroll = dynamic_cast<engine::ui::ScrollView*>(area);
  if (!scroll || all.empty()) return;
  core::Value kept = app::ViewUtil::BoundField(target, key);
  // Measured once, since a fill moves the lines and resizes the inner container; measuring again
  // would read the result of the last fill instead of the layout.
  if (!kept.isTable()) {
    const float top = scroll->getInnerContainerSize().height;
    // With an inner height of 400 and 30-high lines at 380 and 340, the gap is 10 and the margin
    // 20. A list with a single line gets a gap of 0.
    const float gap =
        all.size() > 1 ? all[0]->getPosition().y - all[1]->getPosition().y - all[0]->getContentSize().height : 0;
    kept = core::Value(core::Table::map(
        {{core::Value("gap"), core::Value(gap)}, {core::Value("margin"), core::Value(top - all[0]->getPosition().y)}}));
    app::ViewUtil::SetBoundField(target, key, kept);
  }
  const float gap = static_cast<float>(kept.asTable().get("gap").numberOr(0));
  const float margin = static_cast<float>(kept.asTable().get("margin").numberOr(0));
  float total = margin;
  for (std::size_t i = 0; i < count; ++i) total += all[i]->getContentSize().height + (i ? gap : 0);
  const engine::Size areaSize = scroll->getContentSize();
  // The inner height is at least the visible height, so a short list still starts at the top. Two
  // 30-high lines with margin 20 and gap 10 need 90; in an area of 200 the height stays 200 and
  // the lines go to 180 and 140.
  const float height = std::max(total, areaSize.height);
  scroll->setInnerContainerSize({areaSize.width, count ? height : areaSize.height});
  float y = height - margin;
  for (std::size_t i = 0; i < count; ++i) {
    all[i]->setPosition(all[i]->getPosition().x, y);
    y -= all[i]->getContentSize().height + gap;
  }
}

}  // namespace

void UIEquipInfo::onCreate(core::Args args) {
  const core::Value& targetValue = core::arg(args, 0);
  Node* target = nodeArg(targetValue);
  if (!target) core::raise("UIEquipInfo: the target is not a node");
  const core::Value& piece = core::arg(args, 1);
  auto items = getApp().manager<item::ItemManager>();
  const core::Value tmpl = items->GetEquipTemplate(app::recordField(piece, "tmplId").numberOr(0));
  auto bound = [&](const char* n) { return app::ViewUtil::BoundNode(*target, n); };
  // 1, 2. Name, icon, frame, stars; base attributes.
  drawEquipHead(*target, tmpl, "imgQuality");
  showStars(*target, tmpl);
  drawBaseAttrs(*items, *target, tmpl);

  // 3, 4. The set and its tiers by piece count.
  const double sympId = app::recordField(tmpl, "symp").numberOr(0);
  // A missing or zero set id leaves symp nil, which leads to the no-set text and the empty label
  // below.
  const core::Value symp = sympId > 0 ? items->GetEquipSympTemplate(sympId) : core::Value();
  const std::vector<Node*> sympLines = boundList(*target, "lbSympAttr");
  std::size_t shown = 0;
  if (!symp.isNil()) {
    const core::Value sympName = app::recordField(symp, "name");
    const core::Value nameArg[] = {sympName};
    if (Node* n = bound("lbSympName")) fillLine(n, nameArg);
    const core::Value tiers = app::recordField(symp, "attr");
    // Tiers are looked up by piece count, and counts without a tier are skipped. shown advances
    // separately, so tiers for 2 and 4 pieces fill the first two lines with no hole between them.
    for (double count = 1; count <= 6 && tiers.isTable(); ++count) {
      const core::Value tier = tiers.asTable().get(count);
      if (tier.isNil() || shown >= sympLines.size()) continue;
      Node* line = sympLines[shown++];
      const core::Value countArg[] = {core::Value(count)};
      fillLine(line, countArg);
      setText(app::ViewUtil::BoundNode(*line, "lbValue"), tierText(*items, tier));
    }
  } else {
    const core::Value noSet[] = {core::Value(kNoSet)};
    if (Node* n = bound("lbSympName")) fillLine(n, noSet);
  }
  show(bound("lbSympEmpty"), symp.isNil());
  for (std::size_t i = 0; i < sympLines.size(); ++i) sympLines[i]->setVisible(i < shown);
  stack(*target, "equipInfoSympSpace", bound("lyScrollSymp"), sympLines, shown);

  // 5. Extra attributes, in ascending dataId.
  std::vector<core::Value> records;
  auto mirror = getApp().manager<playerdata::PlayerDataMgr>();
  // The extra attributes are separate records that point back to the piece through equipId.
  auto filter = core::Table::map({{core::Value("equipId"), app::recordField(piece, "dataId")}});
  mirror->GetPlayerDataAll("equipExAttr", filter.get())->forEach([&](const core::Value&, const core::Value& r) {
    records.push_back(r);
  });
  // Sorting fixes the line order whatever order the table is walked in. A record without a dataId
  // counts as 0.
  std::sort(records.begin(), records.end(), [](const core::Value& a, const core::Value& b) {
    return app::recordField(a, "dataId").numberOr(0) < app::recordField(b, "dataId").numberOr(0);
  });
  const std::vector<Node*> exLines = boundList(*target, "lbExAttr");
  // Records beyond the available lines are not shown.
  const std::size_t exShown = std::min(records.size(), exLines.size());
  for (std::size_t i = 0; i < exLines.size(); ++i) {
    exLines[i]->setVisible(i < exShown);
    if (i >= exShown) continue;
    const core::Value exTmpl = items->GetEquipExAttrTemplate(app::recordField(records[i], "tmplId").numberOr(0));
    const core::Value lineArgs[] = {core::Value(exAttrText(*items, records[i])),
                                    app::recordField(exTmpl, "attrValueMax")};
    fillLine(exLines[i], lineArgs);
  }
  // Depends on the records, not on the lines, so a layout with too few lines does not claim that
  // the piece has no extra attributes.
  show(bound("lbExAttrEmpty"), records.empty());
  stack(*target, "equipInfoExAttrSpace", bound("lyScrollExAttr"), exLines, exShown);
}

void registerUIEquipInfo() { app::registerView<UIEquipInfo>(UIEquipInfo::kViewName); }

}  // namespace bag
