/* Lua module "pb".
 *
 * One schema store per Lua state, held by a userdata that every function gets as its
 * first upvalue. Encode and decode run in a protected call so that the shared scratch
 * buffer and the "in use" count are released on every error path; while an encode or
 * decode is running (a finalizer could call back in), load and clear refuse to change
 * the store. Tables are read and written raw: no metamethod runs in the middle. */
#include "lua/bridge/modules/pb/pb.h"

#include <errno.h>
#include <lauxlib.h>
#include <lua.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lua/bridge/modules/pb/pb_schema.h"

#define STATE_MT "pb.state"
#define BUFFER_MT "pb.buffer"
#define MAX_DEPTH 100
#define KEEP_BUFFER_BYTES (1u << 20)
#define EXACT_LIMIT 9007199254740992LL /* 2^53 */

struct pbuf {
  uint8_t *data;
  size_t len;
  size_t cap;
};

struct pb_state {
  struct pb_schema schema;
  struct pbuf buf;
  int buf_busy;
  int ops;      /* encodes and decodes in progress */
  int next_ref; /* last index used in the name table */
};

/* Field names live interned in a table (the state's environment), so that encode and
 * decode push a key with an array lookup instead of hashing the name again. */
static inline void push_name(lua_State *L, int names, const struct pb_field *f) {
  lua_rawgeti(L, names, f->name_ref);
}

static void assign_names(lua_State *L, struct pb_state *st, int state_idx) {
  lua_getfenv(L, state_idx);
  int names = lua_gettop(L);
  for (int i = 0; i < st->schema.ntypes; i++) {
    struct pb_type *t = st->schema.types[i];
    for (int j = 0; j < t->nfields; j++) {
      struct pb_field *f = &t->fields[j];
      if (f->name_ref) continue;
      f->name_ref = ++st->next_ref;
      lua_pushlstring(L, f->name, f->name_len);
      lua_rawseti(L, names, f->name_ref);
    }
  }
  lua_pop(L, 1);
}

static struct pb_state *state_of(lua_State *L) { return lua_touserdata(L, lua_upvalueindex(1)); }

static int state_gc(lua_State *L) {
  struct pb_state *st = lua_touserdata(L, 1);
  pb_schema_free(&st->schema);
  free(st->buf.data);
  st->buf.data = NULL;
  return 0;
}

static int buffer_gc(lua_State *L) {
  struct pbuf *b = lua_touserdata(L, 1);
  free(b->data);
  b->data = NULL;
  return 0;
}

static int buf_reserve(struct pbuf *b, size_t need) {
  if (b->cap - b->len >= need) return 0;
  size_t cap = b->cap ? b->cap : 256;
  while (cap - b->len < need) {
    if (cap > ((size_t)-1) / 2) return -1;
    cap *= 2;
  }
  uint8_t *p = realloc(b->data, cap);
  if (!p) return -1;
  b->data = p;
  b->cap = cap;
  return 0;
}

/* ---- integers ---- */

static void push_int64(lua_State *L, int64_t v) {
  if (v >= -EXACT_LIMIT && v <= EXACT_LIMIT) {
    lua_pushnumber(L, (lua_Number)v);
  } else {
    char tmp[32];
    int n = snprintf(tmp, sizeof tmp, "#%lld", (long long)v);
    lua_pushlstring(L, tmp, (size_t)n);
  }
}

static void push_uint64(lua_State *L, uint64_t v) {
  if (v <= (uint64_t)EXACT_LIMIT) {
    lua_pushnumber(L, (lua_Number)v);
  } else {
    char tmp[32];
    int n = snprintf(tmp, sizeof tmp, "#%llu", (unsigned long long)v);
    lua_pushlstring(L, tmp, (size_t)n);
  }
}

/* "[#][-]digits": the text form of 64-bit integers beyond 2^53. */
static int parse_digits(const char *s, size_t len, int *neg, uint64_t *mag) {
  size_t i = 0;
  *neg = 0;
  if (i < len && s[i] == '#') i++;
  if (i < len && s[i] == '-') *neg = 1, i++;
  if (i == len) return -1;
  uint64_t v = 0;
  for (; i < len; i++) {
    if (s[i] < '0' || s[i] > '9') return -1;
    unsigned d = (unsigned)(s[i] - '0');
    if (v > (UINT64_MAX - d) / 10) return -1;
    v = v * 10 + d;
  }
  *mag = v;
  return 0;
}

/* ---- encode ---- */

struct enc {
  lua_State *L;
  const struct pb_schema *s;
  struct pbuf *b;
  int depth;
  int names;
};

static void e_fail(struct enc *e, const struct pb_type *t, const struct pb_field *f, const char *fmt,
                   ...) {
  char msg[192];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  luaL_error(e->L, "pb encode %s%s%s: %s", t->name, f ? "." : "", f ? f->name : "", msg);
}

static inline void need(struct enc *e, size_t n) {
  if (e->b->cap - e->b->len < n && buf_reserve(e->b, n) < 0) luaL_error(e->L, "pb encode: out of memory");
}

static inline void put_varint(struct enc *e, uint64_t v) {
  need(e, 10);
  uint8_t *p = e->b->data + e->b->len;
  while (v >= 0x80) {
    *p++ = (uint8_t)(v | 0x80);
    v >>= 7;
  }
  *p++ = (uint8_t)v;
  e->b->len = (size_t)(p - e->b->data);
}

