/*
 * Turns a binary schema into lookup tables, walks sproto-encoded structs, and packs or unpacks
 * zero-heavy buffers. The loader reads the schema with the same struct reader it offers to others,
 * since a schema is itself a sproto message. It goes over the type list twice, first for names and
 * field counts, then for fields, so that a field may refer to a type listed later. Names, fields
 * and hash tables end up in blocks owned by one reference-counted schema, which holds no pointer
 * into the input. Lookups by tag rest on the ascending order enforced while loading, lookups by
 * name on open-addressed tables. Packing needs no schema.
 */
#include "lua/bridge/modules/sproto/sproto_schema.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ---- wire reader ---- */

int sproto_reader_open(struct sproto_reader *r, const uint8_t *p, size_t size) {
  /* Rejecting sizes below 2 first also keeps the unsigned subtraction on the later check from
     wrapping. */
  if (size < 2) return SPROTO_READ_BAD;
  int fn = sproto_get16(p);
  if (size - 2 < (size_t)fn * 2) return SPROTO_READ_BAD;
  r->start = p;
  r->header = p + 2;
  r->fn = fn;
  r->index = 0;
  /* Starts one below the first tag, because the reader adds 1 before it reports an entry. */
  r->tag = -1;
  /* Data chunks begin right after the header words: with fn = 3 the data part starts at offset 8. */
  r->data = p + 2 + (size_t)fn * 2;
  r->end = p + size;
  return 0;
}

/* Steps to the next present entry. Callers loop while the result is positive and treat a negative
   one as broken input. Only the outputs that match the result are written: value for an inline
   entry, chunk and chunk_size for a data entry. Reported tags strictly increase, so no tag comes
   up twice in one struct. */
int sproto_reader_next(struct sproto_reader *r, long *tag, int *value, const uint8_t **chunk,
                       uint32_t *chunk_size) {
  while (r->index < r->fn) {
    int v = sproto_get16(r->header + 2 * r->index);
    r->index++;
    /* An odd word carries no value and only moves the tag forward. From tag -1, a word of 3 adds 2
       and gives 1, and the entry after it gets tag 2, so tags 0 and 1 are absent. */
    if (v & 1) {
      r->tag += (v + 1) / 2;
      continue;
    }
    r->tag++;
    *tag = r->tag;
    /* Inline values are stored as (value + 1) * 2, which leaves 0 free to mean that the value is
       in the data part. A word of 2 yields 0 and a word of 12 yields 5; negative numbers cannot be
       inline. */
    if (v != 0) {
      *value = v / 2 - 1;
      return SPROTO_READ_INLINE;
    }
    /* The 4-byte length must fit before it is read, and this also keeps the subtraction of 4 in
       the size check from wrapping. */
    if (r->end - r->data < 4) return SPROTO_READ_BAD;
    uint32_t sz = sproto_get32(r->data);
    if (sz > (size_t)(r->end - r->data) - 4) return SPROTO_READ_BAD;
    *chunk = r->data + 4;
    *chunk_size = sz;
    /* Chunks are consumed in header order, so data moves past this one even if the caller ignores
       it. */
    r->data += 4 + (size_t)sz;
    return SPROTO_READ_DATA;
  }
  return SPROTO_READ_END;
}

/* ---- schema loading ---- */

struct loader {
  /* Caller's buffer for the error text; vsnprintf cuts longer messages to errsize. */
  char *err;
  size_t errsize;
  /* Borrowed from the schema being built, which frees it; strings_used is the offset of the next
     free byte. */
  char *strings;
  size_t strings_used;
};

/* Formats the message and returns -1, so that a failing parser can report and return in one
   statement. */
static int fail(struct loader *ld, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(ld->err, ld->errsize, fmt, ap);
  va_end(ap);
  return -1;
}

/* The arena never overflows: every copied string occupies len + 1 bytes and took
 * at least len + 4 bytes of input. */
static const char *copy_string(struct loader *ld, const uint8_t *p, uint32_t len) {
  char *s = ld->strings + ld->strings_used;
  memcpy(s, p, len);
  s[len] = '\0';
  ld->strings_used += (size_t)len + 1;
  return s;
}

