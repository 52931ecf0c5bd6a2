// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program as a status icon, in this test's private network: its own X
// display, session bus and panel (a status-icon watcher with a host of the test's
// own, or Debian's xfce4-panel), a list server and a game server on loopback, read
// over D-Bus as a panel reads them; and the one window it opens.

#include "icon/AppIcon.h"
#include "support/BuildPath.h"
#include "support/FakeListServer.h"
#include "support/FakeNotificationService.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/GameRoster.h"
#include "support/Wait.h"
#include "support/XServer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

using testing_support::FakeStatusNotifierWatcher;
using testing_support::PrivateBus;
using testing_support::WaitUntil;

namespace {

QDBusMessage Call(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QList<QVariant>& arguments = {}) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setArguments(arguments);
  return bus.call(call, QDBus::Block, 10000);
}

QVariant ItemProperty(const QDBusConnection& bus, const QString& owner, const QString& name) {
  const QDBusMessage reply = Call(bus, owner, u"/StatusNotifierItem"_qs, u"org.freedesktop.DBus.Properties"_qs,
                                  u"Get"_qs, {u"org.kde.StatusNotifierItem"_qs, name});
  return reply.arguments().isEmpty() ? QVariant() : reply.arguments()[0].value<QDBusVariant>().variant();
}

// An array of pixmaps (width, height, ARGB32 in network byte order), as images.
QList<QImage> ReadPixmaps(const QDBusArgument& argument) {
  QList<QImage> images;
  argument.beginArray();
  while (!argument.atEnd()) {
    int width = 0, height = 0;
    QByteArray data;
    argument.beginStructure();
    argument >> width >> height >> data;
    argument.endStructure();
    QImage image(width, height, QImage::Format_ARGB32);
    for (int i = 0; i + 3 < data.size() && i / 4 < width * height; i += 4) {
      const auto byte = [&](int k) { return static_cast<uchar>(data[i + k]); };
      image.setPixel((i / 4) % width, (i / 4) / width, qRgba(byte(1), byte(2), byte(3), byte(0)));
    }
    images << image;
  }
  argument.endArray();
  return images;
}

// The tip's title, as a panel reads ToolTip: (icon name, pixmaps, title, text).
QString TipOf(const QDBusConnection& bus, const QString& owner) {
  const QVariant tip = ItemProperty(bus, owner, u"ToolTip"_qs);
  if (!tip.canConvert<QDBusArgument>()) return QString();
  const QDBusArgument argument = tip.value<QDBusArgument>();
  QString icon, title, text;
  argument.beginStructure();
  argument >> icon;
  ReadPixmaps(argument);
  argument >> title >> text;
  argument.endStructure();
  return title;
}

// IconPixmap: each size the item offers.
QList<QImage> PixmapsOf(const QDBusConnection& bus, const QString& owner) {
  return ReadPixmaps(ItemProperty(bus, owner, u"IconPixmap"_qs).value<QDBusArgument>());
}

struct MenuItem {
  int id = 0;
  QVariantMap properties;
  QList<MenuItem> children;
};

MenuItem ReadItem(const QDBusArgument& argument) {
  MenuItem item;
  argument.beginStructure();
  argument >> item.id >> item.properties;
  argument.beginArray();
  while (!argument.atEnd()) {
    QDBusVariant child;
    argument >> child;
    item.children << ReadItem(child.variant().value<QDBusArgument>());
  }
  argument.endArray();
  argument.endStructure();
  return item;
}

// The menu's entries as com.canonical.dbusmenu lays them out: label and id, "-" for a separator.
QList<std::pair<QString, int>> MenuOf(const QDBusConnection& bus, const QString& owner, bool* enabled = nullptr) {
  const QString path = ItemProperty(bus, owner, u"Menu"_qs).value<QDBusObjectPath>().path();
  const QDBusMessage reply = Call(bus, owner, path, u"com.canonical.dbusmenu"_qs, u"GetLayout"_qs,
                                  {0, -1, QStringList()});
  QList<std::pair<QString, int>> entries;
  if (reply.arguments().size() != 2) return entries;
  const MenuItem root = ReadItem(reply.arguments()[1].value<QDBusArgument>());
  for (const MenuItem& child : root.children) {
    const bool separator = child.properties.value(u"type"_qs).toString() == u"separator";
    entries.append({separator ? u"-"_qs : child.properties.value(u"label"_qs).toString(), child.id});
    if (enabled && entries.size() == 1) *enabled = child.properties.value(u"enabled"_qs, true).toBool();
  }
  return entries;
}

