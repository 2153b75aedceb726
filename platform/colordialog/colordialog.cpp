#include "colordialog.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <memory>

#include "colordialogwindow.h"
#include "colors.h"

namespace {

// Windows can only be made by a widget application, on its own thread, while it runs.
bool CanShowWindows() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread() && !QCoreApplication::closingDown();
}

// The window that was active before the dialog gets the keyboard back where it was, also on
// desktops that do not hand the activation back to a closed dialog's parent by themselves.
void RestoreActivation(const QPointer<QWidget>& window, const QPointer<QWidget>& focus) {
    if (!window || !window->isVisible()) {
        return;
    }
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
    }
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled() &&
        QApplication::focusWidget() != focus) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

}  // namespace

TColorDialog::TColorDialog(QWidget* parent) : QObject(parent) {}

bool TColorDialog::Execute() {
    if (executing_ || !CanShowWindows()) {
        return false;
    }
    const QPointer<TColorDialog> self(this);
    const QPointer<QWidget> previousWindow = QApplication::activeWindow();
    const QPointer<QWidget> previousFocus = QApplication::focusWidget();
    executing_ = true;
    std::optional<Picked> picked;
    try {
        picked = RunWindow();
    } catch (...) {
        // A dialog that could not be made or shown is one the user never confirmed.
    }
    RestoreActivation(previousWindow, previousFocus);
    if (!self) {
        return false;  // the owner went away while the dialog was open
    }
    executing_ = false;
    if (!picked) {
        return false;
    }
    color_ = picked->color;
    customColors_ = picked->customColors;
    return true;
}

std::optional<TColorDialog::Picked> TColorDialog::RunWindow() {
    // Without an owner the dialog still opens over the program's active window.
    auto* owner = qobject_cast<QWidget*>(parent());
    auto window =
        std::make_unique<ColorDialogWindow>(owner ? owner->window() : QApplication::activeWindow());
    const QPointer<ColorDialogWindow> alive(window.get());

    ColorDialogWindow::CustomColors handed;
    for (int i = 0; i < kCustomColorCount; ++i) {
        const auto& color = customColors_[static_cast<std::size_t>(i)];
        if (color) {
            handed[static_cast<std::size_t>(i)] = ColorToQColor(*color);
        }
    }
    window->setCustomColors(handed);
    window->setCurrentColor(ColorToQColor(color_));

    const int result = window->exec();
    if (!alive) {
        window.release();  // deleted with its parent during the dialog's own loop
        return std::nullopt;
    }
    if (result != QDialog::Accepted) {
        return std::nullopt;
    }
    Picked picked{QColorToColor(window->currentColor()), {}};
    const ColorDialogWindow::CustomColors chosen = window->customColors();
    for (int i = 0; i < kCustomColorCount; ++i) {
        const auto& color = chosen[static_cast<std::size_t>(i)];
        if (color) {
            picked.customColors[static_cast<std::size_t>(i)] = QColorToColor(*color);
        }
    }
    return picked;
}
