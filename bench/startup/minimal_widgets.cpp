// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt Widgets program with the kinds of controls the main window has: a tool button,
// a combo box and a text field in one window. The start-up benchmark measures the real program
// against it.
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(new QToolButton(&window));
    layout->addWidget(new QComboBox(&window));
    layout->addWidget(new QTextEdit(&window));
    window.show();
    return application.exec();
}
