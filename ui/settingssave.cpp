// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settingssave.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QString>

#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

#include "platform/application/messagedlg.h"

namespace {

// Runs the store's save on a thread of its own while the window's thread goes on handling its
// events (painting, the window manager's questions), the user's input held back until the save is
// done so that nothing touches the store meanwhile. The save may wait for another copy's lock.
settings::SaveReport SaveBesideTheWindow(settings::SettingsStore& store) {
    QEventLoop waiting;
    std::optional<settings::SaveReport> report;
    std::exception_ptr failure;
    std::thread saving([&store, &report, &failure, &waiting] {
        try {
            report = store.Save();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits; the save finishes all the same.
    saving.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return *report;
}

}  // namespace

void LoadSettings(settings::SettingsStore& store) {
    const settings::LoadReport report = store.Load();
    switch (report.state) {
        case settings::LoadReport::State::Missing:
        case settings::LoadReport::State::Read:
            return;
        case settings::LoadReport::State::Damaged:
            std::fprintf(stderr, "chatcolor: %s: %zu damaged part(s) of the settings left out\n",
                         store.Path().value_or("").c_str(), report.problemCount);
            return;
        case settings::LoadReport::State::Newer:
            std::fprintf(stderr,
                         "chatcolor: %s: a settings file of a later version: read in part, and "
                         "this version will not save over it\n",
                         store.Path().value_or("").c_str());
            return;
        case settings::LoadReport::State::Failed:
            std::fprintf(stderr, "chatcolor: %s\n",
                         report.error ? report.error->Message().c_str() : "");
            return;
    }
}

bool SaveSettings(settings::SettingsStore& store) {
    if (!store.HasUnsavedChanges()) {
        return true;
    }
    const settings::SaveReport report = SaveBesideTheWindow(store);
    if (!report.Saved()) {
        if (!report.toldBefore) {
            ShowWarningBox(QString::fromStdString(report.error->Message()) +
                           QStringLiteral("\n바꾼 내용은 프로그램을 끌 때까지 남아 있습니다."));
        }
        return false;
    }
    if (report.keptAside) {
        ShowInformationBox(QStringLiteral("설정 파일이 손상되어 %1에 따로 두고 새로 썼습니다.")
                               .arg(QString::fromStdString(*report.keptAside)));
    }
    return true;
}
