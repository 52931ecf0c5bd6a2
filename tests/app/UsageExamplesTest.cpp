// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The examples of the README and the manual page are what the program's own code
// makes of the example servers; --help prints them from the same code. The options
// they list, and the forms of the command line, are told in the program's words.

#include "app/Options.h"
#include "app/UsageExamples.h"
#include "app/UsageText.h"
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

// How the manual page writes plain text: a sentence a line.
QString ManualLines(const QString& text) { return ManualText(text).replace(u". "_qs, u".\n"_qs); }

// "--list-server HOST[:PORT]", "-h, --help": the head of an option's entry.
QString Head(const QCommandLineOption& option) {
  QStringList names;
  for (const QString& name : option.names()) names << (name.size() == 1 ? u"-"_qs : u"--"_qs) + name;
  return names.join(u", "_qs) + (option.valueName().isEmpty() ? QString() : u' ' + option.valueName());
}

QString ManualHead(const QCommandLineOption& option) {
  if (option.names().size() > 1) {
    QStringList names;
    for (const QString& name : option.names()) names << ManualText((name.size() == 1 ? u"-"_qs : u"--"_qs) + name);
    return u".BR "_qs + names.join(u" \", \" "_qs);
  }
  const QString name = ManualText(u"--"_qs + option.names().constFirst());
  if (option.valueName().isEmpty()) return u".B "_qs + name;
  return u".BI "_qs + name + u" \" "_qs + option.valueName() + u'"';
}

// The lines of a document's section, from its heading to the next one of its kind.
QStringList Section(const QString& document, const QString& heading, const QString& next) {
  const qsizetype start = document.indexOf(heading);
  EXPECT_GE(start, 0) << heading.toStdString();
  const qsizetype end = document.indexOf(next, start + heading.size());
  return document.mid(start, end < 0 ? -1 : end - start).split(u'\n');
}

// The manual page's SYNOPSIS of the forms: "[--every SECONDS]" as
// ".RB [ \-\-every" and ".IR SECONDS ]".
QString ManualSynopsis(const QList<QStringList>& forms) {
  QStringList lines;
  for (const QStringList& form : forms) {
    if (!lines.isEmpty()) lines << u".br"_qs;
    QStringList words = form;
    lines << u".B brisklet"_qs + (words.constFirst().startsWith(u'[') ? QString() : u' ' + ManualText(words.takeFirst()));
    for (QString word : words) {
      const bool repeats = word.endsWith(u"..."_qs);
      word = word.mid(1, word.size() - (repeats ? 5 : 2));
      const QString tail = u"]"_qs + (repeats ? u"..."_qs : QString());
      const qsizetype blank = word.indexOf(u' ');
      if (blank < 0) lines << u".RB [ "_qs + ManualText(word) + u' ' + tail;
      else lines << u".RB [ "_qs + ManualText(word.left(blank)) << u".IR "_qs + word.mid(blank + 1) + u' ' + tail;
    }
  }
  return lines.join(u'\n') + u'\n';
}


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

// Each option the program takes is listed in the README and the manual page, in
// its order, with what --help says of it; the forms of the command line stand
// in both as the usage gives them.
TEST(UsageText, TheDocumentsListEveryOptionInTheProgramsWords) {
  const QString readme = Document(README_FILE), manual = Document(MANUAL_FILE), usage = app::UsageText();
  const QList<QCommandLineOption> options = app::CommandLineOptions();
  QStringList readmeHeads, manualHeads;
  for (const QCommandLineOption& option : options) {
    readmeHeads << u'`' + Head(option) + u'`';
    manualHeads << ManualHead(option);
    const QString inReadme = u"- "_qs + readmeHeads.constLast() + u": "_qs + option.description();
    EXPECT_TRUE(readme.simplified().contains(inReadme.simplified())) << "README.md should hold:\n" << inReadme.toStdString();
    const QString inManual = u".TP\n"_qs + manualHeads.constLast() + u'\n' + ManualLines(option.description()) + u'\n';
    EXPECT_TRUE(manual.simplified().contains(inManual.simplified()))
        << "docs/brisklet.1.in should hold:\n" << inManual.toStdString();
    const QString inUsage = u"  "_qs + Head(option) + u' ' + option.description();
    EXPECT_TRUE(usage.simplified().contains(inUsage.simplified())) << inUsage.toStdString();
  }
  // No option the program lacks, none left out, in the program's order.
  QStringList listed;
  for (const QString& line : Section(readme, u"\n## Options\n"_qs, u"\n## "_qs))
    if (line.startsWith(u"- `-"_qs)) listed << line.mid(2, line.indexOf(u"`:"_qs) - 1);
  EXPECT_EQ(listed, readmeHeads);
  listed.clear();
  const QStringList lines = Section(manual, u"\n.SH OPTIONS\n"_qs, u"\n.SH "_qs);
  for (qsizetype i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == u".TP") listed << lines[i + 1];
  EXPECT_EQ(listed, manualHeads);

  const QString synopsis = app::SynopsisLines().join(u'\n') + u'\n';
  EXPECT_TRUE(readme.contains(u"## Options\n\n```\n"_qs + synopsis + u"```\n"_qs))
      << "README.md's options should begin with:\n```\n" << synopsis.toStdString() << "```";
  const QString inManual = ManualSynopsis(app::UsageForms());
  EXPECT_TRUE(manual.contains(u".SH SYNOPSIS\n"_qs + inManual + u".SH DESCRIPTION\n"_qs))
      << "docs/brisklet.1.in's SYNOPSIS should be:\n" << inManual.toStdString();
  EXPECT_TRUE(usage.startsWith(u"Usage: "_qs + app::SynopsisLines().constFirst() + u'\n'));
}

// --help is plain text for a terminal of 80 columns: the examples aside, no line
// is longer, and nothing but printable ASCII and line ends.
TEST(UsageText, IsPlainTextOfEightyColumns) {
  const QString usage = app::UsageText();
  ASSERT_TRUE(usage.endsWith(u'\n'));
  bool inExample = false;
  for (const QString& line : usage.chopped(1).split(u'\n')) {
    inExample = line.startsWith(u"  $ "_qs) || (inExample && !line.isEmpty());
    if (!inExample) {
      EXPECT_LE(line.size(), 80) << line.toStdString();
    }
    for (const QChar c : line) EXPECT_TRUE(c >= u' ' && c <= u'~') << line.toStdString();
  }
}