static inline void put_fixed(struct enc *e, uint64_t v, int bytes) {
  need(e, 8);
  uint8_t *p = e->b->data + e->b->len;
  for (int i = 0; i < bytes; i++) p[i] = (uint8_t)(v >> (8 * i));
  e->b->len += (size_t)bytes;
}

static inline void put_tag(struct enc *e, uint32_t number, int wire) {
  put_varint(e, (uint64_t)number << 3 | (uint64_t)wire);
}

/* A length prefix is reserved as one byte and widened once the length is known. */
static size_t begin_len(struct enc *e) {
  need(e, 1);
  return e->b->len++;
}

static void end_len(struct enc *e, size_t off) {
  size_t n = e->b->len - off - 1;
  if (n < 0x80) {
    e->b->data[off] = (uint8_t)n;
    return;
  }
  int k = 0;
  for (uint64_t v = n; v; v >>= 7) k++;
  need(e, (size_t)k - 1);
  uint8_t *p = e->b->data + off;
  memmove(p + k, p + 1, n);
  uint64_t v = n;
  for (int i = 0; i < k - 1; i++, v >>= 7) p[i] = (uint8_t)(v | 0x80);
  p[k - 1] = (uint8_t)v;
  e->b->len += (size_t)k - 1;
}

static int wire_of(int type) {
  switch (type) {
    case PB_TDOUBLE:
    case PB_TFIXED64:
    case PB_TSFIXED64:
      return PB_WFIXED64;
    case PB_TFLOAT:
    case PB_TFIXED32:
    case PB_TSFIXED32:
      return PB_WFIXED32;
    case PB_TSTRING:
    case PB_TBYTES:
    case PB_TMESSAGE:
      return PB_WBYTES;
    default:
      return PB_WVARINT;
  }
}

static int packable(int type) {
  return type != 0 && type != PB_TSTRING && type != PB_TBYTES && type != PB_TMESSAGE &&
         type != PB_TGROUP;
}

static int64_t get_signed(struct enc *e, const struct pb_type *t, const struct pb_field *f, int idx,
                          int64_t lo, int64_t hi) {
  lua_State *L = e->L;
  int tp = lua_type(L, idx);
  if (tp == LUA_TNUMBER) {
    double d = lua_tonumber(L, idx);
    if (d != floor(d) || !(d >= (double)lo && d <= (double)hi) || d >= 9223372036854775808.0)
      e_fail(e, t, f, "number %.17g is not a %s", d, pb_type_code_name(f->type));
    return (int64_t)d;
  }
  if (tp == LUA_TSTRING) {
    size_t len;
    const char *s = lua_tolstring(L, idx, &len);
    int neg;
    uint64_t mag;
    if (parse_digits(s, len, &neg, &mag) == 0) {
      if (!neg && mag <= (uint64_t)hi) return (int64_t)mag;
      if (neg && mag <= (uint64_t)0 - (uint64_t)lo) return (int64_t)(0 - mag);
    }
    e_fail(e, t, f, "string '%s' is not a %s", s, pb_type_code_name(f->type));
  }
  e_fail(e, t, f, "number expected, got %s", lua_typename(L, tp));
  return 0;
}

static uint64_t get_unsigned(struct enc *e, const struct pb_type *t, const struct pb_field *f, int idx,
                             uint64_t hi) {
  lua_State *L = e->L;
  int tp = lua_type(L, idx);
  if (tp == LUA_TNUMBER) {
    double d = lua_tonumber(L, idx);
    if (d != floor(d) || !(d >= 0 && d < 18446744073709551616.0) || (uint64_t)d > hi)
      e_fail(e, t, f, "number %.17g is not a %s", d, pb_type_code_name(f->type));
    return (uint64_t)d;
  }
  if (tp == LUA_TSTRING) {
    size_t len;
    const char *s = lua_tolstring(L, idx, &len);
    int neg;
    uint64_t mag;
    if (parse_digits(s, len, &neg, &mag) == 0 && (!neg || mag == 0) && mag <= hi) return mag;
    e_fail(e, t, f, "string '%s' is not a %s", s, pb_type_code_name(f->type));
  }
  e_fail(e, t, f, "number expected, got %s", lua_typename(L, tp));
  return 0;
}

