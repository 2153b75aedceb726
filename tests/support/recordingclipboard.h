// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    // The system clipboard's text, or `text` when it is set.
    QString AsText() const override { return text ? *text : TClipboard::AsText(); }

    std::vector<std::string> writes;
    std::optional<QString> text;
    bool failing = false;

  private:
    TClipboard* previous_;
};
