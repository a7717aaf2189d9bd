// Sends the names that bindings register through the name table.
#pragma once

namespace host {
void InstallMixNames();
}
