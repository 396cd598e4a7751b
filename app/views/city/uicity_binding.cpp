// What data reaches on the city scene by name: the tutorial reads the
// building entries and calls the camera operations, quest actions call
// any of them, the building hint sets the one-shot start hook.

#include <iterator>
#include <utility>

#include "app/controls/component/nodebits.hpp"
#include "app/views/city/uicity.hpp"
#include "core/callable.hpp"
#include "core/host.hpp"
#include "core/table.hpp"

namespace city {
namespace {

// A background point given as {x, y}.
engine::Vec2 pointArg(core::Args a, std::size_t i, std::string_view method) {
  // The coordinates are read by key, so {x = 10, y = 20} gives the point (10, 20), while a plain
  // list of two numbers has neither key.
  core::Table& t = core::argAs<core::Table>(a, i, method);
  return {core::fieldAs<float>(t.get("x"), "point", "x"), core::fieldAs<float>(t.get("y"), "point", "y")};
}

// Data passes a function or nothing; anything else is not called.
std::function<void()> callbackArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  if (!v.isCallable()) return {};
  // The counted reference keeps the data's function alive for as long as the scene holds the
  // callback, which may be called well after this call has returned. The function gets no
  // arguments and its result is dropped.
  return [fn = core::Ref<core::Callable>(&v.asCallable())] { fn->call({}); };
}

// Absent flags read as false, as the data's own nil does.
bool flagArg(core::Args a, std::size_t i) { return core::arg(a, i).truthy(); }

// The scene's layers and the background's two children, by their names.
constexpr const char* kLayers[] = {"nodeBg", "cityMiniBg", "cityBg",    "nodeWarning", "nodeUiBg",
                                   "nodeUi", "nodeUiIcon", "nodeUiOpt", "nodeSurface", "nodeCloud"};

// The index is a template parameter so that each name gets its own plain getter with nothing to
// capture. The layer is looked up again on every read, not stored in the table.
template <std::size_t I>
core::Value layerAt(CityScene& s) {
  return app::nodebits::nodeValue(s.layer(kLayers[I]));
}

// The fold registers one read-only field per index, in the order of kLayers. A name added there is
// exposed without a change here, but CityScene::layer must know it too.
template <std::size_t... I>
void addLayers(core::MemberTable<CityScene>& t, std::index_sequence<I...>) {
  (t.field(kLayers[I], &layerAt<I>), ...);
}

// Built on the first call and shared by all scenes afterwards, so the entries take the scene as a
// parameter and must not capture one.
const core::MemberTable<CityScene>& members() {
  static const auto table = [] {
    core::MemberTable<CityScene> t;
    t.field("BGM",
            [](CityScene&) {
              static const core::Value bgm(CityScene::kBgm);  // asked a few times a second
              return bgm;
            })
        .field(
            "initFunc",
            [](CityScene&) {
              // Without a hook the field reads as nil, so data can test for one. Otherwise it gets
              // a wrapper that looks up the hook when called: one replaced since the read runs in
              // its new form, and one cleared since then does nothing.
              if (!CityScene::initFunc) return core::Value();
              return core::Value(core::function([](core::Args a) {
                CityScene& s = core::argAs<CityScene>(a, 0, "initFunc");
                if (CityScene::initFunc) CityScene::initFunc(s);
              }));
            },
            [](CityScene&, const core::Value& v) {
              // The hook is static, so setting or clearing it through one scene changes it for all
              // of them.
              if (v.isNil()) {
                CityScene::initFunc = nullptr;
                return;
              }
              core::Ref<core::Callable> fn(&core::fieldAs<core::Callable>(v, "CityScene", "initFunc"));
              // Holding the callable by reference count lets it outlive the data code that set it,
              // until the hook is replaced or cleared.
              CityScene::initFunc = [fn](CityScene& s) { fn->invoke(core::Ref<core::HostObject>(&s)); };
            })
        .field("cityResPoint", [](CityScene&) { return CityScene::cityResPointTable(); })
        .field("buildUi", [](CityScene& s) { return s.buildUiTable(); })
        .field("buildOrnament", [](CityScene& s) { return s.buildOrnamentTable(); })
        .field("resPointUi", [](CityScene& s) { return s.resPointUiTable(); })
        .field("buildingTmplAry", [](CityScene& s) { return s.buildingTmplAryTable(); })
        .method("IsFocusToBuilding",
                [](CityScene& s, core::Args a) {
                  const double id = core::argAs<double>(a, 0, "IsFocusToBuilding");
                  // Unlike the other flags, an absent second argument means true here, matching
                  // the C++ default: (7) and (7, true) both focus automatically, (7, false) does
                  // not.
                  return core::Value(s.IsFocusToBuilding(id, core::arg(a, 1).isNil() || flagArg(a, 1)));
                })
        .method("FocusToBuilding",
                [](CityScene& s, core::Args a) {
                  s.FocusToBuilding(core::argAs<double>(a, 0, "FocusToBuilding"), flagArg(a, 1), callbackArg(a, 2),
                                    flagArg(a, 3));
                  return core::Value();
                })
        .method("FocusToBuildingTmplUnderLevel",
                [](CityScene& s, core::Args a) {
                  constexpr std::string_view kName = "FocusToBuildingTmplUnderLevel";
                  const double tmplId = core::argAs<double>(a, 0, kName);
                  const double level = core::argAs<double>(a, 1, kName);
                  const std::optional<double> fail = core::argAs<std::optional<double>>(a, 2, kName);
                  // Success returns nil and failure returns false. Both are falsy, so data must
                  // compare the result with false to detect that nothing was found.
                  if (!s.FocusToBuildingTmplUnderLevel(tmplId, level, fail, flagArg(a, 3), callbackArg(a, 4),
                                                       flagArg(a, 5)))
                    return core::Value(false);
                  return core::Value();
                })
        .method("ScaleTo",
                [](CityScene& s, core::Args a) {
                  const engine::Vec2 p = pointArg(a, 0, "ScaleTo");
                  s.ScaleTo(p, core::argAs<float>(a, 1, "ScaleTo"), callbackArg(a, 2));
                  return core::Value();
                })
        .method("SetScaleTo",
                [](CityScene& s, core::Args a) {
                  const engine::Vec2 p = pointArg(a, 0, "SetScaleTo");
                  s.SetScaleTo(p, core::argAs<float>(a, 1, "SetScaleTo"));
                  return core::Value();
                })
        .method("onUpdate",
                [](CityScene& s, core::Args) {
                  s.onUpdate();
                  return core::Value();
                })
        .method("onScaleUpdate", [](CityScene& s, core::Args a) {
          s.onScaleUpdate(core::argAs<std::optional<int>>(a, 0, "onScaleUpdate"));
          return core::Value();
        });
    // The indices run from 0 to 9 for the ten names, taken from the array's size so that the two
    // cannot drift apart.
    addLayers(t, std::make_index_sequence<std::size(kLayers)>());
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CityScene>& CityScene::memberTable() { return members(); }

}  // namespace city
