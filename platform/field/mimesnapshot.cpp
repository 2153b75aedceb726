#include "platform/field/mimesnapshot.h"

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
    QVariant data = SourceReader::Read(*source_, mimeType, type);
    if (data.isNull() ||
        (data.metaType() == QMetaType::fromType<QByteArray>() && data.toByteArray().isEmpty())) {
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