/* The wire bits of a numeric, boolean or enum value. */
static uint64_t scalar_bits(struct enc *e, const struct pb_type *t, const struct pb_field *f, int idx) {
  lua_State *L = e->L;
  switch (f->type) {
    case PB_TDOUBLE:
    case PB_TFLOAT: {
      if (lua_type(L, idx) != LUA_TNUMBER) e_fail(e, t, f, "number expected, got %s", luaL_typename(L, idx));
      double d = lua_tonumber(L, idx);
      if (f->type == PB_TFLOAT) {
        float fl = (float)d;
        uint32_t bits;
        memcpy(&bits, &fl, 4);
        return bits;
      }
      uint64_t bits;
      memcpy(&bits, &d, 8);
      return bits;
    }
    case PB_TINT32:
      return (uint64_t)get_signed(e, t, f, idx, INT32_MIN, INT32_MAX);
    case PB_TSFIXED32:
      return (uint32_t)get_signed(e, t, f, idx, INT32_MIN, INT32_MAX);
    case PB_TSINT32: {
      uint32_t v = (uint32_t)get_signed(e, t, f, idx, INT32_MIN, INT32_MAX);
      return (uint32_t)((v << 1) ^ (0u - (v >> 31)));
    }
    case PB_TUINT32:
    case PB_TFIXED32:
      return get_unsigned(e, t, f, idx, UINT32_MAX);
    case PB_TINT64:
    case PB_TSFIXED64:
      return (uint64_t)get_signed(e, t, f, idx, INT64_MIN, INT64_MAX);
    case PB_TSINT64: {
      uint64_t v = (uint64_t)get_signed(e, t, f, idx, INT64_MIN, INT64_MAX);
      return (v << 1) ^ (0 - (v >> 63));
    }
    case PB_TUINT64:
    case PB_TFIXED64:
      return get_unsigned(e, t, f, idx, UINT64_MAX);
    case PB_TBOOL:
      if (lua_type(L, idx) != LUA_TBOOLEAN) e_fail(e, t, f, "boolean expected, got %s", luaL_typename(L, idx));
      return (uint64_t)lua_toboolean(L, idx);
    case PB_TENUM:
      if (lua_type(L, idx) == LUA_TSTRING) {
        if (f->sub < 0) e_fail(e, t, f, "enum type '%s' is not loaded", f->type_name);
        size_t len;
        const char *s = lua_tolstring(L, idx, &len);
        const struct pb_enum_value *v = pb_enum_by_name(e->s->types[f->sub], s, len);
        if (!v) e_fail(e, t, f, "'%s' is not a value of %s", s, e->s->types[f->sub]->name);
        return (uint64_t)(int64_t)v->number;
      }
      return (uint64_t)get_signed(e, t, f, idx, INT32_MIN, INT32_MAX);
    default:
      e_fail(e, t, f, "type '%s' is not loaded", f->type_name ? f->type_name : "?");
      return 0;
  }
}

static void put_scalar(struct enc *e, int type, uint64_t bits) {
  switch (wire_of(type)) {
    case PB_WFIXED32:
      put_fixed(e, bits, 4);
      break;
    case PB_WFIXED64:
      put_fixed(e, bits, 8);
      break;
    default:
      put_varint(e, bits);
  }
}

static void encode_message(struct enc *e, const struct pb_type *t, int tbl);

static const struct pb_type *sub_message(struct enc *e, const struct pb_type *t, const struct pb_field *f) {
  if (f->sub < 0) e_fail(e, t, f, "message type '%s' is not loaded", f->type_name ? f->type_name : "?");
  return e->s->types[f->sub];
}

/* Writes the value at idx with its tag; implicit: left out at its zero value. */
static void encode_value(struct enc *e, const struct pb_type *t, const struct pb_field *f, int idx,
                         int implicit) {
  lua_State *L = e->L;
  switch (f->type) {
    case PB_TSTRING:
    case PB_TBYTES: {
      if (lua_type(L, idx) != LUA_TSTRING) e_fail(e, t, f, "string expected, got %s", luaL_typename(L, idx));
      size_t len;
      const char *s = lua_tolstring(L, idx, &len);
      if (implicit && len == 0) return;
      put_tag(e, f->number, PB_WBYTES);
      put_varint(e, len);
      need(e, len);
      memcpy(e->b->data + e->b->len, s, len);
      e->b->len += len;
      return;
    }
    case PB_TMESSAGE: {
      const struct pb_type *sub = sub_message(e, t, f);
      if (lua_type(L, idx) != LUA_TTABLE) e_fail(e, t, f, "table expected, got %s", luaL_typename(L, idx));
      put_tag(e, f->number, PB_WBYTES);
      size_t off = begin_len(e);
      encode_message(e, sub, idx);
      end_len(e, off);
      return;
    }
    default: {
      uint64_t bits = scalar_bits(e, t, f, idx);
      if (implicit && bits == 0) return;
      put_tag(e, f->number, wire_of(f->type));
      put_scalar(e, f->type, bits);
    }
  }
}

static void encode_repeated(struct enc *e, const struct pb_type *t, const struct pb_field *f, int arr) {
  lua_State *L = e->L;
  if (lua_type(L, arr) != LUA_TTABLE)
    e_fail(e, t, f, "table expected for a repeated field, got %s", luaL_typename(L, arr));
  if (f->type == PB_TMESSAGE && sub_message(e, t, f)->map_entry) {
    const struct pb_type *entry = e->s->types[f->sub];
    const struct pb_field *kf = pb_field_by_number(entry, 1), *vf = pb_field_by_number(entry, 2);
    lua_pushnil(L);
    while (lua_next(L, arr)) {
      int top = lua_gettop(L);
      put_tag(e, f->number, PB_WBYTES);
      size_t off = begin_len(e);
      encode_value(e, entry, kf, top - 1, 0);
      encode_value(e, entry, vf, top, 0);
      end_len(e, off);
      lua_pop(L, 1);
    }
    return;
  }
  int n = (int)lua_objlen(L, arr);
  if (f->packed) {
    if (n == 0) return;
    put_tag(e, f->number, PB_WBYTES);
    size_t off = begin_len(e);
    for (int i = 1; i <= n; i++) {
      lua_rawgeti(L, arr, i);
      put_scalar(e, f->type, scalar_bits(e, t, f, lua_gettop(L)));
      lua_pop(L, 1);
    }
    end_len(e, off);
    return;
  }
  for (int i = 1; i <= n; i++) {
    lua_rawgeti(L, arr, i);
    if (lua_isnil(L, -1)) e_fail(e, t, f, "element %d is nil", i);
    encode_value(e, t, f, lua_gettop(L), 0);
    lua_pop(L, 1);
  }
}