void Click(const QDBusConnection& bus, const QString& owner, int id) {
  const QString path = ItemProperty(bus, owner, u"Menu"_qs).value<QDBusObjectPath>().path();
  Call(bus, owner, path, u"com.canonical.dbusmenu"_qs, u"Event"_qs,
       {id, u"clicked"_qs, QVariant::fromValue(QDBusVariant(0)), 0u});
}

int IdOf(const QList<std::pair<QString, int>>& menu, const QString& label) {
  for (const auto& [text, id] : menu)
    if (text == label) return id;
  return -1;
}

QByteArray ListLine(const testing_support::RosterServer& game, const char* name) {
  return "127.0.0.1:" + QByteArray::number(game.port()) + " local public lrs 1.24   60 [2/16] " + name + "\r\n";
}

// The program's world: display, bus, dirs.txt with a recording game.
struct TrayWorld {
  TrayWorld() {
    QDir(config.path()).mkpath(u"brisklet"_qs);
    program = config.filePath(u"jazz2.sh"_qs);
    QFile::copy(testing_support::BuildPath(RECORD_ARGS), program);
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile dirs(config.filePath(u"brisklet/dirs.txt"_qs));
    if (dirs.open(QIODevice::WriteOnly)) dirs.write("jj2.exe\n" + program.toUtf8() + " -vud\n");
    record = config.filePath(u"args"_qs);
  }
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment;
    environment.insert(u"DISPLAY"_qs, display.name);
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, bus.address);
    environment.insert(u"XDG_CONFIG_HOME"_qs, config.path());
    environment.insert(u"XDG_CONFIG_DIRS"_qs, config.filePath(u"none"_qs));
    environment.insert(u"BRISKLET_RECORD"_qs, record);
    environment.insert(u"PATH"_qs, qEnvironmentVariable("PATH"));
    environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime.path());  // as a desktop session has one
    return environment;
  }
  void Start(QProcess& brisklet, quint16 listPort, const QStringList& options,
             QProcessEnvironment environment = {}) const {
    environment.insert(Environment());
    brisklet.setProcessEnvironment(environment);
    brisklet.start(testing_support::BuildPath(BRISKLET_EXE),
                   QStringList{u"--tray"_qs, u"--list-server"_qs, QStringLiteral("127.0.0.1:%1").arg(listPort)} +
                       options);
  }
  bool ok() const { return !display.name.isEmpty() && !bus.address.isEmpty(); }

  testing_support::XServer display;
  PrivateBus bus;
  QTemporaryDir config, runtime;
  QString program, record;
};

