// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/BriskletWindow.h"

#include "details/Edition.h"
#include "details/GameMode.h"
#include "details/HostGuess.h"
#include "details/ServerLine.h"
#include "game/GameQuery.h"
#include "icon/AppIcon.h"
#include "launch/GamePaths.h"
#include "net/NameLookups.h"
#include "net/AddressValue.h"
#include "net/Sockets.h"
#include "record/ServerRecord.h"
#include "window/FieldLabel.h"
#include "window/HotSpot.h"
#include "window/MessageLine.h"
#include "window/PingField.h"
#include "window/ServerList.h"
#include "window/TitleStrip.h"
#include "window/WindowLayout.h"

#include <QCheckBox>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <cstdio>

namespace window {
namespace {

// The address the field shows, for the game's queries; none where it shows no address.
QHostAddress GameAddress(const QString& shown) {
  // The number is taken in host byte order, as QHostAddress expects. Text that is no IPv4 address
  // gives a null address, which StartPing tests for before asking the game.
  const std::optional<quint32> address = net::Ipv4Of(shown);
  return address ? QHostAddress(*address) : QHostAddress();
}

}  // namespace

BriskletWindow::BriskletWindow(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(WithDefaults(std::move(services))),
      lookups_(new net::NameLookups(services_.resolver, this)),
      Winsock1(services_.listConnection.get()),
      Pinger(new QTimer(this)),
      connectimer(new QTimer(this)) {
  FieldLabel::InstallAccessibility();
  setObjectName(QStringLiteral("Brisklet"));
  setWindowTitle(QStringLiteral("Brisklet"));
  setWindowIcon(icon::AppIcon());
  setFont(ControlFont());
  setFixedSize(kWindowWidthTwips / kTwipsPerPixel, kWindowHeightTwips / kTwipsPerPixel);
  CreateControls();
  [[maybe_unused]] const QStringList unplaced = PlaceControls(this);
  Q_ASSERT_X(unplaced.isEmpty(), "BriskletWindow", "a name in the layout table has no control");
  Label9->SetMarkSpots({Label11->geometry().translated(-Label9->pos()), Label12->geometry().translated(-Label9->pos())});
  SetInitialValues();
  ConnectHandlers();
  Form_Load();
}

BriskletWindow::~BriskletWindow() = default;

// The values are given by position, so their order has to follow HiddenState's members.
BriskletWindow::HiddenState BriskletWindow::Hidden() const {
  return {List1.Items(), List1.ListIndex(), Reader, Text2, Slots, ListServers, PathsFile};
}

// With the window as receiver or context, Qt drops these connections when it is destroyed, even if
// a service lives on. The answers to lookups, echoes and game queries come back through here, and
// their handlers compare a ticket or selection number before showing anything.
void BriskletWindow::ConnectHandlers() {
  connect(Command2, &QPushButton::clicked, this, &BriskletWindow::Command2_Click);
  connect(connectimer, &QTimer::timeout, this, &BriskletWindow::connectimer_Timer);
  connect(Winsock1, &serverlist::ListConnection::DataArrival, this, &BriskletWindow::Winsock1_DataArrival);
  connect(Winsock1, &serverlist::ListConnection::Connected, this, &BriskletWindow::Winsock1_Connect);
  connect(Winsock1, &serverlist::ListConnection::ConnectionFailed, this, &BriskletWindow::Winsock1_Error);
  connect(Winsock1, &serverlist::ListConnection::ReplyEnded, this, &BriskletWindow::Winsock1_Close);
  connect(services_.messageOfTheDay.get(), &serverlist::MessageOfTheDay::Answered, this,
          &BriskletWindow::ShowMessageOfTheDay);
  connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &BriskletWindow::Command2_Click);
  // Enter on a server, or a double click, joins it, as the Join button would.
  connect(List2, &ServerList::JoinRequested, this, [this] {
    // The list can be used while Join is disabled, so the shortcut has to respect the button's
    // state itself.
    if (Command1->isEnabled()) Command1_Click();
  });
  // A selection by mouse or keyboard; taking the focus alone selects nothing.
  connect(List2->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // The signal also tells of a selection being dropped; without the check, List2_Click would run
    // with no server chosen.
    if (!List2->selectedItems().isEmpty()) List2_Click();
  });
  connect(Pinger, &QTimer::timeout, this, &BriskletWindow::Pinger_Timer);
  connect(Command1, &QPushButton::clicked, this, &BriskletWindow::Command1_Click);
  connect(DragDrop, &HotSpot::MouseDown, this, &BriskletWindow::DragDrop_MouseDown);
  connect(Label11, &HotSpot::Click, this, &BriskletWindow::Label11_Click);
  connect(Label12, &HotSpot::Click, this, &BriskletWindow::Label12_Click);
  connect(lookups_, &net::NameLookups::Finished, this, &BriskletWindow::ShowLookups);
  connect(services_.echo.get(), &net::Echo::Finished, this, &BriskletWindow::ShowEcho);
  connect(services_.gameQuery.get(), &game::GameQuery::PingFinished, this, &BriskletWindow::ShowGamePing);
  connect(services_.gameQuery.get(), &game::GameQuery::StatusFinished, this, &BriskletWindow::ShowStatus);
}

