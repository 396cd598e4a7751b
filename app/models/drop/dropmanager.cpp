/*
 * Fills a cache of reward lists from server pushes, hands each list out once, and resolves display
 * names through the neighbouring managers. init has to run before a push can land here: it points
 * the shared slot at this object and registers a handler that holds the slot. The destructor
 * clears the slot, so a push that comes later is dropped. Naming a reward neither reads nor
 * changes the cache.
 */
#include "app/models/drop/dropmanager.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/droplog.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace drop {
namespace {

// Anything but text in the name field counts as no name, so GetDropName can try another template
// or report nothing.
std::optional<std::string> nameOf(const core::Value& tmpl) {
  const core::Value name = app::recordField(tmpl, "name");
  if (!name.isText()) return std::nullopt;
  return std::string(name.asText());
}

std::string lookup(std::string_view key) { return core::toDisplayText(app::Localization::GetDesc(key)); }

}  // namespace

// The connection may outlive the manager (and the other way round at exit),
// so the handler asks its slot whether the manager is still there.
DropManager::~DropManager() { *self_ = nullptr; }

void DropManager::init() {
  remoteDropInfo_.clear();
  *self_ = this;
  native::NetWork::instance().RegService(native::MSG_TAG::Remote_DropInfo,
                                         [self = self_](const core::Ref<native::QelNetMsg>& msg) {
                                           if (*self) (*self)->onRemoteDropInfo(*msg);
                                         });
}

void DropManager::onRemoteDropInfo(const native::QelNetMsg& msg) {
  core::Decoded<RemoteDropList> push = decodeRemoteDropInfo(msg);
  if (!push) {
    kLog.error("push refused, the cache is unchanged: %s", push.errorText().c_str());
    return;
  }
  // The decoder's contract is that the key is finite, which the map needs: NaN has no place in its
  // ordering.
  remoteDropInfo_[push->key] = std::move(push->drops);
}

std::optional<std::vector<Drop>> DropManager::PopRemoteDrop(double key) {
  auto it = remoteDropInfo_.find(key);
  if (it == remoteDropInfo_.end()) return std::nullopt;
  // The list is moved out before erase destroys its map node. A second pop of the same key finds
  // nothing until another push stores a list.
  std::vector<Drop> list = std::move(it->second);
  remoteDropInfo_.erase(it);
  return list;
}

// Nothing in a build without the hero or soldier model.
core::Value DropManager::heroTemplate(double id) {
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  return heroes ? heroes->GetHeroTemplate(id) : core::Value();
}
core::Value DropManager::soldierTemplate(double id) {
  core::Ref<soldier::SoldierManager> soldiers = getApp().managerIfAny<soldier::SoldierManager>();
  return soldiers ? soldiers->GetSoldierTemplate(id) : core::Value();
}

std::optional<std::string> DropManager::GetDropName(const Drop& drop) {
  switch (GetRootDropType(drop.type)) {
    case DROP_TYPE::Currency: {
      core::Ref<currency::CurrencyManager> currencies = getApp().managerIfAny<currency::CurrencyManager>();
      if (!currencies) return std::nullopt;
      return currencies->GetCurrencyName(core::wholeOr(drop.param, 0));
    }
    case DROP_TYPE::Item: {
      auto items = getApp().manager<item::ItemManager>();
      // The item template's name wins; the equipment template is asked only when the item gives no
      // text name.
      if (auto name = nameOf(items->GetItemTemplate(drop.param))) return name;
      return nameOf(items->GetEquipTemplate(drop.param));
    }
    case DROP_TYPE::HomeSoldier:
    case DROP_TYPE::TeamSoldier: return nameOf(soldierTemplate(drop.param));
    case DROP_TYPE::PlayerXP: return lookup("经验");
    case DROP_TYPE::TeamHeroXP: return lookup("英雄经验");
    case DROP_TYPE::HeroSoul: {
      std::optional<std::string> hero = nameOf(heroTemplate(drop.param));
      if (!hero) return std::nullopt;
      return app::Localization::GetDescText("{1}(魂)", *hero);
    }
    case DROP_TYPE::Hero: return nameOf(heroTemplate(drop.param));
    default: {
      // The label carries the whole type number, not its root: 65543 (65536 + 7) has root 7, which
      // no case names, and gives 掉落类型65543. A fraction is cut off first.
      const double whole = std::isfinite(drop.type) ? std::trunc(drop.type) : drop.type;
      return "掉落类型" + core::formatNumber(whole);
    }
  }
}

void registerDropManager() { app::registerManager<DropManager>(DropManager::kKey); }

}  // namespace drop