static void encode_message(struct enc *e, const struct pb_type *t, int tbl) {
  lua_State *L = e->L;
  if (++e->depth > MAX_DEPTH) e_fail(e, t, NULL, "nested too deeply (a table that holds itself?)");
  if (!lua_checkstack(L, 8)) e_fail(e, t, NULL, "Lua stack overflow");
  for (int i = 0; i < t->nfields; i++) {
    const struct pb_field *f = &t->fields[i];
    push_name(L, e->names, f);
    lua_rawget(L, tbl);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    int idx = lua_gettop(L);
    if (f->label == PB_LREPEATED) encode_repeated(e, t, f, idx);
    else encode_value(e, t, f, idx, !f->presence);
    lua_pop(L, 1);
  }
  e->depth--;
}

struct encode_call {
  struct enc e;
  const struct pb_type *t;
};

static int encode_protected(lua_State *L) {
  struct encode_call *c = lua_touserdata(L, 1);
  c->e.L = L;
  c->e.names = 3;
  encode_message(&c->e, c->t, 2);
  return 0;
}

static const struct pb_type *check_message(lua_State *L, struct pb_state *st, int idx, const char *what) {
  size_t len;
  const char *name = luaL_checklstring(L, idx, &len);
  int i = pb_schema_find(&st->schema, name, len);
  if (i < 0) luaL_error(L, "pb %s: type '%s' not found", what, name);
  const struct pb_type *t = st->schema.types[i];
  if (t->kind != PB_KMESSAGE) luaL_error(L, "pb %s: '%s' is not a message", what, name);
  return t;
}

static int l_encode(lua_State *L) {
  struct pb_state *st = state_of(L);
  const struct pb_type *t = check_message(L, st, 1, "encode");
  luaL_checktype(L, 2, LUA_TTABLE);
  struct pbuf *b = &st->buf;
  int shared = !st->buf_busy;
  if (shared) {
    st->buf_busy = 1;
    b->len = 0;
  } else {
    b = lua_newuserdata(L, sizeof *b);
    memset(b, 0, sizeof *b);
    luaL_getmetatable(L, BUFFER_MT);
    lua_setmetatable(L, -2);
  }
  struct encode_call c = {{L, &st->schema, b, 0, 0}, t};
  st->ops++;
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushlightuserdata(L, &c);
  lua_pushvalue(L, 2);
  lua_getfenv(L, lua_upvalueindex(1));
  int status = lua_pcall(L, 3, 0, 0);
  if (status == 0) lua_pushlstring(L, (const char *)b->data, b->len);
  st->ops--;
  if (shared) {
    st->buf_busy = 0;
    if (b->cap > KEEP_BUFFER_BYTES) {
      free(b->data);
      b->data = NULL;
      b->cap = 0;
    }
    b->len = 0;
  }
  if (status != 0) return lua_error(L);
  return 1;
}

/* ---- decode ---- */

struct dec {
  lua_State *L;
  const struct pb_schema *s;
  int depth;
  int names;
};

static void d_fail(struct dec *d, const struct pb_type *t, const struct pb_field *f, const char *fmt, ...) {
  char msg[192];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  luaL_error(d->L, "pb decode %s%s%s: %s", t->name, f ? "." : "", f ? f->name : "", msg);
}

static void push_enum(lua_State *L, const struct pb_schema *s, const struct pb_field *f, int32_t v) {
  if (f->sub >= 0) {
    const struct pb_enum_value *ev = pb_enum_by_number(s->types[f->sub], v);
    if (ev) {
      lua_pushlstring(L, ev->name, ev->name_len);
      return;
    }
  }
  lua_pushnumber(L, v);
}

static void push_scalar(struct dec *d, const struct pb_field *f, uint64_t bits) {
  lua_State *L = d->L;
  switch (f->type) {
    case PB_TINT32:
    case PB_TSFIXED32:
      lua_pushnumber(L, (int32_t)(uint32_t)bits);
      break;
    case PB_TUINT32:
    case PB_TFIXED32:
      lua_pushnumber(L, (uint32_t)bits);
      break;
    case PB_TSINT32: {
      uint32_t v = (uint32_t)bits;
      lua_pushnumber(L, (int32_t)((v >> 1) ^ (0u - (v & 1))));
      break;
    }
    case PB_TINT64:
    case PB_TSFIXED64:
      push_int64(L, (int64_t)bits);
      break;
    case PB_TSINT64:
      push_int64(L, (int64_t)((bits >> 1) ^ (0 - (bits & 1))));
      break;
    case PB_TUINT64:
    case PB_TFIXED64:
      push_uint64(L, bits);
      break;
    case PB_TBOOL:
      lua_pushboolean(L, bits != 0);
      break;
    case PB_TFLOAT: {
      uint32_t b32 = (uint32_t)bits;
      float fl;
      memcpy(&fl, &b32, 4);
      lua_pushnumber(L, fl);
      break;
    }
    case PB_TDOUBLE: {
      double v;
      memcpy(&v, &bits, 8);
      lua_pushnumber(L, v);
      break;
    }
    default: /* PB_TENUM */
      push_enum(L, d->s, f, (int32_t)(uint32_t)bits);
  }
}

