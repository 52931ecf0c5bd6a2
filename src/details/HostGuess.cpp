// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "details/HostGuess.h"

#include "text/TextRules.h"

namespace details {

// Made-up providers and nicknames: the table only has to have the right shape.
const std::array<HostGuessRow, 26> kHostGuessTable = {{
    {u"carrotlink", u"Quillstorm"},
    {u"hopwire.net", u"Bramblejack"},
    {u"burrowtel.de", u"Mossy Paw"},
    {u"lagoonnet.fr", u"Tuftbyte"},
    {u"clovercom.nl", u"Velvet Ears"},
    {u"thistleweb.se", u"Dustbunny"},
    {u"meadowisp.com", u"Old Hopper"},
    {u"warrenlan.org", u"Pip or Rusk"},
    {u"fernspeed.it", u"Kestrel"},
    {u"twigcable.be", u"Nutmeg"},
    {u"pebblenet.ch", u"Lanternfox"},
    {u"acorn-dsl.at", u"Sable or Wren"},
    {u"bouldr24.pl", u"Gravelord"},
    {u"pool.zephyrnet.dk", u"Frostwhisker"},
    {u"dyn.marshlink.fi", u"Ember Tail"},
    {u"cust.quarrytel.no", u"Hollowstep"},
    {u"adsl.saltmoor.ie", u"Cinder"},
    {u"north.heathcom.uk", u"Tumbleweed"},
    {u"gw.rivulet.co", u"Brisk Bolt"},
    {u"home.ashgrove.pt", u"Jigsaw, Moth or Pike"},
    {u"res.cobblenet.es", u"Whirligig"},
    {u"east.glenwire.cz", u"Starling"},
    {u"dial.mistral-net.hu", u"Marten or Vole"},
    {u"h77.fallowcom.lt", u"Ravelin"},
    {u"a12.b.dunecable.lv", u"Gadfly"},
    {u"x.west.ridgecom.ee", u"Corvid"},
}};

std::optional<QString> GuessHost(QStringView hostName) {
  for (const HostGuessRow& row : kHostGuessTable) {
    // Only the first occurrence counts, and it must not start the name.
    if (text::InStr(hostName, row.fragment) > 1) return QString::fromUtf16(row.guess);
  }
  return std::nullopt;
}

}  // namespace details
