#include "managers/network_manager.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

#include "app/protocal.h"
#include "engine/core/log.h"
#include "managers/util.h"

namespace host {

namespace {

// Shared by every thread: the socket completions add, the main thread takes.
struct EventQueue {
  std::mutex m_lockObject;
  std::condition_variable queued;
  std::deque<std::pair<int, std::shared_ptr<ByteBuffer>>> mEvents;
};

EventQueue& Events() {
  static EventQueue* queue = new EventQueue;  // outlives every thread that may still add
  return *queue;
}

}  // namespace

void NetworkManager::Initialize() {
  SocketClient().Initialize();
  Manager::Initialize();
}

host::SocketClient& NetworkManager::SocketClient() {
  if (!socket) socket = std::make_unique<host::SocketClient>();
  return *socket;
}

void NetworkManager::Connect(const std::string& host, int port) { SocketClient().Connect(host, port); }

void NetworkManager::Disconnect() { SocketClient().Close(); }

void NetworkManager::SendMessage(ByteBuffer& buffer) { SocketClient().SendMessage(buffer); }

bool NetworkManager::IsConnected() { return socket && socket->IsConnected(); }

void NetworkManager::AddEvent(int code, std::shared_ptr<ByteBuffer> data) {
  EventQueue& q = Events();
  bool wasEmpty;
  {
    std::lock_guard<std::mutex> lock(q.m_lockObject);
    wasEmpty = q.mEvents.empty();
    q.mEvents.emplace_back(code, std::move(data));
  }
  // A waiter only waits on an empty queue.
  if (wasEmpty) q.queued.notify_all();
}

void NetworkManager::AddEvents(std::vector<std::pair<int, std::shared_ptr<ByteBuffer>>> events) {
  if (events.empty()) return;
  EventQueue& q = Events();
  bool wasEmpty;
  {
    std::lock_guard<std::mutex> lock(q.m_lockObject);
    wasEmpty = q.mEvents.empty();
    for (auto& e : events) q.mEvents.push_back(std::move(e));
  }
  if (wasEmpty) q.queued.notify_all();
}

bool NetworkManager::WaitForEvent(int maxMs) {
  EventQueue& q = Events();
  std::unique_lock<std::mutex> lock(q.m_lockObject);
  return q.queued.wait_for(lock, std::chrono::milliseconds(maxMs), [&q] { return !q.mEvents.empty(); });
}

std::size_t NetworkManager::PendingEvents() {
  EventQueue& q = Events();
  std::lock_guard<std::mutex> lock(q.m_lockObject);
  return q.mEvents.size();
}

void NetworkManager::Update() {
  EventQueue& q = Events();
  // Takes what is queued in one hold of the lock and delivers it in order, then looks again
  // (scripts may queue events meanwhile) until the queue is empty. The lock is free while
  // scripts run: they may connect, send or queue events.
  std::deque<std::pair<int, std::shared_ptr<ByteBuffer>>> batch;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(q.m_lockObject);
      if (q.mEvents.empty()) return;
      batch.swap(q.mEvents);
    }
    for (auto& [code, data] : batch) {
      try {
        DeliverEvent(code, data);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Network event ") + std::to_string(code) + " failed: " + e.what());
      }
    }
    batch.clear();
  }
}

void NetworkManager::DeliverEvent(int code, const std::shared_ptr<ByteBuffer>& data) {
  switch (code) {
    case Protocal::Message:
      if (!data) throw std::invalid_argument("message without data");
      Util::CallLuaFunction("Network.OnMessage", data->ReadBuffer());
      break;
    case Protocal::Connect: Util::CallLuaFunction("Network.OnConnected"); break;
    case Protocal::ConnectFailed: Util::CallLuaFunction("Network.OnConnectFailed"); break;
    case Protocal::Disconnect: Util::CallLuaFunction("Network.OnDisconnected"); break;
    case Protocal::Exception: Util::CallLuaFunction("Network.OnException"); break;
    default: break;
  }
}

void NetworkManager::OnDestroy() {
  if (socket) socket->OnRemove();
  socket.reset();
  // What is still queued belonged to the connection just closed.
  {
    EventQueue& q = Events();
    std::lock_guard<std::mutex> lock(q.m_lockObject);
    q.mEvents.clear();
  }
  engine::Log::Info("NetworkManager was destroy");
  Manager::OnDestroy();
}

}  // namespace host
