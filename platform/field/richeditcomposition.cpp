// SPDX-License-Identifier: GPL-3.0-or-later
// The field's side of an input method's composition: what is committed passes OnKeyPress and
// the length limit as typed keys do, in the format typing there takes, and a refused commit
// leaves the selection it was composed over. The program's own reads and changes end a running
// composition first.
#include "platform/field/richedit.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>
#include <utility>

QString TRichEdit::PassCommitString(const QString& commit) {
    QString text;
    const auto pass = [&](const QString& character) {
        if (const std::optional<QString> received = PassKeyPress(character)) {
            // A committed backspace deletes nothing.
            text += field::ReceivedToFieldText(*received).remove(u'\b');
        }
    };
    // A carriage return the input method commits is typed as character 13, as Enter is; the
    // rest is taken as the field takes any text.
    QString pieces = commit;
    pieces.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    const QStringList lines = pieces.split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            pass(QStringLiteral("\r"));
        }
        for (QChar c : field::ToFieldText(lines[i])) {
            pass(QString(c));
        }
    }
    return text;
}

void TRichEdit::inputMethodEvent(QInputMethodEvent* event) {
    handlingInputMethod_ = true;
    const QString commitString =
        composition_.WithoutRepeat(event->commitString(), event->preeditString());
    std::optional<field::Composition::Replaced> refused;
    if (!commitString.isEmpty() || event->replacementLength() != 0) {
        refused = InsertCommit(commitString, event->replacementStart(), event->replacementLength());
    }
    const QString& preedit = event->preeditString();
    const QTextCursor cursor = textCursor();
    const bool begins = !preedit.isEmpty() && (!composition_.Pending() || cursor.hasSelection());
    // Qt removes the selection a composition begins over; it is kept here, with the format the
    // commit takes, that of a key typed there.
    std::optional<field::Composition::Replaced> replaced;
    if (begins && cursor.hasSelection()) {
        replaced = field::Composition::Replaced{cursor.selectionStart(), cursor.selection(),
                                                cursor.position() == cursor.selectionStart()};
    }
    const QTextCharFormat format = begins ? InsertionFormat(cursor) : QTextCharFormat();
    // The input method's preedit and attributes go on to Qt unchanged.
    QInputMethodEvent rest(preedit, event->attributes());
    QTextEdit::inputMethodEvent(&rest);
    event->setAccepted(rest.isAccepted());
    if (begins) {
        composition_.Begin(format, std::move(replaced));
    }
    composition_.SetPreedit(preedit);
    if (refused) {
        // Back after Qt has taken the preedit away, which would remove a selection, and selected
        // in the direction it had.
        QTextCursor back = textCursor();
        back.setPosition(refused->position);
        back.insertFragment(refused->text);
        const int end = back.position();
        back.setPosition(refused->caretAtStart ? end : refused->position);
        back.setPosition(refused->caretAtStart ? refused->position : end, QTextCursor::KeepAnchor);
        setTextCursor(back);
    }
    handlingInputMethod_ = false;
}

std::optional<field::Composition::Replaced> TRichEdit::InsertCommit(const QString& commitString,
                                                                    int replacementStart,
                                                                    int replacementLength) {
    // The field puts the commit string in itself, within the limit and in the insertion format.
    const QString commit = PassCommitString(commitString);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    const bool replaces = replacementStart != 0 || replacementLength != 0;
    if (replaces) {
        cursor.removeSelectedText();
        const int from = ClampToDocument(cursor.position() + replacementStart);
        cursor.setPosition(from);
        cursor.setPosition(ClampToDocument(from + replacementLength), QTextCursor::KeepAnchor);
    }
    // A commit over a selection replaces it as a typed key does: in the colour of the
    // selection's first character, and only when the commit's first character fits. So does
    // the commit of a composition begun over a selection, which Qt has already removed.
    const bool composed = composition_.Pending();
    const QTextCharFormat format = composition_.Format();
    const std::optional<field::Composition::Replaced> replaced = composition_.End();
    bool inserted = false;
    if (!commit.isEmpty()) {
        if (composed && !cursor.hasSelection()) {
            pendingFormat_ = format;
        }
        inserted =
            InsertRuns(cursor, {field::TextRun{commit, field::RunColor::Insertion, QColor()}});
        if (inserted) {
            cursor.clearSelection();
        }
    } else if (replaces) {
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    // Refused as a typed key is, the commit leaves the selection it was composed over.
    return inserted ? std::nullopt : replaced;
}

void TRichEdit::EndComposition() const {
    if (!composition_.Running() || handlingInputMethod_) {
        return;
    }
    // The program reads or changes the field: what the user has composed so far is typed, as
    // the input method would commit it. The input method is then told to drop the composition.
    auto* self = const_cast<TRichEdit*>(this);
    const QString preedit = composition_.Preedit();
    QInputMethodEvent committed(QString(), {});
    committed.setCommitString(preedit);
    self->inputMethodEvent(&committed);
    self->composition_.TakenByTheField(preedit);
    if (QGuiApplication::focusObject() == this) {
        QGuiApplication::inputMethod()->reset();
    }
}
