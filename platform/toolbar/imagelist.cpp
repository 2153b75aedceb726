// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolbar/imagelist.h"

#include "platform/application/svgiconengine.h"

namespace {

QIcon IconFromFile(const QString& path) {
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
        path.endsWith(QStringLiteral(".svgz"), Qt::CaseInsensitive)) {
        // The QIcon takes ownership of the engine and deletes it.
        return QIcon(new SvgIconEngine(path));
    }
    return QIcon(path);
}

}  // namespace

TImageList::TImageList(QWidget* parent) : QObject(parent) {}

void TImageList::SetWidth(int width) {
    if (width == width_) {
        return;
    }
    width_ = width;
    emit Changed();
}

void TImageList::SetHeight(int height) {
    if (height == height_) {
        return;
    }
    height_ = height;
    emit Changed();
}

void TImageList::SetFiles(const QStringList& files) {
    files_ = files;
    // One empty slot per file keeps both lists equally long, which Icon relies on when it indexes
    // them. It comes before the signal, so that listeners fetching at once get the new files'
    // icons.
    icons_.assign(files_.size(), std::nullopt);
    emit Changed();
}

QIcon TImageList::Icon(int index) const {
    if (index < 0 || index >= Count()) {
        return {};
    }
    std::optional<QIcon>& icon = icons_[size_t(index)];
    if (!icon) {
        // An icon that turns out empty is stored too, so its file is not tried again until
        // SetFiles.
        icon = IconFromFile(files_[index]);
    }
    return *icon;
}
