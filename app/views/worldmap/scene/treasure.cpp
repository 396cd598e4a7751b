/*
 * Shows a treasure box, turns a tap on it into a walk, and opens the box when the avatar gets
 * there. The touch listener starts the walk with arrive as its callback; arrive reads the box's
 * record and either asks through a popup or goes straight to TakeTreasure. The popups get a shared
 * function that flies the rewards in and then takes the box. Whether a box is taken lives as one
 * bit in the player's "mapOpen" record, found through treasureBit and treasureWord.
 */
#include "app/views/worldmap/scene/treasure.hpp"

#include <cmath>

#include "app/controls/common/serialize.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/dropflight.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/playerdata/playerdatarow.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

TreasureBit treasureBit(std::int64_t n) {
  // Counts from 1: box 31 is bit 30 of word 1, and box 32 starts word 2 at bit 0.
  return {static_cast<int>((n - 1) / 31 + 1), std::int64_t{1} << ((n - 1) % 31)};
}

std::optional<std::int64_t> treasureWord(const core::Ref<core::HostObject>& mapOpen, int word) {
  const std::string name = "treasure" + std::to_string(word);
  core::Value v;
  if (auto* row = dynamic_cast<playerdata::PlayerDataRow*>(mapOpen.get()))
    v = row->record().get(std::string_view(name));
  else if (mapOpen)
    v = mapOpen->member(name);
  return core::wholeIn<std::int64_t>(v);
}

std::vector<MapTreasureItem> treasureItems(const core::Value& record) {
  std::vector<MapTreasureItem> out;
  if (!record.isTable()) return out;
  const core::Table& t = record.asTable();
  for (int n = 1;; ++n) {
    const std::string k = std::to_string(n);
    auto field = [&](const char* name) { return t.get(std::string_view(name + k)).numberOr(0); };
    const double type = field("droptype");
    // Entries are numbered without gaps: with droptype1 and droptype3 but no droptype2, only the
    // first is read.
    if (type == 0) break;
    out.push_back({type, field("dropparam"), field("dropamount")});
  }
  return out;
}

Treasure::Treasure(app::MyApp& app, std::string id, const TreasureEntry& entry, TreasureState, GroundLayer& layer)
    : app_(app), id_(std::move(id)), layer_(layer) {
  setName(kNodeName + id_);
  sprite_ = engine::assets::makeSprite(entry.image);
  sprite_->setAnchorPoint({0, 0});
  addChild(sprite_);
  listener_ = engine::TouchListener::create();
  listener_->swallow = true;
  // Claims a touch only inside the picture; others pass on to what lies below.
  listener_->onBegan = [this](const engine::Touch& t) {
    const engine::Vec2 p = sprite_->convertToNodeSpace(t.location);
    const engine::Size sz = sprite_->getContentSize();
    if (!(p.x >= 0 && p.y >= 0 && p.x <= sz.width && p.y <= sz.height)) return false;
    tapStart_ = t.location;
    tapValid_ = true;
    return true;
  };
  listener_->onMoved = [this](const engine::Touch& t) {
    // Once the finger has strayed past the slop the tap is lost, even if it comes back before
    // lifting.
    if (tapStart_ && std::hypot(t.location.x - tapStart_->x, t.location.y - tapStart_->y) > kTapSlop) tapValid_ = false;
  };
  listener_->onEnded = [this](const engine::Touch&) {
    const bool tap = tapValid_ && sprite_;
    tapValid_ = false;
    tapStart_.reset();
    if (!tap) return;
    // The walk outlasts this handler and maybe the box, so its callback takes the app, layer, id
    // and target and never the box itself.
    const engine::Vec2 target = walkTarget();
    app::MyApp& app = app_;
    GroundLayer& layer = layer_;
    const auto id = std::stoll(id_);
    layer_.movePlayerTo(
        {target.x, target.y}, [&app, &layer, id, target] { arrive(app, layer, id, target); }, "TapObj");
  };
  listener_->onCancelled = [this](const engine::Touch&) { tapValid_ = false; };
  engine::Director::instance().eventDispatcher().addListener(listener_, this);
}

// The listener's handlers hold a bare pointer to this box, so it must leave the dispatcher before
// the box is gone.
Treasure::~Treasure() { engine::Director::instance().eventDispatcher().removeListener(listener_.get()); }

engine::Vec2 Treasure::walkTarget() const {
  // A picture 80 wide gives (40, 25) in the box's space, then converted through world space to the
  // layer's.
  const engine::Vec2 local{sprite_->getContentSize().width / 2, static_cast<float>(kTargetRise)};
  return layer_.convertToNodeSpace(convertToWorldSpace(local));
}

