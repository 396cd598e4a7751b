#pragma once
// Battles on the shipped effect, trigger and skill records: the in-memory
// source of field_fixture.hpp answering from config/ for any id a test does
// not give itself.

#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combat::fieldtest {

class ShippedRecords : public FakeTemplates {
 public:
  ShippedRecords() : reader_(app::configFolderReader(std::string(GAME_SOURCE_DIR) + "/config")), skills_({reader_}) {}

  core::Value GetEffectTmpl(double id) override { return shipped(effects, buff::RecordKind::Effect, id); }
  core::Value GetTriggerTmpl(double id) override { return shipped(triggers, buff::RecordKind::Trigger, id); }
  core::Ref<const skill::SkillTmpl> GetSkillTmpl(int id) override {
    if (auto it = skills.find(id); it != skills.end()) return it->second;
    return skills_.get(id);
  }
  // A skill entry of a team record: the shipped template at level.
  core::Value skill(int id, double level) { return skillEntry(GetSkillTmpl(id), level); }

 private:
  core::Value shipped(std::map<double, core::Value>& held, buff::RecordKind kind, double id) {
    auto it = held.find(id);
    if (it == held.end()) it = held.emplace(id, buff::readBuffRecord(reader_, kind, id)).first;
    return it->second;
  }
  app::FileReader reader_;
  skill::SkillTemplates skills_;
};

// A shown round on map 1001 in its fighting phase, on shipped records.
struct ShippedRound : Battle {
  std::shared_ptr<ShippedRecords> records = std::make_shared<ShippedRecords>();

  ShippedRound() : Battle(true) { field.SetTemplates(records); }
  void start(const std::vector<core::Value>& atkTeams, const std::vector<core::Value>& defTeams, double maxTime = 60) {
    field.m_fMaxTime = maxTime;
    armies(atkTeams, defTeams);
    field.PrepareCombat();
    field.StartCombat(false);
    // The opening, its display pause, then the first fighting step.
    steps(62);
  }
  void steps(int n) {
    for (int i = 0; i < n && !field.m_bCombatEnd; ++i) field.Update(FIELD_CONFIG::UPDATE_DT);
  }
  CombatHero& hero(bool isDefend) { return *field.GetTeam(isDefend)->m_tHero; }
  const std::vector<std::string>& lines() { return field.log().lines(); }
  // Lines holding text.
  int count(const std::string& text) {
    int n = 0;
    for (const std::string& l : lines()) n += l.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace combat::fieldtest
