// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads of a failure of the settings file. A program of its own, without Qt's
// application object, so that the system's reason comes in the C library's own words whatever
// the locale of the run.
#include <gtest/gtest.h>

#include <cerrno>

#include "settings/settingsfile.h"
#include "ui/settingssave.h"

namespace {

using settings::SettingsError;

TEST(SettingsErrorText, NamesTheFileAndTheReason) {
    const SettingsError error{SettingsError::Action::Write, "/x/settings.conf", ENOSPC};
    EXPECT_EQ(SettingsErrorText(error),
              "설정 파일을 저장할 수 없습니다: /x/settings.conf (No space left on device)");
    EXPECT_EQ(SettingsErrorText(SettingsError{SettingsError::Action::NotAFile, "/x", 0}),
              "설정 파일 자리에 파일이 아닌 것이 있습니다: /x");
}

}  // namespace
