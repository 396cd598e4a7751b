#pragma once
// The overrides of a host class that publishes its members in a MemberTable
// and leaves every other name to a base class. In the class body:
//
//   class CityMgr : public ManagerBase {
//    public:
//     CORE_BOUND_MEMBERS(CityMgr, ManagerBase)
//
// and in citymgr_binding.cpp the table:
//
//   const core::MemberTable<CityMgr>& CityMgr::memberTable() { ... }
//
// member() and call() look the name up in the table first, then ask the
// named base. CORE_BOUND_WRITABLE_MEMBERS also routes setMember() through the
// table, for classes whose writable fields are in it; without it a write
// goes straight to the base, whatever the table lists.
//
// A macro rather than a class template between the class and its base, so
// that the class still derives from its base directly: its constructors
// name that base, its own bases stay as they are.

#include <string_view>

#include "core/host.hpp"

#define CORE_BOUND_MEMBERS(Self, ...)                                                                  \
  static const ::core::MemberTable<Self>& memberTable();                                               \
  ::core::Value member(std::string_view name) override {                                               \
    return memberTable().getOr(*this, name, [&] { return __VA_ARGS__::member(name); });                \
  }                                                                                                    \
  ::core::Value call(std::string_view method, ::core::Args args) override {                            \
    return memberTable().callOr(*this, method, args, [&] { return __VA_ARGS__::call(method, args); }); \
  }

#define CORE_BOUND_WRITABLE_MEMBERS(Self, ...)                                     \
  CORE_BOUND_MEMBERS(Self, __VA_ARGS__)                                            \
  void setMember(std::string_view name, const ::core::Value& v) override {         \
    memberTable().setOr(*this, name, v, [&] { __VA_ARGS__::setMember(name, v); }); \
  }
