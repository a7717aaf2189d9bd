#pragma once
/* Protocol-buffer schemas loaded from binary descriptor sets, and the wire reader.
 * Lua-free; the Lua module in pb.c encodes and decodes tables on top of it. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Field types as numbered by descriptor.proto. */
enum {
  PB_TDOUBLE = 1,
  PB_TFLOAT = 2,
  PB_TINT64 = 3,
  PB_TUINT64 = 4,
  PB_TINT32 = 5,
  PB_TFIXED64 = 6,
  PB_TFIXED32 = 7,
  PB_TBOOL = 8,
  PB_TSTRING = 9,
  PB_TGROUP = 10,
  PB_TMESSAGE = 11,
  PB_TBYTES = 12,
  PB_TUINT32 = 13,
  PB_TENUM = 14,
  PB_TSFIXED32 = 15,
  PB_TSFIXED64 = 16,
  PB_TSINT32 = 17,
  PB_TSINT64 = 18
};

enum { PB_LOPTIONAL = 1, PB_LREQUIRED = 2, PB_LREPEATED = 3 };
enum { PB_WVARINT = 0, PB_WFIXED64 = 1, PB_WBYTES = 2, PB_WSTART = 3, PB_WEND = 4, PB_WFIXED32 = 5 };
enum { PB_KREMOVED = 0, PB_KMESSAGE = 1, PB_KENUM = 2 };

#define PB_MAX_FIELD_NUMBER 536870911u

struct pb_field {
  char *name;
  size_t name_len;
  uint32_t number;
  uint8_t type;     /* PB_T*, 0 until resolved from type_name */
  uint8_t label;    /* PB_L* */
  uint8_t packed;   /* repeated scalars written packed */
  uint8_t presence; /* 1: written whenever set; 0: proto3 field left out at its zero value */
  uint8_t declared_type;   /* type as written; 0 when only type_name was given */
  uint8_t packed_option;   /* 0 unset, 1 packed, 2 not packed */
  uint8_t proto3_optional;
  int32_t oneof;    /* index into the message's oneofs, -1 when none */
  int32_t sub;      /* index of the message or enum type, -1 when unresolved */
  int32_t name_ref; /* index of the interned name in the Lua module's name table, 0 before */
  char *type_name;  /* message or enum type as written in the descriptor */
  char *default_value;
};

struct pb_enum_value {
  char *name;
  size_t name_len;
  int32_t number;
};

struct pb_type {
  char *name; /* full name without the leading dot */
  size_t name_len;
  const char *basename;
  uint8_t kind; /* PB_K* */
  uint8_t map_entry;
  uint8_t packed_default;    /* repeated scalars are packed unless a field says otherwise */
  uint8_t implicit_presence; /* proto3: singular scalars are not written at zero */
  int nfields;
  struct pb_field *fields; /* ascending numbers */
  int32_t *lookup;         /* field index + 1 by number, when numbers are dense */
  uint32_t lookup_size;
  int noneofs;
  char **oneofs;
  int nvalues;
  struct pb_enum_value *values; /* declaration order */
  int *by_number;               /* value indices in ascending number order */
};

struct pb_schema {
  struct pb_type **types;
  int ntypes;
  int cap;
  int *slots; /* name hash: type index + 1 */
  unsigned mask;
};

void pb_schema_init(struct pb_schema *s);
void pb_schema_free(struct pb_schema *s);
/* Adds the types of a FileDescriptorSet; a type already known is replaced. Nothing changes
 * when the set is malformed (returns -1 with a message in err). */
int pb_schema_load(struct pb_schema *s, const uint8_t *data, size_t size, char *err, size_t errsize);
/* Index of a type by name, with or without the leading dot; -1 when absent or removed. */
int pb_schema_find(const struct pb_schema *s, const char *name, size_t len);
void pb_schema_remove(struct pb_schema *s, int index);

const struct pb_field *pb_field_by_number(const struct pb_type *t, uint32_t number);
const struct pb_field *pb_field_by_name(const struct pb_type *t, const char *name, size_t len);
const struct pb_enum_value *pb_enum_by_number(const struct pb_type *t, int32_t number);
const struct pb_enum_value *pb_enum_by_name(const struct pb_type *t, const char *name, size_t len);
const char *pb_type_code_name(int type);

/* Wire reading, shared by the descriptor parser and the decoder. */
static inline int pb_read_varint(const uint8_t **pp, const uint8_t *end, uint64_t *out) {
  const uint8_t *p = *pp;
  if (p < end && *p < 0x80) {
    *out = *p;
    *pp = p + 1;
    return 0;
  }
  uint64_t v = 0;
  for (int i = 0; i < 10; i++) {
    if (p >= end) return -1;
    uint8_t b = *p++;
    if (i == 9 && b > 1) return -1;
    v |= (uint64_t)(b & 0x7f) << (7 * i);
    if (!(b & 0x80)) {
      *out = v;
      *pp = p;
      return 0;
    }
  }
  return -1;
}

/* Skips one value of the given wire type (a group up to its end); -1 when malformed. */
int pb_skip_value(const uint8_t **pp, const uint8_t *end, int wire, uint32_t number, int depth);

static inline uint32_t pb_get32(const uint8_t *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
static inline uint64_t pb_get64(const uint8_t *p) {
  return (uint64_t)pb_get32(p) | (uint64_t)pb_get32(p + 4) << 32;
}

#ifdef __cplusplus
}
#endif
