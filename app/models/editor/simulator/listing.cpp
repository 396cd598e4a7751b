/*
 * Turns a folder listing into record ids by dropping names that have an extension and reading each
 * remaining name, in full, as a number.
 */
#include "app/models/editor/simulator/listing.hpp"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/error.hpp"
#include "native/filemanager.hpp"

namespace editor {

std::string getExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext;
  // The run ends at the first character that is no letter or digit, so "a.b-c" gives "b". The cast
  // is needed because isalnum is undefined for negative char values.
  for (std::size_t i = dot + 1; i < path.size() && std::isalnum(static_cast<unsigned char>(path[i])); ++i)
    ext += path[i];
  return ext;
}

std::string getFileName(const std::string& path) {
  std::string name = path;
  if (const std::size_t b = name.rfind('\\'); b != std::string::npos) name = name.substr(b + 1);
  if (const std::size_t s = name.rfind('/'); s != std::string::npos) name = name.substr(s + 1);
  return name;
}

std::vector<double> recordIds(const std::string& folder, bool skipNonNumber) {
  // The folder's own entries: listed with its closing "/".
  const std::string listed = folder.ends_with("/") ? folder : folder + "/";
  std::vector<double> ids;
  for (const std::string& path : native::FileManager::GetFileNamesInPath(listed)) {
    if (!getExtension(getFileName(path)).empty()) continue;
    const std::string name = getFileName(path);
    double id = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name has to be consumed: "12" gives 12, while "12a" stops at the "a" and counts as
    // no number. "inf" does parse, so isfinite is what turns it away.
    if (name.empty() || ec != std::errc() || end != name.data() + name.size() || !std::isfinite(id)) {
      if (skipNonNumber) continue;
      core::raise("record file " + path + " is not named by a number");
    }
    ids.push_back(id);
  }
  return ids;
}

}  // namespace editor
