// hytrace: the simple permeability test (recovery method) evaluation program.
#include "appicon.h"
#include "appsetup.h"
#include "drawingsurface.h"
#include "hytraceapp.h"

#include <QApplication>
#include <QFont>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hytrace"));
    QApplication::setDesktopFileName(QStringLiteral("hytrace"));
    QApplication::setWindowIcon(AppIcon());
    InstallFontSubstitutions();
    // One Japanese face for every window, so digits and Latin letters among Japanese texts match them.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));
    InstallQtTranslation(app);
    HytraceApp hytrace;
    hytrace.startUp();
    return app.exec();
}
