#pragma once
// What the tooltips read: the neighbouring models (any of them may be
// missing from a build; a missing one reads as nothing), fields of records
// that come as tables or host objects, the player's records, texts, and
// the bound nodes of a tooltip.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/myapp.hpp"

namespace engine::ui {
class Text;
}
namespace app {
class ViewBase;
class RichText;
}  // namespace app

namespace playerdata {
class PlayerDataMgr;
}

namespace hint {

// The model M of the running app, null when the build has none.
template <class M>
core::Ref<M> model() {
  app::MyApp* app = app::AppStatic;
  return app ? app->managerIfAny<M>() : nullptr;
}
// A number handed on from data as the model's member table takes it: a
// value that is not a number raises naming the method.
double numberArg(const core::Value& v, std::string_view method);
// The skill template as data sees it, nothing without the skill model; an
// id that is not a whole number raises, as data's call does.
core::Value skillTemplate(const core::Value& id);

// A field of a table or a host object; nothing for anything else.
inline core::Value field(const core::Value& record, std::string_view name) { return app::recordField(record, name); }
std::optional<double> numberField(const core::Value& record, std::string_view name);
using app::textField;

// The translation of a language key.
std::string text(std::string_view key);

// The player-data manager; null without it.
playerdata::PlayerDataMgr* playerData();
// The player's first record of tag whose fields equal the filter's values.
core::Value playerRecord(std::string_view tag, const std::map<std::string, core::Value>& filter);
core::Value playerRecordById(std::string_view tag, double id);
// Every record of tag, by ascending id.
std::vector<core::Value> playerRecords(std::string_view tag, const std::map<std::string, core::Value>& filter = {});

// The currency's field name in the "player" record, "" when unknown.
std::string currencyField(int code);

// The level of the first city building template matching the filter, and
// that template; nothing without one.
struct CityBuilding {
  core::Value tmpl;
  double level = 0;
};
std::optional<CityBuilding> cityBuilding(const std::map<std::string, core::Value>& filter);

// Description texts of skills and talents with lv and magicNum.
std::string skillDesc(const core::Value& skill, double lv, double magicLevel);

// Bound nodes of a tooltip; raise a script error naming the view when a
// node the tooltip fills is missing or of the wrong kind.
engine::Node& node(app::ViewBase& view, std::string_view name);
engine::ui::Text& label(app::ViewBase& view, std::string_view name);
// The rich text bound under name: a text label there is replaced by a rich
// text of its width, colour, font and size at the first call. template_
// receives the label's own text (the template of a filled rich text).
app::RichText& richText(app::ViewBase& view, std::string_view name, std::string* templateText = nullptr);
// Sets the text outright.
void setText(app::ViewBase& view, std::string_view name, const std::string& value);
// Fills the node's template ({1}, {2}, ...).
void fillText(engine::Node& label, std::vector<core::Value> values);
void fillText(app::ViewBase& view, std::string_view name, std::vector<core::Value> values);

}  // namespace hint
