// What the editor's pages may reach of the folders by name.

#include "app/models/editor/editor.hpp"
#include "core/host.hpp"

namespace editor {
namespace {

const core::MemberTable<Editor>& members() {
  static const auto table = [] {
    core::MemberTable<Editor> t;
    t.field("m_sWorkPath", &Editor::m_sWorkPath)
        .field("m_sExportPath", &Editor::m_sExportPath)
        .field("m_sConfigPath", &Editor::m_sConfigPath);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<Editor>& Editor::memberTable() { return members(); }

}  // namespace editor
