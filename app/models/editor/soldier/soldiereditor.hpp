#pragma once
// The soldier editor's model ("editor.soldier.soldiereditor"): soldier
// records keyed by "tmplid". A record read without "resid" takes its id
// there; a new one holds the twelve fields of the field list, "resid" the
// same as its id and no skills. "skills" offers the skill editor's ids.

#include "app/models/editor/onekindeditor.hpp"

namespace editor::soldier {

class SoldierEditor final : public OneKindEditor {
 public:
  static constexpr const char* kKey = "editor.soldier.soldiereditor";
  SoldierEditor(app::MyApp& app, std::string key);
  std::string_view typeName() const override { return "SoldierEditor"; }
  void init() override;

  // The page's rows in order; the same tables every call.
  static const core::Value& TemplateDefine();

  void AddSoldier() { Add(); }
  void DelSoldier(double id) { Del(id); }
  void ChangeSelSoldier(const core::Value& id) { ChangeSel(id); }
  bool ChangeSoldierID(double oldId, double newId) { return ChangeID(oldId, newId); }

 private:
  core::Value fresh() const;
};

void registerSoldierModels();

}  // namespace editor::soldier
