#include "fb/chamadas.h"

#include "fb/motor.h"

#include <QMap>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <time.h>

#include <array>
#include <atomic>
#include <mutex>

namespace fb {
namespace {

long long nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// One slot per thread that calls the engine (more threads than callSlots go unwatched: the program
// calls the engine from one or two).
struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<long long> since{0};  // 0: not inside the engine
  std::atomic<pid_t> thread{0};
};
std::array<Slot, 32> callSlots;

struct ThreadSlot {
  Slot* slot = nullptr;
  int depth = 0;
  ThreadSlot() {
    for (Slot& s : callSlots) {
      bool free = false;
      if (s.taken.compare_exchange_strong(free, true)) {
        slot = &s;
        s.thread.store(pid_t(::syscall(SYS_gettid)));
        break;
      }
    }
  }
  ~ThreadSlot() {
    if (!slot) return;
    slot->since.store(0);
    slot->taken.store(false);
  }
};
thread_local ThreadSlot threadSlot;

// In a child made by fork only the forking thread goes on, with a system number of its own: its
// slot gets that number (what the system says of the thread is read by it), and the slots of the
// parent's other threads are let go.
void afterFork() {
  Slot* own = threadSlot.slot;
  for (Slot& s : callSlots) {
    if (&s == own) continue;
    s.since.store(0);
    s.taken.store(false);
  }
  if (own) own->thread.store(pid_t(::syscall(SYS_gettid)));
}
const int forkHandler = ::pthread_atfork(nullptr, nullptr, afterFork);

std::mutex databasesMutex;
QMap<QString, int> databases;

}  // namespace

EngineCall::EngineCall() {
  ThreadSlot& t = threadSlot;
  if (t.depth++ == 0 && t.slot) t.slot->since.store(nowNs(), std::memory_order_release);
}

EngineCall::~EngineCall() {
  ThreadSlot& t = threadSlot;
  if (--t.depth == 0 && t.slot) t.slot->since.store(0, std::memory_order_release);
}

EngineCallNow longestEngineCall() {
  long long oldest = 0;
  pid_t thread = 0;
  for (const Slot& s : callSlots) {
    const long long since = s.since.load(std::memory_order_acquire);
    if (since != 0 && (oldest == 0 || since < oldest)) {
      oldest = since;
      thread = s.thread.load();
    }
  }
  if (oldest == 0) return {};
  return {(nowNs() - oldest) / 1000000, oldest, thread};
}

ThreadWork threadWork(pid_t thread) {
  if (thread <= 0) return {};
  const std::optional<QByteArray> stat = readSystemFile("/proc/self/task/" + QByteArray::number(thread) + "/stat");
  if (!stat) return {};
  const QByteArray& text = *stat;
  // After the name in parentheses: the state, then fields 4 to 13, then utime and stime.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return {};
  const char state = fields[0].isEmpty() ? '?' : fields[0][0];
  return {state == 'R' || state == 'D', fields[11].toLongLong() + fields[12].toLongLong()};
}

void noteDatabaseInUse(const QString& resolved, bool inUse) {
  if (resolved.isEmpty()) return;
  const std::lock_guard<std::mutex> lock(databasesMutex);
  int& n = databases[resolved];
  n += inUse ? 1 : -1;
  if (n <= 0) databases.remove(resolved);
}

QStringList databasesInUse() {
  const std::lock_guard<std::mutex> lock(databasesMutex);
  return databases.keys();
}

}  // namespace fb
