// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMimeData>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard/clipboard.h"

// A clipboard that keeps what the program writes, or refuses it like a clipboard that another
// program holds open. It stands in for the system's while it lives.
class RecordingClipboard : public TClipboard {
  public:
    RecordingClipboard() : previous_(SetClipboard(this)) {}
    ~RecordingClipboard() override { SetClipboard(previous_); }
    RecordingClipboard(const RecordingClipboard&) = delete;
    RecordingClipboard& operator=(const RecordingClipboard&) = delete;
    void SetAsText(std::string_view text) override;
    // The system clipboard's data, or `text` as plain text when it is set.
    const QMimeData* Data() const override;

    std::vector<std::string> writes;
    std::optional<QString> text;
    bool failing = false;

  private:
    TClipboard* previous_;
    mutable QMimeData offered_;
};
