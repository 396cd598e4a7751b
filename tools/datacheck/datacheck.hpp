#pragma once
// The content checker: loads a family of records the way the game does and
// says what it read, stopping at the first record that does not load. One
// subcommand per family:
//
//   datacheck skills [CONFIG_DIR]
//
// loads every record of CONFIG_DIR/skills (default "config") through the
// skill loader, projectile and formulas included, prints its id, type,
// school name, name and description filled for levels 1 to 3, then reads
// the two academy tables.

#include <iosfwd>
#include <string>
#include <vector>

namespace datacheck {

// Exit status: 0 every record loaded, 1 a record did not (named on err),
// 2 bad usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The skills subcommand over one config folder.
int checkSkills(const std::string& configDir, std::ostream& out, std::ostream& err);

}  // namespace datacheck
