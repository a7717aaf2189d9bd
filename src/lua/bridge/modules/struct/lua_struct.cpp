// The functions here raise Lua errors (luaL_error and friends), so they hold no C++
// object with a destructor.
#include "lua/bridge/modules/struct/lua_struct.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Bounds the "i" and "I" sizes, so an integer always fits the byte array in PackInteger and the
// 64-bit accumulator in UnpackInteger.
constexpr size_t kMaxIntSize = 8;

// The compiler pads between c and d until d is aligned, so the offset of d is the alignment of
// double, which a bare "!" selects.
struct AlignProbe {
  char c;
  double d;
};
constexpr size_t kNativeAlign = offsetof(AlignProbe, d);

// Byte order and alignment in force while a format is walked. Control options change it midway and
// affect only the items after them: "<i2>i2" writes the first integer little endian and the second
// big endian.
struct Header {
  bool little;
  size_t align;
};

bool NativeLittle() {
  const uint16_t one = 1;
  uint8_t first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

Header DefaultHeader() { return Header{NativeLittle(), 1}; }

bool IsPowerOf2(size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Reads the decimal count after an option letter and moves *fmt past it. With no digit there, it
// returns fallback and leaves *fmt alone, so an explicit 0 ("c0") stays distinct from a missing
// count ("c", which gives 1).
size_t ReadCount(const char** fmt, size_t fallback) {
  const char* f = *fmt;
  if (!std::isdigit(static_cast<unsigned char>(*f))) return fallback;
  size_t n = 0;
  while (std::isdigit(static_cast<unsigned char>(*f))) {
    if (n > 100000000) break;  // far beyond any string or integer size; stops overflow
    n = n * 10 + static_cast<size_t>(*f++ - '0');
  }
  *fmt = f;
  return n;
}

bool IsIntegerOption(int opt) {
  switch (opt) {
    case 'b': case 'B': case 'h': case 'H': case 'l': case 'L': case 'T': case 'i': case 'I':
      return true;
    default:
      return false;
  }
}

bool IsSigned(int opt) { return opt == 'b' || opt == 'h' || opt == 'l' || opt == 'i'; }

// Size of a data option; 0 for strings and control options.
size_t OptionSize(lua_State* L, int opt, const char** fmt) {
  // Only "c", "i" and "I" consume more of the format here. The 0 from the default case means no
  // padding and no size check for that option; the callers then set the real size of a string
  // themselves.
  switch (opt) {
    case 'b': case 'B': case 'x': return 1;
    case 'h': case 'H': return sizeof(short);
    case 'l': case 'L': return sizeof(long);
    case 'T': return sizeof(size_t);
    case 'f': return sizeof(float);
    case 'd': return sizeof(double);
    case 'c': return ReadCount(fmt, 1);
    case 'i': case 'I': {
      size_t size = ReadCount(fmt, sizeof(int));
      if (size < 1 || size > kMaxIntSize)
        luaL_error(L, "integral size %d is out of limits [1,%d]", static_cast<int>(size), static_cast<int>(kMaxIntSize));
      return size;
    }
    default: return 0;
  }
}

// Padding before an item of `size` bytes at offset `len`.
size_t PaddingFor(lua_State* L, size_t len, const Header& h, int opt, size_t size) {
  // Character runs are never aligned, whatever their length.
  if (size == 0 || opt == 'c') return 0;
  // Clamping comes before the power-of-2 test, so "i3" is accepted under alignment 1 or 2 but
  // raises an error under 4, where its size stays 3.
  if (size > h.align) size = h.align;
  if (!IsPowerOf2(size)) luaL_error(L, "option '%c' of size %d cannot be aligned", opt, static_cast<int>(size));
  // Size is a power of 2, so the mask gives len modulo size. For size 4 at offset 5 this is (4 -
  // 1) & 3 = 3; at offset 8 it is (4 - 0) & 3 = 0, the outer mask turning a full step into none.
  return (size - (len & (size - 1))) & (size - 1);
}

void ControlOption(lua_State* L, int opt, const char** fmt, Header& h) {
  switch (opt) {
    case ' ': return;
    case '>': h.little = false; return;
    case '<': h.little = true; return;
    case '=': h.little = NativeLittle(); return;
    case '!': {
      size_t a = ReadCount(fmt, kNativeAlign);
      if (!IsPowerOf2(a)) luaL_error(L, "alignment %d is not a power of 2", static_cast<int>(a));
      h.align = a;
      return;
    }
    default: luaL_error(L, "invalid format option '%c'", opt);
  }
}

// Expects bytes with the lowest-order one first, whatever the machine's own order.
void AddOrdered(luaL_Buffer* b, const uint8_t* bytes, size_t size, bool little) {
  for (size_t i = 0; i < size; ++i) luaL_addchar(b, static_cast<char>(bytes[little ? i : size - 1 - i]));
}

// Bytes in memory order (native) -> bytes in the wanted order.
void AddNative(luaL_Buffer* b, const void* value, size_t size, bool little) {
  const auto* p = static_cast<const uint8_t*>(value);
  if (little == NativeLittle()) {
    luaL_addlstring(b, reinterpret_cast<const char*>(p), size);
  } else {
    for (size_t i = size; i > 0; --i) luaL_addchar(b, static_cast<char>(p[i - 1]));
  }
}

void ReadNative(void* out, const char* data, size_t size, bool little) {
  auto* p = static_cast<uint8_t*>(out);
  if (little == NativeLittle()) {
    // Copying bytes rather than casting the pointer lets the value start at any offset in the
    // string, aligned or not.
    std::memcpy(p, data, size);
  } else {
    for (size_t i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(data[size - 1 - i]);
  }
}

void PackInteger(lua_State* L, luaL_Buffer* b, int arg, bool little, size_t size) {
  lua_Number n = luaL_checknumber(L, arg);
  uint64_t value;
  // Negative numbers go through int64_t because converting a negative double straight to an
  // unsigned type is undefined. The unsigned branch lets values from 2^63 up to just below 2^64
  // through, and NaN fails its check. Fractions are cut toward zero.
  if (n < 0) {
    luaL_argcheck(L, n >= -9223372036854775808.0, arg, "integer out of range");
    value = static_cast<uint64_t>(static_cast<int64_t>(n));
  } else {
    luaL_argcheck(L, n < 18446744073709551616.0, arg, "integer out of range");
    value = static_cast<uint64_t>(n);
  }
  uint8_t bytes[kMaxIntSize];
  // Only the low size bytes are kept, with no range check against the option: 300 packed as "B"
  // becomes 300 - 256 = 44.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  AddOrdered(b, bytes, size, little);
}

lua_Number UnpackInteger(const char* data, bool little, size_t size, bool isSigned) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    // Visits the highest-order byte first in either byte order, so each shift makes room for the
    // next lower one.
    auto byte = static_cast<uint8_t>(data[little ? size - 1 - i : i]);
    value = (value << 8) | byte;
  }
  if (isSigned) {
    // Extends the sign bit of a short integer: the byte 0xFE as "b" has bit 7 set, so all bits
    // from 8 up are filled and the result is -2. Eight-byte values already have their sign in
    // place, and shifting by 64 would be undefined.
    if (size < 8 && (value & (uint64_t{1} << (size * 8 - 1)))) value |= ~uint64_t{0} << (size * 8);
    return static_cast<lua_Number>(static_cast<int64_t>(value));
  }
  return static_cast<lua_Number>(value);
}

int Pack(lua_State* L) {
  Header h = DefaultHeader();
  const char* fmt = luaL_checkstring(L, 1);
  int arg = 2;
  size_t total = 0;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (*fmt) {
    int opt = *fmt++;
    size_t size = OptionSize(L, opt, &fmt);
    size_t pad = PaddingFor(L, total, h, opt, size);
    // The running total stands for the offset in the output, which PaddingFor needs, so every byte
    // added to the buffer must be counted in it.
    total += pad;
    while (pad-- > 0) luaL_addchar(&b, '\0');
    if (IsIntegerOption(opt)) {
      PackInteger(L, &b, arg++, h.little, size);
    } else {
      switch (opt) {
        case 'x': luaL_addchar(&b, '\0'); break;
        case 'f': {
          float f = static_cast<float>(luaL_checknumber(L, arg++));
          AddNative(&b, &f, size, h.little);
          break;
        }
        case 'd': {
          double d = luaL_checknumber(L, arg++);
          AddNative(&b, &d, size, h.little);
          break;
        }
        case 'c': {
          size_t len;
          const char* s = luaL_checklstring(L, arg, &len);
          // "c0" takes the length of the argument. With a count, a longer string is cut, so "c3"
          // writes "hel" for "hello", and a shorter one is an error.
          if (size == 0) size = len;
          luaL_argcheck(L, len >= size, arg, "string too short");
          luaL_addlstring(&b, s, size);
          ++arg;
          break;
        }
        case 's': case 'z': {
          size_t len;
          const char* s = luaL_checklstring(L, arg, &len);
          // An embedded zero would make Unpack end the string early, so it is refused.
          luaL_argcheck(L, std::strlen(s) == len, arg, "string contains zeros");
          luaL_addlstring(&b, s, len);
          luaL_addchar(&b, '\0');
          size = len + 1;
          ++arg;
          break;
        }
        default: ControlOption(L, opt, &fmt, h);
      }
    }
    total += size;
  }
  luaL_pushresult(&b);
  return 1;
}

int Unpack(lua_State* L) {
  Header h = DefaultHeader();
  const char* fmt = luaL_checkstring(L, 1);
  size_t ld;
  const char* data = luaL_checklstring(L, 2, &ld);
  lua_Integer init = luaL_optinteger(L, 3, 1);
  // An init one past the end is allowed, which lets a caller continue from the position returned
  // after the last item. Testing init >= 1 first keeps the unsigned cast from wrapping.
  luaL_argcheck(L, init >= 1 && static_cast<size_t>(init - 1) <= ld, 3, "offset out of range");
  size_t pos = static_cast<size_t>(init - 1);
  int n = 0;
  while (*fmt) {
    int opt = *fmt++;
    size_t size = OptionSize(L, opt, &fmt);
    // Padding is computed from the start of the data string, not from init.
    pos += PaddingFor(L, pos, h, opt, size);
    // Testing pos <= ld first keeps ld - pos from wrapping, and comparing size with the remainder
    // avoids an overflow in pos + size.
    luaL_argcheck(L, pos <= ld && size <= ld - pos, 2, "data string too short");
    // Room for one result of this option plus the final position.
    luaL_checkstack(L, 2, "too many results");
    if (IsIntegerOption(opt)) {
      lua_pushnumber(L, UnpackInteger(data + pos, h.little, size, IsSigned(opt)));
      ++n;
    } else {
      switch (opt) {
        case 'x': break;
        case 'f': {
          float f;
          ReadNative(&f, data + pos, size, h.little);
          lua_pushnumber(L, f);
          ++n;
          break;
        }
        case 'd': {
          double d;
          ReadNative(&d, data + pos, size, h.little);
          lua_pushnumber(L, d);
          ++n;
          break;
        }
        case 'c': {
          if (size == 0) {
            // Without the n == 0 test, "c0" as the first item would take one of the call's
            // arguments for its length.
            if (n == 0 || !lua_isnumber(L, -1)) luaL_error(L, "format 'c0' needs a previous size");
            lua_Number count = lua_tonumber(L, -1);
            lua_pop(L, 1);
            --n;
            // Compared as a number before the cast, so negative, NaN and oversized counts never
            // reach size_t. With "Bc0", the bytes 3, a, b, c give "abc" and next position 5.
            luaL_argcheck(L, count >= 0 && count <= static_cast<lua_Number>(ld - pos), 2, "data string too short");
            size = static_cast<size_t>(count);
          }
          lua_pushlstring(L, data + pos, size);
          ++n;
          break;
        }
        case 's': case 'z': {
          const void* end = std::memchr(data + pos, '\0', ld - pos);
          if (!end) luaL_error(L, "unfinished string in data");
          // Size includes the terminator so that pos steps over it, while the pushed string leaves
          // it out.
          size = static_cast<size_t>(static_cast<const char*>(end) - (data + pos)) + 1;
          lua_pushlstring(L, data + pos, size - 1);
          ++n;
          break;
        }
        default: ControlOption(L, opt, &fmt, h);
      }
    }
    pos += size;
  }
  // Converted back to a 1-based position, usable as init in a following call.
  lua_pushinteger(L, static_cast<lua_Integer>(pos + 1));
  return n + 1;
}

int Size(lua_State* L) {
  Header h = DefaultHeader();
  const char* fmt = luaL_checkstring(L, 1);
  size_t pos = 0;
  while (*fmt) {
    int opt = *fmt++;
    size_t size = OptionSize(L, opt, &fmt);
    // Padding goes only before items, never after the last: "!4bi4" gives 1 + 3 + 4 = 8, but
    // "!4i4b" gives 5.
    pos += PaddingFor(L, pos, h, opt, size);
    if (opt == 's' || opt == 'z') {
      luaL_argerror(L, 1, "options 's' and 'z' have no fixed size");
    } else if (opt == 'c' && size == 0) {
      luaL_argerror(L, 1, "option 'c0' has no fixed size");
    } else if (!IsIntegerOption(opt) && opt != 'x' && opt != 'f' && opt != 'd' && opt != 'c') {
      // Control options still have to run here, since "!" changes the padding of later items and
      // unknown letters must raise an error.
      ControlOption(L, opt, &fmt, h);
    }
    pos += size;
  }
  lua_pushinteger(L, static_cast<lua_Integer>(pos));
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"pack", Pack},
    {"unpack", Unpack},
    {"size", Size},
    {nullptr, nullptr},
};

}  // namespace

extern "C" int luaopen_struct(lua_State* L) {
  // Leaves the module table on the stack, which becomes the single result.
  luaL_register(L, "struct", kFunctions);
  return 1;
}
