#pragma once
// Where the skill feature's table files come from: the engine's file
// search paths in the game, a folder standing for "config/" in the content
// checker and the tests.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skill {

// Gives a file's text by its game name ("config/skills/110"), or nothing
// when there is no such file. Called from any thread that loads skills.
using FileReader = std::function<std::optional<std::string>(std::string_view name)>;

// The engine's file utilities (search paths, read cache).
FileReader gameFileReader();
// Names "config/<rest>" read from configDir/<rest>; other names are missing.
FileReader configFolderReader(std::string configDir);

}  // namespace skill
