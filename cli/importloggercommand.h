// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace-cli import-logger: fills the recovery readings of a test file from a water-level logger's
// file, as the import dialog does, and writes the test as "HYT002".
#pragma once

#include <QStringList>

int RunImportLogger(const QStringList &args);
