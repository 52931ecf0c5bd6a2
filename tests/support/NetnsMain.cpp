#include "support/PrivateNetwork.h"

#include <QApplication>

#include <gtest/gtest.h>

// For tests that talk to the network through the system: they run in a private
// network namespace, entered before Qt starts any thread.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing_support::EnterPrivateNetwork();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