namespace {

// The rewards as a list under the field names a popup reads: drop entries
// {type, param, amount} for the reward choice, reward items {droptype,
// dropparam, dropamount} for the box confirmation.
core::Ref<core::Table> rewardList(const std::vector<MapTreasureItem>& items, const char* type, const char* param,
                                  const char* amount) {
  auto list = core::Table::make();
  // Keys start at 1 in the order of items, so a popup's index n means items[n - 1].
  for (std::size_t i = 0; i < items.size(); ++i)
    list->set(static_cast<double>(i + 1),
              core::Value(core::Table::map({{core::Value(type), core::Value(items[i].droptype)},
                                            {core::Value(param), core::Value(items[i].dropparam)},
                                            {core::Value(amount), core::Value(items[i].dropamount)}})));
  return list;
}

// The box title of a style from the map manager's titles.
core::Value boxTitle(app::MyApp& app, double style) {
  const core::Value& titles = app.manager<MapManager>()->tTreasureDesc;
  return titles.isTable() ? titles.asTable().get(style) : core::Value();
}

}  // namespace

void Treasure::AnimaTreasure(const MapTreasureItem& entry, engine::Node* origin,
                             std::optional<core::Value> creditFlag) {
  app::AnimationUtil::AnimaDrop({entry.droptype, entry.dropparam, entry.dropamount}, origin, std::move(creditFlag));
}

void Treasure::arrive(app::MyApp& app, GroundLayer& layer, std::int64_t id, engine::Vec2 target) {
  PlayerNode* player = layer.sprPlayer();
  if (!player) return;
  const auto at = player->position();
  // A walk may end short of the box. With the target at (100, 25), an avatar at (140, 55) is 50
  // away and opens it; one at (160, 55) is about 67 away and does not.
  if (std::hypot(at.x - target.x, at.y - target.y) > kOpenDistance) return;
  const core::Value record = readTableFile(kRecordFolder + std::to_string(id));
  // A box without its record opens nothing.
  if (!record.isTable()) return;
  const std::vector<MapTreasureItem> items = treasureItems(record);
  // The node is looked up again: it may have gone or been replaced since.
  auto open = core::function([&app, &layer, id, items](core::Args a) {
    // Index 0, also used when the popup passes none, means every reward; 2 means the second alone.
    const int index = core::wholeOr<int>(core::arg(a, 0), 0);
    auto node = layer.m_tTreasure.find(std::to_string(id));
    auto* box = node == layer.m_tTreasure.end() ? nullptr : dynamic_cast<Treasure*>(node->second.get());
    if (box && box->sprite()) {
      // The rewards fly from the box's picture, so this comes before the take, whose mark lets the
      // scene drop the box.
      for (std::size_t i = 0; i < items.size(); ++i)
        if (index == 0 || static_cast<std::size_t>(index) == i + 1) AnimaTreasure(items[i], box->sprite());
    }
    TakeTreasure(app, id, index);
  });
  auto hasView = [](const char* name) {
    return app::ModuleCatalog::instance().findView(std::string("app.views.") + name);
  };
  const double style = record.asTable().get("style").numberOr(0);
  // With a single reward there is nothing to choose, so a style 1 box then falls through to the
  // direct take.
  if (style == 1 && items.size() > 1) {
    // If the popup is not registered the box stays closed and untaken.
    if (!hasView(kChooseView)) return;
    const core::Value args[] = {core::Value(rewardList(items, "type", "param", "amount")), core::Value(open),
                                boxTitle(app, style)};
    app::sceneViews().open(kChooseView, core::Args(args, 3));
    return;
  }
  if (style == 2) {
    if (!hasView(kConfirmView)) return;
    const core::Value args[] = {record, core::Value(rewardList(items, "droptype", "dropparam", "dropamount")),
                                core::Value(open)};
    app::sceneViews().open(kConfirmView, core::Args(args, 3));
    return;
  }
  TakeTreasure(app, id, 0);
}

bool Treasure::TakeTreasure(app::MyApp& app, std::int64_t id, int index) {
  // The id packs map and box: 1032 is box 32 of map 1, which is word 2, mask 1.
  const double mapId = std::floor(static_cast<double>(id) / 1000);
  const TreasureBit bit = treasureBit(id % 1000);
  core::Ref<core::HostObject> mapOpen = recordWhere(app, "mapOpen", "mapId", mapId);
  const std::optional<std::int64_t> old = treasureWord(mapOpen, bit.word);
  if (!old) return false;
  const core::Value fields[] = {core::Value(static_cast<double>(id)), core::Value(index)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Map_CollectTreasureBox, core::Args(fields, 2));
  // The OR keeps the other boxes of the word: a word of 5 with mask 2 becomes 7. The mark is set
  // right after sending, without waiting for a reply.
  mapOpen->setMember("treasure" + std::to_string(bit.word), core::Value(static_cast<double>(*old | bit.mask)));
  return true;
}

}  // namespace worldmap
