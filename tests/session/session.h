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
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard/clipboard.h"
#include "tests/session/colorboxmodel.h"
#include "tests/session/fieldmodel.h"

class TForm1;
class TRichEdit;
class TColorBox;
class QTextCursor;
class QWidget;

// A clipboard that keeps what the program writes, or refuses it like a clipboard that another
// program holds open.
class RecordingClipboard : public TClipboard {
  public:
    RecordingClipboard() { previous_ = SetClipboard(this); }
    ~RecordingClipboard() override { SetClipboard(previous_); }
    RecordingClipboard(const RecordingClipboard&) = delete;
    RecordingClipboard& operator=(const RecordingClipboard&) = delete;
    void SetAsText(std::string_view text) override;

    std::vector<std::string> writes;
    bool failing = false;

  private:
    TClipboard* previous_;
};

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
    };

    // Choosing and running actions.
    void Step();
    void StepInField();
    void StepInBox();
    void StepInList();
    int Pick(std::initializer_list<int> weights);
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

    // What the actions are.
    void TypeCharacter(const QString& character);
    void TypeInField(const QString& character);
    void TypeInBox(const std::optional<std::string>& bytes, bool opensListWhenLeft = false);
    void ColorBoxChange();
    void BoxKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text);
    void ListKey(Qt::Key key, const QString& text);
    void InputMethod();
    void PastePlain();
    void PasteHtml();
    void ClickInField(bool extend);
    void DragInField();
    void ClickBox();
    void ClickListEntry();
    void ColorButton();
    void Background(bool byMenu);
    void Copy(int how, bool failing);
    void ContextMenu(int item);
    void Help();
    void Undo(bool redo);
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
    std::deque<QString> recent_;
    std::optional<QString> failure_;
    std::map<std::string, int> counts_;
};

// Exception messages shown while the session runs.
QStringList& ShownExceptions();

// While a test class runs: the offscreen platform's notices that a window asked for what it
// cannot do (raise itself, grab the keyboard for a popup) are no findings and are not logged.
void QuietOffscreenNotices(bool quiet);
