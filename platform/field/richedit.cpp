// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/field/richedit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "codepage/codepage.h"
#include "platform/application/qcolorconversion.h"
#include "platform/application/qstringconversion.h"
#include "platform/field/bytepositions.h"
#include "platform/field/inertdocument.h"
#include "platform/field/typedkeys.h"
#include "platform/menu/popupmenu.h"

namespace {

// The longest face name a character format holds: 31 bytes of the code page.
constexpr std::size_t kFaceNameBytes = 31;

QString FaceName(const QString& family) {
    // No character of the code page takes more than two bytes, nor less than one unit of
    // UTF-16: a name this short fits without asking the converter, which then need not be
    // loaded before the window shows.
    if (family.size() <= static_cast<qsizetype>(kFaceNameBytes / 2)) {
        return family;
    }
    const std::optional<std::string> bytes = ToCodePage(family);
    if (!bytes || bytes->size() <= kFaceNameBytes) {
        return family;
    }
    std::size_t cut = 0;
    while (cut < bytes->size()) {
        const std::size_t next = cut + (codepage::IsDBCSLeadByte((*bytes)[cut]) ? 2 : 1);
        if (next > kFaceNameBytes) {
            break;
        }
        cut = next;
    }
    return FromCodePageIfValid(std::string_view(*bytes).substr(0, cut)).value_or(family);
}

// The automatic colour is stored as the absence of a foreground, so such text follows the palette.
// ColorOf reads it back the same way, and the two must change together.
void SetColorOf(QTextCharFormat& format, TColor color) {
    if (color == clWindowText) {
        format.clearForeground();
    } else {
        format.setForeground(ColorToQColor(color));
    }
}

TColor ColorOf(const QTextCharFormat& format) {
    if (!format.hasProperty(QTextFormat::ForegroundBrush) ||
        format.foreground().style() == Qt::NoBrush) {
        return clWindowText;
    }
    return QColorToColor(format.foreground().color());
}

}  // namespace

// The order matters: SetUpWidget replaces the document, and FollowCursorAndDocument connects to
// whichever document the widget holds at that moment.
TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
    SetUpWidget();
    FollowCursorAndDocument();
}

void TRichEdit::SetUpWidget() {
    // The document takes the field's font when the field is first shown (changeEvent).
    setDocument(new field::InertDocument(this));
    document()->setDocumentMargin(1);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetWordWrap(wordWrap_);
    ApplyPalette();
    TakeFontAsDefault();
}

void TRichEdit::FollowCursorAndDocument() {
    // The format set for the next typed text holds until the caret moves.
    // Whoever moves the widget's own cursor after the program set a selection has the last word.
    // A signal without a move (a Shift+click on the caret) keeps the format for the next text,
    // which Qt's own cursor keeps too.
    const auto cursorMoved = [this] {
        const QTextCursor cursor = textCursor();
        const std::pair caret{cursor.anchor(), cursor.position()};
        // One move can raise both signals. The first call records the new place, so the second
        // finds nothing changed and leaves alone whatever was set in between.
        if (caret != shownCaret_) {
            shownCaret_ = caret;
            pendingFormat_.reset();
            if (!composition_.Running()) {
                composition_.End();
            }
            // ShowSelectionFromCode also gets here through setTextCursor, but it has already taken
            // the waiting selection out, so this drops only one that a cursor move has overtaken.
            selectionFromCode_.Drop();
        }
    };
    connect(this, &QTextEdit::cursorPositionChanged, this, cursorMoved);
    // The position signal alone would miss a change of the anchor with the caret in place.
    connect(this, &QTextEdit::selectionChanged, this, cursorMoved);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) {
                // Qt reports changes of format here too, with the length unchanged, so the check
                // of the length in Bytes() and Formats() could not replace this reset.
                byteMap_.reset();
                formatMap_.reset();
                selectionFromCode_.FollowEdit(from, removed, added);
            });
}

