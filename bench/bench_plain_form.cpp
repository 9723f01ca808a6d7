// SPDX-License-Identifier: GPL-3.0-or-later
// A second yardstick for the start-up: a plain Qt main window holding as many widgets of each kind as
// hytrace's main window (83 entry boxes, 42 labels, 32 check boxes, 4 option buttons, 3 frames, 3
// buttons, a notes box, 4 menus with 12 entries, a toolbar of 8 buttons), in the same faces, with
// Japanese texts, laid out in plain grids and without any of the program's own code. It ends once it
// has been painted. What hytrace costs beyond it is the program's own; what it costs beyond the bare
// window is what these widgets cost in Qt.
#include "bench/firstpaint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));
    QMainWindow window;

    const QStringList menus{QStringLiteral("ファイル(&F)"), QStringLiteral("印刷(&P)"),
                            QStringLiteral("オプション(&O)"), QStringLiteral("ヘルプ(&H)")};
    QPixmap blank(16, 16);
    blank.fill(Qt::gray);
    QToolBar *toolbar = window.addToolBar(QStringLiteral("toolbar"));
    for (int m = 0; m < 4; ++m) {
        QMenu *menu = window.menuBar()->addMenu(menus[m]);
        for (int e = 0; e < 3; ++e) {
            QAction *action = menu->addAction(QStringLiteral("項目%1(&%2)").arg(e + 1).arg(e + 1));
            if (m < 2 || (m == 2 && e < 2)) toolbar->addAction(QIcon(blank), action->text());
        }
    }

    auto *central = new QWidget;
    auto *page = new QVBoxLayout(central);
    auto *heading = new QGridLayout;
    page->addLayout(heading);
    for (int i = 0; i < 10; ++i) {
        heading->addWidget(new QLabel(QStringLiteral("試験前水位(&%1)").arg(i)), i / 5, (i % 5) * 2);
        auto *box = new QLineEdit;
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        heading->addWidget(box, i / 5, (i % 5) * 2 + 1);
    }
    for (int i = 0; i < 4; ++i)
        heading->addWidget(new QRadioButton(QStringLiteral("揚水試験(&%1)").arg(i)), 2, i);
    heading->addWidget(new QCheckBox(QStringLiteral("解析不能(&X)")), 2, 4);
    heading->addWidget(new QCheckBox(QStringLiteral("ΔS'をグラフ内に収める(&A)")), 2, 5);

    auto *body = new QGridLayout;
    page->addLayout(body);
    auto *rates = new QGroupBox(QStringLiteral("揚（注）水量(&Q)"));
    auto *rateGrid = new QGridLayout(rates);
    for (int i = 0; i < 8; ++i) {
        rateGrid->addWidget(new QLabel(QStringLiteral("　～")), i, 0);
        for (int c = 1; c <= 2; ++c) {
            auto *box = new QLineEdit;
            box->setFixedWidth(84);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rateGrid->addWidget(box, i, c);
        }
    }
    body->addWidget(rates, 0, 0);
    auto *notes = new QPlainTextEdit(QStringLiteral("特記事項"));
    notes->setFont(QFont(QStringLiteral("IPAGothic"), 9));
    body->addWidget(notes, 1, 0);
    auto *recovery = new QGroupBox(QStringLiteral("回復水位(&W)"));
    auto *recGrid = new QGridLayout(recovery);
    for (int i = 0; i < 30; ++i) {
        recGrid->addWidget(new QLabel(QString::number(i + 1)), i % 10, (i / 10) * 4);
        for (int c = 1; c <= 2; ++c) {
            auto *box = new QLineEdit;
            box->setFixedWidth(84);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            recGrid->addWidget(box, i % 10, (i / 10) * 4 + c);
        }
        recGrid->addWidget(new QCheckBox, i % 10, (i / 10) * 4 + 3);
    }
    recGrid->addWidget(new QLabel(QStringLiteral("（↑解析に使用しないとき ON）")), 10, 0, 1, 12);
    for (int i = 0; i < 3; ++i)
        recGrid->addWidget(new QPushButton(QStringLiteral("規定時間(&%1)").arg(i)), 11, i * 4, 1, 2);
    body->addWidget(recovery, 0, 1, 2, 1);
    auto *method = new QGroupBox(QStringLiteral("計算法"));
    new QVBoxLayout(method);
    page->addWidget(method);
    page->addWidget(new QLabel(QStringLiteral("Hytrace 簡易揚水試験解析")));
    window.setCentralWidget(central);

    EndOnFirstPaint end(window);
    window.show();
    return app.exec();
}
