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

core::Value Editor::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ManagerBase::member(name); });
}

core::Value Editor::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ManagerBase::call(method, args); });
}

}  // namespace editor
