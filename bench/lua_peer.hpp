#pragma once
// The one Lua state a benchmark program measures against.

#include <lua.hpp>

inline lua_State* luaState() {
  static lua_State* L = [] {
    lua_State* s = luaL_newstate();
    luaL_openlibs(s);
    return s;
  }();
  return L;
}
