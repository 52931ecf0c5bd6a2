// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A player's machine as it is while Brisklet measures: two cores, both kept busy
// (the game under Wine beside the window). KeepToTwoCpus() puts this process, and
// every thread it starts afterwards, on two CPUs; BusyLoops starts processes that
// spin on those two, each ending by itself after a bound, and ends them by their
// process ids when it goes.
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

// The two CPUs kept to, as text ("2,3"); false where this process may use fewer.
inline bool KeepToTwoCpus(char (&named)[32]) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  cpu_set_t two;
  CPU_ZERO(&two);
  int picked[2] = {-1, -1};
  for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 2; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &two);
      picked[n++] = cpu;
    }
  if (picked[1] < 0 || ::sched_setaffinity(0, sizeof two, &two) != 0) return false;
  std::snprintf(named, sizeof named, "%d,%d", picked[0], picked[1]);
  return true;
}

class BusyLoops {
 public:
  BusyLoops(int loops, unsigned boundSeconds) {
    for (int i = 0; i < loops; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::alarm(boundSeconds);  // ends it, should this program not
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyLoops() {
    for (const pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (const pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }
  BusyLoops(const BusyLoops&) = delete;
  BusyLoops& operator=(const BusyLoops&) = delete;
  int Started() const { return static_cast<int>(pids_.size()); }

 private:
  std::vector<pid_t> pids_;
};