/* Names are kept as C strings as well as by length, so an embedded NUL is refused: it would cut
   the name short in messages. */
static int valid_name(const uint8_t *p, uint32_t len) {
  if (len == 0) return 0;
  return memchr(p, '\0', len) == NULL;
}

/* Accepts the three integer encodings: inline, 4 bytes and 8 bytes. The 4-byte form is
   sign-extended through int32_t, so four 0xff bytes give -1. Any other chunk size fails. */
static int read_int(int kind, int value, const uint8_t *chunk, uint32_t sz, int64_t *out) {
  if (kind == SPROTO_READ_INLINE) {
    *out = value;
    return 0;
  }
  if (sz == 4) {
    *out = (int32_t)sproto_get32(chunk);
    return 0;
  }
  if (sz == 8) {
    /* The low half comes first; each half is widened to 64 bits before the shift so that no bits
       are lost. */
    uint64_t v = (uint64_t)sproto_get32(chunk) | (uint64_t)sproto_get32(chunk + 4) << 32;
    *out = (int64_t)v;
    return 0;
  }
  return -1;
}

/* Iterates the elements of an array of structs: each is a 32-bit size and its bytes. */
struct chunk_iter {
  const uint8_t *p;
  const uint8_t *end;
};

/* Returns 1 with an element, 0 exactly at the end, and -1 when a size or its bytes run past the
   end. A zero-length element is valid and still returns 1. */
static int chunk_next(struct chunk_iter *it, const uint8_t **p, uint32_t *sz) {
  if (it->p == it->end) return 0;
  if (it->end - it->p < 4) return -1;
  uint32_t n = sproto_get32(it->p);
  if (n > (size_t)(it->end - it->p) - 4) return -1;
  *p = it->p + 4;
  *sz = n;
  it->p += 4 + (size_t)n;
  return 1;
}

/* Walks the whole list, so a result of 0 proves that every element is in bounds. Later passes over
   the same bytes rely on this and ignore the result of chunk_next. */
static int count_chunks(const uint8_t *p, uint32_t sz, int *count) {
  struct chunk_iter it = {p, p + sz};
  const uint8_t *e;
  uint32_t esz;
  int n = 0, r;
  while ((r = chunk_next(&it, &e, &esz)) > 0) n++;
  *count = n;
  return r;
}

/* 32-bit FNV-1a over the name bytes. Insertion and lookup must share this function, or stored
   names would no longer be found. */
static uint32_t hash_name(const char *s, size_t len) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < len; i++) h = (h ^ (uint8_t)s[i]) * 16777619u;
  return h;
}

/* Returns a power of two less one, with at least two slots per name and 8 slots at minimum: n = 3
   gives 7, n = 5 gives 15. The table is at most half full, so a probe loop is certain to meet an
   empty slot and stop. */
static unsigned slot_mask_for(int n) {
  unsigned cap = 8;
  while (cap < (unsigned)n * 2) cap <<= 1;
  return cap - 1;
}

/* Inserts index i under its name; returns -1 when the name is taken. */
static int slot_insert(int *slots, unsigned mask, const char *name, size_t len, int i,
                       const char *(*name_of)(const void *, int, size_t *), const void *ctx) {
  unsigned h = hash_name(name, len) & mask;
  while (slots[h]) {
    size_t olen;
    const char *other = name_of(ctx, slots[h] - 1, &olen);
    if (olen == len && memcmp(other, name, len) == 0) return -1;
    h = (h + 1) & mask;
  }
  /* Stored as index + 1, because 0 from calloc marks an empty slot. */
  slots[h] = i + 1;
  return 0;
}

/* Lets slot_insert compare against names held in the type array; protocol_name_of does the same
   for protocols, so both tables share one insertion routine. */
static const char *type_name_of(const void *ctx, int i, size_t *len) {
  const struct sproto_schema *s = ctx;
  *len = s->types[i].name_len;
  return s->types[i].name;
}

static const char *protocol_name_of(const void *ctx, int i, size_t *len) {
  const struct sproto_schema *s = ctx;
  *len = s->protocols[i].name_len;
  return s->protocols[i].name;
}

