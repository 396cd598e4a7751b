#pragma once
// The drop manager ("drop.dropmanager"): names of rewards and the reward
// lists the server pushes ahead of a reply (Remote_DropInfo), cached by key
// until the feature that sent the request pops its list. The push is
// handled straight from the connection (no wait, no send lock); it is
// decoded whole before the cache changes, so a bad push leaves it as it
// was. Neighbours are reached by key: currencies ("currency.currencymanager"),
// heroes ("hero.heromanager"), soldiers ("soldier.soldiermanager") and the
// item manager. It also draws rewards into widgets and rows of small
// reward entries. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/bound.hpp"
#include "packages/mvc/managerbase.hpp"

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}

namespace drop {

class DropManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "drop.dropmanager";
  // The tooltips a reward icon on a plain panel opens.
  static constexpr const char* kCostHintView = "hint.hintcost";
  static constexpr const char* kEquipHintView = "bag.hintequiptmpl";

  using ManagerBase::ManagerBase;
  ~DropManager() override;

  // Empties the cache and takes Remote_DropInfo from the connection.
  void init() override;

  // The push: stores the list under its key, replacing any list there;
  // a push that does not decode is logged and changes nothing.
  void onRemoteDropInfo(const native::QelNetMsg& msg);
  // The list pushed under key, taken out of the cache; nothing when none is
  // stored.
  std::optional<std::vector<Drop>> PopRemoteDrop(double key);

  // The reward's display name by its root type; nothing for an item id
  // with neither an item nor an equipment template (or a hero or soldier
  // without one), "掉落类型" and the type number for a type with no name.
  std::optional<std::string> GetDropName(const Drop& drop);

  // Draws the reward into the widgets given (each may be null; the icon
  // only for currencies, items, hero experience 21 and contributions):
  // icon loaded at once, amount, name, quality colour by the root type. The
  // amount shows only above 1 unless skipAmtCheck (then it is always
  // written and its visibility left alone); a hero hides it ("1" with the
  // flag) and a soldier loss always shows it. A type with no drawing logs
  // "can't show drop type %d". When the icon sits right on a plain panel
  // (not a button or other widget), a tap on the panel opens the reward's
  // tooltip at the icon: the equipment template's for an equipment id,
  // else the cost tooltip.
  void SetDrop(const Drop& drop, engine::Node* icon, engine::ui::Text* amountText, engine::ui::Text* nameText,
               engine::Node* qualityNode, bool skipAmtCheck = false);
  // A small entry on node: its icon holder "dropIcon" and amount text
  // "dropVal", made once, then SetDrop with the amount always written.
  void SetNodeDrop(const Drop& drop, engine::Node& node);
  // One line of entries centred on the container's origin (the entries in
  // its "dropNdList", reused; surplus ones hidden).
  void SetNodeDropAry(const std::vector<Drop>& drops, engine::Node& container, bool horizontal = true,
                      float spacing = 0);
  // Entries flowing into rows down from the container's origin.
  void SetNodeDropAryContainer(const std::vector<Drop>& drops, engine::Node& container, float maxWidth, float spacingX,
                               float spacingY);

  const std::map<double, std::vector<Drop>>& remoteDropInfo() const { return remoteDropInfo_; }

  std::string_view typeName() const override { return "DropManager"; }
  // The members data may use: dropmanager_binding.cpp.
  CORE_BOUND_MEMBERS(DropManager, ManagerBase)

 private:
  // The hero's and the soldier's template of an id; nil without the
  // neighbour (a build that leaves it out) or the template.
  core::Value heroTemplate(double id);
  core::Value soldierTemplate(double id);
  void setHintTap(const Drop& drop, engine::Node* icon);

  std::map<double, std::vector<Drop>> remoteDropInfo_;
  // This manager while it lives; the push handler holds a copy.
  std::shared_ptr<DropManager*> self_ = std::make_shared<DropManager*>(nullptr);
};

// The one line that makes getManager("drop.dropmanager") find it.
void registerDropManager();

}  // namespace drop
