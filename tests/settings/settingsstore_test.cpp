// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsstore.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "markup/chatmarkup.h"
#include "markup/colorstops.h"
#include "markup/gradient.h"
#include "settings/builtinpresets.h"
#include "tests/settings/failuretext.h"
#include "tests/settings/scratchfolder.h"
#include "tests/support/cp949text.h"

namespace {

using settings::EntryFault;
using settings::KeptLine;
using settings::LoadReport;
using settings::Preset;
using settings::SettingsError;
using settings::SettingsStore;

// Tests compare names alone where the order and the presence of entries matter and not their
// values; the overload below does the same for kept lines.
std::vector<std::string> NamesOf(const std::vector<Preset>& presets) {
    std::vector<std::string> names;
    for (const Preset& preset : presets) {
        names.push_back(preset.name);
    }
    return names;
}

std::vector<std::string> NamesOf(const std::vector<KeptLine>& lines) {
    std::vector<std::string> names;
    for (const KeptLine& line : lines) {
        names.push_back(line.name);
    }
    return names;
}

// In the order the store lists them. Tests rely on the positions as well: index 0 is the rainbow
// and index 1 is "노을".
const std::vector<std::string> kBuiltInNames{"무지개", "노을", "바다", "벚꽃"};

// The store lists the built-in presets first and the user's own after them, so the expected names
// are put together in the same way.
std::vector<std::string> WithBuiltIns(std::vector<std::string> names) {
    names.insert(names.begin(), kBuiltInNames.begin(), kBuiltInNames.end());
    return names;
}

// The rainbow's markup over Hangul and ASCII with a backslash: what the copy command writes.
std::string RainbowMarkup() {
    const std::string text = Repeat(kHangul + "a\\", 20);
    // The gradient gives one colour for each cell, but the encoder asks by byte position. Each
    // cell's colour is therefore repeated for its length in bytes, so both bytes of a Hangul
    // character get the same one.
    const std::vector<TColor> colors =
        GradientOfText(text, settings::BuiltInPresets()[0].stops, settings::kMostSteps);
    std::vector<TColor> colorOfByte;
    const std::vector<TextCell> cells = CellsOf(text);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        colorOfByte.insert(colorOfByte.end(), cells[i].length, colors[i]);
    }
    // The positions handed to the callback start at 1, the vector at 0.
    return EncodeChatMarkup(text, static_cast<int>(text.size()), [&](int position, int) {
        return colorOfByte[static_cast<std::size_t>(position - 1)];
    });
}

// A settings file of two presets and two kept lines, as a save writes it.
std::string GoodFile() {
    // A store without a path holds its lists in memory, so the file's text can be made without
    // touching the disk. Just the user's entries are formatted; built-in presets are not part of a
    // file.
    SettingsStore store(std::nullopt);
    store.PutPreset({"첫째", {clRed, clBlue}, 0});
    store.PutPreset({"둘째", {clLime, clWhite, clNavy}, 9});
    store.PutKeptLine({"인사", "[charname:" + kHangul + ";1 0 0]"});
    store.PutKeptLine({"무지개 줄", RainbowMarkup()});
    return settings::FormatSettings({store.UserPresets(), store.KeptLines()});
}

// The framework makes a new fixture object for each test, and with it a new folder, so no test
// sees the files of another.
class SettingsStoreTest : public testing::Test {
  protected:
    // The subfolder is not created here. A test that saves without calling WriteFile first thus
    // also checks that the save makes the folder.
    std::string Path() const { return folder_.Path("chatcolor/settings.conf"); }
    // Gives a new store that has loaded nothing yet. Several of them on the same path stand for
    // several running copies of the program, or for the next run.
    SettingsStore Store() const { return SettingsStore(Path()); }
    void WriteFile(std::string_view bytes) const {
        std::filesystem::create_directories(folder_.Path("chatcolor"));
        WriteBytes(Path(), bytes);
    }

    ScratchFolder folder_;
};

