// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/frmabout.h"

#include "help/apptitle.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QString VersionLine(int major, int minor, int revision)
{
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(major).arg(minor).arg(revision);
}

namespace {

// One line of the etched separator.
QFrame *separatorLine(const QString &name, const QColor &color, int width, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFixedHeight(width);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

} // namespace

FrmAbout::FrmAbout(Dialogs &dialogs, const VersionRecord &record, ProgramStarter starter, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_starter(std::move(starter))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(ApplicationTitle + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    QIcon programIcon = QApplication::windowIcon();
    if (programIcon.isNull()) programIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    icon->setPixmap(programIcon.pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    icon->setFixedWidth(48);

    auto *title = new QLabel(record.ProductName, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *version = new QLabel(VersionLine(record.Major, record.Minor, record.Revision), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *description = new QLabel(record.FileDescription, this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    auto *user = new QLabel(QStringLiteral("User：") + record.CompanyName, this);
    user->setObjectName(QStringLiteral("lblUsername"));
    auto *copyright = new QLabel(QStringLiteral("著作権：") + record.LegalCopyright, this);
    copyright->setObjectName(QStringLiteral("lblCopyright"));
    auto *licence = new QLabel(QStringLiteral("ライセンス：") + record.Licence, this);
    licence->setObjectName(QStringLiteral("lblLicense"));

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(description);
    texts->addSpacing(8);
    texts->addWidget(licence);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);

    // The etched separator: a grey line along a white one.
    auto *etched = new QVBoxLayout;
    etched->setSpacing(0);
    etched->addWidget(separatorLine(QStringLiteral("Line1(1)"), QColor(128, 128, 128), 1, this));
    etched->addWidget(separatorLine(QStringLiteral("Line1(0)"), QColor(255, 255, 255), 2, this));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *sysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setAutoDefault(false);
    connect(sysInfo, &QPushButton::clicked, this, &FrmAbout::startSystemInformation);

    auto *bottom = new QGridLayout;
    bottom->addWidget(user, 0, 0);
    bottom->addWidget(ok, 0, 1);
    bottom->addWidget(copyright, 1, 0);
    bottom->addWidget(sysInfo, 1, 1);
    bottom->setColumnStretch(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(etched);
    layout->addLayout(bottom);

    ok->setMinimumWidth(sysInfo->sizeHint().width());
    // The layout's own hint may be narrower than the box's minimum.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
    ok->setFocus();
}

void FrmAbout::startSystemInformation()
{
    for (const QString &tool : SystemInformationTools()) {
        const QString program = m_starter.findExecutable(tool);
        if (program.isEmpty()) continue;
        if (m_starter.startDetached(program, {})) return;
        break;
    }
    m_dialogs.message(this, QMessageBox::NoIcon, ApplicationTitle,
                      QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), QMessageBox::Ok);
}

void RunAbout(Dialogs &dialogs, QWidget *parent)
{
    FrmAbout box(dialogs, ProgramVersion, SystemProgramStarter(), parent);
    box.exec();
}