/* Collects the entries into locals first and checks them together afterwards, because the meaning
   of one entry depends on others. Needs s->ntypes and t->name from the first pass. The key is only
   range-checked here, as the struct it points into may not be parsed yet; check_keys does the
   rest. */
static int parse_field(struct loader *ld, struct sproto_schema *s, const struct sproto_type *t,
                       struct sproto_field *f, const uint8_t *p, uint32_t sz) {
  struct sproto_reader r;
  if (sproto_reader_open(&r, p, sz) < 0) return fail(ld, "truncated field in type '%s'", t->name);
  int has_buildin = 0, has_type = 0, has_tag = 0, has_key = 0;
  int64_t buildin = 0, type = 0, tag = 0, key = -1;
  int array = 0, map = 0;
  const char *name = NULL;
  uint32_t name_len = 0;
  long ftag;
  int value = 0;
  const uint8_t *chunk = NULL;
  uint32_t csz = 0;
  int kind;
  while ((kind = sproto_reader_next(&r, &ftag, &value, &chunk, &csz)) > 0) {
    int64_t v;
    switch (ftag) {
      case 0:
        if (kind != SPROTO_READ_DATA || !valid_name(chunk, csz))
          return fail(ld, "bad field name in type '%s'", t->name);
        name = copy_string(ld, chunk, csz);
        name_len = csz;
        break;
      case 1:
      case 2:
      case 3:
      case 5:
        if (read_int(kind, value, chunk, csz, &v) < 0)
          return fail(ld, "bad integer in a field of type '%s'", t->name);
        /* The has_ flags tell an entry that is absent from one whose value is 0, which is a legal
           tag, key and type index. */
        if (ftag == 1) has_buildin = 1, buildin = v;
        if (ftag == 2) has_type = 1, type = v;
        if (ftag == 3) has_tag = 1, tag = v;
        if (ftag == 5) has_key = 1, key = v;
        break;
      case 4:
      case 6:
        if (kind != SPROTO_READ_INLINE) return fail(ld, "bad boolean in a field of type '%s'", t->name);
        if (ftag == 4) array = value != 0;
        else map = value != 0;
        break;
      default:
        break; /* entries of a newer schema format */
    }
  }
  if (kind < 0) return fail(ld, "truncated field in type '%s'", t->name);
  if (!name) return fail(ld, "field without a name in type '%s'", t->name);
  if (!has_tag || tag < 0 || tag > SPROTO_MAX_TAG)
    return fail(ld, "field '%s' of type '%s' has no valid tag", name, t->name);
  f->name = name;
  f->name_len = name_len;
  f->tag = (int)tag;
  f->array = (uint8_t)array;
  f->map = (uint8_t)map;
  f->binary = 0;
  f->decimal = 0;
  f->subtype = -1;
  f->key = -1;
  /* With a built-in type, the type entry is a modifier: a decimal scale for integers, or 1 to mark
     a string as binary. Without one, it is an index into s->types. */
  if (has_buildin) {
    if (buildin < SPROTO_TINTEGER || buildin > SPROTO_TDOUBLE)
      return fail(ld, "field '%s' of type '%s' has unknown built-in type %lld", name, t->name,
                  (long long)buildin);
    f->type = (uint8_t)buildin;
    if (has_type && buildin == SPROTO_TINTEGER && type != 0) {
      if (type < 0) return fail(ld, "field '%s' of type '%s' has a bad decimal scale", name, t->name);
      f->decimal = type;
    }
    if (has_type && buildin == SPROTO_TSTRING) f->binary = type == 1;
  } else {
    /* Checked against the full type count, so a reference to a later type, or to the type itself,
       is accepted. */
    if (!has_type || type < 0 || type >= s->ntypes)
      return fail(ld, "field '%s' of type '%s' refers to a missing type", name, t->name);
    f->type = SPROTO_TSTRUCT;
    f->subtype = (int)type;
  }
  if (has_key) {
    if (!array || f->type != SPROTO_TSTRUCT || key < 0 || key > SPROTO_MAX_TAG)
      return fail(ld, "field '%s' of type '%s' has a key but is not an array of structs", name,
                  t->name);
    f->key = (int)key;
  }
  /* As a key is accepted only on arrays of structs, this also turns down a map flag on anything
     else. */
  if (map && f->key < 0) return fail(ld, "map field '%s' of type '%s' has no key", name, t->name);
  return 0;
}

