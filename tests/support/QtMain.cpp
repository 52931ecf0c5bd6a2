#include <QApplication>

#include <gtest/gtest.h>

// Widget and socket tests need an application object and its event loop.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests draw nowhere unless a run asks for a real display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