void BriskletWindow::Form_Load() {
  const launch::PathsFileRead read = launch::ReadGamePaths(services_.pathsFiles);
  PathsFile = read.fileName;
  pathsFileFailure_ = read.failure;
  Reader = read.paths.reader;
  for (const QString& item : read.paths.items) Combo1->addItem(item);
  // Adding items selects the first; the edit field keeps its text until a selection.
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(launch::kGamePathCaption);
}

// Starts a fresh list, whether from the button, F5 or connectimer. The servers on screen are left
// alone and can still be chosen until the first kept arrival rebuilds the list, so a failed
// connection does not empty it.
void BriskletWindow::Command2_Click() {
  Winsock1->Close();
  Text2.clear();  // a new connection's reply starts from nothing
  Command2->setToolTip(QString());
  // The message goes with the list it came with: the next may come from another server.
  services_.messageOfTheDay->Cancel();
  ++messageTicket_;  // an answer still on its way is for the old list
  MessageOfTheDay->SetMessage(QString(), QString());
  setCursor(Qt::BusyCursor);  // until a list server takes the connection or none does
  Winsock1->Connect(ListServers);
}

void BriskletWindow::Winsock1_Connect() {
  unsetCursor();
  // Remembered now because the host is needed after the reply has ended: for asking its message of
  // the day and for naming the sender in the tip.
  listedBy_ = Winsock1->ConnectedServer();
}

// The list is whole: its server's message of the day follows.
void BriskletWindow::Winsock1_Close() { services_.messageOfTheDay->Ask(++messageTicket_, listedBy_.host); }

// A list server with no message, or none to be had, shows nothing.
void BriskletWindow::ShowMessageOfTheDay(quint64 ticket, const QString& message) {
  // If the reply's end asked with ticket 5 and List is pressed before the answer, the ticket
  // becomes 6 and answer 5 is dropped; the next list then asks with 7.
  if (ticket != messageTicket_) return;
  MessageOfTheDay->SetMessage(message, QStringLiteral("Message of the day from %1").arg(listedBy_.host));
}

void BriskletWindow::Winsock1_Error(const QList<serverlist::ListFailure>& failures) {
  unsetCursor();
  Command2->setToolTip(PlainToolTip(QStringLiteral("List server: %1").arg(text::ErrorStrings(failures).join(u'\n'))));
  // The tip waits for the mouse; a terminal or a log keeps the reasons too.
  for (const serverlist::ListFailure& failure : failures)
    std::fputs(serverlist::FailureLine(failure).toLocal8Bit().constData(), stderr);
}

void BriskletWindow::connectimer_Timer() { Command2_Click(); }

