// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides that Qt's own texts (the standard context menus of text boxes, Qt's own dialogs) follow
// the user's language; the program's own captions and texts are fixed in its forms and boxes and
// never go through a translator.

#include <QLocale>
#include <QTranslator>

// Installs Qt's translation of its own texts for the locale's languages (qtbase_ko.qm for
// Korean, from Qt's translations folder) and returns it, owned by the application; nullptr when
// Qt has none for them, as for the C locale. Call it before the first window is made: a button
// box made later translates its standard buttons again when a translator comes or goes.
QTranslator* InstallQtTranslation(const QLocale& locale = QLocale::system());