/* Tables are keyed by field name, so two fields may not share one. */
static int check_field_names(struct loader *ld, const struct sproto_type *t) {
  /* The table is temporary and local to this check; the schema keeps no per-type name table. */
  unsigned mask = slot_mask_for(t->nfields);
  int *slots = calloc((size_t)mask + 1, sizeof *slots);
  if (!slots) return fail(ld, "out of memory");
  for (int i = 0; i < t->nfields; i++) {
    const struct sproto_field *f = &t->fields[i];
    unsigned h = hash_name(f->name, f->name_len) & mask;
    while (slots[h]) {
      const struct sproto_field *o = &t->fields[slots[h] - 1];
      if (o->name_len == f->name_len && memcmp(o->name, f->name, f->name_len) == 0) {
        free(slots);
        return fail(ld, "type '%s' has two fields named '%s'", t->name, f->name);
      }
      h = (h + 1) & mask;
    }
    slots[h] = i + 1;
  }
  free(slots);
  return 0;
}

/* Checks the order and names of a fully parsed type, then derives base and maxn. Must run before
   sproto_field_by_tag is used on the type, since that reads base. */
static int finish_type(struct loader *ld, struct sproto_schema *s, struct sproto_type *t) {
  /* Starting at -1 lets the first field have tag 0. For a type without fields, -1 / 32768 is 0 and
     maxn comes out as 2. */
  int maxtag = -1;
  for (int i = 0; i < t->nfields; i++) {
    /* Equal tags fail too, so tags are unique. The binary search and the test for consecutive tags
       below both depend on this. */
    if (t->fields[i].tag <= maxtag)
      return fail(ld, "fields of type '%s' are not in ascending tag order", t->name);
    maxtag = t->fields[i].tag;
  }
  if (check_field_names(ld, t) < 0) return -1;
  t->base = -1;
  /* Strictly ascending tags without gaps span exactly nfields - 1. Tags 3, 4, 5 give base 3 and
     direct indexing; tags 0, 2 leave base at -1 and are searched. */
  if (t->nfields > 0 && t->fields[t->nfields - 1].tag - t->fields[0].tag == t->nfields - 1)
    t->base = t->fields[0].tag;
  /* one entry per field plus the skip entries that bridge the gaps between tags */
  t->maxn = 2 * t->nfields + maxtag / 32768 + 2;
  (void)s;
  return 0;
}

/* Runs once all types are finished, because a key names a field by tag inside another type. A
   non-negative key implies a valid subtype, which parse_field has ensured. */
static int check_keys(struct loader *ld, struct sproto_schema *s) {
  for (int i = 0; i < s->ntypes; i++) {
    const struct sproto_type *t = &s->types[i];
    for (int j = 0; j < t->nfields; j++) {
      const struct sproto_field *f = &t->fields[j];
      if (f->key < 0) continue;
      const struct sproto_type *sub = &s->types[f->subtype];
      const struct sproto_field *k = sproto_field_by_tag(sub, f->key);
      /* A key must be a single integer, boolean or string-like value; arrays, structs and doubles
         are refused. */
      if (!k || k->array || k->type == SPROTO_TSTRUCT || k->type == SPROTO_TDOUBLE)
        return fail(ld, "field '%s' of type '%s' has a bad key", f->name, t->name);
      if (f->map && sub->nfields != 2)
        return fail(ld, "map field '%s' of type '%s' needs a two-field struct", f->name, t->name);
    }
  }
  return 0;
}

/* Fills one protocol record. Request and response stay -1 when absent, and their indexes are
   checked against s->ntypes, so types must be counted first. Entries with tags above 4 are
   ignored. */
