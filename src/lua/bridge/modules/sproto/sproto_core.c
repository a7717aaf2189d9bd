/* Lua module "sproto.core".
 *
 * Schemas are shared, reference-counted C structures; Lua holds them through full
 * userdata (protos and type handles), so a handle from Lua is always checked and a
 * deleted proto never leaves a type handle dangling. Encode and decode run inside a
 * protected call so that every error path releases the shared scratch buffer. */
#include "lua/bridge/modules/sproto/sproto_core.h"

#include <lauxlib.h>
#include <lua.h>
#include <math.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lua/bridge/modules/sproto/sproto_schema.h"

/* Names under which the metatables sit in the Lua registry. luaL_checkudata compares against them,
   so a proto handle passed where a type handle is expected raises an argument error. */
#define PROTO_MT "sproto.core.proto"
#define TYPE_MT "sproto.core.type"
#define BUFFER_MT "sproto.core.buffer"
/* Nesting limit for encode and decode alike. Each level recurses in C, so the limit also bounds C
   stack use. */
#define MAX_DEPTH 64
#define GLOBAL_SLOTS 16
/* A shared buffer that has grown past 1 MiB is freed after use rather than kept for the next call. */
#define KEEP_BUFFER_BYTES (1u << 20)

/* Growable byte buffer. len never exceeds cap, and data may move on any reservation, so code that
   appends keeps offsets rather than pointers. */
struct sbuf {
  uint8_t *data;
  size_t len;
  size_t cap;
};

/* One per opened module, held as an upvalue by encode, pack and unpack, so these three share a
   single scratch buffer. */
struct module_state {
  struct sbuf buf;
  int busy; /* the shared buffer is in use further up the C stack */
};

/* Owns one reference to the schema. s is NULL once the proto was deleted, or while loadproto is
   still filling the handle. */
struct proto_ud {
  struct sproto_schema *s;
};

/* Owns its own reference, so the type stays usable after deleteproto on the proto it came from.
   index points into s->types. */
struct type_ud {
  struct sproto_schema *s;
  int index;
};

/* Guards g_slots, which is process-wide: Lua states on different threads can pass a schema to each
   other through it. Each filled slot owns one reference. */
static pthread_mutex_t g_slots_lock = PTHREAD_MUTEX_INITIALIZER;
static struct sproto_schema *g_slots[GLOBAL_SLOTS];

/* ---- handles ---- */

static struct sproto_schema *check_proto(lua_State *L, int idx) {
  struct proto_ud *p = luaL_checkudata(L, idx, PROTO_MT);
  if (!p->s) luaL_error(L, "sproto object was deleted");
  return p->s;
}

/* Field names are interned once per proto object, in a table that is its environment and
 * that of its type handles, so that encode and decode push keys with an array lookup. */
static inline int field_ref(const struct sproto_schema *s, const struct sproto_field *f) {
  /* Position of the field in the schema-wide field_store, plus one because Lua arrays start at 1.
     The first field gets 1. f must point into the store of this same schema, or the difference
     means nothing. */
  return (int)(f - s->field_store) + 1;
}

/* Builds the array of field names and makes it the environment of the userdata at ud. ud has to be
   an absolute index, since the new table is pushed on top before ud is used. */
static void attach_names(lua_State *L, int ud, const struct sproto_schema *s) {
  int total = 0;
  for (int i = 0; i < s->ntypes; i++) total += s->types[i].nfields;
  lua_createtable(L, total, 0);
  for (int i = 0; i < s->ntypes; i++) {
    for (int j = 0; j < s->types[i].nfields; j++) {
      const struct sproto_field *f = &s->types[i].fields[j];
      lua_pushlstring(L, f->name, f->name_len);
      lua_rawseti(L, -2, field_ref(s, f));
    }
  }
  /* Pops the names table; the userdata now keeps it alive. */
  lua_setfenv(L, ud);
}

/* Takes over the caller's reference to s: no retain here, and proto_gc or deleteproto gives it
   back. */
static void push_proto(lua_State *L, struct sproto_schema *s) {
  struct proto_ud *p = lua_newuserdata(L, sizeof *p);
  p->s = s;
  luaL_getmetatable(L, PROTO_MT);
  lua_setmetatable(L, -2);
  attach_names(L, lua_gettop(L), s);
}

static void push_type(lua_State *L, struct sproto_schema *s, int index, int proto_idx) {
  struct type_ud *t = lua_newuserdata(L, sizeof *t);
  /* Stays NULL until the reference is really taken, so a collection of a half-built handle finds
     no schema to release. */
  t->s = NULL;
  t->index = index;
  luaL_getmetatable(L, TYPE_MT);
  lua_setmetatable(L, -2);
  sproto_schema_retain(s);
  t->s = s;
  /* Shares the proto's names table instead of building another. The handle keeps that table alive
     even when the proto object is collected. */
  lua_getfenv(L, proto_idx);
  lua_setfenv(L, -2);
}

/* NULL for `true`, the empty response type of a confirmed protocol. */
static struct type_ud *check_type(lua_State *L, int idx) {
  if (lua_type(L, idx) == LUA_TBOOLEAN && lua_toboolean(L, idx)) return NULL;
  return luaL_checkudata(L, idx, TYPE_MT);
}

/* Also runs for a proto already passed to deleteproto; s is then NULL because deleteproto cleared
   it, so its reference is not given back twice. */
static int proto_gc(lua_State *L) {
  struct proto_ud *p = luaL_checkudata(L, 1, PROTO_MT);
  sproto_schema_release(p->s);
  p->s = NULL;
  return 0;
}

static int type_gc(lua_State *L) {
  struct type_ud *t = luaL_checkudata(L, 1, TYPE_MT);
  sproto_schema_release(t->s);
  t->s = NULL;
  return 0;
}

static int type_tostring(lua_State *L) {
  struct type_ud *t = luaL_checkudata(L, 1, TYPE_MT);
  lua_pushfstring(L, "sproto type: %s", t->s ? t->s->types[t->index].name : "?");
  return 1;
}

/* Frees the memory of a private buffer from acquire_buffer. This is what reclaims it when an error
   skips the normal return, as the userdata simply becomes garbage. */
static int buffer_gc(lua_State *L) {
  struct sbuf *b = lua_touserdata(L, 1);
  free(b->data);
  b->data = NULL;
  b->cap = b->len = 0;
  return 0;
}

static int module_gc(lua_State *L) {
  struct module_state *m = lua_touserdata(L, 1);
  free(m->buf.data);
  m->buf.data = NULL;
  return 0;
}

