#pragma once
// Stand-ins for what the purchase dialogs reach by key or by layout tag,
// each doing exactly its service line:
//   - ShopStandIn ("shop.shopmgr"): GetShopItemTmplate (from `shopTmpls`);
//   - ItemInfoStandIn ("item.itemmanager"): GetItemTemplate (from `items`)
//     and SetItemInfo (icon "item/" + icon, name, quality colour);
//   - HeroStandIn ("hero.heromanager"): GetHeroTemplate (from `heroes`);
//   - SoulDropStandIn ("drop.dropmanager"): SetDrop of a hero soul (head
//     "head/" + icon, name "{1}(魂)");
//   - rowInitialisers(): "dropListH" and "costListH" put an autoUpdate on
//     their node that keeps the list it was given (rowList), and
//     "btCloseSecond" closes the dialog the button lies in.
// Header-only.

#include <map>
#include <string>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/managerbase.hpp"

namespace testsupport {

struct PurchaseWorld {
  std::map<double, core::Value> shopTmpls, items, heroes;
  static PurchaseWorld& get() {
    static PurchaseWorld w;
    return w;
  }
  void clear() { *this = PurchaseWorld(); }
  static core::Value find(const std::map<double, core::Value>& m, const core::Value& id) {
    auto it = m.find(id.numberOr(-1));
    return it == m.end() ? core::Value() : it->second;
  }
};

inline engine::Node* nodeArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

class ShopStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "ShopStandIn"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "GetShopItemTmplate") return PurchaseWorld::find(PurchaseWorld::get().shopTmpls, core::arg(args, 0));
    return ManagerBase::call(method, args);
  }
};

class ItemInfoStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "ItemInfoStandIn"; }
  core::Value call(std::string_view method, core::Args args) override {
    const core::Value tmpl = PurchaseWorld::find(PurchaseWorld::get().items, core::arg(args, 0));
    if (method == "GetItemTemplate") return tmpl;
    if (method != "SetItemInfo") return ManagerBase::call(method, args);
    if (!tmpl.isTable()) return {};
    const core::Table& t = tmpl.asTable();
    app::PortraitUtil::SetIcon(nodeArg(args, 2), core::Value("item/" + core::toDisplayText(t.get("icon"))));
    if (auto* name = dynamic_cast<engine::ui::Text*>(nodeArg(args, 4)))
      name->setString(core::toDisplayText(t.get("name")));
    if (engine::Node* q = nodeArg(args, 5)) app::QualityUtil::SetQuality(*q, t.get("quality").numberOr(1));
    return {};
  }
};

class HeroStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "HeroStandIn"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "GetHeroTemplate") return PurchaseWorld::find(PurchaseWorld::get().heroes, core::arg(args, 0));
    return ManagerBase::call(method, args);
  }
};

class SoulDropStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "SoulDropStandIn"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "SetDrop") return ManagerBase::call(method, args);
    const core::Value& drop = core::arg(args, 0);
    const core::Value hero =
        drop.isTable() ? PurchaseWorld::find(PurchaseWorld::get().heroes, drop.asTable().get("param")) : core::Value();
    if (!hero.isTable()) return {};
    app::PortraitUtil::SetIcon(nodeArg(args, 1),
                               core::Value("head/" + core::toDisplayText(hero.asTable().get("icon"))));
    if (auto* name = dynamic_cast<engine::ui::Text*>(nodeArg(args, 3)))
      name->setString(core::toDisplayText(hero.asTable().get("name")) + "(魂)");
    return {};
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
