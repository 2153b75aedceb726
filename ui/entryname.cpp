// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/entryname.h"

#include <QInputDialog>
#include <QLineEdit>

#include "platform/application/focusreturn.h"
#include "platform/application/screenfit.h"

std::optional<QString> AskEntryName(QWidget* parent, const QString& title, const QString& label,
                                    const QString& proposed) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(proposed);
    // The program's own dialogs speak Korean whatever the locale, as its other buttons do.
    dialog.setOkButtonText(QStringLiteral("확인"));
    dialog.setCancelButtonText(QStringLiteral("취소"));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(settings::kMaxNameLength + 16);  // blanks at its ends are trimmed
        edit->setAccessibleName(label);
    }
    platform::KeepOnScreen(&dialog);
    const FocusReturn focusReturn;
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

QString EntryFaultText(settings::EntryFault fault) {
    using settings::EntryFault;
    switch (fault) {
        case EntryFault::None:
            return {};
        case EntryFault::EmptyName:
            return QStringLiteral("이름을 적어 주세요.");
        case EntryFault::LongName:
            return QStringLiteral("이름은 %1자까지 쓸 수 있습니다.").arg(settings::kMaxNameLength);
        case EntryFault::NameNotText:
            return QStringLiteral("이름에 줄 바꿈이나 제어 문자는 쓸 수 없습니다.");
        case EntryFault::StopCount:
            return QStringLiteral("색상은 2개에서 8개까지입니다.");
        case EntryFault::Steps:
            return QStringLiteral("단계 수가 알맞지 않습니다.");
        case EntryFault::EmptyMarkup:
            return QStringLiteral("보관할 글이 없습니다.");
    }
    return {};
}
