// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/messagedlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/application/focusreturn.h"

namespace {

// Qt places a dialog over its parent when it is shown; the message belongs in the middle of
// the screen, once its final size is known.
class CentreOnScreen : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The box settles its size in its own show handling, after this filter sees the event.
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
            auto* box = static_cast<QWidget*>(watched);
            if (QScreen* screen = box->screen()) {
                QRect frame = box->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                box->move(frame.topLeft());
            }
        }
        return false;
    }
};

int RunBox(QMessageBox::Icon icon, const QString& caption, const QString& message) {
    QMessageBox box(icon, caption, message, QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    CentreOnScreen centre;
    box.installEventFilter(&centre);
    const FocusReturn focusReturn;
    box.exec();
    return mrOk;
}

}  // namespace

int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    Q_UNUSED(buttons);
    Q_UNUSED(helpContext);
    if (type == TMsgDlgType::mtWarning) {
        return RunBox(QMessageBox::Warning, QStringLiteral("Warning"), message);
    }
    return RunBox(QMessageBox::Information, QStringLiteral("Information"), message);
}

void ShowExceptionBox(const QString& message) {
    RunBox(QMessageBox::Critical, QApplication::applicationName(), message);
}

void ShowWarningBox(const QString& message) {
    RunBox(QMessageBox::Warning, QApplication::applicationName(), message);
}
