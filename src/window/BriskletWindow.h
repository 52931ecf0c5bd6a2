// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/GameQuery.h"
#include "serverlist/ListBuilding.h"
#include "window/HiddenList.h"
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

// The one window. Its controls hold all that one handler leaves for the next;
// the handlers are named after their control and event. Everything is reached
// through the controls, found by their objectName.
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
  void Winsock1_Error(const QStringList& reasons);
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
  void ShowLookups(const net::LookupResult& result);
  void StartPing(game::GameQuery::Ask ask);
  void ShowEcho(quint64 ticket, net::EchoReply reply);
  void ShowGamePing(quint64 ticket, game::PingResult result);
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
  HotSpot *DragDrop = nullptr, *Label11 = nullptr, *Label12 = nullptr;
};

}  // namespace window
