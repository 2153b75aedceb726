// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/mimesnapshot.h"

#include <QElapsedTimer>

namespace field {
namespace {

// Reads a format from another QMimeData as it would answer its own accessors, types and all.
struct SourceReader : QMimeData {
    static QVariant Read(const QMimeData& source, const QString& mimeType, QMetaType type) {
        return (source.*(&SourceReader::retrieveData))(mimeType, type);
    }
};

}  // namespace

MimeSnapshot::MimeSnapshot(const QMimeData& source)
    : source_(&source), formats_(source.formats()) {}

QVariant MimeSnapshot::retrieveData(const QString& mimeType, QMetaType type) const {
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
    // an answer, and another format may still hold the text.
    const bool nothing = data.isNull() || (data.metaType() == QMetaType::fromType<QByteArray>() &&
                                           data.toByteArray().isEmpty());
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
