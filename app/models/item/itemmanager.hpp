#pragma once
// The item manager ("item.itemmanager"): the one place that knows what a
// bag entry is. It keeps the templates of items, equipment pieces, sets,
// extra attributes, charts and reroll costs (each read on first request
// and kept; a miss is not kept), holds the item-source table (where an item
// comes from, and the way there), draws an item or piece into widgets and
// writes an equipment attribute as rich text.
//
// Item and equipment templates share one id space: readers try the item
// template first. Templates are game data and outlive player changes. The
// player's bag is the player-data mirror's ("item", "equip", ...); the
// skill manager ("skill.skillmanager") and the tutorial engine
// ("guide.guidemgr", in source checks) are reached by key, the quest
// manager (running a source's goto) by type. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}

namespace item {

// A template family's options: a file is named only by a whole id in int
// range; any other id gives nothing without a read.
inline app::RecordFamily::Options wholeIds(app::FileReader reader) {
  app::RecordFamily::Options options = app::RecordFamily::over(std::move(reader));
  options.wholeIdsOnly = true;
  return options;
}

class ItemManager : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "item.itemmanager";
  static constexpr const char* kSourceFile = "config/itemsource/source";
  static constexpr const char* kRandExAttrFile = "config/equip/randexattr";

  // Item types.
  static constexpr int Tp_Normal = 1;
  static constexpr int Tp_Skill = 2;
  static constexpr int Tp_Treasure = 3;
  static constexpr int Tp_EquipChart = 4;
  // Chest sub-types.
  struct TreasureSubTypeDef {
    static constexpr int ItemType_General = 1;
    static constexpr int ItemType_Choose = 2;
  };

  struct Options {
    app::FileReader reader;  // the game's files when empty
    // The magic number of a skill level for descriptions; 0 when empty.
    std::function<double(double level)> magicNumber;
  };

  ItemManager(app::MyApp& app, std::string key);
  ItemManager(app::MyApp& app, std::string key, Options options);

  // Reads the item-source table (a missing or empty one is logged).
  void init() override;

  // Virtual, as the source rows: a test of the tooltips gives its own items.
  virtual core::Value GetItemTemplate(double id) { return items_.get(id); }
  // Virtual, as the set and extra-attribute templates: a test of the battle
  // teams gives its own equipment.
  virtual core::Value GetEquipTemplate(double id) { return equips_.get(id); }
  virtual core::Value GetEquipSympTemplate(double id) { return symps_.get(id); }
  virtual core::Value GetEquipExAttrTemplate(double id) { return exAttrs_.get(id); }
  core::Value GetEquipChartTemplate(double id) { return charts_.get(id); }
  // The reroll cost row of that grade; the file is read whole once.
  core::Value GetEquipRandExAttrTemplate(double grade);
  // The item-source row, or nothing.
  virtual core::Value GetSourceGotoTemplate(double id) const;

  // The item template, else the equipment template, else nothing.
  core::Value itemOrEquipTemplate(double id);

  // Draws the item or piece: icon "item/<icon>" loaded at once, the amount
  // as written, the name, the quality colour over the quality node and its
  // children. Every widget may be null. No template: logs "can't find item
  // tmpl <id>" and draws nothing.
  void SetItemInfo(double tmplId, const core::Value& amount, engine::Node* icon, engine::ui::Text* amountLabel,
                   engine::ui::Text* nameLabel, engine::Node* quality);

  // One text for attribute types 1 to 4, two for a skill (type 10: the
  // skill line and its description at that level), none for other types.
  std::vector<std::string> GetEquipAttrTypeDescHtml(double type, double param, double value);

  // The go-to of an item source, as the item tooltip's button runs it: the
  // row's check first (a text it gives is a bad-news toast and ends it),
  // then the row's goto list through the quest manager. False when nothing
  // ran (no row, no goto, refused by the check).
  bool gotoSource(double sourceId);

  // Whether any "item" record's template is a skill book.
  bool HaveSkillBook();
  // Always false: the bag's new marks are drawn per cell.
  bool HaveItemNew() const { return false; }

  const std::map<double, core::Value>& sources() const { return sources_; }

  std::string_view typeName() const override { return "ItemManager"; }
  // The members data may use: itemmanager_binding.cpp.
  CORE_BOUND_MEMBERS(ItemManager, ManagerBase)

 private:
  void readSources();

  app::FileReader reader_;
  std::function<double(double)> magicNumber_;
  app::RecordFamily items_, equips_, symps_, exAttrs_, charts_;
  std::optional<std::map<double, core::Value>> randExAttr_;
  std::map<double, core::Value> sources_;
};

// The one line that makes getManager("item.itemmanager") find it.
void registerItemManager();

}  // namespace item
