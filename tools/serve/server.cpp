#include "serve/server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/io/path_safety.h"

namespace hostserve {
namespace {

using asio::ip::tcp;

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;
constexpr std::size_t kFileChunk = 256 * 1024;

struct Fault {
  enum class Kind { Fail, Cut, Wrong, Hold };
  Kind kind = Kind::Fail;
  int remaining = 0;
  int status = 500;
  std::size_t bytes = 0;
  std::string body;
  std::chrono::milliseconds delay{-1};  // Hold: negative waits for ReleaseHeld
};

struct Request {
  std::string method;
  std::string target;
  std::string path;  // decoded, without query
  int minorVersion = 1;
  std::unordered_map<std::string, std::string> headers;  // lower-case names
  std::string body;

  const std::string* Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? nullptr : &it->second;
  }
};

const char* Reason(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
  }
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Parses the request line and headers (the block ends with an empty line). Returns 0
// or the status to answer with.
int ParseHead(std::string_view head, Request& request) {
  std::size_t lineEnd = head.find("\r\n");
  if (lineEnd == std::string_view::npos) return 400;
  std::string_view line = head.substr(0, lineEnd);
  std::size_t firstSpace = line.find(' ');
  std::size_t lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return 400;
  request.method = std::string(line.substr(0, firstSpace));
  request.target = std::string(line.substr(firstSpace + 1, lastSpace - firstSpace - 1));
  std::string_view version = line.substr(lastSpace + 1);
  if (version == "HTTP/1.1") {
    request.minorVersion = 1;
  } else if (version == "HTTP/1.0") {
    request.minorVersion = 0;
  } else {
    return 400;
  }
  if (request.method.empty() || request.target.empty() || request.target.front() != '/') return 400;

  std::string_view rawPath(request.target);
  std::size_t query = rawPath.find_first_of("?#");
  if (query != std::string_view::npos) rawPath = rawPath.substr(0, query);
  auto decoded = PercentDecode(rawPath);
  if (!decoded) return 400;
  request.path = std::move(*decoded);

  std::size_t pos = lineEnd + 2;
  while (pos < head.size()) {
    std::size_t end = head.find("\r\n", pos);
    if (end == std::string_view::npos) end = head.size();
    std::string_view header = head.substr(pos, end - pos);
    pos = end + 2;
    if (header.empty()) break;
    std::size_t colon = header.find(':');
    if (colon == std::string_view::npos || colon == 0) return 400;
    std::string name = ToLower(header.substr(0, colon));
    std::string value(TrimBlanks(header.substr(colon + 1)));
    auto [it, inserted] = request.headers.emplace(name, value);
    if (!inserted) it->second += ", " + value;
  }
  return 0;
}

bool WantsKeepAlive(const Request& request) {
  const std::string* connection = request.Header("connection");
  std::string value = connection != nullptr ? ToLower(*connection) : std::string();
  if (request.minorVersion == 0) return value.find("keep-alive") != std::string::npos;
  return value.find("close") == std::string::npos;
}

std::string ContentTypeFor(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".txt", "text/plain; charset=utf-8"}, {".xml", "application/xml"},  {".json", "application/json"},
      {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
      {".png", "image/png"},                 {".jpg", "image/jpeg"},       {".jpeg", "image/jpeg"},
      {".zip", "application/zip"},           {".lua", "text/plain; charset=utf-8"},
  };
  auto it = kTypes.find(ToLower(file.extension().string()));
  return it != kTypes.end() ? it->second : "application/octet-stream";
}

std::string HeadBlock(int status, std::string_view contentType, uint64_t length, bool keepAlive) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  head += "Server: hostserve\r\n";
  head += "Content-Type: " + std::string(contentType) + "\r\n";
  head += "Content-Length: " + std::to_string(length) + "\r\n";
  head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  head += "\r\n";
  return head;
}

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

