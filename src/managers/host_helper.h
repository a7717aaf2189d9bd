// Address-family helper: a host name tagged "&&ipv4" or "&&ipv6" and back.
#pragma once

#include <string>

#include "engine/io/tcp_socket.h"

namespace host {

class HostHelper {
 public:
  struct Address {
    std::string host;
    engine::AddressFamily family = engine::AddressFamily::IPv4;
  };

  // host + "&&ipv4".
  static std::string GetIPAddress(const std::string& host);
  // Splits at "&&": IPv6 when the second part is "ipv6", IPv4 otherwise. Logs
  // "Convert Address Host:" and the text given.
  static Address ConvertIPAddress(const std::string& host);
};

}  // namespace host
