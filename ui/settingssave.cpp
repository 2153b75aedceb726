// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settingssave.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QString>

#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>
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

namespace {

// What failed, in the user's words; all but the folder's search name the path after it.
const char* SentenceOf(settings::SettingsError::Action action) {
    using Action = settings::SettingsError::Action;
    switch (action) {
        case Action::FindFolder:
            return "설정 폴더를 찾을 수 없습니다: XDG_CONFIG_HOME도 홈 폴더도 알 수 없습니다.";
        case Action::Read:
            return "설정 파일을 읽을 수 없습니다";
        case Action::NotAFile:
            return "설정 파일 자리에 파일이 아닌 것이 있습니다";
        case Action::TooLarge:
            return "설정 파일이 너무 커서 읽지 않았습니다";
        case Action::MakeFolder:
            return "설정 폴더를 만들 수 없습니다";
        case Action::Write:
            return "설정 파일을 저장할 수 없습니다";
        case Action::KeepAside:
            return "손상된 설정 파일을 따로 보관할 수 없어 덮어쓰지 않았습니다";
        case Action::Lock:
            return "다른 프로그램이 설정 파일을 쓰고 있어 저장하지 못했습니다";
        case Action::NewerFormat:
            return "설정 파일이 이 프로그램보다 새 버전의 형식이라 덮어쓰지 않았습니다";
    }
    return "";
}

}  // namespace

std::string SettingsErrorText(const settings::SettingsError& failure) {
    std::string sentence = SentenceOf(failure.action);
    if (failure.action != settings::SettingsError::Action::FindFolder) {
        sentence += ": " + failure.path;
    }
    if (failure.error != 0) {
        sentence += " (" + std::generic_category().message(failure.error) + ")";
    }
    return sentence;
}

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
                         report.error ? SettingsErrorText(*report.error).c_str() : "");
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
            ShowWarningBox(QString::fromStdString(SettingsErrorText(*report.error)) +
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
