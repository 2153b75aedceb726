// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keptlinename.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "platform/application/focusreturn.h"
#include "platform/application/messagedlg.h"
#include "platform/application/screenfit.h"
#include "settings/entries.h"

namespace {

// Turns a field's text into a proposed name and questions the user until a name can be stored or
// the question is cancelled. The loop in AskKeptLineName shows the input dialog, trims and checks
// the answer, words a fault through this function, and asks before a taken name is used again.
// Nothing is written to the store here: the caller gets the name and does the keeping.
QString FaultText(settings::EntryFault fault) {
    switch (fault) {
        case settings::EntryFault::EmptyName:
            return QStringLiteral("이름을 입력하세요.");
        case settings::EntryFault::LongName:
            return QStringLiteral("이름은 %1자까지 쓸 수 있습니다.").arg(settings::kMaxNameLength);
        case settings::EntryFault::NameNotText:
            return QStringLiteral("이름에는 줄 바꿈이나 제어 문자를 쓸 수 없습니다.");
        default:
            return QStringLiteral("이 이름으로는 보관할 수 없습니다.");
    }
}

// The name dialog: the program's own captions in every locale, names for screen readers without
// the access keys, on the screen as every window.
std::optional<QString> AskName(const QString& start, QWidget* parent) {
    // Declared before the dialog, so it is destroyed after the dialog is gone.
    const FocusReturn focusReturn;
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("줄 보관"));
    dialog.setLabelText(QStringLiteral("이름(&N)"));
    dialog.setOkButtonText(QStringLiteral("확인(&O)"));
    dialog.setCancelButtonText(QStringLiteral("취소(&C)"));
    dialog.setTextValue(start);
    // QInputDialog has no accessor for its line edit or button box, so both are looked up among
    // its children.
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

// Works on UTF-32 so that one element is one code point: cutting at the limit cannot split a
// surrogate pair, as cutting a QString could.
QString SuggestedKeptLineName(const QString& fieldText) {
    std::u32string characters = fieldText.toStdU32String();
    for (char32_t& character : characters) {
        // Covers both control ranges, 0x00 to 0x1F and 0x7F to 0x9F. Each character becomes one
        // blank, so "a\r\nb" gives "a", two blanks and "b".
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
            character = U' ';
        }
    }
    // Trimmed before the cut, so that blanks at the start do not use up the permitted length.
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

std::optional<std::string> AskKeptLineName(const settings::SettingsStore& store,
                                           const QString& suggested, QWidget* parent) {
    QString typed = suggested;
    while (true) {
        const std::optional<QString> answer = AskName(typed, parent);
        if (!answer) {
            return std::nullopt;
        }
        // Kept as typed, untrimmed, so the next round of the loop starts from the user's own text.
        typed = *answer;
        const std::string name = settings::TrimmedName(answer->toStdString());
        // The check runs on the trimmed name, the same string that is looked up in the store and
        // returned.
        if (const settings::EntryFault fault = settings::NameFault(name);
            fault != settings::EntryFault::None) {
            ShowWarningBox(FaultText(fault));
            continue;
        }
        // Asked only when the name is taken; a "no" leads back to the name question and does not
        // cancel.
        if (store.FindKeptLine(name) &&
            !AskYesNo(QStringLiteral("\"%1\" 이름으로 보관한 줄이 이미 있습니다. 새 줄로 바꿀까요?")
                          .arg(QString::fromStdString(name)))) {
            continue;
        }
        return name;
    }
}
