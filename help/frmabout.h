// The about box: the product name, the version and the texts of the version record, and a button that
// starts the platform's system information tool.
#pragma once

#include "versionrecord.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

// "ﾊﾞｰｼﾞｮﾝ " + major.minor.revision, the revision with four digits.
QString VersionLine(int major, int minor, int revision);

// The system information tools looked up on PATH, in this order.
const QStringList &SystemInformationTools();

// How the box reaches the platform; tests answer these in advance.
struct AboutPlatform
{
    std::function<QString(const QString &name)> findExecutable;                    // "" when not found
    std::function<bool(const QString &program, const QStringList &args)> startDetached; // no shell
    std::function<void(QWidget *parent, const QString &title, const QString &text)> message; // OK only
};

// Looks up with QStandardPaths, starts with QProcess, shows a QMessageBox.
AboutPlatform SystemAboutPlatform();

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(const VersionRecord &record = ProgramVersion, AboutPlatform platform = SystemAboutPlatform(),
                      QWidget *parent = nullptr);

    // The system information button: starts the first tool found, otherwise says it cannot.
    void startSystemInformation();

private:
    AboutPlatform platform_;
};

// Shows the about box modally.
void ShowAbout(QWidget *parent);
