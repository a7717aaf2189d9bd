// The socket client of the network manager: one TCP connection to the game server with
// messages framed by a 2-byte big-endian length.
//
// Connect, Close, sends and the connect time-out run on the main thread. Connect, read and
// write completions run on the socket I/O thread; they touch only the connection's own
// buffers and queue events through NetworkManager::AddEvent. Once the host closes a
// connection (Close, a new Connect, a time-out) nothing more is queued for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "managers/byte_buffer.h"
#include "managers/dis_type.h"
#include "managers/timer_info.h"

namespace host {

class TimerManager;

class SocketClient {
 public:
  static constexpr int CONNECT_TIMEOUT = 8;  // timer periods
  static constexpr int MESSAGE_TIMEOUT = 8;  // seconds: send and receive time-outs
  static constexpr std::size_t MAX_READ = 8192;

  SocketClient() = default;
  ~SocketClient();
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;

  // Takes the facade's timer manager and makes the connect time-out event.
  void Initialize();
  // Closes the connection and lets go of the timer manager.
  void OnRemove();

  // Resolves host, opens a socket of the first address's family and starts connecting,
  // trying the further addresses (of either family) when one fails.
  // No address: the error "host invalid" and no event. Any other failure before the
  // connect starts: "connect failed: <reason>" and ConnectFailed. A connection that is
  // still open is closed first, without an event.
  void Connect(const std::string& host, int port);
  void Close();
  // Frames and sends buffer.ToBytes(), then closes buffer.
  void SendMessage(ByteBuffer& buffer);
  void SessionSend(std::vector<uint8_t> bytes);
  void WriteMessage(std::span<const uint8_t> payload);
  bool IsConnected() const;

  // One timer period of the connect time-out (main thread).
  void OnTimeOut();
  const std::shared_ptr<TimerInfo>& timeoutEvent() const { return timerInfo; }

 private:
  struct Connection;

  void OnConnectFailed();

  std::shared_ptr<Connection> client;
  engine::Ref<TimerManager> timerManager;
  std::shared_ptr<TimerInfo> timerInfo;
};

}  // namespace host
