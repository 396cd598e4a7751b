// What data may read and call on the app object.

#include "core/callable.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

const core::MemberTable<MyApp>& MyApp::members() {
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

core::Value MyApp::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return HostObject::member(name); });
}

void MyApp::setMember(std::string_view name, const core::Value& v) {
  members().setOr(*this, name, v, [&] { HostObject::setMember(name, v); });
}

core::Value MyApp::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return HostObject::call(method, args); });
}

}  // namespace app
