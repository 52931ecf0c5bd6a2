// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/PrivateNetwork.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

// Tests that run the window or touch the network run in a private network
// namespace, entered before Qt starts any thread: a selection pings the server it
// shows, and whatever address a test uses, nothing may leave the machine.
// Where no namespace can be had the whole program is skipped (exit 77), except
// under CI, where that is a failure.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  if (!listing) {
    if (const QString problem = testing_support::EnterPrivateNetwork(); !problem.isEmpty()) {
      std::fprintf(stderr, "no private network namespace: %s\n", qPrintable(problem));
      return testing_support::RunningUnderCi() ? 1 : 77;
    }
  }
  // Tests draw nowhere unless a run asks for a real display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
