// What data may read and call on the app object.

#include "core/callable.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

const core::MemberTable<MyApp>& MyApp::memberTable() {
  static const auto table = [] {
    core::MemberTable<MyApp> t;
    t.field("message", &MyApp::message_)
        .field("common", &MyApp::common_)
        .field("component", &MyApp::component_)
        .field("_debugKey", &MyApp::_debugKey)
        .method("getManager", &MyApp::getManager)
        .method("createView", &MyApp::createView)
        // (name, transition, time, more, scene arguments...): the three after
        // the name are ignored.
        .method("enterScene",
                [](MyApp& a, core::Args x) {
                  return a.enterScene(core::argAs<std::string_view>(x, 0, "enterScene"),
                                      x.size() > 4 ? x.subspan(4) : core::Args());
                })
        .method("run",  // nil: the default scene
                [](MyApp& a, core::Args x) {
                  return a.run(core::argAs<std::optional<std::string_view>>(x, 0, "run").value_or(""));
                })
        .method("PopUpView", &MyApp::PopUpView)
        .method("preEnterScene", &MyApp::preEnterScene);
    return t;
  }();
  return table;
}

}  // namespace app
