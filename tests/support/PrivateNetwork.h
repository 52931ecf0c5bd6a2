#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

// Moves this process into a network namespace of its own, with only loopback,
// up. Nothing sent from inside can leave the machine: even the resolver's
// questions to a name server fail at once. Call it before any thread starts.
// Returns why not, or an empty text.
QString EnterPrivateNetwork();

// Why the private network could not be entered (empty when it was).
const QString& PrivateNetworkProblem();

// Writes a sysctl of the private network, such as "net/ipv4/icmp_echo_ignore_all".
bool SetNetworkSysctl(const char* name, const char* value);

bool RunningUnderCi();

}  // namespace testing_support

// Skips a test that needs the private network where it cannot be had; under CI a
// missing namespace is a failure, not a skip.
#define REQUIRE_PRIVATE_NETWORK()                                                          \
  do {                                                                                     \
    if (!testing_support::PrivateNetworkProblem().isEmpty()) {                             \
      if (testing_support::RunningUnderCi())                                               \
        FAIL() << "CI needs a private network namespace: "                                 \
               << testing_support::PrivateNetworkProblem().toStdString();                  \
      GTEST_SKIP() << "no private network namespace: "                                     \
                   << testing_support::PrivateNetworkProblem().toStdString();              \
    }                                                                                      \
  } while (0)
