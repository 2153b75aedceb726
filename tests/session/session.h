// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/session/colorboxmodel.h"
#include "tests/session/fieldmodel.h"
#include "tests/support/recordingclipboard.h"
#include "tests/support/shownexceptions.h"

class TForm1;
class TRichEdit;
class TColorBox;
class QTextCursor;
class QWidget;

// One random session on the main form: a seeded sequence of user actions, each followed by a
// comparison of the whole window with an independent model of it.
class Session {
  public:
    explicit Session(std::uint64_t seed);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs up to `actions` actions; the first divergence ends the session and is returned,
    // with the seed, the action's number and the actions before it.
    std::optional<QString> Run(int actions);

    // How often each kind of action ran, and what the checks saw.
    const std::map<std::string, int>& Counts() const { return counts_; }

  private:
    enum class Focus { Field, Box, List };

    // The colour dialog or the information message that an action opens, and its answer.
    struct DialogScript {
        bool expected = false;
        std::optional<QColor> answer;  // OK with this colour, or Cancel
        bool colorDialogShown = false;
        bool messageShown = false;
        QColor openedWith;
        // The gradient dialog: its steps are set to `gradientSteps` (0: left as they open),
        // then OK or Cancel; what it offered is noted.
        bool gradientShown = false;
        bool gradientOk = false;
        int gradientSteps = 0;
        int stepsTaken = 0;
        TColor gradientStart = clBlack;
        TColor gradientEnd = clBlack;
    };

    // How often an action comes against the others open where the focus is: a number, or one
    // the session works out as it goes.
    class Weight {
      public:
        constexpr Weight(int fixed) : fixed_(fixed) {}
        constexpr Weight(int (Session::*now)() const) : now_(now) {}
        int Of(const Session& session) const { return now_ ? (session.*now_)() : fixed_; }

      private:
        int fixed_ = 0;
        int (Session::*now_)() const = nullptr;
    };

    // One thing the user may do: the name the reports give it, its weight, and the doing.
    struct Action {
        const char* name;
        Weight weight;
        void (Session::*run)();
    };

    // Choosing and running actions.
    static std::span<const Action> ActionsAt(Focus focus);
    void Step();
    int Pick(std::initializer_list<int> weights);
    int Pick(const std::vector<int>& weights);
    int DeletingWeight() const;
    int DeleteWeight() const;
    int Uniform(int n);
    bool Chance(int percent) { return Uniform(100) < percent; }
    void Note(const QString& description);
    void Count(const std::string& kind) { ++counts_[kind]; }

    // The user's means.
    QWidget* KeyTarget() const;
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString());
    void ClickAt(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = {});
    void Commit(const QString& commit, const QString& preedit = QString());
    std::optional<QPoint> PointOf(int position) const;
    std::vector<int> VisiblePositions() const;
    void ArmDialog(std::optional<QColor> answer);
    std::optional<QColor> RandomAnswer();
    bool WaitForWindowAndFocus();

    // The actions in the field.
    void TypeAscii();
    void TypeHangul();
    void TypeOtherCharacter();
    void InputMethod();
    void Enter();
    void LineFeed();
    void Backspace();
    void Delete();
    void Arrow();
    void HomeEnd();
    void LineOrWordMove();
    void SelectAll();
    void ClickInField() { PlaceCaretByClick(false); }
    void ShiftClickInField() { PlaceCaretByClick(true); }
    void DragInField();
    void PastePlain();
    void PasteHtml();
    void Cut();
    void TabToBox();
    void ClickBox();
    void ColorButton();
    void Background() { ChooseBackground(Chance(40)); }
    void Undo() { StepHistory(false); }
    void Redo() { StepHistory(true); }
    void CopyAnyWay() { Copy(Uniform(3), false); }
    void CopyPerhapsHeldOpen() { Copy(Uniform(3), Chance(30)); }
    void SeldomUsed();
    void Gradient();
    void PasteMarkup();

    // The actions in the colour box, and in its open list.
    void BoxTypeAhead();
    void BoxArrow();
    void BoxBackspace();
    void BoxTab();
    void BoxOpenListByKey();
    void BoxOtherKey();
    void BoxTypeOtherCharacter();
    void BoxInputMethod();
    void BoxCtrlKey();
    void CopyByButton() { Copy(1, false); }
    void ListArrow();
    void ListTypeAhead();
    void ListBackspace() { PressInList(Qt::Key_Backspace, "Backspace", QStringLiteral("\b")); }
    void ListEnter() { PressInList(Qt::Key_Return, "Enter", QStringLiteral("\r")); }
    void ListEscape() { PressInList(Qt::Key_Escape, "Escape", QStringLiteral("\x1b")); }
    void ListTab() { PressInList(Qt::Key_Tab, "Tab", QStringLiteral("\t")); }
    void ListSpace() { PressInList(Qt::Key_Space, "Space", QStringLiteral(" ")); }
    void ClickListEntry();

    // What the actions share, and what the model makes of them.
    void TypeCharacter(const QString& character);
    void TypeInField(const QString& character);
    void TypeInBox(const std::optional<std::string>& bytes, bool opensListWhenLeft = false);
    void ColorBoxChange();
    void BoxKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text);
    void ListKey(Qt::Key key, const QString& text);
    void PressInList(Qt::Key key, const char* keyName, const QString& text);
    void PlaceCaretByClick(bool extend);
    void ChooseBackground(bool byMenu);
    void Copy(int how, bool failing);
    // Opens the context menu and chooses the item at this index, separators counted; below 0
    // closes it with Escape.
    void ContextMenu(int item);
    void Help();
    void StepHistory(bool redo);
    void ModelCopy(bool failing);

    // Checks after every action.
    void CheckAll();
    void CheckText();
    void CheckSelection();
    void CheckColorsThroughSelection();
    void CheckHiddenFormats();
    void CheckWindow();
    void CheckReplacedOnly(const model::FieldModel& before);
    void RestoreSelection(const QTextCursor& kept, int scrollX, int scrollY);
    void ResyncSelection();
    void ResyncEverything();
    void Fail(const QString& what);

    TForm1* form_ = nullptr;
    TRichEdit* field_ = nullptr;
    TColorBox* box_ = nullptr;
    RecordingClipboard clipboard_;
    QTimer dialogTimer_;
    DialogScript dialog_;

    model::FieldModel fieldModel_;
    model::ColorBoxModel boxModel_;
    Focus focus_ = Focus::Box;
    int highlighted_ = 0;
    TColor dialogColor_ = clBlack;
    TColor background_ = 0x575757;
    std::vector<std::string> expectedWrites_;
    QStringList expectedExceptions_;
    char decimalSeparator_ = '.';
    std::int64_t now_ = 1'000'000;

    std::uint64_t seed_;
    std::mt19937_64 random_;
    int index_ = 0;
    const char* action_ = "opening the form";
    std::deque<QString> recent_;
    std::optional<QString> failure_;
    std::map<std::string, int> counts_;
};

// While a test class runs: the offscreen platform's notices that a window asked for what it
// cannot do (raise itself, grab the keyboard for a popup) are no findings and are not logged.
void QuietOffscreenNotices(bool quiet);