struct FileHandle {
  int fd = -1;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

struct Server::State {
  mutable std::mutex mutex;
  std::map<std::string, PostHandler, std::less<>> handlers;
  std::map<std::string, std::deque<Fault>, std::less<>> faults;
  std::vector<LoggedRequest> log;
  std::function<void(const std::string&)> accessLog;
  std::vector<std::shared_ptr<asio::steady_timer>> held;

  std::mutex lifecycle;
  std::filesystem::path root;
  std::unique_ptr<asio::io_context> io;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::thread thread;
  uint16_t port = 0;
  bool running = false;

  void AddFault(std::string path, Fault fault) {
    if (fault.remaining <= 0) return;
    std::lock_guard lock(mutex);
    faults[std::move(path)].push_back(std::move(fault));
  }

  // Records the request and takes the fault due for it, if any.
  std::optional<Fault> Arrive(const Request& request) {
    std::lock_guard lock(mutex);
    log.push_back({request.method, request.target});
    auto it = faults.find(request.path);
    if (it == faults.end() || it->second.empty()) return std::nullopt;
    Fault fault = it->second.front();
    if (--it->second.front().remaining <= 0) it->second.pop_front();
    return fault;
  }

  std::optional<PostHandler> HandlerFor(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto it = handlers.find(path);
    if (it == handlers.end()) return std::nullopt;
    return it->second;
  }

  void Access(const Request& request, int status) {
    std::function<void(const std::string&)> sink;
    {
      std::lock_guard lock(mutex);
      sink = accessLog;
    }
    if (sink) sink(request.method + " " + request.target + " " + std::to_string(status));
  }

