#pragma once
// The shop windows' app: the equipment views' app with the shop manager
// reading the test's files first (files_, set before the manager is made)
// and the game's config after, the shop views, the shipped record schema,
// records written by field name, the server's one-text answers and seconds
// passing on both clocks.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/shop/registration.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/equip/equip_fixture.hpp"

namespace shoptest {

using core::Value;

class ShopViews : public equiptest::EquipFixture {
 protected:
  void SetUp() override {
    EquipFixture::SetUp();
    const auto reader = [this, game = app::configFolderReader(GAME_SOURCE_DIR "/config")](
                            std::string_view name) -> std::optional<std::string> {
      auto it = files_.find(std::string(name));
      if (it != files_.end()) return it->second;
      return game(name);
    };
    app::ModuleCatalog::instance().addManager(
        std::string("app.models.") + shop::ShopManager::kKey, [reader](app::MyApp& app, const std::string& key) {
          shop::ShopManager::Options o;
          o.reader = reader;
          return core::Ref<app::ManagerBase>(new shop::ShopManager(app, key, std::move(o)));
        });
    shop::registerShopViews();
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/config/datastruct/structs.json");
    std::ostringstream s;
    s << in.rdbuf();
    data().setDataStruct(native::playerdata::parseSchema(s.str(), "structs.json"));
    data().resetData();
  }
  void row(const std::string& t, double id, std::map<std::string, Value> fields) {
    std::vector<Value> values;
    for (const auto& f : data().m_tDataStruct.at(t)->fields) {
      auto it = fields.find(f.name);
      const bool text = f.type == native::playerdata::FieldType::String;
      values.push_back(it != fields.end() ? it->second : text ? Value("") : Value(0));
    }
    sync(t, {{id, values}});
  }
  void answer(int number, const std::string& error) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    m->WriteString(error);
    wire.serverSends(m);
  }
  void passSeconds(int n) {
    for (int i = 0; i < n; ++i) {
      now_ += 1;
      frames(1, 1.01f);
    }
  }
  std::map<std::string, std::string> files_;
};

}  // namespace shoptest
