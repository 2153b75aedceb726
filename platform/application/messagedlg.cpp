#include "messagedlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

void CentreOnScreen(QMessageBox& box) {
    box.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
}

int RunBox(QMessageBox::Icon icon, const QString& caption, const QString& message) {
    QMessageBox box(icon, caption, message, QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    CentreOnScreen(box);
    box.exec();
    return mrOk;
}

}  // namespace

int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    Q_UNUSED(type);
    Q_UNUSED(buttons);
    Q_UNUSED(helpContext);
    return RunBox(QMessageBox::Information, QStringLiteral("Information"), message);
}

void ShowExceptionBox(const QString& message) {
    RunBox(QMessageBox::Critical, QApplication::applicationDisplayName(), message);
}
