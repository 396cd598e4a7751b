/*
 * Writes the editor's files through the file service and turns its failures into script errors.
 * replaceFolder fills a new folder beside the old one and swaps it in last; reportRepeatedIds only
 * reads a list and reports what it finds.
 */
#include "app/models/editor/recordfiles.hpp"

#include <map>

#include "app/models/editor/propvalue.hpp"
#include "core/error.hpp"

namespace editor {

void writeTextFile(const native::FileManager& files, const std::string& path, const std::string& text) {
  std::string error;
  if (!files.WriteStringToFile(path, text, &error)) core::raise(error.empty() ? "can not write " + path : error);
}

void replaceFolder(const native::FileManager& files, const std::string& target,
                   const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string error;
  // "effects/" gives "effects.new/". That folder is cleared first, as files left in it by a failed
  // export would be swapped in with the new ones.
  const std::string fresh = target.substr(0, target.size() - 1) + ".new/";
  if (!files.RemoveDirectory(fresh, &error)) core::raise(error);
  if (entries.empty()) {
    if (!files.RemoveDirectory(target, &error)) core::raise(error);
    return;
  }
  for (const auto& [name, text] : entries) writeTextFile(files, fresh + name, text);
  if (!files.ReplaceDirectory(fresh, target, &error)) core::raise(error);
}

void reportRepeatedIds(const std::string& kindName, const core::Table& list, std::string_view keyField) {
  std::map<double, std::vector<std::size_t>> at;
  std::vector<double> order;
  for (std::size_t i = 1; list.has(static_cast<double>(i)); ++i) {
    const core::Value r = list.get(static_cast<double>(i));
    const core::Value id = r.isTable() ? r.asTable().get(keyField) : core::Value();
    if (!id.isNumber()) continue;
    auto& places = at[id.asNumber()];
    // True at an id's second place, so a repeated id enters order once: for the ids 7, 5, 7, 7 the
    // third record adds it, the fourth does not, and the places read "1, 3 and 4".
    if (places.size() == 1) order.push_back(id.asNumber());
    places.push_back(i);
  }
  if (order.empty()) return;
  std::string text;
  for (double id : order) {
    std::string places;
    const std::vector<std::size_t>& p = at[id];
    for (std::size_t k = 0; k < p.size(); ++k)
      places += (k == 0 ? "" : k + 1 == p.size() ? " and " : ", ") + std::to_string(p[k]);
    text += (text.empty() ? "" : "; ") + ("the " + kindName + " records " + places + " share the id " + idText(id));
  }
  core::reportError(text + ": each id exports one file, the last record's; give each record an id of its own");
}

}  // namespace editor
