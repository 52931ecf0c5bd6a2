// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameQuery.h"
#include "launch/UserFile.h"
#include "serverlist/ListBuilding.h"
#include "window/HiddenList.h"
#include "window/ServerPanel.h"
#include "window/Services.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace net {
class NameLookups;
struct LookupResult;
}  // namespace net

namespace window {

class FieldLabel;
class HotSpot;
class MessageLine;
class ServerList;
class TitleStrip;

// The one window. Its controls hold all that one handler leaves for the next;
// the handlers are named after their control and event. Everything is reached
// through the controls, found by their objectName. The names are the form's own
// and stay: the objectNames are part of what the window promises, and the tests
// find controls and handlers by them. What each one is:
//
//   Name                   What it is
//   ---------------------  ---------------------------------------------------------
//   Shape1                 the outline along the window's edge
//   Label9                 the title strip's text; its two marks stand over Label11
//                          and Label12
//   DragDrop               hot spot on the title strip: a press moves the window
//   Label11, Label12       hot spots at the strip's right end: minimise, close
//   Frame3                 frame "Serverlist Window", around List2
//   Frame2                 frame "Overall Information": sCount, MessageOfTheDay
//   Frame1                 frame "Server Information": the detail rows below
//   List2                  the server names shown, colour bars dropped; a selection
//                          reads that server
//   List1                  hidden: each shown name's whole server line, same index
//   sCount                 "Servers Up: n"
//   MessageOfTheDay        the list server's message of the day (an addition to the form)
//   Label15                server name, as List2 shows it (caption Label5)
//   SNa                    access text, "public " or "private" (Label4); one ending
//                          in "e" disables Join
//   PCo                    player count          (Label2); its tip: who is playing
//   VRe                    version, "VUD" for 1.24 (Label1); chooses the game path
//   GTy                    game type: Battle, Race, LRS, ... (Label6); a short form's
//                          tip is its whole name
//   SUp                    uptime                (Label8)
//   IPa                    address, or "restricted" for a private server (Label3)
//   HOs                    host name of IPa      (Label10)
//   PIn                    ping time             (Label7)
//   HSt                    most probable host, guessed from the host name (Label13)
//   Combo1                 game path: items from dirs.txt, 0 for 1.21 and 1.23, 1 for VUD
//   Command1               the Join button
//   Command2               the List button (F5 too)
//   spy, full              check boxes "spy" and "fullscreen" for the game's options
//   Pinger                 timer: pings IPa again every 2 s after a selection
//   connectimer            timer that would reconnect; no one starts it, so it never fires
//   Winsock1               the connection to the list server
//   Reader                 hidden: dirs.txt's lines, joined by CR LF
//   Text2                  hidden: the list server's reply received so far
//   Slots                  hidden Text3..Text7, Text9..Text14: the first eleven
//                          lines of the reply; Text8 the scratch slot
//
//   Handler                Runs when
//   ---------------------  ---------------------------------------------------------
//   Form_Load              the window is made: reads dirs.txt into Reader and Combo1
//   Command2_Click         List is pressed: connects Winsock1 afresh
//   connectimer_Timer      connectimer fires (never): as Command2_Click
//   Winsock1_Connect       a list server took the connection
//   Winsock1_DataArrival   part of the reply came: the slots filled, List1/List2 rebuilt
//   Winsock1_Close         the reply ended: its list server's message is asked for
//   Winsock1_Error         no list server answered: the reasons go to List's tip
//                          and to standard error
//   List2_Click            a server is selected: details, lookups, ping, game path
//   Pinger_Timer           Pinger fires: the next ping of IPa
//   Command1_Click         Join is pressed: starts the game connected to IPa when
//                          SNa reads exactly "public "
//   DragDrop_MouseDown     a button goes down on DragDrop: the system moves the window
//   Label11_Click          Label11 is clicked: minimises
//   Label12_Click          Label12 is clicked: ends the program
class BriskletWindow : public QWidget {
  Q_OBJECT

 public:
  explicit BriskletWindow(Services services = {}, QWidget* parent = nullptr);
  ~BriskletWindow() override;
  BriskletWindow(const BriskletWindow&) = delete;
  BriskletWindow& operator=(const BriskletWindow&) = delete;

