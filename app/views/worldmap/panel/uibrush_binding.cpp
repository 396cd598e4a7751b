// What data may reach on the training ground's window and its rows.

#include "app/views/worldmap/panel/uibrush.hpp"
#include "app/views/worldmap/panel/uibrushnode.hpp"
#include "core/host_loose.hpp"

namespace worldmap {

namespace {

const core::MemberTable<UIBrush>& panelMembers() {
  static const auto table = [] {
    core::MemberTable<UIBrush> t;
    t.field("buildId", &UIBrush::buildId).field("progress", &UIBrush::progress);
    return t;
  }();
  return table;
}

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

core::Value UIBrush::member(std::string_view name) {
  return panelMembers().getOr(*this, name, [&] { return ViewBase::member(name); });
}
core::Value UIBrush::call(std::string_view method, core::Args args) {
  return panelMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}
core::Value UIBrushNode::member(std::string_view name) {
  return rowMembers().getOr(*this, name, [&] { return ViewBase::member(name); });
}
core::Value UIBrushNode::call(std::string_view method, core::Args args) {
  return rowMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace worldmap
