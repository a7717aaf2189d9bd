/*
 * Parses serialized protobuf descriptor sets into a table of message and enum types and answers
 * lookups by name and number. A load first builds its types in a private staging array, then grows
 * the schema's arrays, and commits them only after parsing and those allocations succeed, so a
 * rejected set leaves the loaded types as they were. Types refer to one another by index into the
 * schema's type array, so replacing or removing a type keeps its index. Once the new types are in
 * place, a resolution pass over the whole schema turns type names into those indexes and derives
 * the packing and presence flags.
 */
#include "lua/bridge/modules/pb/pb_schema.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Bounds recursion on nested input, both for groups being skipped and for message declarations
   inside messages, so that crafted depth cannot exhaust the C stack. */
#define MAX_NESTING 64

/* ---- wire helpers ---- */

int pb_skip_value(const uint8_t **pp, const uint8_t *end, int wire, uint32_t number, int depth) {
  const uint8_t *p = *pp;
  uint64_t v;
  switch (wire) {
    case PB_WVARINT:
      if (pb_read_varint(&p, end, &v) < 0) return -1;
      break;
    case PB_WFIXED64:
      if (end - p < 8) return -1;
      p += 8;
      break;
    case PB_WFIXED32:
      if (end - p < 4) return -1;
      p += 4;
      break;
    case PB_WBYTES:
      /* The length is compared with the bytes that remain before the pointer moves, so a huge
         length cannot wrap the pointer past end. */
      if (pb_read_varint(&p, end, &v) < 0 || v > (uint64_t)(end - p)) return -1;
      p += v;
      break;
    case PB_WSTART:
      if (depth >= MAX_NESTING) return -1;
      for (;;) {
        uint64_t key = 0;
        if (pb_read_varint(&p, end, &key) < 0) return -1;
        int w = (int)(key & 7);
        if (w == PB_WEND) {
          if ((key >> 3) != number) return -1;
          break;
        }
        if (pb_skip_value(&p, end, w, (uint32_t)(key >> 3), depth + 1) < 0) return -1;
      }
      break;
    default:
      return -1;
  }
  *pp = p;
  return 0;
}

/* One decoded field of a descriptor. bytes points into the caller's input and is not a copy, so it
   is valid only as long as that buffer. For fixed-width and group values neither v nor bytes is
   filled in; the value is just stepped over. */
struct pfield {
  uint32_t number;
  int wire;
  uint64_t v;
  const uint8_t *bytes;
  size_t len;
};

/* 1 with the next field, 0 at the end, -1 when malformed. */
static int next_field(const uint8_t **pp, const uint8_t *end, struct pfield *f) {
  const uint8_t *p = *pp;
  if (p == end) return 0;
  uint64_t key = 0;
  if (pb_read_varint(&p, end, &key) < 0) return -1;
  uint64_t number = key >> 3;
  if (number == 0 || number > PB_MAX_FIELD_NUMBER) return -1;
  f->number = (uint32_t)number;
  f->wire = (int)(key & 7);
  f->bytes = NULL;
  f->len = 0;
  f->v = 0;
  switch (f->wire) {
    case PB_WVARINT:
      if (pb_read_varint(&p, end, &f->v) < 0) return -1;
      break;
    case PB_WBYTES: {
      uint64_t len = 0;
      if (pb_read_varint(&p, end, &len) < 0 || len > (uint64_t)(end - p)) return -1;
      f->bytes = p;
      f->len = (size_t)len;
      p += len;
      break;
    }
    default:
      if (pb_skip_value(&p, end, f->wire, f->number, 0) < 0) return -1;
  }
  *pp = p;
  return 1;
}

/* ---- names ---- */

static uint32_t hash_name(const char *s, size_t len) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < len; i++) h = (h ^ (uint8_t)s[i]) * 16777619u;
  return h;
}

/* Looks a name up by linear probing and also returns removed types, which a reload needs in order
   to take their slot again. Slots hold the type index plus one, so 0 marks an empty slot and ends
   the probe. The search terminates because the table is kept at most half full. */
static int find_any(const struct pb_schema *s, const char *name, size_t len) {
  if (!s->slots) return -1;
  unsigned h = hash_name(name, len) & s->mask;
  int slot;
  while ((slot = s->slots[h]) != 0) {
    const struct pb_type *t = s->types[slot - 1];
    if (t->name_len == len && memcmp(t->name, name, len) == 0) return slot - 1;
    h = (h + 1) & s->mask;
  }
  return -1;
}

