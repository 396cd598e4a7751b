// fuzz-libs: campaignmap_mapdesc core
// The season map description: any bytes must decode or give an error naming
// the file, never throw or crash; a description that decodes gives every
// city a whole id and every cloud a bounded set of marker areas.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/campaignmap/mapdesc/warmapfile.hpp"
#include "core/table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string file = campaignmap::warMapFile(1);
  auto d = campaignmap::decodeWarMap(text, file);
  if (!d) {
    if (d.errorText().rfind(file, 0) != 0) std::abort();
    return 0;
  }
  const core::Table& map = d->asTable();
  map.get("cities").asTable().forEach([](const core::Value&, const core::Value& c) {
    if (!c.asTable().get("tmplid").isNumber()) std::abort();
  });
  map.get("cloud").asTable().forEach([](const core::Value&, const core::Value& list) {
    list.asTable().forEach([](const core::Value&, const core::Value& r) {
      const core::Table& t = r.asTable();
      const double x = t.get("x").asNumber(), w = t.get("width").asNumber();
      const std::int64_t columns = campaignmap::areaIndex(x + w) - campaignmap::areaIndex(x) + 1;
      if (columns < 1 || columns > 258) std::abort();
    });
  });
  return 0;
}