std::string TRichEdit::LinesText() const {
    EndComposition();
    return field::LinesTextOf(*document());
}

int TRichEdit::GetTextLen() const {
    EndComposition();
    return Bytes().DocumentBytes();
}

int TRichEdit::SelStart() const {
    EndComposition();
    return Bytes().ByteOffsetOf(Selection().start);
}

int TRichEdit::SelLength() const {
    EndComposition();
    const SelectionRange selection = Selection();
    // Measured as the difference of two offsets, so that it counts bytes and not document
    // positions: a Latin letter, a two-byte character and a line break make 1 + 2 + 2 = 5.
    return Bytes().ByteOffsetOf(selection.end) - Bytes().ByteOffsetOf(selection.start);
}

void TRichEdit::SetSelStart(int start) {
    EndComposition();
    const int position = Bytes().PositionOfByte(start);
    SetSelectionFromCode({position, position}, false);
}

void TRichEdit::SetSelLength(int length) {
    EndComposition();
    const int start = Selection().start;
    // The length runs from the byte offset of the present start, which may still be a selection
    // waiting to be shown. A negative length counts as 0.
    const int endByte = Bytes().ByteOffsetOf(start) + std::max(length, 0);
    int end = Bytes().PositionOfByte(endByte);
    // Ending between the CR and the LF, the selection holds the whole line break: each byte of a
    // break is a cell that the copy command asks about, and it reads the break's own format.
    const QTextBlock line = document()->findBlock(end);
    // With "ab", a break and "cd", start 0 and length 3 give byte 3, which rounds down to position
    // 2 at byte 2. As 3 lies between 2 and 4 and position 2 ends its line, the end moves to 3 and
    // SelLength reports 4. The byte tests alone would also hold in the middle of a two-byte
    // character, hence the test for the end of the line.
    const bool insideBreak = endByte > Bytes().ByteOffsetOf(end) &&
                             endByte < Bytes().ByteOffsetOf(end) + field::kLineBreakBytes &&
                             line.next().isValid() && end == line.next().position() - 1;
    if (insideBreak) {
        ++end;
    }
    SetSelectionFromCode({start, end}, true);
}

// The maps are made once per state of the document: a change of the document drops them. Within
// an edit block the document announces its changes only when the block ends, so a map whose
// length no longer matches the document is made again at once as well.
const field::ByteMap& TRichEdit::Bytes() const {
    // The returned reference lasts only until the map is dropped or rebuilt, so callers must not
    // keep it across an edit.
    if (!byteMap_ || byteMap_->Positions() != document()->characterCount()) {
        byteMap_.emplace(*document());
    }
    return *byteMap_;
}

const field::FormatMap& TRichEdit::Formats() const {
    if (!formatMap_ || formatMap_->Positions() != document()->characterCount()) {
        formatMap_.emplace(*document());
    }
    return *formatMap_;
}

