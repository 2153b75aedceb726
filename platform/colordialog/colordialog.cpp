// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/colordialog.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <memory>

#include "platform/application/focusreturn.h"
#include "platform/application/qcolorconversion.h"
#include "platform/colordialog/colordialogwindow.h"

namespace {

// Windows can only be made by a widget application, on its own thread, while it runs.
bool CanShowWindows() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread() && !QCoreApplication::closingDown();
}

}  // namespace

TColorDialog::TColorDialog(QWidget* parent) : QObject(parent) {}

bool TColorDialog::Execute() {
    if (executing_ || !CanShowWindows()) {
        return false;
    }
    const QPointer<TColorDialog> self(this);
    executing_ = true;
    std::optional<Picked> picked;
    {
        const FocusReturn focusReturn;
        try {
            picked = RunWindow();
        } catch (...) {
            // A dialog that could not be made or shown is one the user never confirmed.
        }
    }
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
