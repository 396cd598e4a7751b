/*
 * Merges the given record with its kind's template and draws two things from the result: feat
 * nodes numbered by star, and a scrolling list of skill rows. onCreate builds the list once and
 * then calls onUpdate, which the "soldier" listener calls again on later changes. The list's
 * callbacks read info_ and skillRows_ when a cell is drawn, so both must be set before the table
 * gets its data.
 */
#include "app/views/soldier/uisoldierfeat.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "app/views/soldier/uitinysoldierskill.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using app::nodebits::bound;
using app::nodebits::setColour;
using app::nodebits::setText;

void UISoldierFeat::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& record = core::arg(args, 0);
  info_ =
      app::MergeInfo(record, getApp().manager<soldier::SoldierManager>()->GetSoldierTemplate(num(record, "tmplId")));
  if (engine::Node* holder = bound(*this, "nodeSkillTable")) {
    // Shared by the size and draw callbacks: a row's height depends on its content, and the draw
    // callback places the skill view by the same figure, so the two must agree.
    const auto height = [this](const core::Value& row, int) {
      return UITinySoldierSkill::CaculateSize(getApp(), core::Value(core::Ref<core::HostObject>(info_)), row).height;
    };
    skillTable_ = app::TableViewUtil::CreateTableView(
        kListWidth, kListHeight, app::CellViewSource(UITinySoldierSkill::kViewName), kListWidth,
        app::TableViewUtil::CellSize(height), {}, [this, height](engine::Node& cell, const core::Value& row, int idx) {
          auto* skill = dynamic_cast<UITinySoldierSkill*>(&cell);
          if (!skill) return;
          skill->setPosition(0, height(row, idx) - UITinySoldierSkill::kTopGap);
          skill->onUpdate(core::Value(core::Ref<core::HostObject>(info_)), row,
                          idx + 1 == static_cast<int>(skillRows_.size()));
        });
    skillTable_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    skillTable_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    holder->addChild(skillTable_);
  }
  app::ViewUtil::ListenPlayerDataChange(this, "soldier",
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

void UISoldierFeat::onUpdate() {
  const core::Value info{core::Ref<core::HostObject>(info_)};
  const double star = num(info, "star");
  const core::Value feats = app::recordField(info, "feats");
  // The layout decides how many feats can be drawn: the loop ends at the first number without a
  // node. A node whose row is missing or has no text key is hidden.
  for (int i = 1; engine::Node* feat = bound(*this, "soldierFeat", i); ++i) {
    const core::Value row = feats.isTable() ? feats.asTable().get(static_cast<double>(i)) : core::Value();
    // A row of several tags shows its first one.
    core::Value tag, value;
    if (row.isTable())
      row.asTable().forEach([&](const core::Value& k, const core::Value& v) {
        if (tag.isNil() && k.isText()) {
          tag = k;
          value = v;
        }
      });
    feat->setVisible(!tag.isNil());
    if (tag.isNil()) continue;
    const std::string name = core::toDisplayText(tag);
    engine::Node* bg = bound(*feat, "featBg");
    engine::Node* desc = bound(*feat, "featDesc");
    // Node i belongs to star i. At star 2, nodes 1 and 2 show their bonus, while node 3 is grey
    // with a red line naming star 3.
    const bool locked = star < i;
    if (bg) app::ColorUtil::GrayNode(*bg, locked);
    if (locked) {
      setText(desc, app::Localization::GetDescText(kLocked, i));
      setColour(desc, 0xFF, 0, 0);
    } else {
      // The value is kept in tenths of a percent and rounded down: 125 is shown as 12%.
      setText(desc, app::Localization::GetDescText(kBonus, app::Localization::GetDescText(name),
                                                   std::floor(value.numberOr(0) / 10)));
      setColour(desc, 0xFF, 0xFF, 0xFF);
    }
    if (engine::Node* icon = bound(*feat, "nodeIcon"))
      app::PortraitUtil::SetIcon(icon, core::Value("feat/" + name + "_b"));
  }
  if (!skillTable_) return;
  // The keys -1 (base skill) and 0 are not listed.
  skillRows_ = UITinySoldierSkill::SkillRows(info, star, 1);
  app::TableViewUtil::UpdateData(*skillTable_, std::vector<core::Value>(skillRows_.begin(), skillRows_.end()));
  // Scrolls to the first row: 600 of content in the 250 high view gives -350, which brings both
  // top edges level. It follows UpdateData because the inner height depends on the rows.
  skillTable_->setContentOffset({0, kListHeight - skillTable_->getInnerContainerSize().height});
}

void registerUISoldierFeat() { app::registerView<UISoldierFeat>(UISoldierFeat::kViewName); }

}  // namespace soldier
