// Checks for names that come from outside (zip entries, version tables, name maps,
// URLs) before they are joined to a folder.
#pragma once

#include <string_view>

namespace engine {

// True when `name` stays inside whatever folder it is joined to: not empty, not
// absolute, no drive letter, no ".." segment (with "/" or "\" as separator), no NUL
// or other control character. A trailing "/" (a folder entry) is allowed.
bool IsSafeRelativePath(std::string_view name);

}  // namespace engine
