// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/entryname.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include "platform/application/focusreturn.h"
#include "platform/application/messagedlg.h"
#include "platform/application/screenfit.h"

namespace {

// The name dialog: the program's own captions in every locale, names for screen readers without
// the access keys, on the screen as every window.
std::optional<QString> AskName(QWidget* parent, const QString& title, const QString& start) {
    // Declared before the dialog, so it is destroyed after it: its work on leaving comes when the
    // dialog is already gone.
    const FocusReturn focusReturn;
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(QStringLiteral("이름(&N)"));
    dialog.setOkButtonText(QStringLiteral("확인(&O)"));
    dialog.setCancelButtonText(QStringLiteral("취소(&C)"));
    dialog.setTextValue(start);
    // QInputDialog has no accessors for its edit and button box and builds them on demand, so they
    // are searched for by type, after the setters above have caused them to exist.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setAccessibleName(QStringLiteral("이름"));
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("확인"));
        buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("취소"));
    }
    platform::KeepOnScreen(&dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

}  // namespace

std::optional<std::string> AskEntryName(QWidget* parent, const NameQuestion& question) {
    QString typed = question.proposed;
    while (true) {
        const std::optional<QString> answer = AskName(parent, question.title, typed);
        if (!answer) {
            return std::nullopt;
        }
        // Kept untrimmed, so that a repeated question shows exactly what was typed; only the
        // checks and the result use the trimmed name.
        typed = *answer;
        const std::string name = settings::TrimmedName(answer->toStdString());
        // Faults come first, so `taken` is only ever asked about a name that could be stored.
        if (const settings::EntryFault fault = settings::NameFault(name);
            fault != settings::EntryFault::None) {
            ShowWarningBox(NameFaultText(fault));
            continue;
        }
        // An empty `taken` skips the check, and any name without a fault is returned at once.
        if (question.taken && question.taken(name) &&
            !AskYesNo(question.replaceQuestion.arg(QString::fromStdString(name)))) {
            continue;
        }
        return name;
    }
}

QString NameFaultText(settings::EntryFault fault) {
    switch (fault) {
        case settings::EntryFault::EmptyName:
            return QStringLiteral("이름을 입력하세요.");
        case settings::EntryFault::LongName:
            return QStringLiteral("이름은 %1자까지 쓸 수 있습니다.").arg(settings::kMaxNameLength);
        case settings::EntryFault::NameNotText:
            return QStringLiteral("이름에는 줄 바꿈이나 제어 문자를 쓸 수 없습니다.");
        default:
            return QStringLiteral("이 이름으로는 저장할 수 없습니다.");
    }
}

QString TextAsName(const QString& text) {
    // UTF-32 holds one code point per element, so the limit counts code points and the cut below
    // cannot split a surrogate pair.
    std::u32string characters = text.toStdU32String();
    for (char32_t& character : characters) {
        // C0 controls, DEL and C1 controls each become one blank: "a\nb" gives "a b", and "a\r\nb"
        // gives two blanks between the letters.
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
            character = U' ';
        }
    }
    // Trimmed before the cut, so that leading blanks, such as those from line breaks just
    // replaced, do not use up the permitted length.
    std::u32string name =
        QString::fromStdString(
            settings::TrimmedName(QString::fromStdU32String(characters).toStdString()))
            .toStdU32String();
    if (name.size() > static_cast<std::size_t>(settings::kMaxNameLength)) {
        name.resize(settings::kMaxNameLength);
    }
    // A cut may leave blanks at the new end.
    return QString::fromStdString(
        settings::TrimmedName(QString::fromStdU32String(name).toStdString()));
}
