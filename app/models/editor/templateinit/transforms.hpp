#pragma once
// The converter's transforms, found by module name
// ("app.models.editor.templateinit." + name).
//
// A record init transform completes a table's records in place from the
// converted-table folder (nothing for the configuration's own step). An
// extra transform returns a reshaped table from the table and its
// configured parameters. Either raises to stop the conversion.

#include <string_view>
#include <vector>

#include "app/models/editor/templateinit/droptmplmgr.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "native/filemanager.hpp"

namespace editor::templateinit {

inline constexpr std::string_view kModulePrefix = "app.models.editor.templateinit.";

using RecordInit = void (*)(core::Table& table, const core::Value& folder);

// What an extra transform may use besides its table: the file service it
// writes through (bounded by the editor's folders).
struct ExtraContext {
  const native::FileManager& files;
};
using Params = std::vector<core::Value>;
using ExtraTransform = core::Value (*)(const ExtraContext& context, const core::Value& table, const Params& params);

// Null when the module names no transform of that kind.
RecordInit findRecordInit(std::string_view moduleName);
ExtraTransform findExtra(std::string_view moduleName);

// ---- Shared by the record init transforms ----

// One drop id column and where its list goes; error, when given, is the
// text before the id of a positive id without a list (" not config" after).
struct DropColumn {
  const char* id;
  const char* out;
  const char* error = nullptr;
};
// Stores the record's drop lists, column by column. A drop id of 0 (or no
// list) leaves the output column alone; a column with an error text needs a
// number in its id column.
void storeDropLists(core::Table& record, const std::vector<DropColumn>& columns, const DropListFn& drops);
// The same for each record of the list 1, 2, 3 ...
void storeListDropLists(core::Table& table, const std::vector<DropColumn>& columns, const DropListFn& drops);

// ---- Shared by the extra transforms ----

const core::Value& param(const Params& params, std::size_t index);
std::string textParam(const Params& params, std::size_t index, std::string_view transform, std::string_view what);

// ---- The transforms ----

void brush(core::Table& table, const core::Value& folder);
void buildingdrop(core::Table& table, const core::Value& folder);
void countrywork(core::Table& table, const core::Value& folder);
void dailysellreward(core::Table& table, const core::Value& folder);
void exploredrop(core::Table& table, const core::Value& folder);
void explorereward(core::Table& table, const core::Value& folder);
void exportitemdrop(core::Table& table, const core::Value& folder);
void giftcodereward(core::Table& table, const core::Value& folder);
void guilddevotereward(core::Table& table, const core::Value& folder);
void respoint(core::Table& table, const core::Value& folder);
void signreward(core::Table& table, const core::Value& folder);
void warreward(core::Table& table, const core::Value& folder);

core::Value extratmplconcat(const ExtraContext& context, const core::Value& table, const Params& params);
core::Value extratmpldrop(const ExtraContext& context, const core::Value& table, const Params& params);
core::Value extratmplgroup(const ExtraContext& context, const core::Value& table, const Params& params);
core::Value extratmplkey(const ExtraContext& context, const core::Value& table, const Params& params);
core::Value extratmplsplit(const ExtraContext& context, const core::Value& table, const Params& params);

}  // namespace editor::templateinit
