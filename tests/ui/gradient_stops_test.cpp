// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/colordialog/colordialogwindow.h"
#include "settings/settingsstore.h"
#include "tests/support/formcontrols.h"
#include "tests/support/privatesettings.h"
#include "tests/ui/formfixture.h"
#include "ui/gradientdialog.h"

namespace {

const std::vector<TColor> kRainbow = {clRed, clYellow, clLime, clAqua, clBlue, clFuchsia};

std::vector<TColor> Colors(std::initializer_list<TColor> colors) {
    return colors;
}

// The user's presets as the settings file holds them now.
settings::SettingsStore StoredSettings() {
    settings::SettingsStore store(PrivateSettingsFile().toStdString());
    store.Load();
    return store;
}

// Puts a file where the settings folder goes, so that no save can make it, not even as root.
class BlockedSettingsFolder {
  public:
    BlockedSettingsFolder() {
        QDir(folder_).removeRecursively();
        QFile file(folder_);
        file.open(QIODevice::WriteOnly);
    }
    ~BlockedSettingsFolder() { QFile::remove(folder_); }

  private:
    const QString folder_ = QFileInfo(PrivateSettingsFile()).path();
};

}  // namespace

// The gradient dialog's stops and presets as its user meets them: adding and removing stops,
// what they make of the line, and the presets kept in the settings file.
class GradientStopsTest : public QObject {
    Q_OBJECT

    TRichEdit* Field() { return Controls(Form1).RichEdit(); }

    static void SetStops(TGradientDialog* dialog, const std::vector<TColor>& stops) {
        while (dialog->StopRows().Count() < static_cast<int>(stops.size())) {
            dialog->StopRows().RowAt(0).add->click();
        }
        for (std::size_t i = 0; i < stops.size(); ++i) {
            dialog->SetStop(static_cast<int>(i), stops[i]);
        }
    }

    static QStringList PresetNames(TGradientDialog* dialog) {
        QStringList names;
        for (int i = 0; i < Controls(dialog).PresetBox()->count(); ++i) {
            names << Controls(dialog).PresetBox()->itemText(i);
        }
        return names;
    }

  private slots:
    void init() {
        QDir(QFileInfo(PrivateSettingsFile()).path()).removeRecursively();
        CreateMainForm();
        Field()->setFocus();
    }
    void cleanup() { DestroyMainForm(); }

    // A new stop takes the colour of the stop it follows, and the keyboard goes to its box.
    void aNewStopRepeatsTheOneBeforeItAndTakesTheFocus_data() {
        QTest::addColumn<std::vector<TColor>>("stops");
        QTest::addColumn<int>("after");
        QTest::addColumn<std::vector<TColor>>("expected");
        QTest::newRow("after the start")
            << Colors({clRed, clBlue}) << 0 << Colors({clRed, clRed, clBlue});
        QTest::newRow("after the end")
            << Colors({clRed, clBlue}) << 1 << Colors({clRed, clBlue, clBlue});
        QTest::newRow("after a middle one")
            << Colors({clRed, clLime, clBlue}) << 1 << Colors({clRed, clLime, clLime, clBlue});
    }
    void aNewStopRepeatsTheOneBeforeItAndTakesTheFocus() {
        QFETCH(std::vector<TColor>, stops);
        QFETCH(int, after);
        QFETCH(std::vector<TColor>, expected);
        TypeSelectedLine("abcdefgh", clRed);
        RunGradientDialog([&](TGradientDialog* dialog) {
            SetStops(dialog, stops);
            dialog->StopRows().RowAt(after).add->click();
            QCOMPARE(dialog->Stops(), expected);
            QTRY_COMPARE(QApplication::focusWidget(), dialog->StopRows().RowAt(after + 1).box);
            for (int i = 0; i < dialog->StopRows().Count(); ++i) {
                QCOMPARE(dialog->StopRows().RowAt(i).box->Selected(), expected.at(i));
            }
        });
    }

