// What data may reach on the training ground's window and its rows.

#include "app/views/worldmap/panel/uibrush.hpp"
#include "app/views/worldmap/panel/uibrushnode.hpp"
#include "core/host_loose.hpp"

namespace worldmap {

namespace {

// Both entries are const getters, so data can read the building and the progress but not change
// them. The table is built on the first call and kept.
const core::MemberTable<UIBrush>& panelMembers() {
  static const auto table = [] {
    core::MemberTable<UIBrush> t;
    t.field("buildId", &UIBrush::buildId).field("progress", &UIBrush::progress);
    return t;
  }();
  return table;
}

// onTouch drops whatever arguments data passes, while onUpdate takes the stage's state and the
// progress.
const core::MemberTable<UIBrushNode>& rowMembers() {
  static const auto table = [] {
    core::MemberTable<UIBrushNode> t;
    t.method("onUpdate", &UIBrushNode::onUpdate)
        .method("onTouch", core::ignoringArgs<&UIBrushNode::onTouch>)
        .field("locked", &UIBrushNode::locked);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIBrush>& UIBrush::memberTable() { return panelMembers(); }
const core::MemberTable<UIBrushNode>& UIBrushNode::memberTable() { return rowMembers(); }

}  // namespace worldmap
