#include "managers/socket_client.h"

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "app/app_facade.h"
#include "app/protocal.h"
#include "engine/core/log.h"
#include "engine/io/tcp_socket.h"
#include "managers/frame_codec.h"
#include "managers/network_manager.h"
#include "managers/timer_manager.h"

namespace host {

// One connection attempt and, once connected, its reads. Shared by the client and the
// completions that run on the I/O thread; `lock` orders the state changes of both sides.
struct SocketClient::Connection : std::enable_shared_from_this<SocketClient::Connection> {
  enum class State { Connecting, Connected, Closed };

  explicit Connection(std::unique_ptr<engine::TcpSocket> s) : socket(std::move(s)) {}

  State Current() const { return state.load(std::memory_order_acquire); }

  // Main thread: the host ends the connection; nothing more is queued for it.
  void CloseByHost() {
    closedByHost = true;
    {
      std::lock_guard<std::mutex> guard(lock);
      state = State::Closed;
    }
    socket->Close();
  }

  void Start(std::vector<engine::ResolvedAddress> addresses, uint16_t port) {
    auto self = shared_from_this();
    socket->Connect(std::move(addresses), port, [self](const engine::SocketStatus& status) { self->OnConnect(status); });
  }

  // I/O thread from here on.
  void OnConnect(const engine::SocketStatus& status) {
    std::lock_guard<std::mutex> guard(lock);
    // Not connected: the connect time-out reports the failure.
    if (state != State::Connecting || !status.ok()) return;
    state = State::Connected;
    NetworkManager::AddEvent(Protocal::Connect, nullptr);
    StartRead();
  }

  void StartRead() {
    auto self = shared_from_this();
    socket->ReadSome(byteBuffer.data(), byteBuffer.size(),
                     [self](std::size_t n, const engine::SocketStatus& status) { self->OnRead(n, status); });
  }

  void OnRead(std::size_t n, const engine::SocketStatus& status) {
    std::lock_guard<std::mutex> guard(lock);
    if (state != State::Connected) return;
    if (status.eof() || (status.ok() && n < 1)) return Disconnected(DisType::Disconnect);
    if (!status.ok()) return Disconnected(DisType::Exception);
    try {
      std::vector<std::pair<int, std::shared_ptr<ByteBuffer>>> messages;
      memStream.Receive(std::span<const uint8_t>(byteBuffer.data(), n), [&messages](std::span<const uint8_t> payload) {
        messages.emplace_back(Protocal::Message, std::make_shared<ByteBuffer>(payload));
      });
      NetworkManager::AddEvents(std::move(messages));
    } catch (const std::exception&) {
      return Disconnected(DisType::Exception);
    }
    StartRead();
  }

  // Under `lock`.
  void Disconnected(DisType kind) {
    state = State::Closed;
    socket->Close();
    int code = kind == DisType::Exception ? Protocal::Exception : Protocal::Disconnect;
    auto buffer = std::make_shared<ByteBuffer>();
    buffer->WriteShort(static_cast<uint16_t>(code));
    NetworkManager::AddEvent(code, std::move(buffer));
  }

  const std::unique_ptr<engine::TcpSocket> socket;  // never replaced: completions use it
  std::mutex lock;
  std::atomic<State> state{State::Connecting};
  std::atomic<bool> closedByHost{false};
  std::array<uint8_t, MAX_READ> byteBuffer{};
  FrameCodec memStream;  // I/O thread only
};

SocketClient::~SocketClient() { OnRemove(); }

void SocketClient::Initialize() {
  timerManager = AppFacade::Instance().GetManager<TimerManager>();
  if (!timerInfo) timerInfo = std::make_shared<TimerInfo>([this] { OnTimeOut(); });
}

void SocketClient::OnRemove() {
  Close();
  if (timerInfo) {
    // The event may still sit in the timer manager's list; it must never call back here.
    timerInfo->delete_ = true;
    timerInfo->callback = nullptr;
  }
  timerInfo.reset();
  timerManager.Reset();
}

void SocketClient::Connect(const std::string& host, int port) {
  if (client) {
    client->CloseByHost();
    client.reset();
  }
  std::vector<engine::ResolvedAddress> addresses = engine::ResolveHost(host);
  if (addresses.empty()) {
    engine::Log::Error("host invalid");
    return;
  }
  try {
    if (port < 0 || port > 65535) throw std::out_of_range("port out of range: " + std::to_string(port));
    engine::AddressFamily family = addresses.front().family;
    engine::SocketOptions options;
    options.sendTimeoutMs = MESSAGE_TIMEOUT * 1000;
    options.receiveTimeoutMs = MESSAGE_TIMEOUT * 1000;
    options.noDelay = true;
    client = std::make_shared<Connection>(std::make_unique<engine::TcpSocket>(family, options));

    TimerManager* timers = timerManager.Get();
    if (!timers || !timerInfo) throw std::runtime_error("no timer manager");
    timerInfo->tick = 0;
    timerInfo->delete_ = false;
    timers->AddTimerEvent(timerInfo);

    client->Start(std::move(addresses), static_cast<uint16_t>(port));
  } catch (const std::exception& e) {
    engine::Log::Info(std::string("connect failed: ") + e.what());
    OnConnectFailed();
  }
}

void SocketClient::OnTimeOut() {
  Connection* conn = client.get();
  if (!conn || conn->Current() != Connection::State::Connecting) {
    // Connected, or already ended and reported: the time-out has nothing left to watch.
    if (TimerManager* timers = timerManager.Get()) timers->RemoveTimerEvent(timerInfo);
    return;
  }
  if (timerInfo && timerInfo->tick < CONNECT_TIMEOUT) return;
  {
    std::lock_guard<std::mutex> guard(conn->lock);
    if (conn->state != Connection::State::Connecting) return;  // connected just now
    conn->state = Connection::State::Closed;
  }
  engine::Log::Info("connect failed: TIMEOUT!");
  OnConnectFailed();
}

void SocketClient::OnConnectFailed() {
  Close();
  if (TimerManager* timers = timerManager.Get()) timers->RemoveTimerEvent(timerInfo);
  NetworkManager::AddEvent(Protocal::ConnectFailed, nullptr);
}

void SocketClient::Close() {
  if (client) client->CloseByHost();
  client.reset();
  // The time-out belongs to the attempt being closed.
  if (TimerManager* timers = timerManager.Get(); timers && timerInfo) timers->RemoveTimerEvent(timerInfo);
}

bool SocketClient::IsConnected() const { return client && client->Current() == Connection::State::Connected; }

void SocketClient::SendMessage(ByteBuffer& buffer) {
  SessionSend(buffer.ToBytes());
  buffer.Close();
}

void SocketClient::SessionSend(std::vector<uint8_t> bytes) { WriteMessage(bytes); }

void SocketClient::WriteMessage(std::span<const uint8_t> payload) {
  std::optional<std::vector<uint8_t>> frame = FrameCodec::Encode(payload);
  if (!frame) {
    engine::Log::Error("message too long to send: " + std::to_string(payload.size()) + " bytes (at most " +
                       std::to_string(FrameCodec::kMaxPayload) + ")");
    return;
  }
  if (!IsConnected()) {
    engine::Log::Error("client.connected----->>false");
    return;
  }
  std::weak_ptr<Connection> weak = client;
  client->socket->Write(std::move(*frame), [weak](const engine::SocketStatus& status) {
    if (status.ok() || status.aborted()) return;
    auto conn = weak.lock();
    if (conn && conn->closedByHost) return;  // the host closed it meanwhile
    engine::Log::Error("OnWrite--->>>" + status.message);
  });
}

}  // namespace host
