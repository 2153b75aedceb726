// SPDX-License-Identifier: GPL-3.0-or-later
// Times what the settings file costs against the number of its entries and the length of a kept
// line: reading it (Load), one save as "줄 보관..." makes it (re-read, merge, write) beside
// writing the same bytes alone (Write), the same save from the main window with the longest
// time its thread went without handling events (SaveFromWindow, counter window_gap_ms), and
// opening the gradient dialog and the kept lines' dialog from the window's context menu until
// they are painted, beside a minimal Qt dialog of the same kinds of controls (MinimalDialog).
//
// Each size is N presets and N kept lines; the kept line's length is its markup's, in bytes.
// A line longer than the file allows reads as damaged and leaves the dialog with nothing to show:
// that size reports an error.
//
// Runs on the display it finds, or offscreen when there is none; the settings live in a folder
// of the benchmark's own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/application/application.h"
#include "settings/settingsfile.h"
#include "settings/settingsformat.h"
#include "settings/settingsstore.h"
#include "tests/support/formcontrols.h"
#include "ui/Unit1.h"
#include "ui/gradientdialog.h"
#include "ui/keptlinesdialog.h"
#include "ui/settingssave.h"

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir& ConfigFolder() {
    static QTemporaryDir folder;
    return folder;
}

std::string SettingsPath() {
    return ConfigFolder().path().toStdString() + "/chatcolor/settings.conf";
}

settings::SettingsContent Entries(int count) {
    settings::SettingsContent content;
    for (int i = 0; i < count; ++i) {
        content.presets.push_back({"프리셋 " + std::to_string(i),
                                   {RGB(0xF8, 0x36, 0), RGB(0xF9, 0xD4, 0x23), clBlue},
                                   0});
        content.keptLines.push_back({"줄 " + std::to_string(i),
                                     "[charname:\xBE\xC8\xB3\xE7;1 0.5 0][charname:chat;0 0 1]"});
    }
    return content;
}

// One line of one tag, `bytes` of markup long.
settings::SettingsContent LongLine(int bytes) {
    const std::string tagAround = "[charname:;1 0 0]";
    const std::size_t text = static_cast<std::size_t>(bytes) - tagAround.size();
    settings::SettingsContent content;
    content.keptLines.push_back({"긴 줄", "[charname:" + std::string(text, 'a') + ";1 0 0]"});
    return content;
}

void WriteSettings(const settings::SettingsContent& content) {
    std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
    settings::WriteFileAtomically(SettingsPath(), settings::FormatSettings(content));
}

// The main form as the program makes it at start, on the settings of `key`; made again only when
// the key changes.
TForm1* FormOn(const std::string& key, const std::function<settings::SettingsContent()>& content) {
    static std::string current;
    if (Form1 && current == key) {
        return Form1;
    }
    delete Form1;
    WriteSettings(content());
    current = key;
    Form1 = new TForm1;
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1)) {
        std::fprintf(stderr, "the main window did not show\n");
        std::exit(1);
    }
    Controls(Form1).RichEdit()->setFocus();
    for (const QChar c : QStringLiteral("안녕하세요 chat")) {
        QTest::sendKeyEvent(QTest::Click, Controls(Form1).RichEdit(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
    return Form1;
}

// Notes when a widget of the window, or the window, has been painted.
class PaintWatch : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// Runs `open`, which shows a modal dialog of type T; gives the seconds from the call until the
// dialog was painted, or a negative figure when none showed. The dialog is closed at once.
template <class T>
double SecondsToPaint(const std::function<void()>& open) {
    double seconds = -1;
    const Clock::time_point start = Clock::now();
    QTimer::singleShot(0, [&seconds, start] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        PaintWatch watch;
        dialog->installEventFilter(&watch);
        for (QWidget* child : dialog->template findChildren<QWidget*>()) {
            child->installEventFilter(&watch);
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(600);
        while (!watch.painted && Clock::now() < deadline) {
            QApplication::processEvents();
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        dialog->reject();
    });
    open();
    return seconds;
}

void TimeDialog(benchmark::State& state, const std::function<double()> opening) {
    for (auto _ : state) {
        const double seconds = opening();
        if (seconds < 0) {
            state.SkipWithError("no dialog showed");
            return;
        }
        state.SetIterationTime(seconds);
        QApplication::processEvents();
    }
}

void Load(benchmark::State& state) {
    WriteSettings(Entries(static_cast<int>(state.range(0))));
    settings::SettingsStore store(SettingsPath());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Load());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(SettingsPath())));
}

