// hytrace: the simple permeability test (recovery method) evaluation program.
#include "appicon.h"
#include "appsetup.h"
#include "drawingsurface.h"
#include "hytraceapp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hytrace"));
    QApplication::setDesktopFileName(QStringLiteral("hytrace"));
    QApplication::setWindowIcon(AppIcon());
    InstallFontSubstitutions();
    InstallQtTranslation(app);
    HytraceApp hytrace;
    hytrace.startUp();
    return app.exec();
}