/* Public lookup: accepts one leading dot, as in fully qualified names, and reports a removed type
   as absent. */
int pb_schema_find(const struct pb_schema *s, const char *name, size_t len) {
  if (len > 0 && name[0] == '.') name++, len--;
  int i = find_any(s, name, len);
  return (i >= 0 && s->types[i]->kind != PB_KREMOVED) ? i : -1;
}

/* cap must be a power of two larger than the number of types, or the mask and the probing break.
   The old table is released only after the new one is allocated, so on failure the schema still
   works. Names are not compared while inserting because the types in a schema already have
   distinct names. */
static int rehash(struct pb_schema *s, unsigned cap) {
  int *slots = calloc(cap, sizeof *slots);
  if (!slots) return -1;
  free(s->slots);
  s->slots = slots;
  s->mask = cap - 1;
  for (int i = 0; i < s->ntypes; i++) {
    const struct pb_type *t = s->types[i];
    unsigned h = hash_name(t->name, t->name_len) & s->mask;
    while (slots[h]) h = (h + 1) & s->mask;
    slots[h] = i + 1;
  }
  return 0;
}

/* The added terminator lets the copy serve as a C string, and makes an empty input yield an empty
   string rather than NULL, so NULL means out of memory. */
static char *dup_bytes(const void *p, size_t len) {
  char *s = malloc(len + 1);
  if (!s) return NULL;
  memcpy(s, p, len);
  s[len] = '\0';
  return s;
}

/* Embedded NULs are refused because names are also used as C strings, for instance by strlen in
   resolve_name and in error messages. */
static int valid_name(const uint8_t *p, size_t len) { return len > 0 && !memchr(p, '\0', len); }

/* ---- types ---- */

static void type_clear(struct pb_type *t) {
  for (int i = 0; i < t->nfields; i++) {
    free(t->fields[i].name);
    free(t->fields[i].type_name);
    free(t->fields[i].default_value);
  }
  free(t->fields);
  free(t->lookup);
  for (int i = 0; i < t->noneofs; i++) free(t->oneofs[i]);
  free(t->oneofs);
  for (int i = 0; i < t->nvalues; i++) free(t->values[i].name);
  free(t->values);
  free(t->by_number);
  free(t->name);
  memset(t, 0, sizeof *t);
}

static void type_free(struct pb_type *t) {
  if (!t) return;
  type_clear(t);
  free(t);
}

void pb_schema_init(struct pb_schema *s) { memset(s, 0, sizeof *s); }

/* Leaves the schema in the state pb_schema_init gives, so it can be loaded again. */
void pb_schema_free(struct pb_schema *s) {
  for (int i = 0; i < s->ntypes; i++) type_free(s->types[i]);
  free(s->types);
  free(s->slots);
  memset(s, 0, sizeof *s);
}

/* Turns the type into an empty placeholder instead of closing the gap, since other fields and the
   hash table refer to types by index. The index must be valid; it is not checked. Fields that
   pointed here get sub -1 and keep their type_name, so a later load that defines the name again
   links them once more. */
void pb_schema_remove(struct pb_schema *s, int index) {
  struct pb_type *t = s->types[index];
  char *name = t->name;
  size_t len = t->name_len;
  const char *base = t->basename;
  /* Detached so that type_clear does not free the name; basename points into that same memory and
     therefore stays valid too. */
  t->name = NULL;
  type_clear(t);
  t->name = name; /* the name stays so that the slot can be reused */
  t->name_len = len;
  t->basename = base;
  t->kind = PB_KREMOVED;
  for (int i = 0; i < s->ntypes; i++) {
    struct pb_type *o = s->types[i];
    for (int j = 0; j < o->nfields; j++)
      if (o->fields[j].sub == index) o->fields[j].sub = -1;
  }
}

/* ---- descriptor parsing ---- */

struct staging {
  struct pb_type **types;
  int n;
  int cap;
  char *err;
  size_t errsize;
};

/* Writes the message, cut to errsize, and returns -1 so that callers can report and leave in one
   statement. */
static int fail(struct staging *st, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(st->err, st->errsize, fmt, ap);
  va_end(ap);
  return -1;
}

/* Allocates a type with its full dotted name and hands it to the staging array. With scope "a.b"
   and name "M" the name is "a.b.M" and basename points at "M"; an empty scope adds no dot. The
   array holds pointers, so growing it does not move a type, and parse_message can keep using its
   own type while nested types are added. */
