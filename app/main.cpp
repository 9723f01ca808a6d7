// hytrace: the simple permeability test (recovery method) evaluation program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hytrace"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("簡易揚水試験 - 新規データ"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