// A missing file is no error: the store starts with the built-in presets and nothing to save. The
// second store then reads what the first wrote, which shows that the entries went through the file
// and not through memory.
TEST_F(SettingsStoreTest, SavesWhatItHoldsAndReadsItBack) {
    SettingsStore store = Store();
    EXPECT_EQ(store.Load().state, LoadReport::State::Missing);
    EXPECT_EQ(NamesOf(store.Presets()), kBuiltInNames);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.PutPreset({" 내 것 ", {clRed, clWindowText}, 5}), EntryFault::None);
    EXPECT_EQ(store.PutKeptLine({"무지개 줄", RainbowMarkup()}), EntryFault::None);
    EXPECT_TRUE(store.HasUnsavedChanges());
    const settings::SaveReport saved = store.Save();
    ASSERT_TRUE(saved.Saved()) << Described(*saved.error);
    EXPECT_EQ(saved.keptAside, std::nullopt);
    EXPECT_FALSE(store.HasUnsavedChanges());

    SettingsStore next = Store();
    EXPECT_EQ(next.Load().state, LoadReport::State::Read);
    EXPECT_EQ(next.Presets(), store.Presets());
    // The name was given with blanks around it and is held trimmed. A stop is written as six hex
    // digits, so of clWindowText just the low three bytes come back, 0x000008. The comparison of
    // the lists above also requires the saving store to hold that value by then.
    EXPECT_EQ(next.FindPreset("내 것"), (Preset{"내 것", {clRed, 0x000008}, 5}));
    ASSERT_NE(next.FindKeptLine("무지개 줄"), nullptr);
    // The kept markup comes back byte for byte, so putting it back copies the same bytes.
    EXPECT_EQ(next.FindKeptLine("무지개 줄")->markup, RainbowMarkup());
    // The lock file stays beside the settings after a save; a temporary file does not.
    EXPECT_EQ(folder_.Names("chatcolor"),
              (std::vector<std::string>{"settings.conf", "settings.conf.lock"}));
}

TEST_F(SettingsStoreTest, RefusesEntriesWithAFaultAndKeepsTheListsAsTheyWere) {
    SettingsStore store = Store();
    store.Load();
    EXPECT_EQ(store.PutPreset({"  ", {clRed, clBlue}, 0}), EntryFault::EmptyName);
    EXPECT_EQ(store.PutPreset({"a", {clRed}, 0}), EntryFault::StopCount);
    EXPECT_EQ(store.PutKeptLine({"a", ""}), EntryFault::EmptyMarkup);
    // A refused entry must not count as a change, or a save would rewrite the file for nothing.
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(NamesOf(store.Presets()), kBuiltInNames);
    EXPECT_TRUE(store.KeptLines().empty());
    // A built-in preset that the user has not replaced cannot be deleted, and the result tells the
    // caller that nothing happened.
    EXPECT_FALSE(store.DeletePreset("무지개"));
    EXPECT_FALSE(store.DeleteKeptLine("없음"));
}

TEST_F(SettingsStoreTest, APresetUnderABuiltInNameTakesItsPlaceUntilDeleted) {
    SettingsStore store = Store();
    store.Load();
    EXPECT_FALSE(store.IsUserPreset("노을"));
    store.PutPreset({"노을", {clRed, clMaroon}, 0});
    store.PutPreset({"가을", {clOlive, clMaroon}, 0});
    // "노을" adds no name to the list, because it stands in the built-in preset's place at index 1;
    // "가을" has no such place and goes to the end.
    EXPECT_EQ(NamesOf(store.Presets()), WithBuiltIns({"가을"}));
    EXPECT_EQ(store.Presets()[1].stops, (std::vector<TColor>{clRed, clMaroon}));
    EXPECT_TRUE(store.IsUserPreset("노을"));
    // Names are trimmed for deleting as they are for putting. What goes is the user's preset, and
    // the built-in one shows again in the same place.
    EXPECT_TRUE(store.DeletePreset(" 노을 "));
    EXPECT_EQ(store.Presets()[1], settings::BuiltInPresets()[1]);
    EXPECT_FALSE(store.IsUserPreset("노을"));
}

