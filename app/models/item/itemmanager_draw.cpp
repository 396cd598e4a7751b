// The item manager's drawing half: an item or piece into widgets, and an
// equipment attribute as rich-text lines.

#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/models/item/itemlog.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace item {
namespace {

constexpr const char* kNameColour = "<font color='#F7DF96'>";
constexpr const char* kGainColour = "<font color='#28EE28'>";
constexpr const char* kFontEnd = "</font>";

std::string textOf(const core::Value& v) { return core::toDisplayText(v); }

}  // namespace

// Resolves the template before touching any widget, so an unknown id leaves all of them as they
// were. Each widget is then handled on its own, and a null one is simply passed over.
void ItemManager::SetItemInfo(double tmplId, const core::Value& amount, engine::Node* icon,
                              engine::ui::Text* amountLabel, engine::ui::Text* nameLabel, engine::Node* quality) {
  const core::Value tmpl = itemOrEquipTemplate(tmplId);
  if (!tmpl.isTable()) {
    // An id the tables lack is the data's, not a fault here: information.
    kLog.printInfo("can't find item tmpl %s", core::formatNumber(tmplId).c_str());
    return;
  }
  const core::Table& t = tmpl.asTable();
  if (icon) {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value("item/" + textOf(t.get("icon"))), now);
  }
  if (amountLabel) amountLabel->setString(textOf(amount));
  if (nameLabel) nameLabel->setString(textOf(t.get("name")));
  if (quality) {
    const core::Value q = t.get("quality");
    // A quality that is not a number is handed on as no value, not as 0.
    app::QualityUtil::SetQuality(*quality, q.isNumber() ? std::optional<double>(q.asNumber()) : std::nullopt);
  }
}

std::vector<std::string> ItemManager::GetEquipAttrTypeDescHtml(double type, double param, double value) {
  // Only the whole numbers 1 to 4 pass. A type of 2.5 falls through to the test for 10 and ends
  // with an empty list.
  if (core::wholeIn<int>(type, {1, 4})) {
    const std::string name = app::Localization::GetDescText("equipAttrType", type);
    // For these types param chooses the unit: a value of 15 is written as +15% when param is 1 and
    // as +15 otherwise.
    const std::string amount = param == 1 ? app::Localization::GetDescText("{1}%", value) : core::formatNumber(value);
    return {kNameColour + name + kFontEnd + kGainColour + "+" + amount + kFontEnd};
  }
  if (type != 10) return {};
  // For type 10, param is the skill id and value its level. Asking with managerIfAny allows for
  // there being no skill manager; then, as with an unknown skill, the result is empty.
  core::Ref<skill::SkillManager> skills = getApp().managerIfAny<skill::SkillManager>();
  core::Ref<const skill::SkillTmpl> tmpl = skills ? skills->skillTmplOf(param) : nullptr;
  if (!tmpl) return {};
  const core::Value& skill = tmpl->record;
  const double magic = magicNumber_ ? magicNumber_(value) : 0;
  // These are the names a skill description can refer to: lv for the level and magicNum for the
  // number worked out from it, which is 0 when no function was supplied.
  auto params =
      core::Table::map({{core::Value("lv"), core::Value(value)}, {core::Value("magicNum"), core::Value(magic)}});
  // The order matters to callers: the name with its level first, the filled-in description second.
  // At level 3 the first line ends in 3级.
  return {
      app::Localization::GetDescText("{1}<font color='#28EE28'>{2}级</font>", app::recordField(skill, "name"), value),
      app::ViewUtil::ApplyDesc(textOf(app::recordField(skill, "desc")), *params)};
}

}  // namespace item