static struct pb_type *new_type(struct staging *st, const char *scope, size_t scope_len,
                                const uint8_t *name, size_t name_len, int kind) {
  struct pb_type *t = calloc(1, sizeof *t);
  if (!t) return NULL;
  size_t full = scope_len ? scope_len + 1 + name_len : name_len;
  t->name = malloc(full + 1);
  if (!t->name) {
    free(t);
    return NULL;
  }
  if (scope_len) {
    memcpy(t->name, scope, scope_len);
    t->name[scope_len] = '.';
    memcpy(t->name + scope_len + 1, name, name_len);
  } else {
    memcpy(t->name, name, name_len);
  }
  t->name[full] = '\0';
  t->name_len = full;
  t->basename = t->name + (full - name_len);
  t->kind = (uint8_t)kind;
  if (st->n == st->cap) {
    int cap = st->cap ? st->cap * 2 : 16;
    struct pb_type **types = realloc(st->types, (size_t)cap * sizeof *types);
    if (!types) {
      type_free(t);
      return NULL;
    }
    st->types = types;
    st->cap = cap;
  }
  st->types[st->n++] = t;
  return t;
}

/* Ensures room for one more element after n, doubling from 8. On failure the old array and cap are
   unchanged, so the owner can still free it. Growing moves the elements, so pointers into the
   array do not survive a call. */
static int grow(void **arr, int *cap, int n, size_t elem) {
  if (n < *cap) return 0;
  int ncap = *cap ? *cap * 2 : 8;
  void *p = realloc(*arr, (size_t)ncap * elem);
  if (!p) return -1;
  *arr = p;
  *cap = ncap;
  return 0;
}

/* Two passes are needed because the name may follow the values in the encoded bytes, while the
   type must be created with its full name. */
static int parse_enum(struct staging *st, const uint8_t *p, size_t len, const char *scope,
                      size_t scope_len) {
  const uint8_t *end = p + len, *q = p;
  struct pfield f;
  int r;
  const uint8_t *name = NULL;
  size_t name_len = 0;
  while ((r = next_field(&q, end, &f)) > 0) {
    if (f.number == 1 && f.wire == PB_WBYTES) name = f.bytes, name_len = f.len;
  }
  if (r < 0 || !name || !valid_name(name, name_len)) return fail(st, "malformed enum in '%s'", scope);
  struct pb_type *t = new_type(st, scope, scope_len, name, name_len, PB_KENUM);
  if (!t) return fail(st, "out of memory");
  int cap = 0;
  q = p;
  while (next_field(&q, end, &f) > 0) {
    if (f.number != 2 || f.wire != PB_WBYTES) continue;
    const uint8_t *vq = f.bytes, *vend = f.bytes + f.len;
    struct pfield vf;
    const uint8_t *vname = NULL;
    size_t vname_len = 0;
    int64_t number = 0;
    while ((r = next_field(&vq, vend, &vf)) > 0) {
      if (vf.number == 1 && vf.wire == PB_WBYTES) vname = vf.bytes, vname_len = vf.len;
      if (vf.number == 2 && vf.wire == PB_WVARINT) number = (int64_t)vf.v;
    }
    /* Negative numbers arrive as sign-extended 64-bit varints, so -1 passes as 0xFFFFFFFFFFFFFFFF,
       while 0xFFFFFFFF reads as 4294967295 and is refused for not fitting in 32 bits. */
    if (r < 0 || !vname || !valid_name(vname, vname_len) || number != (int32_t)number)
      return fail(st, "malformed value of enum '%s'", t->name);
    if (grow((void **)&t->values, &cap, t->nvalues, sizeof *t->values) < 0) return fail(st, "out of memory");
    struct pb_enum_value *v = &t->values[t->nvalues];
    v->name = dup_bytes(vname, vname_len);
    if (!v->name) return fail(st, "out of memory");
    v->name_len = vname_len;
    v->number = (int32_t)number;
    t->nvalues++;
  }
  /* The extra element keeps the size above zero for an enum without values, where malloc(0) could
     return NULL and look like a failure. */
  t->by_number = malloc(((size_t)t->nvalues + 1) * sizeof *t->by_number);
  if (!t->by_number) return fail(st, "out of memory");
  /* insertion sort keeps the first declared name of aliased numbers first */
  for (int i = 0; i < t->nvalues; i++) {
    int j = i;
    /* The strict comparison keeps the sort stable. For A=1, B=0, C=1 by_number becomes 1, 0, 2,
       that is B, A, C. The values themselves stay in declaration order. */
    while (j > 0 && t->values[t->by_number[j - 1]].number > t->values[i].number) {
      t->by_number[j] = t->by_number[j - 1];
      j--;
    }
    t->by_number[j] = i;
  }
  return 0;
}

