#pragma once
/* Binary sproto schema: loading, lookups, the wire reader and the zero-packing.
 * Lua-free; the Lua module in sproto_core.c drives encode and decode on top of it. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SPROTO_TINTEGER = 0,
  SPROTO_TBOOLEAN = 1,
  SPROTO_TSTRING = 2,
  SPROTO_TDOUBLE = 3,
  SPROTO_TSTRUCT = 4
};

/* Limits that keep every header of an encoded struct within 16 bits. */
#define SPROTO_MAX_TAG 65535
#define SPROTO_MAX_FIELDS 16384

struct sproto_field {
  const char *name;
  size_t name_len;
  int tag;
  uint8_t type;     /* SPROTO_T* */
  uint8_t array;
  uint8_t map;      /* array of two-field structs read as key -> value */
  uint8_t binary;   /* string declared binary; same handling */
  int key;          /* tag of the key field in the element struct, -1 when none */
  int subtype;      /* struct type index, -1 for built-in types */
  int64_t decimal;  /* fixed-point scale of an integer (100 for two digits), 0 when plain */
};

struct sproto_type {
  const char *name;
  size_t name_len;
  int nfields;
  int base;  /* tag of the first field when tags are contiguous, else -1 */
  int maxn;  /* most header entries one encoded value of this type can need */
  struct sproto_field *fields; /* ascending tags */
};

struct sproto_protocol {
  const char *name;
  size_t name_len;
  int tag;
  int request;  /* type index or -1 */
  int response; /* type index or -1 */
  int confirm;  /* answered with an empty response */
};

struct sproto_schema {
  int refcount; /* atomic */
  int ntypes;
  struct sproto_type *types;
  int nprotocols;
  struct sproto_protocol *protocols; /* ascending tags */
  int *type_slots;                   /* name hash: type index + 1, 0 when empty */
  unsigned type_mask;
  int *protocol_slots;
  unsigned protocol_mask;
  struct sproto_field *field_store;
  char *strings;
};

/* Parses a binary schema. On failure returns NULL and writes a message to err. */
struct sproto_schema *sproto_schema_load(const void *data, size_t size, char *err, size_t errsize);
void sproto_schema_retain(struct sproto_schema *s);
void sproto_schema_release(struct sproto_schema *s);

int sproto_find_type(const struct sproto_schema *s, const char *name, size_t len);
const struct sproto_field *sproto_field_by_tag(const struct sproto_type *t, long tag);
const struct sproto_protocol *sproto_protocol_by_tag(const struct sproto_schema *s, long tag);
const struct sproto_protocol *sproto_protocol_by_name(const struct sproto_schema *s, const char *name,
                                                      size_t len);

/* Reads the field entries of one encoded struct. */
struct sproto_reader {
  const uint8_t *start;
  const uint8_t *header; /* first field entry */
  int fn;
  int index;
  long tag;
  const uint8_t *data; /* next data chunk */
  const uint8_t *end;
};

enum { SPROTO_READ_END = 0, SPROTO_READ_INLINE = 1, SPROTO_READ_DATA = 2, SPROTO_READ_BAD = -1 };

int sproto_reader_open(struct sproto_reader *r, const uint8_t *p, size_t size);
/* Next present field: SPROTO_READ_INLINE with *value, or SPROTO_READ_DATA with the chunk. */
int sproto_reader_next(struct sproto_reader *r, long *tag, int *value, const uint8_t **chunk,
                       uint32_t *chunk_size);
static inline size_t sproto_reader_used(const struct sproto_reader *r) {
  return (size_t)(r->data - r->start);
}

/* Zero-packing. sproto_pack writes at most sproto_pack_bound(size) bytes. */
size_t sproto_pack_bound(size_t size);
size_t sproto_pack(const uint8_t *src, size_t size, uint8_t *dst);
/* Returns the unpacked size (writing at most cap bytes) or -1 for a malformed stream. */
long long sproto_unpack(const uint8_t *src, size_t size, uint8_t *dst, size_t cap);

static inline uint32_t sproto_get32(const uint8_t *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
static inline uint16_t sproto_get16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }

#ifdef __cplusplus
}
#endif
