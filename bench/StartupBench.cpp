// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up of brisklet against minimal Qt Widgets windows: the time from exec
// until the X server maps the window, and the resident memory a second later.
// Two yardsticks: an empty window, and one that shows a line of text (a window
// without any text never loads Qt's fonts, which alone costs about 25 ms).
// Starts its own Xvfb; prints medians of several runs and their ratios.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

struct Sample {
  double ms;
  long kib;
};

// Runs the program once; the window counts as shown when the server maps a new
// top-level window. Nothing when the program did not start or never showed one.
std::optional<Sample> Measure(xcb_connection_t* x, const std::vector<std::string>& command) {
  while (xcb_generic_event_t* stale = xcb_poll_for_event(x)) free(stale);
  const auto start = Clock::now();
  const pid_t pid = Spawn(command);
  if (pid <= 0) return std::nullopt;  // never signal a process we did not start
  double ms = -1;
  while (ms < 0 && Clock::now() - start < std::chrono::seconds(20)) {
    xcb_generic_event_t* event = xcb_poll_for_event(x);
    if (!event) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY)
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    free(event);
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long kib = ResidentKiB(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (ms < 0) return std::nullopt;
  return Sample{ms, kib};
}

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BRISKLET MINIMAL_WINDOW\n", argv[0]);
    return 2;
  }
  const std::string display = ":" + std::to_string(140 + getpid() % 50);
  const pid_t xvfb = Spawn({"/usr/bin/Xvfb", display, "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  if (xvfb <= 0) {
    std::fprintf(stderr, "cannot start /usr/bin/Xvfb\n");
    return 1;
  }
  xcb_connection_t* x = nullptr;
  for (int i = 0; i < 100 && (!x || xcb_connection_has_error(x)); ++i) {
    if (x) xcb_disconnect(x);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    x = xcb_connect(display.c_str(), nullptr);
  }
  const auto stopXvfb = [&] {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  };
  if (xcb_connection_has_error(x)) {
    stopXvfb();
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);
  setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);

  const std::vector<std::vector<std::string>> commands = {{argv[1]}, {argv[2]}, {argv[2], "--text"}};
  std::vector<std::vector<double>> ms(commands.size());
  std::vector<std::vector<long>> kib(commands.size());
  Measure(x, commands[2]);  // warm the caches
  for (int run = 0; run < 7; ++run) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const std::optional<Sample> sample = Measure(x, commands[i]);
      if (!sample) {
        std::fprintf(stderr, "%s showed no window\n", commands[i][0].c_str());
        xcb_disconnect(x);
        stopXvfb();
        return 1;
      }
      ms[i].push_back(sample->ms);
      kib[i].push_back(sample->kib);
    }
  }
  xcb_disconnect(x);
  stopXvfb();

  const char* names[] = {"brisklet", "empty window", "window with text"};
  for (std::size_t i = 0; i < commands.size(); ++i)
    std::printf("%-17s exec to shown %6.1f ms, resident %6ld KiB\n", names[i], Median(ms[i]), Median(kib[i]));
  for (std::size_t i = 1; i < commands.size(); ++i)
    std::printf("ratio to the %s: time %.2f, memory %.2f\n", names[i], Median(ms[0]) / Median(ms[i]),
                static_cast<double>(Median(kib[0])) / Median(kib[i]));
  const bool met = Median(ms[0]) / Median(ms[2]) < 1.3 && static_cast<double>(Median(kib[0])) / Median(kib[2]) < 1.3;
  return met ? 0 : 1;
}
