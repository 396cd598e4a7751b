#pragma once
// The quest fixtures' templates (tests/fixtures/task/config/tasks/): a main
// chain 101 -> 102 -> 103 with currency, item and type-8 rewards, a side
// chain 201 -> 202 (201 without go-to), the aims quest 1500 and a prevId
// loop 301 <-> 302.

#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/task/taskrules.hpp"

namespace tasktest {

inline std::string fixtureConfig() { return std::string(GAME_FIXTURES_DIR) + "/task/config"; }

inline app::FileReader fixtureReader() { return app::configFolderReader(fixtureConfig()); }

// Templates by id over the fixture files.
struct Templates {
  app::RecordFamily family{"config/tasks/", fixtureReader()};
  task::TmplLookup lookup() {
    return [this](double id) { return family.get(id); };
  }
};

}  // namespace tasktest