static int read_bits(const uint8_t **pp, const uint8_t *end, int wire, uint64_t *bits) {
  if (wire == PB_WVARINT) return pb_read_varint(pp, end, bits);
  size_t n = wire == PB_WFIXED32 ? 4 : 8;
  if ((size_t)(end - *pp) < n) return -1;
  *bits = n == 4 ? pb_get32(*pp) : pb_get64(*pp);
  *pp += n;
  return 0;
}

static void decode_message(struct dec *d, const struct pb_type *t, const uint8_t *p, const uint8_t *end,
                           int target);

static const struct pb_type *d_sub(struct dec *d, const struct pb_type *t, const struct pb_field *f) {
  if (f->sub < 0) d_fail(d, t, f, "message type '%s' is not loaded", f->type_name ? f->type_name : "?");
  return d->s->types[f->sub];
}

/* Pushes the value of f found at *pp with the wire type the field expects. */
static void decode_value(struct dec *d, const struct pb_type *t, const struct pb_field *f, const uint8_t **pp,
                         const uint8_t *end) {
  if (f->type == PB_TSTRING || f->type == PB_TBYTES || f->type == PB_TMESSAGE) {
    uint64_t len = 0;
    if (pb_read_varint(pp, end, &len) < 0 || len > (uint64_t)(end - *pp)) d_fail(d, t, f, "truncated value");
    const uint8_t *p = *pp;
    *pp += len;
    if (f->type == PB_TMESSAGE) decode_message(d, d_sub(d, t, f), p, p + len, 0);
    else lua_pushlstring(d->L, (const char *)p, (size_t)len);
    return;
  }
  uint64_t bits;
  if (read_bits(pp, end, wire_of(f->type), &bits) < 0) d_fail(d, t, f, "truncated value");
  push_scalar(d, f, bits);
}

static void push_zero(struct dec *d, const struct pb_field *f) {
  lua_State *L = d->L;
  switch (f->type) {
    case PB_TSTRING:
    case PB_TBYTES:
      lua_pushliteral(L, "");
      break;
    case PB_TMESSAGE:
      lua_newtable(L);
      break;
    case PB_TBOOL:
      lua_pushboolean(L, 0);
      break;
    case PB_TENUM:
      push_enum(L, d->s, f, 0);
      break;
    default:
      lua_pushnumber(L, 0);
  }
}

static int field_array(lua_State *L, int names, int tbl, const struct pb_field *f) {
  push_name(L, names, f);
  lua_rawget(L, tbl);
  if (lua_istable(L, -1)) return lua_gettop(L);
  lua_pop(L, 1);
  lua_newtable(L);
  push_name(L, names, f);
  lua_pushvalue(L, -2);
  lua_rawset(L, tbl);
  return lua_gettop(L);
}

static void decode_map_entry(struct dec *d, const struct pb_type *t, const struct pb_field *f, int map,
                             const uint8_t *p, const uint8_t *end) {
  const struct pb_type *entry = d->s->types[f->sub];
  const struct pb_field *kf = pb_field_by_number(entry, 1), *vf = pb_field_by_number(entry, 2);
  const uint8_t *kp = NULL, *vp = NULL;
  while (p < end) {
    uint64_t key = 0;
    if (pb_read_varint(&p, end, &key) < 0) d_fail(d, t, f, "malformed map entry");
    int wire = (int)(key & 7);
    if ((key >> 3) == 1 && wire == wire_of(kf->type)) kp = p;
    else if ((key >> 3) == 2 && wire == wire_of(vf->type)) vp = p;
    if ((key >> 3) == 0 || pb_skip_value(&p, end, wire, (uint32_t)(key >> 3), 0) < 0)
      d_fail(d, t, f, "malformed map entry");
  }
  if (kf->type == PB_TMESSAGE || kf->type == 0 || (vf->type == PB_TMESSAGE && vf->sub < 0) || vf->type == 0)
    d_fail(d, t, f, "bad map entry type");
  if (kp) decode_value(d, entry, kf, &kp, end);
  else push_zero(d, kf);
  if (vp) decode_value(d, entry, vf, &vp, end);
  else push_zero(d, vf);
  if (lua_isnumber(d->L, -2) && isnan(lua_tonumber(d->L, -2))) d_fail(d, t, f, "map key is NaN");
  lua_rawset(d->L, map);
}

static void clear_oneof(lua_State *L, int names, const struct pb_type *t, const struct pb_field *f, int tbl) {
  for (int i = 0; i < t->nfields; i++) {
    const struct pb_field *o = &t->fields[i];
    if (o != f && o->oneof == f->oneof) {
      push_name(L, names, o);
      lua_pushnil(L);
      lua_rawset(L, tbl);
    }
  }
}