/* Fills one field from its descriptor. The oneofs of t must already be parsed, since the index is
   checked against them. On failure fd may own some strings, which the caller releases through t.
   The flags type, packed and presence are left for resolve_all, because they can depend on types
   not yet read. */
static int parse_field(struct staging *st, struct pb_type *t, struct pb_field *fd, const uint8_t *p,
                       size_t len) {
  const uint8_t *end = p + len, *q = p;
  struct pfield f;
  int r;
  memset(fd, 0, sizeof *fd);
  fd->oneof = -1;
  fd->sub = -1;
  fd->label = PB_LOPTIONAL;
  int64_t number = 0, oneof = -1;
  while ((r = next_field(&q, end, &f)) > 0) {
    switch (f.number) {
      case 1:
        /* A repeated name is refused, as are a repeated type name and default, since a second copy
           would leak the first. For repeated numeric attributes the last one wins. */
        if (f.wire != PB_WBYTES || !valid_name(f.bytes, f.len) || fd->name) goto bad;
        if (!(fd->name = dup_bytes(f.bytes, f.len))) goto oom;
        fd->name_len = f.len;
        break;
      case 3:
        if (f.wire != PB_WVARINT) goto bad;
        number = (int64_t)f.v;
        break;
      case 4:
        if (f.wire != PB_WVARINT || f.v < 1 || f.v > 3) goto bad;
        fd->label = (uint8_t)f.v;
        break;
      case 5:
        if (f.wire != PB_WVARINT || f.v < 1 || f.v > 18) goto bad;
        fd->declared_type = (uint8_t)f.v;
        break;
      case 6:
        if (f.wire != PB_WBYTES || !valid_name(f.bytes, f.len) || fd->type_name) goto bad;
        if (!(fd->type_name = dup_bytes(f.bytes, f.len))) goto oom;
        break;
      case 7:
        if (f.wire != PB_WBYTES || fd->default_value) goto bad;
        if (!(fd->default_value = dup_bytes(f.bytes, f.len))) goto oom;
        break;
      case 8: {
        if (f.wire != PB_WBYTES) goto bad;
        const uint8_t *oq = f.bytes, *oend = f.bytes + f.len;
        struct pfield of;
        while ((r = next_field(&oq, oend, &of)) > 0)
          if (of.number == 2 && of.wire == PB_WVARINT) fd->packed_option = of.v ? 1 : 2;
        if (r < 0) goto bad;
        break;
      }
      case 9:
        if (f.wire != PB_WVARINT) goto bad;
        oneof = (int64_t)f.v;
        break;
      case 17:
        if (f.wire != PB_WVARINT) goto bad;
        fd->proto3_optional = f.v != 0;
        break;
      default:
        break;
    }
  }
  if (r < 0 || !fd->name) goto bad;
  if (number < 1 || number > PB_MAX_FIELD_NUMBER)
    return fail(st, "field '%s' of '%s' has a bad number", fd->name, t->name);
  fd->number = (uint32_t)number;
  if (oneof >= 0) {
    if (oneof >= t->noneofs) return fail(st, "field '%s' of '%s' has a bad oneof", fd->name, t->name);
    fd->oneof = (int32_t)oneof;
  }
  /* A missing type is allowed when a type name is present; resolve_all then decides between
     message and enum from what the name refers to. */
  if (fd->declared_type == 0 && !fd->type_name)
    return fail(st, "field '%s' of '%s' has no type", fd->name, t->name);
  if ((fd->declared_type == PB_TMESSAGE || fd->declared_type == PB_TENUM) && !fd->type_name)
    return fail(st, "field '%s' of '%s' has no type name", fd->name, t->name);
  return 0;
bad:
  return fail(st, "malformed field in '%s'", t->name);
oom:
  return fail(st, "out of memory");
}

