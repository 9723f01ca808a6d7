// hytrace-cli list: the printed result list of a selection file, every list page a page of one PDF.
#pragma once

#include <QStringList>

int RunList(const QStringList &args);