static void decode_message(struct dec *d, const struct pb_type *t, const uint8_t *p, const uint8_t *end,
                           int target) {
  lua_State *L = d->L;
  if (++d->depth > MAX_DEPTH) d_fail(d, t, NULL, "nested too deeply");
  if (!lua_checkstack(L, 12)) d_fail(d, t, NULL, "Lua stack overflow");
  if (target) lua_pushvalue(L, target);
  else lua_createtable(L, 0, t->nfields < 16 ? t->nfields : 16);
  int tbl = lua_gettop(L);
  while (p < end) {
    uint64_t key = 0;
    if (pb_read_varint(&p, end, &key) < 0) d_fail(d, t, NULL, "truncated field key");
    uint64_t number = key >> 3;
    int wire = (int)(key & 7);
    if (number == 0 || number > PB_MAX_FIELD_NUMBER) d_fail(d, t, NULL, "bad field number");
    if (wire == PB_WEND || wire > PB_WFIXED32) d_fail(d, t, NULL, "bad wire type %d", wire);
    const struct pb_field *f = pb_field_by_number(t, (uint32_t)number);
    if (f && f->type == 0) d_fail(d, t, f, "type '%s' is not loaded", f->type_name ? f->type_name : "?");
    int expected = f ? wire_of(f->type) : -1;
    if (f && f->label == PB_LREPEATED) {
      int is_map = f->type == PB_TMESSAGE && d_sub(d, t, f)->map_entry;
      if (is_map && wire == PB_WBYTES) {
        uint64_t len = 0;
        if (pb_read_varint(&p, end, &len) < 0 || len > (uint64_t)(end - p)) d_fail(d, t, f, "truncated value");
        int map = field_array(L, d->names, tbl, f);
        decode_map_entry(d, t, f, map, p, p + len);
        lua_pop(L, 1);
        p += len;
        continue;
      }
      if (!is_map && wire == PB_WBYTES && packable(f->type)) {
        uint64_t len = 0;
        if (pb_read_varint(&p, end, &len) < 0 || len > (uint64_t)(end - p)) d_fail(d, t, f, "truncated value");
        const uint8_t *q = p, *qend = p + len;
        int arr = field_array(L, d->names, tbl, f);
        int n = (int)lua_objlen(L, arr);
        int ew = wire_of(f->type);
        while (q < qend) {
          uint64_t bits;
          if (read_bits(&q, qend, ew, &bits) < 0) d_fail(d, t, f, "truncated packed value");
          push_scalar(d, f, bits);
          lua_rawseti(L, arr, ++n);
        }
        lua_pop(L, 1);
        p = qend;
        continue;
      }
      if (!is_map && wire == expected) {
        int arr = field_array(L, d->names, tbl, f);
        decode_value(d, t, f, &p, end);
        lua_rawseti(L, arr, (int)lua_objlen(L, arr) + 1);
        lua_pop(L, 1);
        continue;
      }
    } else if (f && wire == expected) {
      if (f->type == PB_TMESSAGE) {
        /* a message seen twice is merged, as the format asks */
        const struct pb_type *sub = d_sub(d, t, f);
        uint64_t len = 0;
        if (pb_read_varint(&p, end, &len) < 0 || len > (uint64_t)(end - p)) d_fail(d, t, f, "truncated value");
        push_name(L, d->names, f);
        lua_pushvalue(L, -1);
        lua_rawget(L, tbl);
        if (lua_istable(L, -1)) {
          decode_message(d, sub, p, p + len, lua_gettop(L));
          lua_pop(L, 3);
        } else {
          lua_pop(L, 1);
          decode_message(d, sub, p, p + len, 0);
          lua_rawset(L, tbl);
        }
        p += len;
      } else {
        push_name(L, d->names, f);
        decode_value(d, t, f, &p, end);
        lua_rawset(L, tbl);
      }
      if (f->oneof >= 0) clear_oneof(L, d->names, t, f, tbl);
      continue;
    }
    /* unknown field, or a wire type the field does not take */
    if (pb_skip_value(&p, end, wire, (uint32_t)number, 0) < 0) d_fail(d, t, NULL, "truncated or malformed field %u", (unsigned)number);
  }
  d->depth--;
}

struct decode_call {
  struct dec d;
  const struct pb_type *t;
  const uint8_t *p;
  size_t len;
};

static int decode_protected(lua_State *L) {
  struct decode_call *c = lua_touserdata(L, 1);
  c->d.L = L;
  c->d.names = 3;
  decode_message(&c->d, c->t, c->p, c->p + c->len, lua_istable(L, 2) ? 2 : 0);
  return 1;
}

static int l_decode(lua_State *L) {
  struct pb_state *st = state_of(L);
  const struct pb_type *t = check_message(L, st, 1, "decode");
  size_t len;
  const char *data = luaL_checklstring(L, 2, &len);
  if (!lua_isnoneornil(L, 3)) luaL_checktype(L, 3, LUA_TTABLE);
  struct decode_call c = {{L, &st->schema, 0, 0}, t, (const uint8_t *)data, len};
  st->ops++;
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushlightuserdata(L, &c);
  lua_pushvalue(L, 3);
  lua_getfenv(L, lua_upvalueindex(1));
  int status = lua_pcall(L, 3, 1, 0);
  st->ops--;
  if (status != 0) return lua_error(L);
  return 1;
}

/* ---- schema functions ---- */

static int l_load(lua_State *L) {
  struct pb_state *st = state_of(L);
  size_t len;
  const char *data = luaL_checklstring(L, 1, &len);
  if (st->ops > 0) {
    lua_pushboolean(L, 0);
    lua_pushliteral(L, "pb.load: cannot change types while encoding or decoding");
    return 2;
  }
  char err[256];
  if (pb_schema_load(&st->schema, (const uint8_t *)data, len, err, sizeof err) < 0) {
    lua_pushboolean(L, 0);
    lua_pushfstring(L, "pb.load: %s", err);
    return 2;
  }
  assign_names(L, st, lua_upvalueindex(1));
  lua_pushboolean(L, 1);
  lua_pushinteger(L, (lua_Integer)len);
  return 2;
}

