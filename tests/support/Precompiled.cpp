// SPDX-FileCopyrightText: 2026 The Brisklet developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The translation unit that builds the tests' precompiled headers; it defines nothing.