/* Tables are keyed by field name, so two fields may not share one. */
static int check_field_names(struct staging *st, const struct pb_type *t) {
  unsigned cap = 8;
  while (cap < (unsigned)t->nfields * 2) cap <<= 1;
  int *slots = calloc(cap, sizeof *slots);
  if (!slots) return fail(st, "out of memory");
  for (int i = 0; i < t->nfields; i++) {
    const struct pb_field *f = &t->fields[i];
    unsigned h = hash_name(f->name, f->name_len) & (cap - 1);
    while (slots[h]) {
      const struct pb_field *o = &t->fields[slots[h] - 1];
      if (o->name_len == f->name_len && memcmp(o->name, f->name, f->name_len) == 0) {
        free(slots);
        return fail(st, "message '%s' has two fields named '%s'", t->name, f->name);
      }
      h = (h + 1) & (cap - 1);
    }
    slots[h] = i + 1;
  }
  free(slots);
  return 0;
}

/* Makes several passes over the same bytes, because the encoded order of the parts is not fixed:
   name, oneofs, then fields and options, and finally nested types. A failure at any point leaves
   the partial type in staging. The two defaults come from the file's syntax and pass unchanged to
   nested messages. */
static int parse_message(struct staging *st, const uint8_t *p, size_t len, const char *scope,
                         size_t scope_len, int packed_default, int implicit_presence, int depth) {
  if (depth > MAX_NESTING) return fail(st, "messages nested too deeply");
  const uint8_t *end = p + len, *q = p;
  struct pfield f;
  int r;
  const uint8_t *name = NULL;
  size_t name_len = 0;
  while ((r = next_field(&q, end, &f)) > 0) {
    if (f.number == 1 && f.wire == PB_WBYTES) name = f.bytes, name_len = f.len;
  }
  if (r < 0 || !name || !valid_name(name, name_len))
    return fail(st, "malformed message in '%s'", scope_len ? scope : "(top level)");
  struct pb_type *t = new_type(st, scope, scope_len, name, name_len, PB_KMESSAGE);
  if (!t) return fail(st, "out of memory");
  t->packed_default = (uint8_t)packed_default;
  t->implicit_presence = (uint8_t)implicit_presence;

  /* oneofs first: fields refer to them by index */
  int cap = 0;
  q = p;
  while (next_field(&q, end, &f) > 0) {
    if (f.number != 8 || f.wire != PB_WBYTES) continue;
    const uint8_t *oq = f.bytes, *oend = f.bytes + f.len;
    struct pfield of;
    const uint8_t *oname = NULL;
    size_t oname_len = 0;
    while ((r = next_field(&oq, oend, &of)) > 0)
      if (of.number == 1 && of.wire == PB_WBYTES) oname = of.bytes, oname_len = of.len;
    if (r < 0 || !oname || !valid_name(oname, oname_len)) return fail(st, "malformed oneof in '%s'", t->name);
    if (grow((void **)&t->oneofs, &cap, t->noneofs, sizeof *t->oneofs) < 0) return fail(st, "out of memory");
    if (!(t->oneofs[t->noneofs] = dup_bytes(oname, oname_len))) return fail(st, "out of memory");
    t->noneofs++;
  }

  /* cap now tracks the fields array, which is still empty; keeping the value from the oneofs would
     make grow skip the first allocation. */
  cap = 0;
  q = p;
  while (next_field(&q, end, &f) > 0) {
    if (f.wire != PB_WBYTES) continue;
    if (f.number == 2) {
      if (grow((void **)&t->fields, &cap, t->nfields, sizeof *t->fields) < 0) return fail(st, "out of memory");
      struct pb_field *fd = &t->fields[t->nfields];
      int rc = parse_field(st, t, fd, f.bytes, f.len);
      t->nfields++; /* counted even on failure so that its strings are freed */
      if (rc < 0) return -1;
      if (fd->declared_type == PB_TGROUP) {
        /* groups are not supported: the field is dropped and read as unknown */
        t->nfields--;
        /* The entry is already outside the counted range, so type_clear will not reach it and its
           strings must be released here. The next field overwrites the stale pointers through the
           memset in parse_field. */
        free(fd->name);
        free(fd->type_name);
        free(fd->default_value);
      }
    } else if (f.number == 7) {
      const uint8_t *oq = f.bytes, *oend = f.bytes + f.len;
      struct pfield of;
      while ((r = next_field(&oq, oend, &of)) > 0)
        if (of.number == 7 && of.wire == PB_WVARINT) t->map_entry = of.v != 0;
      if (r < 0) return fail(st, "malformed options of '%s'", t->name);
    }
  }

  /* ascending numbers, by insertion sort (fields usually come sorted) */
  for (int i = 1; i < t->nfields; i++) {
    struct pb_field tmp = t->fields[i];
    int j = i;
    while (j > 0 && t->fields[j - 1].number > tmp.number) {
      t->fields[j] = t->fields[j - 1];
      j--;
    }
    t->fields[j] = tmp;
  }
  /* After sorting, equal numbers are neighbours, so one pass finds them. */
  for (int i = 1; i < t->nfields; i++)
    if (t->fields[i].number == t->fields[i - 1].number)
      return fail(st, "message '%s' has two fields numbered %u", t->name, t->fields[i].number);
  if (check_field_names(st, t) < 0) return -1;
  if (t->nfields > 0) {
    uint32_t max = t->fields[t->nfields - 1].number;
    /* The direct table is built only when numbers are dense enough to justify its size. With 3
       fields the limit is 3 * 4 + 32 = 44, so a highest number of 44 gets a table and 45 leaves
       lookup NULL, which makes pb_field_by_number use binary search on the sorted fields. Entries
       are field index plus one, with 0 for a number that has no field. */
    if (max <= (uint32_t)t->nfields * 4 + 32) {
      t->lookup = calloc((size_t)max + 1, sizeof *t->lookup);
      if (!t->lookup) return fail(st, "out of memory");
      t->lookup_size = max + 1;
      for (int i = 0; i < t->nfields; i++) t->lookup[t->fields[i].number] = i + 1;
    }
  }
  /* Requiring exactly two fields besides testing for numbers 1 and 2 rules out extra ones. The
     lookup works here because the fields are sorted and the table, if any, is complete. */
  if (t->map_entry && (!pb_field_by_number(t, 1) || !pb_field_by_number(t, 2) || t->nfields != 2))
    return fail(st, "map entry '%s' needs a key field 1 and a value field 2", t->name);

  /* the message's own name is its children's scope */
  int rc = 0;
  q = p;
  while (rc == 0 && next_field(&q, end, &f) > 0) {
    if (f.wire != PB_WBYTES) continue;
    if (f.number == 3)
      rc = parse_message(st, f.bytes, f.len, t->name, t->name_len, packed_default, implicit_presence,
                         depth + 1);
    else if (f.number == 4)
      rc = parse_enum(st, f.bytes, f.len, t->name, t->name_len);
  }
  return rc;
}