void BriskletWindow::Winsock1_DataArrival(qint64 /*bytesTotal*/) {
  // A reply can arrive in several pieces, broken anywhere, even within a line. Slots and lists are
  // therefore made again from the text gathered in Text2, not from the new piece.
  if (!serverlist::KeepArrival(Text2, Winsock1->GetData())) return;
  serverlist::FillSlots(Text2, Slots);
  BuildLists();
}

void BriskletWindow::BuildLists() {
  const serverlist::ServerEntries entries = serverlist::BuildEntries(Slots.texts);
  List1.Clear();
  List2->clear();
  for (qsizetype i = 0; i < entries.lines.size(); ++i) {
    List1.AddItem(entries.lines[i]);
    List2->addItem(ListedName(entries.names[i], record::ReadServerRecord(entries.lines[i])));
  }
  sCount->setText(serverlist::ServerCountText(List2->count()));
  List2->setEnabled(true);
  emit ListBuilt();
}

void BriskletWindow::List2_Click() {
  for (QLabel* field : {HSt, SUp, VRe}) field->setText(details::kNoValue);
  List1.SetListIndex(List2->currentRow());
  const QString addressPart = ShowServerLine(List1.Text());
  PCo->SetTip(QString());  // until this server's roster comes

  const bool showsAddress = details::ShowsAddress(IPa->text());
  lookups_->Start({++selection_, showsAddress ? std::optional(IPa->text()) : std::nullopt, addressPart});

  if (!net::SocketsStartup()) {
    services_.showMessage(this, QMessageBox::NoIcon, net::kSocketsStartupFailedText);
  } else {
    StartPing(game::GameQuery::Ask::PingAndStatus);
    Pinger->start(services_.pingIntervalMs);
  }

  if (const auto item = details::GamePathItemFor(VRe->text())) SelectGamePath(*item);
  // The host name and the host guess follow in ShowLookups.
}

QString BriskletWindow::ShowServerLine(const QString& line) {
  const LineOnPanel on = ShowLine(line, Panel());
  gamePort_ = on.server.port;
  ShowPanel(on.shown);
  return on.addressPart;
}

PanelCaptions BriskletWindow::Panel() const {
  return {Label15->text(), SNa->text(), PCo->text(), VRe->text(), GTy->text(), SUp->text(), IPa->text(),
          Command1->isEnabled()};
}

void BriskletWindow::ShowPanel(const PanelCaptions& shown) {
  const std::pair<QLabel*, const QString&> captions[] = {{Label15, shown.Label15}, {SNa, shown.SNa}, {PCo, shown.PCo},
                                                         {VRe, shown.VRe},         {GTy, shown.GTy}, {SUp, shown.SUp},
                                                         {IPa, shown.IPa}};
  for (const auto& [label, caption] : captions) label->setText(caption);
  GTy->SetTip(details::GameModeWholeName(GTy->text()));  // "LRS" is read as its whole name
  Command1->setEnabled(shown.joinEnabled);
}

void BriskletWindow::SelectGamePath(int index) {
  // The paths file may hold fewer paths than there are versions: with two items, position 2
  // changes nothing. A valid position replaces any path the player had typed.
  if (index < Combo1->count()) Combo1->setCurrentIndex(index);
}

void BriskletWindow::ShowLookups(const net::LookupResult& result) {
  // Names can take long to resolve; an answer for an earlier selection would put another server's
  // host beside this one's address.
  if (result.selection != selection_) return;
  if (result.shownAddressName) HOs->setText(*result.shownAddressName);
  if (const auto guess = details::GuessHost(result.addressPartName)) HSt->setText(*guess);
  emit DetailsResolved();
}

