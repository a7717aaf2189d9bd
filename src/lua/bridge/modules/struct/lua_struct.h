// The struct module: binary packing of Lua values by a format string.
//
//   struct.pack(fmt, v1, v2, ...)     -> string
//   struct.unpack(fmt, s [, init])    -> v1, v2, ..., next position
//   struct.size(fmt)                  -> bytes taken by a fixed-size format
//
// Format letters:
//   "<" little endian, ">" big endian, "=" native endian, "![n]" alignment n (default native)
//   "b"/"B" signed/unsigned char, "h"/"H" short, "l"/"L" long, "T" size_t,
//   "i[n]"/"I[n]" integer of n bytes (1 to 8; default the size of int),
//   "f" float, "d" double, "x" one zero byte of padding,
//   "s" (and "z") zero-terminated string, "c[n]" n characters (default 1);
//   "c0" packs the whole string and unpacks as many characters as the value read just
//   before it says (that value is consumed), " " is ignored.
// Items are aligned to the smaller of their size and the alignment ("!"; 1 at the start).
#pragma once

#include <lua.hpp>

extern "C" int luaopen_struct(lua_State* L);