/* The package and syntax are gathered first since they affect every type and may be encoded after
   them. "proto3" turns on both packing and implicit presence, "editions" packing alone, and
   anything else, including no syntax, neither. */
static int parse_file(struct staging *st, const uint8_t *p, size_t len) {
  const uint8_t *end = p + len, *q = p;
  struct pfield f;
  int r;
  const uint8_t *package = NULL;
  size_t package_len = 0;
  int packed_default = 0, implicit_presence = 0;
  while ((r = next_field(&q, end, &f)) > 0) {
    if (f.number == 2 && f.wire == PB_WBYTES) package = f.bytes, package_len = f.len;
    if (f.number == 12 && f.wire == PB_WBYTES) {
      if (f.len == 6 && memcmp(f.bytes, "proto3", 6) == 0) packed_default = implicit_presence = 1;
      else if (f.len == 8 && memcmp(f.bytes, "editions", 8) == 0) packed_default = 1;
    }
  }
  if (r < 0) return fail(st, "malformed file descriptor");
  if (package && memchr(package, '\0', package_len)) return fail(st, "bad package name");
  /* The package bytes in the input have no terminator, but the scope is printed with %s in error
     messages, so a terminated copy is used. */
  char *scope = dup_bytes(package ? (const char *)package : "", package_len);
  if (!scope) return fail(st, "out of memory");
  int rc = 0;
  q = p;
  while (rc == 0 && next_field(&q, end, &f) > 0) {
    if (f.wire != PB_WBYTES) continue;
    if (f.number == 4)
      rc = parse_message(st, f.bytes, f.len, scope, package_len, packed_default, implicit_presence, 0);
    else if (f.number == 5)
      rc = parse_enum(st, f.bytes, f.len, scope, package_len);
  }
  free(scope);
  return rc;
}

/* ---- resolution ---- */

static int is_scalar_packable(int type) {
  return type != PB_TSTRING && type != PB_TBYTES && type != PB_TMESSAGE && type != PB_TGROUP &&
         type != 0;
}

/* Returns the type index for a name used inside t, or -1. A leading dot means an absolute name.
   Otherwise the scope shrinks by one component per round: for "X" inside "a.b.M" it tries
   "a.b.M.X", "a.b.X", "a.X" and "X". The first round needs the longest buffer, and tmp is shared
   between calls to save allocations; the caller frees it. */