  // The controls that are never shown, as they stand; for tests to read.
  struct HiddenState {
    QStringList List1;
    int List1Index = -1;
    QString Reader;
    QString Text2;
    serverlist::LineSlots Slots;
    QList<serverlist::ListServer> listServers;
    QString pathsFile;  // the dirs.txt that was read, empty when none was
  };
  HiddenState Hidden() const;

 signals:
  // The list was rebuilt from the reply so far.
  void ListBuilt();
  // A selection's host name and host guess are shown.
  void DetailsResolved();
  // A ping's outcome (the game's or the echo's) is shown in the ping field.
  void PingShown();

 private slots:
  void Form_Load();
  void Command2_Click();
  void connectimer_Timer();
  void Winsock1_DataArrival(qint64 bytesTotal);
  void Winsock1_Connect();
  void Winsock1_Error(const QList<serverlist::ListFailure>& failures);
  void Winsock1_Close();
  void List2_Click();
  void Pinger_Timer();
  void Command1_Click();
  void DragDrop_MouseDown(Qt::MouseButton button);
  void Label11_Click();
  void Label12_Click();

 private:
  void CreateControls();
  void CreateDetailFields(QWidget* frame);
  void SetInitialValues();
  void ConnectHandlers();
  void BuildLists();
  // Reads the selected line into the detail fields; returns its address part.
  QString ShowServerLine(const QString& line);
  // The detail fields' captions as they stand, and written back.
  PanelCaptions Panel() const;
  void ShowPanel(const PanelCaptions& shown);
  void ShowLookups(const net::LookupResult& result);
  void StartPing(game::GameQuery::Ask ask);
  void ShowEcho(quint64 ticket, const net::EchoReply& reply);
  void ShowGamePing(quint64 ticket, const game::PingResult& result);
  void ShowPing();
  void ShowStatus(quint64 ticket, const std::optional<game::Status>& status);
  void ShowMessageOfTheDay(quint64 ticket, const QString& message);
  void SelectGamePath(int index);
  QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption);

  Services services_;
  net::NameLookups* lookups_ = nullptr;
  quint64 selection_ = 0;   // the newest selection; older lookup results are dropped
  // The newest ping: the game's and the echo go out together with one ticket, and
  // the field waits for the game's. Older answers are dropped.
  struct PingRound {
    quint64 ticket = 0;
    std::optional<quint16> port;  // the game port asked; none when the game is not asked
    std::optional<game::PingResult> game;
    std::optional<net::EchoReply> echo;
    bool shown = false;
  };
  PingRound ping_;
  std::optional<quint16> gamePort_;  // the selected line's
  quint64 statusTicket_ = 0;         // the selection's status query; older answers are dropped
  serverlist::ListServer listedBy_;  // the list server that took the newest connection
  quint64 messageTicket_ = 0;        // the newest list's message of the day; older answers are dropped

  // Controls that are never shown.
  HiddenList List1{{QStringLiteral("Hey"), QStringLiteral("Hi"), QStringLiteral("Sup"), QStringLiteral("G'dawg?")}};
  QString Reader;
  QString Text2;
  serverlist::LineSlots Slots;  // Text3..Text7, Text9..Text14, and Text8 as the scratch slot
  QList<serverlist::ListServer> ListServers;  // Winsock1's settings
  QString PathsFile;
  launch::UserFileFailure pathsFileFailure_;  // why the dirs.txt found could not be read, for a failed Join
  serverlist::ListConnection* Winsock1 = nullptr;  // owned by services_
  QTimer* Pinger = nullptr;
  QTimer* connectimer = nullptr;

  ServerList* List2 = nullptr;
  QLabel* sCount = nullptr;
  MessageLine* MessageOfTheDay = nullptr;  // the list server's, under the count
  FieldLabel *Label15 = nullptr, *SNa = nullptr, *PCo = nullptr, *VRe = nullptr, *GTy = nullptr, *SUp = nullptr;
  FieldLabel *IPa = nullptr, *HOs = nullptr, *PIn = nullptr, *HSt = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr;
  QCheckBox *spy = nullptr, *full = nullptr;
  TitleStrip* Label9 = nullptr;
  HotSpot *DragDrop = nullptr, *Label11 = nullptr, *Label12 = nullptr;
};

}  // namespace window
