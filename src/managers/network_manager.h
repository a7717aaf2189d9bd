// The network manager: one TCP connection to the game server for the scripts. Socket
// completions queue events under a lock; every frame the manager takes them off on the
// main thread and calls the scripts: "Network.OnConnected", "Network.OnConnectFailed",
// "Network.OnDisconnected", "Network.OnException" (no argument) and "Network.OnMessage"
// (the payload as a Lua byte buffer).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/manager.h"
#include "managers/byte_buffer.h"
#include "managers/socket_client.h"

namespace host {

class NetworkManager : public Manager {
 public:
  static constexpr const char* kTypeName = "NetworkManager";
  const char* TypeName() const override { return kTypeName; }

  // Sets the socket client up (its timer manager and connect time-out).
  void Initialize() override;

  // The socket client, made on first use.
  host::SocketClient& SocketClient();

  void Connect(const std::string& host, int port);
  void Disconnect();
  // Frames and sends buffer.ToBytes(), then closes buffer.
  void SendMessage(ByteBuffer& buffer);
  bool IsConnected();

  // Queues an event (a Protocal code and its data, or null); callable from any thread.
  static void AddEvent(int code, std::shared_ptr<ByteBuffer> data);
  // Queues several events in order under one hold of the lock.
  static void AddEvents(std::vector<std::pair<int, std::shared_ptr<ByteBuffer>>> events);
  // Waits up to maxMs for a queued event; true when one is queued. For tests and the
  // headless runner waiting on socket I/O, never for the frame loop.
  static bool WaitForEvent(int maxMs);
  static std::size_t PendingEvents();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  static void DeliverEvent(int code, const std::shared_ptr<ByteBuffer>& data);

  std::unique_ptr<host::SocketClient> socket;
};

}  // namespace host
