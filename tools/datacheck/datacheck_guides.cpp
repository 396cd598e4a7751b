// datacheck guides: every guide file reads (its functions compiled) and
// every step carries what the step view needs to show it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/scripthosts.hpp"
#include "app/controls/common/serialize.hpp"
#include "core/table.hpp"
#include "tools/datacheck/datacheck.hpp"

namespace datacheck {
namespace {

namespace fs = std::filesystem;

// A value that is not a table gives false before asTable is reached, so isPair and isBox can be
// handed an absent field directly.
bool isNumberField(const core::Value& t, const char* name) { return t.isTable() && t.asTable().get(name).isNumber(); }
bool isPair(const core::Value& v) { return isNumberField(v, "x") && isNumberField(v, "y"); }
bool isBox(const core::Value& v) { return isPair(v) && isNumberField(v, "width") && isNumberField(v, "height"); }

// The problems of one step, each prefixed by where.
void checkStep(const std::string& view, const core::Value& step, const std::string& where,
               std::vector<std::string>& problems) {
  // Each call adds one line and goes on, so a single step can yield several problems.
  auto problem = [&](const std::string& what) { problems.push_back(where + ": " + what); };
  if (!step.isTable()) {
    problem("a step is a table");
    return;
  }
  const core::Table& s = step.asTable();
  // In this view a step whose target has numeric x and y is accepted here, and none of the checks
  // below run for it. A step without such a target is held to the ordinary rules.
  if (view == "worldmap.mapscene" && isPair(s.get("target"))) return;
  const core::Value filter = s.get("filter");
  if (!filter.isNil() && !filter.isCallable() && !filter.isTable()) problem("filter is a function or a filter table");
  const core::Value sub = s.get("subView");
  if (!sub.isNil() && !sub.isCallable()) problem("subView is a function");
  const core::Value direction = s.get("direction");
  const std::string_view d = direction.textOr("");
  // An absent direction passes; one that is present must match one of the four words exactly, so
  // "up" is reported.
  if (!direction.isNil() && d != "UP" && d != "DOWN" && d != "LEFT" && d != "RIGHT")
    problem("direction is UP, DOWN, LEFT or RIGHT");
  if (!isBox(s.get("touchArea"))) problem("no touchArea {x, y, width, height}");
  // A custom layout places nothing itself; a custom view reads its own.
  if (s.get("csb").isText()) return;
  if (!isPair(s.get("acPot"))) problem("no acPot {x, y}");
  if (!isBox(s.get("rect"))) problem("no rect {x, y, width, height}");
}

}  // namespace

int checkGuides(const std::string& configDir, std::ostream& out, std::ostream& err) {
  if (!fs::is_directory(configDir)) {
    err << "datacheck: " << configDir << " is not a folder\n";
    return 2;
  }
  useLanguageOf(configDir);
  // Step filters name what the client binds (AppStatic, its modules).
  app::registerScriptHosts();
  // A missing guides folder is no problem: names stays empty, the summary counts 0 files and the
  // status is 0.
  const fs::path folder = fs::path(configDir) / "guides";
  std::vector<std::string> names;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != "schema.json") names.push_back(entry.path().filename().string());
  // Directory iteration has no set order; sorting keeps the output the same from run to run.
  std::sort(names.begin(), names.end());
  std::vector<std::string> problems;
  for (const std::string& name : names) {
    const std::string where = "config/guides/" + name;
    std::ifstream in(folder / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    core::Decoded<core::Value> read = app::Serialize::decode(text.str(), where);
    if (!read) {
      // A file that does not decode costs one line and the loop moves on, so one run covers the
      // remaining files too.
      problems.push_back(read.errorText());
      continue;
    }
    const core::Value& file = read.value();
    if (!file.isTable()) {
      problems.push_back(where + ": a guide file is a table of view names");
      continue;
    }
    // A return inside this callback skips one entry only; the other views of the file are still
    // checked.
    file.asTable().forEach([&](const core::Value& key, const core::Value& entry) {
      if (!key.isText()) {
        problems.push_back(where + ": keys are view names");
        return;
      }
      const std::string view(key.asText());
      // A view holds either one step or a list counted from 1. A table with nothing at 1 is taken
      // as the step itself, so an empty table is checked as a step and reported for its missing
      // fields.
      if (entry.isTable() && entry.asTable().get(1.0).isNil()) {
        checkStep(view, entry, where + ": " + view, problems);
        return;
      }
      // The list ends at the first nil: three steps are labelled view[1] to view[3].
      for (double i = 1; entry.isTable() && !entry.asTable().get(i).isNil(); ++i)
        checkStep(view, entry.asTable().get(i), where + ": " + view + "[" + std::to_string(static_cast<int>(i)) + "]",
                  problems);
    });
  }
  for (const std::string& p : problems) out << p << "\n";
  // The file count includes files that failed to decode.
  out << names.size() << " guide files checked, " << problems.size() << " problems\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace datacheck
