#pragma once
// Small helpers the smithy's and the equipment's views share: bound nodes
// by kind, shown/hidden and text setters that take null, a record's number
// field, the managers, and a waiting request whose reply reaches the view
// only while it lives, with the reply's error text read first.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
class RichText;
class ViewBase;
}  // namespace app
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace item {
class ItemManager;
}
namespace forge {
class ForgeManager;
}
namespace playerdata {
class PlayerDataMgr;
}
namespace cost {
class CostMgr;
}

namespace equip {

using app::numberField;

engine::Node* bound(engine::Node& view, std::string_view name);
engine::Node* bound(engine::Node& view, std::string_view name, double index);
engine::ui::Button* boundButton(engine::Node& view, std::string_view name);
engine::ui::Text* boundText(engine::Node& view, std::string_view name);
void show(engine::Node* node, bool on);
void setText(engine::Node* node, const std::string& text);
// The node's layout text as a format ({1}, {2} ...) filled with args.
void setFormat(engine::Node* node, core::Args args);
// The rich text made once on the placeholder node (left-middle anchored),
// showing markup; null without a place.
app::RichText* richOn(engine::Node* place, float fontSize = 22);
void setRich(engine::Node* place, const std::string& markup);
// The click listener of a button, when there is one.
void onClick(engine::ui::Button* bt, std::function<void()> fn);
// A grey button still takes taps.
void setGrey(engine::ui::Button* bt, bool grey);

// The record of tag with that dataId, or nothing.
core::Value recordById(app::MyApp& app, std::string_view tag, double dataId);

using app::sendWaiting;

}  // namespace equip
