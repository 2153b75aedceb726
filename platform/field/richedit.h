// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how text goes in (within MaxLength, in one undo step), how the selection is coloured,
// and the road of a key: the context menu's shortcuts (platform/menu), what a key types
// (typedkeys), OnKeyPress (the form's handler), the code page (incomingtext), the insertion
// here. Byte positions are bytepositions', the selection set from code deferredselection's, the
// running composition composition's, the colour of pasted text incomingtext's. The class's
// input method events are in richeditcomposition.cpp, entry formats, room, drops and pastes in
// richeditentry.cpp, its keys (menu items' keys, typed characters through OnKeyPress, undo and
// redo) in richeditkeys.cpp.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "markup/color.h"
#include "markup/coloredline.h"
#include "platform/field/bytepositions.h"
#include "platform/field/composition.h"
#include "platform/field/deferredselection.h"
#include "platform/field/formatmap.h"
#include "platform/field/incomingtext.h"
#include "platform/field/mimesnapshot.h"

class TPopupMenu;
class TMenuItem;

// The rich-text field. Towards the program it counts its positions in bytes of code page 949,
// as the copy command walks them: a two-byte character takes two positions and a line break the
// two of its CR LF (bytepositions.h). Everything that enters it is text of the code page
// (incomingtext.h), within MaxLength bytes, whichever way it comes: keys, paste, drop, input
// method, undo and redo.
//
// Keys: the shortcuts of the context menu named by PopupMenu come before the field's own keys;
// every typed character, from a key or committed by the input method (pasted and dropped text
// are not typed), passes OnKeyPress first, and one set to 0 there is dropped. Enter types
// 13 (with Shift or Alt too), Ctrl+Enter and Ctrl+J type 10, Ctrl+M types 13; 10 and 13 put in a
// line break. Tab moves the focus.
class TRichEdit : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE SetFontHeight)
    Q_PROPERTY(bool FontBold READ FontBold WRITE SetFontBold)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(QString ImeName READ ImeName WRITE SetImeName)
    Q_PROPERTY(QString PopupMenu READ PopupMenu WRITE SetPopupMenu)

  public:
    static constexpr TColor kDefaultColor = 0x575757;

    explicit TRichEdit(QWidget* parent = nullptr);

    // Every line followed by CR LF, the last one too, in code page 949; empty exactly when the
    // field holds no text.
    std::string LinesText() const;
    // Byte positions of the whole text: the bytes of each line and a CR LF between lines.
    int GetTextLen() const;

    // The selection in byte positions. Setting the start leaves an empty selection there;
    // setting the length keeps the start and then scrolls the caret into view. A position inside
    // a two-byte character, or between the CR and the LF of a line break, is rounded down to the
    // character boundary before it; except that a selection ending between the CR and the LF
    // holds the whole break, so that selecting either byte of a break selects the break.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);

    // The selection as the user left it, with the colour set for the text typed next and the
    // view's scroll position: what a command that moves the selection as it works puts back
    // when it fails.
    struct SavedSelection {
        QTextCursor cursor;
        std::optional<field::DeferredSelection::Pending> fromCode;
        std::optional<QTextCharFormat> typingFormat;
        QPoint scroll;
    };
    SavedSelection SaveSelection() const;
    void RestoreSelection(const SavedSelection& saved);

    // The text colour of the selection: clWindowText when its format has the automatic colour,
    // else the plain colour. A selection whose characters differ reports its first character, a
    // line break being a character like any other with the colour it was typed or pasted in; an
    // empty selection the format that typing there would take.
    TColor SelAttributesColor() const;
    // Colours the selected characters; clWindowText gives them the automatic colour. With an
    // empty selection it sets the format of the text typed next, until the caret moves.
    void SetSelAttributesColor(TColor color);

    // Makes the field the focused control of its window. Nothing happens when it already has
    // the focus in the active window. The window is not raised over other programs: when it is
    // not active, the field takes the keyboard focus once the window is activated.
    void SetFocus();

    // The background colour.
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    QString FontName() const;
    void SetFontName(const QString& name);
    // Negative: the character height in pixels.
    int FontHeight() const;
    void SetFontHeight(int height);
    bool FontBold() const;
    void SetFontBold(bool bold);
    // The font's colour. When it changes, the field takes its whole font as its default
    // character format, the format of text typed into the empty field (also taken when the
    // field is first shown): clWindowText there means the automatic colour.
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);

    // Byte positions the field accepts; 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    // false: the selection stays highlighted while the field does not have the focus.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    // false: one line that scrolls sideways with the caret. Never scroll bars.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    // The input method to switch to while the field has the focus. The desktop's input method
    // framework (fcitx, ibus) has no input methods selectable by name for one window, so the
    // name is kept and has no effect.
    QString ImeName() const { return imeName_; }
    void SetImeName(const QString& name) { imeName_ = name; }
    // The object name of the TPopupMenu in the field's window that serves as its context menu.
    QString PopupMenu() const { return popupMenuName_; }
    void SetPopupMenu(const QString& name);
    TPopupMenu* ResolvedPopupMenu() const;

    // A stretch of byte positions and the plain colour it takes.
    using ColoredRange = ::ColoredRange;
    // Colours each stretch as one step of the undo history; the text, the selection and the
    // format typing would take stay. Positions are rounded to character boundaries as SelStart.
    void SetRangeColors(const std::vector<ColoredRange>& ranges);
    // The colour SelAttributesColor reports for a selection of these byte positions, read
    // without moving the selection.
    TColor TextColorAt(int start, int length) const;
    // Replaces the selection by the runs as a paste does: cut to fit MaxLength at a character
    // boundary, one step of the undo history, the caret after them. false, with nothing
    // changed, when not even the first character fits.
    bool PasteRuns(std::vector<field::TextRun> runs);

  signals:
    // Each typed character, as one byte of the code page, before the field takes it. A two-byte
    // character is offered byte by byte, lead byte first; it is dropped when any of its bytes
    // is set to 0. Bytes the handler changes are decoded again; bytes that no longer form a
    // character of the code page give "?".
    void OnKeyPress(QObject* Sender, char& Key);
    // The background was repainted in a new colour.
    void ColorApplied(TColor color);

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    using SelectionRange = field::DeferredSelection::Range;

    void SetUpWidget();
    // Keeps the field's own bookkeeping in step with the widget's cursor and the document.
    void FollowCursorAndDocument();

    // The selection in document positions, as set from code or else as the widget has it. A
    // selection set from code reaches the widget before the next event (deferredselection.h).
    SelectionRange Selection() const;
    void SetSelectionFromCode(SelectionRange range, bool scrollToCaret);
    void ShowSelectionFromCode();
    // Byte positions and character formats of the text as it stands (see Bytes()).
    const field::ByteMap& Bytes() const;
    const field::FormatMap& Formats() const;

    // The three ways of colouring: the text typed next at the caret, the selected characters in
    // a plain colour, and the selected characters in the automatic colour.
    void SetTypingColor(TColor color);
    void ColorSelection(TColor color);
    void ClearSelectionColor();

    TMenuItem* MenuItemFor(const QKeyEvent& event) const;
    void TakeFontAsDefault();
    void ApplyPalette();

    // The format that text entered at `cursor` takes before any colour of its own: over a
    // selection its first character's, else what typing at the caret takes.
    QTextCharFormat InsertionFormat(const QTextCursor& cursor) const;
    // The format of the selection's first character, or for an empty selection the format
    // typing there would take.
    QTextCharFormat FirstSelectedFormat(SelectionRange selection) const;
    // The format typing at `caret`, which selects nothing, takes: the colour set for the next
    // typed text, the default format in an empty field, else the text's before the caret.
    QTextCharFormat TypingFormat(const QTextCursor& caret) const;
    int AvailableBytes(const QTextCursor& cursor) const;
    void TakeDropFromElsewhereAsCopy(QDropEvent& event) const;
    // Replaces the selection of `cursor` by as much of `runs` as fits; false, with nothing
    // changed, when not even the first character fits.
    bool InsertRuns(QTextCursor& cursor, std::vector<field::TextRun> runs);
    void InsertTyped(const QString& text);

    // Offers one typed character to OnKeyPress; what the field then receives, or nothing.
    std::optional<QString> PassKeyPress(const QString& character);
    void TypeCharacters(const QString& typed);
    // The characters of a committed input method string after OnKeyPress.
    QString PassCommitString(const QString& commit);
    // Puts a commit string in; the selection its composition replaced, when it was refused.
    std::optional<field::Composition::Replaced> InsertCommit(const QString& commitString,
                                                             int replacementStart,
                                                             int replacementLength);
    // Every read and change of the text or the selection by the program comes after what the
    // user has composed: a running composition is typed first.
    void EndComposition() const;
    void StepHistory(bool redo);
    // The nearest position of the document's text to `position`.
    int ClampToDocument(int position) const;

    TColor color_ = kDefaultColor;
    TColor fontColor_ = clWindowText;
    int maxLength_ = 0;
    bool hideSelection_ = true;
    bool wordWrap_ = true;
    bool shown_ = false;
    QString imeName_;
    QString popupMenuName_;
    mutable QPointer<TPopupMenu> popupMenu_;
    QTextCharFormat defaultFormat_;
    std::optional<QTextCharFormat> pendingFormat_;
    field::DeferredSelection selectionFromCode_;
    std::pair<int, int> shownCaret_{0, 0};  // anchor and position of the widget's own cursor
    mutable std::optional<field::ByteMap> byteMap_;
    mutable std::optional<field::FormatMap> formatMap_;
    field::Composition composition_;
    bool handlingInputMethod_ = false;
    field::MimeSnapshots snapshots_;
};
