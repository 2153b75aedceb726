// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the field remembers of a running input-method composition and which repeated commit
// it drops; typing the commit is left to the field (richedit).

#include <QString>
#include <QTextCharFormat>
#include <QTextDocumentFragment>

#include <optional>

namespace field {

// What the field knows of the input method's running composition. Its preedit is shown but is
// not in the document. Its commit is typed where the composition began, in the format typing
// there took at that moment: over a selection, that of the selection's first character. Qt
// removes the selection at the first preedit; it comes back when the commit is refused.
//
// The field can end a composition itself, taking the preedit in as if it were committed, and
// then ask the input method to drop it; some input methods send the commit all the same, now or
// later. That repeat is dropped once, unless a new composition or another commit comes first.
class Composition {
  public:
    struct Replaced {
        int position = 0;
        QTextDocumentFragment text;
        bool caretAtStart = false;  // the selection ran backwards
    };

    // A preedit is shown.
    bool Running() const { return !preedit_.isEmpty(); }
    // A composition began and its commit has not come yet; its preedit may be empty meanwhile,
    // as some input methods clear it just before they commit.
    bool Pending() const { return pending_; }
    const QString& Preedit() const { return preedit_; }
    // The format of the commit, while pending.
    const QTextCharFormat& Format() const { return format_; }

    // A composition begins with `format`, replacing the selection `replaced` if one was
    // selected.
    void Begin(const QTextCharFormat& format, std::optional<Replaced> replaced);
    // The preedit the input method shows now.
    void SetPreedit(const QString& preedit) { preedit_ = preedit; }
    // The commit came: the selection the composition replaced, if any; the composition is over.
    std::optional<Replaced> End();

    // The field took `preedit` in by itself.
    void TakenByTheField(const QString& preedit) { taken_ = preedit; }
    // The commit string of an input method event, without the repeat of what the field took.
    QString WithoutRepeat(const QString& commit, const QString& preedit);

  private:
    QString preedit_;
    bool pending_ = false;
    QTextCharFormat format_;
    std::optional<Replaced> replaced_;
    std::optional<QString> taken_;
};

}  // namespace field
