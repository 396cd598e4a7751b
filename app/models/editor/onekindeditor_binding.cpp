// What the record pages may reach of a one-kind model by name: the kind's
// list, index, next id, selection and master path, and its operations.

#include "app/models/editor/onekindeditor.hpp"

namespace editor {

using OK = OneKindEditor;

core::MemberTable<OK> membersFor(const OneKindNames& n) {
  const std::string s = n.suffix;
  core::MemberTable<OK> t;
  t.field(n.list, [](OK& m) { return core::Value(m.records.list); })
      .field(n.index, [](OK& m) { return core::Value(m.records.byId); })
      .field("m_nSeqID", [](OK& m) { return core::Value(m.records.nextId); })
      .field(n.selected, [](OK& m) { return m.records.selId; })
      .field(n.configFile, [](OK& m) { return core::Value(m.records.masterPath); })
      .method("Add" + s, &OK::Add)
      .method("Del" + s, &OK::Del)
      .method("ChangeSel" + s, &OK::ChangeSel)
      .method("Change" + s + "ID", &OK::ChangeID)
      .method("Save", &OK::Save)
      .method("ExportToClient", &OK::ExportToClient);
  return t;
}

core::Value OK::member(std::string_view name) {
  return members_.getOr(*this, name, [&] { return ManagerBase::member(name); });
}

core::Value OK::call(std::string_view method, core::Args args) {
  return members_.callOr(*this, method, args, [&] { return ManagerBase::call(method, args); });
}

}  // namespace editor
