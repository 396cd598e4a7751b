// What the battle-map pages may reach of the editor by name.

#include "app/models/editor/map/mapeditor.hpp"
#include "core/host.hpp"

namespace editor::map {
namespace {

using ME = MapEditor;

// Built on first use and shared by all editors of this class, which works because the entries take
// the editor as an argument and capture none.
const core::MemberTable<ME>& members() {
  static const auto table = [] {
    core::MemberTable<ME> t;
    // The two table getters return the live tables, not copies, so what a page changes in them is
    // what Save writes. FindObstacle is static, so a wrapper drops the editor and unpacks its two
    // arguments.
    t.field("m_tMapConfigs", [](ME& m) { return core::Value(m.m_tMapConfigs); })
        .field("m_tMapConfigsByID", [](ME& m) { return core::Value(m.m_tMapConfigsByID); })
        .field("m_nSelMapID", &ME::m_nSelMapID)
        .field("m_nSelHex", &ME::m_nSelHex)
        .method("AddMap", &ME::AddMap)
        .method("DelMap", &ME::DelMap)
        .method("ChangeID", &ME::ChangeID)
        .method("ChangeSelMap", &ME::ChangeSelMap)
        .method("ChangeSelTile", &ME::ChangeSelTile)
        .method("FindObstacle", [](ME&, core::Args a) { return ME::FindObstacle(core::arg(a, 0), core::arg(a, 1)); })
        .method("AddObstacle", &ME::AddObstacle)
        .method("DelObstacle", &ME::DelObstacle)
        .method("Save", &ME::Save)
        .method("ExportToClient", &ME::ExportToClient);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<MapEditor>& MapEditor::memberTable() { return members(); }

}  // namespace editor::map
