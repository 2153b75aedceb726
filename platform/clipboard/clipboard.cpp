// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboard/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <optional>
#include <stdexcept>

#include "platform/application/qstringconversion.h"
#include "platform/clipboard/selectionowner.h"

namespace {

// Puts text on the clipboard as Unicode, through the system's TClipboard or a replacement held
// here unowned, which must outlive its use.
TClipboard* g_replacement = nullptr;

QString ToUnicode(std::string_view text) {
    const std::optional<QString> unicode = FromCodePageIfValid(text);
    if (!unicode) {
        throw std::runtime_error("The text is not valid in code page 949");
    }
    return *unicode;
}

}  // namespace

const QMimeData* TClipboard::Data() const {
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

void TClipboard::SetAsText(std::string_view text) {
    // Converted first, so that invalid bytes throw before the clipboard is touched.
    const QString unicode = ToUnicode(text);
    auto* data = new QMimeData;
    data->setText(unicode);
    // The call takes ownership of the data even when it fails, so nothing is deleted before the
    // throw.
    if (!SetSystemClipboard(data)) {
        throw std::runtime_error("Cannot open clipboard");
    }
}

TClipboard& Clipboard() {
    static TClipboard system;
    // Chosen at each call: a reference kept across SetClipboard still names the former clipboard.
    return g_replacement ? *g_replacement : system;
}

TClipboard* SetClipboard(TClipboard* clipboard) {
    TClipboard* previous = g_replacement;
    g_replacement = clipboard;
    return previous;
}
