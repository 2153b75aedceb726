// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how the tool buttons' images are loaded and sized; which button shows which image is left
// to the button.

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

// The images of the tool buttons, all of one size, each from a file (usually a resource path).
// A file is read only when its image is first drawn, so a program with many images starts fast.
class TImageList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QStringList Files READ Files WRITE SetFiles)

  public:
    explicit TImageList(QWidget* parent = nullptr);

    int Width() const { return width_; }
    void SetWidth(int width);
    int Height() const { return height_; }
    void SetHeight(int height);
    QSize ImageSize() const { return {width_, height_}; }

    QStringList Files() const { return files_; }
    void SetFiles(const QStringList& files);

    int Count() const { return int(files_.size()); }
    // The image at `index`; an empty icon when there is none.
    QIcon Icon(int index) const;

  signals:
    // The images or their size changed; whoever shows them fetches them again.
    void Changed();

  private:
    int width_ = 16;
    int height_ = 16;
    QStringList files_;
    mutable std::vector<std::optional<QIcon>> icons_;
};
