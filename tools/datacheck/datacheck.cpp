/*
 * Turns the command line into one of four checks and carries out the skills check itself, while
 * the other three are defined elsewhere in the namespace. The skills check installs the language
 * hook first, lists the record ids, then loads and prints the records in ascending order and ends
 * with the academy tables. It stops at the first failure, so what is on out up to then belongs to
 * records that loaded. Status 2 stands for bad usage or a missing config folder, 1 for content
 * that failed.
 */
#include "tools/datacheck/datacheck.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/models/skill/academytables.hpp"
#include "app/models/skill/schoolnames.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "core/error.hpp"
#include "core/table.hpp"

namespace datacheck {
namespace {

namespace fs = std::filesystem;

constexpr int kDescLevels = 3;

}  // namespace

// Sets process-wide state, so it has to run before the records whose texts should be converted are
// read. A language file that can not be opened is passed over, and the conversion hook is
// installed all the same.
void useLanguageOf(const std::string& configDir) {
  std::ifstream in(configDir + "/language/zh_cn.json", std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    app::Localization::LoadLanguageText(text.str(), configDir + "/language/zh_cn.json");
  }
  app::Serialize::stringConvertFunc = [](const core::Value& v) { return app::Localization::DoApplyLanguageObject(v); };
}

namespace {

// The record ids of a family folder, ascending; a name that is no id is a
// problem.
bool recordIds(const fs::path& folder, std::vector<int>& ids, std::ostream& err) {
  // The names are sorted as text first because directory order is unspecified; with several bad
  // names, the one reported is then the same on each run.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != "schema.json") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // Fewer than ten characters keeps the id at 999999999 or below, which fits an int, so the stoi
    // further down can not overflow.
    const bool digits = !name.empty() && name.size() < 10 &&
                        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
      err << (folder / name).string() << ": a skill record's file is named by its id\n";
      return false;
    }
    ids.push_back(std::stoi(name));
  }
  // Text order puts "10" before "9", hence a second sort by number.
  std::sort(ids.begin(), ids.end());
  return true;
}

// Continuation lines of a description under its first.
std::string indented(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out += "        ";
  }
  return out;
}

// The three descriptions are filled before anything is printed, so a formula that throws at level
// 3 leaves no half-printed skill on out.
bool printSkill(const skill::SkillTmpl& s, std::ostream& out, std::ostream& err) {
  std::vector<std::string> descs;
  for (int lv = 1; lv <= kDescLevels; ++lv) {
    auto params = core::Table::map({{core::Value("lv"), core::Value(lv)}});
    try {
      descs.push_back(app::ViewUtil::ApplyDesc(s.desc, *params));
    } catch (const core::ScriptError& e) {
      err << skill::skillFileName(s.id) << ": desc: " << e.what() << "\n";
      return false;
    }
  }
  out << s.id << "\t" << s.type << "\t" << skill::schoolName(s.school) << "\t" << s.name << "\n";
  for (int lv = 1; lv <= kDescLevels; ++lv) out << "  lv" << lv << ": " << indented(descs[lv - 1]) << "\n";
  return true;
}

// Both tables are read before the loop looks at the first. Errors of the first table end the check
// before those of the second are printed.
bool checkAcademy(const app::FileReader& reader, std::ostream& out, std::ostream& err) {
  for (const skill::AcademyTable& t : {skill::readHeroToSkillExp(reader), skill::readHeroToSkillResearch(reader)}) {
    for (const std::string& e : t.errors) err << e << "\n";
    if (!t.errors.empty()) return false;
  }
  out << "academy: " << skill::readHeroToSkillExp(reader).rows.size() << " herotoskillexp rows, "
      << skill::readHeroToSkillResearch(reader).rows.size() << " herotoskillresearch rows\n";
  return true;
}

}  // namespace

int checkSkills(const std::string& configDir, std::ostream& out, std::ostream& err) {
  if (!fs::is_directory(configDir)) {
    err << "datacheck: " << configDir << " is not a folder\n";
    return 2;
  }
  useLanguageOf(configDir);
  const app::FileReader reader = app::configFolderReader(configDir);
  std::vector<int> ids;
  const fs::path folder = fs::path(configDir) / "skills";
  // A config folder without skills is no failure: ids stays empty, the academy tables are still
  // checked and the last line says 0 records.
  if (fs::is_directory(folder) && !recordIds(folder, ids, err)) return 1;
  skill::SkillTemplates templates({reader, true});
  for (int id : ids) {
    skill::SkillRead r = templates.read(id);
    for (const std::string& e : r.errors) err << e << "\n";
    if (r.missing) err << "can't find skill template id:" << id << "\n";
    // A template that came with errors fails as well, and its errors are already on err by now.
    // printSkill comes last in the condition because it dereferences the template.
    if (!r.tmpl || !r.errors.empty() || !printSkill(*r.tmpl, out, err)) return 1;
  }
  if (!checkAcademy(reader, out, err)) return 1;
  out << ids.size() << " skill records loaded\n";
  return 0;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Handled ahead of the others because it takes one argument more. "effects" with three further
  // arguments misses this test and gets the usage line below. With none, the id list is
  // config/../tests/fixtures/battledata/effect_ids.txt.
  if (!args.empty() && args[0] == "effects" && args.size() <= 3) {
    const std::string config = args.size() >= 2 ? args[1] : "config";
    return checkEffects(config, args.size() == 3 ? args[2] : config + "/../tests/fixtures/battledata/effect_ids.txt",
                        out, err);
  }
  if (args.empty() || (args[0] != "skills" && args[0] != "combat" && args[0] != "guides") || args.size() > 2) {
    err << "usage: datacheck skills|combat|guides [CONFIG_DIR] | effects [CONFIG_DIR [ID_LIST]]\n";
    return 2;
  }
  if (args[0] == "guides") return checkGuides(args.size() == 2 ? args[1] : "config", out, err);
  if (args[0] == "combat") return checkCombat(args.size() == 2 ? args[1] : "config", out, err);
  return checkSkills(args.size() == 2 ? args[1] : "config", out, err);
}

}  // namespace datacheck
