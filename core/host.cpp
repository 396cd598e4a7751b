#include "core/host.hpp"

#include "core/format.hpp"

namespace core {

Value HostObject::member(std::string_view) { return Value(); }

void HostObject::setMember(std::string_view name, const Value&) {
  raise(strprintf("%.*s has no writable field \"%.*s\"", static_cast<int>(typeName().size()), typeName().data(),
                  static_cast<int>(name.size()), name.data()));
}

Value HostObject::call(std::string_view method, Args) {
  raise(strprintf("attempt to call method '%.*s' of %.*s (a nil value)", static_cast<int>(method.size()),
                  method.data(), static_cast<int>(typeName().size()), typeName().data()));
}

}  // namespace core
