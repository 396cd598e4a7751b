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
//
//   datacheck combat [CONFIG_DIR]
//
// loads every skill record and enemy team record, and every buff effect
// and trigger record they reach (effect lists, placed triggers), formulas
// compiled under the battle's rules; prints one line per record that does
// not load, dangling id or formula that does not compile, then
// "N records checked, M problems".

//   datacheck effects [CONFIG_DIR [ID_LIST]]
//
// the census of the buff effect records of ids 10 to 356342 against the
// hand-written id list (default tests/fixtures/battledata/effect_ids.txt
// beside CONFIG_DIR): ids per family, kinds, groups, animations, the
// triggers named; every listed record loaded; a gap, a surplus file, an id
// in two lists or a dangling trigger or effect is a problem (status 1).

//   datacheck guides [CONFIG_DIR]
//
// reads every guide file of CONFIG_DIR/guides, functions compiled, and
// names each step that lacks what the step view needs (acPot, rect and
// touchArea; touchArea alone with a custom layout; a world-map target
// instead) or gives a direction other than the four; then
// "N guide files checked, M problems".

#include <iosfwd>
#include <string>
#include <vector>

namespace datacheck {

// Exit status: 0 every record loaded, 1 a record did not (named on err),
// 2 bad usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The skills subcommand over one config folder.
int checkSkills(const std::string& configDir, std::ostream& out, std::ostream& err);
// The combat subcommand: 0 no problem, 1 problems (listed on out).
int checkCombat(const std::string& configDir, std::ostream& out, std::ostream& err);

// The effects subcommand: 0 no problem, 1 problems (listed on out), 2 an
// unreadable id list.
int checkEffects(const std::string& configDir, const std::string& idList, std::ostream& out, std::ostream& err);

// The guides subcommand: 0 no problem, 1 problems (listed on out).
int checkGuides(const std::string& configDir, std::ostream& out, std::ostream& err);

// Texts read from here on pass the language file of the config folder, as
// in the game.
void useLanguageOf(const std::string& configDir);

}  // namespace datacheck
