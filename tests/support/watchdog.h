// Ends a test whose row has run far past what any of its rows take, naming the row: a program's
// loop or a runner that waits for ever would otherwise hold the whole test until CTest's time-out,
// which names nothing.
#pragma once

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace cadencor::testing {

class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, const char* what)
      : function_(QTest::currentTestFunction() != nullptr ? QTest::currentTestFunction() : "?"),
        row_(QTest::currentDataTag() != nullptr ? QTest::currentDataTag() : ""),
        thread_([this, limit, what] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, limit, [this] { return over_; })) return;
          std::fprintf(stderr, "FAIL!  : %s(%s) %s did not return within %lld s\n", function_.c_str(), row_.c_str(),
                       what, static_cast<long long>(limit.count()));
          std::fflush(stderr);
          std::_Exit(1);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      over_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::string function_;
  std::string row_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool over_ = false;
  std::thread thread_;
};

}  // namespace cadencor::testing
