// The transforms by name, and the walks they share.

#include <utility>

#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/error.hpp"
#include "core/format.hpp"

namespace editor::templateinit {
namespace {

// Finds a transform by its module name and gives the transforms their common steps for filling
// drop columns and reading parameters. Both finders cut the same prefix, so
// "app.models.editor.templateinit.brush" is looked up as "brush", while a name with another prefix
// becomes empty and finds nothing. storeListDropLists hands the records one by one to
// storeDropLists, which changes them in place, so a raise partway leaves the earlier records
// already filled.
std::string_view shortName(std::string_view moduleName) {
  if (moduleName.substr(0, kModulePrefix.size()) != kModulePrefix) return {};
  return moduleName.substr(kModulePrefix.size());
}

}  // namespace

RecordInit findRecordInit(std::string_view moduleName) {
  static const std::pair<std::string_view, RecordInit> kInits[] = {
      {"brush", &brush},
      {"buildingdrop", &buildingdrop},
      {"countrywork", &countrywork},
      {"dailysellreward", &dailysellreward},
      {"exploredrop", &exploredrop},
      {"explorereward", &explorereward},
      {"exportitemdrop", &exportitemdrop},
      {"giftcodereward", &giftcodereward},
      {"guilddevotereward", &guilddevotereward},
      {"respoint", &respoint},
      {"signreward", &signreward},
      {"warreward", &warreward},
  };
  // Empty for a foreign prefix and also for the bare prefix with no name after it; the loop lets
  // neither match.
  const std::string_view name = shortName(moduleName);
  for (const auto& [n, f] : kInits)
    if (!name.empty() && n == name) return f;
  return nullptr;
}

ExtraTransform findExtra(std::string_view moduleName) {
  static const std::pair<std::string_view, ExtraTransform> kExtras[] = {
      {"extratmplconcat", &extratmplconcat}, {"extratmpldrop", &extratmpldrop},   {"extratmplgroup", &extratmplgroup},
      {"extratmplkey", &extratmplkey},       {"extratmplsplit", &extratmplsplit},
  };
  const std::string_view name = shortName(moduleName);
  for (const auto& [n, f] : kExtras)
    if (!name.empty() && n == name) return f;
  return nullptr;
}

void storeDropLists(core::Table& record, const std::vector<DropColumn>& columns, const DropListFn& drops) {
  for (const DropColumn& c : columns) {
    const core::Value id = record.get(c.id);
    // Checked before the lookup, so a text id in a checked column stops here. Columns without an
    // error text pass whatever they hold on to drops.
    if (c.error && !id.isNumber()) core::raise(std::string(c.error) + "is not a number in column " + c.id);
    core::Value list = drops(id);
    if (list.isNil()) {
      // With the error text "war reward dropId " and id 1001 this reads "war reward dropId 1001
      // not config". An id of 0 or below without a list is just skipped.
      if (c.error && id.asNumber() > 0) core::raise(c.error + core::formatNumber(id.asNumber()) + " not config");
      continue;
    }
    record.set(c.out, std::move(list));
  }
}

void storeListDropLists(core::Table& table, const std::vector<DropColumn>& columns, const DropListFn& drops) {
  // Counted from 1 to agree with the list positions, so a bad third entry is reported as "record
  // 3".
  std::size_t index = 0;
  for (const core::Value& r : listRecords(table))
    storeDropLists(recordTable(r, core::strprintf("record %zu", ++index)), columns, drops);
}

const core::Value& param(const Params& params, std::size_t index) {
  // Static because a reference is returned: it must outlive the call when the index is past the
  // end.
  static const core::Value kNothing;
  return index < params.size() ? params[index] : kNothing;
}

std::string textParam(const Params& params, std::size_t index, std::string_view transform, std::string_view what) {
  const core::Value& v = param(params, index);
  if (!v.isText())
    core::raise(std::string(transform) + ": parameter " + std::to_string(index + 1) + " (" + std::string(what) +
                ") is not a text");
  return std::string(v.asText());
}

}  // namespace editor::templateinit