TRichEdit::SelectionRange TRichEdit::Selection() const {
    // A waiting selection comes before the widget's cursor, so the program reads back what it has
    // just set, and SetSelLength right after SetSelStart starts from the new place.
    if (const auto& pending = selectionFromCode_.Get()) {
        return pending->range;
    }
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void TRichEdit::SetSelectionFromCode(SelectionRange range, bool scrollToCaret) {
    // The queued call covers the case where no other event comes first. If event() or
    // viewportEvent() has shown the selection by then, the call finds nothing to take and returns.
    if (selectionFromCode_.Set(range, scrollToCaret)) {
        QMetaObject::invokeMethod(this, &TRichEdit::ShowSelectionFromCode, Qt::QueuedConnection);
    }
    // Setting a selection forgets the typing format even when the caret ends up where it was, a
    // case the cursor's signals would not report as a move.
    pendingFormat_.reset();
}

void TRichEdit::ShowSelectionFromCode() {
    // Taken out before the cursor moves: setTextCursor runs the cursor handler, which drops any
    // waiting selection, and the second step below still needs this one.
    const std::optional<field::DeferredSelection::Pending> selection = selectionFromCode_.Take();
    if (!selection) {
        return;
    }
    // Shown as the program set it: the start first, then the whole selection, so that the view
    // scrolls as it would have for each of them.
    QTextCursor cursor(document());
    cursor.setPosition(selection->range.start);
    setTextCursor(cursor);
    if (selection->range.end != selection->range.start) {
        cursor.setPosition(selection->range.end, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    // The cursor handler clears the format only when the caret has really moved; this covers a
    // selection shown at the old place.
    pendingFormat_.reset();
    if (selection->scrollToCaret) {
        ensureCursorVisible();
    }
}

TRichEdit::SavedSelection TRichEdit::SaveSelection() const {
    EndComposition();
    // The cursor is a copy tied to the document, so its positions shift with edits made between
    // saving and restoring.
    return {textCursor(),
            selectionFromCode_.Get(),
            pendingFormat_,
            {horizontalScrollBar()->value(), verticalScrollBar()->value()}};
}

// The order matters. Moving the cursor can drop a waiting selection and the typing format, and
// SetSelectionFromCode clears the format as well, so each is put back after the step that would
// erase it. The scroll position comes last because setting the cursor scrolls the view to the
// caret.
void TRichEdit::RestoreSelection(const SavedSelection& saved) {
    selectionFromCode_.Drop();
    setTextCursor(saved.cursor);
    if (saved.fromCode) {
        SetSelectionFromCode(saved.fromCode->range, saved.fromCode->scrollToCaret);
    }
    pendingFormat_ = saved.typingFormat;
    horizontalScrollBar()->setValue(saved.scroll.x());
    verticalScrollBar()->setValue(saved.scroll.y());
}

TColor TRichEdit::SelAttributesColor() const {
    EndComposition();
    return ColorOf(FirstSelectedFormat(Selection()));
}

void TRichEdit::SetSelAttributesColor(TColor color) {
    EndComposition();
    // The colouring methods work on the widget's own cursor, so a selection still waiting has to
    // reach it first.
    ShowSelectionFromCode();
    if (!textCursor().hasSelection()) {
        SetTypingColor(color);
    } else if (color != clWindowText) {
        ColorSelection(color);
    } else {
        ClearSelectionColor();
    }
}

void TRichEdit::SetTypingColor(TColor color) {
    QTextCursor cursor = textCursor();
    QTextCharFormat format = TypingFormat(cursor);
    SetColorOf(format, color);
    // Without a selection this changes no text, only the format the cursor gives to what is
    // inserted next; setTextCursor hands that on to the widget.
    cursor.setCharFormat(format);
    setTextCursor(cursor);
    // Set after setTextCursor, whose signals may clear it.
    pendingFormat_ = format;
}

void TRichEdit::ColorSelection(TColor color) {
    QTextCharFormat format;
    format.setForeground(ColorToQColor(color));
    // Merging replaces the foreground alone, so a selection of mixed fonts keeps them.
    textCursor().mergeCharFormat(format);
}

void TRichEdit::ClearSelectionColor() {
    // Merging cannot remove a property, so each fragment, and each line break, gets its own
    // format back without one.
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The pieces are gathered before anything is changed, because setting formats can split or
    // join the fragments being walked.
    std::vector<std::pair<std::pair<int, int>, QTextCharFormat>> pieces;
    // Clips a piece to the selection: a fragment at 10 of length 8 with 12 to 15 selected gives 12
    // to 15. The format is taken by value, so clearing its colour touches only the copy.
    const auto add = [&](int position, int length, QTextCharFormat format) {
        const int from = std::max(position, start);
        const int to = std::min(position + length, end);
        if (from < to) {
            format.clearForeground();
            pieces.push_back({{from, to}, format});
        }
    };
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            add(fragment.position(), fragment.length(), fragment.charFormat());
        }
        // A line break takes the one position before the next block, and Qt keeps its character
        // format with that next block. The last block has no break after it.
        if (const QTextBlock next = block.next(); next.isValid()) {
            add(next.position() - 1, 1, next.charFormat());
        }
    }
    QTextCursor editor(document());
    // One edit block makes all the pieces a single undo step, and a separate cursor leaves the
    // user's selection where it is.
    editor.beginEditBlock();
    for (const auto& [range, format] : pieces) {
        editor.setPosition(range.first);
        editor.setPosition(range.second, QTextCursor::KeepAnchor);
        editor.setCharFormat(format);
    }
    editor.endEditBlock();
}

void TRichEdit::SetFocus() {
    // A widget inside a window not yet shown counts as invisible, so calling this before the
    // window is shown throws.
    if (!isVisible() || !isEnabled()) {
        throw std::runtime_error("Cannot focus a disabled or invisible window");
    }
    if (hasFocus() && window()->isActiveWindow()) {
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

void TRichEdit::SetColor(TColor color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    ApplyPalette();
    // Emitted once the palette is in place, so a handler that reads it sees the new background.
    // Setting the same colour again emits nothing.
    emit ColorApplied(color_);
}

QString TRichEdit::FontName() const {
    return font().family();
}

// Changes the widget's font but not defaultFormat_, which takes it at the next TakeFontAsDefault:
// on the first show or when the font colour changes. The height and bold setters work the same
// way.
void TRichEdit::SetFontName(const QString& name) {
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

int TRichEdit::FontHeight() const {
    const int pixels = font().pixelSize();
    // A font sized in points has a pixel size of -1, so the size really in use is asked for
    // instead. A height set as 12 or as -12 reads back as -12.
    return -(pixels > 0 ? pixels : QFontInfo(font()).pixelSize());
}

void TRichEdit::SetFontHeight(int height) {
    // Qt accepts only pixel sizes above zero, so 0 leaves the font as it is.
    if (height == 0) {
        return;
    }
    QFont f = font();
    // The character height for negative values; a positive (cell) height is taken as it is.
    f.setPixelSize(std::abs(height));
    setFont(f);
}

bool TRichEdit::FontBold() const {
    return font().bold();
}

void TRichEdit::SetFontBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void TRichEdit::SetFontColor(TColor color) {
    if (color == fontColor_) {
        return;
    }
    fontColor_ = color;
    TakeFontAsDefault();
}

void TRichEdit::TakeFontAsDefault() {
    QFont f = font();
    f.setFamily(FaceName(f.family()));
    QTextCharFormat format;
    // All font properties are written into the format, including those never set explicitly, so
    // text in this format does not follow later changes of the widget's font.
    format.setFont(f, QTextCharFormat::FontPropertiesAll);
    SetColorOf(format, fontColor_);
    defaultFormat_ = format;
}

void TRichEdit::SetHideSelection(bool hide) {
    hideSelection_ = hide;
    ApplyPalette();
}

void TRichEdit::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TRichEdit::SetPopupMenu(const QString& name) {
    popupMenuName_ = name;
    // Forgets the menu found under the old name; the next ResolvedPopupMenu looks for the new one.
    popupMenu_.clear();
}

TPopupMenu* TRichEdit::ResolvedPopupMenu() const {
    // The pointer turns null when the menu is destroyed, and a failed search is not remembered, so
    // a menu created later under this name is still found.
    if (!popupMenu_ && !popupMenuName_.isEmpty()) {
        popupMenu_ = window()->findChild<TPopupMenu*>(popupMenuName_);
    }
    return popupMenu_;
}

void TRichEdit::ApplyPalette() {
    QPalette p = palette();
    const QColor background = ColorToQColor(color_);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, background);
    }
    if (hideSelection_) {
        // The desktop style decides how a selection without the focus looks.
        const QPalette desktop = QApplication::palette(this);
        p.setBrush(QPalette::Inactive, QPalette::Highlight,
                   desktop.brush(QPalette::Inactive, QPalette::Highlight));
        p.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                   desktop.brush(QPalette::Inactive, QPalette::HighlightedText));
    } else {
        p.setBrush(QPalette::Inactive, QPalette::Highlight,
                   p.brush(QPalette::Active, QPalette::Highlight));
        p.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                   p.brush(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(p);
}

bool TRichEdit::viewportEvent(QEvent* event) {
    // Painting and mouse events arrive here, keys and focus changes in event(). Both show the
    // waiting selection first, so that an event acts on what the program has set.
    ShowSelectionFromCode();
    return QTextEdit::viewportEvent(event);
}

bool TRichEdit::event(QEvent* event) {
    ShowSelectionFromCode();
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed here, the key comes back as a key press: a menu item's key, where the item
        // runs, and the Ctrl keys that type a line break. Other keys go as Qt decides, so that
        // the window's Alt access keys keep working.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (MenuItemFor(*key) ||
            ((key->modifiers() & Qt::ControlModifier) && !field::TypedText(*key).isNull())) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::ApplicationPaletteChange) {
        const bool handled = QTextEdit::event(event);
        ApplyPalette();  // a system colour as background follows the desktop's scheme
        return handled;
    } else if (event->type() == QEvent::KeyPress) {
        // Looked up before the field's own handling, so a menu shortcut wins over an editing key
        // and the key types nothing.
        if (TMenuItem* item = MenuItemFor(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            item->Click();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The field's own standard menu never appears; only the named context menu does.
    event->accept();
    TPopupMenu* menu = ResolvedPopupMenu();
    if (!menu) {
        return;
    }
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
        }
        menu->Popup(event->globalPos());
    } else {
        menu->Popup(mapToGlobal(QPoint(0, 0)));
    }
}

void TRichEdit::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        document()->setDefaultFont(font());
        TakeFontAsDefault();
    }
    QTextEdit::showEvent(event);
}

