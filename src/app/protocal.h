// Event codes of the network manager's socket client.
#pragma once

namespace host {

struct Protocal {
  static constexpr int Connect = 101;
  static constexpr int Exception = 102;
  static constexpr int Disconnect = 103;
  static constexpr int Message = 104;
  static constexpr int ConnectFailed = 105;
};

}  // namespace host
