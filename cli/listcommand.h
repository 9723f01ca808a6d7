// hytrace-cli list and comment: the result list and the comment text of a selection file, the same
// bytes the result list window writes for the same selection and options.
#pragma once

#include <QStringList>

int RunList(const QStringList &args);
// Whether RunList with these arguments draws the printed list's pages (an output named ".pdf"), for
// which it needs a GUI application.
bool ListDrawsPages(const QStringList &args);
int RunComment(const QStringList &args);