static int parse_protocol(struct loader *ld, struct sproto_schema *s, struct sproto_protocol *pr,
                          const uint8_t *p, uint32_t sz) {
  struct sproto_reader r;
  if (sproto_reader_open(&r, p, sz) < 0) return fail(ld, "truncated protocol");
  pr->name = NULL;
  pr->tag = -1;
  pr->request = -1;
  pr->response = -1;
  pr->confirm = 0;
  long ftag;
  int value = 0, kind, has_tag = 0;
  const uint8_t *chunk = NULL;
  uint32_t csz = 0;
  while ((kind = sproto_reader_next(&r, &ftag, &value, &chunk, &csz)) > 0) {
    int64_t v;
    if (ftag == 0) {
      if (kind != SPROTO_READ_DATA || !valid_name(chunk, csz)) return fail(ld, "bad protocol name");
      pr->name = copy_string(ld, chunk, csz);
      pr->name_len = csz;
    } else if (ftag >= 1 && ftag <= 3) {
      if (read_int(kind, value, chunk, csz, &v) < 0) return fail(ld, "bad integer in a protocol");
      if (ftag == 1) {
        /* The tag is stored as an int, so anything that would not survive the cast is refused. */
        if (v < 0 || v > 0x7fffffff) return fail(ld, "bad protocol tag");
        pr->tag = (int)v;
        has_tag = 1;
      } else {
        if (v < 0 || v >= s->ntypes) return fail(ld, "protocol refers to a missing type");
        if (ftag == 2) pr->request = (int)v;
        else pr->response = (int)v;
      }
    } else if (ftag == 4) {
      if (kind != SPROTO_READ_INLINE) return fail(ld, "bad boolean in a protocol");
      pr->confirm = value != 0;
    }
  }
  if (kind < 0) return fail(ld, "truncated protocol");
  if (!pr->name || !has_tag) return fail(ld, "protocol without a name or tag");
  return 0;
}

void sproto_schema_retain(struct sproto_schema *s) {
  /* Relaxed order is enough here: the caller already holds a reference, so the schema cannot be
     freed meanwhile. */
  __atomic_add_fetch(&s->refcount, 1, __ATOMIC_RELAXED);
}

/* Also used on half-built schemas: the struct comes from calloc, so blocks not yet allocated are
   NULL and free ignores them. Names and per-type field arrays point into strings and field_store
   and are not freed one by one. */
static void schema_free(struct sproto_schema *s) {
  free(s->types);
  free(s->protocols);
  free(s->type_slots);
  free(s->protocol_slots);
  free(s->field_store);
  free(s->strings);
  free(s);
}

void sproto_schema_release(struct sproto_schema *s) {
  /* Acquire-release order makes the other threads' use of the schema happen before the last holder
     frees it. NULL is accepted. */
  if (s && __atomic_sub_fetch(&s->refcount, 1, __ATOMIC_ACQ_REL) == 0) schema_free(s);
}

/* Returns a schema with one reference owned by the caller, or NULL with a message in err. The
   input may be freed after the call, since names are copied and everything else is converted. */
struct sproto_schema *sproto_schema_load(const void *data, size_t size, char *err, size_t errsize) {
  struct loader ld = {err, errsize, NULL, 0};
  const uint8_t *p = data;
  struct sproto_schema *s = calloc(1, sizeof *s);
  const uint8_t **type_chunks = NULL;
  uint32_t *type_chunk_sizes = NULL;
  if (!s) goto oom;
  s->refcount = 1;
  if (size > 0x7fffffff) {
    fail(&ld, "schema too large");
    goto bad;
  }
  /* The extra byte keeps an allocation from having size 0, for which malloc may return NULL and
     look like a failure. The n + 1 counts below serve the same end. */
  s->strings = malloc(size + 1);
  if (!s->strings) goto oom;
  ld.strings = s->strings;

  struct sproto_reader r;
  if (sproto_reader_open(&r, p, size) < 0) {
    fail(&ld, "truncated schema header");
    goto bad;
  }
  const uint8_t *types = NULL, *protos = NULL;
  uint32_t types_sz = 0, protos_sz = 0;
  long tag;
  int value = 0, kind;
  const uint8_t *chunk = NULL;
  uint32_t csz = 0;
  while ((kind = sproto_reader_next(&r, &tag, &value, &chunk, &csz)) > 0) {
    if (tag > 1) continue;
    if (kind != SPROTO_READ_DATA) {
      fail(&ld, "schema entry %ld is not an array", tag);
      goto bad;
    }
    if (tag == 0) types = chunk, types_sz = csz;
    else protos = chunk, protos_sz = csz;
  }
  if (kind < 0) {
    fail(&ld, "truncated schema");
    goto bad;
  }

