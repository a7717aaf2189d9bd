#include "serve/connection_threads.h"

namespace hostserve {

ConnectionThreads::~ConnectionThreads() { shutdown(); }

void ConnectionThreads::enqueue(std::function<void()> fn) {
  std::lock_guard lock(mMutex);
  mJobs.push_back(std::move(fn));
  if (mJobs.size() > mIdle) {
    mThreads.emplace_back([this] { Work(); });
  } else {
    mWake.notify_one();
  }
}

void ConnectionThreads::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mMutex);
    mShutdown = true;
    threads.swap(mThreads);
  }
  mWake.notify_all();
  for (auto& thread : threads) thread.join();
}

void ConnectionThreads::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mMutex);
      ++mIdle;
      mWake.wait(lock, [this] { return !mJobs.empty() || mShutdown; });
      --mIdle;
      if (mJobs.empty()) return;
      job = std::move(mJobs.front());
      mJobs.pop_front();
    }
    job();
  }
}

}  // namespace hostserve
