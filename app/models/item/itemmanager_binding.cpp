// What data may reach of the item manager by name: the template lookups,
// the source table and its go-to, the drawing of an item, the attribute
// texts and the item-type constants. Templates go out as the cached tables
// themselves; an id that is not a number gives nothing.

#include <string>

#include "app/models/item/itemmanager.hpp"
#include "core/table.hpp"
#include "engine/node.hpp"
#include "engine/ui/text.hpp"

namespace item {

namespace {

using IM = ItemManager;
using Lookup = core::Value (IM::*)(double);

// A node argument, or null for nothing and for a value of another kind.
template <class T>
T* nodeAt(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isHost() ? dynamic_cast<T*>(&v.asHost()) : nullptr;
}

// A template lookup by a number; other kinds of id give nothing.
template <Lookup lookup>
core::Value byId(IM& m, core::Args a) {
  const core::Value& id = core::arg(a, 0);
  return id.isNumber() ? (m.*lookup)(id.asNumber()) : core::Value();
}

core::Value numberArg(core::Args a, std::size_t i, const char* method) {
  return core::Value(core::argAs<double>(a, i, method));
}

core::Value sourcesValue(const IM& m) {
  auto t = core::Table::make();
  for (const auto& [id, row] : m.sources()) t->set(core::Value(id), row);
  return core::Value(t);
}

const core::MemberTable<IM>& members() {
  static const auto table = [] {
    core::MemberTable<IM> t;
    t.field("Tp_Normal", [](IM&) { return core::Value(IM::Tp_Normal); })
        .field("Tp_Skill", [](IM&) { return core::Value(IM::Tp_Skill); })
        .field("Tp_Treasure", [](IM&) { return core::Value(IM::Tp_Treasure); })
        .field("Tp_EquipChart", [](IM&) { return core::Value(IM::Tp_EquipChart); })
        .field("TreasureSubTypeDef",
               [](IM&) {
                 return core::Value(core::Table::map(
                     {{core::Value("ItemType_General"), core::Value(IM::TreasureSubTypeDef::ItemType_General)},
                      {core::Value("ItemType_Choose"), core::Value(IM::TreasureSubTypeDef::ItemType_Choose)}}));
               })
        .field("m_tSourceGoto", [](IM& m) { return sourcesValue(m); })
        .method("GetItemTemplate", byId<&IM::GetItemTemplate>)
        .method("GetEquipTemplate", byId<&IM::GetEquipTemplate>)
        .method("GetEquipSympTemplate", byId<&IM::GetEquipSympTemplate>)
        .method("GetEquipExAttrTemplate", byId<&IM::GetEquipExAttrTemplate>)
        .method("GetEquipChartTemplate", byId<&IM::GetEquipChartTemplate>)
        .method("GetEquipRandExAttrTemplate", byId<&IM::GetEquipRandExAttrTemplate>)
        .method("GetSourceGotoTemplate",
                [](IM& m, core::Args a) {
                  const core::Value& id = core::arg(a, 0);
                  return id.isNumber() ? m.GetSourceGotoTemplate(id.asNumber()) : core::Value();
                })
        .method("SetItemInfo",
                [](IM& m, core::Args a) {
                  m.SetItemInfo(core::argAs<double>(a, 0, "SetItemInfo"), core::arg(a, 1), nodeAt<engine::Node>(a, 2),
                                nodeAt<engine::ui::Text>(a, 3), nodeAt<engine::ui::Text>(a, 4),
                                nodeAt<engine::Node>(a, 5));
                  return core::Value();
                })
        // Types 1 to 4 give the text; a skill (10) the list of its two
        // texts; other types nothing.
        .method("GetEquipAttrTypeDescHtml",
                [](IM& m, core::Args a) {
                  const char* name = "GetEquipAttrTypeDescHtml";
                  auto texts =
                      m.GetEquipAttrTypeDescHtml(numberArg(a, 0, name).asNumber(), numberArg(a, 1, name).asNumber(),
                                                 numberArg(a, 2, name).asNumber());
                  if (texts.empty()) return core::Value();
                  if (texts.size() == 1) return core::Value(texts[0]);
                  auto list = core::Table::make();
                  for (const std::string& s : texts) list->push(core::Value(s));
                  return core::Value(list);
                })
        .method("gotoSource", &IM::gotoSource)
        .method("HaveSkillBook", &IM::HaveSkillBook)
        .method("HaveItemNew", &IM::HaveItemNew);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<ItemManager>& ItemManager::memberTable() { return members(); }

}  // namespace item
