// What data may call on the server list.

#include "app/views/login/uiloginselectserver.hpp"
#include "core/host_loose.hpp"
#include "engine/ui/table_view.hpp"

namespace login {
namespace {

const core::MemberTable<UILoginSelectServer>& members() {
  static const auto table = [] {
    core::MemberTable<UILoginSelectServer> t;
    t.method("doClose", core::ignoringArgs<&UILoginSelectServer::doClose>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UILoginSelectServer>& UILoginSelectServer::memberTable() { return members(); }

}  // namespace login