void EndWith(QProcess& brisklet, int status) {
  EXPECT_TRUE(brisklet.waitForFinished(10000));
  EXPECT_EQ(brisklet.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(brisklet.exitCode(), status) << brisklet.readAllStandardError().toStdString();
  if (brisklet.state() != QProcess::NotRunning) brisklet.kill();
  brisklet.waitForFinished();
}

// The process that owns a name on the bus, or 0.
qint64 OwnerPid(const QDBusConnection& bus, const QString& name) {
  const QDBusMessage reply = Call(bus, u"org.freedesktop.DBus"_qs, u"/org/freedesktop/DBus"_qs,
                                  u"org.freedesktop.DBus"_qs, u"GetConnectionUnixProcessID"_qs, {name});
  return reply.arguments().isEmpty() ? 0 : reply.arguments()[0].toLongLong();
}

// Debian's xfce4-panel with its status tray alone (fixtures/xfce4-panel.xml), on the
// world's display and bus, after its settings daemon, xfconfd, which reads that file.
// Each is ended by its id; the tray's plugin process ends with the panel.
struct XfcePanel {
  explicit XfcePanel(const TrayWorld& world) {
    const QString settings = home.filePath(u"config/xfce4/xfconf/xfce-perchannel-xml"_qs);
    QDir().mkpath(settings);
    QFile::copy(testing_support::BuildPath(PANEL_CONFIG), settings + u"/xfce4-panel.xml"_qs);
    QProcessEnvironment environment = world.Environment();
    environment.insert(u"HOME"_qs, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_qs, home.filePath(u"config"_qs));
    environment.insert(u"XDG_DATA_HOME"_qs, home.filePath(u"data"_qs));
    environment.insert(u"XDG_CACHE_HOME"_qs, home.filePath(u"cache"_qs));
    // GTK's accessibility bus, virtual file systems and settings store: none here.
    environment.insert(u"NO_AT_BRIDGE"_qs, u"1"_qs);
    environment.insert(u"GIO_USE_VFS"_qs, u"local"_qs);
    environment.insert(u"GSETTINGS_BACKEND"_qs, u"memory"_qs);
    xfconfd.setProcessEnvironment(environment);
    panel.setProcessEnvironment(environment);
    panel.setProcessChannelMode(QProcess::MergedChannels);
    for (const QFileInfo& arch : QDir(u"/usr/lib"_qs).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (QFile::exists(arch.filePath() + u"/xfce4/xfconf/xfconfd"_qs))
        xfconfd.start(arch.filePath() + u"/xfce4/xfconf/xfconfd"_qs, QStringList());
    settingsBus = world.bus.Connect();
  }
  // Starts the panel once xfconfd answers; says whether both run.
  bool Start() {
    if (!xfconfd.waitForStarted(10000) ||
        !WaitUntil([&] { return settingsBus.interface()->isServiceRegistered(u"org.xfce.Xfconf"_qs).value(); }, 10000))
      return false;
    panel.start(u"xfce4-panel"_qs, {u"--disable-wm-check"_qs});
    return panel.waitForStarted(10000);
  }
  ~XfcePanel() {
    for (QProcess* process : {&panel, &xfconfd}) {
      process->terminate();
      if (!process->waitForFinished(10000)) process->kill();
      process->waitForFinished();
    }
  }
  QTemporaryDir home;
  QProcess xfconfd, panel;
  QDBusConnection settingsBus{QString()};
};

// The windows the tray starts: brisklet processes whose parent is this test, the
// tray aside, which the kernel hands to this test (a subreaper) once the tray's fork
// between them ends. Ended ones stay listed until reaped; each seen is ended and
// reaped by its id at the end.
struct TraysWindows {
  explicit TraysWindows(pid_t tray) : tray(tray) {}
  ~TraysWindows() {
    for (const pid_t pid : seen) {
      ::kill(pid, SIGTERM);
      if (!WaitUntil([pid] { return ::waitpid(pid, nullptr, WNOHANG) == pid; }, 10000)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
  }
  QList<pid_t> Now() {
    QList<pid_t> windows;
    for (const QString& entry : QDir(u"/proc"_qs).entryList(QDir::Dirs)) {
      bool number = false;
      const pid_t pid = entry.toInt(&number);
      QFile stat(u"/proc/"_qs + entry + u"/stat"_qs);
      if (!number || pid == tray || !stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray line = stat.readAll();
      const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
      const QList<QByteArray> fields = line.mid(close + 2).split(' ');  // state, parent, ...
      if (line.mid(open + 1, close - open - 1) == "brisklet" && fields.size() > 1 && fields[1].toInt() == ::getpid())
        windows << pid;
    }
    for (const pid_t pid : windows)
      if (!seen.contains(pid)) seen << pid;
    return windows;
  }
  pid_t tray;
  QList<pid_t> seen;
};

// What a panel does on a click on the icon.
void ActivateItem(const QDBusConnection& bus, const QString& owner) {
  Call(bus, owner, u"/StatusNotifierItem"_qs, u"org.kde.StatusNotifierItem"_qs, u"Activate"_qs, {0, 0});
}

}  // namespace

// The item registers; its title, tip, icon and menu follow the listings; a server's
// entry joins it as a notification's Join does, "List now" lists again, "Quit" ends
// the program with 0.
TEST(TrayProgram, APanelReadsTheCountTheTipAndTheMenu) {
  TrayWorld world;
  if (!world.ok()) GTEST_SKIP() << "no Xvfb or no dbus-daemon";
  const QDBusConnection panel = world.bus.Connect();
  FakeStatusNotifierWatcher watcher(panel);
  ASSERT_TRUE(watcher.registered);
  testing_support::RosterServer duel;
  ASSERT_TRUE(duel.ok());
  duel.Set({"|A|nn", "Bo"});
  testing_support::FakeListServer list({ListLine(duel, "|Duel & Co")});
  list.closeAfterReply = true;
  QProcess brisklet;
  world.Start(brisklet, list.port(), {u"--friend=ann"_qs, u"--no-notify"_qs});

  ASSERT_TRUE(WaitUntil([&] { return !watcher.items.isEmpty(); }, 20000)) << brisklet.readAllStandardError().toStdString();
  const QString owner = watcher.items[0].owner;
  ASSERT_TRUE(WaitUntil([&] { return TipOf(panel, owner).startsWith(u"2 playing on 1 server"); }, 20000))
      << TipOf(panel, owner).toStdString();
  EXPECT_EQ(ItemProperty(panel, owner, u"Title"_qs).toString(), u"Brisklet"_qs);
  // its level, lv; "&" a look-alike, as a panel may render the tip as rich text
  EXPECT_EQ(TipOf(panel, owner), u"2 playing on 1 server\nDuel \uFF06 Co 2/16 lv, with Ann"_qs);

  // The count at every size a panel asks for, each kept as a picture beside the build.
  const QList<QImage> pixmaps = PixmapsOf(panel, owner);
  QList<int> widths;
  for (const QImage& image : pixmaps) {
    widths << image.width();
    EXPECT_NE(image.convertToFormat(QImage::Format_ARGB32),
              icon::DrawAppIcon(image.width()).convertToFormat(QImage::Format_ARGB32))
        << "no count drawn at " << image.width();
    EXPECT_TRUE(image.save(QDir(testing_support::BuildPath(SCREENSHOT_DIR))
                               .filePath(QStringLiteral("tray-panel-%1px.png").arg(image.width()))));
  }
  for (const int px : {16, 22, 24, 32, 44, 48, 64}) EXPECT_TRUE(widths.contains(px)) << px;

  bool joinable = false;
  const QList<std::pair<QString, int>> menu = MenuOf(panel, owner, &joinable);
  QStringList labels;
  for (const auto& entry : menu) labels << entry.first;
  // The name's "&" is no shortcut, here nor in a menu of Qt's own.
  EXPECT_EQ(labels, (QStringList{u"\u2605 Duel \uFF06 Co: 2 playing, Ann"_qs, u"-"_qs, u"Open Brisklet"_qs,
                                 u"List now"_qs, u"Quit"_qs}));
  EXPECT_TRUE(joinable);

  // Join, exactly as the window's with its first settings; no shell.
  Click(panel, owner, menu[0].second);
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(world.record); }, 10000));
  QFile recorded(world.record);
  ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
  EXPECT_EQ(recorded.readAll(), QByteArray("-vud\0-spy\0-windowed\0-connect\0" "127.0.0.1\0", 39));

  // The next listing, asked for now: one player left, no friend.
  duel.Set({"Cid"});
  Click(panel, owner, IdOf(menu, u"List now"_qs));
  ASSERT_TRUE(WaitUntil([&] { return TipOf(panel, owner).startsWith(u"1 playing on 1 server"); }, 20000))
      << TipOf(panel, owner).toStdString();
  EXPECT_EQ(MenuOf(panel, owner).first().first, u"Duel \uFF06 Co: 1 playing"_qs);

  Click(panel, owner, IdOf(MenuOf(panel, owner), u"Quit"_qs));
  EndWith(brisklet, 0);
  EXPECT_TRUE(brisklet.readAllStandardError().isEmpty());
}

// Until a panel comes, one line says the icon waits; the notifications go on
// meanwhile. A panel that comes later gets the icon, and SIGTERM ends the program
// with 0.
TEST(TrayProgram, WithoutAPanelTheNotificationsGoOnAndTheIconWaits) {
  TrayWorld world;
  if (!world.ok()) GTEST_SKIP() << "no Xvfb or no dbus-daemon";
  testing_support::FakeNotificationService service(world.bus.Connect(), {u"body"_qs, u"actions"_qs});
  ASSERT_TRUE(service.registered);
  testing_support::RosterServer duel;
  ASSERT_TRUE(duel.ok());
  duel.Set({"Ann", "Bo"});
  testing_support::FakeListServer list({ListLine(duel, "Duel")});
  list.closeAfterReply = true;
  QProcess brisklet;
  world.Start(brisklet, list.port(), {});
  ASSERT_TRUE(WaitUntil([&] { return !service.calls.isEmpty(); }, 20000)) << brisklet.readAllStandardError().toStdString();
  EXPECT_EQ(service.calls[0].summary, u"Duel 2/16 (LRS)"_qs);

  FakeStatusNotifierWatcher watcher(world.bus.Connect());
  ASSERT_TRUE(watcher.registered);
  ASSERT_TRUE(WaitUntil([&] { return !watcher.items.isEmpty(); }, 10000)) << brisklet.readAllStandardError().toStdString();
  EXPECT_EQ(watcher.items[0].owner.isEmpty(), false);
  // The listing before the panel came shows at once, not a listing (30 s) later.
  EXPECT_TRUE(TipOf(world.bus.Connect(), watcher.items[0].owner).startsWith(u"2 playing on 1 server"))
      << TipOf(world.bus.Connect(), watcher.items[0].owner).toStdString();
  ASSERT_TRUE(brisklet.processId() > 0 && ::kill(static_cast<pid_t>(brisklet.processId()), SIGTERM) == 0);
  EndWith(brisklet, 0);
  EXPECT_EQ(brisklet.readAllStandardError(),
            "brisklet: no panel shows status icons yet; the icon waits for one, and notifications go on\n");
}

// As a login starts them, the tray before the panel: Debian's xfce4-panel, started
// after it, lists its item within seconds.
TEST(TrayProgram, XfcePanelStartedAfterTheTrayShowsItsIcon) {
  TrayWorld world;
  if (!world.ok()) GTEST_SKIP() << "no Xvfb or no dbus-daemon";
  testing_support::FakeListServer list({});
  // Under the sanitizers, no leak check at its exit: Qt 6.4 loses 181 bytes of what
  // it builds from a real watcher's introspection when it makes the first status
  // icon (QDBusInterface in QGenericUnixTheme::createPlatformSystemTrayIcon), as it
  // did before the icon waited; the tests on the fake watcher check this program's own.
  QProcessEnvironment sanitizers;
  sanitizers.insert(u"ASAN_OPTIONS"_qs, u"detect_leaks=0"_qs);
  QProcess brisklet;
  world.Start(brisklet, list.port(), {u"--no-notify"_qs}, sanitizers);
  QByteArray errors;
  ASSERT_TRUE(WaitUntil([&] {
    errors += brisklet.readAllStandardError();
    return errors.contains('\n');
  }, 20000));
  EXPECT_EQ(errors, "brisklet: no panel shows status icons yet; the icon waits for one, and notifications go on\n");
  XfcePanel xfce(world);
  ASSERT_TRUE(xfce.Start()) << "xfce4-panel and xfconfd (xfconf) are needed; tools/brisklet.sh test installs them";

  const QDBusConnection bus = world.bus.Connect();
  QStringList items;
  const bool listed = WaitUntil([&] {
    items = Call(bus, u"org.kde.StatusNotifierWatcher"_qs, u"/StatusNotifierWatcher"_qs,
                 u"org.freedesktop.DBus.Properties"_qs, u"Get"_qs,
                 {u"org.kde.StatusNotifierWatcher"_qs, u"RegisteredStatusNotifierItems"_qs})
                .arguments()
                .value(0)
                .value<QDBusVariant>()
                .variant()
                .toStringList();
    return !items.isEmpty();
  }, 15000);
  ASSERT_TRUE(listed) << xfce.panel.readAll().toStdString() << brisklet.readAllStandardError().toStdString();
  ASSERT_EQ(items.size(), 1) << items.join(u' ').toStdString();
  // Listed as its unique name and path: the name is the tray's.
  const QString owner = items[0].section(u'/', 0, 0);
  EXPECT_EQ(OwnerPid(bus, owner), brisklet.processId()) << items[0].toStdString();
  EXPECT_EQ(ItemProperty(bus, owner, u"Title"_qs).toString(), u"Brisklet"_qs);
  ASSERT_TRUE(brisklet.processId() > 0 && ::kill(static_cast<pid_t>(brisklet.processId()), SIGTERM) == 0);
  EndWith(brisklet, 0);
}

// Three activations (clicks, or calls from anyone on the bus) before the window is
// up give one window, which lists at once what the tray lists; one more while it
// runs brings that one forward and starts none.
TEST(TrayProgram, OpeningTheWindowGivesOneWindowListingAtOnce) {
  TrayWorld world;
  if (!world.ok()) GTEST_SKIP() << "no Xvfb or no dbus-daemon";
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const QDBusConnection panel = world.bus.Connect();
  FakeStatusNotifierWatcher watcher(panel);
  ASSERT_TRUE(watcher.registered);
  testing_support::RosterServer duel;
  ASSERT_TRUE(duel.ok());
  duel.Set({"Ann"});
  testing_support::FakeListServer list({ListLine(duel, "Duel")});
  list.closeAfterReply = true;
  QProcess brisklet;
  world.Start(brisklet, list.port(), {u"--no-notify"_qs});
  ASSERT_TRUE(WaitUntil([&] { return !watcher.items.isEmpty(); }, 20000)) << brisklet.readAllStandardError().toStdString();
  const QString owner = watcher.items[0].owner;
  ASSERT_TRUE(WaitUntil([&] { return list.connections == 1 && TipOf(panel, owner).startsWith(u"1 playing"); }, 20000));

  TraysWindows started(static_cast<pid_t>(brisklet.processId()));
  for (int i = 0; i < 3; ++i) ActivateItem(panel, owner);
  const QString window = u"io.github.brisklet.Brisklet"_qs;
  const bool up = WaitUntil([&] { return panel.interface()->isServiceRegistered(window).value(); }, 20000);
  ASSERT_TRUE(up) << started.Now().size() << " windows; " << brisklet.readAllStandardError().toStdString();
  // The window's own List, pressed at once: the list server's second connection.
  EXPECT_TRUE(WaitUntil([&] { return list.connections == 2; }, 10000)) << list.connections;
  ActivateItem(panel, owner);
  // Anyone may ask it to come forward; nothing else.
  const QDBusMessage forward = Call(panel, window, u"/io/github/brisklet/Brisklet"_qs,
                                    u"org.freedesktop.Application"_qs, u"Activate"_qs, {QVariantMap()});
  EXPECT_EQ(forward.type(), QDBusMessage::ReplyMessage) << forward.errorMessage().toStdString();
  WaitUntil([] { return false; }, 1000);  // time for any other window to start
  const QList<pid_t> windows = started.Now();
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(OwnerPid(panel, window), windows[0]);
  EXPECT_EQ(list.connections, 2);

  Click(panel, owner, IdOf(MenuOf(panel, owner), u"Quit"_qs));
  EndWith(brisklet, 0);
}
