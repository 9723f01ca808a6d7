// SPDX-License-Identifier: GPL-3.0-or-later
// The CUPS server and the cups-pdf queue the printer tests print on, and what they can see of a job.
#pragma once

#include <QString>
#include <QStringList>

inline const QString TestQueue = QStringLiteral("HytraceTestPDF");

// Empty when a CUPS server answers and has the test queue; otherwise why not.
QString CupsTestQueueMissing();

// Skips the test when the server or the queue is missing; in CI (CI=true) that is a failure.
#define REQUIRE_CUPS_TEST_QUEUE()                                                                            \
    do {                                                                                                     \
        const QString missing_ = CupsTestQueueMissing();                                                     \
        if (!missing_.isEmpty()) {                                                                           \
            if (qEnvironmentVariable("CI") == QLatin1String("true")) QFAIL(qPrintable(missing_));            \
            QSKIP(qPrintable(missing_));                                                                     \
        }                                                                                                    \
    } while (false)

struct CupsJob
{
    int id = 0;
    QString title;
    bool completed = false;
    int copies = 0;
    QString media;
};

// The jobs of the queue, finished ones too.
QList<CupsJob> JobsOf(const QString &queue);

// The folders where cups-pdf puts the files of this user's jobs.
QStringList CupsPdfOutputFolders();
// The PDF file cups-pdf made of the job, or empty when there is none (yet).
QString CupsPdfFileOfJob(int jobId);
