// SPDX-License-Identifier: GPL-3.0-or-later
// The jobs of the CUPS test queue that a test printed under its own document title.
#pragma once

#include "tests/settings/cupstestqueue.h"

#include <QFile>
#include <QTest>

inline QList<int> TestQueueJobsTitled(const QString &title)
{
    QList<int> ids;
    for (const CupsJob &j : JobsOf(TestQueue))
        if (j.title == title) ids << j.id;
    return ids;
}

// Waits for the given number of jobs with the title, then for the files cups-pdf makes of them, and
// removes those files.
#define EXPECT_TEST_QUEUE_JOBS(title, count)                                                                 \
    do {                                                                                                     \
        QTRY_COMPARE_WITH_TIMEOUT(TestQueueJobsTitled(title).size(), qsizetype(count), 30000);               \
        for (int id_ : TestQueueJobsTitled(title)) {                                                         \
            QString pdf_;                                                                                    \
            QTRY_VERIFY_WITH_TIMEOUT(!(pdf_ = CupsPdfFileOfJob(id_)).isEmpty(), 60000);                      \
            QFile::remove(pdf_);                                                                             \
        }                                                                                                    \
    } while (false)
