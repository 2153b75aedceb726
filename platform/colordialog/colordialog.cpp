// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/colordialog.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <cstddef>
#include <memory>

#include "platform/application/focusreturn.h"
#include "platform/application/qcolorconversion.h"
#include "platform/application/screenfit.h"
#include "platform/colordialog/colordialogwindow.h"

namespace {

// Windows can only be made by a widget application, on its own thread, while it runs.
bool CanShowWindows() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread() && !QCoreApplication::closingDown();
}

// The custom colour slots in another colour type: set slots converted, empty ones left empty.
template <typename To, typename From, typename Convert>
To ConvertSlots(const From& from, Convert convert) {
    To to;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i]) {
            to[i] = convert(*from[i]);
        }
    }
    return to;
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
    // Also when it grows by the part for defining custom colours.
    platform::KeepOnScreen(window.get());

    window->SetCustomColors(
        ConvertSlots<ColorDialogWindow::CustomColorSlots>(customColors_, ColorToQColor));
    window->SetCurrentColor(ColorToQColor(color_));

    const int result = window->exec();
    if (!alive) {
        window.release();  // deleted with its parent during the dialog's own loop
        return std::nullopt;
    }
    if (result != QDialog::Accepted) {
        return std::nullopt;
    }
    return Picked{QColorToColor(window->CurrentColor()),
                  ConvertSlots<TCustomColors>(window->CustomColors(), QColorToColor)};
}
