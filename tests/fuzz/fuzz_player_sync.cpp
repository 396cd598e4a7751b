// fuzz-libs: models_playerdata
// Sync message bodies from the server: any fields, of any kinds, in any
// order, against a fixed schema. Decoding must never crash or leak, and the
// rows held before must keep their values unless the message itself
// applied a block to them. The first byte picks the message kind; the rest
// is read as a stream of fields.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/log.hpp"
#include "native/msgtag.hpp"
#include "tests/fuzz/fuzz_bytes.hpp"

namespace {

namespace wire = native::playerdata;

const wire::StructMap& schema() {
  static const wire::StructMap s = wire::parseSchema(R"({
    "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "name", "type": "string"}]},
    "item": {"fields": [{"name": "count", "type": "number"}]},
    "team": {"fields": [], "subtable": {"teamsoldier": {"bind": "teamId", "fields": [{"name": "teamId", "type": "number"}]}}}
  })",
                                                     "fuzz schema");
  return s;
}

using fuzzing::Bytes;

// Field stream: a selector byte, then its value. Tags and small numbers
// are favoured so that whole blocks line up often.
core::Ref<native::QelNetMsg> build(Bytes in, int type) {
  auto m = native::QelNetMsg::create();
  m->WriteType(type);
  const char* tags[] = {"hero", "item", "team", "teamsoldier", "ghost"};
  std::uint8_t b = 0;
  while (in.take(b) && m->fields().size() < 4096) {
    std::uint8_t v = 0;
    switch (b % 8) {
      case 0: m->WriteLLong(0); break;
      case 1:
        if (in.take(v)) m->WriteNumber(static_cast<double>(static_cast<std::int8_t>(v)));
        break;
      case 2:
        if (in.take(v)) m->WriteString(tags[v % 5]);
        break;
      case 3:
        if (in.take(v)) m->WriteNumber(static_cast<double>(schema().at(tags[v % 4])->structtag));
        break;
      case 4:
        if (in.take(v)) m->WriteString(std::string(v % 4, 'x'));
        break;
      case 5: m->WriteNumber(in.takeDouble()); break;
      case 6: m->WriteString("tmplId"); break;
      default:
        if (in.take(v)) m->WriteNumber(v % 3);
        break;
    }
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    core::setConsoleLogging(false);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  app::NotifyDispatch::Reset();
  playerdata::PlayerDataMirror mirror;
  mirror.setDataStruct(schema());
  const double heroTag = schema().at("hero")->structtag;
  // Rows held before the fuzzed message.
  auto held = wire::encodeSyncData({{"item", static_cast<double>(schema().at("item")->structtag), {{1000, {42.0}}}, {}},
                                    {"hero", heroTag, {{1, {101.0, "a"}}}, {}}},
                                   {});
  mirror.OnSyncData(*held);
  auto keep = mirror.GetPlayerData("item", 1000);

  const int type = data[0] & 1 ? native::MSG_TAG::MsgTpLogicSyncDataByFilter : native::MSG_TAG::MsgTpLogicSyncData;
  auto msg = build({data + 1, size - 1}, type);
  if (type == native::MSG_TAG::MsgTpLogicSyncData)
    mirror.OnSyncData(*msg);
  else
    mirror.OnSyncDataByFilter(*msg);

  // Unless the message names id 1000 itself, the row can only be gone (a
  // filtered "item" block) or exactly as it was.
  bool named = false;
  for (const auto& f : msg->fields())
    if (const auto* d = std::get_if<double>(&f)) named = named || *d == 1000;
  auto now = mirror.GetPlayerData("item", 1000);
  if (!named && now && (now.get() != keep.get() || !(now->member("count") == core::Value(42.0)))) std::abort();
  if (!mirror.autoNotifyChange()) std::abort();
  // Queries over whatever arrived must hold up too.
  for (const char* t : {"hero", "item", "team", "teamsoldier"}) {
    auto all = mirror.GetPlayerDataAll(t);
    all->forEach([&](const core::Value&, const core::Value& row) { row.asHost().member("teamsoldier"); });
  }
  app::NotifyDispatch::Reset();
  return 0;
}
