// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHBoxLayout>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <string>

#include "platform/field/bytepositions.h"
#include "platform/field/richedit.h"
#include "platform/menu/popupmenu.h"
#include "tests/support/shownexceptions.h"

// A window laid out like the program's: another control to hold the focus, the field with the
// settings of the form description, and its context menu, created after the field as the form
// creates it, with the copy item, a separator and the background colour item.
class FieldWindow : public QWidget {
  public:
    FieldWindow() {
        auto* layout = new QHBoxLayout(this);
        other = new QLineEdit(this);
        field = new TRichEdit(this);
        field->setObjectName(QStringLiteral("RichEdit"));
        field->setFixedSize(336, 22);
        field->setProperty("Color", 5723991);
        field->setProperty("FontName", QStringLiteral("굴림체"));
        field->setProperty("FontHeight", -12);
        field->setProperty("FontBold", true);
        field->setProperty("FontColor", -16777208);
        field->setProperty("HideSelection", false);
        field->setProperty("MaxLength", 256);
        field->setProperty("WordWrap", false);
        field->setProperty("ImeName", QStringLiteral("Microsoft Office IME 2007"));
        field->setProperty("PopupMenu", QStringLiteral("PopupMenu"));
        layout->addWidget(other);
        layout->addWidget(field);

        menu = new TPopupMenu(this);
        menu->setObjectName(QStringLiteral("PopupMenu"));
        menu->setProperty("AutoHotkeys", false);
        menu->setProperty("AutoLineReduction", false);
        copyItem = new TMenuItem(menu);
        copyItem->setObjectName(QStringLiteral("N1"));
        copyItem->setProperty("Caption", QStringLiteral("복사"));
        copyItem->setProperty("ShortCut", 16451);
        separator = new TMenuItem(menu);
        separator->setObjectName(QStringLiteral("N2"));
        separator->setProperty("Caption", QStringLiteral("-"));
        colorItem = new TMenuItem(menu);
        colorItem->setObjectName(QStringLiteral("N3"));
        colorItem->setProperty("Caption", QStringLiteral("바탕색 변경"));
        colorItem->setProperty("ShortCut", 16450);
    }

    QLineEdit* other;
    TRichEdit* field;
    TPopupMenu* menu;
    TMenuItem* copyItem;
    TMenuItem* separator;
    TMenuItem* colorItem;
};

// Shows the window and puts the focus into the field.
inline bool ShowWithFocusInField(FieldWindow& window) {
    window.show();
    window.activateWindow();  // an X server without a window manager activates nothing itself
    if (!QTest::qWaitForWindowActive(&window)) {
        return false;
    }
    window.field->setFocus();
    return QTest::qWaitFor([&] { return window.field->hasFocus(); });
}

// Types text with key events: "\n" as Ctrl+Enter, which puts in a line break, characters outside
// Latin-1 as key events carrying their text, as an input-method-less keyboard sends them.
inline void Type(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return, Qt::ControlModifier);
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            const qsizetype length = field::CharacterUnits(text, i);
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                                Qt::NoModifier);
            i += length - 1;
        }
    }
}

// The colour of the cell at a 0-based byte position, read through the selection as the copy
// command reads it.
inline TColor ColorAt(TRichEdit* field, int start, int length) {
    field->SetSelStart(start);
    field->SetSelLength(length);
    const TColor color = field->SelAttributesColor();
    field->SetSelLength(0);
    return color;
}

inline QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// Test classes of this executable, run one after the other by main.
int RunMenuTests(int argc, char** argv);
int RunTextModelTests(int argc, char** argv);
int RunInputTests(int argc, char** argv);
int RunCommandTests(int argc, char** argv);
int RunMimeReadsTests(int argc, char** argv);
int RunColouredRunsTests(int argc, char** argv);
int RunCompositionTests(int argc, char** argv);