  /* absent lists read as empty ones */
  static const uint8_t empty[1];
  /* Pointing at a real byte with size 0 lets the iterators run without a NULL case. */
  if (!types) types = empty, types_sz = 0;
  if (!protos) protos = empty, protos_sz = 0;
  int n = 0;
  if (count_chunks(types, types_sz, &n) < 0) {
    fail(&ld, "truncated type list");
    goto bad;
  }
  /* Set before any field is parsed, as parse_field and parse_protocol check type indexes against
     it. */
  s->ntypes = n;
  s->types = calloc((size_t)n + 1, sizeof *s->types);
  type_chunks = calloc((size_t)n + 1, sizeof *type_chunks);
  type_chunk_sizes = calloc((size_t)n + 1, sizeof *type_chunk_sizes);
  if (!s->types || !type_chunks || !type_chunk_sizes) goto oom;

  /* first pass: names and field counts */
  struct chunk_iter it = {types, types + types_sz};
  size_t total_fields = 0;
  for (int i = 0; i < n; i++) {
    const uint8_t *e = NULL;
    uint32_t esz = 0;
    chunk_next(&it, &e, &esz);
    struct sproto_type *t = &s->types[i];
    struct sproto_reader tr;
    if (sproto_reader_open(&tr, e, esz) < 0) {
      fail(&ld, "truncated type %d", i);
      goto bad;
    }
    while ((kind = sproto_reader_next(&tr, &tag, &value, &chunk, &csz)) > 0) {
      if (tag == 0) {
        if (kind != SPROTO_READ_DATA || !valid_name(chunk, csz)) {
          fail(&ld, "bad name of type %d", i);
          goto bad;
        }
        t->name = copy_string(&ld, chunk, csz);
        t->name_len = csz;
      } else if (tag == 1) {
        if (kind != SPROTO_READ_DATA) {
          fail(&ld, "fields of type %d are not an array", i);
          goto bad;
        }
        /* Only remembers where the field list lies; its contents wait for the second pass. */
        type_chunks[i] = chunk;
        type_chunk_sizes[i] = csz;
      }
    }
    if (kind < 0 || !t->name) {
      fail(&ld, "truncated or unnamed type %d", i);
      goto bad;
    }
    if (type_chunks[i]) {
      int nf;
      if (count_chunks(type_chunks[i], type_chunk_sizes[i], &nf) < 0) {
        fail(&ld, "truncated field list of type '%s'", t->name);
        goto bad;
      }
      if (nf > SPROTO_MAX_FIELDS) {
        fail(&ld, "type '%s' has too many fields", t->name);
        goto bad;
      }
      t->nfields = nf;
      total_fields += (size_t)nf;
    }
  }
  /* One block for the fields of all types. Its size is final here, so the slices handed out below
     do not move. */
  s->field_store = calloc(total_fields + 1, sizeof *s->field_store);
  if (!s->field_store) goto oom;

  /* second pass: fields, which may refer to any type */
  size_t used = 0;
  for (int i = 0; i < n; i++) {
    struct sproto_type *t = &s->types[i];
    t->fields = s->field_store + used;
    used += (size_t)t->nfields;
    const uint8_t *fields = type_chunks[i] ? type_chunks[i] : empty;
    /* A type without a field list has size 0 from calloc, which makes this an empty range. */
    struct chunk_iter fit = {fields, fields + type_chunk_sizes[i]};
    for (int j = 0; j < t->nfields; j++) {
      const uint8_t *e = NULL;
      uint32_t esz = 0;
      chunk_next(&fit, &e, &esz);
      if (parse_field(&ld, s, t, &t->fields[j], e, esz) < 0) goto bad;
    }
    if (finish_type(&ld, s, t) < 0) goto bad;
  }
  /* Has to follow the loop, when every type has its fields and its base. */
  if (check_keys(&ld, s) < 0) goto bad;

