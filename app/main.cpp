// SPDX-License-Identifier: GPL-3.0-or-later
// hytrace: the simple permeability test (recovery method) evaluation program.
#include "hytraceapp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    HytraceApp hytrace;
    hytrace.startUp();
    return app.exec();
}
