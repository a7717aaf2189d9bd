// The HTTP library's task queue with one thread for each open connection: threads are
// reused when a connection ends and added when every one is busy, so a held answer or
// an idle keep-alive connection never makes another connection wait.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hostserve {

class ConnectionThreads final : public httplib::TaskQueue {
 public:
  ConnectionThreads() = default;
  ~ConnectionThreads() override;

  void enqueue(std::function<void()> fn) override;
  // Runs what is queued, then joins every thread.
  void shutdown() override;

 private:
  void Work();

  std::mutex mMutex;
  std::condition_variable mWake;
  std::deque<std::function<void()>> mJobs;
  std::vector<std::thread> mThreads;
  std::size_t mIdle = 0;
  bool mShutdown = false;
};

}  // namespace hostserve
