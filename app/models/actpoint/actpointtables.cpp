/*
 * Turns the two pool files into maps that the manager looks up by currency, and by currency and
 * purchase count. readRows walks a file and checks the key fields, then hands each good row to a
 * lambda that builds the typed record. Bad rows and files end up as texts in errors and do not
 * stop the rest, so the result may be partly filled.
 */
#include "app/models/actpoint/actpointtables.hpp"

#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace actpoint {
namespace {

// Non-key fields are not reported when missing or of another type; they read as 0.
double numberField(const core::Table& row, const char* name) { return row.get(name).numberOr(0); }

// Calls take(row) for each row of the file that is a table whose key fields
// are whole numbers; the others are noted in errors.
template <class Take>
void readRows(const app::FileReader& reader, const std::string& file, std::initializer_list<const char*> keys,
              std::vector<std::string>& errors, Take take) {
  // The kit logs a text that does not read with its place.
  bool hadText = false;
  const core::Value rows = app::readTableFile(reader, file, hadText);
  if (!rows.isTable()) {
    errors.push_back(file + (hadText ? ": the file does not read as a list of rows" : ": the pool table is missing"));
    return;
  }
  for (double i = 1;; ++i) {
    const core::Value row = rows.asTable().get(i);
    // The first gap ends the list: with rows 1, 2 and 4, row 4 is not read. A row that is present
    // but not a table is only skipped.
    if (row.isNil()) break;
    const std::string place = file + ": row " + core::formatNumber(i);
    if (!row.isTable()) {
      errors.push_back(place + " is not a table");
      continue;
    }
    bool keyed = true;
    for (const char* key : keys) {
      const core::Value k = row.asTable().get(key);
      // The bounds keep the key inside an int, and a fractional key such as 1.5 is refused instead
      // of rounded onto another row's key.
      if (!core::wholeIn<int>(k, {-1000000000, 1000000000})) {
        errors.push_back(place + " has no whole number under " + key);
        keyed = false;
        break;
      }
    }
    // Callers may rely on whole keys here, so their fallback of 0 for a key field does not come
    // into play.
    if (keyed) take(row);
  }
}

}  // namespace

PoolTables readPoolTables(const app::FileReader& reader) {
  PoolTables out;
  readRows(reader, kRecoverFile, {"currencyType"}, out.errors, [&](const core::Value& v) {
    const core::Table& row = v.asTable();
    RecoverTmpl t{core::wholeOr(row.get("currencyType"), 0), numberField(row, "recoverTime"),
                  numberField(row, "recoverPoint"), numberField(row, "maxPoint"), v};
    out.recover.insert_or_assign(t.currencyType, std::move(t));
  });
  readRows(reader, kBuyFile, {"currencyType", "buyAmt"}, out.errors, [&](const core::Value& v) {
    const core::Table& row = v.asTable();
    BuyTmpl t{core::wholeOr(row.get("currencyType"), 0),
              core::wholeOr(row.get("buyAmt"), 0),
              numberField(row, "costType"),
              numberField(row, "costParam"),
              numberField(row, "costValue"),
              numberField(row, "point"),
              row.get("vip").truthy(),
              v};
    out.buy.insert_or_assign(std::pair(t.currencyType, t.buyAmt), std::move(t));
  });
  return out;
}

}  // namespace actpoint
