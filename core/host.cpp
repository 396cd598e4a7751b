/*
 * Supplies the default behaviour of host objects, a process-wide registry of member tables, and
 * the error texts for failed conversions. A MemberTable hands its probe to enterMemberTable on
 * first lookup, and memberKindOf asks those probes what a name is. One mutex guards the registry.
 */
#include "core/host.hpp"

#include <mutex>
#include <set>

#include "core/format.hpp"

namespace core {

Value HostObject::member(std::string_view) { return Value(); }

void HostObject::setMember(std::string_view name, const Value&) {
  raise(strprintf("%.*s has no writable field \"%.*s\"", static_cast<int>(typeName().size()), typeName().data(),
                  static_cast<int>(name.size()), name.data()));
}

Value HostObject::call(std::string_view method, Args) {
  raise(strprintf("attempt to call method '%.*s' of %.*s (a nil value)", static_cast<int>(method.size()), method.data(),
                  static_cast<int>(typeName().size()), typeName().data()));
}

namespace {

struct MemberTables {
  std::mutex lock;
  std::set<const void*> seen;
  std::vector<detail::MemberKindProbe> probes;
};
MemberTables& memberTables() {
  static MemberTables tables;
  return tables;
}

}  // namespace

void detail::enterMemberTable(const void* table, MemberKindProbe probe) {
  MemberTables& t = memberTables();
  std::lock_guard<std::mutex> hold(t.lock);
  if (t.seen.insert(table).second) t.probes.push_back(std::move(probe));
}

MemberKind memberKindOf(HostObject& object, std::string_view name) {
  // The lookup walks the object's classes and so enters their tables.
  const bool hasValue = !object.member(name).isNil();
  // The probes run on a copy after the mutex is released, so a table entered meanwhile cannot
  // invalidate the loop.
  std::vector<detail::MemberKindProbe> probes;
  {
    MemberTables& t = memberTables();
    std::lock_guard<std::mutex> hold(t.lock);
    probes = t.probes;
  }
  MemberKind kind = MemberKind::None;
  for (const detail::MemberKindProbe& probe : probes) {
    const MemberKind k = probe(object, name);
    // A method ends the search; a field does not, since a later table may list the name as a
    // method.
    if (k == MemberKind::Method) return k;
    if (k == MemberKind::Field) kind = k;
  }
  // A listed field counts even while nil; this covers names that member answers without a table.
  if (kind == MemberKind::None && hasValue) kind = MemberKind::Field;
  return kind;
}

// An argument in the script library's own words; a field in the same shape.
void ValuePlace::raiseWhy(const std::string& why) const {
  // An empty owner marks an argument; index 1 is reported as #2.
  if (owner_.empty()) raiseBadArgument(index_ + 1, name_, why);
  raise("bad value for field '" + std::string(name_) + "' of " + std::string(owner_) + " (" + why + ")");
}

// Presence is tested first because argAs passes nil for a missing argument, which must read "no
// value" rather than nil's kind name.
void ValuePlace::fail(std::string_view expected, const Value& got) const {
  // A host object goes by its class, as a checked userdata does by its name.
  const std::string kind = !present_      ? std::string("no value")
                           : got.isHost() ? std::string(got.asHost().typeName())
                                          : std::string(got.kindName());
  raiseWhy(std::string(expected) + " expected, got " + kind);
}

void ValuePlace::notInteger() const { raiseWhy("number has no integer representation"); }

void raiseReadOnlyField(std::string_view owner, std::string_view field) {
  raise("field '" + std::string(field) + "' of " + std::string(owner) + " is read-only");
}

}  // namespace core
