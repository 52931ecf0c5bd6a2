// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's controls made and given their first values; the handlers that
// run on them are in BriskletWindow.cpp.
#include "window/BriskletWindow.h"

#include "details/ServerLine.h"
#include "launch/GamePaths.h"
#include "net/NameLookups.h"
#include "window/FieldLabel.h"
#include "window/HotSpot.h"
#include "window/MessageLine.h"
#include "window/ServerList.h"
#include "window/TitleStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace window {
namespace {

// Builds the window's widgets, stacks them, sets the keyboard order and writes the texts they
// start with. CreateControls makes the frames and what stands in them, and hands the detail frame
// to CreateDetailFields for its rows of caption and value. SetInitialValues writes into those
// widgets through the member pointers, so it has to run after CreateControls. The widgets are made
// with a parent, which deletes them with itself.
const QString kTitle = QStringLiteral(
    "Brisklet v" BRISKLET_VERSION_TEXT " for Jazz Jackrabbit 2 and Jazz Jackrabbit 2: The Secret Files"
    "                                   *     *");

// The title doubles as the accessible name, so the frame is announced by the words it shows.
QGroupBox* AddFrame(QWidget* parent, const char* name, const QString& title) {
  auto* frame = new QGroupBox(title, parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setAccessibleName(title);
  return frame;
}

}  // namespace

// QLabel by default guesses whether its text is markup; PlainText turns the guess off for the
// caption and for any text set later.
QLabel* BriskletWindow::AddLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // text hangs from the top, as the layout was drawn
  return label;
}

