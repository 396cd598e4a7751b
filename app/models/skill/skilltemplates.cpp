#include "app/models/skill/skilltemplates.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/skill/inittemplate.hpp"
#include "app/models/skill/skilllog.hpp"
#include "core/data_error.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace skill {
namespace {

// A table file read through the data kit (texts translated): the record,
// or nothing when the file is missing, empty or does not read as a table;
// error then says why for a file that is there. The kit itself logs where
// a text does not read.
core::Value readRecord(const app::FileReader& reader, const std::string& file, std::string& error) {
  bool hadText = false;
  core::Value record = app::readTableFile(reader, file, hadText);
  if (record.isTable()) return record;
  if (hadText)
    error = record.isNil() ? file + ": the file holds no record"
                           : file + ": the record is " + core::describeKind(record) + ", not a table";
  return {};
}

// Compiles the record's formulas; false and error set (file and key named)
// when one does not compile.
bool compileFormulas(core::Value& record, const std::string& file, std::string& error) {
  try {
    InitTemplate(record);
    return true;
  } catch (const core::ScriptError& e) {
    error = file + ": " + e.what();
    return false;
  }
}

}  // namespace

std::string skillFileName(int id) { return "config/skills/" + std::to_string(id); }
std::string projectileFileName(int id) { return "config/projectiles/" + std::to_string(id); }

SkillTemplates::SkillTemplates() : SkillTemplates(Options{}) {}

SkillTemplates::SkillTemplates(Options options) : options_(std::move(options)) {
  if (!options_.reader) options_.reader = app::gameFileReader();
}

SkillRead SkillTemplates::read(int id) const {
  SkillRead out;
  const std::string file = skillFileName(id);
  std::string error;
  core::Value record = readRecord(options_.reader, file, error);
  if (!error.empty()) out.errors.push_back(error);
  if (!record.isTable()) {
    out.missing = true;
    return out;
  }
  core::Table& t = record.asTable();
  // A battle reads the range and the usage block of every skill it uses;
  // the editor writes neither for a new skill, so such files are refused
  // here, by name, before a battle meets them.
  if (!SkillTmpl::PassiveKind(core::wholeOr(t.get("type"), 0)) &&
      (!t.get("range").isNumber() || !t.get("usage").isTable())) {
    out.errors.push_back(file + ": a skill that is not passive needs \"range\" and \"usage\"");
    return out;
  }
  const core::Value projectileId = t.get("projectile");
  if (projectileId.isNumber()) {
    const double pid = projectileId.asNumber();
    core::Value projectile;
    if (const std::optional<int> whole = core::wholeIn<int>(pid)) {
      const std::string pfile = projectileFileName(*whole);
      std::string perror;
      projectile = readRecord(options_.reader, pfile, perror);
      if (!perror.empty()) out.errors.push_back(perror);
      if (projectile.isTable() && !compileFormulas(projectile, pfile, perror)) {
        out.errors.push_back(perror);
        return out;
      }
    }
    // A missing projectile leaves no field: the skill has no missile.
    t.set("projectile", projectile);
  }
  if (!compileFormulas(record, file, error)) {
    out.errors.push_back(error);
    return out;
  }
  out.tmpl = SkillTmpl::fromRecord(id, std::move(record));
  return out;
}

core::Ref<const SkillTmpl> SkillTemplates::get(int id) {
  if (!options_.editor) {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(id); it != cache_.end()) return it->second;
  }
  SkillRead r = read(id);
  for (const std::string& e : r.errors) kLog.printError("%s", e.c_str());
  if (r.missing) kLog.printError("can't find skill template id:%d", id);
  if (!r.tmpl || options_.editor) return r.tmpl;
  std::lock_guard lock(mutex_);
  return cache_.emplace(id, std::move(r.tmpl)).first->second;
}

std::vector<int> SkillTemplates::cachedIds() const {
  std::lock_guard lock(mutex_);
  std::vector<int> ids;
  for (const auto& entry : cache_) ids.push_back(entry.first);
  return ids;
}

}  // namespace skill
