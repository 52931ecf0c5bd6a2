// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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

class HotSpot;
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
  // An echo's outcome is shown in the ping field.
  void PingShown();

 private slots:
  void Form_Load();
  void Command2_Click();
  void connectimer_Timer();
  void Winsock1_DataArrival(qint64 bytesTotal);
  void Winsock1_Connect();
  void Winsock1_Error(const QStringList& reasons);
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
  void ShowEcho(quint64 ticket, net::EchoReply reply);
  void StartEcho();
  void SelectGamePath(int index);
  QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption);

  Services services_;
  net::NameLookups* lookups_ = nullptr;
  quint64 selection_ = 0;   // the newest selection; older lookup results are dropped
  quint64 echoTicket_ = 0;  // the newest echo; older replies are dropped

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
  QLabel *Label15 = nullptr, *SNa = nullptr, *PCo = nullptr, *VRe = nullptr, *GTy = nullptr, *SUp = nullptr;
  QLabel *IPa = nullptr, *HOs = nullptr, *PIn = nullptr, *HSt = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr;
  QCheckBox *spy = nullptr, *full = nullptr;
  HotSpot *DragDrop = nullptr, *Label11 = nullptr, *Label12 = nullptr;
};

}  // namespace window