  s->type_mask = slot_mask_for(n);
  s->type_slots = calloc((size_t)s->type_mask + 1, sizeof *s->type_slots);
  if (!s->type_slots) goto oom;
  for (int i = 0; i < n; i++) {
    if (slot_insert(s->type_slots, s->type_mask, s->types[i].name, s->types[i].name_len, i,
                    type_name_of, s) < 0) {
      fail(&ld, "duplicate type '%s'", s->types[i].name);
      goto bad;
    }
  }

  int np = 0;
  if (count_chunks(protos, protos_sz, &np) < 0) {
    fail(&ld, "truncated protocol list");
    goto bad;
  }
  s->nprotocols = np;
  s->protocols = calloc((size_t)np + 1, sizeof *s->protocols);
  s->protocol_mask = slot_mask_for(np);
  s->protocol_slots = calloc((size_t)s->protocol_mask + 1, sizeof *s->protocol_slots);
  if (!s->protocols || !s->protocol_slots) goto oom;
  struct chunk_iter pit = {protos, protos + protos_sz};
  for (int i = 0; i < np; i++) {
    const uint8_t *e = NULL;
    uint32_t esz = 0;
    chunk_next(&pit, &e, &esz);
    if (parse_protocol(&ld, s, &s->protocols[i], e, esz) < 0) goto bad;
    /* Strict order makes protocol tags unique and allows the binary search in
       sproto_protocol_by_tag. */
    if (i > 0 && s->protocols[i].tag <= s->protocols[i - 1].tag) {
      fail(&ld, "protocols are not in ascending tag order");
      goto bad;
    }
    if (slot_insert(s->protocol_slots, s->protocol_mask, s->protocols[i].name,
                    s->protocols[i].name_len, i, protocol_name_of, s) < 0) {
      fail(&ld, "duplicate protocol '%s'", s->protocols[i].name);
      goto bad;
    }
  }
  free(type_chunks);
  free(type_chunk_sizes);
  return s;

oom:
  /* Every exit from here on frees the scratch arrays and the partial schema; s is NULL only when
     its own allocation failed. */
  fail(&ld, "out of memory");
bad:
  free(type_chunks);
  free(type_chunk_sizes);
  if (s) schema_free(s);
  return NULL;
}

/* Returns the type's index, or -1. Probes in the same sequence as slot_insert; since entries are
   not removed, the first empty slot proves that the name is absent. */
int sproto_find_type(const struct sproto_schema *s, const char *name, size_t len) {
  unsigned h = hash_name(name, len) & s->type_mask;
  int slot;
  while ((slot = s->type_slots[h]) != 0) {
    const struct sproto_type *t = &s->types[slot - 1];
    if (t->name_len == len && memcmp(t->name, name, len) == 0) return slot - 1;
    h = (h + 1) & s->type_mask;
  }
  return -1;
}

/* Returns NULL for an unknown tag. With base 3 and three fields, tag 5 gives index 2, while tag 6
   gives 3 and is out of range. An empty type has base -1 and falls through a search that does not
   run. */
const struct sproto_field *sproto_field_by_tag(const struct sproto_type *t, long tag) {
  if (t->base >= 0) {
    long i = tag - t->base;
    return (i >= 0 && i < t->nfields) ? &t->fields[i] : NULL;
  }
  int lo = 0, hi = t->nfields - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int mt = t->fields[mid].tag;
    if (mt == tag) return &t->fields[mid];
    if (mt < tag) lo = mid + 1;
    else hi = mid - 1;
  }
  return NULL;
}

const struct sproto_protocol *sproto_protocol_by_tag(const struct sproto_schema *s, long tag) {
  int lo = 0, hi = s->nprotocols - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int mt = s->protocols[mid].tag;
    if (mt == tag) return &s->protocols[mid];
    if (mt < tag) lo = mid + 1;
    else hi = mid - 1;
  }
  return NULL;
}

const struct sproto_protocol *sproto_protocol_by_name(const struct sproto_schema *s, const char *name,
                                                      size_t len) {
  unsigned h = hash_name(name, len) & s->protocol_mask;
  int slot;
  while ((slot = s->protocol_slots[h]) != 0) {
    const struct sproto_protocol *p = &s->protocols[slot - 1];
    if (p->name_len == len && memcmp(p->name, name, len) == 0) return p;
    h = (h + 1) & s->protocol_mask;
  }
  return NULL;
}