static int l_clear(lua_State *L) {
  struct pb_state *st = state_of(L);
  if (st->ops > 0) return luaL_error(L, "pb.clear: cannot change types while encoding or decoding");
  if (lua_isnoneornil(L, 1)) {
    pb_schema_free(&st->schema);
    pb_schema_init(&st->schema);
    lua_newtable(L);
    lua_setfenv(L, lua_upvalueindex(1));
    st->next_ref = 0;
    return 0;
  }
  size_t len;
  const char *name = luaL_checklstring(L, 1, &len);
  int i = pb_schema_find(&st->schema, name, len);
  if (i >= 0) pb_schema_remove(&st->schema, i);
  return 0;
}

static const struct pb_type *opt_type(lua_State *L, struct pb_state *st, int idx) {
  size_t len;
  const char *name = luaL_checklstring(L, idx, &len);
  int i = pb_schema_find(&st->schema, name, len);
  return i < 0 ? NULL : st->schema.types[i];
}

static int push_type_info(lua_State *L, const struct pb_type *t) {
  lua_pushliteral(L, ".");
  lua_pushlstring(L, t->name, t->name_len);
  lua_concat(L, 2);
  lua_pushstring(L, t->basename);
  lua_pushstring(L, t->kind == PB_KMESSAGE ? (t->map_entry ? "map" : "message") : "enum");
  return 3;
}

static int l_type(lua_State *L) {
  const struct pb_type *t = opt_type(L, state_of(L), 1);
  if (!t) return 0;
  return push_type_info(L, t);
}

static int types_next(lua_State *L) {
  struct pb_state *st = state_of(L);
  int i = (int)lua_tointeger(L, lua_upvalueindex(2));
  while (i < st->schema.ntypes && st->schema.types[i]->kind == PB_KREMOVED) i++;
  if (i >= st->schema.ntypes) return 0;
  lua_pushinteger(L, i + 1);
  lua_replace(L, lua_upvalueindex(2));
  return push_type_info(L, st->schema.types[i]);
}

static int l_types(lua_State *L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, types_next, 2);
  return 1;
}

static int push_field_info(lua_State *L, const struct pb_schema *s, const struct pb_type *t,
                           const struct pb_field *f) {
  lua_pushlstring(L, f->name, f->name_len);
  lua_pushinteger(L, (lua_Integer)f->number);
  if (f->sub >= 0) {
    lua_pushliteral(L, ".");
    lua_pushstring(L, s->types[f->sub]->name);
    lua_concat(L, 2);
  } else if (f->type_name) {
    lua_pushstring(L, f->type_name);
  } else {
    lua_pushstring(L, pb_type_code_name(f->type));
  }
  if (f->default_value) lua_pushstring(L, f->default_value);
  else lua_pushnil(L);
  lua_pushstring(L, f->label == PB_LREPEATED ? "repeated" : f->label == PB_LREQUIRED ? "required" : "optional");
  lua_pushboolean(L, f->packed);
  if (f->oneof >= 0) lua_pushstring(L, t->oneofs[f->oneof]);
  else lua_pushnil(L);
  return 7;
}

static int l_field(lua_State *L) {
  struct pb_state *st = state_of(L);
  const struct pb_type *t = opt_type(L, st, 1);
  if (!t || t->kind != PB_KMESSAGE) return 0;
  const struct pb_field *f;
  if (lua_type(L, 2) == LUA_TNUMBER) {
    lua_Number n = lua_tonumber(L, 2);
    f = (n >= 1 && n <= PB_MAX_FIELD_NUMBER && n == floor(n)) ? pb_field_by_number(t, (uint32_t)n) : NULL;
  } else {
    size_t len;
    const char *name = luaL_checklstring(L, 2, &len);
    f = pb_field_by_name(t, name, len);
  }
  if (!f) return 0;
  return push_field_info(L, &st->schema, t, f);
}

static int fields_next(lua_State *L) {
  struct pb_state *st = state_of(L);
  int ti = (int)lua_tointeger(L, lua_upvalueindex(2));
  int i = (int)lua_tointeger(L, lua_upvalueindex(3));
  if (ti >= st->schema.ntypes) return 0;
  const struct pb_type *t = st->schema.types[ti];
  if (t->kind != PB_KMESSAGE || i >= t->nfields) return 0;
  lua_pushinteger(L, i + 1);
  lua_replace(L, lua_upvalueindex(3));
  return push_field_info(L, &st->schema, t, &t->fields[i]);
}

static int l_fields(lua_State *L) {
  struct pb_state *st = state_of(L);
  size_t len;
  const char *name = luaL_checklstring(L, 1, &len);
  int ti = pb_schema_find(&st->schema, name, len);
  if (ti < 0) return luaL_error(L, "pb.fields: type '%s' not found", name);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushinteger(L, ti);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, fields_next, 3);
  return 1;
}

