#include "serve/server.h"

#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_set>

#include "engine/io/path_safety.h"
#include "serve/connection_threads.h"
#include "serve/socket_stream.h"

namespace hostserve {
namespace {

constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;
constexpr std::size_t kFileChunk = 256 * 1024;
constexpr std::chrono::seconds kIoTimeout{30};
constexpr std::chrono::seconds kIdleTimeout{60};
constexpr const char* kText = "text/plain; charset=utf-8";
// Any path, new lines included: the routes only pass every request on to Answer.
constexpr const char* kAnyPath = R"([\s\S]*)";

struct Fault {
  enum class Kind { Fail, Cut, Wrong, Hold };
  Kind kind = Kind::Fail;
  int remaining = 0;
  int status = 500;
  std::size_t bytes = 0;
  std::string body;
  std::chrono::milliseconds delay{-1};  // Hold: negative waits for ReleaseHeld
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

std::string StatusText(int status) { return std::to_string(status) + " " + Reason(status) + "\n"; }

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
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

// The decoded path of a request target, without query or fragment.
std::optional<std::string> PathOf(std::string_view target) {
  std::size_t query = target.find_first_of("?#");
  return PercentDecode(query == std::string_view::npos ? target : target.substr(0, query));
}

bool WantsKeepAlive(const httplib::Request& request) {
  std::string value = ToLower(request.get_header_value("Connection"));
  if (request.version == "HTTP/1.0") return value.find("keep-alive") != std::string::npos;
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

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

struct FileHandle {
  int fd = -1;
  explicit FileHandle(int descriptor) : fd(descriptor) {}
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
};

// What the connection on this thread knows about the request being answered. The
// library answers a request on the thread that reads it, so handlers find it here.
struct Exchange {
  SocketStream* stream = nullptr;
  bool arrived = false;     // taken in by Answer (logged, faults applied)
  bool closeAfter = false;  // the connection ends once this answer is out
};
thread_local Exchange* tExchange = nullptr;

}  // namespace

class HttpServer;

struct Server::State {
  mutable std::mutex mutex;
  std::map<std::string, PostHandler, std::less<>> handlers;
  std::map<std::string, std::deque<Fault>, std::less<>> faults;
  std::vector<LoggedRequest> log;
  std::function<void(const std::string&)> accessLog;
  // Answers waiting in a hold; each flag is set when ReleaseHeld lets that one go.
  std::vector<bool*> held;
  std::condition_variable heldWake;
  std::atomic<bool> stopping{false};

  // Sockets of open connections, so Stop can end them.
  std::mutex connectionMutex;
  std::unordered_set<int> connections;

  std::mutex lifecycle;
  std::filesystem::path root;
  std::unique_ptr<HttpServer> http;
  std::thread thread;
  std::atomic<uint16_t> port{0};
  std::atomic<bool> running{false};
  std::atomic<bool> listenEnded{false};

  void AddFault(std::string path, Fault fault) {
    if (fault.remaining <= 0) return;
    std::lock_guard lock(mutex);
    faults[std::move(path)].push_back(std::move(fault));
  }

