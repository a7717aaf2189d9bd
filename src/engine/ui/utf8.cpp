/*
 * Converts between UTF-8 bytes and code points. Decode reads the sequence length from the lead
 * byte, then checks the whole sequence before accepting it; Encode and Length build on Append and
 * Decode.
 */
#include "engine/ui/utf8.h"

namespace engine::utf8 {

std::u32string Decode(std::string_view s) {
  // Smallest code point for each count of continuation bytes. It rejects overlong forms: C0 80
  // decodes to 0, below 0x80.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  std::u32string out;
  out.reserve(s.size());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    size_t extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 0;
    bool ok = extra > 0 && i + extra < n;
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1, the mask 0x1F leaves 3, and
    // adding the low bits 0x29 gives 0xE9.
    char32_t c = b & (0x3F >> extra);
    for (size_t k = 1; ok && k <= extra; ++k) {
      auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb >> 6) != 0x2)
        ok = false;
      else
        c = (c << 6) | (cb & 0x3F);
    }
    if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      // Skips only the lead byte, so a valid character right behind a broken sequence is still
      // found.
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

// Counts code points, with each invalid byte as one.
size_t Length(std::string_view text) { return Decode(text).size(); }

}  // namespace engine::utf8
