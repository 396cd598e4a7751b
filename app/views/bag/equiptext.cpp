/*
 * Builds the strings and draws the pieces that equipment views have in common. An attribute
 * becomes text through the item manager's description call, and tierText and exAttrText assemble
 * such texts into one line. The draw functions look up nodes by their bound names and skip those
 * that the layout lacks, so different layouts can share them. Absent fields in the data mostly
 * fall back to zero or to an empty text.
 */
#include "app/views/bag/equiptext.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"

namespace bag {
namespace {

// Uses just the first description that the manager returns; further ones are dropped here, while
// exAttrText also shows the second.
std::string attrText(item::ItemManager& items, const core::Value& attr) {
  const auto texts = items.GetEquipAttrTypeDescHtml(app::recordField(attr, "type").numberOr(0),
                                                    app::recordField(attr, "param").numberOr(0),
                                                    app::recordField(attr, "value").numberOr(0));
  return texts.empty() ? std::string() : texts.front();
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that itself contains the
  // searched text cannot make the loop run forever.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

void fillLine(engine::Node* line, core::Args args) {
  auto* rich = dynamic_cast<app::RichText*>(line);
  if (!rich) {
    if (dynamic_cast<engine::ui::Text*>(line)) app::ViewUtil::SetLocalString(line, args);
    return;
  }
  // The key SetLocalString keeps on a label, so either call finds the format.
  std::optional<std::string> format = app::ViewUtil::LocalStringOf(*rich);
  // On the first fill the node still shows its format, which must be saved before setString
  // overwrites it. With "Lv {1}" and 3 the node then reads "Lv 3"; a later fill with 4 starts from
  // the saved "Lv {1}" and gives "Lv 4". Without the saved copy it would find no placeholder left.
  if (!format) {
    format = rich->getString();
    app::ViewUtil::SetBoundField(*rich, "localString", core::Value(*format));
  }
  rich->setString(core::toDisplayText(app::Localization::GetDesc(*format, args)));
}

void drawEquipHead(engine::Node& target, const core::Value& tmpl, const char* frameName) {
  const core::Value quality = app::recordField(tmpl, "quality");
  // A quality that is not a number is passed on as no value, not as quality 0.
  const std::optional<double> q = quality.isNumber() ? std::optional(quality.asNumber()) : std::nullopt;
  if (engine::Node* name = app::ViewUtil::BoundNode(target, "lbName")) {
    setText(name, core::toDisplayText(app::recordField(tmpl, "name")));
    app::QualityUtil::SetQuality(*name, q);
  }
  if (engine::Node* icon = app::ViewUtil::BoundNode(target, "ndIcon")) {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value("item/" + core::toDisplayText(app::recordField(tmpl, "icon"))), now);
  }
  if (engine::Node* frame = app::ViewUtil::BoundNode(target, frameName)) app::QualityUtil::SetQuality(*frame, q);
}

void drawBaseAttrs(item::ItemManager& items, engine::Node& target, const core::Value& tmpl) {
  const core::Value base = app::recordField(tmpl, "baseAttr");
  // The loop ends at the first number that has no node, so the layout must number its lines from 1
  // without a gap. When baseAttr is no table, the lines found are hidden.
  for (double i = 1; engine::Node* n = app::ViewUtil::BoundNode(target, "lbBaseAttr", i); ++i) {
    const core::Value attr = base.isTable() ? base.asTable().get(i) : core::Value();
    n->setVisible(!attr.isNil());
    if (!attr.isNil()) setText(n, attrText(items, attr));
  }
}

std::string tierText(item::ItemManager& items, const core::Value& tier) {
  const core::Value desc = app::recordField(tier, "desc");
  // A ready text wins over the attribute list, even when it is empty.
  if (desc.isText()) return std::string(desc.asText());
  std::string out;
  if (!tier.isTable()) return out;
  const core::Table& list = tier.asTable();
  // Stops at the first empty position: with entries at 1, 2 and 4 the fourth is not shown.
  for (double i = 1; !list.get(i).isNil(); ++i) {
    if (i > 1) out += kTierComma;
    out += attrText(items, list.get(i));
  }
  return out;
}

std::string exAttrText(item::ItemManager& items, const core::Value& record) {
  const core::Value tmpl = items.GetEquipExAttrTemplate(app::recordField(record, "tmplId").numberOr(0));
  if (tmpl.isNil()) return {};
  const double value = app::recordField(record, "value").numberOr(0);
  const auto texts = items.GetEquipAttrTypeDescHtml(app::recordField(tmpl, "attrType").numberOr(0),
                                                    app::recordField(tmpl, "attrParam").numberOr(0), value);
  std::string out = texts.empty() ? std::string() : texts[0];
  if (texts.size() > 1) out += "，" + texts[1];
  // The fallbacks differ on purpose of the comparison: a missing value reads as 0 and a missing
  // maximum as -1, so two missing fields do not count as a maximum roll.
  if (value == app::recordField(tmpl, "attrValueMax").numberOr(-1)) replaceAll(out, kAmountGreen, kAmountRed);
  return out;
}

}  // namespace bag