void TRichEdit::changeEvent(QEvent* event) {
    // The form description sets the font's name, height and weight one at a time, and each new
    // font of the document costs a font of the system's to be looked up and loaded: before the
    // field is first shown the document waits for the font the field shows with.
    if (event->type() == QEvent::FontChange && !shown_) {
        QAbstractScrollArea::changeEvent(event);
        return;
    }
    QTextEdit::changeEvent(event);
}

void TRichEdit::SetRangeColors(const std::vector<ColoredRange>& ranges) {
    // The widget's own cursor keeps its place through a change of formats; the selection set
    // from code would be moved as if the text had been replaced.
    ShowSelectionFromCode();
    std::vector<std::pair<SelectionRange, QColor>> pieces;
    for (const ColoredRange& range : ranges) {
        // All positions are worked out before the first change, as the changes drop the byte map.
        // A range that is empty or rounds to nothing is skipped.
        const int start = Bytes().PositionOfByte(range.start);
        const int end = Bytes().PositionOfByte(range.start + std::max(range.length, 0));
        if (start < end) {
            // Here clWindowText gets no special treatment: it is turned into a plain colour like
            // the others, unlike in SetSelAttributesColor.
            pieces.push_back({{start, end}, ColorToQColor(range.color)});
        }
    }
    if (pieces.empty()) {
        return;
    }
    QTextCursor editor(document());
    editor.beginEditBlock();
    // Merged in the order given, so where ranges overlap the later one wins.
    for (const auto& [range, color] : pieces) {
        editor.setPosition(range.start);
        editor.setPosition(range.end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(color);
        editor.mergeCharFormat(format);
    }
    editor.endEditBlock();
}

// Unlike SelAttributesColor, this does not end a running composition. When both ends round to the
// same position, the answer is the colour that typing there would take.
TColor TRichEdit::TextColorAt(int start, int length) const {
    const int from = Bytes().PositionOfByte(start);
    const int to = Bytes().PositionOfByte(start + std::max(length, 0));
    return ColorOf(FirstSelectedFormat({from, to}));
}
