#include "app/thread_manager.h"

#include "app/app_const.h"
#include "app/name_map.h"
#include "app/zip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/streaming_assets.h"
#include "engine/io/path_safety.h"
#include "engine/io/zip_archive.h"

namespace host {

namespace {
constexpr size_t kBufferSize = 2048;

std::string TextOf(const std::any& value) {
  if (auto* s = std::any_cast<std::string>(&value)) return *s;
  if (auto* c = std::any_cast<const char*>(&value)) return *c;
  if (auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
  throw std::invalid_argument("event parameter is not text");
}
}  // namespace

std::mutex& ThreadManager::m_lockObject() {
  static std::mutex lock;
  return lock;
}

std::deque<ThreadEvent>& ThreadManager::events() {
  static std::deque<ThreadEvent> queue;
  return queue;
}

void ThreadManager::Awake() {
  m_SyncEvent = [this](const NotiData& d) { OnSyncEvent(d); };
  mStreamingPath = engine::Engine::Get().app().streamingAssetsPath;
}

void ThreadManager::Start() {
  mStop = false;
  thread = std::thread([this] { OnUpdate(); });
}

void ThreadManager::AddEvent(ThreadEvent ev, Callback callback) {
  {
    std::lock_guard lock(m_lockObject());
    func = std::move(callback);
    events().push_back(std::move(ev));
  }
  mWake.notify_all();
}

void ThreadManager::AddEventOnMainThread(ThreadEvent ev, Callback callback) {
  auto target = std::make_shared<const Callback>(std::move(callback));
  AddEvent(std::move(ev), [this, target](const NotiData& data) {
    std::lock_guard lock(mReportLock);
    mReports.push_back({target, data});
  });
}

void ThreadManager::Update() { DeliverReports(); }

void ThreadManager::DeliverReports() {
  std::vector<Report> reports;
  {
    std::lock_guard lock(mReportLock);
    reports.swap(mReports);
  }
  for (const Report& r : reports)
    if (*r.target) (*r.target)(r.data);
}

void ThreadManager::OnSyncEvent(const NotiData& data) {
  if (func) func(data);
}

void ThreadManager::OnExtractUpdate(float progress) { m_SyncEvent(NotiData("ExtractUpdate", progress)); }

void ThreadManager::OnUpdate() {
  std::unique_lock lock(m_lockObject());
  while (!mStop) {
    if (events().empty()) {
      // Waits for work instead of polling; the lock is free while waiting.
      mWake.wait(lock, [this] { return mStop || !events().empty(); });
      continue;
    }
    ThreadEvent ev = std::move(events().front());
    events().pop_front();
    try {
      Serve(ev);  // the lock is held for the whole event
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Thread event ") + ev.Key + " failed: " + e.what());
    }
  }
}

void ThreadManager::Serve(const ThreadEvent& ev) {
  if (ev.Key == "ExtractStream")
    OnExtractStream(ev.evParams);
  else if (ev.Key == "ExtractFile")
    OnExtractFile(ev.evParams);
}

void ThreadManager::OnExtractStream(const std::vector<std::any>& evParams) {
  if (evParams.size() < 2) throw std::invalid_argument("ExtractStream takes a zip path and a target folder");
  // A reader of its own: the main thread's reader is not shared across threads.
  engine::StreamingAssets reader;
  reader.Initialize(mStreamingPath);
  Zip::NameMap map;
  if (auto text = reader.ReadAllText("map.txt")) map = ParseNameMap(*text);
  const std::string zipName = TextOf(evParams[0]);
  if (!engine::IsSafeRelativePath(zipName)) throw std::invalid_argument("refused zip path " + zipName);
  engine::ZipReader zip;
  if (mStreamingPath.find("://") == std::string::npos) {
    // A plain folder: the zip is read from disk piece by piece.
    if (!zip.Open(mStreamingPath + "/" + zipName)) throw std::runtime_error("cannot open the zip: " + zip.error());
  } else {
    auto bytes = reader.ReadAllBytes(zipName);
    if (!bytes) throw std::runtime_error("cannot read the zip " + zipName);
    if (!zip.OpenMemory(std::move(*bytes))) throw std::runtime_error("cannot open the zip: " + zip.error());
  }
  Zip::UnZipDirectory(zip, TextOf(evParams[1]), map, [this](float p) { OnExtractUpdate(p); }, kBufferSize, &mStop);
  zip.Close();
  if (!mStop) m_SyncEvent(NotiData("ExtractFinish", {}));
}

void ThreadManager::OnExtractFile(const std::vector<std::any>& evParams) {
  if (evParams.size() < 2) throw std::invalid_argument("ExtractFile takes zip bytes and a target folder");
  std::vector<uint8_t> bytes;
  if (auto* b = std::any_cast<std::vector<uint8_t>>(&evParams[0]))
    bytes = *b;
  else if (auto* s = std::any_cast<std::string>(&evParams[0]))  // bytes from a script arrive as a Lua string
    bytes.assign(s->begin(), s->end());
  else
    throw std::invalid_argument("ExtractFile takes zip bytes");
  engine::ZipReader zip;
  if (!zip.OpenMemory(std::move(bytes))) throw std::runtime_error("cannot open the zip: " + zip.error());
  Zip::UnZipDirectory(zip, TextOf(evParams[1]), {}, [this](float p) { OnExtractUpdate(p); }, kBufferSize, &mStop);
  zip.Close();
  if (!mStop) m_SyncEvent(NotiData("ExtractFinish", {}));
}

void ThreadManager::StopWorker() {
  mStop = true;
  mWake.notify_all();
  if (thread.joinable()) thread.join();
}

void ThreadManager::OnDestroy() { StopWorker(); }

ThreadManager::~ThreadManager() { StopWorker(); }

}  // namespace host