  // Regular file under the root for a decoded request path, or nullopt.
  std::optional<std::filesystem::path> Resolve(const std::string& path) const {
    if (path.size() < 2 || path.front() != '/') return std::nullopt;
    std::string_view relative = std::string_view(path).substr(1);
    if (!engine::IsSafeRelativePath(relative)) return std::nullopt;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(root / std::filesystem::path(relative), ec);
    if (ec || !IsInside(root, full) || !std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    return full;
  }
};

namespace {

using Socket = tcp::socket;
using asio::use_awaitable;

// Callers pass named values only: GCC 12 mishandles temporaries (and "?:" on them)
// inside a co_await expression.
asio::awaitable<void> WriteAll(Socket& socket, std::string_view head, std::string_view body) {
  std::array<asio::const_buffer, 2> buffers{asio::buffer(head), asio::buffer(body)};
  co_await asio::async_write(socket, buffers, use_awaitable);
}

// Waits out a hold: a timer that ReleaseHeld (or its delay) ends.
asio::awaitable<void> Hold(Server::State& state, std::chrono::milliseconds delay) {
  auto timer = std::make_shared<asio::steady_timer>(co_await asio::this_coro::executor);
  if (delay.count() >= 0)
    timer->expires_after(delay);
  else
    timer->expires_at(asio::steady_timer::time_point::max());
  {
    std::lock_guard lock(state.mutex);
    state.held.push_back(timer);
  }
  asio::error_code ec;
  co_await timer->async_wait(asio::redirect_error(use_awaitable, ec));
  std::lock_guard lock(state.mutex);
  std::erase(state.held, timer);
}

// Sends head and body, holding after `holdAt` body bytes when a hold is due.
asio::awaitable<void> WriteHeld(Socket& socket, Server::State& state, std::string_view head, std::string_view body,
                                const std::optional<Fault>& fault) {
  if (!fault || fault->kind != Fault::Kind::Hold) {
    co_await WriteAll(socket, head, body);
    co_return;
  }
  std::size_t first = std::min(fault->bytes, body.size());
  std::string_view before = body.substr(0, first);
  std::string_view after = body.substr(first);
  std::string_view none;
  co_await WriteAll(socket, head, before);
  co_await Hold(state, fault->delay);
  co_await WriteAll(socket, none, after);
}

// Answers one request. Returns whether the connection stays open.
asio::awaitable<bool> Respond(Socket& socket, Server::State& state, Request& request) {
  std::optional<Fault> fault = state.Arrive(request);
  bool keepAlive = WantsKeepAlive(request);
  bool head = request.method == "HEAD";

  if (fault && fault->kind == Fault::Kind::Fail) {
    std::string body = std::to_string(fault->status) + " " + Reason(fault->status) + "\n";
    std::string block = HeadBlock(fault->status, "text/plain; charset=utf-8", body.size(), keepAlive);
    std::string_view payload = head ? std::string_view() : std::string_view(body);
    co_await WriteAll(socket, block, payload);
    state.Access(request, fault->status);
    co_return keepAlive;
  }
  if (fault && fault->kind == Fault::Kind::Wrong) {
    std::string block = HeadBlock(200, "application/octet-stream", fault->body.size(), keepAlive);
    std::string_view payload = head ? std::string_view() : std::string_view(fault->body);
    co_await WriteAll(socket, block, payload);
    state.Access(request, 200);
    co_return keepAlive;
  }

  // Answers held in memory: handler results and errors.
  std::optional<Response> answer;
  std::optional<std::filesystem::path> file;
  if (request.method == "POST") {
    if (auto handler = state.HandlerFor(request.path)) {
      const std::string* type = request.Header("content-type");
      try {
        answer = (*handler)(request.body, type != nullptr ? *type : std::string());
      } catch (const std::exception& e) {
        answer = Response{500, std::string("handler failed: ") + e.what() + "\n"};
      }
    } else {
      answer = Response{404, "404 Not Found\n"};
    }
  } else if (request.method == "GET" || head) {
    file = state.Resolve(request.path);
    if (!file) answer = Response{404, "404 Not Found\n"};
  } else {
    answer = Response{405, "405 Method Not Allowed\n"};
  }

  if (answer) {
    if (fault && fault->kind == Fault::Kind::Cut) {
      std::size_t sent = std::min(fault->bytes, answer->body.size());
      std::string block = HeadBlock(answer->status, answer->contentType, answer->body.size(), false);
      std::string_view payload = std::string_view(answer->body).substr(0, sent);
      co_await WriteAll(socket, block, payload);
      state.Access(request, answer->status);
      co_return false;
    }
    std::string block = HeadBlock(answer->status, answer->contentType, answer->body.size(), keepAlive);
    std::string_view payload = head ? std::string_view() : std::string_view(answer->body);
    co_await WriteHeld(socket, state, block, payload, fault);
    state.Access(request, answer->status);
    co_return keepAlive;
  }

  FileHandle handle;
  handle.fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (handle.fd < 0 || ::fstat(handle.fd, &info) != 0) {
    std::string body = "404 Not Found\n";
    std::string block = HeadBlock(404, "text/plain; charset=utf-8", body.size(), keepAlive);
    std::string_view payload = head ? std::string_view() : std::string_view(body);
    co_await WriteAll(socket, block, payload);
    state.Access(request, 404);
    co_return keepAlive;
  }
  auto length = static_cast<uint64_t>(info.st_size);
  bool cut = fault && fault->kind == Fault::Kind::Cut;
  uint64_t toSend = head ? 0 : (cut ? std::min<uint64_t>(fault->bytes, length) : length);
  std::string headBlock = HeadBlock(200, ContentTypeFor(*file), length, keepAlive && !cut);
  // A hold stops the body after this many bytes (none when no hold is due).
  std::optional<uint64_t> holdAt;
  if (fault && fault->kind == Fault::Kind::Hold && !head) holdAt = std::min<uint64_t>(fault->bytes, toSend);

  std::string chunk;
  chunk.resize(static_cast<std::size_t>(std::min<uint64_t>(toSend, kFileChunk)));
  bool first = true;
  uint64_t sent = 0;
  while (first || toSend > 0) {
    if (holdAt && sent == *holdAt) {
      if (first) {
        std::string_view none;
        co_await WriteAll(socket, headBlock, none);
        first = false;
      }
      co_await Hold(state, fault->delay);
      holdAt.reset();
      if (toSend == 0) break;
    }
    uint64_t limit = holdAt ? *holdAt - sent : toSend;
    std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(limit, kFileChunk));
    std::size_t got = 0;
    while (got < want) {
      ssize_t n = ::read(handle.fd, chunk.data() + got, want - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    std::string_view block = first ? std::string_view(headBlock) : std::string_view();
    std::string_view payload(chunk.data(), got);
    co_await WriteAll(socket, block, payload);
    // A file that shrank under us cannot keep the announced length.
    if (got < want) co_return false;
    first = false;
    toSend -= got;
    sent += got;
  }
  state.Access(request, 200);
  co_return keepAlive && !cut;
}

asio::awaitable<void> Session(Socket socket, Server::State* state) {
  std::string buffer;
  try {
    for (;;) {
      auto incoming = asio::dynamic_buffer(buffer, kMaxHeaderBytes);
      std::size_t headSize = co_await asio::async_read_until(socket, incoming, "\r\n\r\n", use_awaitable);
      Request request;
      int status = ParseHead(std::string_view(buffer).substr(0, headSize), request);
      buffer.erase(0, headSize);
      if (status == 0 && request.Header("transfer-encoding") != nullptr) status = 501;
      std::size_t bodyLength = 0;
      if (status == 0) {
        if (const std::string* length = request.Header("content-length")) {
          auto [end, ec] = std::from_chars(length->data(), length->data() + length->size(), bodyLength);
          if (ec != std::errc() || end != length->data() + length->size()) status = 400;
          else if (bodyLength > kMaxBodyBytes) status = 413;
        }
      }
      if (status != 0) {
        std::string body = std::to_string(status) + " " + Reason(status) + "\n";
        std::string block = HeadBlock(status, "text/plain; charset=utf-8", body.size(), false);
        co_await WriteAll(socket, block, body);
        break;
      }
      if (bodyLength > buffer.size()) {
        const std::string* expect = request.Header("expect");
        if (expect != nullptr && ToLower(*expect) == "100-continue") {
          std::string_view interim = "HTTP/1.1 100 Continue\r\n\r\n";
          std::string_view none;
          co_await WriteAll(socket, interim, none);
        }
        std::size_t have = buffer.size();
        buffer.resize(bodyLength);
        asio::mutable_buffer rest = asio::buffer(buffer.data() + have, bodyLength - have);
        co_await asio::async_read(socket, rest, use_awaitable);
      }
      request.body = buffer.substr(0, bodyLength);
      buffer.erase(0, bodyLength);
      bool keepOpen = co_await Respond(socket, *state, request);
      if (!keepOpen) break;
    }
  } catch (const std::exception&) {
    // The client went away or sent something we cannot read; the connection ends.
  }
  asio::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_send, ignored);
  socket.close(ignored);
}

asio::awaitable<void> AcceptLoop(tcp::acceptor& acceptor, Server::State* state) {
  for (;;) {
    asio::error_code ec;
    Socket socket = co_await acceptor.async_accept(asio::redirect_error(use_awaitable, ec));
    if (ec) {
      if (!acceptor.is_open()) co_return;
      continue;
    }
    socket.set_option(tcp::no_delay(true), ec);
    asio::co_spawn(acceptor.get_executor(), Session(std::move(socket), state), asio::detached);
  }
}

}  // namespace

Server::Server() : mState(std::make_shared<State>()) {}

Server::~Server() { Stop(); }

uint16_t Server::Start(const std::filesystem::path& root, uint16_t port) {
  std::lock_guard life(mState->lifecycle);
  if (mState->running) throw std::runtime_error("hostserve: already running");
  std::error_code fsError;
  if (!std::filesystem::is_directory(root, fsError)) {
    throw std::runtime_error("hostserve: not a folder: " + root.string());
  }
  mState->root = std::filesystem::canonical(root);
  auto io = std::make_unique<asio::io_context>(1);
  auto acceptor = std::make_unique<tcp::acceptor>(*io);
  tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
  asio::error_code ec;
  acceptor->open(endpoint.protocol(), ec);
  if (!ec) acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor->bind(endpoint, ec);
  if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("hostserve: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message());
  mState->port = acceptor->local_endpoint().port();
  asio::co_spawn(*io, AcceptLoop(*acceptor, mState.get()), asio::detached);
  mState->io = std::move(io);
  mState->acceptor = std::move(acceptor);
  mState->running = true;
  mState->thread = std::thread([io = mState->io.get()] { io->run(); });
  return mState->port;
}

void Server::Stop() {
  std::lock_guard life(mState->lifecycle);
  if (!mState->running) return;
  mState->io->stop();
  mState->thread.join();
  {
    // The timers belong to the context's sessions and go with them.
    std::lock_guard lock(mState->mutex);
    mState->held.clear();
  }
  asio::error_code ignored;
  mState->acceptor->close(ignored);
  mState->acceptor.reset();
  // Destroying the context ends every open session and closes its socket.
  mState->io.reset();
  mState->running = false;
}

bool Server::isRunning() const {
  std::lock_guard life(mState->lifecycle);
  return mState->running;
}

uint16_t Server::port() const {
  std::lock_guard life(mState->lifecycle);
  return mState->port;
}

std::string Server::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }

void Server::SetPostHandler(std::string path, PostHandler handler) {
  std::lock_guard lock(mState->mutex);
  mState->handlers[std::move(path)] = std::move(handler);
}

void Server::FailRequests(std::string path, int count, int status) {
  mState->AddFault(std::move(path), Fault{Fault::Kind::Fail, count, status, 0, {}});
}

void Server::CutBody(std::string path, int count, std::size_t afterBytes) {
  mState->AddFault(std::move(path), Fault{Fault::Kind::Cut, count, 200, afterBytes, {}});
}

void Server::ServeWrongBody(std::string path, int count, std::string body) {
  mState->AddFault(std::move(path), Fault{Fault::Kind::Wrong, count, 200, 0, std::move(body)});
}

void Server::HoldBody(std::string path, int count, std::size_t afterBytes, std::chrono::milliseconds delay) {
  Fault fault{Fault::Kind::Hold, count, 200, afterBytes, {}};
  fault.delay = delay;
  mState->AddFault(std::move(path), std::move(fault));
}

void Server::ReleaseHeld() {
  std::vector<std::shared_ptr<asio::steady_timer>> timers;
  {
    std::lock_guard lock(mState->mutex);
    timers.swap(mState->held);
  }
  // Timers are touched on the server's thread only.
  for (auto& timer : timers) asio::post(timer->get_executor(), [timer] { timer->cancel(); });
}

std::size_t Server::HeldCount() const {
  std::lock_guard lock(mState->mutex);
  return mState->held.size();
}

void Server::ClearFaults() {
  std::lock_guard lock(mState->mutex);
  mState->faults.clear();
}

std::vector<LoggedRequest> Server::requestLog() const {
  std::lock_guard lock(mState->mutex);
  return mState->log;
}

std::size_t Server::RequestCount(std::string_view path) const {
  std::lock_guard lock(mState->mutex);
  std::size_t count = 0;
  for (const auto& entry : mState->log) {
    std::string_view target(entry.target);
    std::size_t query = target.find_first_of("?#");
    std::string_view raw = query == std::string_view::npos ? target : target.substr(0, query);
    auto decoded = PercentDecode(raw);
    if (decoded && *decoded == path) ++count;
  }
  return count;
}

void Server::ClearLog() {
  std::lock_guard lock(mState->mutex);
  mState->log.clear();
}

void Server::SetAccessLog(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(mState->mutex);
  mState->accessLog = std::move(sink);
}

}  // namespace hostserve
