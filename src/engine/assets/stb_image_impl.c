// The one translation unit that compiles the image decoder.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO

// For an empty image data chunk the decoder copies zero bytes to its still-null buffer and
// adds a zero offset to that pointer: harmless, but undefined in C, and the sanitizers stop
// there. Its copies go through a memcpy that does nothing for zero bytes, and the pointer
// check is left out for the decoder alone.
#include <stddef.h>
#include <string.h>

static void* stbi_host_memcpy(void* dst, const void* src, size_t n) { return n ? memcpy(dst, src, n) : dst; }
#define memcpy stbi_host_memcpy

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <stb_image.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