static int resolve_name(const struct pb_schema *s, const struct pb_type *t, const char *tn, char **tmp,
                        size_t *tmpcap) {
  size_t tn_len = strlen(tn);
  if (tn[0] == '.') return pb_schema_find(s, tn + 1, tn_len - 1);
  /* relative names: innermost scope first, as the protocol compiler resolves them */
  size_t scope_len = t->name_len;
  for (;;) {
    size_t need = scope_len + 1 + tn_len + 1;
    if (need > *tmpcap) {
      char *p = realloc(*tmp, need);
      if (!p) return -1;
      *tmp = p;
      *tmpcap = need;
    }
    size_t n = 0;
    if (scope_len) {
      memcpy(*tmp, t->name, scope_len);
      (*tmp)[scope_len] = '.';
      n = scope_len + 1;
    }
    memcpy(*tmp + n, tn, tn_len);
    int idx = pb_schema_find(s, *tmp, n + tn_len);
    if (idx >= 0) return idx;
    if (scope_len == 0) return -1;
    while (scope_len > 0 && t->name[scope_len - 1] != '.') scope_len--;
    if (scope_len > 0) scope_len--; /* drop the dot */
  }
}

/* Recomputes the derived state of every message field, not just of new ones, since a load can
   supply a type that older fields were waiting for or change a message into an enum. A name that
   is not found is no error: sub stays -1 until a later load defines it. */
static void resolve_all(struct pb_schema *s) {
  char *tmp = NULL;
  size_t tmpcap = 0;
  for (int i = 0; i < s->ntypes; i++) {
    struct pb_type *t = s->types[i];
    if (t->kind != PB_KMESSAGE) continue;
    for (int j = 0; j < t->nfields; j++) {
      struct pb_field *f = &t->fields[j];
      f->type = f->declared_type;
      f->sub = -1;
      if (f->type_name && (f->type == 0 || f->type == PB_TMESSAGE || f->type == PB_TENUM)) {
        int idx = resolve_name(s, t, f->type_name, &tmp, &tmpcap);
        if (idx >= 0) {
          int kind = s->types[idx]->kind;
          int want = kind == PB_KMESSAGE ? PB_TMESSAGE : PB_TENUM;
          /* A declared message type whose name leads to an enum, or the reverse, is left unlinked
             rather than changed. */
          if (f->type == 0 || f->type == want) {
            f->type = (uint8_t)want;
            f->sub = idx;
          }
        }
      }
      int packable = is_scalar_packable(f->type);
      /* Only repeated scalars can be packed; an explicit option outranks the file's default in
         both directions. */
      f->packed = f->label == PB_LREPEATED && packable &&
                  (f->packed_option == 1 || (f->packed_option == 0 && t->packed_default));
      /* Presence is off just for a non-repeated, non-message field under implicit presence that is
         in no oneof and not marked proto3 optional. */
      f->presence = !(t->implicit_presence && f->label != PB_LREPEATED && f->type != PB_TMESSAGE &&
                      f->oneof < 0 && !f->proto3_optional);
    }
  }
  free(tmp);
}

/* Returns 0, or -1 with a message in err. Types with a known name are replaced and others
   appended. Replacing frees the old fields and values, so pointers to them must not be kept across
   a load, whereas type indexes and pb_type addresses stay valid. */
