// The floor for the start-up benchmark: a Qt Widgets program with one window and one label.
#include "ShownAndIdle.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(800, 552);
    const QLabel label("Target IP", &window);
    window.show();
    SignalWhenShownAndIdle(window);
    return QApplication::exec();
}