/* The shared buffer, or a collectable one left on the stack when the shared one is busy
 * (a finalizer that runs an encode in the middle of another). */
static struct sbuf *acquire_buffer(lua_State *L, struct module_state *m, int *shared) {
  if (!m->busy) {
    m->busy = 1;
    *shared = 1;
    m->buf.len = 0;
    return &m->buf;
  }
  /* The userdata stays on the Lua stack of the calling function, which keeps it from being
     collected while the C pointer is in use. Callers must allow for this extra stack slot. */
  struct sbuf *b = lua_newuserdata(L, sizeof *b);
  /* Cleared before the metatable is set, so buffer_gc never sees an uninitialised pointer. */
  memset(b, 0, sizeof *b);
  luaL_getmetatable(L, BUFFER_MT);
  lua_setmetatable(L, -2);
  *shared = 0;
  return b;
}

/* Must be called once for each successful acquire. A private buffer is left to the collector; the
   shared one becomes available again here. */
static void release_buffer(struct module_state *m, int shared) {
  if (!shared) return;
  m->busy = 0;
  if (m->buf.cap > KEEP_BUFFER_BYTES) {
    free(m->buf.data);
    m->buf.data = NULL;
    m->buf.cap = 0;
  }
  m->buf.len = 0;
}

/* Makes room for need more bytes after len without changing len. Doubles from 256: with cap 256,
   len 250 and need 10, cap becomes 512. On failure returns -1 and the old block and its contents
   stay valid. */
