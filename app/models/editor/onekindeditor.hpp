#pragma once
// The model of a record page that keeps one kind of record (skills, spells,
// projectiles): one record set with its master file and export folder, and
// the kind's names for its fields and operations, by which the pages reach
// it.

#include <string>

#include "app/models/editor/recordeditor.hpp"
#include "core/host.hpp"
#include "packages/mvc/managerbase.hpp"

namespace editor {

// The names a kind gives its model's fields and operations.
struct OneKindNames {
  const char* list;        // "m_tSkills"
  const char* index;       // "m_tSkillByID"
  const char* selected;    // "m_nSelSkillID"
  const char* configFile;  // "skillConfigFile"
  const char* suffix;      // "Skill": AddSkill, DelSkill, ChangeSelSkill, ChangeSkillID
};

class OneKindEditor;
core::MemberTable<OneKindEditor> membersFor(const OneKindNames& names);

class OneKindEditor : public app::ManagerBase {
 public:
  OneKindEditor(app::MyApp& app, std::string key, RecordKind kind, OneKindNames names);
  void init() override;

  void Add() { records.add(); }
  void Del(double id) { records.del(id); }
  void ChangeSel(const core::Value& id) { records.select(id); }
  bool ChangeID(double oldId, double newId) { return records.renumber(oldId, newId); }
  // The master file, then the export; raises on a refused or failed write.
  void Save();
  void ExportToClient();

  RecordSet records;

  // By the kind's names (onekindeditor_binding.cpp).
  core::Value member(std::string_view name) override;
  core::Value call(std::string_view method, core::Args args) override;

 private:
  core::MemberTable<OneKindEditor> members_;
};

}  // namespace editor
