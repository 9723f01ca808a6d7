// hytrace-cli list and comment: the result list and the comment text of a selection file, the same
// bytes the result list window writes for the same selection and options.
#pragma once

#include <QStringList>

int RunList(const QStringList &args);
int RunComment(const QStringList &args);
