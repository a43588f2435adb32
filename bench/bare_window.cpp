// The reference for start-up and memory: a bare Qt Widgets window of aligno's size, with a menu
// bar of four entries and nothing else, timed by the same probe.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* client = new QWidget(&window);
    // Aligno's client area and status bar together.
    client->setFixedSize(365, 495);
    window.setCentralWidget(client);
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    bar->addAction(QStringLiteral("NOUVELLE PARTIE"));
    auto* contexte = new QMenu(QStringLiteral("CONTEXTE"), &window);
    contexte->addAction(QStringLiteral("MONOPOSTE"));
    bar->addMenu(contexte);
    auto* options = new QMenu(QStringLiteral("OPTIONS"), &window);
    options->addAction(QStringLiteral("Les VERTS commencent"));
    bar->addMenu(options);
    bar->addAction(QStringLiteral("QUITTER"));
    aligno::bench::FirstPaintProbe probe(window);
    window.show();
    return QApplication::exec();
}
