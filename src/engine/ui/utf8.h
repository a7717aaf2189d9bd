// UTF-8 helpers for texts and input fields. Bytes that are not valid UTF-8 decode as
// U+FFFD, one per byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t c);
std::string Encode(std::u32string_view text);
size_t Length(std::string_view text);

}  // namespace engine::utf8