/* ---- zero-packing ----
 * Each 8-byte group becomes a bit mask of its non-zero bytes followed by those bytes.
 * A group without zeros starts a raw run instead: 0xff, the number of groups in the run
 * less one, then the groups as they are. Groups with at most two zeros join the run,
 * since copying them costs no more than packing them. */

static void load_group(const uint8_t *src, size_t size, size_t g, uint8_t out[8]) {
  /* The last group is padded with zeros: for size 10, group 1 starts at offset 8, copies 2 bytes
     and clears 6. Callers keep g below the group count, so off stays below size. */
  size_t off = g * 8;
  if (size - off >= 8) {
    memcpy(out, src + off, 8);
  } else {
    memset(out, 0, 8);
    memcpy(out, src + off, size - off);
  }
}

static int count_nonzero(const uint8_t g[8]) {
  int n = 0;
  for (int i = 0; i < 8; i++) n += g[i] != 0;
  return n;
}

/* The worst case is a raw run of one group: 2 bytes of run header and 8 of data. A masked group
   needs at most 8 bytes, its mask and seven others. */
size_t sproto_pack_bound(size_t size) { return (size + 7) / 8 * 10; }

/* Returns the number of bytes written; dst must have room for sproto_pack_bound(size). The padding
   is packed along with the data, so unpacking 10 bytes of input gives back 16, the last six zero. */
size_t sproto_pack(const uint8_t *src, size_t size, uint8_t *dst) {
  size_t ngroups = (size + 7) / 8;
  uint8_t *o = dst;
  size_t g = 0;
  while (g < ngroups) {
    uint8_t grp[8];
    load_group(src, size, g, grp);
    if (count_nonzero(grp) == 8) {
      size_t run = 1;
      /* The run length less one is stored in a single byte, hence at most 256 groups. */
      while (run < 256 && g + run < ngroups) {
        uint8_t next[8];
        load_group(src, size, g + run, next);
        if (count_nonzero(next) < 6) break;
        run++;
      }
      *o++ = 0xff;
      *o++ = (uint8_t)(run - 1);
      size_t from = g * 8, n = run * 8;
      /* A run may take in the padded last group. For 14 non-zero bytes the run is 2 groups: 14
         bytes are copied and 2 zeros added, so that src is not read past its end. */
      size_t copy = size - from < n ? size - from : n;
      memcpy(o, src + from, copy);
      memset(o + copy, 0, n - copy);
      o += n;
      g += run;
    } else {
      /* Reserves the mask byte, which is known only after the group is scanned. Bytes
         5,0,0,0,9,0,0,0 set bits 0 and 4 and come out as 0x11, 5, 9. At least one byte is zero
         here, so the mask cannot be 0xff and be taken for a run. */
      uint8_t *mask = o++;
      uint8_t bits = 0;
      for (int i = 0; i < 8; i++) {
        if (grp[i]) {
          bits |= (uint8_t)(1u << i);
          *o++ = grp[i];
        }
      }
      *mask = bits;
      g++;
    }
  }
  return (size_t)(o - dst);
}

/* Returns the full unpacked size even when it exceeds cap, writing only the first cap bytes. A
   result above cap thus tells the caller how large a buffer to retry with. Returns -1 when the
   input ends inside a group; empty input gives 0. */
long long sproto_unpack(const uint8_t *src, size_t size, uint8_t *dst, size_t cap) {
  size_t i = 0, out = 0;
  while (i < size) {
    uint8_t mask = src[i++];
    if (mask == 0xff) {
      if (i >= size) return -1;
      size_t n = ((size_t)src[i++] + 1) * 8;
      if (size - i < n) return -1;
      /* Copies just the part that still fits, while out goes on counting the whole run. */
      if (out < cap) memcpy(dst + out, src + i, cap - out < n ? cap - out : n);
      i += n;
      out += n;
    } else {
      for (int b = 0; b < 8; b++) {
        uint8_t v = 0;
        /* A clear bit yields a zero without consuming input, a set bit takes the next byte. */
        if (mask >> b & 1) {
          if (i >= size) return -1;
          v = src[i++];
        }
        if (out < cap) dst[out] = v;
        out++;
      }
    }
  }
  return (long long)out;
}
