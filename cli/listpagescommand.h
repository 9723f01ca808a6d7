// SPDX-License-Identifier: GPL-3.0-or-later
// The printed result list as one PDF: every list page a page of the file, drawn as on the printer.
#pragma once

#include "liststate.h"

#include <QString>
#include <cstdint>

// False with the reason in error when the file cannot be written. pages: the pages written.
bool WriteListPagesPdf(const QString &path, const ListState &list, int16_t perMetreRate,
                       const QString &ownerLine, int *pages, QString *error);