    // A stop goes from anywhere, the colours after it moving up; two always stay, and eight are
    // the most.
    void removingAStopKeepsTheOthersAndNeverLeavesFewerThanTwo_data() {
        QTest::addColumn<int>("removed");
        QTest::addColumn<std::vector<TColor>>("expected");
        QTest::newRow("the start") << 0 << Colors({clLime, clBlue});
        QTest::newRow("a middle one") << 1 << Colors({clRed, clBlue});
        QTest::newRow("the end") << 2 << Colors({clRed, clLime});
    }
    void removingAStopKeepsTheOthersAndNeverLeavesFewerThanTwo() {
        QFETCH(int, removed);
        QFETCH(std::vector<TColor>, expected);
        TypeSelectedLine("abcdefgh", clRed);
        RunGradientDialog([&](TGradientDialog* dialog) {
            SetStops(dialog, {clRed, clLime, clBlue});
            dialog->StopRows().RowAt(removed).remove->click();
            QCOMPARE(dialog->Stops(), expected);
            for (int i = 0; i < 2; ++i) {
                QVERIFY(!dialog->StopRows().RowAt(i).remove->isEnabled());
                QVERIFY(dialog->StopRows().RowAt(i).add->isEnabled());
            }
            dialog->StopRows().RemoveStop(0);
            QCOMPARE(dialog->Stops(), expected);
            for (int i = 2; i < 8; ++i) {
                dialog->StopRows().RowAt(0).add->click();
            }
            QCOMPARE(dialog->StopRows().Count(), 8);
            QVERIFY(!dialog->StopRows().RowAt(3).add->isEnabled());
            dialog->StopRows().AddStopAfter(0);
            QCOMPARE(dialog->StopRows().Count(), 8);
        });
    }

    // Every stop shows at its place in the preview and in the line the dialog gives back, and
    // the figures follow each change.
    void everyStopShowsInThePreviewAndTheLine() {
        RecordingClipboard clipboard;
        TypeSelectedLine("abcdefghi", clRed);
        const bool accepted = RunGradientDialog([](TGradientDialog* dialog) {
            const QString twoStops = Controls(dialog).FiguresLabel()->text();
            SetStops(dialog, {clRed, clLime, clBlue});
            QVERIFY(Controls(dialog).FiguresLabel()->text() != twoStops);
            const MarkupFigures figures = dialog->Figures();
            QCOMPARE(Controls(dialog).FiguresLabel()->text(),
                     QString("태그 %1개, 마크업 %2바이트").arg(figures.tags).arg(figures.bytes));
            const TGradientPreview::Runs runs = Controls(dialog).Preview()->DrawnRuns();
            QCOMPARE(runs.front().second, QColor(255, 0, 0));
            QCOMPARE(runs.back().second, QColor(0, 0, 255));
            QVERIFY(std::any_of(runs.begin(), runs.end(),
                                [](const auto& run) { return run.second == QColor(0, 255, 0); }));
            dialog->accept();
        });
        QVERIFY(accepted);
        Controls(Form1).btnCopy()->click();
        QCOMPARE(clipboard.writes.size(), std::size_t{1});
        const std::string& markup = clipboard.writes.back();
        QVERIFY2(markup.starts_with("[charname:a;1 0 0]"), markup.c_str());
        QVERIFY2(markup.find("[charname:e;0 1 0]") != std::string::npos, markup.c_str());
        QVERIFY2(markup.ends_with("[charname:i;0 0 1]"), markup.c_str());
    }

    // The "..." of a middle stop asks the colour dialog for that stop alone.
    void aMiddleStopsColourComesFromTheColourDialog() {
        TypeSelectedLine("abcdefgh", clRed);
        RunGradientDialog([](TGradientDialog* dialog) {
            SetStops(dialog, {clRed, clLime, clBlue});
            QCOMPARE(ClickAnswering(dialog->StopRows().RowAt(1).pick, {[](QWidget* window) {
                                        auto* colours = qobject_cast<ColorDialogWindow*>(window);
                                        QVERIFY(colours);
                                        colours->SetCurrentColor(QColor(0, 128, 255));
                                        colours->accept();
                                    }}),
                     std::size_t{1});
            QCOMPARE(dialog->Stops(), Colors({clRed, RGB(0, 128, 255), clBlue}));
        });
    }

