#include "launch/GamePaths.h"

#include "text/Cp1252.h"
#include "text/TextRules.h"

#include <QFile>

namespace launch {
using text::kCrLf;

std::optional<int> GamePathItemFor(const QString& version) {
  if (version == u"1.21") return 0;
  if (version == u"VUD") return 1;
  return std::nullopt;
}

QString PathsFileName(const QString& programDirectory) { return programDirectory + QStringLiteral("/dirs.txt"); }

QStringList ReadLines(QByteArrayView content) {
  QStringList lines;
  qsizetype start = 0;
  while (start < content.size()) {
    qsizetype end = content.indexOf('\n', start);
    const qsizetype next = end < 0 ? content.size() : end + 1;
    if (end < 0) end = content.size();
    else if (end > start && content[end - 1] == '\r') --end;
    lines.append(text::DecodeCp1252(content.sliced(start, end - start)));
    start = next;
  }
  return lines;
}

GamePaths GamePathsFromLines(const QStringList& lines) {
  GamePaths paths;
  paths.reader = lines.join(kCrLf);
  if (lines.isEmpty()) return paths;
  const qsizetype firstBreak = paths.reader.indexOf(kCrLf);
  if (firstBreak < 0) {
    paths.items = {paths.reader};
    return paths;
  }
  paths.items = {paths.reader.left(firstBreak), paths.reader.mid(firstBreak + kCrLf.size())};
  return paths;
}

std::optional<QByteArray> ReadPathsFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return content;
}

}  // namespace launch
