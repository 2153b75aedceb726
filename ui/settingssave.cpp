// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settingssave.h"

#include <QString>

#include <cstdio>

#include "platform/application/messagedlg.h"

// Carries out loading and saving for the store and turns each report into words for the user.
// Loading speaks only on standard error and returns normally in every state, with a missing file
// passed over in silence. Saving answers in message boxes and tells the caller whether it
// succeeded.
void LoadSettings(settings::SettingsStore& store) {
    const settings::LoadReport report = store.Load();
    switch (report.state) {
        case settings::LoadReport::State::Missing:
        case settings::LoadReport::State::Read:
            return;
        case settings::LoadReport::State::Damaged:
            std::fprintf(stderr, "chatcolor: %s: %zu damaged part(s) of the settings left out\n",
                         store.Path().value_or("").c_str(), report.problems.size());
            return;
        case settings::LoadReport::State::Failed:
            std::fprintf(stderr, "chatcolor: %s\n",
                         report.error ? report.error->Message().c_str() : "");
            return;
    }
}

bool SaveSettings(settings::SettingsStore& store) {
    const settings::SaveReport report = store.Save();
    if (!report.Saved()) {
        // Relies on a report that is not saved carrying an error, since the error is read without
        // a test.
        ShowWarningBox(QString::fromStdString(report.error->Message()) +
                       QStringLiteral("\n바꾼 내용은 프로그램을 끌 때까지 남아 있습니다."));
        return false;
    }
    // The save has succeeded by here; the box only tells where the damaged file went.
    if (report.keptAside) {
        ShowInformationBox(QStringLiteral("설정 파일이 손상되어 %1에 따로 두고 새로 썼습니다.")
                               .arg(QString::fromStdString(*report.keptAside)));
    }
    return true;
}
