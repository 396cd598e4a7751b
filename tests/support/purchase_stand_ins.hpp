#pragma once
// What the purchase dialogs reach: the real shop, item, hero and drop
// models over a test's own templates (PurchaseFiles), and stand-ins for
// what they reach by layout tag:
//   - rowInitialisers(): "dropListH" and "costListH" put an autoUpdate on
//     their node that keeps the list it was given (rowList), and
//     "btCloseSecond" closes the dialog the button lies in.
// Header-only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/support/stand_ins.hpp"

namespace testsupport {

// The templates a test gives the real shop, item and hero models: a name
// under the shop-item, item or hero template folder reads only from files
// (missing when absent), every other table is the game's. Each model keeps
// what it read, so a test gives each template once, under its own id.
struct PurchaseFiles {
  std::map<std::string, std::string> files;

  void shopItem(double id, std::string text) {
    files[shop::ShopManager::kItemFolder + core::formatNumber(id)] = std::move(text);
  }
  void item(double id, std::string text) { files["config/item/" + core::formatNumber(id)] = std::move(text); }
  void hero(double id, std::string text) {
    files[std::string(hero::HeroManager::kTemplateFolder) + core::formatNumber(id)] = std::move(text);
  }
  app::FileReader reader() {
    return [this, game = app::configFolderReader(GAME_SOURCE_DIR "/config")](
               std::string_view name) -> std::optional<std::string> {
      if (auto it = files.find(std::string(name)); it != files.end()) return it->second;
      for (std::string_view own : {std::string_view(shop::ShopManager::kItemFolder), std::string_view("config/item/"),
                                   std::string_view(hero::HeroManager::kTemplateFolder)})
        if (name.starts_with(own)) return std::nullopt;
      return game(name);
    };
  }
  // The shop, item, hero and drop models over these files.
  void registerModels(StandIns& standIns) {
    standIns
        .manager(shop::ShopManager::kKey,
                 [this](app::MyApp& app, const std::string& key) {
                   shop::ShopManager::Options o;
                   o.reader = reader();
                   return core::Ref<app::ManagerBase>(new shop::ShopManager(app, key, std::move(o)));
                 })
        .manager(item::ItemManager::kKey,
                 [this](app::MyApp& app, const std::string& key) {
                   item::ItemManager::Options o;
                   o.reader = reader();
                   return core::Ref<app::ManagerBase>(new item::ItemManager(app, key, std::move(o)));
                 })
        .manager(hero::HeroManager::kKey, [this](app::MyApp& app, const std::string& key) {
          hero::HeroManager::Options o;
          o.reader = reader();
          return core::Ref<app::ManagerBase>(new hero::HeroManager(app, key, std::move(o)));
        });
    drop::registerDropModels();
  }
};

// The list a row stand-in was last filled with.
inline core::Value rowList(engine::Node& row) { return app::ViewUtil::BoundField(row, "rowList"); }

inline void rowInitialisers() {
  for (const char* tag : {"dropListH", "costListH"})
    app::ViewUtil::RegisterSpecialInit(tag, [](engine::Node&, engine::Node& node, const std::string&) {
      engine::Node* row = &node;
      app::ViewUtil::SetBoundField(node, "autoUpdate", core::Value(core::function([row](core::Args a) {
                                     app::ViewUtil::SetBoundField(*row, "rowList", core::arg(a, 0));
                                   })));
      return core::Value(core::Ref<engine::Node>(&node));
    });
  app::ViewUtil::RegisterSpecialInit("btCloseSecond", [](engine::Node& target, engine::Node& node, const std::string&) {
    if (auto* b = dynamic_cast<engine::ui::Widget*>(&node)) {
      engine::Node* view = &target;
      b->addClickEventListener(
          [view](engine::ui::Widget*) { app::SecondaryView::CloseSecondaryView(view->getParent(), view); });
    }
    return core::Value(core::Ref<engine::Node>(&node));
  });
}

}  // namespace testsupport
