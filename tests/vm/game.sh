#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brisklet developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game, as the machine's player has it in dirs.txt: writes its arguments, its
# process and its control group into the player's home, then plays on.
{
  echo "args: $*"
  echo "pid: $$"
  echo "cgroup: $(cat /proc/self/cgroup)"
} > "$HOME/joined.part"
mv "$HOME/joined.part" "$HOME/joined"
exec sleep 600
