// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/settings/cupstestqueue.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

QString CupsTestQueueMissing()
{
    http_t *http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return QStringLiteral("no CUPS server answers at %1:%2")
            .arg(QString::fromUtf8(cupsServer()))
            .arg(ippPort());
    httpClose(http);
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, TestQueue.toUtf8().constData(), nullptr);
    if (!dest)
        return QStringLiteral("the CUPS server has no queue %1 (scripts/test-printer.sh adds it)")
            .arg(TestQueue);
    cupsFreeDests(1, dest);
    return {};
}

namespace {
void readJobAttributes(CupsJob &job)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(job.id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) return;
    if (ipp_attribute_t *a = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
        job.copies = ippGetInteger(a, 0);
    if (ipp_attribute_t *a = ippFindAttribute(response, "media", IPP_TAG_ZERO))
        job.media = QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(response);
}
} // namespace

QList<CupsJob> JobsOf(const QString &queue)
{
    QList<CupsJob> list;
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i) {
        CupsJob job;
        job.id = jobs[i].id;
        job.title = QString::fromUtf8(jobs[i].title);
        job.completed = jobs[i].state == IPP_JSTATE_COMPLETED;
        readJobAttributes(job);
        list.append(job);
    }
    cupsFreeJobs(n, jobs);
    return list;
}

QStringList CupsPdfOutputFolders()
{
    QStringList folders;
    const passwd *pw = getpwuid(getuid());
    const QString home = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(conf.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1String("Out ")) || t.startsWith(QLatin1String("Out\t"))) {
                QString dir = t.mid(4).trimmed();
                dir.replace(QLatin1String("${HOME}"), home);
                dir.replace(QLatin1String("${USER}"), QString::fromUtf8(cupsUser()));
                folders << dir;
            }
        }
    }
    if (folders.isEmpty())
        folders << QStringLiteral("/var/spool/cups-pdf/%1").arg(QString::fromUtf8(cupsUser()));
    folders << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    return folders;
}

QString CupsPdfFileOfJob(int jobId)
{
    const QRegularExpression name(QStringLiteral("job_%1\\.pdf$").arg(jobId));
    for (const QString &folder : CupsPdfOutputFolders()) {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QString &f : files)
            if (name.match(f).hasMatch()) return QDir(folder).filePath(f);
    }
    return {};
}
