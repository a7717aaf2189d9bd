// How a connection ended from the server's side: a failure, or an orderly close.
#pragma once

namespace host {

enum class DisType { Exception = 0, Disconnect = 1 };

}  // namespace host
