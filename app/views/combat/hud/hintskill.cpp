/*
 * Fills the tooltip once from its creation arguments, looking each node up by its bound name. A
 * label that is absent or is not a text node is skipped, so a layout may leave parts out.
 */
#include "app/views/combat/hud/hintskill.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/magicnumber.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatview {

void HintSkill::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value tmpl = core::arg(args, 0);
  level_ = core::arg(args, 1).numberOr(1);
  // Needs a real boolean true: a missing argument or one of another type counts as not active, and
  // the marker is hidden.
  const bool active = core::arg(args, 2).isBool() && core::arg(args, 2).asBool();
  if (auto* name = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*this, "labelSkillName"))) {
    name->setString(core::toDisplayText(app::recordField(tmpl, "name")));
    app::QualityUtil::SetQuality(*name, app::recordField(tmpl, "quality").numberOr(0));
  }
  if (auto* desc = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*this, "labelSkillDesc"))) {
    const core::Value text = app::recordField(tmpl, "desc");
    // A nil or empty description hides the label, so no layout text is left showing in its place.
    const bool has = !text.isNil() && !core::toDisplayText(text).empty();
    desc->setVisible(has);
    if (has) {
      const double num = combat::MagicNumber::GetNum(1);
      auto params =
          core::Table::map({{core::Value("lv"), core::Value(level_)}, {core::Value("magicNum"), core::Value(num)}});
      desc->setString(app::ViewUtil::ApplyDesc(core::toDisplayText(text), *params));
    }
  }
  if (engine::Node* mark = app::ViewUtil::BoundNode(*this, "lbActive")) mark->setVisible(active);
}

}  // namespace combatview
