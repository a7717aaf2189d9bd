// The manager of the extraction worker: one thread serving a queue of events
// ("ExtractStream", "ExtractFile") and reporting progress through a callback that runs
// on the worker thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/manager.h"
#include "app/noti_data.h"
#include "app/thread_event.h"

namespace host {

class ThreadManager final : public Manager {
 public:
  static constexpr const char* kTypeName = "ThreadManager";
  const char* TypeName() const override { return kTypeName; }

  using Callback = std::function<void(const NotiData&)>;

  // Stores func as the callback (replacing the last one) and queues ev. Any thread. The
  // callback runs on the worker thread.
  void AddEvent(ThreadEvent ev, Callback func);
  // The same for a callback that must run on the main thread (a script's): the worker
  // queues each report, and the manager's frame update hands them to func in order. The
  // reports of an event added before the manager's first frame wait for that frame.
  void AddEventOnMainThread(ThreadEvent ev, Callback func);
  // Hands the queued reports of AddEventOnMainThread to their callbacks.
  void DeliverReports();
  void OnSyncEvent(const NotiData& data);
  void OnExtractUpdate(float progress);

  ~ThreadManager() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnUpdate();
  void Serve(const ThreadEvent& ev);
  void OnExtractStream(const std::vector<std::any>& evParams);
  void OnExtractFile(const std::vector<std::any>& evParams);
  void StopWorker();

  static std::mutex& m_lockObject();
  static std::deque<ThreadEvent>& events();

  std::thread thread;
  Callback func;
  Callback m_SyncEvent;
  std::condition_variable mWake;
  std::atomic<bool> mStop{false};
  std::string mStreamingPath;  // read on the main thread at creation

  // Reports for main-thread callbacks, written by the worker and taken by the frame update.
  // The callbacks are dropped only on the main thread.
  struct Report {
    std::shared_ptr<const Callback> target;
    NotiData data;
  };
  std::mutex mReportLock;
  std::vector<Report> mReports;
};

}  // namespace host
