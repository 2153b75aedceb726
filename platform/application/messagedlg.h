// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the look and buttons of the program's message boxes; their texts are left to the callers.

#include <QString>

// The one type of box the program asks MessageDlg for: the help button's notice.
enum class TMsgDlgType { mtInformation };
enum TModalResult { mrOk = 1 };

// A modal message box centred on the screen, with the caption ("Information") and icon of its
// type and one OK button; Enter, Escape and the button close it, so it always gives mrOk.
int MessageDlg(const QString& message, TMsgDlgType type);

// The box for an exception that escaped an event handler: stop icon, one OK button, the
// application's title as caption.
void ShowExceptionBox(const QString& message);
// The box for a warning of the program's own, such as a command that cannot take what it was
// given: warning icon, one OK button, the application's title as caption, as the exception box.
void ShowWarningBox(const QString& message);
// The box for a notice of the program's own: information icon, one OK button, the application's
// title as caption.
void ShowInformationBox(const QString& message);
// The box that asks before something is replaced or deleted: question icon, the buttons "예(&Y)"
// and "아니요(&N)", the application's title as caption; Y or N (with Alt or without, as in Qt's
// message boxes) answers at once. "아니요" is the default and Escape's answer, so that nothing
// goes by an Enter pressed too soon or meant for the window before; true for "예".
bool AskYesNo(const QString& message);
