/*
 * Adds an address-family tag to a host name and splits it off again.
 */
#include "managers/host_helper.h"

#include "engine/core/log.h"

namespace host {

std::string HostHelper::GetIPAddress(const std::string& host) { return host + "&&ipv4"; }

HostHelper::Address HostHelper::ConvertIPAddress(const std::string& host) {
  engine::Log::Info("Convert Address Host:" + host);
  size_t split = host.find("&&");
  Address out;
  // Without "&&" split is npos, so substr takes the whole text.
  out.host = host.substr(0, split);
  if (split != std::string::npos) {
    size_t end = host.find("&&", split + 2);
    // A further "&&" ends the tag: "h&&ipv6&&x" still gives IPv6.
    std::string second = host.substr(split + 2, end == std::string::npos ? std::string::npos : end - split - 2);
    if (second == "ipv6") out.family = engine::AddressFamily::IPv6;
  }
  return out;
}

}  // namespace host