static int l_enum(lua_State *L) {
  const struct pb_type *t = opt_type(L, state_of(L), 1);
  if (!t || t->kind != PB_KENUM) return 0;
  if (lua_type(L, 2) == LUA_TNUMBER) {
    lua_Number n = lua_tonumber(L, 2);
    if (n != floor(n) || n < INT32_MIN || n > INT32_MAX) return 0;
    const struct pb_enum_value *v = pb_enum_by_number(t, (int32_t)n);
    if (!v) return 0;
    lua_pushlstring(L, v->name, v->name_len);
    return 1;
  }
  size_t len;
  const char *name = luaL_checklstring(L, 2, &len);
  const struct pb_enum_value *v = pb_enum_by_name(t, name, len);
  if (!v) return 0;
  lua_pushinteger(L, v->number);
  return 1;
}

/* Default texts of descriptors: numbers in decimal, bytes C-escaped, enums by name. */
static void push_unescaped(lua_State *L, const char *s) {
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (*s) {
    if (*s != '\\' || !s[1]) {
      luaL_addchar(&b, *s++);
      continue;
    }
    s++;
    if (*s >= '0' && *s <= '7') {
      int v = 0;
      for (int i = 0; i < 3 && *s >= '0' && *s <= '7'; i++) v = v * 8 + (*s++ - '0');
      luaL_addchar(&b, (char)v);
    } else if (*s == 'x' && s[1] && strchr("0123456789abcdefABCDEF", s[1])) {
      s++;
      int v = 0;
      for (int i = 0; i < 2 && *s && strchr("0123456789abcdefABCDEF", *s); i++, s++)
        v = v * 16 + (*s <= '9' ? *s - '0' : (*s | 0x20) - 'a' + 10);
      luaL_addchar(&b, (char)v);
    } else {
      const char *from = "abfnrtv", *to = "\a\b\f\n\r\t\v";
      const char *m = strchr(from, *s);
      luaL_addchar(&b, m ? to[m - from] : *s);
      s++;
    }
  }
  luaL_pushresult(&b);
}

static void push_default(lua_State *L, const struct pb_schema *s, const struct pb_field *f) {
  const char *dv = f->default_value;
  switch (f->type) {
    case PB_TSTRING:
      lua_pushstring(L, dv ? dv : "");
      return;
    case PB_TBYTES:
      if (dv) push_unescaped(L, dv);
      else lua_pushliteral(L, "");
      return;
    case PB_TBOOL:
      lua_pushboolean(L, dv && strcmp(dv, "true") == 0);
      return;
    case PB_TENUM:
      if (dv) {
        lua_pushstring(L, dv);
      } else if (f->sub >= 0 && s->types[f->sub]->nvalues > 0) {
        const struct pb_enum_value *v = &s->types[f->sub]->values[0];
        lua_pushlstring(L, v->name, v->name_len);
      } else {
        lua_pushnumber(L, 0);
      }
      return;
    case PB_TFLOAT:
    case PB_TDOUBLE:
      lua_pushnumber(L, dv ? strtod(dv, NULL) : 0);
      return;
    case PB_TUINT32:
    case PB_TUINT64:
    case PB_TFIXED32:
    case PB_TFIXED64:
      push_uint64(L, dv ? strtoull(dv, NULL, 10) : 0);
      return;
    default:
      push_int64(L, dv ? strtoll(dv, NULL, 10) : 0);
  }
}

static int l_defaults(lua_State *L) {
  struct pb_state *st = state_of(L);
  const struct pb_type *t = check_message(L, st, 1, "defaults");
  lua_createtable(L, 0, t->nfields);
  for (int i = 0; i < t->nfields; i++) {
    const struct pb_field *f = &t->fields[i];
    if (f->label == PB_LREPEATED || f->type == PB_TMESSAGE || f->type == 0) continue;
    lua_pushlstring(L, f->name, f->name_len);
    push_default(L, &st->schema, f);
    lua_rawset(L, -3);
  }
  return 1;
}

/* ---- opener ---- */

int luaopen_pb(lua_State *L) {
  luaL_newmetatable(L, BUFFER_MT);
  lua_pushcfunction(L, buffer_gc);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);

  lua_getfield(L, LUA_REGISTRYINDEX, STATE_MT ".instance");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    struct pb_state *st = lua_newuserdata(L, sizeof *st);
    memset(st, 0, sizeof *st);
    pb_schema_init(&st->schema);
    luaL_newmetatable(L, STATE_MT);
    lua_pushcfunction(L, state_gc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_newtable(L);
    lua_setfenv(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, STATE_MT ".instance");
  }
  int state = lua_gettop(L);

  static const luaL_Reg funcs[] = {{"load", l_load},         {"clear", l_clear},   {"type", l_type},
                                   {"types", l_types},       {"field", l_field},   {"fields", l_fields},
                                   {"enum", l_enum},         {"defaults", l_defaults}, {NULL, NULL}};
  lua_newtable(L);
  int mod = lua_gettop(L);
  for (const luaL_Reg *r = funcs; r->name; r++) {
    lua_pushvalue(L, state);
    lua_pushcclosure(L, r->func, 1);
    lua_setfield(L, mod, r->name);
  }
  lua_pushvalue(L, state);
  lua_pushcfunction(L, encode_protected);
  lua_pushcclosure(L, l_encode, 2);
  lua_setfield(L, mod, "encode");
  lua_pushvalue(L, state);
  lua_pushcfunction(L, decode_protected);
  lua_pushcclosure(L, l_decode, 2);
  lua_setfield(L, mod, "decode");
  return 1;
}
