// SPDX-License-Identifier: GPL-3.0-or-later
// The printed result list as one PDF: every list page a page of the file, drawn as on the printer; and
// the depth profile pages the same way, or one of them as an image.
#pragma once

#include "list/depthprofile.h"
#include "list/liststate.h"

#include <QString>
#include <vector>

// False with the reason in error when the file cannot be written. pages: the pages written.
bool WriteListPagesPdf(const QString &path, const ListState &list, bool perMetre, const QString &ownerLine,
                       int *pages, QString *error);

// The depth profiles, a page a borehole, into a PDF; into a PNG at 150 dpi when the name ends in
// ".png" (the page of the first profile). False with the reason in error when the file cannot be
// written; an earlier file of the name then stays as it was.
bool WriteDepthProfiles(const QString &path, const std::vector<BoreholeProfile> &profiles,
                        const QString &ownerLine, QString *error);
