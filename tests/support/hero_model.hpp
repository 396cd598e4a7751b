#pragma once
// The real hero model for tests that need a hero's attributes but not its
// templates: every template id reads as the one given text (its tmplid
// set), every other table is the game's.

#include <optional>
#include <string>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/hero/heromanager.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace testsupport {

// fields: the template's fields in the table-file language, without braces
// ("quality = 1, soldiers = 100").
inline app::ModuleCatalog::ManagerFactory heroModelWithTemplate(std::string fields) {
  return [fields = std::move(fields)](app::MyApp& app, const std::string& key) {
    hero::HeroManager::Options o;
    o.reader = [fields, game = app::configFolderReader(GAME_SOURCE_DIR "/config")](
                   std::string_view name) -> std::optional<std::string> {
      const std::string_view folder = hero::HeroManager::kTemplateFolder;
      if (name.starts_with(folder)) return "{tmplid = " + std::string(name.substr(folder.size())) + ", " + fields + "}";
      return game(name);
    };
    return core::Ref<app::ManagerBase>(new hero::HeroManager(app, key, std::move(o)));
  };
}

}  // namespace testsupport