static int buf_reserve(struct sbuf *b, size_t need) {
  if (b->cap - b->len >= need) return 0;
  size_t cap = b->cap ? b->cap : 256;
  while (cap - b->len < need) {
    /* Stops before the doubling would wrap around size_t. */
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

#define EXACT_LIMIT 9007199254740992LL /* 2^53 */

/* Integers up to 2^53 in magnitude become plain numbers, which a double holds exactly. Larger ones
   become strings such as "#9007199254740993", which parse_int64 reads back on encode. */
static void push_int64(lua_State *L, int64_t v) {
  if (v >= -EXACT_LIMIT && v <= EXACT_LIMIT) {
    lua_pushnumber(L, (lua_Number)v);
  } else {
    char tmp[32];
    int n = snprintf(tmp, sizeof tmp, "#%lld", (long long)v);
    lua_pushlstring(L, tmp, (size_t)n);
  }
}

/* "[#][-]digits", the form 64-bit integers beyond 2^53 take in Lua. */
static int parse_int64(const char *s, size_t len, int64_t *out) {
  size_t i = 0;
  int neg = 0;
  if (i < len && s[i] == '#') i++;
  if (i < len && s[i] == '-') neg = 1, i++;
  if (i == len) return -1;
  uint64_t v = 0;
  /* The negative range reaches one further than the positive: 2^63 against 2^63 - 1. */
  uint64_t limit = neg ? (uint64_t)1 << 63 : ((uint64_t)1 << 63) - 1;
  for (; i < len; i++) {
    if (s[i] < '0' || s[i] > '9') return -1;
    unsigned d = (unsigned)(s[i] - '0');
    /* Tests for overflow before multiplying. For a positive value at 922337203685477580, a next
       digit of 7 passes and gives 2^63 - 1, while 8 is refused; with a minus sign 8 still passes. */
    if (v > (limit - d) / 10) return -1;
    v = v * 10 + d;
  }
  *out = neg ? (int64_t)(0 - v) : (int64_t)v;
  return 0;
}

static int number_to_int64(double d, int64_t *out) {
  /* Written as a negated range so that NaN, for which both comparisons are false, is refused too.
     The upper bound is exclusive because 2^63 itself does not fit in int64_t. */
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return -1;
  /* Fractions are refused rather than cut off: 3.5 fails, 3.0 passes. */
  if (d != floor(d)) return -1;
  *out = (int64_t)d;
  return 0;
}

/* ---- encode ---- */

struct encoder {
  lua_State *L;
  const struct sproto_schema *s;
  struct sbuf *b;
  int depth;
  int names;
};

/* Raises a Lua error naming the type and, when f is given, the field. It does not return, so
   callers carry on as if their check had passed. The jump leaves depth and the buffer as they are;
   l_encode clears up after its pcall. */
static void enc_fail(struct encoder *e, const struct sproto_type *t, const struct sproto_field *f,
                     const char *fmt, ...) {
  char msg[160];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  luaL_error(e->L, "sproto encode %s%s%s: %s", t->name, f ? "." : "", f ? f->name : "", msg);
}

/* Call before writing through b->data. It may move the block, so a pointer taken earlier is no
   longer valid afterwards. */
static void need(struct encoder *e, size_t n) {
  if (buf_reserve(e->b, n) < 0) luaL_error(e->L, "sproto encode: out of memory");
}

/* Stores the low 16 bits, least significant byte first whatever the host order. The bytes at off
   must already be reserved, and len is not changed. */
static void put16_at(struct sbuf *b, size_t off, unsigned v) {
  b->data[off] = (uint8_t)v;
  b->data[off + 1] = (uint8_t)(v >> 8);
}

static void put32_at(struct sbuf *b, size_t off, uint32_t v) {
  b->data[off] = (uint8_t)v;
  b->data[off + 1] = (uint8_t)(v >> 8);
  b->data[off + 2] = (uint8_t)(v >> 16);
  b->data[off + 3] = (uint8_t)(v >> 24);
}

static void put32(struct encoder *e, uint32_t v) {
  need(e, 4);
  put32_at(e->b, e->b->len, v);
  e->b->len += 4;
}

static void put64(struct encoder *e, uint64_t v) {
  need(e, 8);
  put32_at(e->b, e->b->len, (uint32_t)v);
  put32_at(e->b, e->b->len + 4, (uint32_t)(v >> 32));
  e->b->len += 8;
}

static void put_bytes(struct encoder *e, const void *p, size_t n) {
  need(e, n);
  memcpy(e->b->data + e->b->len, p, n);
  e->b->len += n;
}

/* Leaves four bytes for a size that is not known yet and returns their offset. An offset is needed
   because the buffer may move before end_chunk fills it in. */
static size_t begin_chunk(struct encoder *e) {
  need(e, 4);
  size_t off = e->b->len;
  e->b->len += 4;
  return off;
}

static void end_chunk(struct encoder *e, size_t off) {
  /* Counts only the payload: the four size bytes themselves are left out. */
  size_t n = e->b->len - off - 4;
  if (n > 0xffffffffu) luaL_error(e->L, "sproto encode: value too large");
  put32_at(e->b, off, (uint32_t)n);
}

/* Reads an integer field from a Lua number or a digit string; the result is already scaled for
   decimal fields. */
static int64_t check_integer(struct encoder *e, const struct sproto_type *t,
                             const struct sproto_field *f, int idx) {
  lua_State *L = e->L;
  int tp = lua_type(L, idx);
  int64_t v = 0;
  if (tp == LUA_TNUMBER) {
    double d = lua_tonumber(L, idx);
    if (f->decimal) {
      /* Fixed-point fields travel as scaled integers: with decimal 100, 1.23 becomes 123. Rounding
         is needed because the product can land just beside the whole number, which number_to_int64
         would refuse. */
      d = round(d * (double)f->decimal);
      if (number_to_int64(d, &v) < 0) enc_fail(e, t, f, "number out of range");
      return v;
    }
    if (number_to_int64(d, &v) < 0) enc_fail(e, t, f, "integer expected, got %.17g", d);
    return v;
  }
  /* Decimal fields take numbers only, because a digit string would bypass the scaling. */
  if (tp == LUA_TSTRING && !f->decimal) {
    size_t len;
    const char *s = lua_tolstring(L, idx, &len);
    if (parse_int64(s, len, &v) < 0) enc_fail(e, t, f, "integer expected, got string '%s'", s);
    return v;
  }
  enc_fail(e, t, f, "integer expected, got %s", lua_typename(L, tp));
  return 0;
}

/* Declared ahead because structs, arrays and fields encode each other recursively. */
static void encode_struct(struct encoder *e, const struct sproto_type *t, int tbl, int kidx,
                          int vidx, int keytag);

static void encode_sub(struct encoder *e, const struct sproto_type *t, const struct sproto_field *f,
                       int idx) {
  if (lua_type(e->L, idx) != LUA_TTABLE)
    enc_fail(e, t, f, "table expected, got %s", luaL_typename(e->L, idx));
  size_t off = begin_chunk(e);
  /* tbl is set, so the zero indices and the -1 key tag are not used. */
  encode_struct(e, &e->s->types[f->subtype], idx, 0, 0, -1);
  end_chunk(e, off);
}

/* Writes the array body only; encode_field puts the size in front of it. Numbers get one leading
   width byte, booleans one byte each, strings and structs a 32-bit size per element. */
static void encode_array(struct encoder *e, const struct sproto_type *t, const struct sproto_field *f,
                         int arr) {
  lua_State *L = e->L;
  if (lua_type(L, arr) != LUA_TTABLE)
    enc_fail(e, t, f, "table expected for an array, got %s", luaL_typename(L, arr));
  /* Keyed arrays are Lua tables indexed by a field of their elements, so they are walked with
     lua_next and the elements come out in no fixed order. */
  if (f->key >= 0) {
    const struct sproto_type *sub = &e->s->types[f->subtype];
    lua_pushnil(L);
    while (lua_next(L, arr)) {
      int top = lua_gettop(L);
      size_t off = begin_chunk(e);
      if (f->map) {
        /* The entry struct does not exist in Lua: it is written straight from the key and value
           that lua_next left on the stack. */
        encode_struct(e, sub, 0, top - 1, top, f->key);
      } else {
        if (lua_type(L, top) != LUA_TTABLE)
          enc_fail(e, t, f, "table expected for an element, got %s", luaL_typename(L, top));
        /* Here the Lua table key is not written. The decoder indexes by the element's own key
           field, so that field has to be present in the element. */
        encode_struct(e, sub, top, 0, 0, -1);
      }
      end_chunk(e, off);
      /* Drops the value but leaves the key, which lua_next needs to find the following pair. */
      lua_pop(L, 1);
    }
    return;
  }
  size_t n = lua_objlen(L, arr);
  /* An empty array is an empty body with no width byte, which decode_array reads as an empty
     table. */
  if (n == 0) return;
  switch (f->type) {
    case SPROTO_TINTEGER: {
      size_t off = e->b->len;
      need(e, 1 + n * 8);
      /* Assumes 8-byte elements while the values are still unseen; corrected to 4 below when all
         of them fit. */
      e->b->data[e->b->len++] = 8;
      int fits32 = 1;
      for (size_t i = 1; i <= n; i++) {
        lua_rawgeti(L, arr, (int)i);
        /* A hole inside the length would shift later elements on decode, so it is an error rather
           than being skipped. */
        if (lua_isnil(L, -1)) enc_fail(e, t, f, "array element %d is nil", (int)i);
        int64_t v = check_integer(e, t, f, -1);
        lua_pop(L, 1);
        /* One wide value keeps the whole array at 8 bytes, since the width byte covers every
           element. */
        if (v != (int32_t)v) fits32 = 0;
        put64(e, (uint64_t)v);
      }
      if (fits32) {
        /* Fetched after the loop, because the writes could have moved the block. */
        uint8_t *d = e->b->data + off;
        d[0] = 4;
        /* Keeps the low half of each little-endian value, which comes first. Three elements shrink
           from 1 + 24 to 1 + 12 bytes. Going upwards is required: each target lies at or below its
           source, so no unread element is overwritten. */
        for (size_t i = 0; i < n; i++) memmove(d + 1 + i * 4, d + 1 + i * 8, 4);
        e->b->len = off + 1 + n * 4;
      }
      break;
    }
    case SPROTO_TDOUBLE: {
      need(e, 1 + n * 8);
      e->b->data[e->b->len++] = 8;
      for (size_t i = 1; i <= n; i++) {
        lua_rawgeti(L, arr, (int)i);
        if (lua_type(L, -1) != LUA_TNUMBER)
          enc_fail(e, t, f, "number expected at %d, got %s", (int)i, luaL_typename(L, -1));
        double d = lua_tonumber(L, -1);
        uint64_t bits;
        memcpy(&bits, &d, 8);
        put64(e, bits);
        lua_pop(L, 1);
      }
      break;
    }
    case SPROTO_TBOOLEAN: {
      /* One byte per element is reserved here, which is why the loop writes without further
         checks. */
      need(e, n);
      for (size_t i = 1; i <= n; i++) {
        lua_rawgeti(L, arr, (int)i);
        if (lua_type(L, -1) != LUA_TBOOLEAN)
          enc_fail(e, t, f, "boolean expected at %d, got %s", (int)i, luaL_typename(L, -1));
        e->b->data[e->b->len++] = (uint8_t)lua_toboolean(L, -1);
        lua_pop(L, 1);
      }
      break;
    }
    case SPROTO_TSTRING: {
      for (size_t i = 1; i <= n; i++) {
        lua_rawgeti(L, arr, (int)i);
        /* Tests the exact type, so numbers are not silently converted to strings as Lua otherwise
           allows. */
        if (lua_type(L, -1) != LUA_TSTRING)
          enc_fail(e, t, f, "string expected at %d, got %s", (int)i, luaL_typename(L, -1));
        size_t len;
        const char *s = lua_tolstring(L, -1, &len);
        if (len > 0xffffffffu) enc_fail(e, t, f, "string too long");
        put32(e, (uint32_t)len);
        put_bytes(e, s, len);
        lua_pop(L, 1);
      }
      break;
    }
    case SPROTO_TSTRUCT: {
      for (size_t i = 1; i <= n; i++) {
        lua_rawgeti(L, arr, (int)i);
        if (lua_isnil(L, -1)) enc_fail(e, t, f, "array element %d is nil", (int)i);
        encode_sub(e, t, f, lua_gettop(L));
        lua_pop(L, 1);
      }
      break;
    }
  }
}

/* Appends the value at idx; returns its header entry (0 when it went to the data part). */
static unsigned encode_field(struct encoder *e, const struct sproto_type *t,
                             const struct sproto_field *f, int idx) {
  lua_State *L = e->L;
  if (f->array) {
    size_t off = begin_chunk(e);
    encode_array(e, t, f, idx);
    end_chunk(e, off);
    return 0;
  }
  switch (f->type) {
    case SPROTO_TINTEGER: {
      int64_t v = check_integer(e, t, f, idx);
      /* Small values go into the 16-bit header entry as (v + 1) * 2: 0 gives 2 and 32766 gives
         0xfffe, the largest even entry. The added one keeps 0 free to mean "in the data part", and
         odd entries are left for skipped tags. */
      if (v >= 0 && v < 0x7fff) return (unsigned)(v + 1) * 2;
      /* Anything else takes the narrower width that holds it: -1 and 32767 use 4 bytes, 2^31 needs
         8. */
      if (v == (int32_t)v) {
        put32(e, 4);
        put32(e, (uint32_t)v);
      } else {
        put32(e, 8);
        put64(e, (uint64_t)v);
      }
      return 0;
    }
    case SPROTO_TBOOLEAN:
      if (lua_type(L, idx) != LUA_TBOOLEAN)
        enc_fail(e, t, f, "boolean expected, got %s", luaL_typename(L, idx));
      /* The same mapping as integers 1 and 0, so a boolean never takes space in the data part. */
      return lua_toboolean(L, idx) ? 4 : 2;
    case SPROTO_TDOUBLE: {
      if (lua_type(L, idx) != LUA_TNUMBER)
        enc_fail(e, t, f, "number expected, got %s", luaL_typename(L, idx));
      double d = lua_tonumber(L, idx);
      uint64_t bits;
      memcpy(&bits, &d, 8);
      put32(e, 8);
      put64(e, bits);
      return 0;
    }
    case SPROTO_TSTRING: {
      if (lua_type(L, idx) != LUA_TSTRING)
        enc_fail(e, t, f, "string expected, got %s", luaL_typename(L, idx));
      size_t len;
      const char *s = lua_tolstring(L, idx, &len);
      if (len > 0xffffffffu) enc_fail(e, t, f, "string too long");
      put32(e, (uint32_t)len);
      put_bytes(e, s, len);
      return 0;
    }
    default:
      encode_sub(e, t, f, idx);
      return 0;
  }
}

/* Encodes the table at tbl, or (map entries) the key at kidx and value at vidx. The header
 * is reserved at its largest and closed up once the present fields are known. */
static void encode_struct(struct encoder *e, const struct sproto_type *t, int tbl, int kidx,
                          int vidx, int keytag) {
  lua_State *L = e->L;
  /* Counts levels and fails on the 65th, which also ends the recursion for a table that contains
     itself. */
  if (++e->depth > MAX_DEPTH) enc_fail(e, t, NULL, "nested too deeply (a table that holds itself?)");
  /* Every level leaves values on the Lua stack while the nested ones run, so room is claimed anew
     at each level. */
  if (!lua_checkstack(L, 8)) enc_fail(e, t, NULL, "Lua stack overflow");
  size_t start = e->b->len;
  size_t header = start + 2;
  /* Two bytes for the entry count plus two for each possible entry. maxn has to cover the skip
     entries as well as the fields, or the header would run into the data. */
  size_t reserved = 2 + (size_t)t->maxn * 2;
  need(e, reserved);
  e->b->len = start + reserved;
  size_t data = e->b->len;
  int fn = 0;
  long last = -1;
  for (int i = 0; i < t->nfields; i++) {
    const struct sproto_field *f = &t->fields[i];
    if (kidx) {
      lua_pushvalue(L, f->tag == keytag ? kidx : vidx);
    } else {
      /* The name is already interned, so this is an array read instead of hashing a C string. Both
         reads are raw: values supplied by an __index metamethod are not encoded. */
      lua_rawgeti(L, e->names, field_ref(e->s, f));
      lua_rawget(L, tbl);
    }
    /* An absent field writes nothing; the gap to the next present tag tells the decoder about it.
       Absent fields at the end leave no trace. */
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    unsigned entry = encode_field(e, t, f, lua_gettop(L));
    lua_pop(L, 1);
    /* Needs fields in ascending tag order. If tags 0 and 3 are present, gap is 2 at tag 3, and an
       entry of 3 (2 * 2 - 1) goes before it to skip tags 1 and 2. */
    long gap = f->tag - last - 1;
    while (gap > 0) {
      /* One skip entry covers at most 0x8000 tags, giving 0xffff, the largest odd 16-bit value;
         longer gaps take several entries. */
      long n = gap > 0x8000 ? 0x8000 : gap;
      put16_at(e->b, header + 2 * (size_t)fn++, (unsigned)(2 * n - 1));
      gap -= n;
    }
    put16_at(e->b, header + 2 * (size_t)fn++, entry);
    last = f->tag;
  }
  put16_at(e->b, start, (unsigned)fn);
  size_t used = 2 + 2 * (size_t)fn;
  size_t dsize = e->b->len - data;
  /* Closes the unused part of the header. With maxn 3 and one entry, 8 bytes were reserved and 4
     are used, so the data moves down by 4. Only bytes after this struct's start move, so the
     offsets held by enclosing structs stay right. */
  if (used < reserved) memmove(e->b->data + start + used, e->b->data + data, dsize);
  e->b->len = start + used + dsize;
  e->depth--;
}

/* Carries the C arguments through lua_pcall as a light userdata. It lives in l_encode's frame,
   which outlasts the call. */
struct encode_call {
  struct encoder e;
  const struct sproto_type *t;
};

/* Runs with a fresh stack: the call record at 1, the table at 2 and the names array at 3. */
static int encode_protected(lua_State *L) {
  struct encode_call *c = lua_touserdata(L, 1);
  c->e.L = L;
  c->e.names = 3;
  encode_struct(&c->e, c->t, 2, 0, 0, -1);
  return 0;
}

static int l_encode(lua_State *L) {
  struct type_ud *tu = check_type(L, 1);
  luaL_checktype(L, 2, LUA_TTABLE);
  /* The type is `true`: the table is still required but its contents are ignored, and the message
     is empty. */
  if (!tu) {
    lua_pushliteral(L, "");
    return 1;
  }
  struct module_state *m = lua_touserdata(L, lua_upvalueindex(1));
  int shared;
  struct sbuf *b = acquire_buffer(L, m, &shared);
  struct encode_call c = {{L, tu->s, b, 0, 0}, &tu->s->types[tu->index]};
  /* The function comes from an upvalue because pushing a C function allocates in Lua 5.1 and could
     raise an error here, after the buffer was taken but before the protected call. */
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushlightuserdata(L, &c);
  lua_pushvalue(L, 2);
  lua_getfenv(L, 1);
  int status = lua_pcall(L, 3, 0, 0);
  if (status == 0) lua_pushlstring(L, (const char *)b->data, b->len);
  /* Comes after the result has been copied into a Lua string and before any error is passed on, as
     lua_error does not return and the buffer would stay marked busy. */
  release_buffer(m, shared);
  if (status != 0) return lua_error(L);
  return 1;
}

/* ---- decode ---- */

struct decoder {
  lua_State *L;
  const struct sproto_schema *s;
  int depth;
  int names;
};

static void dec_fail(struct decoder *d, const struct sproto_type *t, const struct sproto_field *f,
                     const char *fmt, ...) {
  char msg[160];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(msg, sizeof msg, fmt, ap);
  va_end(ap);
  luaL_error(d->L, "sproto decode %s%s%s: %s", t->name, f ? "." : "", f ? f->name : "", msg);
}

static size_t decode_struct(struct decoder *d, const struct sproto_type *t, const uint8_t *p,
                            size_t sz, int target);

static int64_t get64(const uint8_t *p) {
  return (int64_t)((uint64_t)sproto_get32(p) | (uint64_t)sproto_get32(p + 4) << 32);
}

/* Undoes the scaling of check_integer: with decimal 100, 123 becomes 1.23. */
static void push_integer_value(struct decoder *d, const struct sproto_field *f, int64_t v) {
  if (f->decimal) lua_pushnumber(d->L, (lua_Number)v / (lua_Number)f->decimal);
  else push_int64(d->L, v);
}

/* Copies the bits through memcpy, since p need not be aligned for a double. */
static void push_double(lua_State *L, const uint8_t *p) {
  uint64_t bits = (uint64_t)get64(p);
  double v;
  memcpy(&v, &bits, 8);
  lua_pushnumber(L, v);
}

static void decode_array(struct decoder *d, const struct sproto_type *t, const struct sproto_field *f,
                         const uint8_t *p, uint32_t sz) {
  lua_State *L = d->L;
  switch (f->type) {
    case SPROTO_TINTEGER:
    case SPROTO_TDOUBLE: {
      /* Handled first because an empty body has no width byte to read. */
      if (sz == 0) {
        lua_newtable(L);
        return;
      }
      unsigned w = p[0];
      /* Doubles exist only at width 8. The modulo test runs after w is known to be 4 or 8, so it
         cannot divide by zero, and it refuses a partial last element. */
      if ((w != 4 && w != 8) || (f->type == SPROTO_TDOUBLE && w != 8) || (sz - 1) % w != 0)
        dec_fail(d, t, f, "bad array element size %u", w);
      int n = (int)((sz - 1) / w);
      lua_createtable(L, n, 0);
      for (int i = 0; i < n; i++) {
        const uint8_t *q = p + 1 + (size_t)i * w;
        if (f->type == SPROTO_TDOUBLE) push_double(L, q);
        else push_integer_value(d, f, w == 4 ? (int32_t)sproto_get32(q) : get64(q));
        lua_rawseti(L, -2, i + 1);
      }
      return;
    }
    case SPROTO_TBOOLEAN:
      lua_createtable(L, (int)sz, 0);
      for (uint32_t i = 0; i < sz; i++) {
        lua_pushboolean(L, p[i] != 0);
        lua_rawseti(L, -2, (int)i + 1);
      }
      return;
    default:
      break;
  }
  /* strings and structs: a 32-bit size before each element */
  const struct sproto_type *sub = f->type == SPROTO_TSTRUCT ? &d->s->types[f->subtype] : NULL;
  const struct sproto_field *keyf = NULL, *valf = NULL;
  if (f->key >= 0) {
    keyf = sproto_field_by_tag(sub, f->key);
    /* A map entry has a key and a value field in tag order, so the value is whichever of the first
       two is not the key. */
    if (f->map) valf = &sub->fields[sub->fields[0].tag == f->key ? 1 : 0];
  }
  lua_newtable(L);
  int arr = lua_gettop(L);
  const uint8_t *q = p, *end = p + sz;
  int i = 0;
  while (q < end) {
    if (end - q < 4) dec_fail(d, t, f, "truncated array");
    uint32_t n = sproto_get32(q);
    q += 4;
    /* Compared with the bytes left rather than by forming q + n, which could point past the
       buffer. */
    if (n > (size_t)(end - q)) dec_fail(d, t, f, "truncated array element");
    if (!sub) {
      lua_pushlstring(L, (const char *)q, n);
      lua_rawseti(L, arr, ++i);
    } else {
      decode_struct(d, sub, q, n, 0);
      if (!keyf) {
        lua_rawseti(L, arr, ++i);
      } else {
        /* Stack from here: the element, then its key, then the value to store. rawset takes the
           last two and the pop removes the element. */
        lua_rawgeti(L, d->names, field_ref(d->s, keyf));
        lua_rawget(L, -2);
        if (lua_isnil(L, -1)) dec_fail(d, t, f, "element without its key '%s'", keyf->name);
        /* For a map only the value field is kept and the entry table is dropped, so {key = "a",
           value = 1} becomes arr["a"] = 1. Without map the whole element is stored under its key.
           Elements with equal keys overwrite each other, and the last one stays. */
        if (valf) {
          lua_rawgeti(L, d->names, field_ref(d->s, valf));
          lua_rawget(L, -3);
        } else {
          lua_pushvalue(L, -2);
        }
        lua_rawset(L, arr);
        lua_pop(L, 1);
      }
    }
    q += n;
  }
}

/* Pushes exactly one value, which decode_struct then stores under the field name already on the
   stack. */
static void decode_data(struct decoder *d, const struct sproto_type *t, const struct sproto_field *f,
                        const uint8_t *p, uint32_t sz) {
  lua_State *L = d->L;
  if (f->array) {
    decode_array(d, t, f, p, sz);
    return;
  }
  switch (f->type) {
    case SPROTO_TINTEGER:
      /* The cast to int32_t extends the sign, so the four bytes of -1 come back as -1 and not as
         4294967295. */
      if (sz == 4) push_integer_value(d, f, (int32_t)sproto_get32(p));
      else if (sz == 8) push_integer_value(d, f, get64(p));
      else dec_fail(d, t, f, "bad integer size %u", (unsigned)sz);
      return;
    case SPROTO_TDOUBLE:
      if (sz != 8) dec_fail(d, t, f, "bad double size %u", (unsigned)sz);
      push_double(L, p);
      return;
    case SPROTO_TSTRING:
      lua_pushlstring(L, (const char *)p, sz);
      return;
    case SPROTO_TSTRUCT:
      decode_struct(d, &d->s->types[f->subtype], p, sz, 0);
      return;
    default:
      /* Booleans are written inline by encode_field, so one found here means the data does not
         match the schema. */
      dec_fail(d, t, f, "boolean stored in the data part");
  }
}

/* Pushes the decoded table (target, when non-zero, is filled instead of a new one).
 * Returns the bytes the struct used. */
static size_t decode_struct(struct decoder *d, const struct sproto_type *t, const uint8_t *p,
                            size_t sz, int target) {
  lua_State *L = d->L;
  if (++d->depth > MAX_DEPTH) dec_fail(d, t, NULL, "nested too deeply");
  if (!lua_checkstack(L, 8)) dec_fail(d, t, NULL, "Lua stack overflow");
  struct sproto_reader r;
  if (sproto_reader_open(&r, p, sz) < 0) dec_fail(d, t, NULL, "truncated header");
  /* Pushes a second reference to the caller's table, so both cases leave the result on top. Fields
     absent from the data keep the values the table already had. */
  if (target) lua_pushvalue(L, target);
  else lua_createtable(L, 0, r.fn < t->nfields ? r.fn : t->nfields);
  int tbl = lua_gettop(L);
  long tag;
  int value = 0, kind;
  const uint8_t *chunk = NULL;
  uint32_t csz = 0;
  while ((kind = sproto_reader_next(&r, &tag, &value, &chunk, &csz)) > 0) {
    const struct sproto_field *f = sproto_field_by_tag(t, tag);
    /* Tags the schema does not know are skipped, so data from a sender with more fields still
       decodes. */
    if (!f) continue;
    /* The key goes first and the value is pushed after it, the order lua_rawset expects. */
    lua_rawgeti(L, d->names, field_ref(d->s, f));
    if (kind == SPROTO_READ_INLINE) {
      if (f->array) dec_fail(d, t, f, "array given as an inline value");
      if (f->type == SPROTO_TINTEGER) push_integer_value(d, f, value);
      else if (f->type == SPROTO_TBOOLEAN) lua_pushboolean(L, value != 0);
      else dec_fail(d, t, f, "inline value for a field that needs data");
    } else {
      decode_data(d, t, f, chunk, csz);
    }
    lua_rawset(L, tbl);
  }
  /* The loop ends both at the normal end (0) and on bad data (negative); only the sign tells them
     apart. */
  if (kind < 0) dec_fail(d, t, NULL, "truncated data");
  d->depth--;
  return sproto_reader_used(&r);
}

struct decode_call {
  struct decoder d;
  const struct sproto_type *t;
  const uint8_t *p;
  size_t sz;
  size_t used;
};

/* Same stack layout as encode_protected, with the target table or nil at 2. */
static int decode_protected(lua_State *L) {
  struct decode_call *c = lua_touserdata(L, 1);
  c->d.L = L;
  c->d.names = 3;
  c->used = decode_struct(&c->d, c->t, c->p, c->sz, lua_istable(L, 2) ? 2 : 0);
  return 1;
}

static int l_decode(lua_State *L) {
  struct type_ud *tu = check_type(L, 1);
  size_t len;
  const char *data = luaL_checklstring(L, 2, &len);
  size_t off = 0;
  int target = 0;
  int third = lua_type(L, 3);
  if (third == LUA_TNUMBER) {
    lua_Number o = lua_tonumber(L, 3);
    /* An offset equal to the length is allowed and leaves zero bytes to decode. The negated test
       also refuses NaN. */
    if (!(o >= 0 && o <= (lua_Number)len) || o != floor(o)) luaL_argerror(L, 3, "offset out of range");
    off = (size_t)o;
  } else if (third == LUA_TTABLE) {
    target = 3;
  } else if (third != LUA_TNONE && third != LUA_TNIL) {
    luaL_argerror(L, 3, "offset or table expected");
  }
  if (!tu) {
    lua_pushnil(L);
    lua_pushinteger(L, 0);
    return 2;
  }
  /* Points straight into the Lua string, which stays at stack index 2 during the call and so is
     not collected. The type handle at 1 keeps the schema alive in the same way. */
  struct decode_call c = {{L, tu->s, 0, 0}, &tu->s->types[tu->index], (const uint8_t *)data + off,
                          len - off, 0};
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushlightuserdata(L, &c);
  if (target) lua_pushvalue(L, target);
  else lua_pushnil(L);
  lua_getfenv(L, 1);
  if (lua_pcall(L, 3, 1, 0) != 0) return lua_error(L);
  /* Counted from the offset and not from the start of the string, so a caller reading structs one
     after another adds it to its offset. */
  lua_pushinteger(L, (lua_Integer)c.used);
  return 2;
}

/* ---- packing ---- */

static int l_pack(lua_State *L) {
  size_t n;
  const char *src = luaL_checklstring(L, 1, &n);
  struct module_state *m = lua_touserdata(L, lua_upvalueindex(1));
  int shared;
  struct sbuf *b = acquire_buffer(L, m, &shared);
  /* Reserves the bound for the packed size up front, because sproto_pack is given no output limit;
     the actual length is its return value. */
  if (buf_reserve(b, sproto_pack_bound(n)) < 0) {
    release_buffer(m, shared);
    return luaL_error(L, "sproto pack: out of memory");
  }
  size_t out = sproto_pack((const uint8_t *)src, n, b->data);
  lua_pushlstring(L, (const char *)b->data, out);
  release_buffer(m, shared);
  return 1;
}

static int l_unpack(lua_State *L) {
  size_t n;
  const char *src = luaL_checklstring(L, 1, &n);
  /* First pass without output: it measures the result and finds malformed input before a buffer is
     taken. The second pass below then writes exactly that many bytes. */
  long long need_size = sproto_unpack((const uint8_t *)src, n, NULL, 0);
  if (need_size < 0) return luaL_error(L, "sproto unpack: malformed packed stream");
  struct module_state *m = lua_touserdata(L, lua_upvalueindex(1));
  int shared;
  struct sbuf *b = acquire_buffer(L, m, &shared);
  if (buf_reserve(b, (size_t)need_size) < 0) {
    release_buffer(m, shared);
    return luaL_error(L, "sproto unpack: out of memory");
  }
  sproto_unpack((const uint8_t *)src, n, b->data, (size_t)need_size);
  lua_pushlstring(L, (const char *)b->data, (size_t)need_size);
  release_buffer(m, shared);
  return 1;
}

/* ---- schema functions ---- */

static int l_newproto(lua_State *L) {
  size_t len;
  const char *bin = luaL_checklstring(L, 1, &len);
  char err[256];
  struct sproto_schema *s = sproto_schema_load(bin, len, err, sizeof err);
  if (!s) return luaL_error(L, "sproto: invalid schema: %s", err);
  push_proto(L, s);
  return 1;
}

/* Releases the proto's reference at once instead of waiting for the collector. Type handles and
   saved slots hold their own, so they keep working. */
static int l_deleteproto(lua_State *L) {
  struct proto_ud *p = luaL_checkudata(L, 1, PROTO_MT);
  sproto_schema_release(p->s);
  p->s = NULL;
  return 0;
}

static int l_querytype(lua_State *L) {
  struct sproto_schema *s = check_proto(L, 1);
  size_t len;
  const char *name = luaL_checklstring(L, 2, &len);
  int i = sproto_find_type(s, name, len);
  if (i < 0) {
    /* A missing type is an ordinary result, nil and a message, and not an error. */
    lua_pushnil(L);
    lua_pushfstring(L, "sproto type '%s' not found", name);
    return 2;
  }
  push_type(L, s, i, 1);
  return 1;
}

/* The proto has to be at stack index 1, where push_type fetches the names table from. */
static void push_type_or_nil(lua_State *L, struct sproto_schema *s, int index) {
  if (index < 0) lua_pushnil(L);
  else push_type(L, s, index, 1);
}

/* Looks up by tag or by name and returns the other of the two, then the request and response
   types. An unknown protocol returns nothing at all. */
static int l_protocol(lua_State *L) {
  struct sproto_schema *s = check_proto(L, 1);
  const struct sproto_protocol *p;
  if (lua_type(L, 2) == LUA_TNUMBER) {
    lua_Number tag = lua_tonumber(L, 2);
    /* The range test comes before the cast to long, so fractions and out-of-range numbers count as
       not found. */
    p = (tag >= 0 && tag <= 0x7fffffff && tag == floor(tag)) ? sproto_protocol_by_tag(s, (long)tag)
                                                               : NULL;
    if (!p) return 0;
    lua_pushlstring(L, p->name, p->name_len);
  } else {
    size_t len;
    const char *name = luaL_checklstring(L, 2, &len);
    p = sproto_protocol_by_name(s, name, len);
    if (!p) return 0;
    lua_pushinteger(L, p->tag);
  }
  push_type_or_nil(L, s, p->request);
  /* The response is confirmed but has no type: `true` stands in for the handle, and encode and
     decode accept it. */
  if (p->response < 0 && p->confirm) lua_pushboolean(L, 1);
  else push_type_or_nil(L, s, p->response);
  return 3;
}

static int l_default(lua_State *L) {
  struct type_ud *tu = luaL_checkudata(L, 1, TYPE_MT);
  const struct sproto_type *t = &tu->s->types[tu->index];
  lua_createtable(L, 0, t->nfields);
  for (int i = 0; i < t->nfields; i++) {
    const struct sproto_field *f = &t->fields[i];
    if (f->array) {
      lua_newtable(L);
    } else {
      switch (f->type) {
        case SPROTO_TINTEGER:
        case SPROTO_TDOUBLE:
          lua_pushnumber(L, 0);
          break;
        case SPROTO_TBOOLEAN:
          lua_pushboolean(L, 0);
          break;
        case SPROTO_TSTRING:
          lua_pushliteral(L, "");
          break;
        default:
          /* Struct fields get no default. continue belongs to the for loop, so it also skips the
             lua_setfield below, which would otherwise find no value on the stack. */
          continue;
      }
    }
    lua_setfield(L, -2, f->name);
  }
  return 1;
}

static void add_field_type(luaL_Buffer *b, const struct sproto_schema *s, const struct sproto_field *f) {
  if (f->array) luaL_addchar(b, '*');
  switch (f->type) {
    case SPROTO_TINTEGER:
      luaL_addstring(b, "integer");
      if (f->decimal) {
        int digits = 0;
        /* Counts the powers of ten: 100 is divided to 10 and then to 1, giving 2, printed as
           "integer(2)". */
        for (int64_t v = f->decimal; v >= 10; v /= 10) digits++;
        char tmp[16];
        snprintf(tmp, sizeof tmp, "(%d)", digits);
        luaL_addstring(b, tmp);
      }
      break;
    case SPROTO_TBOOLEAN:
      luaL_addstring(b, "boolean");
      break;
    case SPROTO_TSTRING:
      luaL_addstring(b, f->binary ? "binary" : "string");
      break;
    case SPROTO_TDOUBLE:
      luaL_addstring(b, "double");
      break;
    default:
      luaL_addstring(b, s->types[f->subtype].name);
      if (f->key >= 0) {
        const struct sproto_field *k = sproto_field_by_tag(&s->types[f->subtype], f->key);
        luaL_addchar(b, '(');
        /* An array keyed by id prints as "*Type(id)", a map as "*Type()". */
        if (!f->map) luaL_addstring(b, k->name);
        luaL_addchar(b, ')');
      }
  }
}

static int l_dumpproto(lua_State *L) {
  struct sproto_schema *s = check_proto(L, 1);
  luaL_Buffer b;
  char tmp[64];
  luaL_buffinit(L, &b);
  snprintf(tmp, sizeof tmp, "=== %d types ===\n", s->ntypes);
  luaL_addstring(&b, tmp);
  for (int i = 0; i < s->ntypes; i++) {
    const struct sproto_type *t = &s->types[i];
    luaL_addstring(&b, t->name);
    luaL_addchar(&b, '\n');
    for (int j = 0; j < t->nfields; j++) {
      const struct sproto_field *f = &t->fields[j];
      luaL_addchar(&b, '\t');
      luaL_addstring(&b, f->name);
      snprintf(tmp, sizeof tmp, " (%d) ", f->tag);
      luaL_addstring(&b, tmp);
      add_field_type(&b, s, f);
      luaL_addchar(&b, '\n');
    }
  }
  snprintf(tmp, sizeof tmp, "=== %d protocols ===\n", s->nprotocols);
  luaL_addstring(&b, tmp);
  for (int i = 0; i < s->nprotocols; i++) {
    const struct sproto_protocol *p = &s->protocols[i];
    luaL_addchar(&b, '\t');
    luaL_addstring(&b, p->name);
    snprintf(tmp, sizeof tmp, " (%d)", p->tag);
    luaL_addstring(&b, tmp);
    if (p->request >= 0) {
      luaL_addstring(&b, " request:");
      luaL_addstring(&b, s->types[p->request].name);
    }
    if (p->response >= 0) {
      luaL_addstring(&b, " response:");
      luaL_addstring(&b, s->types[p->response].name);
    } else if (p->confirm) {
      luaL_addstring(&b, " response nil");
    }
    luaL_addchar(&b, '\n');
  }
  luaL_pushresult(&b);
  /* The text is printed to stdout unless the second argument is true, and it is returned either
     way. */
  if (!lua_toboolean(L, 2)) {
    size_t len;
    const char *text = lua_tolstring(L, -1, &len);
    fwrite(text, 1, len, stdout);
  }
  return 1;
}

/* Returns a whole number from 0 to 15 or raises an error, so the result can index g_slots
   directly. */
static int check_slot(lua_State *L, int idx) {
  lua_Number n = luaL_checknumber(L, idx);
  if (!(n >= 0 && n < GLOBAL_SLOTS) || n != floor(n))
    luaL_argerror(L, idx, "slot out of range (0 to 15)");
  return (int)n;
}

static int l_saveproto(lua_State *L) {
  struct sproto_schema *s = check_proto(L, 1);
  int slot = check_slot(L, 2);
  /* Retained before the old entry is released, so saving a schema again into its own slot never
     drops its count to zero in between. The arguments are checked earlier, as an error after this
     point would leak the reference. */
  sproto_schema_retain(s);
  pthread_mutex_lock(&g_slots_lock);
  struct sproto_schema *old = g_slots[slot];
  g_slots[slot] = s;
  pthread_mutex_unlock(&g_slots_lock);
  /* Done outside the lock, so other threads do not wait while a schema may be torn down. */
  sproto_schema_release(old);
  return 0;
}

static int l_loadproto(lua_State *L) {
  int slot = check_slot(L, 1);
  /* Created before the lock is taken: allocation can raise an error, and jumping out with the
     mutex held would block every later save and load. */
  struct proto_ud *p = lua_newuserdata(L, sizeof *p);
  p->s = NULL;
  luaL_getmetatable(L, PROTO_MT);
  lua_setmetatable(L, -2);
  pthread_mutex_lock(&g_slots_lock);
  struct sproto_schema *s = g_slots[slot];
  /* Retained under the lock; otherwise another thread could replace the slot and release the
     schema between the read and the retain. */
  if (s) sproto_schema_retain(s);
  pthread_mutex_unlock(&g_slots_lock);
  if (!s) return luaL_error(L, "no sproto saved in slot %d", slot);
  /* Set before attach_names, which allocates: if that fails, proto_gc still releases the
     reference. */
  p->s = s;
  attach_names(L, lua_gettop(L), s);
  return 1;
}

/* ---- opener ---- */

static void new_metatable(lua_State *L, const char *name, lua_CFunction gc, lua_CFunction tostring) {
  luaL_newmetatable(L, name);
  lua_pushcfunction(L, gc);
  lua_setfield(L, -2, "__gc");
  if (tostring) {
    lua_pushcfunction(L, tostring);
    lua_setfield(L, -2, "__tostring");
  }
  /* getmetatable now returns this string and setmetatable fails, so ordinary Lua code cannot fetch
     __gc and call it by hand. */
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  lua_pop(L, 1);
}

int luaopen_sproto_core(lua_State *L) {
  new_metatable(L, PROTO_MT, proto_gc, NULL);
  new_metatable(L, TYPE_MT, type_gc, type_tostring);
  new_metatable(L, BUFFER_MT, buffer_gc, NULL);

  static const luaL_Reg plain[] = {
      {"newproto", l_newproto},   {"deleteproto", l_deleteproto}, {"dumpproto", l_dumpproto},
      {"querytype", l_querytype}, {"protocol", l_protocol},       {"default", l_default},
      {"saveproto", l_saveproto}, {"loadproto", l_loadproto},     {NULL, NULL}};
  lua_newtable(L);
  int mod = lua_gettop(L);
  for (const luaL_Reg *r = plain; r->name; r++) {
    lua_pushcfunction(L, r->func);
    lua_setfield(L, mod, r->name);
  }

  struct module_state *m = lua_newuserdata(L, sizeof *m);
  /* Cleared before the finalizer is attached, so module_gc never frees a garbage pointer and busy
     starts at 0. */
  memset(m, 0, sizeof *m);
  lua_newtable(L);
  lua_pushcfunction(L, module_gc);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  int state = lua_gettop(L);

  /* Upvalue order matters: l_encode reads the module state from 1 and the protected function from
     2. decode needs no scratch buffer, so its only upvalue is the function. */
  lua_pushvalue(L, state);
  lua_pushcfunction(L, encode_protected);
  lua_pushcclosure(L, l_encode, 2);
  lua_setfield(L, mod, "encode");

  lua_pushcfunction(L, decode_protected);
  lua_pushcclosure(L, l_decode, 1);
  lua_setfield(L, mod, "decode");

  lua_pushvalue(L, state);
  lua_pushcclosure(L, l_pack, 1);
  lua_setfield(L, mod, "pack");

  lua_pushvalue(L, state);
  lua_pushcclosure(L, l_unpack, 1);
  lua_setfield(L, mod, "unpack");

  /* Drops the state userdata from the stack; from here only the closures keep it alive. */
  lua_settop(L, mod);
  return 1;
}