// As many kept lines of one byte of markup as the largest file the program reads holds.
void LoadAtTheCap(benchmark::State& state) {
    std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
    std::string text = "chatcolor-settings 1\n";
    for (int i = 0;; ++i) {
        const std::string entry = "[line]\nname=" + std::to_string(i) + "\nmarkup=x\n";
        if (text.size() + entry.size() + 6 > settings::kMaxSettingsFileBytes) {
            break;
        }
        text += entry;
    }
    text += "[end]\n";
    settings::WriteFileAtomically(SettingsPath(), text);
    settings::SettingsStore store(SettingsPath());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Load());
    }
    state.counters["lines"] = static_cast<double>(store.KeptLines().size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void Save(benchmark::State& state) {
    WriteSettings(Entries(static_cast<int>(state.range(0))));
    settings::SettingsStore store(SettingsPath());
    store.Load();
    int round = 0;
    for (auto _ : state) {
        store.PutKeptLine({"새 줄 " + std::to_string(round++ % 2), "[charname:x;1 0 0]"});
        if (!store.Save().Saved()) {
            state.SkipWithError("the save failed");
            return;
        }
    }
}

void Write(benchmark::State& state) {
    const std::string bytes = settings::FormatSettings(Entries(static_cast<int>(state.range(0))));
    std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
    for (auto _ : state) {
        if (settings::WriteFileAtomically(SettingsPath(), bytes)) {
            state.SkipWithError("the write failed");
            return;
        }
    }
}

void SaveFromWindow(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TForm1* form = FormOn("entries " + std::to_string(count), [count] { return Entries(count); });
    // A timer of the window's thread: the longest time between two of its turns during a save
    // is the longest the window went without answering. The median over the saves leaves out
    // the machine's own hiccups.
    Clock::time_point last = Clock::now();
    double longestGap = 0;
    std::vector<double> gaps;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turns, &QTimer::timeout, [&last, &longestGap] {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
    });
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form->Settings().PutKeptLine(
            {"새 줄 " + std::to_string(round++ % 2), "[charname:x;1 0 0]"});
        turns.start(1);
        QApplication::processEvents();
        last = Clock::now();
        longestGap = 0;
        state.ResumeTiming();
        const bool saved = SaveSettings(form->Settings());
        state.PauseTiming();
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(3);
        while (Clock::now() < deadline) {
            QApplication::processEvents();
        }
        turns.stop();
        gaps.push_back(longestGap);
        state.ResumeTiming();
        if (!saved) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    std::sort(gaps.begin(), gaps.end());
    state.counters["window_gap_ms"] = gaps.empty() ? 0 : gaps[gaps.size() / 2] * 1e3;
}

void GradientDialog(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    FormOn("entries " + std::to_string(count), [count] { return Entries(count); });
    TimeDialog(state, [] {
        return SecondsToPaint<TGradientDialog>([] { Controls(Form1).N5()->Click(); });
    });
}

void KeptLinesDialog(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    FormOn("entries " + std::to_string(count), [count] { return Entries(count); });
    TimeDialog(state, [] {
        return SecondsToPaint<TKeptLinesDialog>([] { Controls(Form1).N11()->Click(); });
    });
}

void KeptLinesDialogLine(benchmark::State& state) {
    const int bytes = static_cast<int>(state.range(0));
    FormOn("line " + std::to_string(bytes), [bytes] { return LongLine(bytes); });
    TimeDialog(state, [] {
        return SecondsToPaint<TKeptLinesDialog>([] { Controls(Form1).N11()->Click(); });
    });
}

// The kinds of controls of both dialogs, a few entries each, and nothing of the program's.
class MinimalDialogWindow : public QDialog {
  public:
    MinimalDialogWindow() {
        auto* layout = new QVBoxLayout(this);
        auto* choices = new QComboBox(this);
        choices->addItems({"무지개", "노을", "바다", "벚꽃"});
        layout->addWidget(choices);
        auto* list = new QListWidget(this);
        list->addItem(QStringLiteral("인사"));
        list->setCurrentRow(0);
        layout->addWidget(list);
        layout->addWidget(new QLabel(QStringLiteral("안녕하세요 chat"), this));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->addButton(QStringLiteral("삭제"), QDialogButtonBox::ActionRole);
        layout->addWidget(buttons);
    }
};

void MinimalDialog(benchmark::State& state) {
    FormOn("entries 0", [] { return Entries(0); });
    TimeDialog(state, [] {
        return SecondsToPaint<MinimalDialogWindow>([] {
            MinimalDialogWindow dialog;
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.exec();
        });
    });
}

// 400,000 of each come close to the largest file the program reads (kMaxSettingsFileBytes).
void EntryCounts(benchmark::internal::Benchmark* benchmark) {
    for (const int count : {0, 1000, 10000, 100000, 400000}) {
        benchmark->Arg(count);
    }
}

BENCHMARK(Load)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAtTheCap)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(Write)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveFromWindow)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(MinimalDialog)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GradientDialog)->Apply(EntryCounts)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(KeptLinesDialog)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(KeptLinesDialogLine)
    ->Arg(100)
    ->Arg(6912)
    ->Arg(6913)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("XDG_CONFIG_HOME", ConfigFolder().path().toLocal8Bit());
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete Form1;
    return 0;
}
