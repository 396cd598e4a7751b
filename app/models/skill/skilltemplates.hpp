#pragma once
// Loads the skill templates "config/skills/<id>" and keeps them by id for
// the life of the app: reads the table file (texts translated), puts the
// projectile record "config/projectiles/<id>" in place of the projectile id
// and compiles every formula text. In the editor build every request reads
// the file afresh and nothing is kept, so edits show at once.
//
// A skill of a kind a battle uses (not passive, school or attribute) is
// refused, by its file's name, when it lacks the "range" or the "usage" a
// battle reads for it.
//
// Battles on several threads ask at once: lookups and first loads may run
// together, and a stored template never changes. Two first loads of one id
// racing each other both give the one that was stored.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/skill/skilltmpl.hpp"

namespace skill {

// What one read of a template gave.
struct SkillRead {
  core::Ref<const SkillTmpl> tmpl;  // null when the record did not load
  // No file, an empty one, or one that does not read as a table: the skill
  // counts as missing.
  bool missing = false;
  // Lines for the error log, each naming its file (and line or key): a
  // file that does not parse, a formula that does not compile.
  std::vector<std::string> errors;
};

class SkillTemplates {
 public:
  struct Options {
    app::FileReader reader;  // the game's files when empty
    bool editor = false;     // the editor build: no cache
  };

  SkillTemplates();
  explicit SkillTemplates(Options options);

  // The template, or null: a skill that is missing logs "can't find skill
  // template id:<id>", and one that does not load logs why. Only loaded
  // templates are kept, so a failed id is read again next time.
  core::Ref<const SkillTmpl> get(int id);
  // Reads the template afresh, keeping nothing; only the data kit logs, the
  // place where a file does not read.
  SkillRead read(int id) const;

  // Ids held now, ascending.
  std::vector<int> cachedIds() const;

 private:
  Options options_;
  mutable std::mutex mutex_;
  std::map<int, core::Ref<const SkillTmpl>> cache_;
};

// The game name of a skill's and of a projectile's table file.
std::string skillFileName(int id);
std::string projectileFileName(int id);

}  // namespace skill
