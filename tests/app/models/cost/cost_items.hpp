#pragma once
// The real item manager over a few item templates given by id, for the
// cost tests: {id = ..., name = ..., icon = ...}; an id not listed has no
// template. Every other file is the game's.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/item/itemmanager.hpp"
#include "core/format.hpp"

namespace costtest {

struct ItemRow {
  std::string name;
  std::string icon;
};

inline std::map<double, ItemRow> itemRows;

inline core::Ref<app::ManagerBase> makeItems(app::MyApp& app, const std::string& key) {
  item::ItemManager::Options o;
  o.reader = [](std::string_view name) -> std::optional<std::string> {
    for (const auto& [id, row] : itemRows)
      if (name == "config/item/" + core::formatNumber(id))
        return "{id = " + core::formatNumber(id) + ", name = \"" + row.name + "\", icon = \"" + row.icon + "\"}";
    if (name.starts_with("config/item/")) return std::nullopt;
    return app::gameFileReader()(name);
  };
  return core::Ref<app::ManagerBase>(new item::ItemManager(app, key, std::move(o)));
}

}  // namespace costtest