void BriskletWindow::CreateControls() {
  auto* shape = new QFrame(this);
  shape->setObjectName(QStringLiteral("Shape1"));
  shape->setFrameStyle(QFrame::Box | QFrame::Plain);
  // The frame is only drawn: clicks on it pass to what lies beneath instead of stopping here.
  shape->setAttribute(Qt::WA_TransparentForMouseEvents);

  // The title ends in two asterisks, which TitleStrip draws over the spots given to SetMarkSpots.
  // Until spots are set it draws neither, as it paints no more marks than it has spots.
  Label9 = new TitleStrip(kTitle, this);
  Label9->setObjectName(QStringLiteral("Label9"));
  Label9->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label9->setAutoFillBackground(true);
  DragDrop = new HotSpot(this);
  DragDrop->setObjectName(QStringLiteral("DragDrop"));
  Label11 = new HotSpot(this);
  Label11->setObjectName(QStringLiteral("Label11"));
  Label11->setAccessibleName(QStringLiteral("Minimise"));
  Label12 = new HotSpot(this);
  Label12->setObjectName(QStringLiteral("Label12"));
  Label12->setAccessibleName(QStringLiteral("Close"));

  QGroupBox* serverList = AddFrame(this, "Frame3", QStringLiteral("Serverlist Window"));
  List2 = new ServerList(serverList);
  List2->setObjectName(QStringLiteral("List2"));
  List2->setAccessibleName(serverList->title());
  QGroupBox* overall = AddFrame(this, "Frame2", QStringLiteral("Overall Information"));
  sCount = AddLabel(overall, "sCount", QString());
  // Announcements reach every player here, under the count, without moving a
  // control: a tip alone would wait for the mouse, and a screen reader reads it.
  MessageOfTheDay = new MessageLine(overall);
  MessageOfTheDay->setObjectName(QStringLiteral("MessageOfTheDay"));

  CreateDetailFields(AddFrame(this, "Frame1", QStringLiteral("Server Information")));

  Command2 = new QPushButton(QStringLiteral("List"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  // By default an editable combo box adds the typed text to its items when Enter is pressed;
  // NoInsert leaves the items as the program set them.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setCompleter(nullptr);  // the text is what the player typed, never a guess
  Combo1->setAccessibleName(launch::kGamePathCaption);
  Combo1->setAccessibleDescription(launch::kGamePathCaption);  // on Linux its name is its text
  spy = new QCheckBox(QStringLiteral("spy"), this);
  spy->setObjectName(QStringLiteral("spy"));
  full = new QCheckBox(QStringLiteral("fullscreen"), this);
  full->setObjectName(QStringLiteral("full"));
  Command1 = new QPushButton(QStringLiteral("Join"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  // The casts give the braced list one element type, which the loop needs to deduce it.
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(Command1), static_cast<QAbstractButton*>(Command2),
                             static_cast<QAbstractButton*>(spy), static_cast<QAbstractButton*>(full)})
    b->setAccessibleName(b->text());

  // The hot spots lie over the title text; the frames over the strip's lower part.
  DragDrop->raise();
  Label11->raise();
  Label12->raise();
  // Raised last, so a frame lies above a hot spot where the two overlap and gets the mouse there.
  // Only direct children are taken, as stacking order counts among siblings.
  for (QGroupBox* frame : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) frame->raise();

  // Each call puts its second widget right after its first, so the pairs form one chain and must
  // stay in this order: Join, List, path, server list, spy, fullscreen.
  setTabOrder(Command1, Command2);
  setTabOrder(Command2, Combo1);
  setTabOrder(Combo1, List2);
  setTabOrder(List2, spy);
  setTabOrder(spy, full);
  Command1->setFocus();
}

void BriskletWindow::CreateDetailFields(QWidget* frame) {
  // Makes both labels of a row and returns only the value, the one whose text changes; the caption
  // can be found later by its object name. SetCaption ties the two together for a screen reader,
  // which would otherwise meet a bare value.
  const auto row = [&](const char* captionName, const QString& caption, const char* valueName) {
    AddLabel(frame, captionName, caption);
    auto* value = new FieldLabel(frame);
    value->setObjectName(QString::fromLatin1(valueName));
    value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    value->SetCaption(caption);
    return value;
  };
  Label15 = row("Label5", QStringLiteral("Server Name:"), "Label15");
  SNa = row("Label4", QStringLiteral("Private / Public:"), "SNa");
  PCo = row("Label2", QStringLiteral("PlayerCount:"), "PCo");
  VRe = row("Label1", QStringLiteral("Version:"), "VRe");
  GTy = row("Label6", QStringLiteral("Game Type:"), "GTy");
  SUp = row("Label8", QStringLiteral("Server Uptime:"), "SUp");
  IPa = row("Label3", QStringLiteral("IP Address:"), "IPa");
  HOs = row("Label10", QStringLiteral("Host:"), "HOs");
  PIn = row("Label7", QStringLiteral("Ping:"), "PIn");
  HSt = row("Label13", QStringLiteral("Most Probable Host:"), "HSt");
}

void BriskletWindow::SetInitialValues() {
  // A heading stands in the list as an ordinary item, and the list is disabled so that it can't be
  // selected or joined like a server.
  List2->addItem(QStringLiteral("Server Lists"));
  List2->setEnabled(false);
  sCount->setText(serverlist::ServerCountText(0));
  // The same placeholder that FreshPanel gives, so the fields it covers look alike at the start
  // and after a reset. HOs, PIn and HSt are not among PanelCaptions and get theirs here.
  for (QLabel* field : {Label15, SNa, PCo, VRe, GTy, SUp, IPa, HOs, PIn, HSt}) field->setText(details::kNoValue);
  // Changes only the edit line; the items of the combo box stay as they are.
  Combo1->setEditText(launch::kGamePathCaption);
  spy->setChecked(true);
  full->setChecked(true);
  // The fill comes first because it writes every slot; clearing slot 0 before it would be undone.
  Slots.texts.fill(QStringLiteral("IP Address"));
  Slots.texts[0].clear();
  Slots.scratch = QStringLiteral("IP Address");
  // Winsock1, lookups_, Pinger and connectimer are only named here, not made, so they must exist
  // before this runs.
  Winsock1->setObjectName(QStringLiteral("Winsock1"));
  ListServers = services_.listServers;
  lookups_->setObjectName(QStringLiteral("NameLookups"));
  Pinger->setObjectName(QStringLiteral("Pinger"));
  connectimer->setObjectName(QStringLiteral("connectimer"));
}

}  // namespace window
