// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The examples of the README and the manual page are what the program's own code
// makes of the example servers; --help prints them from the same code.

#include "app/Options.h"
#include "app/UsageExamples.h"
#include "support/BuildPath.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString Document(const char* path) {
  QFile file(testing_support::BuildPath(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return QString::fromUtf8(file.readAll());
}

// How the manual page writes the text between .EX and .EE.
QString ManualText(QString text) { return text.replace(u'\\', QStringLiteral("\\e")).replace(u'-', QStringLiteral("\\-")); }

}  // namespace

TEST(UsageExamples, TheDocumentsShowWhatTheProgramWrites) {
  const QString readme = Document(README_FILE), manual = Document(MANUAL_FILE), usage = app::UsageText();
  const QList<app::UsageExample> examples = app::UsageExamples();
  ASSERT_EQ(examples.size(), 3);
  for (const app::UsageExample& e : examples) {
    const QString block = u"$ "_qs + e.command + u'\n' + e.output;
    const QString inReadme = u"```\n"_qs + block + u"```\n"_qs;
    EXPECT_TRUE(readme.contains(inReadme)) << "README.md should hold:\n" << inReadme.toStdString();
    const QString inManual = u".EX\n"_qs + ManualText(block) + u".EE\n"_qs;
    EXPECT_TRUE(manual.contains(inManual)) << "docs/brisklet.1.in should hold:\n" << inManual.toStdString();
    EXPECT_TRUE(usage.contains(u"  $ "_qs + e.command + u"\n  "_qs)) << e.command.toStdString();
  }
}

// The example servers read as a player would expect from their lines: the
// examples show the rules at work, not a hand-made record.
TEST(UsageExamples, TheExampleServersComeFromTheirLines) {
  const QList<record::ServerRecord> servers = app::ExampleServers();
  ASSERT_EQ(servers.size(), 4);
  EXPECT_EQ(record::ShownName(servers[0]), u"Jailbreak Night"_qs);
  EXPECT_EQ(servers[0].mode, details::GameMode::Jailbreak);
  EXPECT_EQ(servers[1].edition, details::Edition::JazzJackrabbit2);
  EXPECT_EQ(record::UptimeShown(servers[2]), u"12:05"_qs);
  EXPECT_FALSE(servers[3].isPublic);
  // A line the sort moves, and the roster under its server.
  const QString table = app::UsageExamples()[1].output;
  EXPECT_LT(table.indexOf(u"Example Server"), table.indexOf(u"level: castle1.j2l"));
  EXPECT_LT(table.indexOf(u"spectating"), table.indexOf(u"Other"));
}
