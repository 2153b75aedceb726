// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    std::vector<std::string> writes;
    bool failing = false;

  private:
    TClipboard* previous_;
};
