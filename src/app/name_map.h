// The streaming asset "map.txt": lines of written name "|" entry name that rename entries
// of the zip of initial bundles on their way to disk.
#pragma once

#include <string_view>

#include "app/zip.h"

namespace host {

// Entry name -> written name. Carriage returns before line feeds and empty lines are
// harmless; a line without "|" and a repeated entry are logged and skipped; parts after
// the second are ignored. The names are not checked here: Zip::UnZipDirectory refuses a
// written name that would leave its folder.
Zip::NameMap ParseNameMap(std::string_view text);

}  // namespace host