    // The rainbow preset over a full line of 128 syllables: at the most steps one tag for each
    // syllable, neighbours at most one channel text apart where the cells allow; at 6 steps one
    // tag for each of its colours.
    void theRainbowOverAFullLine() {
        RecordingClipboard clipboard;
        TypeSelectedLine(QString(128, QChar(0xAC00)), clRed);
        const bool accepted = RunGradientDialog([](TGradientDialog* dialog) {
            QVERIFY(dialog->Presets().Choose(QStringLiteral("무지개")));
            QCOMPARE(dialog->Stops(), kRainbow);
            QCOMPARE(dialog->Steps(), dialog->MaxSteps());
            QCOMPARE(dialog->Figures().tags, 128);
            QCOMPARE(dialog->Figures().bytes, std::size_t{2784});
            QCOMPARE(Controls(dialog).FiguresLabel()->text(),
                     QString("태그 128개, 마크업 2784바이트"));
            QCOMPARE(Controls(dialog).StepsEdit()->minimum(), 6);
            Controls(dialog).StepsEdit()->setValue(6);
            QCOMPARE(dialog->Figures().tags, 6);
            dialog->accept();
        });
        QVERIFY(accepted);
        Controls(Form1).btnCopy()->click();
        QCOMPARE(TagCount(clipboard.writes.back()), 6);
    }

    void theBuiltInPresetsAreListedAndCannotBeDeleted() {
        TypeSelectedLine("abcdefgh", clRed);
        RunGradientDialog([](TGradientDialog* dialog) {
            QCOMPARE(PresetNames(dialog), (QStringList{"무지개", "노을", "바다", "벚꽃"}));
            QCOMPARE(Controls(dialog).PresetBox()->currentIndex(), -1);
            QVERIFY(!Controls(dialog).DeletePresetButton()->isEnabled());
            QVERIFY(dialog->Presets().Choose(QStringLiteral("노을")));
            QCOMPARE(dialog->Stops(), Colors({RGB(0xF8, 0x36, 0x00), RGB(0xF9, 0xD4, 0x23)}));
            QVERIFY(!Controls(dialog).DeletePresetButton()->isEnabled());
            // A stop changed by hand is no longer the preset.
            dialog->SetStop(0, clWhite);
            QCOMPARE(Controls(dialog).PresetBox()->currentIndex(), -1);
        });
    }

    // "저장..." keeps the stops and the steps under the name, in the settings file at once; the
    // next run of the program offers it, and choosing it brings back both.
    void aSavedPresetComesBackInTheNextRun() {
        TypeSelectedLine("abcdefghij", clRed);
        RunGradientDialog([](TGradientDialog* dialog) {
            SetStops(dialog, {clRed, clLime, clBlue});
            Controls(dialog).StepsEdit()->setValue(5);
            QCOMPARE(
                ClickAnswering(Controls(dialog).SavePresetButton(), {Named("  내 그라데이션 ")}),
                std::size_t{1});
            QCOMPARE(Controls(dialog).PresetBox()->currentText(), QString("내 그라데이션"));
            QVERIFY(Controls(dialog).DeletePresetButton()->isEnabled());
        });
        const auto stored = StoredSettings().FindPreset("내 그라데이션");
        QVERIFY(stored);
        QCOMPARE(stored->stops, Colors({clRed, clLime, clBlue}));
        QCOMPARE(stored->steps, 5);

        DestroyMainForm();
        CreateMainForm();
        TypeSelectedLine("abcdefghij", clRed);
        RunGradientDialog([](TGradientDialog* dialog) {
            QCOMPARE(PresetNames(dialog).last(), QString("내 그라데이션"));
            QVERIFY(dialog->Presets().Choose(QStringLiteral("내 그라데이션")));
            QCOMPARE(dialog->Stops(), Colors({clRed, clLime, clBlue}));
            QCOMPARE(dialog->Steps(), 5);
        });
    }

    // A preset another running copy saved is in the list when the dialog opens.
    void aPresetAnotherCopySavedIsInTheListWhenTheDialogOpens() {
        TypeSelectedLine("abcdefgh", clRed);
        RunGradientDialog(
            [](TGradientDialog* dialog) { QVERIFY(!PresetNames(dialog).contains("남의 것")); });
        settings::SettingsStore other(PrivateSettingsFile().toStdString());
        other.Load();
        other.PutPreset({"남의 것", {clLime, clNavy}, 4});
        QVERIFY(other.Save().Saved());
        RunGradientDialog([](TGradientDialog* dialog) {
            QCOMPARE(PresetNames(dialog).last(), QString("남의 것"));
            QVERIFY(dialog->Presets().Choose(QStringLiteral("남의 것")));
            QCOMPARE(dialog->Stops(), Colors({clLime, clNavy}));
            QVERIFY(Controls(dialog).DeletePresetButton()->isEnabled());
        });
    }

