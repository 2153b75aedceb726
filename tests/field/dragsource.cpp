// SPDX-License-Identifier: GPL-3.0-or-later
// The other program in tests of drops from elsewhere: drags text from its own window to a point
// of the screen, with a move proposed, and prints how the drag ended: "move", "copy" or "none".
// A program that ends a move deletes the text it dragged.
//
// Arguments: the text, and the point's x and y on the screen.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fputs("usage: drag_source TEXT X Y\n", stderr);
        return 2;
    }
    QWidget window;
    window.setGeometry(420, 400, 100, 50);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 3;
    }
    QWindow* handle = window.windowHandle();
    const QPoint target = handle->mapFromGlobal(QPoint(std::atoi(argv[2]), std::atoi(argv[3])));

    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 10));
    auto* drag = new QDrag(&window);
    auto* data = new QMimeData;
    data->setText(QString::fromLocal8Bit(argv[1]));
    drag->setMimeData(data);
    // The drag runs its own event loop: the pointer moves over the target and is released there,
    // each step after the target has had time to answer the one before.
    QTimer::singleShot(200, handle, [=] { QTest::mouseMove(handle, target - QPoint(4, 0)); });
    QTimer::singleShot(600, handle, [=] { QTest::mouseMove(handle, target); });
    QTimer::singleShot(1000, handle,
                       [=] { QTest::mouseRelease(handle, Qt::LeftButton, {}, target); });
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    std::puts(action == Qt::MoveAction ? "move" : action == Qt::CopyAction ? "copy" : "none");
    std::fflush(stdout);
    // The target reads the dragged data after the drop: it is served a while longer.
    QTimer::singleShot(2000, &application, &QApplication::quit);
    return application.exec();
}
