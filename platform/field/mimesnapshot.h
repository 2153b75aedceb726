// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how often the source of a paste or a drop is asked for its data, and which of the names
// other programs give plain text it is read under; what the data means is left to incomingtext.

#include <QHash>
#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace field {

// The data of one paste or drop, read from its source at most once. On X11 every question to
// another program waits up to Qt's clipboard timeout (5 s) when that program does not answer,
// and Qt asks again each time the list of formats or a format's data is wanted. A snapshot asks
// for the list of formats once, for each format's data once, and after a request that brought
// nothing after a wait asks nothing more: one wait at most for a peer that never answers.
//
// Plain text comes under several names: text/plain;charset=utf-8, UTF8_STRING, text/plain, TEXT
// and STRING. On Wayland a peer's types come as it offers them (GNOME offers an X11 program's
// text as text/plain;charset=utf-8 and UTF8_STRING alone), and Qt reads text/plain alone. A
// snapshot that holds text under any of these names answers as text/plain, read from the first
// name offered in that order that brings any text.
class MimeSnapshot : public QMimeData {
    Q_OBJECT
  public:
    // A request that takes this long has waited for the peer (Qt gives up after 5 s).
    static constexpr qint64 kUnansweredAfterMs = 1000;

    explicit MimeSnapshot(const QMimeData& source);

    const QMimeData& Source() const { return *source_; }
    // The source kept back what was asked of it: the list of its formats, or a format's data,
    // came only after a wait, and with nothing. What it did give, it gave at once.
    bool Unanswered() const { return unanswered_; }

    QStringList formats() const override { return formats_; }
    bool hasFormat(const QString& mimeType) const override { return formats_.contains(mimeType); }

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

  private:
    // The source's data of one format, read once.
    QVariant Read(const QString& mimeType, QMetaType type) const;
    QVariant Text() const;

    const QMimeData* source_;
    QStringList textForms_;  // the names of plain text the source offers, in the order read
    QStringList formats_;
    mutable QHash<QString, QVariant> read_;
    mutable bool unanswered_ = false;
};

// Hands the field's entry points for data (the drop, the check whether data can be taken, the
// insertion) one snapshot of the same source between them while it is held, and a fresh one
// otherwise.
class MimeSnapshots {
  public:
    // Holds a snapshot of `source` until the returned object goes.
    [[nodiscard]] std::shared_ptr<const MimeSnapshot> Hold(const QMimeData& source);
    // The held snapshot of `source`, or a new one.
    std::shared_ptr<const MimeSnapshot> Of(const QMimeData& source) const;

  private:
    std::weak_ptr<const MimeSnapshot> held_;
};

}  // namespace field
