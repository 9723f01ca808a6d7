// hytrace: the simple permeability test (recovery method) evaluation program.
#include "hytest.h"
#include "hytraceapp.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    HytraceApp hytrace;
    hytrace.startUp();
    const QStringList args = QApplication::arguments();
    if (Platform::OpensFileOfCommandLine() && args.size() > 1) hytrace.mainWindow().openTestFile(args.at(1));
    return app.exec();
}