TEST_F(SettingsStoreTest, PresetsOneAtATimeAreTheListInItsOrder) {
    SettingsStore store = Store();
    store.Load();
    for (const char* name : {"a", "노을", "b", "무지개", "c"}) {
        store.PutPreset({name, {clRed, clMaroon}, 0});
    }
    // Five presets are put, but two of them take the places of built-in ones: 4 + 3 = 7. Those two
    // keep the built-in order, and the others follow in the order they were put.
    ASSERT_EQ(store.PresetCount(), 7u);
    const std::vector<std::string> expected{"무지개", "노을", "바다", "벚꽃", "a", "b", "c"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(store.PresetAt(i).name, expected[i]) << i;
    }
    EXPECT_EQ(store.PresetAt(0).stops, (std::vector<TColor>{clRed, clMaroon}));
    EXPECT_EQ(store.PresetAt(2), settings::BuiltInPresets()[2]);
    store.DeletePreset("무지개");
    store.DeletePreset("a");
    EXPECT_EQ(NamesOf(store.Presets()), WithBuiltIns({"b", "c"}));
    EXPECT_EQ(store.PresetAt(0), settings::BuiltInPresets()[0]);
    // Deleting "무지개" brings the built-in preset back and leaves the count alone; deleting "a"
    // takes one away, so 7 becomes 6.
    EXPECT_EQ(store.PresetCount(), 6u);
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideBeforeASaveWritesOverIt) {
    const std::string good = GoodFile();
    // The second preset's stops damaged by hand.
    std::string damaged = good;
    // The colour is clLime in the second preset's stops. The new text has the same length but is
    // not hex, so that one preset is lost on loading and the rest of the file stays as it was.
    damaged.replace(damaged.find("#00FF00"), 7, "#00GG00");
    WriteFile(damaged);

    SettingsStore store = Store();
    const LoadReport loaded = store.Load();
    EXPECT_EQ(loaded.state, LoadReport::State::Damaged);
    EXPECT_EQ(NamesOf(store.Presets()), WithBuiltIns({"첫째"}));
    EXPECT_EQ(NamesOf(store.KeptLines()), (std::vector<std::string>{"인사", "무지개 줄"}));

    store.PutPreset({"셋째", {clRed, clBlue}, 0});
    const settings::SaveReport saved = store.Save();
    ASSERT_TRUE(saved.Saved());
    EXPECT_EQ(saved.keptAside, Path() + ".corrupt");
    // The copy holds the bytes of the file as they were found, including the preset that could not
    // be read, so it can still be mended by hand.
    EXPECT_EQ(ReadBytes(Path() + ".corrupt"), damaged);

    SettingsStore next = Store();
    EXPECT_EQ(next.Load().state, LoadReport::State::Read);
    EXPECT_EQ(NamesOf(next.Presets()), WithBuiltIns({"첫째", "셋째"}));
    // A later save finds nothing damaged and keeps nothing more aside.
    next.PutPreset({"넷째", {clRed, clBlue}, 0});
    EXPECT_EQ(next.Save().keptAside, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(Path() + ".corrupt.2"));
}

TEST_F(SettingsStoreTest, ACorruptFileStartsWithTheBuiltInPresetsAndLosesNothing) {
    const std::string good = GoodFile();
    std::mt19937 random(22);
    std::string noise(3000, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random());
    }
    // Cut in the name of the first kept line.
    const std::string truncated = good.substr(0, good.find("\n[line]\n") + 12);
    const struct {
        const char* what;
        std::string bytes;
        LoadReport::State state;
        std::vector<std::string> presets;
    } cases[] = {
        {"random bytes", noise, LoadReport::State::Damaged, {}},
        {"truncated", truncated, LoadReport::State::Damaged, {"첫째", "둘째"}},
        {"another format",
         "other-settings 1\n" + good.substr(good.find('\n') + 1),
         LoadReport::State::Damaged,
         {}},
        {"empty", "", LoadReport::State::Read, {}},
    };
    // Each case writes over the file the case before it saved, then loads, changes, saves and
    // loads again. The last load must find a file without damage, whatever stood there at the
    // start.
    for (const auto& c : cases) {
        WriteFile(c.bytes);
        SettingsStore store = Store();
        EXPECT_EQ(store.Load().state, c.state) << c.what;
        EXPECT_EQ(NamesOf(store.Presets()), WithBuiltIns(c.presets)) << c.what;
        EXPECT_TRUE(store.KeptLines().empty()) << c.what;
        store.PutKeptLine({"새 줄", "x"});
        const settings::SaveReport saved = store.Save();
        ASSERT_TRUE(saved.Saved()) << c.what;
        // An empty file reads without damage and holds nothing to lose, so no copy is asked for in
        // that case.
        if (!c.bytes.empty()) {
            ASSERT_TRUE(saved.keptAside.has_value()) << c.what;
            EXPECT_EQ(ReadBytes(*saved.keptAside), c.bytes) << c.what;
            // Takes the copy away so that the next case finds the name free again.
            std::filesystem::remove(*saved.keptAside);
        }
        SettingsStore next = Store();
        EXPECT_EQ(next.Load().state, LoadReport::State::Read);
        EXPECT_EQ(NamesOf(next.Presets()), WithBuiltIns(c.presets)) << c.what;
        EXPECT_EQ(NamesOf(next.KeptLines()), std::vector<std::string>{"새 줄"}) << c.what;
    }
}