// The game's ping and the echo go out together, to whatever IPa shows.
void BriskletWindow::StartPing(game::GameQuery::Ask ask) {
  // The ticket is carried over the reset: after round 7 everything else starts empty and the round
  // is 8, so late answers to 7 no longer match. This is done before anything is sent, so that an
  // answer finds its round ready.
  const quint64 ticket = ping_.ticket + 1;
  ping_ = PingRound{};
  ping_.ticket = ticket;
  // A new selection's ticket, even where its game is not asked: an older
  // selection's status must not land on this one.
  if (ask == game::GameQuery::Ask::PingAndStatus) statusTicket_ = ping_.ticket;
  services_.echo->PingHost(ping_.ticket, IPa->text());
  const QHostAddress address = GameAddress(IPa->text());
  // Without an address or a port the echo is the round's one question, and ping_.port stays empty,
  // which is how PingFieldFor learns that no game was asked.
  if (address.isNull() || !gamePort_) return;
  ping_.port = gamePort_;
  services_.gameQuery->Query(ping_.ticket, address, *gamePort_, ask);
}

void BriskletWindow::Pinger_Timer() {
  // A slow echo can outlast the interval. This tick is then skipped, as a new round would change
  // the ticket and throw that echo's answer away.
  if (services_.echo->InFlight()) return;  // one echo at a time
  // Fails quietly, unlike List2_Click: a message here would come back at every tick.
  if (!net::SocketsStartup()) return;
  StartPing(game::GameQuery::Ask::Ping);
}

void BriskletWindow::ShowEcho(quint64 ticket, const net::EchoReply& reply) {
  if (ticket != ping_.ticket) return;
  ping_.echo = reply;
  ShowPing();
  if (!net::SocketsCleanup()) services_.showMessage(this, QMessageBox::Warning, net::kSocketsCleanupFailedText);
}

void BriskletWindow::ShowGamePing(quint64 ticket, const game::PingResult& result) {
  if (ticket != ping_.ticket) return;
  ping_.game = result;
  ShowPing();
}

// Called after either answer, in whichever order they come. PingFieldFor gives nothing while it
// cannot decide yet, and the field then keeps its text. Once something is shown, the flag keeps
// the other answer from replacing it, so PingShown comes at most once a round.
void BriskletWindow::ShowPing() {
  if (ping_.shown) return;
  const auto shown = PingFieldFor(ping_.port, ping_.game, ping_.echo);
  if (!shown) return;
  ping_.shown = true;
  PIn->setText(shown->text);
  PIn->SetTip(shown->tip);
  emit PingShown();
}

// The tip is what the selection's status says of its players, and nothing where it
// names none, whatever the tip held before.
void BriskletWindow::ShowStatus(quint64 ticket, const std::optional<game::Status>& status) {
  // Compared with its own ticket, not ping_.ticket: if the selection was round 8 and the timer has
  // since begun round 9, the status for 8 is still wanted, while the pings for 8 are not.
  if (ticket != statusTicket_) return;
  PCo->SetTip(status && status->roster ? RosterTip(*status->roster) : QString());
}

void BriskletWindow::Command1_Click() {
  const auto command = launch::JoinCommand(SNa->text(), Combo1->currentText(), spy->isChecked(), full->isChecked(),
                                           IPa->text());
  if (!command) return;
  // Told the same, whether the start fails at once or later, as the manager's job ends.
  const QString failure = launch::LaunchFailureText(
      *command, PathsFile.isEmpty() && !pathsFileFailure_.failed() ? services_.pathsFiles : QStringList(),
      pathsFileFailure_);
  const auto failed = [window = QPointer<BriskletWindow>(this), failure] {
    if (window) window->services_.showMessage(window, QMessageBox::Warning, failure);
  };
  if (!services_.startGame(*command, failed)) failed();
}

// The window is frameless and has no title bar to drag, so a press on the hot spot hands the move
// to the platform. The handle exists by then, since a window must be on screen to be pressed.
void BriskletWindow::DragDrop_MouseDown(Qt::MouseButton /*button*/) { services_.startSystemMove(windowHandle()); }

void BriskletWindow::Label11_Click() { showMinimized(); }

// Ends the program through the service instead of closing the window, so whoever supplies
// endProgram decides what happens.
void BriskletWindow::Label12_Click() { services_.endProgram(); }

}  // namespace window