  // Records the request and takes the fault due for it, if any.
  std::optional<Fault> Arrive(const httplib::Request& request, const std::string& path) {
    std::lock_guard lock(mutex);
    log.push_back({request.method, request.target});
    auto it = faults.find(path);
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

  void Access(const httplib::Request& request, int status) {
    std::function<void(const std::string&)> sink;
    {
      std::lock_guard lock(mutex);
      sink = accessLog;
    }
    if (sink) sink(request.method + " " + request.target + " " + std::to_string(status));
  }

  // Waits until ReleaseHeld, the delay (when not negative) or Stop. False on Stop.
  bool Hold(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex);
    if (stopping) return false;
    bool released = false;
    held.push_back(&released);
    auto done = [&] { return released || stopping; };
    if (delay.count() >= 0) {
      heldWake.wait_for(lock, delay, done);
    } else {
      heldWake.wait(lock, done);
    }
    std::erase(held, &released);
    return !stopping;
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

  void Answer(const httplib::Request& request, httplib::Response& response);
  httplib::Server::HandlerResponse Screen(const httplib::Request& request, httplib::Response& response);
  void FinishHead(const httplib::Request& request, httplib::Response& response);
  bool Serve(HttpServer& server, int fd);
};

namespace {

// A body to send through a content provider: a file read as it goes, or text in memory.
struct BodySource {
  std::shared_ptr<FileHandle> file;
  std::shared_ptr<const std::string> text;
  std::size_t length = 0;
};

// Sends `source`, holding after `holdAt` bytes and stopping (which closes the
// connection) at `cutAt`, when those are given.
httplib::ContentProvider MakeProvider(Server::State* state, BodySource source, std::optional<std::size_t> cutAt,
                                      std::optional<std::size_t> holdAt, std::chrono::milliseconds delay) {
  auto chunk = std::make_shared<std::string>();
  return [=, held = false](std::size_t offset, std::size_t length, httplib::DataSink& sink) mutable {
    if (holdAt && !held && offset == *holdAt) {
      held = true;
      // What was written so far reaches the client before the wait.
      if (tExchange != nullptr && !tExchange->stream->Flush()) return false;
      if (!state->Hold(delay)) return false;
    }
    if (cutAt && offset >= *cutAt) return false;
    std::size_t end = offset + length;
    if (holdAt && !held) end = std::min(end, *holdAt);
    if (cutAt) end = std::min(end, *cutAt);
    std::size_t want = std::min(end - offset, kFileChunk);
    if (source.text) return sink.write(source.text->data() + offset, want);
    chunk->resize(std::max(chunk->size(), want));
    std::size_t got = 0;
    while (got < want) {
      ssize_t n = ::pread(source.file->fd, chunk->data() + got, want - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      // A file that shrank under us cannot keep the announced length.
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return sink.write(chunk->data(), got);
  };
}

// Puts `source` into `response` with the fault that applies to it (a cut or a hold).
void SetBody(Server::State* state, httplib::Response& response, const std::string& contentType, BodySource source,
             const std::optional<Fault>& fault) {
  std::optional<std::size_t> cutAt, holdAt;
  if (fault && fault->kind == Fault::Kind::Cut) {
    cutAt = std::min(fault->bytes, source.length);
    if (tExchange != nullptr) tExchange->closeAfter = true;
  }
  if (fault && fault->kind == Fault::Kind::Hold) holdAt = std::min(fault->bytes, source.length);
  if (source.length == 0 || (!cutAt && !holdAt && source.text)) {
    // Text without a cut or hold goes as it is. The library takes a provider only for
    // a body of at least one byte, so an empty body is held before its head instead.
    if (holdAt) state->Hold(fault->delay);
    response.set_content(source.text ? *source.text : std::string(), contentType);
    return;
  }
  std::size_t length = source.length;
  response.set_content_provider(length, contentType,
                                MakeProvider(state, std::move(source), cutAt, holdAt, fault ? fault->delay
                                                                                            : std::chrono::milliseconds(-1)));
}

}  // namespace

// Refuses what the library lets through but this server does not take. Answers here
// close the connection: the body of the request may not have been read.
httplib::Server::HandlerResponse Server::State::Screen(const httplib::Request& request, httplib::Response& response) {
  int status = 0;
  if (tExchange != nullptr && tExchange->stream->badHead()) {
    status = 400;
  } else if (request.target.empty() || request.target.front() != '/' || !PathOf(request.target)) {
    status = 400;
  } else if (request.has_header("Transfer-Encoding")) {
    status = 501;
  } else if (request.has_header("Content-Length")) {
    const std::string length = request.get_header_value("Content-Length");
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), value);
    if (length.empty() || ec != std::errc() || end != length.data() + length.size()) {
      status = 400;
    } else if (value > kMaxBodyBytes) {
      status = 413;
    }
  }
  if (status != 0) {
    response.status = status;
    response.set_content(StatusText(status), kText);
    return httplib::Server::HandlerResponse::Handled;
  }
  // Methods without a route of their own in the library.
  if (request.method == "CONNECT" || request.method == "TRACE" || request.method == "PRI") {
    if (tExchange != nullptr) tExchange->closeAfter = true;
    Answer(request, response);
    return httplib::Server::HandlerResponse::Handled;
  }
  // A GET without a body needs nothing more read: answered here, past the route lookup.
  if ((request.method == "GET" || request.method == "HEAD") && !request.has_header("Content-Length")) {
    Answer(request, response);
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

void Server::State::Answer(const httplib::Request& request, httplib::Response& response) {
  const std::string path = PathOf(request.target).value_or(std::string());
  if (tExchange != nullptr) tExchange->arrived = true;
  std::optional<Fault> fault = Arrive(request, path);

  if (fault && fault->kind == Fault::Kind::Fail) {
    response.status = fault->status;
    response.set_content(StatusText(fault->status), kText);
    return;
  }
  if (fault && fault->kind == Fault::Kind::Wrong) {
    response.status = 200;
    response.set_content(fault->body, "application/octet-stream");
    return;
  }

  std::optional<hostserve::Response> answer;
  std::optional<std::filesystem::path> file;
  if (request.method == "POST") {
    if (auto handler = HandlerFor(path)) {
      try {
        answer = (*handler)(request.body, request.get_header_value("Content-Type"));
      } catch (const std::exception& e) {
        answer = hostserve::Response{500, std::string("handler failed: ") + e.what() + "\n"};
      } catch (...) {
        answer = hostserve::Response{500, "handler failed\n"};
      }
    } else {
      answer = hostserve::Response{404, StatusText(404)};
    }
  } else if (request.method == "GET" || request.method == "HEAD") {
    file = Resolve(path);
    if (!file) answer = hostserve::Response{404, StatusText(404)};
  } else {
    answer = hostserve::Response{405, StatusText(405)};
  }

  if (answer) {
    response.status = answer->status;
    std::size_t length = answer->body.size();
    BodySource source{nullptr, std::make_shared<const std::string>(std::move(answer->body)), length};
    SetBody(this, response, answer->contentType, std::move(source), fault);
    return;
  }

  auto handle = std::make_shared<FileHandle>(::open(file->c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (handle->fd < 0 || ::fstat(handle->fd, &info) != 0) {
    response.status = 404;
    response.set_content(StatusText(404), kText);
    return;
  }
  response.status = 200;
  BodySource source{std::move(handle), nullptr, static_cast<std::size_t>(info.st_size)};
  SetBody(this, response, ContentTypeFor(*file), std::move(source), fault);
}

// Last look at every answer before its head goes out, the library's own errors included.
void Server::State::FinishHead(const httplib::Request& request, httplib::Response& response) {
  bool keepAlive = tExchange != nullptr && tExchange->arrived && !tExchange->closeAfter && WantsKeepAlive(request);
  if (tExchange != nullptr && !keepAlive) tExchange->closeAfter = true;
  // Ranges are not offered: every answer is the whole body.
  response.headers.erase("Accept-Ranges");
  response.headers.erase("Keep-Alive");
  response.headers.erase("Connection");
  response.set_header("Connection", keepAlive ? "keep-alive" : "close");
}

// The library's server with this server's connection loop in place of its own.
class HttpServer final : public httplib::Server {
 public:
  explicit HttpServer(hostserve::Server::State& state) : mState(state) {}

  bool Process(httplib::Stream& stream, const std::function<void(httplib::Request&)>& setup) {
    bool closedByClient = false;
    return process_request(stream, false, closedByClient, setup);
  }
  // The library listens with a short backlog; a burst of connections should not wait.
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

 private:
  bool process_and_close_socket(socket_t sock) override { return mState.Serve(*this, sock); }

  hostserve::Server::State& mState;
};

// Answers the requests of one connection until it closes, fails or the server stops.
bool Server::State::Serve(HttpServer& server, int fd) {
  {
    std::lock_guard lock(connectionMutex);
    if (stopping) {
      ::close(fd);
      return false;
    }
    connections.insert(fd);
  }
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  SocketStream stream(fd, kIoTimeout);
  auto wholeBody = [](httplib::Request& request) { request.ranges.clear(); };
  bool ok = true;
  while (stream.WaitForRequest(kIdleTimeout)) {
    Exchange exchange;
    exchange.stream = &stream;
    tExchange = &exchange;
    stream.BeginRequest();
    ok = server.Process(stream, wholeBody);
    tExchange = nullptr;
    if (!stream.Flush() || !ok || exchange.closeAfter || stopping) break;
  }
  {
    std::lock_guard lock(connectionMutex);
    connections.erase(fd);
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
  return ok;
}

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

  State* state = mState.get();
  auto http = std::make_unique<HttpServer>(*state);
  // The library's default also shares the port with other sockets; a port in use must fail.
  http->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http->new_task_queue = [] { return new ConnectionThreads(); };
  http->set_default_headers({{"Server", "hostserve"}});
  http->set_payload_max_length(kMaxBodyBytes);
  http->set_pre_routing_handler([state](const httplib::Request& request, httplib::Response& response) {
    return state->Screen(request, response);
  });
  auto answer = [state](const httplib::Request& request, httplib::Response& response) {
    state->Answer(request, response);
  };
  http->Get(kAnyPath, answer);  // HEAD too
  http->Post(kAnyPath, answer);
  http->Put(kAnyPath, answer);
  http->Patch(kAnyPath, answer);
  http->Delete(kAnyPath, answer);
  http->Options(kAnyPath, answer);
  http->set_post_routing_handler([state](const httplib::Request& request, httplib::Response& response) {
    state->FinishHead(request, response);
  });
  http->set_logger([state](const httplib::Request& request, const httplib::Response& response) {
    if (tExchange != nullptr && tExchange->arrived) state->Access(request, response.status);
  });

  int bound = port;
  bool ok = port == 0 ? (bound = http->bind_to_any_port("127.0.0.1")) > 0 : http->bind_to_port("127.0.0.1", port);
  if (!ok) throw std::runtime_error("hostserve: cannot listen on 127.0.0.1:" + std::to_string(port));
  http->WidenBacklog();

  mState->stopping = false;
  mState->port = static_cast<uint16_t>(bound);
  mState->listenEnded = false;
  mState->thread = std::thread([server = http.get(), state] {
    server->listen_after_bind();
    state->listenEnded = true;
  });
  // Stop only reaches a server whose loop has begun.
  while (!http->is_running() && !mState->listenEnded) std::this_thread::yield();
  mState->http = std::move(http);
  mState->running = true;
  return mState->port;
}

void Server::Stop() {
  std::lock_guard life(mState->lifecycle);
  if (!mState->running) return;
  {
    std::lock_guard lock(mState->mutex);
    mState->stopping = true;
    mState->held.clear();
  }
  mState->heldWake.notify_all();
  {
    // Idle keep-alive connections and answers still being written end now.
    std::lock_guard lock(mState->connectionMutex);
    for (int fd : mState->connections) ::shutdown(fd, SHUT_RDWR);
  }
  mState->http->stop();
  mState->thread.join();
  mState->http.reset();
  mState->running = false;
}

bool Server::isRunning() const { return mState->running; }

uint16_t Server::port() const { return mState->port; }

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
  {
    std::lock_guard lock(mState->mutex);
    for (bool* released : mState->held) *released = true;
    mState->held.clear();
  }
  mState->heldWake.notify_all();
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
    auto decoded = PathOf(entry.target);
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
