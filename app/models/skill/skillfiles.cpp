/*
 * Supplies two interchangeable readers that turn a game file name into its text, one over the
 * engine's search paths, one over a plain folder.
 */
#include "app/models/skill/skillfiles.hpp"

#include <fstream>
#include <sstream>

#include "engine/file_utils.hpp"

namespace skill {

FileReader gameFileReader() {
  return [](std::string_view name) { return engine::FileUtils::instance().getStringFromFile(name); };
}

FileReader configFolderReader(std::string configDir) {
  // The reader owns its copy of dir and so may outlive this call. With dir "data",
  // "config/skills/110" opens data/skills/110.
  return [dir = std::move(configDir)](std::string_view name) -> std::optional<std::string> {
    constexpr std::string_view kPrefix = "config/";
    if (!name.starts_with(kPrefix)) return std::nullopt;
    std::ifstream in(dir + "/" + std::string(name.substr(kPrefix.size())), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
}

}  // namespace skill
