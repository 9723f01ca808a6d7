// hytrace: the simple permeability test (recovery method) evaluation program.
#include "appsetup.h"
#include "hytraceapp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hytrace"));
    InstallFontSubstitutions();
    InstallQtTranslation(app);
    HytraceApp hytrace;
    hytrace.startUp();
    return app.exec();
}