    // A taken name asks before the preset of that name is replaced; a name the settings refuse
    // says why and saves nothing.
    void aTakenNameAsksAndABadNameSaysWhy() {
        TypeSelectedLine("abcdefgh", clRed);
        RunGradientDialog([](TGradientDialog* dialog) {
            SetStops(dialog, {clRed, clBlue});
            ClickAnswering(Controls(dialog).SavePresetButton(), {Named("빨파")});
            SetStops(dialog, {clLime, clBlue});
            // "아니요" asks for another name; the user gives up.
            QString question;
            QCOMPARE(ClickAnswering(Controls(dialog).SavePresetButton(),
                                    {Named("빨파"), Pressed("아니요(&N)", &question), Cancelled()}),
                     std::size_t{3});
            QVERIFY2(question.contains("빨파"), qPrintable(question));
            QCOMPARE(StoredSettings().FindPreset("빨파")->stops, Colors({clRed, clBlue}));
            QCOMPARE(ClickAnswering(Controls(dialog).SavePresetButton(),
                                    {Named("빨파"), Pressed("예(&Y)")}),
                     std::size_t{2});
            QCOMPARE(StoredSettings().FindPreset("빨파")->stops, Colors({clLime, clBlue}));
            // A name of blanks alone is refused, and the question comes again with it.
            QString said;
            QString again;
            ClickAnswering(Controls(dialog).SavePresetButton(),
                           {Named("   "), Pressed("OK", &said), Named("새 이름", &again)});
            QCOMPARE(said, QString("이름을 입력하세요."));
            QCOMPARE(again, QString("   "));
            QVERIFY(StoredSettings().FindPreset("새 이름"));
            QCOMPARE(StoredSettings().UserPresets().size(), std::size_t{2});
        });
    }

    // "삭제" asks first; "아니요" keeps the preset, "예" deletes it from the list and the file.
    void deletingAPresetAsksFirst() {
        TypeSelectedLine("abcdefgh", clRed);
        RunGradientDialog([](TGradientDialog* dialog) {
            SetStops(dialog, {clRed, clBlue});
            ClickAnswering(Controls(dialog).SavePresetButton(), {Named("지울 것")});
            QCOMPARE(ClickAnswering(Controls(dialog).DeletePresetButton(), {Pressed("아니요(&N)")}),
                     std::size_t{1});
            QVERIFY(PresetNames(dialog).contains("지울 것"));
            ClickAnswering(Controls(dialog).DeletePresetButton(), {Pressed("예(&Y)")});
            QVERIFY(!PresetNames(dialog).contains("지울 것"));
            QCOMPARE(Controls(dialog).PresetBox()->currentIndex(), -1);
            QVERIFY(!StoredSettings().FindPreset("지울 것"));
        });
    }

    // A save that fails says so and loses nothing: the preset stays in the list, and the next
    // save that can write keeps it too.
    void aFailedSaveSaysSoAndLosesNothing() {
        TypeSelectedLine("abcdefgh", clRed);
        RunGradientDialog([](TGradientDialog* dialog) {
            SetStops(dialog, {clRed, clBlue});
            {
                const BlockedSettingsFolder blocked;
                QString said;
                QCOMPARE(ClickAnswering(Controls(dialog).SavePresetButton(),
                                        {Named("첫째"), Pressed("OK", &said)}),
                         std::size_t{2});
                // The box names the file and tells that nothing is lost yet.
                QVERIFY2(said.contains(PrivateSettingsFile()) && said.contains("남아 있습니다"),
                         qPrintable(said));
                QVERIFY(PresetNames(dialog).contains("첫째"));
            }
            SetStops(dialog, {clLime, clBlue});
            QCOMPARE(ClickAnswering(Controls(dialog).SavePresetButton(), {Named("둘째")}),
                     std::size_t{1});
        });
        const settings::SettingsStore stored = StoredSettings();
        QVERIFY(stored.FindPreset("첫째"));
        QVERIFY(stored.FindPreset("둘째"));
    }
};

QObject* NewGradientStopsTest() {
    return new GradientStopsTest;
}

#include "gradient_stops_test.moc"
