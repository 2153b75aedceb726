// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/mimesnapshot.h"

#include <QElapsedTimer>
#include <QStringDecoder>

namespace field {
namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");

// The names of plain text, the ones that say UTF-8 first. Qt decodes its two MIME names itself
// (on X11 as the target the peer chose says); the X11 names come raw from Wayland peers.
const QStringList kTextForms = {kUtf8Text, QStringLiteral("UTF8_STRING"), kPlainText,
                                QStringLiteral("TEXT"), QStringLiteral("STRING")};

bool DecodedByQt(const QString& form) {
    return form == kUtf8Text || form == kPlainText;
}

// UTF8_STRING is UTF-8. TEXT and STRING are Latin-1 on X11, but Wayland programs often serve
// the same UTF-8 under every name; Latin-1 text is hardly ever valid UTF-8.
QString DecodeRawText(const QString& form, const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (form == QLatin1String("UTF8_STRING") || !utf8.hasError()) {
        return text;
    }
    return QString::fromLatin1(bytes);
}

// Reads a format from another QMimeData as it would answer its own accessors, types and all.
struct SourceReader : QMimeData {
    static QVariant Read(const QMimeData& source, const QString& mimeType, QMetaType type) {
        return (source.*(&SourceReader::retrieveData))(mimeType, type);
    }
};

}  // namespace

MimeSnapshot::MimeSnapshot(const QMimeData& source) : source_(&source) {
    QElapsedTimer waited;
    waited.start();
    formats_ = source.formats();
    unanswered_ = formats_.isEmpty() && waited.elapsed() >= kUnansweredAfterMs;
    for (const QString& form : kTextForms) {
        if (formats_.contains(form)) {
            textForms_ << form;
        }
    }
    if (!textForms_.isEmpty() && !formats_.contains(kPlainText)) {
        formats_ << kPlainText;
    }
}

QVariant MimeSnapshot::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType == kPlainText || mimeType == kUtf8Text) {
        return Text();
    }
    return Read(mimeType, type);
}

QVariant MimeSnapshot::Text() const {
    for (const QString& form : textForms_) {
        const bool byQt = DecodedByQt(form);
        const QVariant data =
            Read(form, byQt ? QMetaType::fromType<QString>() : QMetaType::fromType<QByteArray>());
        if (data.isNull()) {
            continue;
        }
        const QString text = data.metaType() == QMetaType::fromType<QString>() || byQt
                                 ? data.toString()
                                 : DecodeRawText(form, data.toByteArray());
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}

QVariant MimeSnapshot::Read(const QString& mimeType, QMetaType type) const {
    if (const auto it = read_.constFind(mimeType); it != read_.constEnd()) {
        return *it;  // QMimeData converts it to the type asked for
    }
    if (unanswered_ || !formats_.contains(mimeType)) {
        return {};
    }
    QElapsedTimer waited;
    waited.start();
    QVariant data = SourceReader::Read(*source_, mimeType, type);
    // Nothing, and only after a wait: the peer did not answer. An empty answer given at once is
    // an answer, and another format may still hold the text. Qt hands an unanswered request over
    // as an empty value of the type asked for, text as an empty string.
    const QMetaType got = data.metaType();
    const bool nothing =
        data.isNull() ||
        (got == QMetaType::fromType<QByteArray>() && data.toByteArray().isEmpty()) ||
        (got == QMetaType::fromType<QString>() && data.toString().isEmpty());
    if (nothing && waited.elapsed() >= kUnansweredAfterMs) {
        unanswered_ = true;
    }
    read_.insert(mimeType, data);
    return data;
}

std::shared_ptr<const MimeSnapshot> MimeSnapshots::Hold(const QMimeData& source) {
    auto snapshot = std::make_shared<const MimeSnapshot>(source);
    held_ = snapshot;
    return snapshot;
}

std::shared_ptr<const MimeSnapshot> MimeSnapshots::Of(const QMimeData& source) const {
    if (auto held = held_.lock(); held && &held->Source() == &source) {
        return held;
    }
    return std::make_shared<const MimeSnapshot>(source);
}

}  // namespace field