TEST_F(SettingsStoreTest, AFolderInTheFilesPlaceIsNeverTouched) {
    std::filesystem::create_directories(Path());
    WriteBytes(Path() + "/inside", "kept");
    SettingsStore store = Store();
    const LoadReport loaded = store.Load();
    EXPECT_EQ(loaded.state, LoadReport::State::Failed);
    EXPECT_EQ(loaded.error->action, SettingsError::Action::NotAFile);
    EXPECT_EQ(NamesOf(store.Presets()), kBuiltInNames);
    store.PutPreset({"내 것", {clRed, clBlue}, 0});
    // The save fails with the same NotAFile as the load, so it looks at what is in the file's
    // place before writing. The new preset stays in memory, still marked as unsaved.
    const settings::SaveReport saved = store.Save();
    ASSERT_FALSE(saved.Saved());
    EXPECT_EQ(saved.error->action, SettingsError::Action::NotAFile);
    EXPECT_EQ(ReadBytes(Path() + "/inside"), "kept");
    EXPECT_TRUE(store.IsUserPreset("내 것"));
    EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST_F(SettingsStoreTest, AFileWithoutPermissionIsNeverWrittenOver) {
    WriteFile(GoodFile());
    chmod(Path().c_str(), 0);
    // The child has its own copy of the fixture and works on the same file. Its exit code tells
    // which step went wrong: 1 for the load, 2 for the save, 3 for the entries held after it.
    const int result = RunUnprivileged([this] {
        SettingsStore store = Store();
        const LoadReport loaded = store.Load();
        if (loaded.state != LoadReport::State::Failed || loaded.error->error != EACCES ||
            NamesOf(store.Presets()) != kBuiltInNames) {
            return 1;
        }
        store.PutPreset({"내 것", {clRed, clBlue}, 0});
        const settings::SaveReport saved = store.Save();
        // The save fails in reading, not in writing: it needs the file's present content first,
        // and a file it cannot read is left alone, since its entries would be lost.
        if (saved.Saved() || saved.error->action != SettingsError::Action::Read) {
            return 2;
        }
        return store.IsUserPreset("내 것") && store.HasUnsavedChanges() ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(Path()), GoodFile());
}

TEST_F(SettingsStoreTest, AFailedSaveKeepsEverythingForTheNextSave) {
    WriteFile(GoodFile());
    SettingsStore store = Store();
    store.Load();
    // More than the file size limit below lets a save write.
    for (int i = 0; i < 10; ++i) {
        store.PutKeptLine(
            {"긴 줄 " + std::to_string(i), std::string(settings::kMaxKeptLineMarkupBytes, 'x')});
    }
    store.DeletePreset("첫째");
    // Kept outside the block so that the checks run under the old limit again.
    settings::SaveReport failed;
    {
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        // Again just the soft limit is lowered, so that it can be raised afterwards. The signal is
        // ignored before the save starts, which turns the write past 8192 bytes into an error the
        // store can report.
        rlimit lowered{8192, previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        failed = store.Save();
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, handler);
    }
    ASSERT_FALSE(failed.Saved());
    EXPECT_EQ(failed.error->action, SettingsError::Action::Write);
    EXPECT_EQ(ReadBytes(Path()), GoodFile());
    // A failed save must take nothing back: the added lines, the deletion and the mark for unsaved
    // changes are still there, so the same store can simply save again.
    EXPECT_NE(store.FindKeptLine("긴 줄 9"), nullptr);
    EXPECT_FALSE(store.IsUserPreset("첫째"));
    EXPECT_TRUE(store.HasUnsavedChanges());

    ASSERT_TRUE(store.Save().Saved());
    SettingsStore next = Store();
    next.Load();
    EXPECT_EQ(NamesOf(next.Presets()), WithBuiltIns({"둘째"}));
    // Lines that were in the file keep their order, and the new ones follow in the order they were
    // put.
    std::vector<std::string> lines{"인사", "무지개 줄"};
    for (int i = 0; i < 10; ++i) {
        lines.push_back("긴 줄 " + std::to_string(i));
    }
    EXPECT_EQ(NamesOf(next.KeptLines()), lines);
}

// A save merges this store's own changes into what the file holds at that moment, instead of
// writing the lists as loaded. Both stores load before either saves, so writing the lists as they
// stand would lose the other's entries.
TEST_F(SettingsStoreTest, TwoCopiesKeepEachOthersEntries) {
    SettingsStore first = Store();
    SettingsStore second = Store();
    first.Load();
    second.Load();

    // Both add.
    first.PutPreset({"a", {clRed, clBlue}, 0});
    ASSERT_TRUE(first.Save().Saved());
    second.PutPreset({"b", {clRed, clBlue}, 0});
    second.PutKeptLine({"줄", "x"});
    ASSERT_TRUE(second.Save().Saved());
    // The second store had not seen "a" before. Its save picked it up from the file and put its
    // own "b" after it, and the store shows the merged list from then on.
    EXPECT_EQ(NamesOf(second.Presets()), WithBuiltIns({"a", "b"}));

    // One deletes what the other still shows; the other's next save keeps it deleted.
    first.DeletePreset("a");
    ASSERT_TRUE(first.Save().Saved());
    EXPECT_EQ(NamesOf(first.Presets()), WithBuiltIns({"b"}));
    // The second store still lists "a" from its last save, but has no unsaved change to it. What
    // it merely shows is not written back, so "a" stays deleted.
    second.PutPreset({"c", {clRed, clBlue}, 0});
    ASSERT_TRUE(second.Save().Saved());
    EXPECT_EQ(NamesOf(second.Presets()), WithBuiltIns({"b", "c"}));

    // One changes what the other deletes: the later save wins for that name.
    first.PutPreset({"b", {clLime, clBlue}, 4});
    // The first store's save puts the changed "b" in the file and the second's takes it out again.
    // The kept line below goes the same way with the roles swapped: "y" is saved first and the
    // deletion after it.
    second.DeletePreset("b");
    ASSERT_TRUE(first.Save().Saved());
    ASSERT_TRUE(second.Save().Saved());
    EXPECT_EQ(NamesOf(second.Presets()), WithBuiltIns({"c"}));
    second.PutKeptLine({"줄", "y"});
    first.DeleteKeptLine("줄");
    ASSERT_TRUE(second.Save().Saved());
    ASSERT_TRUE(first.Save().Saved());

    SettingsStore third = Store();
    third.Load();
    EXPECT_EQ(NamesOf(third.Presets()), WithBuiltIns({"c"}));
    EXPECT_TRUE(third.KeptLines().empty());
}

TEST_F(SettingsStoreTest, AReloadShowsWhatOthersSavedWithThisRunsUnsavedChanges) {
    WriteFile(GoodFile());
    SettingsStore first = Store();
    first.Load();
    // This run's changes, not yet saved (as after a save that failed).
    first.PutKeptLine({"내 줄", "x"});
    first.DeletePreset("첫째");
    first.PutPreset({"둘째", {clRed, clBlue}, 3});

    SettingsStore second = Store();
    second.Load();
    second.PutKeptLine({"남의 줄", "y"});
    second.DeleteKeptLine("인사");
    second.PutPreset({"셋째", {clLime, clBlue}, 0});
    ASSERT_TRUE(second.Save().Saved());

    // The file now holds the rainbow line and "남의 줄", and three presets. On top of that come the
    // first store's own changes: its new line goes to the end, "첫째" is taken out, and "둘째" is
    // replaced where it stands, with steps 3 instead of the file's 9.
    EXPECT_EQ(first.Reload().state, LoadReport::State::Read);
    EXPECT_EQ(NamesOf(first.KeptLines()),
              (std::vector<std::string>{"무지개 줄", "남의 줄", "내 줄"}));
    EXPECT_EQ(NamesOf(first.Presets()), WithBuiltIns({"둘째", "셋째"}));
    EXPECT_EQ(first.FindPreset("둘째")->steps, 3);
    // The changes are still to be saved, and a save writes them as the reload showed them.
    EXPECT_TRUE(first.HasUnsavedChanges());
    ASSERT_TRUE(first.Save().Saved());
    SettingsStore third = Store();
    third.Load();
    EXPECT_EQ(NamesOf(third.KeptLines()), NamesOf(first.KeptLines()));
    EXPECT_EQ(NamesOf(third.Presets()), NamesOf(first.Presets()));

    // With nothing unsaved, a reload is a load; a file gone leaves no entries of the user's.
    second.Reload();
    EXPECT_EQ(NamesOf(second.KeptLines()), NamesOf(first.KeptLines()));
    std::filesystem::remove(Path());
    // A missing file is an answer, not a failure, so the entries go; compare the next test, where
    // the file cannot be read and the lists stay.
    EXPECT_EQ(second.Reload().state, LoadReport::State::Missing);
    EXPECT_TRUE(second.KeptLines().empty());
    EXPECT_FALSE(second.HasUnsavedChanges());
}

TEST_F(SettingsStoreTest, AReloadOfAFileThatCannotBeReadKeepsTheLists) {
    WriteFile(GoodFile());
    SettingsStore store = Store();
    store.Load();
    store.PutKeptLine({"내 줄", "x"});
    std::filesystem::remove(Path());
    // With a folder in the file's place the reload fails without telling anything about the
    // entries. Dropping the lists then would lose the loaded entries as well as the unsaved one.
    std::filesystem::create_directory(Path());
    const LoadReport reloaded = store.Reload();
    EXPECT_EQ(reloaded.state, LoadReport::State::Failed);
    EXPECT_EQ(NamesOf(store.KeptLines()), (std::vector<std::string>{"인사", "무지개 줄", "내 줄"}));
    EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST_F(SettingsStoreTest, CopiesSavingAtOnceLoseNoEntry) {
    constexpr int kCopies = 4;
    constexpr int kEach = 15;
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t child = fork();
        // Each child makes its own store after the fork and saves after each line, so the saves of
        // the four copies interleave. It leaves with _exit, which keeps it from running the
        // fixture's destructor on the folder the others are using.
        if (child == 0) {
            SettingsStore store = Store();
            store.Load();
            for (int i = 0; i < kEach; ++i) {
                store.PutKeptLine(
                    {"줄 " + std::to_string(copy) + "-" + std::to_string(i), "[charname:x;1 0 0]"});
                if (!store.Save().Saved()) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        ASSERT_GT(child, 0);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An exit code of 0 means that each of this child's saves succeeded; one that was refused
        // while another copy was saving would show here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store = Store();
    EXPECT_EQ(store.Load().state, LoadReport::State::Read);
    // The names carry the copy and the index, so none of them collide and the count must be 4 * 15
    // = 60. A save that wrote over another's entries would leave fewer.
    EXPECT_EQ(store.KeptLines().size(), static_cast<std::size_t>(kCopies * kEach));
}

TEST(SettingsStore, WithoutAFolderHoldsTheListsInMemory) {
    SettingsStore store(std::nullopt);
    const LoadReport loaded = store.Load();
    EXPECT_EQ(loaded.state, LoadReport::State::Failed);
    EXPECT_EQ(loaded.error->action, SettingsError::Action::FindFolder);
    EXPECT_EQ(NamesOf(store.Presets()), kBuiltInNames);
    store.PutPreset({"a", {clRed, clBlue}, 0});
    // The save fails for the same reason as the load, and the preset stays usable for the rest of
    // the run.
    const settings::SaveReport saved = store.Save();
    ASSERT_FALSE(saved.Saved());
    EXPECT_EQ(saved.error->action, SettingsError::Action::FindFolder);
    EXPECT_TRUE(store.IsUserPreset("a"));
}

TEST(SettingsStore, ForTheUserIsInTheXdgConfigFolder) {
    ScratchFolder folder;
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, because the pointer from getenv may no longer be valid once the
    // variable is changed.
    const std::optional<std::string> kept =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    EXPECT_EQ(SettingsStore::ForUser().Path(), folder.Path("chatcolor/settings.conf"));
    // The environment is shared with the tests that run later in this process. An unset variable
    // is unset again instead of being left empty, so the state before and after is the same.
    if (kept) {
        setenv("XDG_CONFIG_HOME", kept->c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
