// The music module as data sees it.

#include "app/controls/component/musicutil.hpp"
#include "core/bound.hpp"
#include "core/error.hpp"
#include "core/host.hpp"

namespace app {
namespace {

bool argFlag(core::Args a) { return core::arg(a, 0).truthy(); }

// Turns an argument of another kind into its display text instead of raising, which is more
// lenient than PlayEffect's check.
std::string argText(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isText() ? std::string(v.asText()) : core::toDisplayText(v);
}

class MusicModule final : public core::HostObject {
 public:
  std::string_view typeName() const override { return "MusicUtil"; }
  CORE_BOUND_MEMBERS(MusicModule, HostObject)
};

// The table is built on the first call and then shared. Its entries hold no values: a field calls
// MusicUtil on every read, so data sees a switch change at once.
const core::MemberTable<MusicModule>& MusicModule::memberTable() {
  static const auto table = [] {
    core::MemberTable<MusicModule> t;
    t.field("bgmEnabled", [](MusicModule&) { return core::Value(MusicUtil::bgmEnabled()); })
        .field("soundEnabled", [](MusicModule&) { return core::Value(MusicUtil::soundEnabled()); })
        .method("EnableBGM",
                [](MusicModule&, core::Args a) {
                  MusicUtil::EnableBGM(argFlag(a));
                  return core::Value();
                })
        .method("EnableSound",
                [](MusicModule&, core::Args a) {
                  MusicUtil::EnableSound(argFlag(a));
                  return core::Value();
                })
        .method("PlayEffect",
                [](MusicModule&, core::Args a) {
                  // Some callers pass a second argument; it means nothing here.
                  const core::Value& path = core::arg(a, 0);
                  // Checked before MusicUtil is called, so a wrong argument raises without leaving
                  // an entry in the effect cache.
                  if (!path.isText())
                    core::raise(std::string("MusicUtil.PlayEffect expects a path, got ") + path.kindName());
                  MusicUtil::PlayEffect(std::string(path.asText()));
                  return core::Value();
                })
        .method("SetEnvEffect", [](MusicModule&, core::Args a) {
          // A volume that is not a number becomes 0 rather than an error.
          MusicUtil::SetEnvEffect(argText(a, 0), argText(a, 1), core::arg(a, 2).numberOr(0));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

// One object is made on first use and held for the life of the process. It has no fields of its
// own, so every holder sees the same MusicUtil state.
core::Value MusicUtil::module() {
  static core::Ref<MusicModule> m = core::make<MusicModule>();
  return core::Value(core::Ref<core::HostObject>(m));
}

}  // namespace app