int pb_schema_load(struct pb_schema *s, const uint8_t *data, size_t size, char *err, size_t errsize) {
  struct staging st = {NULL, 0, 0, err, errsize};
  const uint8_t *q = data, *end = data + size;
  struct pfield f;
  int r, rc = 0;
  while (rc == 0 && (r = next_field(&q, end, &f)) > 0) {
    if (f.number != 1) continue;
    if (f.wire != PB_WBYTES) {
      rc = fail(&st, "malformed FileDescriptorSet");
      break;
    }
    rc = parse_file(&st, f.bytes, f.len);
  }
  if (rc == 0 && r < 0) rc = fail(&st, "malformed FileDescriptorSet");
  /* Duplicates are an error within one set only; a name that already exists in the schema means
     replacement. */
  for (int i = 0; rc == 0 && i < st.n; i++)
    for (int j = 0; j < i; j++)
      if (st.types[i]->name_len == st.types[j]->name_len &&
          memcmp(st.types[i]->name, st.types[j]->name, st.types[i]->name_len) == 0) {
        rc = fail(&st, "type '%s' is defined twice", st.types[i]->name);
        break;
      }
  /* Keeps the sums and doublings below in range: cap reaches at most 2^30, which fits an int, and
     want at most 2^31, which fits an unsigned. */
  if (rc == 0 && (size_t)s->ntypes + (size_t)st.n > 0x3fffffff) rc = fail(&st, "too many types");
  if (rc == 0 && s->cap < s->ntypes + st.n) {
    int cap = s->cap ? s->cap : 16;
    while (cap < s->ntypes + st.n) cap *= 2;
    struct pb_type **types = realloc(s->types, (size_t)cap * sizeof *types);
    if (!types) rc = fail(&st, "out of memory");
    else s->types = types, s->cap = cap;
  }
  if (rc == 0) {
    /* Sized as if all staged types were new, so the table stays at most half full; 20 types give
       64 slots. This happens before the commit because the steps after it must not fail. */
    unsigned want = 16;
    while (want < (unsigned)(s->ntypes + st.n) * 2) want <<= 1;
    if ((!s->slots || want > s->mask + 1) && rehash(s, want) < 0) rc = fail(&st, "out of memory");
  }
  if (rc != 0) {
    for (int i = 0; i < st.n; i++) type_free(st.types[i]);
    free(st.types);
    return -1;
  }
  for (int i = 0; i < st.n; i++) {
    struct pb_type *t = st.types[i];
    int idx = find_any(s, t->name, t->name_len);
    if (idx >= 0) {
      /* The contents move into the existing struct, so only the empty shell of t is freed. The
         hash slot needs no update, as the name and index are the same, and a removed type comes
         back to life here. */
      type_clear(s->types[idx]);
      *s->types[idx] = *t;
      free(t);
    } else {
      idx = s->ntypes++;
      s->types[idx] = t;
      unsigned h = hash_name(t->name, t->name_len) & s->mask;
      while (s->slots[h]) h = (h + 1) & s->mask;
      s->slots[h] = idx + 1;
    }
  }
  free(st.types);
  resolve_all(s);
  return 0;
}

/* ---- lookups ---- */

const struct pb_field *pb_field_by_number(const struct pb_type *t, uint32_t number) {
  if (t->lookup) {
    if (number >= t->lookup_size) return NULL;
    int32_t i = t->lookup[number];
    return i ? &t->fields[i - 1] : NULL;
  }
  /* Relies on the ascending order set up by parse_message. */
  int lo = 0, hi = t->nfields - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    uint32_t n = t->fields[mid].number;
    if (n == number) return &t->fields[mid];
    if (n < number) lo = mid + 1;
    else hi = mid - 1;
  }
  return NULL;
}

const struct pb_field *pb_field_by_name(const struct pb_type *t, const char *name, size_t len) {
  for (int i = 0; i < t->nfields; i++)
    if (t->fields[i].name_len == len && memcmp(t->fields[i].name, name, len) == 0) return &t->fields[i];
  return NULL;
}

const struct pb_enum_value *pb_enum_by_number(const struct pb_type *t, int32_t number) {
  int lo = 0, hi = t->nvalues - 1, found = -1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int32_t n = t->values[t->by_number[mid]].number;
    /* A match does not stop the search but moves it left. For A=1, B=0, C=1 and number 1, the
       probe first hits position 1, then checks position 0, and returns A. */
    if (n == number) found = mid, hi = mid - 1; /* first of aliased names */
    else if (n < number) lo = mid + 1;
    else hi = mid - 1;
  }
  return found >= 0 ? &t->values[t->by_number[found]] : NULL;
}

/* Scans in declaration order with an exact, case-sensitive comparison, and returns NULL for an
   unknown name. */
const struct pb_enum_value *pb_enum_by_name(const struct pb_type *t, const char *name, size_t len) {
  for (int i = 0; i < t->nvalues; i++)
    if (t->values[i].name_len == len && memcmp(t->values[i].name, name, len) == 0) return &t->values[i];
  return NULL;
}

/* The array is indexed by the descriptor's type code, so its order must not change; entry 0 is a
   filler that the range check keeps from being returned. */
const char *pb_type_code_name(int type) {
  static const char *const names[] = {"",        "double",  "float",  "int64",    "uint64",
                                      "int32",   "fixed64", "fixed32", "bool",    "string",
                                      "group",   "message", "bytes",  "uint32",   "enum",
                                      "sfixed32", "sfixed64", "sint32", "sint64"};
  return (type >= 1 && type <= 18) ? names[type] : "unknown";
}
